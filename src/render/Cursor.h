#pragma once

struct GameObject;

// The animations of the cursor's sheet (animation set 17).
namespace CursorAnimation {
enum : int {
    Pointer = 0,         // menus and paused play
    PointerClick = 1,    // back to the pointer at its end
    Crosshair = 2,       // play
    CrosshairClick = 3,  // either mouse button; back to the crosshair at its end
};
}

// The pointer object of menus and levels; null while a state has none.
extern GameObject* CursorObject;

// Makes the cursor object (archetype 8) at the mouse with the given animation, or restarts it there.
void CreateCursor(int animation);
// Keeps the cursor on the mouse; hidden while the pad is in charge.
void UpdateCursor();
// Restarts the cursor's animation from its first cell; nothing without a cursor.
void SetCursorAnimation(int animation);
