/*
 * Packs one frame's particle quads into a single array and notes each owner's slice in a run,
 * which lookups find by binary search on the pool index.
 */
#include "render/ParticleQuads.h"

#include <algorithm>
#include <vector>

#include "framework/Check.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"

namespace {

struct OwnerRun {
    int poolIndex;
    int layer;
    // Half-open offsets into quads: submissions of 3 and then 2 give 0 to 3 and 3 to 5.
    size_t begin;
    size_t end;
};

// Kept from frame to frame so the storage is reused.
std::vector<ParticleQuad> quads;
std::vector<OwnerRun> runs;

int PoolIndexOf(const GameObject& owner) { return static_cast<int>(&owner - Pool.records); }

}  // namespace

void ClearParticleQuads()
{
    quads.clear();
    runs.clear();
}

void SubmitParticleQuads(const GameObject& owner, const ParticleQuad* first, size_t count)
{
    if (count == 0)
        return;
    const int index = PoolIndexOf(owner);
    // Pool records only, in ascending pool order: the draw pass finds an owner's quads by its index.
    VAELMARK_CHECK(index >= 0 && index < kPoolSize);
    // Strict, so a second submission for one owner fails too; the binary search relies on this
    // order.
    VAELMARK_CHECK(runs.empty() || runs.back().poolIndex < index);
    const size_t begin = quads.size();
    quads.insert(quads.end(), first, first + count);
    runs.push_back(OwnerRun{index, owner.layer, begin, quads.size()});
}

const ParticleQuad* ParticleQuadsOf(const GameObject& owner, size_t* count)
{
    *count = 0;
    if (runs.empty())
        return nullptr;
    const int index = PoolIndexOf(owner);
    auto it = std::lower_bound(runs.begin(), runs.end(), index,
                               [](const OwnerRun& run, int value) { return run.poolIndex < value; });
    // An owner whose layer changed since it submitted gets nothing.
    if (it == runs.end() || it->poolIndex != index || it->layer != owner.layer)
        return nullptr;
    *count = it->end - it->begin;
    // Points into quads, which a later submit may reallocate.
    return quads.data() + it->begin;
}
