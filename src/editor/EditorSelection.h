#pragma once

#include <string>
#include <vector>

#include "framework/Math.h"

struct GameObject;

// The grid, one object at a time, and the list's hold on one: what the tools, the view and the window
// share with the selection below them.
constexpr float kGridStep = 40.0f;
extern bool snapToGrid;  // dragged objects come to rest on the 40-unit grid
// The position rounded to the nearest grid point.
Vector SnapToGrid(const Vector& position);
// A copy of the object with all its components, one grid step to the right and up; null for null.
GameObject* DuplicateObject(GameObject* object);
// The four corners of the object's sprite as the draw pass places it (rotated and scaled), in world
// units, counter-clockwise from the bottom left; none without a Transform.
std::vector<Vector> SpriteCorners(const GameObject& object);
// "Remove Object": queued for the next flush.
void RemoveEditorObject(GameObject* object);
// The pool record whose tree node the list opens in the next frame and scrolls to (null: none).
void OpenInList(GameObject* object);
// The object last opened, clicked or picked in the world; null when none or it is gone.
GameObject* SelectedObject();
void SelectObject(GameObject* object);
// The list's record to open (OpenInList), until the window has opened it.
GameObject* ListOpenRequest();
void SetListOpenRequest(GameObject* object);

// The objects the designer works on together. The primary one (SelectedObject) is the last picked;
// it is always a member while there is one.

// The live named members, in the order they were added; members the game or an undo removed drop out.
const std::vector<GameObject*>& SelectedObjects();
bool IsSelected(const GameObject* object);
// The selection becomes exactly these objects, the last of them primary (none: nothing selected).
void SetSelection(const std::vector<GameObject*>& objects);
// Shift+click: the object joins the selection as its primary, or leaves it.
void ToggleSelected(GameObject* object);

// Whether the object's drawn sprite (rotated and scaled) overlaps the axis-aligned box from one corner
// to the other, edges included.
bool SpriteTouchesBox(const GameObject& object, const Vector& cornerA, const Vector& cornerB);
// Every named, drawn object whose sprite the box touches, in record order.
std::vector<GameObject*> ObjectsInBox(const Vector& cornerA, const Vector& cornerB);

// Each of these is one step of the history, and shows on the message line what it did.
// Delete: every member is removed.
void DeleteSelection();
// Ctrl+D: a copy of every member, one grid step to the right and up; the copies become the selection.
void DuplicateSelection();

// The most text and objects a paste takes: the clipboard is anyone's.
constexpr size_t kMostPastedBytes = 4u << 20;
constexpr int kMostPastedObjects = 5000;

// The members as level-file text, the form a save writes; empty when nothing is selected or a member
// holds a number JSON cannot (the reason in *why).
std::string SelectionText(std::string* why);
// Ctrl+C: the selection's text to the system clipboard.
void CopySelection();
// Reads the text as a level fragment (a list of objects) with the game's level reader and adds its
// objects with their middle at the point (on the grid while snapping); they become the selection.
// Text that is no fragment, or too large for the text or pool limits, adds nothing and says why in
// *why. Returns the objects made.
std::vector<GameObject*> PasteText(const std::string& text, const Vector& at, std::string* why);
// Ctrl+V: the system clipboard's text pasted at the pointer; says on the message line what came of it.
void PasteClipboard(const Vector& at);
