// The new menu, the pause menu's panels and the screens, played through the real loop with a scripted mouse.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "engine/GameState.h"
#include "framework/Input.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Settings.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "play_test_support.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "render/DrawFrame.h"
#include "render/ImageDecode.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/ScoreDisplay.h"
#include "ui/Screens.h"
#include "ui/UiActions.h"
#include "ui_test_support.h"

namespace {

constexpr float kOffButtons = -600.0f;  // a screen point where no menu element lies

// The new menu as every entry after the first shows it: no pictures, buttons at once.
class NewMenu : public testing::Test {
protected:
    // Going through the main menu first makes this a later entry to the intro, the one without
    // pictures. A failed ASSERT here keeps the test body from running, so no test reads buttons of
    // the wrong state.
    void SetUp() override
    {
        driver.Start(StateId::MainMenu);
        nextState = StateId::Intro;
        driver.Frame();
        ASSERT_EQ(currentState, StateId::Intro);
        driver.Frame();
    }
    // Google Test builds a new fixture for each test, so each test gets a driver of its own and
    // SetUp starts it afresh.
    PlayDriver driver;
};

TEST_F(NewMenu, ButtonsCarryTheNewMenuLooksAndActions)
{
    // PauseButton(i) must match row i: its action number and the texture it shows with the pointer
    // away. The first two rows are still pictures and share one texture and action 0.
    struct Row {
        int action;
        int normal;
    };
    const Row rows[7] = {{0, 3}, {0, 3}, {1, 45}, {2, 39}, {7, 130}, {3, 33}, {5, 48}};
    for (int i = 0; i < 7; ++i) {
        const UI* ui = PauseButton(i)->Find<UI>();
        EXPECT_EQ(ui->action, rows[i].action) << i;
        EXPECT_EQ(PauseButton(i)->textureId, rows[i].normal) << i;
        EXPECT_EQ(ElementX(PauseButton(i)), 560.0f);
        // The buttons stand 100 units apart from the top down: button 0 at y 260, the start button
        // 2 at 60, the quit button 6 at -340.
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
    driver.Frame();
    EXPECT_EQ(start->textureId, TextureSlot::ButtonNewGameHover) << "hover";
    HoldLeft(driver);
    EXPECT_EQ(start->textureId, TextureSlot::ButtonNewGamePressed) << "pressed";
    // The pointer leaves while the left button is still down, so the release lands beside the
    // button and must not start a game.
    PointAt(driver, kOffButtons, 0);
    ReleaseLeft(driver);
    EXPECT_EQ(start->textureId, TextureSlot::ButtonNewGameNormal) << "away";
    EXPECT_EQ(currentState, StateId::Intro) << "a release away from the button does nothing";

    GameObject* picture = PauseButton(0);
    PointAt(driver, ElementX(picture), ElementY(picture));
    driver.Frame();
    EXPECT_EQ(picture->textureId, TextureSlot::ArenaSealBarrier);
}

TEST_F(NewMenu, StartButtonFiresOnReleaseOverItWhereverThePressBegan)
{
    // pressX and pressY say where the left button goes down; the release is over the start button
    // in both cases.
    struct Case {
        const char* name;
        float pressX, pressY;
    };
    const GameObject* start = PauseButton(2);
    const Case cases[] = {
        {"pressed on the button", ElementX(start), ElementY(start)},
        {"pressed elsewhere", kOffButtons, -300.0f},
    };
    for (const Case& c : cases) {
        // A nonzero score before the restart makes the zero below proof that it was cleared on the
        // way to the new menu.
        Score = 500;
        driver.Stop();
        driver.Start(StateId::MainMenu);
        nextState = StateId::Intro;
        driver.Frame();
        driver.Frame();
        // The restart builds the menu again, so the button is fetched anew; the older start
        // pointer served only for the coordinates in the table.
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
    EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, UiAction::Quit)
        << "the quit button's hover texture chooses quitting";
    EXPECT_TRUE(driver.running());

    // The pause buttons are out of play while the confirmation is up.
    ClickOn(driver, PauseButton(2));
    EXPECT_EQ(currentState, StateId::Intro);

    StdoutCapture out;
    ClickOn(driver, ConfirmElement(2));
    EXPECT_FALSE(driver.running());
    driver.Stop();
    // The exit line is counted over both the click that ends the loop and the Stop after it, so
    // the shutdown must run once in all.
    EXPECT_EQ(Count(out.End(), "System:Exit\n"), 1);
}

TEST_F(NewMenu, CancelClosesTheConfirmation)
{
    ClickOn(driver, PauseButton(6));
    ASSERT_TRUE(confirmOpen);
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
    // The close request only opens the panel; the loop keeps running until the quit button there
    // is clicked.
    EXPECT_TRUE(driver.running());
    EXPECT_TRUE(confirmOpen);
    EXPECT_TRUE(Visible(ConfirmElement(2)));
    EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, UiAction::Quit);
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

// Each option the player changes is in the settings file at once, as the next start reads it.
TEST_F(NewMenu, EveryOptionChangedIsStoredAtOnce)
{
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing one settings file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("vaelmark_settings_" + std::to_string(::getpid())) / "settings.json")
            .string();
    SetSettingsFile(file);
    ClickOn(driver, PauseButton(4));
    ASSERT_TRUE(OptionsOpen());
    // The steps build on each other, with the values in the order musicMuted, allMuted,
    // fullscreen. Music goes off first, so the last step shows that turning all sound back on
    // clears both mutes, even the music's own.
    const struct {
        int box;
        Settings stored;
    } steps[] = {
        {2, {true, false, true}},    // music off
        {4, {true, false, false}},   // full screen off
        {3, {true, true, false}},    // all sound off
        {3, {false, false, false}},  // all sound back on, the music with it
    };
    for (const auto& step : steps) {
        ClickOn(driver, OptionsElement(step.box));
        driver.Frames(2);
        const Settings read = ReadSettings(file);
        EXPECT_EQ(read.musicMuted, step.stored.musicMuted) << step.box;
        EXPECT_EQ(read.allMuted, step.stored.allMuted) << step.box;
        EXPECT_EQ(read.fullscreen, step.stored.fullscreen) << step.box;
    }
    SetSettingsFile("");
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

// A nonzero result from getBus is recorded as a failure but does not stop the function: ASSERT
// macros return without a value, so they cannot be used in a function that returns bool.
bool BusMuted(const char* path)
{
    Studio::Bus bus;
    bool muted = false;
    EXPECT_EQ(StudioSystem.getBus(path, &bus), 0) << path;
    bus.getMute(&muted);
    return muted;
}

// What the last run stored is what the next one plays with: the buses, the flags and the boxes.
TEST(StoredOptions, TheMutesOfTheLastRunApplyAtStart)
{
    const struct {
        bool music, all;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.all));
        PlayDriver driver;
        driver.Start(StateId::MainMenu);
        // The mutes are applied before the intro is entered, so the menu is built with them
        // already set.
        ApplyStoredMutes(c.music, c.all);
        nextState = StateId::Intro;
        driver.Frames(2);
        // The music is silent if either mute is set, while the all-sound flag follows its own
        // value alone. With music false and all true, both flags and both buses are muted and both
        // boxes show 137.
        EXPECT_EQ(MusicMuted(), c.music || c.all);
        EXPECT_EQ(AllMuted(), c.all);
        EXPECT_EQ(BusMuted("bus:/Music"), c.music || c.all);
        EXPECT_EQ(BusMuted("bus:/"), c.all);
        ClickOn(driver, PauseButton(4));
        EXPECT_EQ(OptionsElement(2)->textureId, c.music || c.all ? 137 : 136) << "the music box";
        EXPECT_EQ(OptionsElement(3)->textureId, c.all ? 137 : 136) << "the sound box";
        driver.Stop();
    }
}

TEST_F(NewMenu, FullScreenSwitchesOffAndBackOn)
{
    ASSERT_TRUE(SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN) << "the game starts full screen";
    ClickOn(driver, PauseButton(4));
    ASSERT_TRUE(OptionsOpen());
    EXPECT_EQ(OptionsElement(4)->textureId, TextureSlot::CheckboxTicked);

    ClickOn(driver, OptionsElement(4));
    driver.Frames(2);
    EXPECT_FALSE(Fullscreen());
    EXPECT_FALSE(SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(OptionsElement(4)->textureId, TextureSlot::CheckboxEmpty);
    int w = 0, h = 0;
    SDL_GetWindowSize(renderer.window, &w, &h);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 900);

    ClickOn(driver, OptionsElement(4));
    driver.Frames(2);
    EXPECT_TRUE(Fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(OptionsElement(4)->textureId, TextureSlot::CheckboxTicked);
}

// Each case runs in a process of its own, so each signal meets a freshly installed handler.
class QuitSignal : public testing::TestWithParam<int> { };

TEST_P(QuitSignal, QuitsThroughTheNormalPathWithoutAsking)
{
    // The handlers must be in place before the signal is raised; by default SIGINT and SIGTERM
    // would end the test process.
    InstallQuitSignalHandlers();
    PlayDriver driver;
    driver.Start(StateId::MainMenu);
    driver.Frame();
    StdoutCapture out;
    std::raise(GetParam());
    // raise returns only after the handler has run, so the signal is already recorded here, while
    // the loop has yet to act on it.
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
    struct Case {
        int level;
        int expectedState;
        bool restarts;
    };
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
        EXPECT_EQ(PauseButton(1)->Find<UI>()->action, UiAction::Confirm) << "restart asks first in a level";
        EXPECT_EQ(PauseButton(1)->textureId, TextureSlot::ButtonRestartNormal);
        // The level's paused frames run the menu; here the test stands in for them.
        auto frameWithMenu = [&] {
            // The menu is updated only if the loop still runs and the state is the same as before
            // the frame; once another level has taken over, the menu made for the old one is left
            // alone.
            const int before = currentState;
            if (driver.Frame() && currentState == before)
                UpdateMenus();
        };
        // A click here is a press held for two frames and a release followed by two more, because
        // the menu buttons act on the release and have to see both states.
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
        EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, UiAction::RestartFromHallway);
        StdoutCapture out;
        clickMenu(ConfirmElement(2));
        driver.Frame();
        const std::string text = out.End();
        EXPECT_EQ(currentState, c.expectedState) << c.level;
        // A restart keeps the state and prints no Next Level line, while handing play to the
        // hallway prints one. The capture begins after the panel is open, so the level's own start
        // is not counted.
        EXPECT_EQ(Count(text, "Next Level: "), c.restarts ? 0 : 1) << c.level << "\n" << text;
        // Drops the menu this case made by hand before the next case starts a driver and makes
        // another.
        ForgetPauseMenu();
    }
}

TEST(ScreenStates, DeathWinAndMainMenuButtonsReturnToTheNewMenu)
{
    struct Case {
        int state;
        float x, y;
        int backdrop;
        const char* music;
    };
    const Case cases[] = {
        {StateId::Death, -400.0f, -300.0f, 70, "event:/Music/Die"},
        {StateId::Win, 400.0f, -200.0f, 197, "event:/Music/Win"},
        {StateId::MainMenu, 400.0f, -400.0f, 61, "event:/Music/MainMenu"},
    };
    for (const Case& c : cases) {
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
            // Six digits with leading zeros, highest place first: 4072 is shown as 004072.
            const int shown[6] = {0, 0, 4, 0, 7, 2};
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(ScoreDigit(k)->Find<Animation>()->currentFrame, shown[k]) << c.state << " digit " << k;
            // Adding 100 changes only the hundreds, digit 3, from 0 to 1.
            Score = 4172;
            driver.Frame();
            EXPECT_EQ(ScoreDigit(3)->Find<Animation>()->currentFrame, 1) << "the digits follow the score";
        }
        // Records with typeId -1 are skipped, since they hold no live object though they lie below
        // liveCount; one match among the rest is enough.
        bool backdrop = false;
        for (int i = 0; i < Pool.liveCount; ++i)
            backdrop |= Pool.records[i].typeId != -1 && Pool.records[i].textureId == c.backdrop;
        EXPECT_TRUE(backdrop) << c.state;

        ClickAt(driver, c.x, c.y);
        EXPECT_EQ(currentState, StateId::Intro) << c.state;
        EXPECT_TRUE(MusicSound.events.empty()) << "leaving unloads every event of the screen's music";
        driver.Frame();
        EXPECT_EQ(PauseButton(2)->textureId, TextureSlot::ButtonNewGameNormal) << "the new menu, without the pictures";
        EXPECT_FALSE(IntroSlide(0));
    }
}

TEST(FramePacing, OffUnderThePlayDriver)
{
    PlayDriver driver;
    driver.Start(StateId::MainMenu);
    // Pacing is checked after frames have run, so a loop that turned it on by itself would be
    // caught.
    driver.Frames(3);
    EXPECT_FALSE(FramePacingActive());
    EXPECT_EQ(CurrentPacingMode(), PacingMode::Off);
}

// Compares addresses, so the object must be the pool's own record and not a copy. The bound of
// eight fits the eight options elements; the other sets are asked with the same index.
bool IsMenuElement(const GameObject* object)
{
    if (object == PauseBackground())
        return true;
    for (int i = 0; i < 8; ++i)
        if (object == PauseButton(i) || object == ConfirmElement(i) || object == OptionsElement(i) ||
            object == ControlsElement(i))
            return true;
    return false;
}

// Live records the draw pass shows: on layers 1 to 6 with some alpha, and not a hidden element.
template <typename Visit>
void ForEachDrawn(Visit visit)
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& record = Pool.records[i];
        if (record.typeId == -1 || record.layer < 1 || record.layer > 6 || record.color.a <= 0.0f)
            continue;
        const UI* ui = record.Find<UI>();
        // A UI element record without a UI part has no flag that could hide it, so it is still
        // visited.
        if (record.typeId == TypeIdOf(ObjectType::UIElement) && ui && !ui->visible)
            continue;
        visit(record);
    }
}

struct Box {
    float left, bottom, right, top;
};
// The comparisons are strict, so boxes that only touch do not overlap: one ending at x 10 and one
// starting at x 10 give false.
bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The element's quad on the screen: its place from the camera and 80 units per scale unit.
Box DrawnBox(const GameObject& object)
{
    const Transform* t = object.Find<Transform>();
    // Subtracting the camera's position gives a place on the screen wherever a level's camera has
    // moved. A quad 100 units right of the camera with scale 2 reaches from 20 to 180. Rotation is
    // not counted, so the box fits upright elements.
    const float x = t->position.x - renderer.camera.position.x, y = t->position.y - renderer.camera.position.y;
    return {x - 40.0f * t->scale.x, y - 40.0f * t->scale.y, x + 40.0f * t->scale.x, y + 40.0f * t->scale.y};
}

// Gives the smallest upright box around the corners of the hit shape. The start values are inside
// out, so the first corner replaces all four edges.
Box HitBox(const GameObject* object)
{
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vector& c : object->Find<UI>()->hitShape.corners)
        box = {std::min(box.left, c.x), std::min(box.bottom, c.y), std::max(box.right, c.x), std::max(box.top, c.y)};
    return box;
}

// The frame just presented, read back from the back buffer (the software renderer swaps by copying), as
// RGB rows over a box of screen units (origin at the centre, y up).
std::vector<unsigned char> ReadScreen(const Box& box)
{
    // The centre of the 1600 by 900 window is pixel 800, 450 from the lower left corner, where
    // glReadPixels counts from. A box from -160, -80 to 160, 80 starts at pixel 640, 370 and is
    // 320 by 160, or 153600 bytes.
    const int x0 = static_cast<int>(800.0f + box.left), y0 = static_cast<int>(450.0f + box.bottom);
    const int w = static_cast<int>(box.right - box.left), h = static_cast<int>(box.top - box.bottom);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    glReadBuffer(GL_BACK);
    // By default OpenGL pads each row to a multiple of 4 bytes. A row 41 pixels wide would take
    // 124 bytes instead of 123, and the rows would overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// A close request opens the confirmation over everything on the screen, the first intro's pictures and
// a level's title card included: inside its panel the picture is the same whatever lies behind. Only the
// pointer is drawn over it.
TEST(QuitConfirmation, IsDrawnOverEverythingButThePointer)
{
    struct Case {
        const char* name;
        int state;
        bool later;
    };
    const Case cases[] = {
        {"first intro", StateId::Intro, false},
        {"new menu", StateId::MainMenu, true},
        {"level", StateId::SimpleHallway, false},
        {"death screen", StateId::Death, false},
    };
    const Box inside{-160.0f, -80.0f, 160.0f, 80.0f};
    std::vector<unsigned char> reference;
    for (const Case& c : cases) {
        PlayDriver driver;
        driver.Start(c.state);
        // Three frames are few enough that a level's title card is still up; the HUD test below
        // runs 150 to get past it.
        driver.Frames(3);
        if (c.later) {
            nextState = StateId::Intro;
            driver.Frames(3);
        }
        // The pointer is drawn over the panel, so it must be outside the box being compared.
        PointAt(driver, kOffButtons, 0.0f);
        driver.input.PushQuit();
        driver.Frames(3);
        ASSERT_TRUE(confirmOpen) << c.name;
        const std::vector<unsigned char> panel = ReadScreen(inside);
        if (reference.empty())
            reference = panel;
        EXPECT_TRUE(panel == reference) << c.name << ": something shows on or through the panel";

        // This square lies within the panel. Its picture is taken once with the pointer away and
        // once with the pointer on it, and the two must differ.
        const Box nearPointer{-20.0f, 0.0f, 20.0f, 40.0f};
        const std::vector<unsigned char> bare = ReadScreen(nearPointer);
        PointAt(driver, 0.0f, 20.0f);
        driver.Frame();
        EXPECT_FALSE(ReadScreen(nearPointer) == bare) << c.name << ": the pointer is hidden by the panel";
    }
}

// The panel's picture hides what lies under it: no button text shows through.
TEST(QuitConfirmation, PanelPictureIsOpaqueInside)
{
    DecodedImage image = ImageFile("../Quorlin/images/textures/057_confirm_panel.png").Decode();
    ASSERT_TRUE(image.ok()) << image.error;
    // Inside the rim and clear of the rounded corners.
    const int marginX = image.width / 10, marginY = image.height / 10;
    // Counting puts the number of pixels in the failure message. Each pixel has 4 bytes with alpha
    // last: in a picture 100 wide, the alpha of x 3, y 2 is at (200 + 3) * 4 + 3 = 815. Any value
    // below 255 counts.
    int seeThrough = 0;
    for (int y = marginY; y < image.height - marginY; ++y)
        for (int x = marginX; x < image.width - marginX; ++x)
            seeThrough += image.pixels[(static_cast<size_t>(y) * image.width + x) * 4 + 3] != 255;
    EXPECT_EQ(seeThrough, 0);
}

// While a confirmation is up, nothing behind it lights up or answers a click, whichever way it opened.
TEST(QuitConfirmation, ButtonsBehindItNeitherLightNorAnswer)
{
    struct Case {
        const char* name;
        int state;
        bool byCloseRequest;
    };
    const Case cases[] = {
        {"main-menu screen", StateId::MainMenu, true},
        {"death screen", StateId::Death, true},
        {"new menu, quit button", StateId::MainMenu, false},
    };
    for (const Case& c : cases) {
        PlayDriver driver;
        driver.Start(c.state);
        driver.Frame();
        GameObject* behind = ScreenButton();
        // The third case moves on to the new menu, so the screen button taken above belongs to a
        // screen that has been left; behind must point to the quit button before it is read.
        if (!c.byCloseRequest) {
            nextState = StateId::Intro;
            driver.Frames(2);
            ClickOn(driver, PauseButton(6));
            behind = PauseButton(6);
        } else {
            driver.input.PushQuit();
            driver.Frames(2);
        }
        ASSERT_TRUE(confirmOpen) << c.name;
        const int state = currentState;
        const int normal = behind->Find<UI>()->normalTexture;
        // In the quit button case the button has just been clicked, so its hover and pressed looks
        // must be gone by the time the panel is up.
        EXPECT_EQ(behind->textureId, normal) << c.name << ": lit when the panel opened";
        PointAt(driver, ElementX(behind), ElementY(behind));
        driver.Frame();
        EXPECT_EQ(behind->textureId, normal) << c.name << ": lit under the pointer";
        ClickOn(driver, behind);
        EXPECT_EQ(currentState, state) << c.name;
        EXPECT_TRUE(confirmOpen) << c.name;
        EXPECT_EQ(behind->textureId, normal) << c.name;
    }
}

// Cancel puts a level back exactly as it was before the window's close button was pressed.
TEST(QuitConfirmation, CancelInALevelRestoresPlayOrThePause)
{
    struct Case {
        const char* name;
        bool pausedBefore;
    };
    for (const Case& c : {Case{"playing", false}, Case{"paused", true}}) {
        PlayDriver driver;
        driver.Start(StateId::SimpleHallway);
        driver.Frames(3);
        if (c.pausedBefore)
            driver.TapKey(SDLK_ESCAPE);
        driver.Frame();
        ASSERT_EQ(gamePaused, c.pausedBefore) << c.name;
        driver.input.PushQuit();
        driver.Frames(2);
        ASSERT_TRUE(confirmOpen) << c.name;
        ClickOn(driver, ConfirmElement(1));
        driver.Frames(2);
        EXPECT_FALSE(confirmOpen) << c.name;
        // Opening the panel may not leave a pause of its own behind: a level that was playing runs
        // on, and one that was paused stays paused with its menu up.
        EXPECT_EQ(gamePaused, c.pausedBefore) << c.name;
        EXPECT_FALSE(menuMode) << c.name;
        EXPECT_EQ(Visible(PauseButton(0)), c.pausedBefore) << c.name << ": the pause menu as it was";
        // Escape (and P, from the pause) work as before the request.
        driver.TapKey(SDLK_ESCAPE);
        driver.Frame();
        // Escape flips the pause, so the level that was playing is now paused and the paused one
        // plays on. Only the first is then in a state where P can end the pause.
        EXPECT_EQ(gamePaused, !c.pausedBefore) << c.name;
        EXPECT_EQ(Visible(PauseButton(0)), !c.pausedBefore) << c.name;
        if (!c.pausedBefore) {
            driver.TapKey(SDLK_p);
            driver.Frame();
            EXPECT_FALSE(gamePaused) << c.name;
        }
        EXPECT_TRUE(driver.running());
    }
}

// A click anywhere on a button's plate counts, a click beside it does not; neighbours never share a point.
TEST_F(NewMenu, HitAreaIsTheDrawnPlate)
{
    const GameObject* start = PauseButton(2);
    // dx and dy are offsets from the button's centre. The plate ends between 200 and 230 to the
    // side and between 42 and 50 upwards; with buttons 100 apart, 50 is the midpoint between two
    // of them.
    struct Case {
        const char* name;
        float dx, dy;
        bool starts;
    };
    const Case cases[] = {
        {"centre", 0.0f, 0.0f, true},
        {"near the plate's right end", 200.0f, 0.0f, true},
        {"near its left end", -200.0f, 0.0f, true},
        {"near its top edge", 0.0f, 42.0f, true},
        {"near its lower right corner", 195.0f, -40.0f, true},
        {"beside the plate", 230.0f, 0.0f, false},
        {"between it and the button above", 0.0f, 50.0f, false},
    };
    for (const Case& c : cases) {
        ClickAt(driver, ElementX(start) + c.dx, ElementY(start) + c.dy);
        EXPECT_EQ(currentState == StateId::Tutorial, c.starts) << c.name;
        // A hit has left the intro, so the next case needs the menu back and a pointer to the
        // rebuilt start button. After a miss the menu is still there.
        if (currentState != StateId::Intro) {
            nextState = StateId::Intro;
            driver.Frames(2);
            start = PauseButton(2);
        }
    }
    // From the start button down: the two above it are still pictures on this screen.
    for (int i = 2; i + 1 < 7; ++i)
        EXPECT_FALSE(Overlap(HitBox(PauseButton(i)), HitBox(PauseButton(i + 1)))) << i;
    // The panel buttons' plates fill less of their pictures.
    ClickOn(driver, PauseButton(6));
    ASSERT_TRUE(confirmOpen);
    ClickAt(driver, ElementX(ConfirmElement(1)) + 65.0f, ElementY(ConfirmElement(1)) - 25.0f);
    EXPECT_FALSE(confirmOpen) << "cancel near its plate's corner";
}

// The options read the way a player reads them: a tick means on.
TEST_F(NewMenu, OptionsTickMeansOnWithRowsInOneSizeAndLine)
{
    ClickOn(driver, PauseButton(4));
    ASSERT_TRUE(OptionsOpen());
    ASSERT_FALSE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, TextureSlot::CheckboxTicked) << "music plays";
    EXPECT_EQ(OptionsElement(3)->textureId, TextureSlot::CheckboxTicked) << "sound plays";
    EXPECT_EQ(OptionsElement(4)->textureId, TextureSlot::CheckboxTicked) << "full screen";
    // Music is switched off first, then all sound off and on again: the last step clears the
    // music's own mute too, so its box ends ticked.
    ClickOn(driver, OptionsElement(2));
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, TextureSlot::CheckboxEmpty);
    ClickOn(driver, OptionsElement(3));
    EXPECT_TRUE(AllMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, TextureSlot::CheckboxEmpty);
    EXPECT_EQ(OptionsElement(3)->textureId, TextureSlot::CheckboxEmpty);
    ClickOn(driver, OptionsElement(3));
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, TextureSlot::CheckboxTicked);

    // Rows: box 2, 3, 4 beside labels 7, 6, 5. Each label's letters, measured in its picture, in screen units.
    struct Row {
        int box, label;
        const char* file;
    };
    const Row rows[3] = {{2, 7, "153_label_music"}, {3, 6, "152_label_all_sound"}, {4, 5, "145_label_full_screen"}};
    float letterHeight[3] = {}, textLeft[3] = {};
    for (int r = 0; r < 3; ++r) {
        const GameObject* label = OptionsElement(rows[r].label);
        EXPECT_EQ(ElementY(label), ElementY(OptionsElement(rows[r].box))) << rows[r].file;
        DecodedImage image = ImageFile(std::string("../Quorlin/images/textures/") + rows[r].file + ".png").Decode();
        ASSERT_TRUE(image.ok()) << image.error;
        int top = image.height, bottom = -1, left = image.width;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const unsigned char* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
                // A pixel counts as part of a letter if its first channel is bright and its alpha
                // high, which leaves out faint edges.
                if (p[0] > 200 && p[3] > 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                }
            }
        const Box box = DrawnBox(*label);
        // Turns picture pixels into screen units. A picture 640 pixels wide drawn 320 units wide
        // gives 0.5, so letters from row 20 to row 59, 40 rows, are 20 units high. The same factor
        // serves height and width, so it holds for labels drawn in their own proportions.
        const float unitsPerPixel = (box.right - box.left) / image.width;
        letterHeight[r] = (bottom - top + 1) * unitsPerPixel;
        textLeft[r] = box.left + left * unitsPerPixel;
    }
    for (int r = 1; r < 3; ++r) {
        EXPECT_NEAR(letterHeight[r], letterHeight[0], 1.0f) << rows[r].file;
        EXPECT_NEAR(textLeft[r], textLeft[0], 4.0f) << rows[r].file << ": the labels start in one column";
    }
    EXPECT_EQ(ElementY(OptionsElement(2)) - ElementY(OptionsElement(3)),
              ElementY(OptionsElement(3)) - ElementY(OptionsElement(4)));
    // BACK's plate lies below everything drawn for the last row.
    const float lastRowBottom = std::min(DrawnBox(*OptionsElement(4)).bottom, DrawnBox(*OptionsElement(5)).bottom);
    EXPECT_LT(HitBox(OptionsElement(1)).top, lastRowBottom - 10.0f);
}

// Paused in a level, the HUD lies under the pause backdrop, dimmed like the rest of the level, and no
// piece of it reaches a menu button.
TEST(LevelPauseMenu, NothingOfTheLevelOverlapsTheMenu)
{
    PlayDriver driver;
    driver.Start(StateId::SimpleHallway);
    // Six equal digits fill each place of the score, so the whole strip has something bright to
    // measure.
    Score = 888888;
    driver.Frames(150);  // the level's title card has faded
    const Box score = DrawnBox(*ScoreDigit(0));
    const Box digits{score.left, score.bottom, DrawnBox(*ScoreDigit(5)).right, score.top};
    auto brightest = [&] {
        const std::vector<unsigned char> rgb = ReadScreen(digits);
        return *std::max_element(rgb.begin(), rgb.end());
    };
    const int playing = brightest();
    driver.TapKey(SDLK_ESCAPE);
    driver.Frames(2);
    ASSERT_TRUE(gamePaused);
    ASSERT_TRUE(Visible(PauseButton(0)));
    // The backdrop has to take off more than a quarter: a peak of 240 while playing must fall
    // below 180.
    EXPECT_LT(brightest(), playing * 0.75) << "the score stays bright over the backdrop";

    // Counting the pieces keeps the test from passing because the walk found nothing to check.
    int hudPieces = 0;
    ForEachDrawn([&](GameObject& record) {
        if (IsMenuElement(&record) || &record == CursorObject || record.typeId != TypeIdOf(ObjectType::UIElement))
            return;
        ++hudPieces;
        for (int i = 0; i < 7; ++i)
            EXPECT_FALSE(Overlap(DrawnBox(record), HitBox(PauseButton(i))))
                << "texture " << record.textureId << " on pause button " << i;
    });
    EXPECT_GE(hudPieces, 7 + 10) << "score and health pieces";
}

}  // namespace
