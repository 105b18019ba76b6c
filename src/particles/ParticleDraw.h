#pragma once

struct GameObject;

// Draws the live particles of the object's emitter, in pool order, with DrawParticle; nothing for an
// object without a ParticleEmitter. The draw pass calls it right after the object's own sprite.
void DrawObjectParticles(GameObject& object);
