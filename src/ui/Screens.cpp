#include "ui/Screens.h"

#include "framework/Renderer.h"
#include "render/Cursor.h"

#include "framework/Input.h"
#include "framework/StateIds.h"
#include "objects/ObjectPool.h"

void IntroLoad()
{
    ClearAllObjects();
    renderer.camera.viewWidth = renderer.camera.savedViewWidth;
    renderer.camera.viewHeight = renderer.camera.savedViewHeight;
}

void IntroInitialize()
{
    menuMode = true;
    CreateCursor(1);
}

void IntroUpdate()
{
    UpdateCursor();
    InputUpdate();
    // Developer shortcuts from the first screen to every other part of the game.
    if (KeyPressed(SDLK_e))
        nextState = StateId::Editor;
    if (KeyPressed(SDLK_t))
        nextState = StateId::NotesTest;
    if (KeyPressed(SDLK_c))
        nextState = StateId::MainMenu;
    if (KeyPressed(SDLK_3))
        renderer.showColliders = !renderer.showColliders;
}

void IntroFree()
{
    ClearAllObjects();
    CursorObject = nullptr;
}

void IntroUnload() {}

namespace {

void ScreenInitialize()
{
    menuMode = true;
    CreateCursor(1);
}

void ScreenUpdate()
{
    UpdateCursor();
    InputUpdate();
}

}  // namespace

void MainMenuInitialize() { ScreenInitialize(); }
void MainMenuUpdate() { ScreenUpdate(); }
void DeathInitialize() { ScreenInitialize(); }
void DeathUpdate() { ScreenUpdate(); }
void WinInitialize() { ScreenInitialize(); }
void WinUpdate() { ScreenUpdate(); }

void ScreenFree()
{
    CursorObject = nullptr;
    ClearAllObjects();
}

void ScreenUnload() {}
