/*
 * Drives the state loop one frame at a time and checks what a start, a state change, a restart, a
 * pause and a quit leave in the globals and on standard output. Most tests start a PlayDriver in
 * one state, send a key or write nextState, run frames and then read currentState, Notes, Pool or
 * captured text. A request takes effect only when a frame runs, so the checks come after Frame,
 * Frames or TapKey. The states share global data, so a value set by hand can outlast its test.
 */
#include <gtest/gtest.h>

#include "engine/GameState.h"
#include "engine/NotesTest.h"
#include "engine/Platform.h"
#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "play_test_support.h"
#include "render/Cursor.h"
#include "ui/MenuState.h"

namespace {

TEST(StateManager, StartsInTheIntroWithTheFixedLines)
{
    PlayDriver driver;
    StdoutCapture capture;
    System_Initialize();
    GSM_Start();
    ASSERT_TRUE(GSM_Begin());
    const std::string out = capture.End();
    // Searching backwards from position 0 can match only at the very start, so this line must be
    // the first thing printed.
    EXPECT_EQ(out.rfind("System:Initialize\n", 0), 0u) << out;
    EXPECT_NE(out.find("GSM:MainLoop\nGSM:Update\nNext Level: 3\n"), std::string::npos) << out;
    EXPECT_EQ(currentState, StateId::Intro);
    EXPECT_EQ(previousState, 13);
    EXPECT_TRUE(menuMode);
    GSM_Frame();
    // Quit goes through the same nextState request as other changes; the frame that meets it
    // returns false, which ends the loop.
    nextState = StateId::Quit;
    EXPECT_FALSE(GSM_Frame());
    System_Exit();
}

TEST(StateManager, FromTheIntroToTheNotesSceneAndOutOnEscape)
{
    PlayDriver driver;
    driver.Start(StateId::Intro);
    driver.Frames(2);
    driver.TapKey(SDLK_t);
    EXPECT_EQ(currentState, StateId::NotesTest);
    StdoutCapture capture;
    driver.input.HoldKey(SDLK_ESCAPE);
    EXPECT_FALSE(driver.Frame()) << "Escape in the notes scene ends the loop";
    driver.Stop();
    EXPECT_NE(capture.End().find("System:Exit\n"), std::string::npos);
}

TEST(StateManager, NotesSceneMovesItsNoteAtThreeHundredUnitsPerSecond)
{
    Log::SetVerbose(true);  // reads progress lines
    PlayDriver driver(100.0);
    driver.Start(StateId::NotesTest);
    ASSERT_EQ(Notes.size(), 1u);
    GameObject* note = Notes[0];
    EXPECT_EQ(note->textureId, TextureSlot::PlaceholderMissing);
    driver.Frame();  // from here on every Update sees a measured 100 ms frame
    const float start = note->Find<Transform>()->position.x;
    StdoutCapture capture;
    driver.Frames(3);
    const std::string out = capture.End();
    // 300 units per second over a measured 0.1 s is 30 units a frame, so three frames move the
    // note by 90.
    EXPECT_NEAR(note->Find<Transform>()->position.x - start, 3 * 30.0f, 1e-3f);
    EXPECT_EQ(Count(out, "note 0:"), 3);
    EXPECT_EQ(Count(out, std::string(45, '=') + "\n"), 3);
}

TEST(StateManager, RestartRunsFreeAndInitializeOnly)
{
    PlayDriver driver;
    driver.Start(StateId::NotesTest);
    driver.Frames(2);
    GameObject* note = Notes[0];
    // Moves the note far from its start, so an x below -900 afterwards can only come from a scene
    // built anew.
    note->Find<Transform>()->position.x = 500.0f;
    StdoutCapture capture;
    driver.TapKey(SDLK_r);
    const std::string out = capture.End();
    EXPECT_TRUE(driver.running());
    EXPECT_EQ(currentState, StateId::NotesTest);
    EXPECT_EQ(Count(out, "Next Level:"), 0) << "a restart is not a new level";
    EXPECT_EQ(Count(out, "GSM:Update"), 0);
    // Free cleared the pool and Initialize built the scene again.
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_LT(Notes[0]->Find<Transform>()->position.x, -900.0f);
    EXPECT_EQ(Pool.liveCount, 2);
}

TEST(StateManager, EscapeQuitsTheNotesScene)
{
    PlayDriver driver;
    driver.Start(StateId::NotesTest);
    driver.input.HoldKey(SDLK_ESCAPE);
    EXPECT_FALSE(driver.Frame());
    EXPECT_EQ(currentState, StateId::Quit);
    EXPECT_EQ(Pool.liveCount, 0) << "the scene's Free ran before the loop ended";
}

TEST(StateManager, RequestingTheRunningStateChangesNothing)
{
    PlayDriver driver;
    driver.Start(StateId::NotesTest);
    StdoutCapture capture;
    nextState = StateId::NotesTest;
    driver.Frames(3);
    EXPECT_EQ(Count(capture.End(), "Next Level:"), 0);
    EXPECT_EQ(Notes.size(), 1u);
}

TEST(StateManager, UnlistedIdsRunTheIntroScreens)
{
    // The ids include a negative one and one far above the others, so the lookup must fall back to
    // the intro's functions.
    for (int id : {12, 13, -4, 99}) {
        const StateFunctions f = StateFunctionsFor(id);
        const StateFunctions intro = StateFunctionsFor(StateId::Intro);
        EXPECT_EQ(f.load, intro.load) << id;
        EXPECT_EQ(f.update, intro.update) << id;
        EXPECT_EQ(f.unload, intro.unload) << id;
    }
    PlayDriver driver;
    driver.Start(StateId::NotesTest);
    StdoutCapture capture;
    nextState = 12;
    driver.Frame();
    EXPECT_NE(capture.End().find("Next Level: 12\n"), std::string::npos);
    // Only the functions fall back: the id itself stays 12 and is not turned into StateId::Intro.
    EXPECT_EQ(currentState, 12);
    EXPECT_TRUE(menuMode);
    EXPECT_NE(CursorObject, nullptr);
}

TEST(StateManager, PausedFramesStillCountGameTime)
{
    PlayDriver driver(20.0);
    driver.Start(StateId::NotesTest);
    driver.Frame();
    gamePaused = true;
    const float before = gameClock;
    const float noteBefore = Notes[0]->Find<Transform>()->position.x;
    driver.Frames(5);
    // Five frames of 20 ms come to 0.1 s, so the clock advances in full although gamePaused is
    // set.
    EXPECT_NEAR(gameClock - before, 0.1f, 1e-4f);
    EXPECT_GT(Notes[0]->Find<Transform>()->position.x, noteBefore) << "Update still runs while paused";
    gamePaused = false;
}

TEST(StateManager, IntroKeysReachTheOtherStates)
{
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_e, StateId::Editor}, {SDLK_t, StateId::NotesTest}, {SDLK_c, StateId::MainMenu}};
    for (const auto& c : cases) {
        PlayDriver driver;
        driver.Start(StateId::Intro);
        driver.Frame();
        driver.input.HoldKey(c.first);
        driver.Frame();
        EXPECT_EQ(currentState, c.second) << SDL_GetKeyName(c.first);
        driver.input.ReleaseKey(c.first);
        driver.Stop();
    }
}

TEST(StateManager, FrameClockUsesTheFixedStepAndKeepsTheTitle)
{
    PlayDriver driver(250.0);
    driver.Start(StateId::NotesTest);
    driver.Frames(3);
    EXPECT_DOUBLE_EQ(renderer.frameTimeMs, 250.0);
    // Three frames of 250 ms come to 0.75 s, so a timer that just added up the frames in seconds
    // would be past this bound.
    EXPECT_LT(renderer.titleTimer, 0.5);
    EXPECT_STREQ(SDL_GetWindowTitle(renderer.window), "Vaelmark");
}

}  // namespace
