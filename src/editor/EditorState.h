#pragma once

#include "editor/EditorWindow.h"  // editorOpen

// The object editor: state 8 runs the world under the editor window.

extern bool editorMode;  // the object editor runs: set by its Load, cleared by its Unload
extern bool demoOpen;    // the GUI library's demonstration window is shown
extern int panSpeed;     // camera pan speed in world units per second

// The state functions; Free clears the pool.
void EditorLoad();
void EditorInitialize();
void EditorUpdate();
void EditorUnload();
// The editor's Draw: the common draw pass, and over the world the editor window, then the present.
void EditorDraw();
// EditorDraw without the present (tests read the back buffer after it).
void RenderEditorFrame();
// Renders the GUI frame that Update built, while the editor runs (editorMode).
void DrawEditorGui();

// The arrow keys and Home, as Update runs them after the world step.
void UpdateEditorCamera();
