#pragma once

// The object editor: state 8 runs the world under the editor window.

extern bool editorMode;  // the object editor runs: set by its Load, cleared by its Unload
extern bool editorOpen;  // the editor window is shown; its close box clears it
extern bool demoOpen;    // the GUI library's demonstration window is shown
extern int panSpeed;     // camera pan speed in world units per second

// The state functions; Draw is the common draw pass and Free clears the pool.
void EditorLoad();
void EditorInitialize();
void EditorUpdate();
void EditorUnload();
// Renders the GUI frame that Update built; the draw pass calls it every frame, and it draws only while
// the editor runs.
void DrawEditorGui();

// The arrow keys and Home, as Update runs them after the world step.
void UpdateEditorCamera();

