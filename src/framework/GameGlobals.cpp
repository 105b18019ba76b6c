/*
 * Defines the shared player, score and enemy globals with their values at program start.
 */
#include "framework/GameGlobals.h"

GameObject* PlayerObject = nullptr;
int PlayerHealth = 0;
bool PlayerDead = false;
int Score = 0;
int KillCount = 0;
int KillQuota = 0;
int SpawnCount = 0;
int LiveEnemyCount = 0;
int PowerUpWeapon = 0;
int PowerUpAmmo = 0;

bool PlayerAutopilot = false;
bool PlayerInvulnerable = false;
