#include "gameplay/LevelStates.h"

#include "engine/Input.h"
#include "objects/ObjectPool.h"

namespace {

// Until the levels are built, a level is an empty world that still answers the hot keys.
void EmptyLevelInitialize() { menuMode = false; }

void EmptyLevelUpdate()
{
    InputUpdate();
    if (!gamePaused && !windowInactive)
        UpdateAllObjects();
}

}  // namespace

void TutorialInitialize() { EmptyLevelInitialize(); }
void TutorialUpdate() { EmptyLevelUpdate(); }
void SimpleHallwayInitialize() { EmptyLevelInitialize(); }
void SimpleHallwayUpdate() { EmptyLevelUpdate(); }
void ReceptionInitialize() { EmptyLevelInitialize(); }
void ReceptionUpdate() { EmptyLevelUpdate(); }
void FinalHallInitialize() { EmptyLevelInitialize(); }
void FinalHallUpdate() { EmptyLevelUpdate(); }
void BossArenaInitialize() { EmptyLevelInitialize(); }
void BossArenaUpdate() { EmptyLevelUpdate(); }

void EndLevel()
{
    CursorObject = nullptr;
    ClearAllObjects();
}
