#include "framework/Renderer.h"
#include "render_test_support.h"

#include "objects/Archetypes.h"
#include "particles/Effects.h"
#include "particles/ParticleEmitter.h"

namespace {

// Slot 0 transparent, as the "Particle System" archetype's own texture is in the game; slot 1 white.
class ParticleDrawTest : public RenderTest {
protected:
    std::vector<std::string> Pictures() override
    {
        return {folder.WriteSolid("clear.png", 0x00000000), folder.WriteSolid("white.png", 0xFFFFFFFF)};
    }
    void TearDown() override
    {
        ReleaseBuiltinEffects();
        RenderTest::TearDown();
    }

    // A burst that stays where it is made: no speed, one size, one colour, long lives.
    static ParticleEmitter StillBurst(float r, float g, float b)
    {
        ParticleEmitter pattern(1.0f, 1.0f);
        pattern.emitrate = 1000.0f;
        pattern.emitcount = 10;
        pattern.lifetime = 5.0f;
        pattern.randvelcirclespeed = 0.0f;
        pattern.scalex = pattern.scaley = 0.5f;  // 40 units across
        pattern.textureId = 1;
        pattern.red = r;
        pattern.green = g;
        pattern.blue = b;
        return pattern;
    }
    // One component pass on the game's frame length, then one drawn frame.
    void UpdateAndRender()
    {
        renderer.frameTimeMs = 1000.0 / 60.0;
        UpdateAllObjects();
        Render();
    }
};

TEST_F(ParticleDrawTest, BurstShowsItsParticlesAndNothingOfItsObject)
{
    EmitterPool pool = MakeEmitterPool(StillBurst(1, 0, 0));
    ASSERT_NE(BurstAt(pool, 200, 100), nullptr);
    UpdateAndRender();
    EXPECT_TRUE(Near(ReadWorldPixel(200, 100), 255, 0, 0)) << ReadWorldPixel(200, 100);
    EXPECT_TRUE(Near(ReadWorldPixel(200 + 17, 100 - 17), 255, 0, 0)) << ReadWorldPixel(217, 83);
    EXPECT_TRUE(Near(ReadWorldPixel(200 + 24, 100), 0, 0, 0)) << ReadWorldPixel(224, 100);
    EXPECT_TRUE(Near(ReadWorldPixel(200, 100 + 35), 0, 0, 0)) << ReadWorldPixel(200, 135);

    // The first burst made its ten and halted, so the next one reuses it elsewhere; the particles
    // already made stay where they are.
    ParticleEmitter* second = BurstAt(pool, -300, -100);
    ASSERT_NE(second, nullptr);
    second->green = 1.0f;
    UpdateAndRender();
    EXPECT_EQ(pool.emitters.size(), 1u);
    EXPECT_TRUE(Near(ReadWorldPixel(-300, -100), 255, 255, 0)) << ReadWorldPixel(-300, -100);
    EXPECT_TRUE(Near(ReadWorldPixel(200, 100), 255, 0, 0)) << ReadWorldPixel(200, 100);
}

TEST_F(ParticleDrawTest, MovingParticlesLeaveTheBurstPoint)
{
    ParticleEmitter pattern = StillBurst(0, 0, 1);
    pattern.randvelcirclespeed = 600.0f;  // straight right, a frame's 10 units at a time
    pattern.angleconevar = 0.0f;
    pattern.emitcount = 1;
    EmitterPool pool = MakeEmitterPool(pattern);
    BurstAt(pool, 0, 0);
    UpdateAndRender();
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 0, 255)) << ReadWorldPixel(0, 0);
    for (int frame = 0; frame < 10; ++frame)
        UpdateAndRender();
    EXPECT_TRUE(Near(ReadWorldPixel(100, 0), 0, 0, 255)) << ReadWorldPixel(100, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 0, 0)) << ReadWorldPixel(0, 0);
}

// Particles are drawn right after their object: under later objects of the same layer, over lower layers.
TEST_F(ParticleDrawTest, ParticlesDrawWithinTheirOwnersLayer)
{
    EmitterPool low = MakeEmitterPool(StillBurst(1, 0, 0));
    BurstAt(low, 0, 0);
    EmitterPool high = MakeEmitterPool(StillBurst(1, 0, 0));
    BurstAt(high, 200, 0);
    high.emitters[0]->owner->layer = 4;
    MakeSprite(3, 1, 0, 0, 1, Rgba{0, 1, 0, 1});    // same layer, later in the pool: on top
    MakeSprite(3, 1, 200, 0, 1, Rgba{0, 1, 0, 1});  // a lower layer: beneath
    UpdateAndRender();
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 255, 0)) << ReadWorldPixel(0, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(200, 0), 255, 0, 0)) << ReadWorldPixel(200, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(200 + 30, 0), 0, 255, 0)) << ReadWorldPixel(230, 0);
}

}  // namespace
