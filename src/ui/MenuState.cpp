#include "ui/MenuState.h"

#include <SDL.h>

#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "render/Cursor.h"

bool gamePaused = false;
bool menuMode = false;
bool confirmOpen = false;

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

    if (gamePaused) {
        if (MouseReleased(0))
            SetCursorAnimation(CursorAnimation::PointerClick);
        if ((KeyReleased(SDLK_ESCAPE) || KeyReleased(SDLK_p)) && !confirmOpen)
            gamePaused = !gamePaused;
        return false;
    }
    if (MouseReleased(0))
        SetCursorAnimation(CursorAnimation::CrosshairClick);
    if (MouseReleased(1))
        SetCursorAnimation(CursorAnimation::CrosshairClick);
    if (KeyReleased(SDLK_ESCAPE))
        gamePaused = !gamePaused;
    if (KeyReleased(SDLK_0))
        renderer.showColliders = !renderer.showColliders;
    return true;
}

void EnterQuitConfirmation()
{
    menuMode = true;
    gamePaused = true;
    confirmOpen = true;
}
