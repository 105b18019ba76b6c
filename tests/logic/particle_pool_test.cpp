/*
 * Checks emitter objects, the pools that hand them out for bursts, and the built-in effects. Each
 * case starts from a newly built archetype table and an emptied world. BurstAt takes a halted
 * emitter from a pool, or adds a copy when all are running, then places and starts it;
 * UpdateAllObjects steps it until its counted start is done and it halts again. The built-in
 * effects are globals that outlive a case, so TearDown releases them while their objects still
 * exist and only then clears the world.
 */
#include <gtest/gtest.h>

#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "particles/ParticleEmitter.h"

namespace {

// A bare archetype table, so CreateObject runs its hooks; the world is cleared around each case.
class EmitterPoolTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The table has to exist before the templates are loaded into it, and both have to precede
        // any CreateObject.
        AllocateArchetypeTable();
        LoadArchetypes();  // typed templates, so every new object takes a record of its own
        ClearAllObjects();
        // An eighth of a second is exact in binary, so two updates add up to exactly 0.25 s.
        renderer.frameTimeMs = 125.0;
    }
    void TearDown() override
    {
        ReleaseBuiltinEffects();
        ClearAllObjects();
        FreeArchetypeTable();
    }
    // Looks the position up through the owner on each call, so it shows where the emitter is now.
    // The owner must have a Transform, as the result of Find is dereferenced unchecked.
    static const Vector& PositionOf(const ParticleEmitter* e) { return e->owner->Find<Transform>()->position; }
};

TEST_F(EmitterPoolTest, ParticleSystemObjectsGetAnAttachedEmitter)
{
    GameObject* object = CreateObject(ObjectType::ParticleSystem);
    const ParticleEmitter* e = object->Find<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->particles.size(), 22u);
    EXPECT_EQ(e->emitrate, 10.0f);
    EXPECT_EQ(e->lifetime, 2.0f);
    EXPECT_TRUE(e->stopped);
    // The origin is the address of the object's own position, not a copy, so moving the object
    // also moves the place where particles start.
    EXPECT_EQ(e->origin, &object->Find<Transform>()->position);
    // Other archetypes get none.
    EXPECT_EQ(CreateObject(ObjectType::BGO)->Find<ParticleEmitter>(), nullptr);
}

TEST_F(EmitterPoolTest, BurstReusesHaltedEmittersAndGrowsWhenAllRun)
{
    ParticleEmitter pattern(1.0f, 1.0f);
    pattern.emitrate = 64.0f;
    pattern.emitcount = 3;
    pattern.textureId = 150;
    // The pool begins with one halted emitter carrying the pattern's settings; later entries are
    // copied from it.
    EmitterPool pool = MakeEmitterPool(pattern);
    ASSERT_EQ(pool.emitters.size(), 1u);
    EXPECT_EQ(pool.emitters[0]->textureId, 150);
    EXPECT_TRUE(pool.emitters[0]->stopped);

    ParticleEmitter* first = BurstAt(pool, 100, -50);
    EXPECT_EQ(first, pool.emitters[0]);
    EXPECT_FALSE(first->stopped);
    EXPECT_EQ(PositionOf(first).x, 100);
    EXPECT_EQ(PositionOf(first).y, -50);

    // The first still runs: a second burst adds an entry copied from the first.
    ParticleEmitter* second = BurstAt(pool, -20, 30);
    ASSERT_EQ(pool.emitters.size(), 2u);
    EXPECT_EQ(second, pool.emitters[1]);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->textureId, 150);
    EXPECT_EQ(second->emitcount, 3);
    EXPECT_EQ(PositionOf(second).x, -20);

    // Once both counted starts are done, the next burst takes the first again, at its new place.
    UpdateAllObjects();
    UpdateAllObjects();
    ASSERT_TRUE(first->stopped);
    ASSERT_TRUE(second->stopped);
    // Halting ends only the emission: the three particles already out live on while the emitter
    // counts as free for the next burst.
    EXPECT_EQ(first->LiveCount(), 3);
    EXPECT_EQ(BurstAt(pool, 7, 8), first);
    EXPECT_EQ(pool.emitters.size(), 2u);
    EXPECT_EQ(PositionOf(first).x, 7);
    // The three particles of the first burst are still live in slots 0 to 2, so the new burst is
    // looked for in slot 3.
    UpdateAllObjects();
    // Particles start around the emitter's new place.
    EXPECT_NEAR(first->particles[3].x, 7, 1e-3f);
}

TEST_F(EmitterPoolTest, BurstOnAnEmptyOrClearedPoolGivesNull)
{
    EmitterPool empty;
    // There is no entry to reuse and none to copy, so the pool cannot grow from nothing.
    EXPECT_EQ(BurstAt(empty, 0, 0), nullptr);

    EmitterPool pool = MakeEmitterPool(ParticleEmitter(1.0f, 1.0f));
    ASSERT_EQ(pool.emitters.size(), 1u);
    // The world went away without the pool being released: its entries are gone, not handed out.
    ClearAllObjects();
    EXPECT_EQ(BurstAt(pool, 0, 0), nullptr);
    EXPECT_TRUE(pool.emitters.empty());

    // Null and an object without an emitter have to be accepted quietly; the case passes if these
    // calls simply return.
    SetEmitterDirection(nullptr, 1.0f);
    StartEffect(nullptr);
    StopEffect(CreateObject(ObjectType::BGO));
}

TEST_F(EmitterPoolTest, BuiltinEffectsCarryTheirSettingsAndStartHalted)
{
    MakeBuiltinEffects();
    ASSERT_EQ(ExplosionSparks.emitters.size(), 1u);
    ASSERT_EQ(HurtSparks.emitters.size(), 1u);
    ASSERT_EQ(PowerupBurst.emitters.size(), 1u);
    ASSERT_NE(SwirlIn, nullptr);
    ASSERT_NE(SwirlOut, nullptr);
    ASSERT_NE(RingBurst, nullptr);

    // These references point into live objects and are read again after the effects are started
    // and stopped, but must not be used once the effects are released.
    const ParticleEmitter& explosion = *ExplosionSparks.emitters[0];
    EXPECT_EQ(explosion.emitrate, 1000.0f);
    EXPECT_EQ(explosion.emitcount, 15);
    EXPECT_EQ(explosion.lifetime, 0.3f);
    EXPECT_EQ(explosion.angleconevar, 0.75f);
    EXPECT_EQ(explosion.textureId, TextureSlot::ParticleExplosionSpark);
    ASSERT_EQ(explosion.colorNodes.size(), 1u);
    EXPECT_EQ(explosion.colorNodes[0].g, 0.5f);

    const ParticleEmitter& hurt = *HurtSparks.emitters[0];
    EXPECT_EQ(hurt.emitcount, 50);
    EXPECT_EQ(hurt.green, 0.2f);
    EXPECT_EQ(hurt.blue, 0.0f);
    EXPECT_EQ(hurt.angleconevar, 3.1415927f);
    EXPECT_EQ(hurt.textureId, TextureSlot::ParticleHurtSpark);
    EXPECT_EQ(hurt.colorNodes.size(), 2u);

    const ParticleEmitter& powerup = *PowerupBurst.emitters[0];
    EXPECT_EQ(powerup.emitrate, 30.0f);
    EXPECT_EQ(powerup.gravity, 100.0f);
    EXPECT_EQ(powerup.textureId, TextureSlot::ParticlePowerupSparkle);
    EXPECT_TRUE(powerup.colorNodes.empty());

    const ParticleEmitter& in = *SwirlIn->Find<ParticleEmitter>();
    EXPECT_EQ(in.lifetime, 2.0f);
    EXPECT_EQ(in.emitcount, -1);
    EXPECT_EQ(in.spiralspeed, 100.0f);
    EXPECT_EQ(in.textureId, TextureSlot::ParticleSwirlIn);
    const ParticleEmitter& out = *SwirlOut->Find<ParticleEmitter>();
    EXPECT_EQ(out.lifetime, 0.8f);
    EXPECT_EQ(out.gravity, -200.0f);
    EXPECT_EQ(out.red + out.green + out.blue, 0.0f);
    const ParticleEmitter& ring = *RingBurst->Find<ParticleEmitter>();
    EXPECT_EQ(ring.emitcount, 10);
    EXPECT_EQ(ring.lifetimevar, 0.05f);
    EXPECT_EQ(ring.colorNodes.size(), 3u);

    for (const ParticleEmitter* e : {&explosion, &hurt, &powerup, &in, &out, &ring})
        EXPECT_TRUE(e->stopped);

    // Made in their order: the explosion's object comes first in the pool, the powerup's last.
    EXPECT_LT(explosion.owner, hurt.owner);
    // Comparing addresses gives the order of creation because objects are records of one array,
    // filled from the front.
    EXPECT_LT(hurt.owner, SwirlIn);
    EXPECT_LT(RingBurst, powerup.owner);

    StartEffect(SwirlIn);
    EXPECT_FALSE(in.stopped);
    StopEffect(SwirlIn);
    EXPECT_TRUE(in.stopped);
    // The pool's only emitter is halted, so this burst runs on that one and no copy is made.
    ParticleEmitter* burst = BurstAt(ExplosionSparks, 1, 2);
    SetEmitterDirection(burst, 0.5f);
    EXPECT_EQ(burst->velangle, 0.5f);

    ReleaseBuiltinEffects();
    // Releasing twice must be harmless: TearDown releases once more after this case.
    ReleaseBuiltinEffects();
    EXPECT_TRUE(ExplosionSparks.emitters.empty());
    EXPECT_EQ(SwirlIn, nullptr);
    EXPECT_EQ(BurstAt(HurtSparks, 0, 0), nullptr);
}

}  // namespace
