#pragma once

#include "editor/EditorSelection.h"
#include "framework/Math.h"

struct GameObject;

// The editor's shortcuts and mouse work on the world, once per Update after the window: Ctrl+Z undo,
// Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+D duplicate (the copies are selected), Delete, Ctrl+C copy, Ctrl+V
// paste at the pointer, F5 play and stop, each for every stroke of the frame's events;
// the view's wheel, middle drag and F; and a left click or drag on an object that the GUI does not cover.
void UpdateEditorTools();
// The tools' check boxes, under "Options".
void DrawToolOptions();
// Forgets the history, the selection and any drag (leaving the editor).
void ResetEditorTools();

GameObject* DuplicateObject(GameObject* object);
// The named object whose drawn sprite (rotated and scaled) holds the world point and is drawn on top
// there: the highest drawn layer, then the latest record. Hidden UI elements are not drawn.
GameObject* ObjectAt(const Vector& point);
// One frame of the pointer over the world: where it is, whether the left button is down, and whether
// the GUI has it. A press on an object selects it and opens it in the list (a press on a member of the
// selection keeps the selection); moving with the button held drags the selection; the release ends the
// drag as one step of the history. With shift, a press toggles the object in the selection. A press on
// empty ground draws a box, and the release selects what it touches (with shift, adds it); a click
// there without moving clears the selection.
void WorldPointer(const Vector& point, bool buttonDown, bool guiHasPointer, bool shift = false);
// The box being drawn, while one is.
bool SelectionBox(Vector* cornerA, Vector* cornerB);
