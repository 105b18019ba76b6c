#pragma once

// One physics step of the whole world; the main loop calls it between Update and Draw.
void StepWorld(float seconds);
// The collision groups, which pairs ignore, touch or push each other, and their contact handlers.
void BuildCollisionTables();

class Component;
struct GameObject;
// Switches on the body of a Collision component.
void EnableCollisionBody(Component* collision);
// CreateObject's hook: a fresh object's body joins the world.
void WakeCreatedBody(int archetypeIndex, GameObject* object);
// LoadArchetypes' hook: a template's body stays out of the step and the queries; CreateObject switches
// on the copy's.
void RestTemplateBody(GameObject& archetype);
