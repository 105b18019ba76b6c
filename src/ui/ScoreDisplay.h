#pragma once

struct GameObject;

// The score label and digits at (x, y) in screen units, the first digit's centre, showing the score; the
// update refreshes the digits when the score differs from the one they show. With `plate` a dark panel
// with a cyan rim lies under label and digits, so they read over bright walls (the levels).
void CreateScoreDisplay(float x, float y, int score, bool plate = false);
void UpdateScoreDisplay(int score);
// Drops the display's pointers; a state calls it when it clears the pool the display lived in.
void ForgetScoreDisplay();

// The plate under the display (its inner panel), or null.
GameObject* ScorePlate();

// Digit k of the display, most significant first (0 to 5); null where none exists.
GameObject* ScoreDigit(int k);
