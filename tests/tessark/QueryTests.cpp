#include <gtest/gtest.h>

#include "TessarkTestSupport.h"
#include "tessark/WorldQueries.h"

using namespace Tessark;
using namespace TessarkTest;

namespace {

// Queries read the bounds and polygons of the last step.
struct QueryFixture : ::testing::Test {
    World world;
    void SetUp() override { RegisterTestGroups(); }
    void Settle() { world.Step(0.0f); }
};

}  // namespace

// Nothing found: body null, edge -1, t 1 and the segment's end as the point.
TEST_F(QueryFixture, EmptyRecordWhenNothingIsFound)
{
    world.Square(0, 50, 10, 0);
    world.Square(0, 0, 10, 0);
    world.Circle(20, 0, 2, 1);
    Settle();
    struct Case {
        bool entry;  // FindEntryPoint rather than Raycast
        Vector p, d;
    };
    const Case cases[] = {
        {false, {-20, 25}, {40, 0}},  // between the walls
        {false, {1, 1}, {0, 0}},      // no direction, inside a wall
        {true, {1, 1}, {0, 0}},
        {true, {10, 0}, {1, 0}},  // a point outside every body
    };
    for (const Case& c : cases) {
        const RaycastHit hit = c.entry ? FindEntryPoint(c.p, c.d) : Raycast(c.p, c.d);
        EXPECT_EQ(hit.body, nullptr) << c.entry << " " << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit.edge, -1);
        EXPECT_EQ(hit.t, 1.0f);
        EXPECT_EQ(hit.point, c.p + c.d);
    }
}

TEST_F(QueryFixture, NearerWallWinsWhateverTheCreationOrder)
{
    for (bool nearFirst : {true, false}) {
        World w;
        PhysicsBody* nearWall = nullptr;
        if (nearFirst)
            nearWall = &w.Square(20, 0, 10, 0);
        w.Square(60, 0, 10, 0);
        if (!nearFirst)
            nearWall = &w.Square(20, 0, 10, 0);
        w.Step(0.0f);
        const RaycastHit hit = Raycast(Vector(0, 0, 0), Vector(100, 0, 0));
        EXPECT_EQ(hit.body, nearWall) << nearFirst;
        EXPECT_EQ(hit.edge, 3) << nearFirst;  // the left edge, facing the ray
        EXPECT_FLOAT_EQ(hit.t, 0.15f) << nearFirst;
        EXPECT_FLOAT_EQ(hit.point.x, 15.0f) << nearFirst;
    }
}

TEST_F(QueryFixture, CircleHitsAndMisses)
{
    PhysicsBody& ball = world.Circle(10, 0, 2, 1);
    Settle();
    struct Case {
        Vector o, d;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {{0, 0}, {20, 0}, true, 0.4f},    // enters at x 8
        {{20, 0}, {-20, 0}, true, 0.4f},  // from the other side, enters at x 12
        {{10, 0}, {20, 0}, false, 1},     // starts inside: the first crossing lies behind
        {{0, 5}, {20, 0}, false, 1},      // passes above
        {{0, 0}, {5, 0}, false, 1},       // stops short
    };
    for (const Case& c : cases) {
        const RaycastHit hit = Raycast(c.o, c.d);
        EXPECT_EQ(hit.body, c.hit ? &ball : nullptr) << c.o.x << "->" << c.d.x;
        EXPECT_FLOAT_EQ(hit.t, c.t) << c.o.x << "->" << c.d.x;
        EXPECT_EQ(hit.edge, -1);
    }
}

TEST_F(QueryFixture, GrazingTheBoundingCircleSkipsThePolygon)
{
    PhysicsBody& diamond = world.Add(std::make_unique<PhysicsBody>(DiamondMesh(), convexMesh, 0.0f, 0.0f), 0, 0, 1);
    Settle();
    // The diamond's top corner lies on its bounding circle: a segment along y = 1 only grazes it.
    EXPECT_EQ(Raycast(Vector(-5, 1, 0), Vector(10, 0, 0)).body, nullptr);
    const RaycastHit through = Raycast(Vector(-5, 0.5f, 0), Vector(10, 0, 0));
    EXPECT_EQ(through.body, &diamond);
    EXPECT_EQ(through.edge, 3);
    EXPECT_FLOAT_EQ(through.t, 0.45f);
}

TEST_F(QueryFixture, SkipsDisabledShapelessAndFilteredBodies)
{
    PhysicsBody& disabled = world.Square(20, 0, 10, 0);
    PhysicsBody& shapeless = world.Square(40, 0, 10, 0);
    shapeless.colliderID = -1;
    PhysicsBody& filtered = world.Square(60, 0, 10, 0);
    filtered.SetMask(FindCollisionGroup("c"));
    PhysicsBody& last = world.Square(80, 0, 10, 0);
    Settle();
    disabled.enabled = false;
    const Vector o(0, 0, 0), d(100, 0, 0);
    EXPECT_EQ(Raycast(o, d).body, &filtered);
    EXPECT_EQ(Raycast(o, d, FindCollisionGroup("b")).body, &last);  // "b" ignores "c"
    EXPECT_EQ(Raycast(o, d, FindCollisionGroup("a")).body, &filtered);
}

TEST_F(QueryFixture, EntryPointLiesOnTheFaceThePointCameThrough)
{
    PhysicsBody& wall = world.Square(0, 0, 10, 0);
    Settle();
    struct Case {
        Vector p, d;
        int edge;
        Vector entry;
    };
    const Case cases[] = {
        {{2, 1}, {1, 0}, 3, {-5, 1}},      // moving right: came in through the left face
        {{2, 1}, {-2, 0}, 1, {5, 1}},      // moving left: the right face
        {{-1, 3}, {0, -1}, 0, {-1, 5}},    // moving down: the top face
        {{4, 4}, {1, 2}, 2, {-0.5f, -5}},  // slanting: back through the bottom, not the left
    };
    for (const Case& c : cases) {
        const RaycastHit hit = FindEntryPoint(c.p, c.d);
        EXPECT_EQ(hit.body, &wall) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit.edge, c.edge) << c.p.x << "," << c.p.y;
        EXPECT_LT(hit.t, 0.0f);
        EXPECT_NEAR(hit.point.x, c.entry.x, 1e-5) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(hit.point.y, c.entry.y, 1e-5) << c.p.x << "," << c.p.y;
    }
}

TEST_F(QueryFixture, EntryIntoCircleNeedsTheCrossingOnTheSegment)
{
    PhysicsBody& ball = world.Circle(0, 0, 2, 1);
    Settle();
    // Inside the circle the first crossing lies behind the point, so it is not within 0..1.
    EXPECT_EQ(FindEntryPoint(Vector(1, 0, 0), Vector(1, 0, 0)).body, nullptr);
    // On the rim, facing in: the crossing is the point itself.
    const RaycastHit rim = FindEntryPoint(Vector(-2, 0, 0), Vector(1, 0, 0));
    EXPECT_EQ(rim.body, &ball);
    EXPECT_FLOAT_EQ(rim.t, 0.0f);
}
