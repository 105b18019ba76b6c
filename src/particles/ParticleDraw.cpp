/*
 * Walks the object pool once and turns each emitter's live particles into one batch of quads for
 * its owner.
 */
#include "particles/ParticleDraw.h"

#include <vector>

#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "particles/ParticleEmitter.h"
#include "render/ParticleQuads.h"

void SubmitAllParticles()
{
    // Kept from frame to frame so the storage is reused.
    static std::vector<ParticleQuad> quads;
    ClearParticleQuads();
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        // The first liveCount records can include ones with typeId -1, which are passed over.
        if (object.typeId == -1)
            continue;
        const ParticleEmitter* emitter = object.Find<ParticleEmitter>();
        if (!emitter)
            continue;
        quads.clear();
        for (const Particle& p : emitter->particles) {
            if (p.life > 0.0f)
                quads.push_back(ParticleQuad{p.x, p.y, p.sx, p.sy, p.rotation, emitter->textureId, p.r, p.g, p.b, p.a});
        }
        // An emitter without live particles still submits, with a count of 0.
        SubmitParticleQuads(object, quads.data(), quads.size());
    }
}
