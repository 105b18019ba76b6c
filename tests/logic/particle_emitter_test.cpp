#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Renderer.h"
#include "objects/GameObject.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/ParticleEmitter.h"
#include "tessark/ConvexMesh.h"
#include "tessark/PhysicsBody.h"

namespace {

int madeParticles = 0;
void CountMade(ParticleEmitter&, Particle&) { ++madeParticles; }

// One object at the origin with an emitter, on frames of 1/8 s: with rates that are powers of two the
// timer sums are exact, so a due emission never hides behind rounding.
class EmitterTest : public testing::Test {
protected:
    void SetUp() override
    {
        renderer.frameTimeMs = 125.0;
        madeParticles = 0;
        Make(10.0f, 2.0f);
    }
    ParticleEmitter& Make(float rate, float life)
    {
        object.AddComponent(std::make_unique<ParticleEmitter>(rate, life));
        emitter = object.Find<ParticleEmitter>();
        emitter->createBehavior = CountMade;
        AttachEmitter(&object);
        return *emitter;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            emitter->Update();
    }
    Transform& Place() { return *object.Find<Transform>(); }

    GameObject object;
    ParticleEmitter* emitter = nullptr;
};

TEST(ParticleRandom, FollowsTheThreeWordXorshiftFromItsPublishedStart)
{
    // The first words of Marsaglia's generator from 123456789, 362436069, 521288629.
    XorShift96 generator;
    const std::uint32_t words[] = {1588437975u, 2268752316u, 3071397075u, 1066942004u};
    for (std::uint32_t word : words)
        EXPECT_EQ(generator.NextWord(), word);

    XorShift96 floats;
    const float values[] = {-0.286875010f, -0.0872964859f, -0.721873522f, -0.621203423f};
    for (float value : values)
        EXPECT_FLOAT_EQ(floats.NextFloat(), value);

    // Every emitter draws from the one shared generator, which is never reseeded.
    XorShift96 copy = particleRandom;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(NextRandom(), copy.NextFloat());
    XorShift96 range;
    for (int i = 0; i < 10000; ++i) {
        const float v = range.NextFloat();
        ASSERT_GE(v, -1.0f);
        ASSERT_LT(v, 1.0f);
    }
}

TEST_F(EmitterTest, ConstructionGivesTheDefaultsAndAPoolSizedByRateAndLife)
{
    EXPECT_EQ(ParticleEmitter().particles.size(), 1u);
    EXPECT_EQ(ParticleEmitter(10.0f, 2.0f).particles.size(), 22u);
    EXPECT_EQ(ParticleEmitter(0.0f, 2.0f).particles.size(), 0u);
    EXPECT_EQ(ParticleEmitter(-5.0f, 2.0f).particles.size(), 0u);
    EXPECT_GT(ParticleEmitter(-5.0f, 2.0f).emitTimer, 0.0f);
    const ParticleEmitter e(4.0f, 3.0f);
    EXPECT_TRUE(e.stopped);
    EXPECT_EQ(e.remaining, -1);
    EXPECT_FLOAT_EQ(e.emitTimer, 0.25f);
    EXPECT_EQ(e.lifetime, 3.0f);
    EXPECT_EQ(e.emitrate, 4.0f);
    EXPECT_EQ(e.emitcount, -1);
    EXPECT_EQ(e.textureId, TextureSlot::ParticleSoftDot);
    EXPECT_EQ(e.randvelcirclespeed, 100.0f);
    EXPECT_EQ(e.angleconevar, 3.1415927f);
    EXPECT_EQ(e.bouncecoef, 1.0f);
    EXPECT_FALSE(e.dynamiccollision);
    EXPECT_EQ(e.LiveCount(), 0);
    EXPECT_EQ(e.saveName[0], '\0');
    EXPECT_EQ(e.particleBehavior, nullptr);
    // The origin follows the owner's position.
    EXPECT_EQ(emitter->origin, &Place().position);
}

TEST_F(EmitterTest, CopyAndCloneCarrySettingsButNotBehavioursPoolOrName)
{
    emitter->velx = 7.0f;
    emitter->textureId = 99;
    emitter->colorNodes = {{0.1f, 0.2f, 0.3f, 0.4f}};
    emitter->emitcount = 5;
    emitter->particleBehavior = FadeLifeLinear;
    std::snprintf(emitter->saveName, sizeof emitter->saveName, "sparks");
    emitter->StartEmitter();

    ParticleEmitter target(1.0f, 1.0f);
    target.CopyEmitterSettings(*emitter);
    EXPECT_EQ(target.velx, 7.0f);
    EXPECT_EQ(target.textureId, 99);
    ASSERT_EQ(target.colorNodes.size(), 1u);
    EXPECT_EQ(target.colorNodes[0].b, 0.3f);
    EXPECT_EQ(target.emitcount, 5);
    EXPECT_FALSE(target.stopped);
    EXPECT_EQ(target.remaining, 5);
    EXPECT_EQ(target.particleBehavior, nullptr);
    EXPECT_EQ(target.createBehavior, nullptr);
    EXPECT_EQ(target.origin, nullptr);
    EXPECT_EQ(target.saveName[0], '\0');
    EXPECT_EQ(target.particles.size(), 1u);

    emitter->CopyEmitterSettings(*emitter);
    EXPECT_EQ(emitter->velx, 7.0f);

    std::unique_ptr<Component> clone = emitter->Clone();
    auto* copy = static_cast<ParticleEmitter*>(clone.get());
    EXPECT_EQ(copy->type, ComponentType::ParticleEmitter);
    EXPECT_TRUE(copy->particles.empty());
    EXPECT_EQ(copy->textureId, 99);
    EXPECT_EQ(copy->saveName[0], '\0');
}

// Emission counts: how many particles a start makes and whether it halts. The first emission is due
// one interval after the start, so an unlimited start makes one fewer than rate x time.
TEST_F(EmitterTest, EmissionCounts)
{
    struct Case {
        const char* name;
        float rate;
        int count;
        int frames;
        int made;
        bool stopped;
    };
    const Case cases[] = {
        {"rate 0 never emits", 0.0f, -1, 50, 0, false},
        {"negative rate never emits", -20.0f, -1, 50, 0, false},
        {"NaN rate never emits", std::nanf(""), -1, 50, 0, false},
        {"count 7 makes exactly 7", 128.0f, 7, 20, 7, true},
        {"count 0 halts after one update", 128.0f, 0, 1, 0, true},
        {"unlimited runs on", 16.0f, -1, 10, 19, false},
        {"count 30 over several frames", 64.0f, 30, 3, 23, false},
    };
    for (const Case& c : cases) {
        madeParticles = 0;
        Make(10.0f, 2.0f);
        emitter->emitrate = c.rate;
        emitter->emitcount = c.count;
        emitter->StartEmitter();
        Frames(c.frames);
        EXPECT_EQ(madeParticles, c.made) << c.name;
        EXPECT_EQ(emitter->stopped, c.stopped) << c.name;
    }
}

TEST_F(EmitterTest, HaltedCountedStartIsReadyForTheNextStart)
{
    emitter->emitrate = 128.0f;
    emitter->emitcount = 7;
    emitter->StartEmitter();
    Frames(5);
    ASSERT_TRUE(emitter->stopped);
    EXPECT_EQ(emitter->remaining, 7);
    EXPECT_EQ(emitter->emitTimer, 1.0f / 128.0f);
    Frames(5);
    EXPECT_EQ(madeParticles, 7);
    emitter->StartEmitter();
    Frames(5);
    EXPECT_EQ(madeParticles, 14);
}

TEST_F(EmitterTest, SecondStartRestartsTheCount)
{
    emitter->emitrate = 8.0f;  // one a frame, from the second frame on
    emitter->emitcount = 5;
    emitter->StartEmitter();
    Frames(3);
    EXPECT_EQ(madeParticles, 2);
    emitter->StartEmitter();
    Frames(20);
    EXPECT_EQ(madeParticles, 7);
    EXPECT_TRUE(emitter->stopped);
}

TEST_F(EmitterTest, StopHaltsEmissionButParticlesLiveOn)
{
    emitter->emitrate = 16.0f;
    emitter->StartEmitter();
    Frames(2);
    EXPECT_EQ(madeParticles, 3);
    emitter->StopEmitter();
    Frames(3);
    EXPECT_EQ(madeParticles, 3);
    EXPECT_EQ(emitter->LiveCount(), 3);
}

TEST_F(EmitterTest, FreeSlotsAreFilledBeforeThePoolGrows)
{
    // 8 a second living 2 seconds: 16 alive at a time, so the 17 records are enough and never grow.
    Make(8.0f, 2.0f);
    emitter->StartEmitter();
    Frames(100);
    EXPECT_EQ(emitter->particles.size(), 17u);
    EXPECT_EQ(madeParticles, 99);

    // Four times the rate needs more: the pool grows, and never shrinks once the emitter stops.
    Make(8.0f, 2.0f);
    emitter->emitrate = 32.0f;
    emitter->StartEmitter();
    Frames(30);
    const size_t grown = emitter->particles.size();
    EXPECT_GE(grown, 63u);
    emitter->StopEmitter();
    Frames(40);
    EXPECT_EQ(emitter->LiveCount(), 0);
    EXPECT_EQ(emitter->particles.size(), grown);
}

TEST_F(EmitterTest, ChangedCountOrRateTakesEffectAtTheNextUpdate)
{
    emitter->emitrate = 8.0f;
    emitter->emitcount = 100;
    emitter->StartEmitter();
    Frames(2);
    emitter->emitcount = 1;  // resets what remains
    Frames(5);
    EXPECT_EQ(madeParticles, 2);
    EXPECT_TRUE(emitter->stopped);

    emitter->emitrate = 4.0f;  // resets the timer to one interval
    emitter->Update();
    EXPECT_FLOAT_EQ(emitter->emitTimer, 0.25f);
}

TEST_F(EmitterTest, AnAbsurdRateStillEndsTheFrame)
{
    emitter->emitrate = 1e12f;
    emitter->StartEmitter();
    emitter->Update();
    EXPECT_EQ(emitter->particles.size(), 22u + ParticleEmitter::kMaxGrowthPerUpdate);
    EXPECT_GE(emitter->emitTimer, 0.0f);
}

// Each movement term alone, on one particle 100 units right of the emitter, over one 0.1 s frame.
TEST_F(EmitterTest, MovementTermsEachAlone)
{
    struct Case {
        const char* name;
        std::function<void(ParticleEmitter&, Particle&)> set;
        Particle expected;  // x, y, z, vx, vy, vz, radius, rotation, spin, sx, sy, gx, gy, r, g, b, a, life
    };
    const Particle start{100, 0, 1, 0, 0, 0, 100, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1};
    auto with = [&](std::function<void(Particle&)> change) {
        Particle p = start;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"nothing", [](ParticleEmitter&, Particle&) {}, with([](Particle& p) { p.life = 0.9f; })},
        {"velocity",
         [](ParticleEmitter&, Particle& p) {
             p.vx = 10;
             p.vy = -20;
         },
         with([](Particle& p) {
             p.x = 101;
             p.y = -2;
             p.vx = 10;
             p.vy = -20;
             p.life = 0.9f;
         })},
        {"wind",
         [](ParticleEmitter& e, Particle&) {
             e.windx = 10;
             e.windy = 20;
         },
         with([](Particle& p) {
             p.vx = 1;
             p.vy = 2;
             p.x = 100.1f;
             p.y = 0.2f;
             p.life = 0.9f;
         })},
        {"dampening",
         [](ParticleEmitter& e, Particle& p) {
             e.dampening = 2;
             p.vx = 50;
         },
         with([](Particle& p) {
             p.vx = 40;
             p.x = 104;
             p.life = 0.9f;
         })},
        {"gravity", [](ParticleEmitter& e, Particle&) { e.gravity = 100; }, with([](Particle& p) {
             p.vx = -10;
             p.x = 99;
             p.life = 0.9f;
         })},
        {"spiral drift", [](ParticleEmitter& e, Particle&) { e.spiralspeed = 50; }, with([](Particle& p) {
             p.y = 5;
             p.life = 0.9f;
         })},
        {"manual spiral pull", [](ParticleEmitter& e, Particle&) { e.manualspiralspeed = 20; }, with([](Particle& p) {
             p.vx = -0.4f;
             p.x = 99.96f;
             p.life = 0.9f;
         })},
        {"spiral radius growth", [](ParticleEmitter& e, Particle&) { e.spiralradgrow = 10; }, with([](Particle& p) {
             p.radius = 101;
             p.life = 0.9f;
         })},
        {"radius never shrinks to 0", [](ParticleEmitter& e, Particle&) { e.spiralradgrow = -2000; },
         with([](Particle& p) { p.life = 0.9f; })},
        {"z velocity", [](ParticleEmitter&, Particle& p) { p.vz = 3; }, with([](Particle& p) {
             p.vz = 3;
             p.z = 1.3f;
             p.life = 0.9f;
         })},
        {"growth",
         [](ParticleEmitter&, Particle& p) {
             p.gx = 2;
             p.gy = -1;
         },
         with([](Particle& p) {
             p.gx = 2;
             p.gy = -1;
             p.sx = 1.2f;
             p.sy = 0.9f;
             p.life = 0.9f;
         })},
        {"level with the origin: no gravity or spiral",
         [](ParticleEmitter& e, Particle& p) {
             e.gravity = 100;
             e.spiralspeed = 50;
             p.x = 0;
             p.y = 100;
         },
         with([](Particle& p) {
             p.x = 0;
             p.y = 100;
             p.life = 0.9f;
         })},
    };
    renderer.frameTimeMs = 100.0;
    for (const Case& c : cases) {
        Make(0.0f, 1.0f);
        Particle p = start;
        c.set(*emitter, p);
        emitter->particles = {p};
        emitter->Update();
        const float* got = &emitter->particles[0].x;
        const float* want = &c.expected.x;
        for (int field = 0; field < 18; ++field)
            EXPECT_NEAR(got[field], want[field], 1e-4f) << c.name << ", field " << field;
    }
}

TEST_F(EmitterTest, EmissionDrawsItsRandomNumbersInOrder)
{
    Place().position = Vector(50, -20, 1);
    emitter->randposcirclerangevar = 10;  // r1
    emitter->randvelcirclespeed = 200;    // r3, r4
    emitter->randvelcirclespeedvar = 30;
    emitter->angleconevar = 0.5f;
    emitter->velangle = 1.0f;
    emitter->velx = 5;
    emitter->scalevar = 2;        // r5
    emitter->lifetimevar = 0.5f;  // r6
    emitter->posz = 4;
    emitter->Update();

    XorShift96 draws = particleRandom;
    Particle p{};
    emitter->EmitParticle(p);
    const float r1 = draws.NextFloat();
    const float radius = 10 * r1;
    EXPECT_FLOAT_EQ(p.radius, radius);
    EXPECT_FLOAT_EQ(p.x, std::cos(r1) * radius + 50);  // without a circle range the angle is r1 itself
    EXPECT_FLOAT_EQ(p.y, std::sin(r1) * radius - 20);
    EXPECT_EQ(p.z, 4);
    const float r3 = draws.NextFloat();
    const float r4 = draws.NextFloat();
    EXPECT_NEAR(p.vx, std::cos(1.0f + 0.5f * r4) * (200 + 30 * r3) + 5, 1e-3f);
    EXPECT_NEAR(p.vy, std::sin(1.0f + 0.5f * r4) * (200 + 30 * r3), 1e-3f);
    const float r5 = draws.NextFloat();
    EXPECT_FLOAT_EQ(p.sx, 1 + 2 * (30 * r5));
    EXPECT_FLOAT_EQ(p.sy, 1 + 2 * (30 * r5));
    const float r6 = draws.NextFloat();
    EXPECT_FLOAT_EQ(p.life, 2 + 0.5f * r6);
    EXPECT_EQ(particleRandom.z, draws.z);
}

TEST_F(EmitterTest, EmissionEdgeCases)
{
    // A circle range draws the angle over the whole circle, so particles start at that distance.
    emitter->randposcirclerange = 30;
    emitter->randvelcirclespeed = 0;
    emitter->velx = 3;
    for (int i = 0; i < 50; ++i) {
        Particle p{};
        emitter->EmitParticle(p);
        EXPECT_NEAR(std::hypot(p.x, p.y), 30, 1e-3f);
        EXPECT_EQ(p.vx, 3);  // no directional part without a speed
        EXPECT_EQ(p.vy, 0);
    }
    // Without a circle range, a radius spread starts them within one radian of the x axis, either side.
    emitter->randposcirclerange = 0;
    emitter->randposcirclerangevar = 20;
    bool left = false, right = false;
    for (int i = 0; i < 200; ++i) {
        Particle p{};
        emitter->EmitParticle(p);
        EXPECT_LE(std::fabs(p.y), std::tan(1.0f) * std::fabs(p.x) + 1e-3f);
        left |= p.x < 0;
        right |= p.x > 0;
    }
    EXPECT_TRUE(left && right);
    // A size spread does nothing while the speed spread is 0.
    emitter->scalevar = 5;
    emitter->randvelcirclespeedvar = 0;
    Particle sized{};
    emitter->EmitParticle(sized);
    EXPECT_EQ(sized.sx, 1.0f);
    // A tangential start speed goes round the origin, here counter-clockwise seen from a particle on +x.
    emitter->randposcirclerangevar = 0;
    emitter->randposcirclerange = 10;
    emitter->velx = 0;
    emitter->manualspiralspeed = 40;
    Particle spun{};
    emitter->EmitParticle(spun);
    const float ux = -spun.x / 10, uy = -spun.y / 10;
    EXPECT_NEAR(spun.vx, uy * 40, 1e-3f);
    EXPECT_NEAR(spun.vy, -ux * 40, 1e-3f);
}

TEST_F(EmitterTest, ColourWalksThroughTheNodes)
{
    // Frames of 1/8 s on a lifetime of 1 s: exact in binary, so the node index changes where expected.
    renderer.frameTimeMs = 125.0;
    Make(0.0f, 1.0f);
    emitter->red = 1;
    emitter->green = 1;
    emitter->blue = 1;
    emitter->alpha = 1;
    emitter->colorNodes = {{0, 0, 0, 1}, {1, 0, 0, 0.5f}};
    Particle p{};
    emitter->EmitParticle(p);
    emitter->particles = {p};
    Frames(3);  // node 0 for three frames: three quarters of the way from white to black
    EXPECT_NEAR(emitter->particles[0].r, 0.25f, 1e-5f);
    EXPECT_NEAR(emitter->particles[0].g, 0.25f, 1e-5f);
    EXPECT_NEAR(emitter->particles[0].a, 1.0f, 1e-5f);
    Frames(5);  // then node 1 for five: the red channel climbs past it by a quarter step
    EXPECT_NEAR(emitter->particles[0].r, 1.5f, 1e-5f);
    EXPECT_NEAR(emitter->particles[0].g, 0.25f, 1e-5f);
    EXPECT_NEAR(emitter->particles[0].a, 0.375f, 1e-5f);

    // One node: a particle that lives exactly the lifetime ends on it.
    Make(0.0f, 1.0f);
    emitter->colorNodes = {{0.2f, 0.4f, 0.6f, 0.8f}};
    Particle q{};
    emitter->EmitParticle(q);
    emitter->particles = {q};
    Frames(8);
    EXPECT_NEAR(emitter->particles[0].r, 0.2f, 1e-5f);
    EXPECT_NEAR(emitter->particles[0].b, 0.6f, 1e-5f);
    EXPECT_NEAR(emitter->particles[0].a, 0.8f, 1e-5f);

    // No nodes and no fade: the starting colour for the whole life.
    Make(0.0f, 1.0f);
    emitter->red = 0.3f;
    Particle plain{};
    emitter->EmitParticle(plain);
    emitter->particles = {plain};
    Frames(7);
    EXPECT_EQ(emitter->particles[0].r, 0.3f);
    EXPECT_EQ(emitter->particles[0].a, 1.0f);

    // A lifetime of 0 gives no pace to walk at: the colour stays and nothing turns NaN.
    Make(0.0f, 1.0f);
    emitter->colorNodes = {{0, 0, 0, 0}};
    emitter->lifetime = 0;
    emitter->particles = {Particle{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 5}};
    Frames(2);
    EXPECT_EQ(emitter->particles[0].r, 1.0f);
}

// Every fade behaviour on one emitter: alpha 0.8, longest life 2 s, estimated top speed 100.
TEST(ParticleFades, EachSetsAlphaFromItsRatio)
{
    ParticleEmitter e(1.0f, 1.0f);
    e.alpha = 0.8f;
    e.lifetimevar = 1.0f;
    e.randvelcirclespeed = 100.0f;
    struct Case {
        const char* name;
        ParticleBehavior fade;
        float life, vx, vy;
        float alpha;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"Soft Vanish late", SoftVanish, 0.1f, 0, 0, 0.32f},
        {"Soft Vanish early keeps alpha", SoftVanish, 0.5f, 0, 0, 0.5f},
        {"Fade with Life Time (linear)", FadeLifeLinear, 0.5f, 0, 0, 0.2f},
        {"Fade with Life Time (sqrt)", FadeLifeSqrt, 0.5f, 0, 0, 0.4f},
        {"Fade with Velocity (linear)", FadeVelocityLinear, 1, 30, 40, 0.4f},
        {"Fade with Velocity (sqrt)", FadeVelocitySqrt, 1, 30, 40, 0.8f * s},
        {"Brighten with Life Time (linear)", BrightenLifeLinear, 0.5f, 0, 0, 0.6f},
        {"Brighten with Life Time (pre-sqrt)", BrightenLifePreSqrt, 0.5f, 0, 0, 0.4f},
        {"Brighten with Life Time (post-sqrt)", BrightenLifePostSqrt, 0.5f, 0, 0, 0.8f * std::sqrt(0.75f)},
        {"Brighten with Velocity (linear)", BrightenVelocityLinear, 1, 30, 40, 0.8f * (1 - s)},
        {"Brighten with Velocity (pre-sqrt)", BrightenVelocityPreSqrt, 1, 30, 40, 0.8f * s},
        // Ratios past 1 are held at 1, so no square root of a negative number.
        {"life longer than the estimate", BrightenLifePostSqrt, 5, 0, 0, 0},
        {"faster than the estimate", BrightenVelocityPreSqrt, 1, 300, 400, 0},
        {"faster than the estimate, linear", FadeVelocityLinear, 1, 300, 400, 0.8f},
    };
    for (const Case& c : cases) {
        Particle p{};
        p.life = c.life;
        p.vx = c.vx;
        p.vy = c.vy;
        p.a = 0.5f;
        c.fade(e, p);
        EXPECT_NEAR(p.a, c.alpha, 1e-5f) << c.name;
    }

    // Dampening lowers the estimate by (1 - dampening x T).
    e.dampening = 0.25f;
    Particle fast{};
    fast.vx = 50;
    EXPECT_NEAR(SpeedRatio(e, fast), 0.25f, 1e-6f);
    // A negative spread that empties the longest life gives finite ratios.
    e.lifetimevar = -1.0f;
    Particle any{};
    any.life = 0.5f;
    for (const FadeEntry& entry : kFadeEntries) {
        if (!entry.behavior)
            continue;
        Particle q = any;
        entry.behavior(e, q);
        EXPECT_TRUE(std::isfinite(q.a)) << entry.name;
    }
}

TEST(ParticleFades, EditorEntriesNameTheirBehaviours)
{
    EXPECT_STREQ(kFadeEntries[0].name, "Hard Vanish");
    EXPECT_EQ(kFadeEntries[0].behavior, nullptr);
    EXPECT_EQ(kFadeEntries[3].behavior, FadeLifeSqrt);
    EXPECT_STREQ(kFadeEntries[3].name, "Fade with Life Time (sqrt)");
    EXPECT_EQ(kFadeEntries[10].behavior, BrightenVelocityPreSqrt);
    EXPECT_STREQ(kFadeEntries[11].name, "Brighten with Velocity (post-sqrt)");
    EXPECT_EQ(kFadeEntries[11].behavior, nullptr);
    for (int i = 1; i < 11; ++i)
        EXPECT_NE(kFadeEntries[i].behavior, nullptr) << kFadeEntries[i].name;
}

// Bodies straight from the physics library, settled so that the queries see their shapes.
class BounceTest : public EmitterTest {
protected:
    void SetUp() override
    {
        EmitterTest::SetUp();
        renderer.frameTimeMs = 100.0;
        if (Tessark::FindMesh("SquareMesh") < 0)
            Tessark::RegisterMesh("SquareMesh",
                                  {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
        Make(0.0f, 10.0f);
        emitter->dynamiccollision = true;
    }
    void Body(int type, float x, float y, float size)
    {
        auto body = std::make_unique<Tessark::PhysicsBody>("SquareMesh", type, size, 0.0f);
        body->position = Tessark::Vector(x, y, 0);
        body->matrix.m[0][0] = size;
        body->matrix.m[1][1] = size;
        body->matrix.m[0][2] = x;
        body->matrix.m[1][2] = y;
        bodies.push_back(std::move(body));
        Tessark::StepWorld(0.0f);
    }
    Particle& Shoot(float x, float y, float vx, float vy)
    {
        Particle p{};
        p.x = x;
        p.y = y;
        p.vx = vx;
        p.vy = vy;
        p.life = 5;
        p.sx = p.sy = 1;
        emitter->particles = {p};
        emitter->Update();
        return emitter->particles[0];
    }
    std::vector<std::unique_ptr<Tessark::PhysicsBody>> bodies;
};

TEST_F(BounceTest, OffAWallTheMotionIsMirroredAndShortened)
{
    Body(Tessark::convexMesh, 200, 0, 100);  // wall face at x 150
    emitter->bouncecoef = 0.5f;
    const Particle& p = Shoot(140, 0, 200, 50);  // 20 units this frame, 10 of them past the face
    EXPECT_NEAR(p.x, 150 - 10 * 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, 2.5f + 1.25f, 1e-3f);  // the hit at half way, then a quarter of the rest
    EXPECT_NEAR(p.vx, -200, 1e-2f);
    EXPECT_NEAR(p.vy, 50, 1e-2f);
}

TEST_F(BounceTest, OffACircleAlongTheNormal)
{
    Body(Tessark::circle, 0, 100, 20);  // bottom of the circle at y 80
    const Particle& p = Shoot(0, 70, 0, 200);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 70, 1e-2f);
    EXPECT_NEAR(p.vy, -200, 0.1f);
    // Off centre, on the circle's right side, the reflection turns to the right.
    const Particle& q = Shoot(10, 60, 0, 400);
    EXPECT_GT(q.vx, 1.0f);
    EXPECT_LT(q.vy, 0.0f);
}

TEST_F(BounceTest, NothingInTheWayMovesFreely)
{
    Body(Tessark::convexMesh, 200, 0, 100);
    const Particle& p = Shoot(0, 0, -100, 30);
    EXPECT_NEAR(p.x, -10, 1e-4f);
    EXPECT_NEAR(p.y, 3, 1e-4f);
    EXPECT_NEAR(p.vx, -100, 1e-4f);
}

TEST_F(BounceTest, DegenerateBouncesStopPlainlyAndStayFinite)
{
    Body(Tessark::convexMesh, 200, 0, 100);
    // No bounce left: the particle rests where it met the face.
    emitter->bouncecoef = 0.0f;
    const Particle& stopped = Shoot(140, 0, 200, 0);
    EXPECT_NEAR(stopped.x, 150, 1e-3f);
    EXPECT_EQ(stopped.vx, 0.0f);
    EXPECT_EQ(stopped.vy, 0.0f);
    // A hit at the very end of the frame's segment leaves no motion either.
    emitter->bouncecoef = 1.0f;
    const Particle& atEnd = Shoot(130, 0, 200, 0);
    EXPECT_TRUE(std::isfinite(atEnd.vx) && std::isfinite(atEnd.x));
    // A frame of no time moves nothing and keeps the velocity.
    renderer.frameTimeMs = 0.0;
    const Particle& still = Shoot(100, 0, 200, 0);
    EXPECT_EQ(still.x, 100.0f);
    EXPECT_EQ(still.vx, 200.0f);
    renderer.frameTimeMs = 100.0;
    EXPECT_TRUE(std::isfinite(still.x));
}

TEST_F(BounceTest, BouncesInANarrowSlotAreCapped)
{
    Body(Tessark::convexMesh, 60, 0, 100);   // faces at x 10
    Body(Tessark::convexMesh, -60, 0, 100);  // and -10
    // 1000 units this frame in a slot 20 wide: far more bounces than a frame follows, so it comes to rest.
    const Particle& trapped = Shoot(0, 0, 1e4f, 1);
    EXPECT_TRUE(std::isfinite(trapped.x) && std::isfinite(trapped.y));
    EXPECT_EQ(trapped.vx, 0.0f);
    EXPECT_EQ(trapped.vy, 0.0f);
    EXPECT_LE(std::fabs(trapped.x), 110.01f);
}

}  // namespace
