/*
 * Runs fading sprites for a set number of fixed-length frames, then checks their alpha, their
 * pixels and whether they still exist. Alpha isn't held between 0 and 1: it runs on past either
 * end until the object is destroyed, which shows as a typeId of -1.
 */
#include "framework/FrameClock.h"
#include "render_test_support.h"

namespace {

using FadeTest = RenderTest;

struct FadeCase {
    const char* name;
    // Seconds for alpha to change by 1, with the sign as direction: at -0.5, a 10 ms frame takes
    // away 0.02. Zero means no fade.
    float fadeTime;
    float fadeDelay;
    double frameMs;
    int frames;           // frames drawn
    float expectedAlpha;  // after them, if still alive
    bool destroyed;
};

// Each case draws one white sprite over black for a number of fixed-length frames.
TEST_F(FadeTest, FadeAndDelayFollowTheFrameClock)
{
    // In the second case 99 frames are 0.99 s, so alpha is 1 - 0.99 / 0.5 = -0.98; one more frame
    // passes -0.99 and destroys the sprite.
    const FadeCase cases[] = {
        {"fade out half a second", -0.5f, 0.0f, 10.0, 50, 0.0f, false},
        {"fade out still alive at -0.98", -0.5f, 0.0f, 10.0, 99, -0.98f, false},
        {"fade out destroyed past -0.99", -0.5f, 0.0f, 10.0, 100, 0.0f, true},
        {"delay holds the alpha", 1.0f, 2.0f, 10.0, 200, 1.0f, false},
        {"delay then fade in", 1.0f, 2.0f, 10.0, 230, 1.3f, false},
        {"fade in destroyed past 1.5", 1.0f, 2.0f, 10.0, 260, 0.0f, true},
        {"frames of 100 ms change nothing", -0.5f, 0.0f, 100.0, 30, 1.0f, false},
        {"frames of 100 ms keep the delay", 1.0f, 0.05f, 100.0, 30, 1.0f, false},
        {"no fade time, no change", 0.0f, 0.0f, 10.0, 100, 1.0f, false},
    };
    for (const FadeCase& c : cases) {
        ClearAllObjects();
        SetFixedFrameTime(c.frameMs);
        GameObject* sprite = MakeSprite(3, 0, 0, 0, 1);
        sprite->fadeTime = c.fadeTime;
        sprite->fadeDelay = c.fadeDelay;
        for (int i = 0; i < c.frames; ++i) {
            Render();
            Present();
        }
        if (c.destroyed) {
            EXPECT_EQ(sprite->typeId, -1) << c.name << ": alpha " << sprite->color.a;
            continue;
        }
        ASSERT_NE(sprite->typeId, -1) << c.name;
        // The tolerance is smaller than one 0.02 step of the fade-out, so a frame too many or too
        // few fails there.
        EXPECT_NEAR(sprite->color.a, c.expectedAlpha, 0.011f) << c.name;
    }
}

TEST_F(FadeTest, FadedOutSpriteIsInvisibleAndDestroyedOnesAreNotDrawn)
{
    SetFixedFrameTime(10.0);
    GameObject* sprite = MakeSprite(3, 0, 0, 0, 1);
    sprite->fadeTime = -0.25f;
    Render();
    const Pixel first = ReadWorldPixel(0, 0);
    EXPECT_GT(first.r, 240) << first;
    // Each frame takes 0.01 / 0.25 = 0.04, so these 24 and the first make 25 and bring alpha to 0.
    // Present comes first, leaving the last picture drawn but not yet presented when it is read.
    for (int i = 0; i < 24; ++i) {
        Present();
        Render();
    }
    // Alpha 0.0: nothing shows, though the object lives on until its alpha passes -0.99.
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 0, 0, 4)) << ReadWorldPixel(0, 0);
    EXPECT_NE(sprite->typeId, -1);
}

}  // namespace
