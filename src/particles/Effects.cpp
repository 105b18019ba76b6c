#include "particles/Effects.h"

EmitterPool ExplosionSparks;
EmitterPool HurtSparks;
EmitterPool PowerupBurst;
GameObject* SwirlIn = nullptr;
GameObject* SwirlOut = nullptr;
GameObject* RingBurst = nullptr;

ParticleEmitter* BurstAt(EmitterPool&, float, float) { return nullptr; }

void SetEmitterDirection(ParticleEmitter*, float) {}
void StartEffect(GameObject*) {}
void StopEffect(GameObject*) {}
void MakeBuiltinEffects() {}

void ReleaseBuiltinEffects()
{
    ExplosionSparks.emitters.clear();
    HurtSparks.emitters.clear();
    PowerupBurst.emitters.clear();
    SwirlIn = SwirlOut = RingBurst = nullptr;
}
