#pragma once

#include <map>
#include <string>

struct GameObject;

// What the editor can put back of one object: its record fields, its name, which components it has and
// each component's file block (empty for components that write none).
struct ObjectSnapshot {
    int typeId = 0;
    int textureId = 0;
    int layer = 0;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool fadeOut = false;
    bool fadeIn = false;
    float fadeSettingDelay = 0.0f;
    std::string name;
    std::map<int, std::string> blocks;

    bool operator==(const ObjectSnapshot& other) const;
    bool operator!=(const ObjectSnapshot& other) const { return !(*this == other); }
};

ObjectSnapshot TakeSnapshot(const GameObject& object);
// Makes the object match the snapshot: components it lacks are made (from its archetype where it has
// one), components the snapshot lacks are removed, and blocks that differ are read into fresh components.
void ApplySnapshot(const ObjectSnapshot& snapshot, GameObject& object);
// A new pool record built from the snapshot.
GameObject* RebuildObject(const ObjectSnapshot& snapshot);

constexpr int kHistoryDepth = 200;

// Undo and redo of what the designer did: objects added and removed, components added and removed,
// fields edited. Each step keeps the object as it was before and after.
void RecordAdded(GameObject* object);
// Call before DestroyObject, while the object is whole.
void RecordRemoved(GameObject* object);
// The object changed from before to what it is now.
void RecordEdit(GameObject* object, const ObjectSnapshot& before);

// Panel edits: Begin before an object's panels are drawn, End after. A drag over many frames becomes
// one step, closed once no widget is held.
void BeginPanelEdit(GameObject* object);
void EndPanelEdit(GameObject* object);
void CloseEditsWhenIdle(bool widgetHeld);

// Steps recorded between Begin and End (which may nest) are undone and redone as one: a group move,
// deleting or pasting many objects.
void BeginHistoryGroup();
void EndHistoryGroup();
// While off (the level is played), nothing the designer or the game does is recorded.
void SetHistoryRecording(bool on);
bool HistoryRecording();
// The world was rebuilt from its saved text: the steps of each object follow it from its old record to its
// new one; those of objects not in the map lose their object.
void RebindHistory(const std::map<GameObject*, GameObject*>& moved);

// Returns whether a step was taken back or done again.
bool Undo();
bool Redo();
// How many times Undo (Redo) can act: a group counts once.
int UndoCount();
int RedoCount();
// Forgets every step (a new level, leaving the editor); the world then counts as saved.
void ClearHistory();
// The world as it stands counts as saved (a save went through).
void MarkSaved();
// Whether the designer's steps have taken the world away from what was last loaded or saved: undoing
// back to that point counts as no change, a panel edit still held counts as one.
bool HasUnsavedChanges();
