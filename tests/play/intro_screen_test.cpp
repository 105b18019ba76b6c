// The first intro after start-up: its pictures, its timer and music, the skip.
#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "play_test_support.h"
#include "ui/MenuFocus.h"
#include "ui/PauseMenu.h"
#include "ui/Screens.h"
#include "ui_test_support.h"
#include "virtual_pad.h"

namespace {

// The x of the skip clicks. It must miss the buttons of the menu under the pictures, or the click
// would do more than skip.
constexpr float kOffButtons = -600.0f;

// True only for a valid instance whose state query succeeds (result 0) and reports Playing. The
// state starts as Stopped, and an invalid instance is not queried at all.
bool Playing(const Sound& sound)
{
    Studio::PlaybackState state = Studio::PlaybackState::Stopped;
    return sound.heldInstance.isValid() && sound.heldInstance.getPlaybackState(&state) == 0 &&
           state == Studio::PlaybackState::Playing;
}

// Live pool records showing one of the intro pictures on their layer.
int LiveSlides()
{
    int live = 0;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& record = Pool.records[i];
        const int t = record.textureId;
        // The slides are backdrops; the menus' own elements on that layer (a slider's rail) are not.
        live += record.typeId == TypeIdOf(ObjectType::BGO) && record.layer == 5 &&
                (t == 67 || t == 68 || t == 74 || t == 128 || t == 151 || (t >= 164 && t <= 182));
    }
    return live;
}

class FirstIntro : public testing::Test {
protected:
    void SetUp() override
    {
        driver.Start(StateId::Intro);
        driver.Frame();
    }
    PlayDriver driver;
};

TEST_F(FirstIntro, StacksTheThirtyFivePicturesOverTheNewMenu)
{
    struct Row {
        int shown;
        int texture;
        float scaleX;
        float fadeDelay;
        float fadeTime;
    };
    const Row rows[] = {
        {0, 68, 20.0f, 0.0f, -0.5f},
        {1, 151, 200.0f, 1.125f, -0.708333f},
        {18, 151, 200.0f, 26.770626f, 0.9583f},
        {32, 151, 200.0f, 50.064228f, -0.625f},
        {34, 182, 20.0f, 54.189228f, -0.5f},
    };
    for (const Row& r : rows) {
        const GameObject* slide = IntroSlide(r.shown);
        ASSERT_TRUE(slide) << r.shown;
        EXPECT_EQ(slide->textureId, r.texture) << r.shown;
        EXPECT_EQ(slide->layer, 5);
        EXPECT_EQ(slide->Find<Transform>()->scale.x, r.scaleX) << r.shown;
        EXPECT_NEAR(slide->fadeTime, r.fadeTime, 1e-6) << r.shown;
        // One frame of the draw pass has run the top picture's delay.
        if (r.fadeDelay > 0.0f) {
            EXPECT_NEAR(slide->fadeDelay, r.fadeDelay, 0.02f) << r.shown;
        }
    }
    // The top picture is made last, so it is drawn over the others.
    EXPECT_GT(IntroSlide(0), IntroSlide(34));
    EXPECT_TRUE(Visible(PauseButton(2))) << "the new menu waits under the pictures";
    EXPECT_FALSE(splashStarted);
}

TEST_F(FirstIntro, AClickInTheFirstSecondSkipsToTheNewMenu)
{
    Log::SetVerbose(true);  // reads progress lines
    StdoutCapture out;
    ClickAt(driver, kOffButtons, 0.0f);
    driver.Frame();
    const std::string text = out.End();
    EXPECT_EQ(introTimer, 999.0f);
    EXPECT_FALSE(menuMusicPending);
    EXPECT_FALSE(splashStarted) << "skipped before the splash music was due";
    EXPECT_EQ(Count(text, "THIS FUNCTION NO LONGER EXISTS\n"), 2);
    EXPECT_FALSE(SplashSound.events.count("event:/Music/Splash"));
    EXPECT_FALSE(IntroSound.events.count("event:/Music/Intro"));
    EXPECT_TRUE(Playing(MenuSound)) << "the new-menu music starts at once";
    // The pictures are gone, not merely transparent: the new menu must not blend them every frame.
    driver.Frame();
    int kept = 0;
    for (int k = 0; k < 35; ++k)
        kept += IntroSlide(k) != nullptr;
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(LiveSlides(), 0);
    EXPECT_EQ(currentState, StateId::Intro);
}

TEST_F(FirstIntro, AKeyAlsoSkips)
{
    driver.TapKey(SDLK_SPACE);
    driver.Frame();
    EXPECT_EQ(introTimer, 999.0f);
}

// A pad button skips too; the press that skips only brings up the menu's focus, on the start button,
// and the next one starts the game.
TEST_F(FirstIntro, APadButtonAlsoSkipsAndOnlyTheNextPressStarts)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    driver.Frame();
    pad.Tap(driver, SDL_CONTROLLER_BUTTON_A);
    driver.Frame();
    EXPECT_EQ(introTimer, 999.0f);
    EXPECT_EQ(LiveSlides(), 0);
    EXPECT_EQ(currentState, StateId::Intro);
    EXPECT_EQ(FocusedControl(), PauseButton(2));
    pad.Tap(driver, SDL_CONTROLLER_BUTTON_A);
    driver.Frame();
    EXPECT_EQ(currentState, StateId::Tutorial);
}

TEST_F(FirstIntro, LongFramesDoNotAdvanceTheTimer)
{
    struct Step {
        double frameMs;
        int frames;
        bool advances;
    };
    const Step steps[] = {
        {50.0, 20, false}, {120.0, 10, false}, {40.0, 15, true}, {49.9, 3, true}, {50.0, 30, false},
    };
    for (const Step& s : steps) {
        SetFixedFrameTime(s.frameMs);
        // The update reads the length of the frame before it, so the first frame still has the old one.
        driver.Frame();
        const float before = introTimer;
        driver.Frames(s.frames);
        const float expected = s.advances ? before + static_cast<float>(s.frames * s.frameMs * 0.001) : before;
        EXPECT_NEAR(introTimer, expected, 1e-3) << s.frameMs;
    }
    EXPECT_FALSE(splashStarted);
}

TEST_F(FirstIntro, MusicStartsAtItsTimes)
{
    // 40 ms is short enough for the timer to run.
    SetFixedFrameTime(40.0);
    driver.Frames(30);  // 1.2 s
    EXPECT_TRUE(splashStarted) << introTimer;
    EXPECT_TRUE(SplashSound.heldInstance.isValid());
    EXPECT_FALSE(introStarted);
    // The pictures between are of no interest here: move the clock on.
    introTimer = 7.1f;
    driver.Frames(3);
    EXPECT_TRUE(introStarted);
    EXPECT_TRUE(menuMusicPending);
    // Pending means the menu music is still to come: the flag is set while the sound has no
    // instance yet.
    EXPECT_FALSE(MenuSound.heldInstance.isValid());
    introTimer = 54.65f;
    driver.Frames(3);
    EXPECT_FALSE(menuMusicPending);
    EXPECT_TRUE(Playing(MenuSound));
    // 54.65 plus thirteen frames of 0.04 s gives about 55.17, just past the end.
    driver.Frames(10);
    EXPECT_GE(introTimer, 55.0f);
    // Past the end a click no longer counts as a skip.
    ClickAt(driver, kOffButtons, 0.0f);
    EXPECT_LT(introTimer, 999.0f);
    // Unlike after an early skip, the splash event is in the map, because its music did start.
    EXPECT_TRUE(SplashSound.events.count("event:/Music/Splash"));
}

TEST_F(FirstIntro, ReturningNeverReplaysThePictures)
{
    // Leaves the intro and enters it again; each change of nextState takes effect in the frame
    // that follows.
    nextState = StateId::MainMenu;
    driver.Frame();
    nextState = StateId::Intro;
    driver.Frame();
    driver.Frame();
    EXPECT_FALSE(IntroSlide(0));
    EXPECT_TRUE(Playing(MenuSound)) << "a later entry starts the new-menu music itself";
    int live = 0;
    // Looks for leftover pictures by layer and scale over the whole pool, since the lookup above
    // covers only the top one. Records with typeId -1 are free and are passed over before their
    // old contents are read.
    for (int i = 0; i < Pool.liveCount; ++i)
        live += Pool.records[i].typeId != -1 && Pool.records[i].layer == 5 &&
                Pool.records[i].Find<Transform>()->scale.x == 200.0f;
    EXPECT_EQ(live, 0);
}

// Every way out of the first intro ends its sequence as a skip does, so a later visit neither plays the
// splash music over the new-menu music nor starts the intro music late.
TEST(FirstIntroLeft, ByAShortcutKeyEndsTheSequence)
{
    struct Case {
        SDL_Keycode key;
        int state;
    };
    const Case cases[] = {
        {SDLK_c, StateId::MainMenu},
        {SDLK_e, StateId::Editor},
        {SDLK_t, StateId::NotesTest},
        {SDLK_3, StateId::FinalHall},
    };
    for (const Case& c : cases) {
        introTimer = 0.0f;
        splashStarted = introStarted = false;
        menuMusicPending = true;
        PlayDriver driver;
        driver.Start(StateId::Intro);
        driver.Frames(2);
        driver.input.HoldKey(c.key);
        driver.Frame();
        driver.input.ReleaseKey(c.key);
        ASSERT_TRUE(driver.RunUntil([&] { return currentState == c.state; }, 5)) << c.key;
        EXPECT_GE(introTimer, 55.0f) << c.key;
        EXPECT_FALSE(menuMusicPending) << c.key;
        EXPECT_FALSE(SplashSound.events.count("event:/Music/Splash")) << c.key;

        nextState = StateId::Intro;
        ASSERT_TRUE(driver.RunUntil([] { return currentState == StateId::Intro; }, 5)) << c.key;
        driver.Frames(90);  // past the splash music's 1.125 s
        EXPECT_FALSE(splashStarted) << c.key;
        EXPECT_FALSE(Playing(SplashSound)) << c.key;
        EXPECT_FALSE(introStarted) << c.key;
        EXPECT_TRUE(Playing(MenuSound)) << c.key;
        // The keys' other meanings (autopilot on "c", outlines on "3") are not this test's business.
        PlayerAutopilot = false;
        renderer.showColliders = false;
    }
}

}  // namespace
