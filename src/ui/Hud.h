#pragma once

struct GameObject;

// The level HUD. The create calls run at level start; the updates every unpaused level frame and
// read PlayerHealth and PowerUpAmmo.
void CreateHealthHud();
void CreatePowerUpHud();
void UpdateHealthHud();
void UpdatePowerUpDigits();
// 0 hides the power-up icon, 1 and 2 show the two weapons' icons; nothing before the HUD exists.
void SetPowerUpIcon(int kind);
// Drops the HUD pointers; a level calls it when it clears the pool the HUD lived in.
void ForgetHud();

// The HUD pieces, for the tests that look at them; null where none exists.
GameObject* HealthPip(int index);  // 0 to 9, left to right
GameObject* HealthFrame();
GameObject* DamageOverlay();
GameObject* PowerUpIcon();
GameObject* AmmoDigit(int index);  // 0 tens, 1 units
int PowerUpKind();

