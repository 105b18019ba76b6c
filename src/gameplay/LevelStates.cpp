#include "gameplay/LevelStates.h"

#include "framework/Input.h"
#include "gameplay/Player.h"
#include "objects/ObjectPool.h"
#include "render/Cursor.h"
#include "tessark/NavMesh.h"

namespace {

// Until the levels are built, a level is an empty world that still answers the hot keys.
void EmptyLevelInitialize() { menuMode = false; }

void EmptyLevelUpdate()
{
    InputUpdate();
    if (!gamePaused && !windowInactive) {
        UpdateAllObjects();
        PlayerAutopilotStep();
        PlayerControlStep();
        PlayerUpdate();
    }
}

}  // namespace

void TutorialInitialize() { EmptyLevelInitialize(); }
void TutorialUpdate() { EmptyLevelUpdate(); }
// The hallway levels bring their navigation meshes; the other levels keep the one loaded last.
void SimpleHallwayInitialize()
{
    EmptyLevelInitialize();
    Tessark::LoadNavMesh("../Quorlin/json files/simplehallway_navmesh.txt");
}
void SimpleHallwayUpdate() { EmptyLevelUpdate(); }
void ReceptionInitialize()
{
    EmptyLevelInitialize();
    Tessark::LoadNavMesh("../Quorlin/json files/reception_navmesh.txt");
}
void ReceptionUpdate() { EmptyLevelUpdate(); }
void FinalHallInitialize()
{
    EmptyLevelInitialize();
    Tessark::LoadNavMesh("../Quorlin/json files/navmesh_hallway.txt");
}
void FinalHallUpdate() { EmptyLevelUpdate(); }
void BossArenaInitialize() { EmptyLevelInitialize(); }
void BossArenaUpdate() { EmptyLevelUpdate(); }

void EndLevel()
{
    CursorObject = nullptr;
    ClearAllObjects();
}
