#pragma once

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
