#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"

// Every level in turn, from its start: settleFrames frames into each (beforeFrame called before every one
// of them), then look(level state, drawable width, height). Stops at the first level the game left.
inline void TourLevels(PlayDriver& driver, int settleFrames, const std::function<void()>& beforeFrame,
                       const std::function<void(int, int, int)>& look)
{
    const int levels[] = {StateId::Tutorial, StateId::SimpleHallway, StateId::Reception, StateId::FinalHall,
                          StateId::BossArena};
    driver.Start(levels[0]);
    ASSERT_TRUE(driver.running());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(renderer.window, &w, &h);
    driver.input.MoveMouse(w / 2, h / 2);
    for (size_t i = 0; i < sizeof levels / sizeof levels[0]; ++i) {
        SCOPED_TRACE("level state " + std::to_string(levels[i]));
        if (i > 0) {
            nextState = levels[i];
            driver.Frame();
        }
        for (int frame = 0; frame < settleFrames; ++frame) {
            beforeFrame();
            driver.Frame();
        }
        ASSERT_TRUE(driver.running());
        look(levels[i], w, h);
    }
}
