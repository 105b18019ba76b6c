#pragma once

struct GameObject;

// Gameplay state shared across subsystems (player, levels, HUD, input hot keys).
extern GameObject* PlayerObject;
extern int PlayerHealth;
extern bool PlayerDead;
extern int Score;
extern int KillCount;
extern int KillQuota;
extern int SpawnCount;
extern int LiveEnemyCount;
extern int PowerUpWeapon;
extern int PowerUpAmmo;

// Debugging aids toggled by hot keys: the player takes random actions / cannot be hurt.
extern bool PlayerAutopilot;
extern bool PlayerInvulnerable;
