#pragma once

// Builds every menu element at (x, yShift): levels use (0, 150), the intro (560, 100), other screens x 3000.
void CreatePauseMenu(float x, float yShift);
void HidePauseMenu();
void TogglePauseMenu();
// Once per frame on screens and every paused level frame.
void UpdateMenus();

// Shows or hides the quit confirmation panel.
void SetConfirmVisible(bool visible);
// The action the confirmation's yes-button carries out (4 quits the game).
void SetConfirmAction(int action);
