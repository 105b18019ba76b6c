#pragma once

#include <vector>

#include "editor/EditorSelection.h"
#include "framework/Math.h"
#include "render/DebugLines.h"

struct GameObject;

// How far the editor's view zooms in and out, as multiples of the game's own view.
constexpr float kMinEditorZoom = 0.125f;
constexpr float kMaxEditorZoom = 4.0f;

// The view's zoom: 2 shows half the game's view across. The camera's view size carries it, so the draw
// pass needs nothing of its own; entering and leaving the editor give the game its own view back.
float EditorZoom();
// Sets the zoom (held within the bounds) so that the world point stays where it is on the screen.
void ZoomEditorView(float zoom, const Vector& about);
// Remembers the game's view as the zoom's 1 and shows it (entering the editor).
void StartEditorView();
// Puts the game's view back (leaving the editor).
void EndEditorView();

// The world point under a window pixel, through the viewport the draw pass fits and the camera as it
// is now, at any zoom and window shape.
Vector WindowToWorld(int x, int y);
// The world point under the pointer that this frame's events left.
Vector PointerWorld();

// One frame of the view's own controls: the wheel zooms about the pointer, a drag with the middle button
// held pans, F frames the selection. Nothing starts while the GUI has the pointer; F waits while a
// text field has the keyboard.
void UpdateEditorView(bool guiHasPointer, bool typing);
// Centres the camera on the object and zooms so that its sprite fills about half the view.
void FrameObject(const GameObject& object);

// The grid's lines across the camera's view, every grid step, in NDC.
void AppendGridLines(std::vector<LineSegment>& out, const Matrix3& worldToNdc);
// The outline over every selected object's sprite, in NDC; nothing when none is selected.
void AppendSelectionOutline(std::vector<LineSegment>& out, const Matrix3& worldToNdc);
// Draws the grid (while snapping), the navigation mesh (while its header is open), the selection
// outlines and the box being drawn (when one is, from corner to corner) over the world this frame drew.
void DrawEditorOverlay(bool boxDrawn, const Vector& cornerA, const Vector& cornerB);

// Gives the GUI the pointer that the event queue reported, after its platform binding's new frame: the
// binding reads SDL's own pointer, which events queued by another source (a test, a recording) never
// move, and it holds a button only while SDL reports it held.
void FeedGuiPointer();
