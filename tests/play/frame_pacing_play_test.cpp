// The present's pace on the real window: off under a fixed frame time or when uncapped, engaged on the
// real clock (by the display's sync or by sleeping, whichever the driver turns out to give).
#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "render/DrawFrame.h"

namespace {

TEST(FramePacingOnTheWindow, FollowsTheClockAndTheFlag)
{
    PlayDriver driver;
    driver.Start(StateId::MainMenu);
    driver.Frames(2);
    EXPECT_EQ(CurrentPacingMode(), PacingMode::Off) << "a fixed frame time never waits";

    SetFixedFrameTime(-1.0);
    EXPECT_TRUE(FramePacingActive());
    driver.Frames(40);
    const PacingMode mode = CurrentPacingMode();
    EXPECT_TRUE(mode == PacingMode::Display || mode == PacingMode::Sleep) << static_cast<int>(mode);
    EXPECT_GT(renderer.frameTimeMs, 0.0) << "the game reads the measured frame";

    SetUncappedFrames(true);
    EXPECT_FALSE(FramePacingActive());
    driver.Frame();
    EXPECT_EQ(CurrentPacingMode(), PacingMode::Off);
    SetUncappedFrames(false);
    SetFixedFrameTime(1000.0 / 60.0);
}

}  // namespace
