// Every menu by keyboard and by pad, through the real loop: the focus moved between the controls of the
// new menu, the pause menu, its options and a confirmation, pressed and backed out of, with the arrow
// keys, Enter, Space and Escape or with a virtual pad's d-pad, stick, A, B and Start.
#include <string>

#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/Gamepad.h"
#include "framework/Input.h"
#include "framework/StateIds.h"
#include "objects/Transform.h"
#include "play_test_support.h"
#include "ui/MenuFocus.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/Screens.h"
#include "ui_test_support.h"
#include "virtual_pad.h"

namespace {

enum class Device { Keys, Pad };
enum class Command { Up, Down, Left, Right, Confirm, Back };

const char* NameOf(Device device) { return device == Device::Keys ? "keys" : "pad"; }

class MenuFocus : public testing::TestWithParam<Device> {
protected:
    void SetUp() override { ASSERT_TRUE(pad.attached()) << SDL_GetError(); }

    // The state with the pointer in charge, whatever an earlier case in this process left.
    void Enter(int state)
    {
        driver.Start(state);
        driver.Frames(2);
        PointAt(driver, -600.0f, 0.0f);
    }
    // The new menu of a later entry, where the buttons show at once.
    void EnterNewMenu()
    {
        Enter(StateId::MainMenu);
        nextState = StateId::Intro;
        driver.Frames(2);
        ASSERT_EQ(currentState, StateId::Intro);
    }

    void Give(Command command)
    {
        if (GetParam() == Device::Keys) {
            static const SDL_Keycode keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN, SDLK_ESCAPE};
            driver.TapKey(keys[static_cast<int>(command)]);
        } else {
            static const SDL_GameControllerButton buttons[] = {
                SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B};
            pad.Tap(driver, buttons[static_cast<int>(command)]);
        }
        // Escape acts on its release; a panel it closes hands the focus on in the frame after.
        driver.Frame();
    }
    void Give(Command command, int times)
    {
        for (int i = 0; i < times; ++i)
            Give(command);
    }

    // The pause key of the device: Escape or Start.
    void Pause()
    {
        if (GetParam() == Device::Keys)
            driver.TapKey(SDLK_ESCAPE);
        else
            pad.Tap(driver, SDL_CONTROLLER_BUTTON_START);
        driver.Frame();
    }

    VirtualPad pad;
    PlayDriver driver;
};

TEST_P(MenuFocus, TheNewMenuAndItsQuitQuestion)
{
    EnterNewMenu();
    EXPECT_FALSE(MenuFocusShown());
    // The first key only shows the focus, on the first button that does anything (the start button).
    Give(Command::Down);
    ASSERT_TRUE(MenuFocusShown());
    EXPECT_EQ(FocusedControl(), PauseButton(2));
    EXPECT_EQ(PauseButton(2)->textureId, 46) << "the focused button shows its hover picture";
    EXPECT_EQ(currentState, StateId::Intro);

    Give(Command::Down);
    EXPECT_EQ(FocusedControl(), PauseButton(3));
    EXPECT_EQ(PauseButton(3)->textureId, 40);
    EXPECT_EQ(PauseButton(2)->textureId, 45);
    // Up from the start button wraps round to the last button, quit.
    Give(Command::Up, 2);
    EXPECT_EQ(FocusedControl(), PauseButton(6));
    EXPECT_EQ(PauseButton(6)->textureId, 49);

    // The question starts on no; left goes to yes, right back.
    Give(Command::Confirm);
    ASSERT_TRUE(confirmOpen);
    EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, 4) << "quit's question";
    EXPECT_EQ(FocusedControl(), ConfirmElement(1));
    EXPECT_EQ(ConfirmElement(1)->textureId, 55);
    Give(Command::Left);
    EXPECT_EQ(FocusedControl(), ConfirmElement(2));
    Give(Command::Right);
    EXPECT_EQ(FocusedControl(), ConfirmElement(1));
    // Back answers no; the focus returns to the button that asked.
    Give(Command::Back);
    EXPECT_FALSE(confirmOpen);
    EXPECT_FALSE(Visible(ConfirmElement(1)));
    EXPECT_EQ(FocusedControl(), PauseButton(6));
    EXPECT_TRUE(driver.running());

    // The controls panel: its one button takes the focus, and back closes it.
    Give(Command::Up, 3);
    ASSERT_EQ(FocusedControl(), PauseButton(3));
    Give(Command::Confirm);
    ASSERT_TRUE(ControlsOpen());
    EXPECT_EQ(FocusedControl(), ControlsElement(1));
    EXPECT_EQ(ControlsElement(1)->textureId, 200);
    Give(Command::Back);
    EXPECT_FALSE(ControlsOpen());
    EXPECT_EQ(FocusedControl(), PauseButton(3));
    Give(Command::Down, 3);
    ASSERT_EQ(FocusedControl(), PauseButton(6));

    // Moving the mouse hands the menu back to the pointer.
    PointAt(driver, -600.0f, 0.0f);
    driver.Frame();
    EXPECT_FALSE(MenuFocusShown());
    EXPECT_EQ(PauseButton(6)->textureId, 48);

    // From quit up to start, and the press starts a new game.
    Give(Command::Down);
    EXPECT_EQ(FocusedControl(), PauseButton(6)) << "the focus comes back where it was";
    Give(Command::Up, 4);
    EXPECT_EQ(FocusedControl(), PauseButton(2));
    Give(Command::Confirm);
    driver.Frame();
    EXPECT_EQ(currentState, StateId::Tutorial);
}

TEST_P(MenuFocus, ThePauseMenuItsOptionsAndSliders)
{
    Enter(StateId::Tutorial);
    Pause();
    ASSERT_TRUE(gamePaused);
    ASSERT_TRUE(Visible(PauseBackground()));
    Give(Command::Down);
    EXPECT_EQ(FocusedControl(), PauseButton(0)) << "resume first";
    EXPECT_EQ(PauseButton(0)->textureId, 37);

    Give(Command::Down, 4);
    ASSERT_EQ(FocusedControl(), PauseButton(4));
    Give(Command::Confirm);
    ASSERT_TRUE(OptionsOpen());
    // Checkboxes and knobs have no hover picture: the focused one stands out larger.
    EXPECT_EQ(FocusedControl(), OptionsElement(2));
    EXPECT_GT(OptionsElement(2)->Find<Transform>()->scale.x, 1.2f);
    ASSERT_TRUE(Visible(VolumeKnob(0)));
    const int music = MusicVolume();
    const int effects = EffectsVolume();

    // Right of the music box lies its slider: left and right move it by a tenth.
    Give(Command::Right);
    EXPECT_EQ(FocusedControl(), VolumeKnob(0));
    EXPECT_NEAR(OptionsElement(2)->Find<Transform>()->scale.x, 1.0f, 1e-6);
    const float knobX = VolumeKnob(0)->Find<UI>()->offset.x;
    Give(Command::Left, 3);
    EXPECT_EQ(MusicVolume(), music - 30);
    Give(Command::Right);
    EXPECT_EQ(MusicVolume(), music - 20);
    EXPECT_LT(VolumeKnob(0)->Find<UI>()->offset.x, knobX);
    EXPECT_EQ(FocusedControl(), VolumeKnob(0)) << "the slider keeps the focus";

    // Down the column: the all-sound box, the effects slider, full screen, back.
    Give(Command::Down);
    EXPECT_EQ(FocusedControl(), OptionsElement(3));
    Give(Command::Down);
    EXPECT_EQ(FocusedControl(), VolumeKnob(1));
    Give(Command::Left);
    EXPECT_EQ(EffectsVolume(), effects - 10);
    Give(Command::Down, 2);
    EXPECT_EQ(FocusedControl(), OptionsElement(1));

    // A press on a checkbox flips it.
    Give(Command::Up, 5);
    ASSERT_EQ(FocusedControl(), OptionsElement(2));
    const bool muted = MusicMuted();
    Give(Command::Confirm);
    EXPECT_NE(MusicMuted(), muted);
    Give(Command::Confirm);
    EXPECT_EQ(MusicMuted(), muted);

    // Back closes the panel and keeps the game paused; the focus returns to options.
    Give(Command::Back);
    EXPECT_FALSE(OptionsOpen());
    EXPECT_FALSE(Visible(VolumeKnob(0)));
    EXPECT_TRUE(gamePaused);
    EXPECT_EQ(FocusedControl(), PauseButton(4));
    // With no panel open, Escape (as ever) and B resume.
    Give(Command::Back);
    EXPECT_FALSE(gamePaused);
}

TEST_P(MenuFocus, AConfirmationAnswersNoByDefaultAndYesWhenChosen)
{
    Enter(StateId::Tutorial);
    Pause();
    Give(Command::Down, 2);
    ASSERT_EQ(FocusedControl(), PauseButton(1)) << "restart";
    Give(Command::Confirm);
    ASSERT_TRUE(confirmOpen);
    EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, 8) << "restart's question";
    Give(Command::Confirm);
    EXPECT_FALSE(confirmOpen) << "no";
    EXPECT_TRUE(gamePaused);
    EXPECT_EQ(currentState, StateId::Tutorial);

    Give(Command::Confirm);
    ASSERT_TRUE(confirmOpen);
    Give(Command::Left);
    Give(Command::Confirm);
    driver.Frame();
    EXPECT_EQ(currentState, StateId::SimpleHallway) << "yes: play goes on from the simple hallway";
}

TEST_P(MenuFocus, ALevelIsLeftForTheNewMenu)
{
    Enter(StateId::Tutorial);
    Pause();
    Give(Command::Down, 3);
    ASSERT_EQ(FocusedControl(), PauseButton(2)) << "back to the new menu";
    Give(Command::Confirm);
    ASSERT_TRUE(confirmOpen);
    Give(Command::Left);
    Give(Command::Confirm);
    driver.Frame();
    EXPECT_EQ(currentState, StateId::Intro);
    EXPECT_FALSE(gamePaused);
}

TEST_P(MenuFocus, TheDeathScreensButtonTakesTheFocusToo)
{
    Enter(StateId::Death);
    ASSERT_TRUE(ScreenButton());
    Give(Command::Confirm);
    EXPECT_EQ(FocusedControl(), ScreenButton());
    EXPECT_EQ(ScreenButton()->textureId, 43);
    driver.Frames(3);
    EXPECT_EQ(ScreenButton()->textureId, 43) << "the pointer's part leaves the focused look alone";
    Give(Command::Confirm);
    driver.Frame();
    EXPECT_EQ(currentState, StateId::Intro);
}

INSTANTIATE_TEST_SUITE_P(ByKeysAndByPad, MenuFocus, testing::Values(Device::Keys, Device::Pad),
                         [](const testing::TestParamInfo<Device>& info) { return NameOf(info.param); });

// The left stick steps the focus like the d-pad, and a push held on repeats.
TEST(MenuFocusStick, TheLeftStickStepsAndRepeats)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    PlayDriver driver;
    driver.Start(StateId::MainMenu);
    nextState = StateId::Intro;
    driver.Frames(2);
    PointAt(driver, -600.0f, 0.0f);  // the pointer in charge, whatever an earlier case left
    pad.SetStick(0, 0.0f, -1.0f);
    driver.Frame();
    pad.SetStick(0, 0.0f, 0.0f);
    driver.Frame();
    ASSERT_EQ(FocusedControl(), PauseButton(2));
    pad.SetStick(0, 0.0f, -1.0f);
    driver.Frame();
    EXPECT_EQ(FocusedControl(), PauseButton(3)) << "one step at once";
    driver.Frames(10);
    EXPECT_EQ(FocusedControl(), PauseButton(3)) << "then a wait";
    driver.Frames(25);
    EXPECT_NE(FocusedControl(), PauseButton(3)) << "then repeats";
    pad.SetStick(0, 0.0f, 0.0f);
    driver.Frame();
}

}  // namespace
