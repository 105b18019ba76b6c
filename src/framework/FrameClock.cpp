/*
 * Sets the frame length that the rest of the game reads, from the performance counter or a fixed
 * value, and halves it during slow motion. It should tick once per frame, since each call restarts
 * the measurement.
 */
#include "framework/FrameClock.h"

#include <SDL.h>

#include "framework/Renderer.h"

float slowMotionTimer = 0.0f;

namespace {

double fixedFrameMs = -1.0;

}  // namespace

void SetFixedFrameTime(double milliseconds) { fixedFrameMs = milliseconds; }

bool FixedFrameTimeSet() { return fixedFrameMs >= 0.0; }

void TickFrameClock()
{
    const uint64_t now = SDL_GetPerformanceCounter();
    if (fixedFrameMs >= 0.0) {
        renderer.frameTimeMs = fixedFrameMs;
    } else {
        const uint64_t elapsed = (now - renderer.lastCounter) * 1000u;
        renderer.frameTimeMs = static_cast<double>(elapsed) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // Stored in fixed mode too, so a return to the real clock does not yield one huge frame.
    renderer.lastCounter = now;
    renderer.titleTimer += renderer.frameTimeMs * 0.001;
    if (renderer.titleTimer >= 0.5) {
        renderer.titleTimer = 0.0;
        if (renderer.window)
            SDL_SetWindowTitle(renderer.window, "Vaelmark");
    }
    // Slow motion halves the frame for everything that reads it afterwards, the title clock excepted.
    if (slowMotionTimer > 0.0f) {
        // Counts down by the full frame before the halving: a 16 ms frame takes 0.016 off the
        // timer and leaves 8 ms for the game.
        slowMotionTimer = static_cast<float>(slowMotionTimer - renderer.frameTimeMs * 0.001);
        renderer.frameTimeMs *= 0.5;
    } else {
        slowMotionTimer = 0.0f;
    }
}
