/*
 * Feeds scripted keys, mouse buttons and window events to the input layer and checks what the game
 * makes of them. A test first queues its input on the driver's script, then lets it take effect,
 * either with a bare InputUpdate when only key or button edges matter, or with a driver frame when
 * the game has to react. Results are read from globals such as gamePaused, currentState and Score,
 * so the steps inside a test build on one another and their order matters.
 */
#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "editor/EditorState.h"
#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "gameplay/PlayState.h"
#include "play_test_support.h"
#include "ui/MenuState.h"

namespace {

// A level with nothing in it yet still runs the whole input layer.
class LevelInput : public ::testing::Test {
protected:
    // The one frame run here means a test's first input meets a level that has already started.
    void SetUp() override
    {
        driver.Start(StateId::Tutorial);
        driver.Frame();
    }
    PlayDriver driver;
};

TEST_F(LevelInput, HeldPressedAndReleasedEdges)
{
    struct Frame {
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // script as their argument.
        void (*act)(ScriptedInput&);
        bool held, pressed, released;
    };
    // Rows run in order on one driver and each starts from the key state the row before left: the
    // release in row 3 needs the hold from row 0.
    const Frame frames[] = {
        {[](ScriptedInput& in) { in.HoldKey(SDLK_w); }, true, true, false},
        {[](ScriptedInput&) {}, true, false, false},
        {[](ScriptedInput&) {}, true, false, false},
        {[](ScriptedInput& in) { in.ReleaseKey(SDLK_w); }, false, false, true},
        {[](ScriptedInput&) {}, false, false, false},
        // A tap shorter than a frame: pressed in its frame, released in the next.
        {[](ScriptedInput& in) {
             in.HoldKey(SDLK_w);
             in.ReleaseKey(SDLK_w);
         },
         true, true, false},
        {[](ScriptedInput&) {}, false, false, true},
        {[](ScriptedInput&) {}, false, false, false},
    };
    int n = 0;
    for (const Frame& f : frames) {
        // The script has to change before the pump, since the row's three flags describe the pump
        // that takes the change.
        f.act(driver.input);
        InputUpdate();
        EXPECT_EQ(KeyHeld(SDLK_w), f.held) << "frame " << n;
        EXPECT_EQ(KeyPressed(SDLK_w), f.pressed) << "frame " << n;
        EXPECT_EQ(KeyReleased(SDLK_w), f.released) << "frame " << n;
        ++n;
    }
}

TEST_F(LevelInput, MouseButtonsActOnRelease)
{
    // MouseReleased does not count buttons as SDL does: the right button is SDL's 3 but index 1
    // here. Indexes 3 and -1 name no button and must answer false.
    driver.input.HoldButton(SDL_BUTTON_RIGHT);
    InputUpdate();
    InputUpdate();  // the mask SDL reports lags one pump behind its events
    EXPECT_FALSE(MouseReleased(1));
    driver.input.ReleaseButton(SDL_BUTTON_RIGHT);
    InputUpdate();
    InputUpdate();
    EXPECT_TRUE(MouseReleased(1));
    EXPECT_FALSE(MouseReleased(0));
    EXPECT_FALSE(MouseReleased(2));
    EXPECT_FALSE(MouseReleased(3));
    EXPECT_FALSE(MouseReleased(-1));
    InputUpdate();
    EXPECT_FALSE(MouseReleased(1)) << "a release counts for one frame";
}

// Answers false when the master group cannot be fetched, so such a failure shows up only in the
// steps that expect silence.
bool MasterPaused()
{
    Studio::ChannelGroup master;
    bool paused = false;
    if (LowLevelSystem.getMasterChannelGroup(&master) == Studio::ResultCode::Ok)
        master.getPaused(&paused);
    return paused;
}

// Losing the window stops play and every sound; getting it back resumes both.
TEST_F(LevelInput, WindowFocusStopsAndResumesPlay)
{
    struct Step {
        SDL_WindowEventID event;
        bool inactive;
    };
    // Each step inherits the state before it. RESTORED and ENTER expect true because the earlier
    // MINIMIZED still holds, and only MAXIMIZED and FOCUS_GAINED bring play back.
    const Step steps[] = {
        {SDL_WINDOWEVENT_MINIMIZED, true},     {SDL_WINDOWEVENT_RESTORED, true},   {SDL_WINDOWEVENT_ENTER, true},
        {SDL_WINDOWEVENT_MAXIMIZED, false},    {SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_LEAVE, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const Step& s : steps) {
        driver.input.PushWindowEvent(s.event);
        driver.Frame();
        EXPECT_EQ(windowInactive, s.inactive) << "after window event " << int(s.event);
        EXPECT_EQ(MasterPaused(), s.inactive) << "the sound after window event " << int(s.event);
    }
}

TEST_F(LevelInput, CloseButtonOpensTheConfirmationAndKeepsRunning)
{
    driver.input.PushQuit();
    driver.Frame();
    EXPECT_TRUE(menuMode);
    EXPECT_TRUE(gamePaused);
    EXPECT_TRUE(confirmOpen);
    // Getting all three frames back shows that the quit request did not end the loop.
    EXPECT_EQ(driver.Frames(3), 3);
    EXPECT_EQ(currentState, StateId::Tutorial);
    // P does not dismiss a confirmation; Escape answers no, which puts back the game the request found.
    menuMode = false;
    // Only menuMode was cleared by hand, so the pause and the open confirmation checked next are
    // still those of the quit request.
    driver.TapKey(SDLK_p);
    EXPECT_TRUE(gamePaused);
    EXPECT_TRUE(confirmOpen);
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(confirmOpen);
    EXPECT_FALSE(gamePaused);
    EXPECT_EQ(currentState, StateId::Tutorial);
}

TEST_F(LevelInput, EscapePausesAndPOnlyResumes)
{
    driver.TapKey(SDLK_p);
    EXPECT_FALSE(gamePaused) << "P does not pause";
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_TRUE(gamePaused);
    driver.TapKey(SDLK_p);
    EXPECT_FALSE(gamePaused);
    driver.TapKey(SDLK_ESCAPE);
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(gamePaused);
}

TEST_F(LevelInput, HotKeysInALevel)
{
    // Compared with the value found at the start, because the key flips a flag whose initial state
    // does not matter here.
    const bool colliders = renderer.showColliders;
    driver.TapKey(SDLK_0);
    EXPECT_NE(renderer.showColliders, colliders);

    Score = 0;
    driver.input.HoldKey(SDLK_g);
    driver.Frames(3);
    driver.input.ReleaseKey(SDLK_g);
    driver.Frame();
    // Three held frames give 3 x 100; the frame after the release must add nothing.
    EXPECT_EQ(Score, 300) << "g adds 100 every frame it is held";

    const bool autopilot = PlayerAutopilot, invulnerable = PlayerInvulnerable;
    driver.TapKey(SDLK_c);
    driver.TapKey(SDLK_b);
    EXPECT_NE(PlayerAutopilot, autopilot);
    EXPECT_NE(PlayerInvulnerable, invulnerable);
}

TEST_F(LevelInput, NumberKeysJumpToStatesOnRelease)
{
    // Each jump starts from the state the previous one reached, so neighbouring rows must name
    // different states or the check made while the key is down would fail.
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_1, StateId::SimpleHallway}, {SDLK_2, StateId::Reception}, {SDLK_3, StateId::FinalHall},
        {SDLK_4, StateId::BossArena},     {SDLK_6, StateId::Win},       {SDLK_5, StateId::Death},
    };
    for (const auto& c : cases) {
        driver.input.HoldKey(c.first);
        driver.Frame();
        EXPECT_NE(currentState, c.second) << "nothing happens until the key is let go";
        driver.input.ReleaseKey(c.first);
        driver.Frame();
        EXPECT_EQ(currentState, c.second) << SDL_GetKeyName(c.first);
    }
}

TEST(EditorInput, StateKeysAndPauseAreIgnored)
{
    PlayDriver driver;
    driver.Start(StateId::Editor);
    driver.Frame();
    EXPECT_TRUE(editorMode);
    // Set by hand so that the last check depends on the key taps and not on how the editor
    // started.
    gamePaused = false;
    for (SDL_Keycode key : {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6})
        driver.TapKey(key);
    EXPECT_EQ(currentState, StateId::Editor);
    EXPECT_FALSE(gamePaused);
}

}  // namespace
