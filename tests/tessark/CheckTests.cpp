// Checking builds stop at a broken world, as Box2D's validation does; Release builds compile it away.
#include <gtest/gtest.h>

#include "TessarkTestSupport.h"
#include "tessark/Check.h"

using namespace Tessark;
using namespace TessarkTest;

namespace {

struct CheckFixture : ::testing::Test {
    World world;
    void SetUp() override
    {
        RegisterTestGroups();
        // The threadsafe style runs the test program afresh for each death test, so the child
        // builds its own body before breaking it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

}  // namespace

TEST_F(CheckFixture, AStepOverABrokenBodyListStops)
{
#if TESSARK_CHECKS_ON
    PhysicsBody& body = world.Circle(0, 0, 1, 1);
    world.Step(0.1f);  // a sound world steps
    struct Case {
        const char* what;
        void (*breakIt)(PhysicsBody&);
        const char* says;
    };
    // The last field is a pattern sought in what the dying child prints, so a case must stop at
    // its own check and not merely crash.
    const Case cases[] = {
        {"listed twice", [](PhysicsBody& b) { BodyList.push_back(&b); }, "adjacent_find"},
        {"a hole left", [](PhysicsBody&) { BodyList.push_back(nullptr); }, "body != nullptr"},
        {"a Node of another's", [](PhysicsBody& b) { b.node->owner = nullptr; }, "body->node->owner == body"},
    };
    for (const Case& c : cases) {
        // The damage is done in the child process, so the parent's list stays whole for the next
        // case.
        EXPECT_DEATH(
            {
                c.breakIt(body);
                StepWorld(0.1f);
            },
            c.says)
            << c.what;
    }
#else
    GTEST_SKIP() << "Release builds compile the checks away";
#endif
}
