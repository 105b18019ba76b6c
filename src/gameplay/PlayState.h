#pragma once

struct GameObject;
struct LevelContents;

// The player's and the run's state, kept by gameplay; the HUD and the screens are handed the values
// they show, and the pool clears PlayerObject when the record it names is freed.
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

// A level file's player (when it placed one) becomes PlayerObject, and its enemies count as live.
void TakeIntoPlay(const LevelContents& contents);
// A new game (the first screen): the score starts from nothing.
void StartNewGame();
// The level hot keys: "g" held adds 100 to the score every frame, "h" held takes 100 away.
void ApplyScoreKeys();
