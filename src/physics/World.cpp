#include "physics/World.h"

// No bodies exist until the physics library is wired in.
void StepWorld(float) {}
void BuildCollisionTables() {}
void EnableCollisionBody(Component*) {}
