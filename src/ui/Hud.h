#pragma once

// The level HUD. The create calls run at level start; the updates every unpaused level frame and
// read PlayerHealth and PowerUpAmmo.
void CreateHealthHud();
void CreatePowerUpHud();
void UpdateHealthHud();
void UpdatePowerUpDigits();
// 0 hides the power-up icon, 1 and 2 show the two weapons' icons; nothing before the HUD exists.
void SetPowerUpIcon(int kind);
