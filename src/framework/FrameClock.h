#pragma once

// Measures the last frame into renderer.frameTimeMs (the fixed length when one is set) and refreshes
// the window title twice a second.
void TickFrameClock();

// Tests and recordings run on a fixed frame length instead of the wall clock; a negative value
// returns to the real clock.
void SetFixedFrameTime(double milliseconds);
bool FixedFrameTimeSet();

// While positive, every frame time is halved.
extern float slowMotionTimer;
