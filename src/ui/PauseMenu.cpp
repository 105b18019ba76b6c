#include "ui/PauseMenu.h"

// There is no confirmation panel to show until the pause menu exists.
void SetConfirmVisible(bool) {}
void SetConfirmAction(int) {}
