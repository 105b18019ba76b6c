#pragma once

struct GameObject;

// The extra components that some archetypes get when an object is created from them
// (the player's and the enemies' animations, the sword's placement, the particle system's emitter).
void ApplyArchetypeExtras(int archetypeIndex, GameObject* object);
