// The new menu, the pause menu's panels and the screens, played through the real loop with a scripted mouse.
#include <csignal>

#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "engine/GameState.h"
#include "framework/GameGlobals.h"
#include "framework/Input.h"
#include "framework/StateIds.h"
#include "objects/ObjectPool.h"
#include "play_test_support.h"
#include "render/Animation.h"
#include "render/DrawFrame.h"
#include "ui/PauseMenu.h"
#include "ui/ScoreDisplay.h"
#include "ui/Screens.h"
#include "ui_test_support.h"

namespace {

// Used as an x with the origin at the centre: on the 1600 wide window -600 is pixel 200, far left
// of the button column at x 560.
constexpr float kOffButtons = -600.0f;  // a screen point where no menu element lies

// The new menu as every entry after the first shows it: no pictures, buttons at once.
class NewMenu : public testing::Test {
protected:
    // Goes through the main menu first, so that the intro is entered by a state change and not as
    // the first state. The first frame makes the change and the second runs the menu once before a
    // test looks at it.
    void SetUp() override
    {
        driver.Start(StateId::MainMenu);
        nextState = StateId::Intro;
        driver.Frame();
        ASSERT_EQ(currentState, StateId::Intro);
        driver.Frame();
    }
    PlayDriver driver;
};

TEST_F(NewMenu, ButtonsCarryTheNewMenuLooksAndActions)
{
    // Rows follow the PauseButton index, top to bottom. Elements 0 and 1 are the still pictures,
    // with action 0.
    struct Row { int action; int normal; };
    const Row rows[7] = {{0, 3}, {0, 3}, {1, 45}, {2, 39}, {7, 130}, {3, 33}, {5, 48}};
    for (int i = 0; i < 7; ++i) {
        const UI* ui = PauseButton(i)->Find<UI>();
        EXPECT_EQ(ui->action, rows[i].action) << i;
        EXPECT_EQ(PauseButton(i)->textureId, rows[i].normal) << i;
        EXPECT_EQ(ElementX(PauseButton(i)), 560.0f);
        // Buttons lie 100 apart, from 260 at the top down to 260 - 600 = -340 for the quit button
        // at index 6.
        EXPECT_EQ(ElementY(PauseButton(i)), 260.0f - 100.0f * i);
        EXPECT_TRUE(Visible(PauseButton(i)));
    }
    EXPECT_FALSE(Visible(PauseBackground()));
    EXPECT_FALSE(Visible(ConfirmElement(2)));
    EXPECT_FALSE(Visible(OptionsElement(0)));
    EXPECT_FALSE(IntroSlide(0)) << "only the first entry shows the pictures";
}

TEST_F(NewMenu, TexturesFollowThePointerAndStillPicturesStayPut)
{
    GameObject* start = PauseButton(2);
    PointAt(driver, ElementX(start), ElementY(start));
    // PointAt's own frame only places the pointer. This one is the first whose Update sees it over
    // the button.
    driver.Frame();
    EXPECT_EQ(start->textureId, 46) << "hover";
    HoldLeft(driver);
    EXPECT_EQ(start->textureId, 47) << "pressed";
    // The pointer leaves while the button is still held, so the release happens over empty screen.
    PointAt(driver, kOffButtons, 0);
    ReleaseLeft(driver);
    EXPECT_EQ(start->textureId, 45) << "away";
    EXPECT_EQ(currentState, StateId::Intro) << "a release away from the button does nothing";

    GameObject* picture = PauseButton(0);
    PointAt(driver, ElementX(picture), ElementY(picture));
    driver.Frame();
    EXPECT_EQ(picture->textureId, 3);
}

TEST_F(NewMenu, StartButtonFiresOnReleaseOverItWhereverThePressBegan)
{
    struct Case { const char* name; float pressX, pressY; };
    // The coordinates are copied into the cases before the loop. This pointer is not used once the
    // driver has been stopped and the scene rebuilt.
    const GameObject* start = PauseButton(2);
    const Case cases[] = {
        {"pressed on the button", ElementX(start), ElementY(start)},
        {"pressed elsewhere", kOffButtons, -300.0f},
    };
    for (const Case& c : cases) {
        // Any value but 0 would do: it shows that entering the new menu resets the score.
        Score = 500;
        driver.Stop();
        driver.Start(StateId::MainMenu);
        nextState = StateId::Intro;
        driver.Frame();
        driver.Frame();
        // Looked up again because the restart above built new menu elements.
        GameObject* button = PauseButton(2);
        EXPECT_EQ(Score, 0) << "a new game starts at the new menu";
        PressAndRelease(driver, c.pressX, c.pressY, ElementX(button), ElementY(button));
        EXPECT_EQ(currentState, StateId::Tutorial) << c.name;
    }
}

TEST_F(NewMenu, QuitAsksFirstThenQuits)
{
    ClickOn(driver, PauseButton(6));
    ASSERT_TRUE(confirmOpen);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Visible(ConfirmElement(i))) << i;
    // ConfirmElement(2) has no fixed action; it takes one from the button that opened the
    // confirmation. Quit gives it 4 here, while restart in a level gives it 8.
    EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, 4) << "the quit button's hover texture chooses quitting";
    EXPECT_TRUE(driver.running());

    // The pause buttons are out of play while the confirmation is up.
    ClickOn(driver, PauseButton(2));
    // With the confirmation closed, the same click would lead to the tutorial.
    EXPECT_EQ(currentState, StateId::Intro);

    // Capturing starts before the confirming click and ends after Stop, so the count of 1 also
    // rules out a second exit when Stop follows a loop that has already ended.
    StdoutCapture out;
    ClickOn(driver, ConfirmElement(2));
    EXPECT_FALSE(driver.running());
    driver.Stop();
    EXPECT_EQ(Count(out.End(), "System:Exit\n"), 1);
}

TEST_F(NewMenu, CancelClosesTheConfirmation)
{
    ClickOn(driver, PauseButton(6));
    ASSERT_TRUE(confirmOpen);
    // Element 1 cancels and element 2 confirms.
    ClickOn(driver, ConfirmElement(1));
    EXPECT_FALSE(confirmOpen);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Visible(ConfirmElement(i))) << i;
    EXPECT_EQ(currentState, StateId::Intro);
    // The buttons answer again.
    ClickOn(driver, PauseButton(2));
    EXPECT_EQ(currentState, StateId::Tutorial);
}

TEST_F(NewMenu, ClosingTheWindowOpensTheQuitConfirmation)
{
    driver.input.PushQuit();
    driver.Frames(2);
    EXPECT_TRUE(driver.running());
    EXPECT_TRUE(confirmOpen);
    EXPECT_TRUE(Visible(ConfirmElement(2)));
    // No menu button was clicked, so closing the window has to set the quit action by itself.
    EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, 4);
    ClickOn(driver, ConfirmElement(2));
    EXPECT_FALSE(driver.running());
}

TEST_F(NewMenu, ControlsAndOptionsOpenOneAtATime)
{
    ClickOn(driver, PauseButton(3));
    EXPECT_TRUE(ControlsOpen());
    EXPECT_TRUE(Visible(ControlsElement(0)));
    // Only the back element answers while the controls are up.
    ClickOn(driver, PauseButton(2));
    EXPECT_EQ(currentState, StateId::Intro);
    // Element 1 is the way back in both the controls and the options panel.
    ClickOn(driver, ControlsElement(1));
    EXPECT_FALSE(ControlsOpen());
    EXPECT_FALSE(Visible(ControlsElement(0)));

    ClickOn(driver, PauseButton(4));
    EXPECT_TRUE(OptionsOpen());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Visible(OptionsElement(i))) << i;
    ClickOn(driver, OptionsElement(1));
    EXPECT_FALSE(OptionsOpen());
    EXPECT_FALSE(Visible(OptionsElement(2)));
}

TEST_F(NewMenu, FullScreenSwitchesOffAndBackOn)
{
    // The window's own SDL flag is checked as well as Fullscreen(), so the game's setting and the
    // real window cannot drift apart unnoticed.
    ASSERT_TRUE(SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN) << "the game starts full screen";
    ClickOn(driver, PauseButton(4));
    ASSERT_TRUE(OptionsOpen());
    EXPECT_EQ(OptionsElement(4)->textureId, 136);

    // The switch shows its setting by texture: 136 for full screen, 137 for windowed.
    ClickOn(driver, OptionsElement(4));
    driver.Frames(2);
    EXPECT_FALSE(Fullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(OptionsElement(4)->textureId, 137);
    int w = 0, h = 0;
    SDL_GetWindowSize(renderer.window, &w, &h);
    // Clicks are mapped from the renderer's width and height, so the click that switches back
    // relies on the window having this size.
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 900);

    ClickOn(driver, OptionsElement(4));
    driver.Frames(2);
    EXPECT_TRUE(Fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(OptionsElement(4)->textureId, 136);
}

// Each case runs in a process of its own, so each signal meets a freshly installed handler.
class QuitSignal : public testing::TestWithParam<int> {};

TEST_P(QuitSignal, QuitsThroughTheNormalPathWithoutAsking)
{
    // Has to come before the raise, since the default action for either signal ends the process.
    InstallQuitSignalHandlers();
    PlayDriver driver;
    driver.Start(StateId::MainMenu);
    driver.Frame();
    StdoutCapture out;
    // raise returns only after the handler has run, so the next checks see the handler's effect
    // alone, before any frame has acted on it.
    std::raise(GetParam());
    EXPECT_TRUE(driver.running()) << "the handler only records the signal";
    EXPECT_TRUE(QuitSignalled());
    driver.Frames(2);
    EXPECT_FALSE(driver.running());
    EXPECT_EQ(currentState, StateId::Quit);
    EXPECT_FALSE(confirmOpen) << "no confirmation for a signal";
    driver.Stop();
    EXPECT_EQ(Count(out.End(), "System:Exit\n"), 1);
}

INSTANTIATE_TEST_SUITE_P(InterruptAndTerminate, QuitSignal, testing::Values(SIGINT, SIGTERM));

// Confirming restart: the simple hallway restarts itself, every other level hands play to it.
TEST(LevelPauseMenu, RestartFromTheSimpleHallwayAndFromElsewhere)
{
    // restarts is true where the level goes through the restart path, which prints no "Next Level:
    // " line. Other levels print it once as they switch.
    struct Case { int level; int expectedState; bool restarts; };
    const Case cases[] = {
        {StateId::SimpleHallway, StateId::SimpleHallway, true},
        {StateId::Reception, StateId::SimpleHallway, false},
        {StateId::BossArena, StateId::SimpleHallway, false},
    };
    for (const Case& c : cases) {
        PlayDriver driver;
        driver.Start(c.level);
        driver.Frame();
        CreatePauseMenu(0.0f, 150.0f);
        EXPECT_EQ(PauseButton(1)->Find<UI>()->action, 5) << "restart asks first in a level";
        EXPECT_EQ(PauseButton(1)->textureId, 133);
        // The level's paused frames run the menu; here the test stands in for them.
        auto frameWithMenu = [&] {
            // Menus are skipped once the loop has ended or the state has changed, because they
            // belong to the level that was just left.
            const int before = currentState;
            if (driver.Frame() && currentState == before)
                UpdateMenus();
        };
        // ClickOn will not do here, since its frames never call UpdateMenus. Press and release
        // each get two frames because a button event is first seen in the frame after it is
        // pumped.
        auto clickMenu = [&](const GameObject* element) {
            PointAt(driver, ElementX(element), ElementY(element));
            driver.input.HoldButton(SDL_BUTTON_LEFT);
            frameWithMenu();
            frameWithMenu();
            driver.input.ReleaseButton(SDL_BUTTON_LEFT);
            frameWithMenu();
            frameWithMenu();
        };
        clickMenu(PauseButton(1));
        ASSERT_TRUE(confirmOpen) << c.level;
        EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, 8);
        StdoutCapture out;
        clickMenu(ConfirmElement(2));
        // One more frame, still inside the capture, lets the requested change or restart take
        // place before the text is read.
        driver.Frame();
        const std::string text = out.End();
        EXPECT_EQ(currentState, c.expectedState) << c.level;
        EXPECT_EQ(Count(text, "Next Level: "), c.restarts ? 0 : 1) << c.level << "\n" << text;
        // The test made this menu itself, outside the level's own loading, so it also drops it
        // before the next case creates another.
        ForgetPauseMenu();
    }
}

TEST(ScreenStates, DeathWinAndMainMenuButtonsReturnToTheNewMenu)
{
    struct Case { int state; float x, y; int backdrop; const char* music; };
    const Case cases[] = {
        {StateId::Death, -400.0f, -300.0f, 70, "event:/Music/Die"},
        {StateId::Win, 400.0f, -200.0f, 197, "event:/Music/Win"},
        {StateId::MainMenu, 400.0f, -400.0f, 61, "event:/Music/MainMenu"},
    };
    for (const Case& c : cases) {
        // Set before the screen loads. The digits are padded to six with the highest first, so
        // 4072 reads 0 0 4 0 7 2, each digit's animation frame being its numeral.
        Score = 4072;
        PlayDriver driver;
        driver.Start(c.state);
        driver.Frame();
        ASSERT_TRUE(ScreenButton()) << c.state;
        EXPECT_EQ(ElementX(ScreenButton()), c.x);
        EXPECT_EQ(ElementY(ScreenButton()), c.y);
        EXPECT_TRUE(MusicSound.events.count(c.music)) << c.music;
        EXPECT_FALSE(Visible(PauseButton(0))) << "the pause menu is hidden off the screen";
        if (c.state != StateId::MainMenu) {
            const int shown[6] = {0, 0, 4, 0, 7, 2};
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(ScoreDigit(k)->Find<Animation>()->currentFrame, shown[k]) << c.state << " digit " << k;
            // Adding 100 changes only the hundreds, which is digit 3, from 0 to 1.
            Score = 4172;
            driver.Frame();
            EXPECT_EQ(ScoreDigit(3)->Find<Animation>()->currentFrame, 1) << "the digits follow the score";
        }
        bool backdrop = false;
        // A typeId of -1 marks a freed record, so a texture left behind in one does not count as
        // the backdrop.
        for (int i = 0; i < Pool.liveCount; ++i)
            backdrop |= Pool.records[i].typeId != -1 && Pool.records[i].textureId == c.backdrop;
        EXPECT_TRUE(backdrop) << c.state;

        ClickAt(driver, c.x, c.y);
        EXPECT_EQ(currentState, StateId::Intro) << c.state;
        // The set held the screen's track before the click, so finding it empty shows that leaving
        // the state unloaded it.
        EXPECT_TRUE(MusicSound.events.empty()) << "leaving unloads every event of the screen's music";
        driver.Frame();
        EXPECT_EQ(PauseButton(2)->textureId, 45) << "the new menu, without the pictures";
        EXPECT_FALSE(IntroSlide(0));
    }
}

TEST(FramePacing, OffUnderThePlayDriver)
{
    PlayDriver driver;
    driver.Start(StateId::MainMenu);
    driver.Frames(3);
    // Asked after three frames and not straight after Start, so pacing switched on by the running
    // loop would show up too.
    EXPECT_FALSE(FramePacingActive());
    EXPECT_EQ(CurrentPacingMode(), PacingMode::Off);
}

}  // namespace
