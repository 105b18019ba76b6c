// A gamepad playing a level through the real loop, with SDL's virtual joystick in place of hardware:
// taken up and let go while the game runs, the knight moved and aimed by the sticks, the sword and the
// power-up by buttons and triggers, Start pausing, a pulled-out pad pausing the game.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/PlayDriver.h"
#include "framework/Gamepad.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "play_test_support.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui_test_support.h"
#include "virtual_pad.h"

namespace fs = std::filesystem;

namespace {

// An open floor with the knight in the middle and a spread-shot pickup beside him.
const char* const kFloor = R"([
  {"Archetype": 0, "Components": {"Name": "Knight", "Transform": {"pos": {"x": 0, "y": 0}}}},
  {"Archetype": 13, "Components": {"Name": "Spread", "Object": {"TexID": 119, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": -150}}}}
])";

int CountLive(int archetype)
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& o = Pool.records[i];
        bool queued = false;
        for (const GameObject* k : Pool.killList)
            queued = queued || k == &o;
        if (o.typeId == archetype + 1 && !queued)
            ++n;
    }
    return n;
}

class GamepadPlay : public testing::Test {
protected:
    void SetUp() override
    {
        driver.Start(StateId::Tutorial);
        const fs::path file =
            fs::temp_directory_path() / ("vaelmark_pad_floor_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << kFloor;
        EndLevel();
        PlayerDead = false;
        PlayerHealth = 10;
        PowerUpWeapon = 0;
        PowerUpAmmo = 0;
        TakeIntoPlay(LoadLevel(file.string()));
        fs::remove(file);
        // The level's own pointer and pause menu went with its world.
        CreateCursor(2);
        CreatePauseMenu(0.0f, 80.0f);
        HidePauseMenu();
        knight = PlayerObject;
        ASSERT_NE(knight, nullptr);
        driver.Frames(2);
    }

    Vector KnightAt() const { return knight->Find<Transform>()->position; }
    int KnightAnimation() const { return knight->Find<Animation>()->currentAnimation; }
    float CursorAlpha() const { return CursorObject ? CursorObject->color.a : -1.0f; }

    PlayDriver driver{1000.0 / 60.0};
    GameObject* knight = nullptr;
};

TEST_F(GamepadPlay, APadConnectedWhilePlayingIsTakenUpAndLetGoWithOneLineEach)
{
    StdoutCapture out;
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.attached()) << SDL_GetError();
        driver.Frame();
        EXPECT_EQ(GamepadCount(), 1);
        pad.Detach();
        driver.Frame();
        EXPECT_EQ(GamepadCount(), 0);
    }
    const std::string text = out.End();
    EXPECT_EQ(Count(text, "Gamepad connected: "), 1) << text;
    EXPECT_EQ(Count(text, "Gamepad disconnected: "), 1) << text;
}

TEST_F(GamepadPlay, TheLeftStickMovesTheKnightInProportionUpToHisFullSpeedPastADeadZone)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    driver.Frame();
    struct Case {
        const char* name;
        float x, y;
        float speedX, speedY;  // world units per second
    };
    // 500 is his full speed; the dead zone is the first quarter of the travel, the rest spreads over 0 to 1.
    const Case cases[] = {
        {"inside the dead zone", 0.2f, 0.0f, 0.0f, 0.0f},
        {"full right", 1.0f, 0.0f, 500.0f, 0.0f},
        {"half way up", 0.0f, 0.625f, 0.0f, 250.0f},
        {"full down-left, no faster than full speed", -0.7071f, -0.7071f, -353.6f, -353.6f},
    };
    for (const Case& c : cases) {
        pad.SetStick(0, c.x, c.y);
        driver.Frames(2);
        const Vector start = KnightAt();
        driver.Frames(30);
        const Vector end = KnightAt();
        EXPECT_NEAR((end.x - start.x) * 2.0f, c.speedX, 12.0f) << c.name;
        EXPECT_NEAR((end.y - start.y) * 2.0f, c.speedY, 12.0f) << c.name;
    }
    // The stick let go stops him, as keys let go do, and he goes back to idle.
    pad.SetStick(0, 0.0f, 0.0f);
    driver.Frames(3);
    const Vector rest = KnightAt();
    driver.Frames(10);
    EXPECT_NEAR(KnightAt().x, rest.x, 1e-3);
    EXPECT_EQ(KnightAnimation(), 0);
    // A held key wins its axis over the stick, as W wins over S.
    pad.SetStick(0, 0.0f, -1.0f);
    driver.input.HoldKey(SDLK_w);
    driver.Frames(2);
    const Vector before = KnightAt();
    driver.Frames(10);
    EXPECT_GT(KnightAt().y, before.y);
    driver.input.ReleaseKey(SDLK_w);
    pad.SetStick(0, 0.0f, 0.0f);
    driver.Frames(2);
}

TEST_F(GamepadPlay, TheRightStickAimsAFixedReachAheadKeepsItsDirectionAndHidesThePointer)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    driver.input.MoveMouse(800, 100);
    driver.Frames(2);
    EXPECT_FALSE(PadInCharge());
    EXPECT_EQ(CursorAlpha(), 1.0f);

    pad.SetStick(1, 1.0f, 0.0f);  // right
    driver.Frames(2);
    EXPECT_TRUE(PadInCharge());
    EXPECT_NEAR(knight->Find<Transform>()->rotation, -1.570795f, 0.01f);
    const Vector aim = AimPoint();
    EXPECT_NEAR(aim.x - KnightAt().x, kPadAimReach, 0.5f);
    EXPECT_NEAR(aim.y - KnightAt().y, 0.0f, 0.5f);
    driver.Frame();
    EXPECT_EQ(CursorAlpha(), 0.0f) << "the pointer hides while the pad aims";

    pad.SetStick(1, 0.0f, -0.9f);  // down
    driver.Frames(2);
    EXPECT_NEAR(knight->Find<Transform>()->rotation, 3.14159f, 0.01f);
    pad.SetStick(1, 0.1f, 0.0f);  // let go: inside the dead zone
    driver.Frames(5);
    EXPECT_NEAR(knight->Find<Transform>()->rotation, 3.14159f, 0.01f) << "the last direction is kept";
    EXPECT_NEAR(AimPoint().y - KnightAt().y, -kPadAimReach, 0.5f);

    // The mouse moved takes the aim back and shows the pointer.
    driver.input.MoveMouse(1200, 450);
    driver.Frames(8);
    EXPECT_FALSE(PadInCharge());
    EXPECT_EQ(CursorAlpha(), 1.0f);
    EXPECT_NEAR(knight->Find<Transform>()->rotation, -1.570795f, 0.05f) << "facing the pointer to his right";
}

TEST_F(GamepadPlay, ButtonsAndTriggersSwingAndFireThePowerUp)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    driver.Frame();
    pad.SetStick(0, 0.0f, -1.0f);  // down onto the pickup
    ASSERT_TRUE(driver.RunUntil([] { return PowerUpAmmo == 10; }, 60));
    pad.SetStick(0, 0.0f, 0.0f);
    driver.Frames(20);

    struct Case {
        const char* name;
        bool trigger;
        int input;  // a button or a trigger axis
    };
    const Case swings[] = {{"A", false, SDL_CONTROLLER_BUTTON_A},
                           {"right trigger", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}};
    for (const Case& c : swings) {
        if (c.trigger)
            pad.Pull(driver, static_cast<SDL_GameControllerAxis>(c.input));
        else
            pad.Tap(driver, static_cast<SDL_GameControllerButton>(c.input));
        EXPECT_EQ(CountLive(ObjectType::Sword), 1) << c.name;
        EXPECT_EQ(KnightAnimation(), 3) << c.name;
        ASSERT_TRUE(driver.RunUntil([] { return CountLive(ObjectType::Sword) == 0; }, 60)) << c.name;
        driver.Frames(5);
    }
    const Case shots[] = {{"right shoulder", false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
                          {"left trigger", true, SDL_CONTROLLER_AXIS_TRIGGERLEFT}};
    int ammo = PowerUpAmmo;
    for (const Case& c : shots) {
        if (c.trigger)
            pad.Pull(driver, static_cast<SDL_GameControllerAxis>(c.input));
        else
            pad.Tap(driver, static_cast<SDL_GameControllerButton>(c.input));
        EXPECT_EQ(PowerUpAmmo, --ammo) << c.name;
        EXPECT_EQ(KnightAnimation(), 5) << c.name;
        driver.Frames(40);
    }
    // A trigger held down fires once, not every frame.
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
    driver.Frames(40);
    EXPECT_EQ(PowerUpAmmo, ammo - 1);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    driver.Frame();
}

TEST_F(GamepadPlay, StartPausesAndResumesAndAPulledOutPadOpensThePauseMenu)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    driver.Frame();
    pad.Tap(driver, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(gamePaused);
    driver.Frame();
    EXPECT_TRUE(Visible(PauseBackground()));
    pad.Tap(driver, SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(gamePaused);
    driver.Frame();
    EXPECT_FALSE(Visible(PauseBackground()));

    // Walking when the pad goes: the game stops with the menu up, and the knight stays put.
    pad.SetStick(0, 1.0f, 0.0f);
    driver.Frames(5);
    pad.Detach();
    driver.Frames(2);
    EXPECT_TRUE(gamePaused);
    EXPECT_TRUE(Visible(PauseBackground()));
    EXPECT_FALSE(PadInCharge()) << "with no pad left the pointer aims again";
    const Vector at = KnightAt();
    driver.Frames(10);
    EXPECT_EQ(KnightAt().x, at.x);
}

// A keyboard alone plays as well: the arrow keys aim as the right stick does, Space swings, Enter fires.
TEST_F(GamepadPlay, WithoutAMouseTheArrowsAimAndSpaceAndEnterStrike)
{
    driver.input.MoveMouse(800, 100);
    driver.Frames(2);
    ASSERT_FALSE(PadInCharge());
    struct Case {
        const char* name;
        std::vector<SDL_Keycode> keys;
        float rotation;
    };
    const Case cases[] = {{"right", {SDLK_RIGHT}, -1.570795f},
                          {"down", {SDLK_DOWN}, 3.14159f},
                          {"up and left", {SDLK_UP, SDLK_LEFT}, 0.785398f}};
    for (const Case& c : cases) {
        for (SDL_Keycode key : c.keys)
            driver.input.HoldKey(key);
        driver.Frames(2);
        for (SDL_Keycode key : c.keys)
            driver.input.ReleaseKey(key);
        driver.Frames(3);
        EXPECT_NEAR(knight->Find<Transform>()->rotation, c.rotation, 0.01f) << c.name << ", kept once let go";
        EXPECT_NEAR(std::hypot(AimPoint().x - KnightAt().x, AimPoint().y - KnightAt().y), kPadAimReach, 0.5f) << c.name;
    }
    EXPECT_EQ(CursorAlpha(), 0.0f) << "no pointer while the keys aim";

    driver.TapKey(SDLK_SPACE);
    EXPECT_EQ(CountLive(ObjectType::Sword), 1);
    ASSERT_TRUE(driver.RunUntil([] { return CountLive(ObjectType::Sword) == 0; }, 60));
    driver.Frames(5);
    PowerUpWeapon = 1;  // a single shot
    PowerUpAmmo = 3;
    driver.TapKey(SDLK_RETURN);
    EXPECT_EQ(PowerUpAmmo, 2);
    EXPECT_EQ(CountLive(ObjectType::Bullet), 1);
}

}  // namespace
