#pragma once

struct GameObject;

// The pointer object of menus and levels; null while a state has none.
extern GameObject* CursorObject;

// Makes the cursor object (archetype 8) at the mouse with the given animation, or restarts it there.
void CreateCursor(int animation);
// Keeps the cursor on the mouse; hidden while the pad is in charge.
void UpdateCursor();
// Restarts the cursor's animation from its first cell; nothing without a cursor.
void SetCursorAnimation(int animation);
