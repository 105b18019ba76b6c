/*
 * Passes stepping and table set-up on to the physics library, and moves bodies in or out of the
 * world through their enabled flag: off for templates, on for created objects.
 */
#include "physics/World.h"

#include "objects/GameObject.h"
#include "physics/Collision.h"
#include "physics/CollisionTables.h"
#include "tessark/PhysicsBody.h"

void StepWorld(float seconds) { Tessark::StepWorld(seconds); }

void BuildCollisionTables() { RegisterCollisionGroups(); }

void WakeCreatedBody(int, GameObject* object)
{
    if (object)
        EnableCollisionBody(object->FindComponent(ComponentType::Collision));
}

void EnableCollisionBody(Component* collision)
{
    // Checked before the cast, which would otherwise read another component type as a Collision.
    if (!collision || collision->type != Collision::kType)
        return;
    Collision& c = static_cast<Collision&>(*collision);
    if (c.body)
        c.body->enabled = true;
}

void RestTemplateBody(GameObject& archetype)
{
    auto* collision = static_cast<Collision*>(archetype.FindComponent(ComponentType::Collision));
    if (collision && collision->body)
        collision->body->enabled = false;
}
