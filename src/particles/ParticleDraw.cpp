/*
 * Walks the emitter's pool and draws the records whose life is above zero, since dead ones stay in
 * place as free slots.
 */
#include "particles/ParticleDraw.h"

#include "objects/GameObject.h"
#include "particles/ParticleEmitter.h"
#include "render/DrawFrame.h"

void DrawObjectParticles(GameObject& object)
{
    const ParticleEmitter* emitter = object.Find<ParticleEmitter>();
    if (!emitter)
        return;
    const int texture = emitter->textureId;
    for (const Particle& p : emitter->particles) {
        if (p.life > 0.0f)
            DrawParticle(p.x, p.y, p.sx, p.sy, p.rotation, texture, p.r, p.g, p.b, p.a);
    }
}
