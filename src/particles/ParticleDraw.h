#pragma once

// Hands the live particles of every emitter in the pool to the draw pass as quads, owner by owner in
// pool order, each emitter's in its particle pool's order (see render/ParticleQuads.h). The frame
// calls it after the world step, right before the draw.
void SubmitAllParticles();
