/*
 * Checks the draw pass by its pixels: a test puts sprites in the object pool, runs Render, and
 * compares the colour read back at chosen points with the one expected there. Probes lie just
 * inside or outside a sprite's edge, or where only one of two sprites reaches, so a wrong order,
 * size or offset changes the colour. Other tests read what a frame leaves behind, such as the
 * frame time, the mouse mapping or the animation cell. The batching switch and the input source
 * outlive a frame, so the tests that change them put them back.
 */
#include "framework/FrameClock.h"
#include "framework/Renderer.h"
#include "render_test_support.h"

#include "framework/Input.h"
#include "framework/InputSource.h"
#include "render/Animation.h"
#include "render/SpriteBatch.h"

namespace {

const Rgba kRed{1, 0, 0, 1};
const Rgba kGreen{0, 1, 0, 1};
const Rgba kBlue{0, 0, 1, 1};

using DrawPassTest = RenderTest;

TEST_F(DrawPassTest, HigherLayerCoversLowerOneWhateverThePoolOrder)
{
    MakeSprite(2, 0, 0, 0, 1, kRed);  // first in the pool, higher layer
    MakeSprite(1, 0, 0, 0, 1, kGreen);
    // Both stand 200 units to the side, clear of the 80-unit sprites at the centre, so their
    // probes find bare background.
    MakeSprite(0, 0, 200, 0, 1, kBlue);  // layers 0 and 7 are never drawn
    MakeSprite(7, 0, -200, 0, 1, kBlue);
    Render();
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 255, 0, 0)) << ReadWorldPixel(0, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(200, 0), 0, 0, 0)) << ReadWorldPixel(200, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(-200, 0), 0, 0, 0)) << ReadWorldPixel(-200, 0);
}

TEST_F(DrawPassTest, WithinALayerTheHigherPoolIndexIsOnTop)
{
    MakeSprite(3, 0, 0, 0, 1, kGreen);
    MakeSprite(3, 0, 20, 0, 1, kBlue);  // overlaps the right half of the first
    Render();
    // The green sprite spans x -40 to 40 and the blue one -20 to 60. -30 therefore lies in green
    // alone, while 10 lies in both and shows which is on top.
    EXPECT_TRUE(Near(ReadWorldPixel(-30, 0), 0, 255, 0)) << ReadWorldPixel(-30, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(10, 0), 0, 0, 255)) << ReadWorldPixel(10, 0);
}

TEST_F(DrawPassTest, ScaleOneCoversEightyUnitsAroundThePosition)
{
    MakeSprite(3, 0, 100, 50, 1, kGreen);
    Render();
    // Scale 1 reaches 40 units each way, here x 60 to 140 and y 10 to 90. The probes sit 2 units
    // inside a corner and 2 units past the right and top edges.
    EXPECT_TRUE(Near(ReadWorldPixel(100 + 38, 50 - 38), 0, 255, 0));
    EXPECT_TRUE(Near(ReadWorldPixel(100 + 42, 50), 0, 0, 0));
    EXPECT_TRUE(Near(ReadWorldPixel(100, 50 + 42), 0, 0, 0));
}

TEST_F(DrawPassTest, CameraMovesTheWorldTheOtherWay)
{
    MakeSprite(3, 0, 300, 0, 1, kGreen);
    renderer.camera.position = Vector(300, 0, 1);
    Render();
    // The probe's coordinates stay tied to the window: (0, 0) is its centre, where a sprite at 300
    // lands once the camera is at 300 too.
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 255, 0)) << ReadWorldPixel(0, 0);
}

TEST_F(DrawPassTest, TranslucentTintBlendsOverWhatIsBelow)
{
    MakeSprite(1, 0, 0, 0, 1, kGreen);
    MakeSprite(2, 0, 0, 0, 1, Rgba{1, 0, 0, 0.5f});
    MakeSprite(2, 0, 200, 0, 1, Rgba{0.5f, 0.25f, 1, 1});  // tint multiplies the white picture
    Render();
    // Half of red over half of green gives 127.5 in each channel. The tint beside it gives 0.5 *
    // 255 = 127.5 and 0.25 * 255 = 63.75, hence the tolerance of 4.
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 128, 128, 0, 4)) << ReadWorldPixel(0, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(200, 0), 128, 64, 255, 4)) << ReadWorldPixel(200, 0);
}

// A sprite with no alpha left changes no pixel, so the pass spends no draw on it; one fading in from 0
// has gained alpha by the time it is drawn and is drawn.
TEST_F(DrawPassTest, SpritesWithoutAlphaCostNoDraw)
{
    // With batching off, sprites don't share a draw call, so the count below equals the number of
    // sprites drawn.
    SetSpriteBatching(false);
    MakeSprite(1, 0, 0, 0, 1, kGreen);
    // At scale 20 these cover the green sprite completely, yet blending them would leave its
    // colour as it is. Only the draw count can show that they were skipped.
    for (int i = 0; i < 20; ++i)
        MakeSprite(2, 0, 0, 0, 20, Rgba{1, 0, 0, 0});
    // A fade-out carries alpha below 0 before the object is destroyed, so negative values must be
    // skipped as well as 0.
    MakeSprite(2, 0, 0, 0, 20, Rgba{1, 0, 0, -0.5f});
    GameObject* fadingIn = MakeSprite(3, 0, 200, 0, 1, Rgba{0, 0, 1, 0});
    fadingIn->fadeTime = 1.0f;
    Render();
    EXPECT_EQ(SpriteDrawCalls(), 2) << "the green sprite and the one fading in";
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 255, 0)) << ReadWorldPixel(0, 0);
    EXPECT_GT(fadingIn->color.a, 0.0f);
    SetSpriteBatching(true);
}

TEST_F(DrawPassTest, PictureIsUprightWithItsFirstRowOnTop)
{
    // A 1 x 2 sheet: red top row, blue bottom row.
    const std::string path = folder.WriteGrid("updown.png", 1, 2, 8, {0xFF0000FF, 0x0000FFFF});
    LoadTexture(path, 1);
    MakeSprite(3, 1, 0, 0, 2);
    Render();
    // Scale 2 makes the sprite 160 units high, 80 for each row, so y 40 and -40 are the middles of
    // the rows, far from the seam where filtering could mix them.
    EXPECT_TRUE(Near(ReadWorldPixel(0, 40), 255, 0, 0, 8)) << ReadWorldPixel(0, 40);
    EXPECT_TRUE(Near(ReadWorldPixel(0, -40), 0, 0, 255, 8)) << ReadWorldPixel(0, -40);
}

TEST_F(DrawPassTest, ParticleDrawsATintedQuadOfItsOwnSize)
{
    // The pass runs first, with no sprites, so the particle is drawn straight onto a finished
    // black frame.
    Render();
    DrawParticle(-100, 0, 0.5f, 0.5f, 0.0f, 0, 0, 1, 0, 1);
    glFinish();
    // Scale 0.5 is 40 units across, so the right edge is at -80; the probes at -82 and -78 lie on
    // either side of it.
    EXPECT_TRUE(Near(ReadWorldPixel(-100 + 18, 0), 0, 255, 0)) << ReadWorldPixel(-82, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(-100 + 22, 0), 0, 0, 0)) << ReadWorldPixel(-78, 0);
}

TEST_F(DrawPassTest, TextureIdPastTheTableKeepsThePreviousTexture)
{
    const std::string path = folder.WriteSolid("green.png", 0x00FF00FF);
    LoadTexture(path, 1);
    // It has to be made first: within a layer the lower pool index is drawn first, and the three
    // sprites after it rely on its texture still being bound.
    MakeSprite(3, 1, -200, 0, 1);  // binds the green picture
    MakeSprite(3, 218, 0, 0, 1);   // stands for no slot: draws with what is bound
    MakeSprite(3, 100000, 200, 0, 1);
    MakeSprite(3, -5, 400, 0, 1);
    Render();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (float x : {0.0f, 200.0f, 400.0f})
        EXPECT_TRUE(Near(ReadWorldPixel(x, 0), 0, 255, 0)) << x << " " << ReadWorldPixel(x, 0);
}

TEST_F(DrawPassTest, MouseAtWindowCentreMapsToTheCamera)
{
    ScriptedInput input;
    SetInputSource(&input);
    input.MoveMouse(800, 450);
    PumpEvents();
    renderer.camera.position = Vector(300, -200, 1);
    Render();
    MapMouseToWorld();
    EXPECT_FLOAT_EQ(renderer.mouseScreen.x, 0.0f);
    EXPECT_FLOAT_EQ(renderer.mouseScreen.y, 0.0f);
    EXPECT_FLOAT_EQ(renderer.mouseWorld.x, 300.0f);
    EXPECT_FLOAT_EQ(renderer.mouseWorld.y, -200.0f);
    // The window's top left corner is 800 left of the centre and 450 above it. Window y grows
    // downwards and world y upwards, so the result is (-500, 250) with the camera at (300, -200).
    input.MoveMouse(0, 0);
    PumpEvents();
    Render();
    MapMouseToWorld();
    EXPECT_FLOAT_EQ(renderer.mouseWorld.x, 300.0f - 800.0f);
    EXPECT_FLOAT_EQ(renderer.mouseWorld.y, -200.0f + 450.0f);
    // The source is a local object, so it must be unhooked before the test returns and the pointer
    // dangles.
    SetInputSource(nullptr);
}

TEST_F(DrawPassTest, SlowMotionHalvesTheFrameUntilItsTimeIsUsedUp)
{
    SetFixedFrameTime(100.0);
    slowMotionTimer = 0.25f;
    Render();
    EXPECT_DOUBLE_EQ(renderer.frameTimeMs, 50.0);
    // The timer loses the full 100 ms of the frame, not the halved 50: 0.25, 0.15, 0.05, then 0.
    // The third frame is still halved because time was left when it began, and the timer stops at
    // exactly 0 instead of going negative.
    EXPECT_NEAR(slowMotionTimer, 0.15f, 1e-6);
    Render();
    Render();
    EXPECT_DOUBLE_EQ(renderer.frameTimeMs, 50.0);  // 0.05 s was still left
    Render();
    EXPECT_DOUBLE_EQ(renderer.frameTimeMs, 100.0);
    EXPECT_EQ(slowMotionTimer, 0.0f);
}

// A 2 x 2 sheet of 16-pixel cells: red, green / blue, yellow.
class AnimationCellTest : public RenderTest {
protected:
    std::vector<std::string> Pictures() override
    {
        // Colours are written as RGBA, row by row from the top left, which is also the order in
        // which the frame numbers count the cells.
        return {folder.WriteGrid("sheet.png", 2, 2, 16, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF})};
    }
};

TEST_F(AnimationCellTest, CurrentFrameChoosesTheSheetCell)
{
    struct Case {
        int frame;
        Pixel expected;
    } cases[] = {
        {0, {255, 0, 0}},     {1, {0, 255, 0}},   {2, {0, 0, 255}},
        {3, {255, 255, 0}},   {4, {255, 255, 0}},  // past the sheet: the last real cell
        {400, {255, 255, 0}},
    };
    GameObject* sprite = MakeSprite(3, 0, 0, 0, 1);
    sprite->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Still, 32, 16));
    Animation* animation = sprite->Find<Animation>();
    for (const Case& c : cases) {
        animation->currentFrame = c.frame;
        Render();
        const Pixel p = ReadWorldPixel(0, 0);
        EXPECT_TRUE(Near(p, c.expected.r, c.expected.g, c.expected.b, 8)) << "frame " << c.frame << " " << p;
    }
}

TEST_F(AnimationCellTest, DrawAdvancesTheAnimationOneCellPerFrameDuration)
{
    SetFixedFrameTime(15.0);
    GameObject* sprite = MakeSprite(3, 0, 0, 0, 1);
    auto animation = std::make_unique<Animation>(30.0f, 32, 32, 16, 16);
    // Must come before the move below, which leaves this pointer empty.
    animation->SetLists(4);
    sprite->AddComponent(std::move(animation));
    // 33.3 ms a cell in 15 ms frames: the cell changes on frames 3, 5 and 7.
    const Pixel expected[] = {{255, 0, 0}, {255, 0, 0}, {0, 255, 0},  {0, 255, 0},
                              {0, 0, 255}, {0, 0, 255}, {255, 255, 0}};
    // Time left over after a cell change carries on: the changes fall at 45, 75 and 105 ms, the
    // first frames past 33.3, 66.7 and 100. A timer restarted from zero at each change would give
    // frames 3, 6 and 9 instead. The new cell already shows in the frame that crosses the limit.
    for (const Pixel& e : expected) {
        Render();
        const Pixel p = ReadWorldPixel(0, 0);
        EXPECT_TRUE(Near(p, e.r, e.g, e.b, 8)) << p;
    }
}

}  // namespace
