#pragma once

// Registers the gameplay component makers (Target to EnemySwing, AI), the built-in behaviours,
// the contact handlers and the hooks through which lower layers reach gameplay.
void RegisterGameplayComponents();
