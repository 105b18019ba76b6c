// Checking builds (Debug, sanitizers) stop at a broken pool or particle hand-over; Release builds
// compile the checks away.
#include <gtest/gtest.h>

#include "framework/Check.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "render/ParticleQuads.h"

namespace {

TEST(InvariantChecks, BrokenPoolRecordsAndParticleOrderStop)
{
#if VAELMARK_CHECKS_ON
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ClearAllObjects();
    GameObject* first = AllocateObject();
    GameObject* second = AllocateObject();
    ASSERT_TRUE(first && second);
    static GameObject outside;  // not a pool record
    EXPECT_DEATH(DestroyObject(&outside), "invariant broken: !object \\|\\| InPool\\(object\\)");
    EXPECT_DEATH(
        {
            Pool.liveCount = kPoolSize + 1;
            UpdateAllObjects();
        },
        "Pool.liveCount <= kPoolSize");
    // A taken record past the high-water mark: the clear cannot reach it, and must not pass over it.
    EXPECT_DEATH(
        {
            Pool.liveCount = 0;
            ClearAllObjects();
        },
        "record.typeId == -1");
    const ParticleQuad quad;
    EXPECT_DEATH(
        {
            ClearParticleQuads();
            SubmitParticleQuads(*second, &quad, 1);
            SubmitParticleQuads(*first, &quad, 1);
        },
        "runs.back\\(\\).poolIndex < index");
    ClearAllObjects();
#else
    GTEST_SKIP() << "Release builds compile the checks away";
#endif
}

}  // namespace
