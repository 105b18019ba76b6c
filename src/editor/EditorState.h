#pragma once

// The object editor's state functions; Draw is the common draw pass and Free clears the pool.
void EditorLoad();
void EditorInitialize();
void EditorUpdate();
void EditorUnload();
// Renders the editor window into the frame; the draw pass calls it while the editor runs.
void DrawEditorGui();
