/*
 * Defines the player's and the run's shared values and the few steps that change them as a whole;
 * the pool is asked to null PlayerObject when its record is freed.
 */
#include "gameplay/PlayState.h"

#include <SDL.h>

#include "framework/Input.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"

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

namespace {

// Every player step reads PlayerObject; it must never outlive the record it names.
const bool playerWatched = (ClearOnFree(&PlayerObject), true);

}  // namespace

void TakeIntoPlay(const LevelContents& contents)
{
    if (contents.player)
        PlayerObject = contents.player;
    // Added rather than assigned, so the count must be zero before a fresh level loads.
    LiveEnemyCount += contents.enemies;
}

void StartNewGame() { Score = 0; }

void ApplyScoreKeys()
{
    if (KeyHeld(SDLK_g))
        Score += 100;
    if (KeyHeld(SDLK_h))
        Score -= 100;
}
