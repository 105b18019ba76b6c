#pragma once

// The score label and digits at (x, y) in screen units; the update refreshes the digits when Score changed.
void CreateScoreDisplay(float x, float y);
void UpdateScoreDisplay();
