// What the play tests read back of a frame (the window's back buffer once the frame is presented) is the
// frame as the whole list would draw it, whether the pass left it undrawn or drew it again in part; and the
// editor's window is part of the frame's list.
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "editor/EditorState.h"
#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "render/FrameRedraw.h"
#include "ui/MenuState.h"

namespace {

std::vector<unsigned char> ReadPresentedFrame()
{
    std::vector<unsigned char> rgba(static_cast<size_t>(renderer.width) * renderer.height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, renderer.width, renderer.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// One frame as the game runs it, then the same frame (frozen: no frame time, so no animation, fade or
// pointer moves) drawn whole with the saving off. Returns whether the two read the same.
bool SavedFrameReadsAsTheWholeOne(PlayDriver& driver, FrameRedraw* outcome)
{
    driver.Frame();
    *outcome = LastFrameRedraw();
    const std::vector<unsigned char> saved = ReadPresentedFrame();
    SetRedrawSaving(false);
    driver.Frame();
    const std::vector<unsigned char> whole = ReadPresentedFrame();
    SetRedrawSaving(true);
    return saved == whole;
}

TEST(RedrawPlay, FramesLeftUndrawnOrDrawnInPartReadBackAsDrawnWhole)
{
    PlayDriver driver;
    driver.Start(StateId::Intro);
    // The first intro pictures, then the new menu after a skip, each frozen once it runs.
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "new menu" : "first intro picture");
        SetFixedFrameTime(1000.0 / 60.0);
        if (skip)
            driver.TapKey(SDLK_SPACE);
        driver.Frames(20);
        SetFixedFrameTime(0.0);
        driver.Frames(2);
        FrameRedraw outcome = FrameRedraw::Whole;
        // Nothing moves: the frame is left undrawn and reads as the last one drawn.
        EXPECT_TRUE(SavedFrameReadsAsTheWholeOne(driver, &outcome));
        EXPECT_EQ(outcome, FrameRedraw::Skipped);
        driver.Frame();
        // The pointer moves (it follows the mouse a frame later): only round it is drawn again, once the
        // kept frame is drawn whole after the whole frame drawn straight to the window.
        for (const int x : {650, 700}) {
            driver.input.MoveMouse(x + (skip ? 40 : 0), 300);
            driver.Frames(2);
        }
        driver.input.MoveMouse(skip ? 790 : 750, 320);
        driver.Frame();
        EXPECT_TRUE(SavedFrameReadsAsTheWholeOne(driver, &outcome));
        EXPECT_EQ(outcome, FrameRedraw::Part);
    }
    driver.Stop();
}

// An idle editor is left undrawn; a change in what its window draws draws the frame again.
TEST(EditorRedraw, AnIdleEditorIsLeftUndrawnAndItsWindowChangingDrawsTheFrame)
{
    demoOpen = false;
    PlayDriver driver;
    driver.Start(StateId::Editor);
    gamePaused = true;  // nothing in the world moves
    int skipped = 0;
    for (int frame = 0; frame < 60 && skipped < 3; ++frame) {
        driver.Frame();
        skipped += LastFrameRedraw() == FrameRedraw::Skipped;
    }
    EXPECT_EQ(skipped, 3) << "an idle editor keeps drawing";
    const std::vector<unsigned char> idle = ReadPresentedFrame();
    // Only the window's draw lists change: the demonstration window opens over the world.
    demoOpen = true;
    driver.Frame();
    EXPECT_EQ(LastFrameRedraw(), FrameRedraw::Whole);
    EXPECT_FALSE(ReadPresentedFrame() == idle) << "the opened window is not on the screen";
    demoOpen = false;
    driver.Frame();
    EXPECT_NE(LastFrameRedraw(), FrameRedraw::Skipped);
    driver.Stop();
    gamePaused = false;
    demoOpen = true;
}

}  // namespace
