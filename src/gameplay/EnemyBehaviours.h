#pragma once

// Registers the ranged, mixed and boss behaviours under their kinds and the Spawner component.
void RegisterEnemyBehaviours();
