#pragma once

struct GameObject;

// The score label and digits at (x, y) in screen units; the update refreshes the digits when Score changed.
void CreateScoreDisplay(float x, float y);
void UpdateScoreDisplay();
// Drops the display's pointers; a state calls it when it clears the pool the display lived in.
void ForgetScoreDisplay();

// Digit k of the display, most significant first (0 to 5); null where none exists.
GameObject* ScoreDigit(int k);

