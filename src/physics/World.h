#pragma once

// One physics step of the whole world; the main loop calls it between Update and Draw.
void StepWorld(float seconds);
// The collision groups, which pairs ignore, touch or push each other, and their contact handlers.
void BuildCollisionTables();

class Component;
// CreateObject switches on the body of an object's Collision component.
void EnableCollisionBody(Component* collision);
