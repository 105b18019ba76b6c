#include "framework/MenuInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "framework/Gamepad.h"
#include "framework/Input.h"
#include "framework/Renderer.h"

namespace {

// A stick past this share of its travel counts as a push in its main direction.
constexpr float kStickPush = 0.5f;
constexpr double kRepeatWaitMs = 400.0;
constexpr double kRepeatEveryMs = 100.0;

struct Direction {
    int dx = 0;
    int dy = 0;
    bool operator==(const Direction& other) const { return dx == other.dx && dy == other.dy; }
};

Direction held;
double heldMs = 0.0;
double nextRepeatMs = 0.0;

Direction StickDirection()
{
    const StickPosition stick = PadStick(0);
    if (std::max(std::fabs(stick.x), std::fabs(stick.y)) < kStickPush)
        return {};
    if (std::fabs(stick.x) > std::fabs(stick.y))
        return {stick.x > 0.0f ? 1 : -1, 0};
    return {0, stick.y > 0.0f ? 1 : -1};
}

// The direction held now, by any of the three: up and left win, as W and A do in play.
Direction HeldDirection()
{
    Direction d;
    if (KeyHeld(SDLK_UP) || PadHeld(SDL_CONTROLLER_BUTTON_DPAD_UP))
        d.dy = 1;
    else if (KeyHeld(SDLK_DOWN) || PadHeld(SDL_CONTROLLER_BUTTON_DPAD_DOWN))
        d.dy = -1;
    else if (KeyHeld(SDLK_LEFT) || PadHeld(SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        d.dx = -1;
    else if (KeyHeld(SDLK_RIGHT) || PadHeld(SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        d.dx = 1;
    if (d.dx == 0 && d.dy == 0)
        d = StickDirection();
    return d;
}

// A press shorter than a frame is still one step.
Direction PressedDirection()
{
    if (KeyPressed(SDLK_UP) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_UP))
        return {0, 1};
    if (KeyPressed(SDLK_DOWN) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN))
        return {0, -1};
    if (KeyPressed(SDLK_LEFT) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        return {-1, 0};
    if (KeyPressed(SDLK_RIGHT) || PadPressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        return {1, 0};
    return {};
}

}  // namespace

MenuCommands ReadMenuCommands()
{
    MenuCommands commands;
    Direction step = PressedDirection();
    const Direction now = HeldDirection();
    if (now.dx == 0 && now.dy == 0) {
        held = {};
    } else if (!(now == held)) {
        // A fresh push (the stick has no press of its own) steps at once.
        if (step.dx == 0 && step.dy == 0)
            step = now;
        held = now;
        heldMs = 0.0;
        nextRepeatMs = kRepeatWaitMs;
    } else {
        heldMs += renderer.frameTimeMs;
        if (heldMs >= nextRepeatMs) {
            step = now;
            nextRepeatMs += kRepeatEveryMs;
        }
    }
    commands.dx = step.dx;
    commands.dy = step.dy;
    commands.confirm = KeyPressed(SDLK_RETURN) || KeyPressed(SDLK_KP_ENTER) || KeyPressed(SDLK_SPACE) ||
                       PadPressed(SDL_CONTROLLER_BUTTON_A);
    commands.backFromPad = PadPressed(SDL_CONTROLLER_BUTTON_B);
    commands.back = KeyReleased(SDLK_ESCAPE) || commands.backFromPad;
    return commands;
}
