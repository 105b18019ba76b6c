#include "particles/ParticleDraw.h"

// Emitters do not exist yet, so no object has particles to draw.
void DrawObjectParticles(GameObject&) {}
