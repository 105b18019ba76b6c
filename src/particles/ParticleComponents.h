#pragma once

struct GameObject;

// Registers the particle layer's component types with the object factory (start-up and tests).
void RegisterParticleComponents();

// CreateObject's hook: a "Particle System" object gets a fresh emitter of 10 particles a second living
// 2 seconds, attached to its position.
void AddParticleSystemEmitter(int archetypeIndex, GameObject* object);
