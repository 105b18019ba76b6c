#include "ui/Hud.h"

void CreateHealthHud() {}
void CreatePowerUpHud() {}
void UpdateHealthHud() {}
void UpdatePowerUpDigits() {}
void SetPowerUpIcon(int) {}
