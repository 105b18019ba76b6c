#pragma once

#include <string>

#include "editor/EditorSelection.h"

struct GameObject;

extern bool editorOpen;  // the editor window is shown; its close box clears it

// The "Editor" window, drawn inside a GUI frame while editorOpen is set.
void DrawEditorWindow();

// What the window's controls do, for the window and for the editor's shortcuts.
// "Add Object": a plain object named "Object" on layer 1 without a texture.
GameObject* AddPlainObject();
// "Add Archetype": a new object from that archetype.
GameObject* AddArchetypeObject(int archetypeIndex);
// "Add Comp List" and "Remove Comp List"; Name and Transform are never removed.
void AddEditorComponent(GameObject* object, int type);
void RemoveEditorComponent(GameObject* object, int type);
// Whether "Remove Comp List" offers the type: every type but Name and Transform.
bool ComponentIsRemovable(int type);
// "Load Level": the named file of the level folder in place of the world. A file that does not read as a
// level leaves the world as it was, says why, and gives false.
bool LoadEditorLevel(const char* fileName);
// "New Level" once the question is answered: an empty world with a knight, no file, no history, no mesh.
void StartNewEditorLevel();
// "Move to": the camera onto the object.
void MoveCameraTo(const GameObject& object);

// The text of the object's entry in the list: its name and, in brackets, its archetype's name ("no
// archetype" for objects made with "Add Object"). The list's "Filter" field matches it.
std::string ObjectListEntry(const GameObject& object);
// Empties the "Filter" field (leaving the editor).
void ClearObjectListFilter();
