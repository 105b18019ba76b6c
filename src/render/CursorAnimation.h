#pragma once

struct GameObject;

// Gives the cursor object its sprite-sheet animation (set 17, 30 frames per second, a 640 x 640 sheet
// of 64 x 64 cells) playing the given animation from its first cell.
void AttachCursorAnimation(GameObject* cursor, int animation);
// Plays the given animation of the cursor from its first cell.
void RestartCursorAnimation(GameObject* cursor, int animation);
