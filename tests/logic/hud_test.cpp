// The level HUD: health pips, the damage overlay, the power-up icon and its ammo digits, and the score display.
#include <gtest/gtest.h>

#include "framework/Renderer.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "ui/Hud.h"
#include "ui/ScoreDisplay.h"
#include "ui/UI.h"

namespace {

// Each test gets a HUD with full health and no power-up ammo. The camera stands away from the
// origin, so a piece placed by its screen offset alone would be in the wrong spot.
class Hud : public testing::Test {
protected:
    void SetUp() override
    {
        // The HUD remembers its pieces. Clearing the pool removes the objects, and ForgetHud then
        // drops what is remembered of them, so the two calls belong together.
        ClearAllObjects();
        ForgetHud();
        // Set before the pieces are created, because their first position already includes the
        // camera.
        renderer.camera.position = Vector(100.0f, -50.0f, 1.0f);
        CreateHealthHud();
        CreatePowerUpHud(0);
    }
    void TearDown() override
    {
        ClearAllObjects();
        ForgetHud();
        renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    }
    static Animation& Pip(int i) { return *HealthPip(i)->Find<Animation>(); }
    // Frames 0 to 9 show the digit itself, and frame 10 is the blank used for a digit that is not
    // shown.
    static int Digit(int i) { return AmmoDigit(i)->Find<Animation>()->currentFrame; }
    // Plays a pip's animation through, as the draw pass would over many frames.
    static void PlayOut(Animation& animation)
    {
        // The loop is limited to 200 steps of 16 ms, 3.2 seconds in all, so an animation that
        // never finishes makes the test fail instead of hang.
        renderer.frameTimeMs = 16.0;
        for (int i = 0; i < 200 && !animation.finished; ++i)
            animation.Advance();
    }
};

TEST_F(Hud, PiecesSitAtTheirScreenPlacesAroundTheCamera)
{
    EXPECT_EQ(HealthFrame()->textureId, TextureSlot::HudHealthFrame);
    // The screen place is added to the camera: -480 + 100 = -380 and 370 - 50 = 320.
    EXPECT_EQ(HealthFrame()->Find<Transform>()->position.x, -480.0f + 100.0f);
    EXPECT_EQ(HealthFrame()->Find<Transform>()->position.y, 370.0f - 50.0f);
    for (int i : {0, 9}) {
        const UI* ui = HealthPip(i)->Find<UI>();
        // Pips are 47.5 apart, so the first sits at -685.5 and the last at 427.5 - 685.5 = -258.
        EXPECT_FLOAT_EQ(ui->offset.x, 47.5f * i - 685.5f);
        EXPECT_FLOAT_EQ(ui->offset.y, 372.5f);
        EXPECT_EQ(Pip(i).animationSet, AnimationSet::Prop);
        // A whole pip rests on the once-only animation, already marked finished. It therefore
        // stands still until losing it starts the animation.
        EXPECT_EQ(Pip(i).currentAnimation, kOnceAnimation);
        EXPECT_TRUE(Pip(i).finished);
    }
    EXPECT_EQ(DamageOverlay()->layer, 4);
    EXPECT_EQ(DamageOverlay()->textureId, TextureSlot::HudDamageVignette);

    // The UI component keeps each piece in place when the camera moves.
    renderer.camera.position = Vector(-300.0f, 200.0f, 1.0f);
    // Moving the camera alone changes nothing; the piece catches up when its UI component is
    // updated, here to x = 142.5 - 685.5 - 300 = -843.
    HealthPip(3)->Find<UI>()->Update();
    EXPECT_FLOAT_EQ(HealthPip(3)->Find<Transform>()->position.x, 47.5f * 3 - 685.5f - 300.0f);
    EXPECT_FLOAT_EQ(HealthPip(3)->Find<Transform>()->position.y, 372.5f + 200.0f);
}

TEST_F(Hud, PipsAndOverlayFollowHealth)
{
    // The overlay's alpha is the missing share of 10 health and its x scale is 20 plus 2 per
    // health point: at 7 that gives 0.3 and 34.
    struct Case {
        int health;
        float alpha;
        float scaleX;
    };
    const Case cases[] = {
        {10, 0.0f, 40.0f},
        {7, 0.3f, 34.0f},
        {1, 0.9f, 22.0f},
        {0, 1.0f, 20.0f},
    };
    for (const Case& c : cases) {
        // Every case needs whole pips, because a pip broken by the case before would stay broken.
        // The fixture's own set-up and tear-down around the loop only repeat this.
        SetUp();
        UpdateHealthHud(c.health);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(Pip(i).currentAnimation, kOnceAnimation) << c.health << " pip " << i;
            // Unfinished means that the break is playing. At health 7 the pips 7, 8 and 9 break,
            // while 0 to 6 keep standing still.
            EXPECT_EQ(Pip(i).finished, i < c.health) << c.health << " pip " << i << ": only lost pips break";
        }
        EXPECT_NEAR(DamageOverlay()->color.a, c.alpha, 1e-6) << c.health;
        EXPECT_NEAR(DamageOverlay()->Find<Transform>()->scale.x, c.scaleX, 1e-4) << c.health;
        EXPECT_EQ(DamageOverlay()->Find<Transform>()->scale.z, 0.0f);
        TearDown();
    }
}

TEST_F(Hud, APipBreaksOnceStaysBrokenAndMends)
{
    // Losing one point breaks the last pip, so pips go from right to left.
    UpdateHealthHud(9);
    EXPECT_FALSE(Pip(9).finished);
    PlayOut(Pip(9));
    ASSERT_TRUE(Pip(9).finished);
    ASSERT_EQ(Pip(9).currentAnimation, kLoopAnimation) << "the break ends on the broken pip";

    // Both a whole and a broken pip are finished; the current animation tells them apart, once for
    // whole and loop for broken. A repeated update must read this and not restart the break.
    UpdateHealthHud(9);
    EXPECT_TRUE(Pip(9).finished) << "a broken pip does not break again";
    EXPECT_EQ(Pip(9).currentAnimation, kLoopAnimation);
    EXPECT_TRUE(Pip(8).finished);

    UpdateHealthHud(10);
    EXPECT_EQ(Pip(9).currentAnimation, kOnceAnimation) << "healing mends it";
    // Mending puts the pip back on its first frame, finished, so it does not play the break again.
    EXPECT_EQ(Pip(9).currentFrame, 0);
    EXPECT_TRUE(Pip(9).finished);
}

TEST_F(Hud, HealthOutsideItsRangeKeepsTheOverlay)
{
    // Taken straight from the missing share of health, the alpha would be -1.5 for 25 and 1.5 for
    // -5, both outside the range a color can have.
    for (int health : {25, -5}) {
        UpdateHealthHud(health);
        EXPECT_GE(DamageOverlay()->color.a, 0.0f) << health;
        EXPECT_LE(DamageOverlay()->color.a, 1.0f) << health;
    }
}

TEST_F(Hud, AmmoDigits)
{
    // The value 10 stands for a blank digit. A leading zero is left blank, so 7 gives blank and 7,
    // while 10 gives 1 and 0. No ammo blanks both.
    struct Case {
        int ammo;
        int tens;
        int units;
    };
    const Case cases[] = {
        {0, 10, 10}, {7, 10, 7}, {9, 10, 9}, {10, 1, 0}, {42, 4, 2}, {99, 9, 9},
    };
    for (const Case& c : cases) {
        SetPowerUpIcon(1);  // a pickup sets the weapon and its ammo together
        UpdatePowerUpDigits(c.ammo);
        EXPECT_EQ(Digit(0), c.tens) << c.ammo;
        EXPECT_EQ(Digit(1), c.units) << c.ammo;
        EXPECT_EQ(AmmoPlate()->color.a > 0.0f, c.ammo > 0) << c.ammo << ": the plate shows with the digits";
    }
    UpdatePowerUpDigits(0);
    EXPECT_EQ(PowerUpIcon()->color.a, 0.0f) << "no ammo hides the icon";
}

TEST_F(Hud, PowerUpIconByKind)
{
    // Only kinds 1 and 2 are weapons. Any other value hides the icon through its alpha and is kept
    // as 0, so 5 and -1 end like 0.
    struct Case {
        int kind;
        int texture;
        float alpha;
        int keptKind;
    };
    const Case cases[] = {
        {1, 117, 1.0f, 1}, {2, 119, 1.0f, 2}, {0, 119, 0.0f, 0}, {5, 119, 0.0f, 0}, {-1, 119, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SetPowerUpIcon(c.kind);
        EXPECT_EQ(PowerUpIcon()->textureId, c.texture) << c.kind;
        EXPECT_EQ(PowerUpIcon()->color.a, c.alpha) << c.kind;
        EXPECT_EQ(PowerUpKind(), c.keptKind) << c.kind;
    }
}

TEST_F(Hud, TheIconOfTheNextLevelShowsTheKeptKindWhileAmmoLasts)
{
    // The kind outlives the HUD's pieces: it is set on the old HUD and must decide the picture of
    // the new one. Kind 0 stays hidden even with 5 ammo.
    struct Case {
        int kind;
        int ammo;
        int texture;
        float alpha;
        float alphaAfterUpdate;
    };
    // The second weapon's icon is chosen before the ammo is looked at; the first update hides it.
    const Case cases[] = {
        {2, 5, 119, 1.0f, 1.0f}, {1, 5, 117, 1.0f, 1.0f}, {2, 0, 119, 1.0f, 0.0f},
        {1, 0, 117, 0.0f, 0.0f}, {0, 5, 117, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Set while the old pieces still exist, because without them the kind is not stored.
        SetPowerUpIcon(c.kind);
        ClearAllObjects();
        ForgetHud();
        CreatePowerUpHud(c.ammo);
        EXPECT_EQ(PowerUpIcon()->textureId, c.texture) << c.kind << " " << c.ammo;
        EXPECT_EQ(PowerUpIcon()->color.a, c.alpha) << c.kind << " " << c.ammo;
        // The digits start blank even when there is ammo; the first update fills them in.
        EXPECT_EQ(Digit(0), 10);
        EXPECT_EQ(Digit(1), 10);
        UpdatePowerUpDigits(c.ammo);
        EXPECT_EQ(PowerUpIcon()->color.a, c.alphaAfterUpdate) << c.kind << " " << c.ammo;
        // The digits show exactly when the icon does.
        EXPECT_EQ(Digit(1) != 10, c.alphaAfterUpdate > 0.0f) << c.kind << " " << c.ammo;
    }
    // ForgetHud does not reset the kept kind, so it is put back here for the tests that follow.
    SetPowerUpIcon(0);
}

TEST(HudWithoutPieces, CallsBeforeTheHudExistsDoNothing)
{
    ClearAllObjects();
    ForgetHud();
    SetPowerUpIcon(2);
    // With no icon to change, the call returns before it stores the kind, so this is still 0 and
    // not 2.
    EXPECT_EQ(PowerUpKind(), 0);
    UpdateHealthHud(3);
    UpdatePowerUpDigits(4);
    // None of the calls may create a piece either.
    EXPECT_EQ(Pool.liveCount, 0);
}

TEST(ScoreDisplay, ShowsTheScoreInSixDigitsAndFollowsIt)
{
    // The first digit takes all that is left above five places, so 1234567 gives 12 there and not
    // 2. The other digits hold one decimal place each.
    struct Case {
        int score;
        int digits[6];
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},
        {75, {0, 0, 0, 0, 7, 5}},
        {123456, {1, 2, 3, 4, 5, 6}},
        {1234567, {12, 3, 4, 5, 6, 7}},
    };
    ClearAllObjects();
    CreateScoreDisplay(-130.0f, 370.0f, 0);
    // Digits are 50 apart, so the third one is at -130 + 100 = -30.
    EXPECT_FLOAT_EQ(ScoreDigit(2)->Find<UI>()->offset.x, -30.0f);
    for (const Case& c : cases) {
        UpdateScoreDisplay(c.score);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(ScoreDigit(k)->Find<Animation>()->currentFrame, c.digits[k]) << c.score << " digit " << k;
    }
    ClearAllObjects();
    ForgetScoreDisplay();
}

// In the levels the score lies on a plate of its own, a margin inside the screen's top edge, under its
// label and every digit.
TEST(ScoreDisplay, TheLevelsPlateHoldsLabelAndDigitsInsideTheScreen)
{
    ClearAllObjects();
    ForgetScoreDisplay();
    renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    // The last argument asks for the plate behind label and digits.
    CreateScoreDisplay(-105.0f, 340.0f, 0, true);
    ASSERT_NE(ScorePlate(), nullptr);
    const Vector at = ScorePlate()->Find<UI>()->offset;
    const Vector scale = ScorePlate()->Find<Transform>()->scale;
    // At scale 1 the plate reaches 40 to each side of its centre, so its edges are the centre plus
    // or minus 40 times the scale.
    const float left = at.x - scale.x * 40, right = at.x + scale.x * 40;
    const float bottom = at.y - scale.y * 40, top = at.y + scale.y * 40;
    // Measured from the screen's centre, the top edge is at half the height; the plate has to stay
    // at least 16 below it and 640 clear of the left edge.
    EXPECT_LE(top, renderer.height * 0.5f - 16.0f) << "the plate touches the screen's top";
    EXPECT_GE(left, -renderer.width * 0.5f + 640.0f) << "the plate runs under the health frame";
    EXPECT_LT(ScorePlate()->color.r + ScorePlate()->color.g + ScorePlate()->color.b, 0.5f) << "a dark plate";
    for (int k = 0; k < 6; ++k) {
        const Vector digit = ScoreDigit(k)->Find<UI>()->offset;
        // A digit reaches 32 from its centre on each side, so its whole cell must lie on the
        // plate, not just the centre.
        EXPECT_GE(digit.x - 32, left) << k;
        EXPECT_LE(digit.x + 32, right) << k;
        EXPECT_GE(digit.y - 32, bottom) << k;
        EXPECT_LE(digit.y + 32, top) << k;
    }
    // The label's word: centred 125 right of the first digit, its capitals 40 to 76 above it.
    EXPECT_LE(-105.0f + 125 + 100, right);
    // Taken as 100 to each side of its centre, the word runs from -80 to 120. Its capitals reach
    // up to 340 + 76 = 416, higher than the digits' 372, so the label decides how tall the plate
    // must be.
    EXPECT_GE(-105.0f + 125 - 100, left);
    EXPECT_LE(340.0f + 76, top);
    ClearAllObjects();
    ForgetScoreDisplay();
}

}  // namespace
