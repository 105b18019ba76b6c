#pragma once

#include <string>

#include "framework/Math.h"

struct GameObject;

// The five level states. Load and Unload do nothing; Free is EndLevel for all of them.
void TutorialInitialize();
void TutorialUpdate();
void SimpleHallwayInitialize();
void SimpleHallwayUpdate();
void ReceptionInitialize();
void ReceptionUpdate();
void FinalHallInitialize();
void FinalHallUpdate();
void BossArenaInitialize();
void BossArenaUpdate();
void EndLevel();

// Every level start seeds the random generator: with the clock in seconds, or with a fixed seed once one
// is set (tests and benchmarks replay a level exactly that way).
void SetLevelSeed(unsigned seed);
void UseClockLevelSeed();

// The first step of every level start: a fresh world from the level file and, outside the editor, the
// built-in effects. A missing file leaves the world empty (with one line saying so).
void BeginLevel(const std::string& levelPath);
// The level's navigation mesh, or none (an empty path is "none"): path searches then lead straight to
// the goal. A missing or unreadable file is reported and counts as none.
void SetLevelNavMesh(const std::string& navMeshPath);

// The fixed navigation mesh of the game level with this file name (in the content folder), or empty when
// the name is no game level's or that level has none.
std::string GameLevelNavMesh(const std::string& levelFileName);

// The shared frame step with the camera weights of the level: P on the player, Q on the offset and M on
// the mouse. False when the frame stopped early (window inactive or game paused).
bool LevelFrame(float p, float q, float m, const Vector& offset);

// The exit: hidden and inert until the kill quota is reached, then a marker the player walks past to
// darken the screen and change to the next state.
void CreateLevelExit(int next, float angle, float fadeDistance, float x, float y, float w);
void UpdateLevelExit();
// The caption and flash of a reached quota.
void ShowAreaClear();
// The title card, fully visible for a second and gone in the next.
void ShowLevelBanner(int textureId);

// What the running level holds, for the states' own steps and for tests; every pointer is null outside
// a level or where the level has no such object.
struct LevelExitRecord {
    int next = -1;
    Vector position{0.0f, 0.0f, 1.0f};
    float fadeDistance = 1.0f;
    GameObject* marker = nullptr;  // its rotation is the exit's direction
    GameObject* fade = nullptr;    // the black sheet whose alpha follows the player past the exit
};

struct LevelProgress {
    LevelExitRecord exit;
    bool areaCleared = false;
    bool pauseTransition = false;
    GameObject* endOverlay = nullptr;
    float endingTimer = 0.0f;
    bool endingStarted = false;
    bool portalStarted = false;
    GameObject* guardian = nullptr;  // the final hall's sentinel or the boss arena's wizard
    GameObject* backdrop = nullptr;  // the boss arena's swaying backdrop
};

extern LevelProgress CurrentLevel;
