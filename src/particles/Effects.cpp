/*
 * Creates the particle effects of a level and starts them on request. Bursts that may overlap come
 * from pools: BurstAt reuses a stopped emitter or adds another modelled on the pool's first entry.
 * Effects shown one at a time are single objects, switched by StartEffect and StopEffect. The
 * pools and pointers do not own the objects, so they must be released along with the level's
 * objects.
 */
#include "particles/Effects.h"

#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/ParticleEmitter.h"

EmitterPool ExplosionSparks;
EmitterPool HurtSparks;
EmitterPool PowerupBurst;
GameObject* SwirlIn = nullptr;
GameObject* SwirlOut = nullptr;
GameObject* RingBurst = nullptr;

namespace {

// A pool entry is only usable while its object is live and still owns that very emitter: a world
// cleared without releasing the pools must not hand out a freed emitter.
bool EntryAlive(const EmitterPool& pool, size_t i)
{
    // The stored emitter is only compared, never dereferenced, so a pointer to a destroyed one
    // does no harm here. A record reused for another object fails the comparison.
    const GameObject* object = pool.objects[i];
    return object && object->typeId != -1 && object->FindComponent(ComponentType::ParticleEmitter) == pool.emitters[i];
}

void DropDeadEntries(EmitterPool& pool)
{
    // A list filled by hand carries no owners to check against.
    if (pool.objects.size() != pool.emitters.size())
        return;
    // Compacts both lists in step and keeps their order, so the oldest surviving entry becomes the
    // pattern. With the second of three dead, the third moves to index 1 and both lists shrink to
    // 2.
    size_t kept = 0;
    for (size_t i = 0; i < pool.emitters.size(); ++i) {
        if (!EntryAlive(pool, i))
            continue;
        pool.emitters[kept] = pool.emitters[i];
        pool.objects[kept] = pool.objects[i];
        ++kept;
    }
    pool.emitters.resize(kept);
    pool.objects.resize(kept);
}

// A new "Particle System" object whose emitter copies the pattern; null when no archetype table exists.
ParticleEmitter* AddEntry(EmitterPool& pool, const ParticleEmitter& pattern)
{
    GameObject* object = CreateObject(ObjectType::ParticleSystem);
    ParticleEmitter* emitter = object ? object->Find<ParticleEmitter>() : nullptr;
    if (!emitter)
        return nullptr;
    emitter->CopyEmitterSettings(pattern);
    // Both lists grow together; DropDeadEntries skips its check when their sizes differ.
    pool.emitters.push_back(emitter);
    pool.objects.push_back(object);
    return emitter;
}

void PlaceAndStart(ParticleEmitter& emitter, float x, float y)
{
    // A reused emitter's object still stands where its last burst was, so it is moved before the
    // start.
    if (emitter.owner) {
        if (Transform* transform = emitter.owner->Find<Transform>())
            transform->position = Vector(x, y, 0.0f);
        AttachEmitter(emitter.owner);
    }
    emitter.StartEmitter();
}

// Builds an emitter without an object, just to be copied from. Fields the settings function leaves
// alone keep the constructor's values.
ParticleEmitter Template(void (*settings)(ParticleEmitter&))
{
    ParticleEmitter emitter(1.0f, 1.0f);
    settings(emitter);
    return emitter;
}

// Here the settings go straight onto the new object's emitter, so untouched fields keep what
// CreateObject gave them. The object is returned even if it has no emitter; starting it then does
// nothing.
GameObject* SingleEffect(void (*settings)(ParticleEmitter&))
{
    GameObject* object = CreateObject(ObjectType::ParticleSystem);
    if (ParticleEmitter* emitter = object ? object->Find<ParticleEmitter>() : nullptr)
        settings(*emitter);
    return object;
}

// The part shared by the two spark effects; count, texture and colour nodes are left to the
// caller.
void Sparks(ParticleEmitter& e)
{
    e.emitrate = 1000.0f;
    e.lifetime = 0.3f;
    e.lifetimevar = 0.2f;
    e.randvelcirclespeed = 2000.0f;
    e.dampening = 5.0f;
    e.scalex = e.scaley = 0.2f;
    e.growx = e.growy = -0.5f;
}

void ExplosionSettings(ParticleEmitter& e)
{
    Sparks(e);
    e.emitcount = 15;
    e.angleconevar = 0.75f;
    e.textureId = TextureSlot::ParticleExplosionSpark;
    e.colorNodes = {{1.0f, 0.5f, 0.0f, 1.0f}};
}

void HurtSettings(ParticleEmitter& e)
{
    Sparks(e);
    e.emitcount = 50;
    e.green = 0.2f;
    e.blue = 0.0f;
    e.textureId = TextureSlot::ParticleHurtSpark;
    e.colorNodes = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
}

void PowerupSettings(ParticleEmitter& e)
{
    e.emitrate = 30.0f;
    e.emitcount = 10;
    e.lifetime = 0.5f;
    e.randvelcirclespeed = 200.0f;
    e.gravity = 100.0f;
    e.textureId = TextureSlot::ParticlePowerupSparkle;
}

void SwirlInSettings(ParticleEmitter& e)
{
    e.emitrate = 50.0f;
    e.randposcirclerange = 100.0f;
    e.scalex = e.scaley = 0.2f;
    e.growx = e.growy = 0.5f;
    e.red = 0.5f;
    e.green = 0.0f;
    e.blue = 1.0f;
    e.gravity = 200.0f;
    e.spiralspeed = 100.0f;
    e.textureId = TextureSlot::ParticleSwirlIn;
    e.colorNodes = {{0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
}

// Mirrors SwirlInSettings: gravity, spiral speed and growth have the opposite sign, and particles
// begin large within a range of 1 instead of small within 100.
void SwirlOutSettings(ParticleEmitter& e)
{
    e.emitrate = 50.0f;
    e.randposcirclerange = 1.0f;
    e.scalex = e.scaley = 0.7f;
    e.growx = e.growy = -0.5f;
    e.red = e.green = e.blue = 0.0f;
    e.lifetime = 0.8f;
    e.gravity = -200.0f;
    e.spiralspeed = -100.0f;
    e.textureId = TextureSlot::ParticleSwirlOut;
    e.colorNodes = {{0.0f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.0f, 1.0f, 1.0f}};
}

void RingSettings(ParticleEmitter& e)
{
    e.emitrate = 20.0f;
    e.emitcount = 10;
    e.lifetime = 0.3f;
    e.lifetimevar = 0.05f;
    e.randposcirclerange = 30.0f;
    e.randvelcirclespeed = 50.0f;
    e.scalex = e.scaley = 0.6f;
    e.growx = e.growy = -1.0f;
    e.textureId = TextureSlot::ParticleRing;
    e.colorNodes = {{0.5f, 1.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};
}

ParticleEmitter* EffectEmitter(GameObject* effect) { return effect ? effect->Find<ParticleEmitter>() : nullptr; }

}  // namespace

EmitterPool MakeEmitterPool(const ParticleEmitter& pattern)
{
    EmitterPool pool;
    AddEntry(pool, pattern);
    return pool;
}

ParticleEmitter* BurstAt(EmitterPool& pool, float x, float y)
{
    // Has to come first: the loop below dereferences every emitter left in the list. If none
    // survives, the pattern is lost too and the pool stays empty until it is made again.
    DropDeadEntries(pool);
    if (pool.emitters.empty())
        return nullptr;
    // A running burst is never cut short. Two bursts that overlap need two entries, and both stay
    // for reuse afterwards.
    for (ParticleEmitter* emitter : pool.emitters) {
        if (emitter->stopped) {
            PlaceAndStart(*emitter, x, y);
            return emitter;
        }
    }
    // Points at the emitter itself, not at the list's element, so it stays valid when AddEntry
    // grows the list.
    const ParticleEmitter* pattern = pool.emitters.front();
    ParticleEmitter* added = AddEntry(pool, *pattern);
    if (!added)
        return nullptr;
    PlaceAndStart(*added, x, y);
    return added;
}

// BurstAt does not set the angle, so a directed burst needs this call after each BurstAt; a reused
// emitter may still hold the previous one.
void SetEmitterDirection(ParticleEmitter* emitter, float angle)
{
    if (emitter)
        emitter->velangle = angle;
}

void StartEffect(GameObject* effect)
{
    if (ParticleEmitter* emitter = EffectEmitter(effect))
        emitter->StartEmitter();
}

void StopEffect(GameObject* effect)
{
    if (ParticleEmitter* emitter = EffectEmitter(effect))
        emitter->StopEmitter();
}

// Needs the object pool ready, since every effect takes a record from it. If one cannot be
// created, its pool stays empty or its pointer null, and the calls above then do nothing.
void MakeBuiltinEffects()
{
    ExplosionSparks = MakeEmitterPool(Template(ExplosionSettings));
    HurtSparks = MakeEmitterPool(Template(HurtSettings));
    SwirlIn = SingleEffect(SwirlInSettings);
    SwirlOut = SingleEffect(SwirlOutSettings);
    RingBurst = SingleEffect(RingSettings);
    PowerupBurst = MakeEmitterPool(Template(PowerupSettings));
}

// Only forgets the pointers; no object is destroyed. The three single effects have no liveness
// check like the pools', so nulling them is what keeps StartEffect away from freed records.
void ReleaseBuiltinEffects()
{
    ExplosionSparks = EmitterPool{};
    HurtSparks = EmitterPool{};
    PowerupBurst = EmitterPool{};
    SwirlIn = SwirlOut = RingBurst = nullptr;
}
