/*
 * Holds the flags that say which menus are up, and turns each frame's clicks and keys into changes
 * of the pause. InputUpdate reads the input first, then tries a mouse-driven screen, the editor, a
 * pause and play in that order; the first that applies settles the frame.
 */
#include "ui/MenuState.h"

#include <SDL.h>

#include "framework/Gamepad.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "render/Cursor.h"

bool gamePaused = false;
bool menuMode = false;
bool confirmOpen = false;
bool optionsOpen = false;
bool controlsOpen = false;

namespace {

// Limits the pause on a lost pad to these states; a new level must be added here to get it.
bool InALevel()
{
    switch (currentState) {
    case StateId::SimpleHallway:
    case StateId::Reception:
    case StateId::FinalHall:
    case StateId::Tutorial:
    case StateId::BossArena: return true;
    default: return false;
    }
}

}  // namespace

bool MenuPanelIsOpen() { return confirmOpen || controlsOpen || optionsOpen; }

bool InputUpdate()
{
    ReadInput();
    if (menuMode) {
        if (!gamePaused && MouseReleased(0))
            SetCursorAnimation(CursorAnimation::PointerClick);
        return false;
    }
    if (nextState == StateId::Editor)
        return false;

    // The knight must not walk on unattended: a pad pulled out mid-fight pauses the game.
    if (PadPulledOut() && InALevel())
        gamePaused = true;
    // The pad check comes first, so the frame that loses the pad is already handled as paused.
    if (gamePaused) {
        if (MouseReleased(0))
            SetCursorAnimation(CursorAnimation::PointerClick);
        // An open panel takes Escape (and Start) to close itself; P resumes from anywhere.
        const bool backToGame =
            (KeyReleased(SDLK_ESCAPE) || PadPressed(SDL_CONTROLLER_BUTTON_START)) && !MenuPanelIsOpen();
        if ((backToGame || KeyReleased(SDLK_p)) && !confirmOpen)
            gamePaused = !gamePaused;
        return false;
    }
    if (MouseReleased(0))
        SetCursorAnimation(CursorAnimation::CrosshairClick);
    if (MouseReleased(1))
        SetCursorAnimation(CursorAnimation::CrosshairClick);
    // The frame that pauses still returns true; the next call takes the paused branch.
    if (KeyReleased(SDLK_ESCAPE) || PadPressed(SDL_CONTROLLER_BUTTON_START))
        gamePaused = !gamePaused;
    if (KeyReleased(SDLK_0))
        renderer.showColliders = !renderer.showColliders;
    return true;
}

// With menuMode set, InputUpdate returns at its first branch, so Escape and P cannot lift the
// pause under the question.
void EnterQuitConfirmation()
{
    menuMode = true;
    gamePaused = true;
    confirmOpen = true;
}
