#include "editor/EditorState.h"

#include "framework/Input.h"
#include "framework/StateIds.h"
#include "objects/ObjectPool.h"

void EditorLoad()
{
    ClearAllObjects();
    editorMode = true;
}

void EditorInitialize() {}

// Until the editor window exists the state runs the world and leaves on Escape.
void EditorUpdate()
{
    InputUpdate();
    FlushDestroyedObjects();
    if (!gamePaused)
        UpdateAllObjects();
    if (KeyPressed(SDLK_ESCAPE))
        nextState = StateId::Intro;
}

void EditorUnload() { editorMode = false; }

void DrawEditorGui() {}
