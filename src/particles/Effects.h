#pragma once

#include <vector>

class ParticleEmitter;
struct GameObject;

// A growable list of emitters, each owned by its own "Particle System" object; the first entry is
// the pattern for new entries. Empty outside a level.
struct EmitterPool {
    std::vector<ParticleEmitter*> emitters;
    std::vector<GameObject*> objects;  // the owner of each entry, to drop entries whose object has gone
};

// A pool of one entry: a new "Particle System" object whose emitter copies the pattern's settings.
EmitterPool MakeEmitterPool(const ParticleEmitter& pattern);

// The built-in effects of the running level, made by the level start outside the editor.
extern EmitterPool ExplosionSparks;
extern EmitterPool HurtSparks;
extern EmitterPool PowerupBurst;
extern GameObject* SwirlIn;    // the portal
extern GameObject* SwirlOut;   // the wizard's warp target
extern GameObject* RingBurst;  // the player's recovery ring

// The emitter that shows a burst at (x, y), started; null when the pool is empty (no level runs).
ParticleEmitter* BurstAt(EmitterPool& pool, float x, float y);
// Sets a burst's direction (its velangle, radians); nothing for null.
void SetEmitterDirection(ParticleEmitter* emitter, float angle);
// Starts or stops the emitter of an effect object; nothing for null or an object without one.
void StartEffect(GameObject* effect);
void StopEffect(GameObject* effect);

// Makes the six built-in effects in their order, all halted; releases the three pool lists (the
// effect objects go with the level's objects). Releasing twice is harmless.
void MakeBuiltinEffects();
void ReleaseBuiltinEffects();
