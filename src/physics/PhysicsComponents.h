#pragma once

// Registers the physics layer's component types with the object factory (start-up and tests).
void RegisterPhysicsComponents();
