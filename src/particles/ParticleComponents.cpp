/*
 * Ties the emitter to object creation: a maker is registered for its component type, and a
 * particle-system object gets one, added before AttachEmitter because that looks it up.
 */
#include "particles/ParticleComponents.h"

#include <memory>

#include "objects/Archetypes.h"
#include "objects/ComponentFactory.h"
#include "objects/GameObject.h"
#include "particles/ParticleEmitter.h"

void RegisterParticleComponents()
{
    RegisterComponentMaker(ComponentType::ParticleEmitter, MakeComponent<ParticleEmitter>);
}

void AddParticleSystemEmitter(int archetypeIndex, GameObject* object)
{
    if (archetypeIndex != ObjectType::ParticleSystem || !object)
        return;
    object->AddComponent(std::make_unique<ParticleEmitter>(10.0f, 2.0f, 0.0f));
    AttachEmitter(object);
}
