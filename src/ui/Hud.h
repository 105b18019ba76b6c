#pragma once

struct GameObject;

// The level HUD. The create calls run at level start; the updates every unpaused level frame, with
// the player's health and the power-up's ammunition.
void CreateHealthHud();
void CreatePowerUpHud(int ammo);
void UpdateHealthHud(int health);
void UpdatePowerUpDigits(int ammo);
// The power-up weapons, as PowerUpWeapon holds them and the icon shows them.
namespace PowerUp {
enum : int { None = 0, SingleShot = 1, SpreadShot = 2 };
}

// None hides the power-up icon, the two weapons show theirs; nothing before the HUD exists.
void SetPowerUpIcon(int kind);
// Drops the HUD pointers; a level calls it when it clears the pool the HUD lived in.
void ForgetHud();

// The HUD pieces, for the tests that look at them; null where none exists.
GameObject* HealthPip(int index);  // 0 to 9, left to right
GameObject* HealthFrame();
GameObject* DamageOverlay();
GameObject* PowerUpIcon();
GameObject* AmmoDigit(int index);  // 0 tens, 1 units
GameObject* AmmoPlate();
int PowerUpKind();
