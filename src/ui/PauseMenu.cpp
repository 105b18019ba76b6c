#include "ui/PauseMenu.h"

void CreatePauseMenu(float, float) {}
void HidePauseMenu() {}
void TogglePauseMenu() {}
void UpdateMenus() {}
void SetConfirmVisible(bool) {}
void SetConfirmAction(int) {}
