/*
 * Ties the Collision type id to its maker in the object factory.
 */
#include "physics/PhysicsComponents.h"

#include "objects/ComponentFactory.h"
#include "physics/Collision.h"

void RegisterPhysicsComponents() { RegisterComponentMaker(ComponentType::Collision, MakeComponent<Collision>); }
