#pragma once

#include <cstddef>

struct GameObject;

// One particle as the draw pass draws it: centre, size in scale units, rotation, texture and tint.
struct ParticleQuad {
    float x = 0.0f, y = 0.0f;
    float sizeX = 0.0f, sizeY = 0.0f;
    float rotation = 0.0f;
    int textureId = -1;  // bound only when it names a slot
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// The particle quads of the coming frame, handed over by the particle layer before the draw. The draw
// pass draws an owner's quads right after the owner's sprite, so they keep its layer and pool order.
// Owners come in ascending pool order; a new frame's list starts with ClearParticleQuads.
void ClearParticleQuads();
void SubmitParticleQuads(const GameObject& owner, const ParticleQuad* quads, size_t count);
// The quads submitted for the owner, in submission order; null with count 0 when there are none.
const ParticleQuad* ParticleQuadsOf(const GameObject& owner, size_t* count);
