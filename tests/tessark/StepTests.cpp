#include <algorithm>

#include <gtest/gtest.h>

#include "TessarkTestSupport.h"

using namespace Tessark;
using namespace TessarkTest;

namespace {

struct StepFixture : ::testing::Test {
    World world;
    void SetUp() override { RegisterTestGroups(); }
};

}  // namespace

TEST_F(StepFixture, LongFrameIsClampedToHalfASecond)
{
    PhysicsBody& body = world.Circle(0, 0, 1, 1);
    body.velocity = Vector(10, -4, 2);
    world.Step(2.0f);
    EXPECT_EQ(body.position, Vector(5, -2, 1));
}

TEST_F(StepFixture, VelocityAlongZCountsAsRest)
{
    PhysicsBody& body = world.Circle(0, 0, 1, 1);
    body.velocity = Vector(0, 0, 5);
    world.Step(0.25f, 4);
    EXPECT_FLOAT_EQ(body.restTime, 1.0f);
    EXPECT_FLOAT_EQ(body.position.z, 5.0f);
    body.velocity = Vector(0.5f, 0, 0);
    world.Step(0.25f);
    EXPECT_EQ(body.restTime, 0.0f);
}

// Two unit circles one unit apart: the separation is one unit, split by mass.
TEST_F(StepFixture, MassSharesSplitTheSeparation)
{
    struct Case {
        float m1, m2;
        float firstX, secondX;
        int contactsEach;
    };
    const Case cases[] = {
        {1, 3, -0.75f, 1.25f, 2},  // the first takes m2 / (m1 + m2)
        {3, 1, -0.25f, 1.75f, 2}, {1, 1, -0.5f, 1.5f, 2},
        {0, 3, 0.0f, 2.0f, 2},                            // an immovable first: only the second moves
        {3, 0, -1.0f, 1.0f, 2},   {0, 0, 0.0f, 1.0f, 0},  // two immovable bodies never touch
    };
    for (const Case& c : cases) {
        World w;
        PhysicsBody& a = w.Circle(0, 0, 1, c.m1);
        PhysicsBody& b = w.Circle(1, 0, 1, c.m2);
        w.Step(0.1f);
        EXPECT_FLOAT_EQ(a.position.x, c.firstX) << c.m1 << "/" << c.m2;
        EXPECT_FLOAT_EQ(b.position.x, c.secondX) << c.m1 << "/" << c.m2;
        // Both awake: tested once from each side, and the second test finds them exactly touching.
        EXPECT_EQ(w.contacts[0], c.contactsEach) << c.m1 << "/" << c.m2;
        EXPECT_EQ(w.contacts[1], c.contactsEach) << c.m1 << "/" << c.m2;
    }
}

TEST_F(StepFixture, CoincidentCirclesPartAlongY)
{
    PhysicsBody& a = world.Circle(3, 3, 1, 1);
    PhysicsBody& b = world.Circle(3, 3, 1, 1);
    world.Step(0.1f);
    EXPECT_EQ(a.position, Vector(3, 4, 0));
    EXPECT_EQ(b.position, Vector(3, 2, 0));
}

// Groups: "a" overlaps "b", "a" is solid with "c", "b" ignores "c", nothing meets its own group.
TEST_F(StepFixture, GroupsDecideBetweenNothingOverlapAndSolid)
{
    const int a = FindCollisionGroup("a"), b = FindCollisionGroup("b"), c = FindCollisionGroup("c");
    struct Case {
        int mask1, mask2;
        bool moved;
        int contactsEach;
    };
    const Case cases[] = {
        {a, b, false, 2}, {b, a, false, 2}, {a, c, true, 2},   {b, c, false, 0}, {a, a, false, 0},
        {-1, b, true, 2}, {c, -1, true, 2}, {-1, -1, true, 2}, {a, 12, true, 2},  // a mask with no row acts as none
    };
    for (const Case& cs : cases) {
        World w;
        PhysicsBody& first = w.Circle(0, 0, 1, 1);
        PhysicsBody& second = w.Circle(1, 0, 1, 1);
        first.SetMask(cs.mask1);
        second.SetMask(cs.mask2);
        w.Step(0.1f);
        EXPECT_EQ(first.position.x != 0.0f, cs.moved) << cs.mask1 << "/" << cs.mask2;
        EXPECT_EQ(w.contacts[0], cs.contactsEach) << cs.mask1 << "/" << cs.mask2;
        EXPECT_EQ(w.contacts[1], cs.contactsEach) << cs.mask1 << "/" << cs.mask2;
    }
}

TEST_F(StepFixture, DisabledBodyIsNeitherMovedNorTestedButFinishes)
{
    PhysicsBody& active = world.Circle(0, 0, 1, 1);
    PhysicsBody& disabled = world.Circle(1, 0, 1, 1);
    int finished = 0;
    disabled.postStep = [&finished] { ++finished; };
    disabled.enabled = false;
    disabled.velocity = Vector(5, 0, 0);
    world.Step(0.1f, 3);
    EXPECT_EQ(disabled.position, Vector(1, 0, 0));
    EXPECT_EQ(active.position, Vector(0, 0, 0));
    EXPECT_EQ(world.contacts[0], 0);
    EXPECT_EQ(world.contacts[1], 0);
    EXPECT_EQ(finished, 3);
}

TEST_F(StepFixture, BodyWithoutPreStepTouchesNothing)
{
    PhysicsBody& hooked = world.Circle(0, 0, 1, 1);
    PhysicsBody& bare = world.Circle(1, 0, 1, 1);
    bare.preStep = nullptr;
    world.Step(0.1f);
    EXPECT_FALSE(bare.touchable);
    EXPECT_TRUE(hooked.touchable);
    EXPECT_EQ(hooked.position, Vector(0, 0, 0));
    EXPECT_EQ(world.contacts[0] + world.contacts[1], 0);
}

TEST_F(StepFixture, SleepingBodiesStartNoTestsAndWakeWhenReached)
{
    PhysicsBody& resting = world.Circle(0, 0, 1, 1);
    PhysicsBody& other = world.Circle(10, 0, 1, 1);
    world.Step(0.5f, 2);
    EXPECT_GE(resting.restTime, 1.0f);
    EXPECT_GE(other.restTime, 1.0f);

    // Both asleep and placed overlapping: neither starts a test, so nothing happens.
    other.position = Vector(1, 0, 0);
    world.Step(0.1f);
    EXPECT_EQ(world.contacts[0] + world.contacts[1], 0);
    EXPECT_EQ(other.position, Vector(1, 0, 0));

    // A test started by a moving body wakes the sleeper.
    other.velocity = Vector(0.01f, 0, 0);
    world.Step(0.1f);
    EXPECT_EQ(resting.restTime, 0.0f);
    EXPECT_GT(world.contacts[0], 0);
    EXPECT_LT(resting.position.x, 0.0f);
}

TEST_F(StepFixture, SolidSquaresSeparateAndCarryTheirPolygons)
{
    PhysicsBody& a = world.Square(0, 0, 1, 1);
    PhysicsBody& b = world.Square(0.75f, 0, 1, 1);
    world.Step(0.1f);
    EXPECT_EQ(a.position.x, -0.125f);
    EXPECT_EQ(b.position.x, 0.875f);
    EXPECT_EQ(a.worldMesh.vertices[1].x, 0.375f);
    EXPECT_EQ(b.worldMesh.vertices[0].x, 0.375f);
    EXPECT_EQ(world.contacts[0], 2);
}

// A unit circle overlapping a wall square of side 10 centred at the origin by 0.5, created in either order.
TEST_F(StepFixture, CircleIsPushedOutOfWallWhicheverComesFirst)
{
    for (bool wallFirst : {false, true}) {
        World w;
        PhysicsBody* wall = nullptr;
        PhysicsBody* ball = nullptr;
        if (wallFirst)
            wall = &w.Square(0, 0, 10, 0);
        ball = &w.Circle(5.5f, 1, 1, 1);
        if (!wallFirst)
            wall = &w.Square(0, 0, 10, 0);
        w.Step(0.1f);
        EXPECT_FLOAT_EQ(ball->position.x, 6.0f) << wallFirst;
        EXPECT_FLOAT_EQ(ball->position.y, 1.0f) << wallFirst;
        EXPECT_EQ(wall->position, Vector(0, 0, 0)) << wallFirst;
    }
}

TEST_F(StepFixture, MovableSquareIsPushedByCircleFromEitherSide)
{
    for (bool squareFirst : {false, true}) {
        World w;
        PhysicsBody* square = nullptr;
        if (squareFirst)
            square = &w.Square(0, 0, 2, 1);
        PhysicsBody& ball = w.Circle(1.5f, 0, 1, 1);
        if (!squareFirst)
            square = &w.Square(0, 0, 2, 1);
        w.Step(0.1f);
        // 0.5 deep, shared equally; the polygon moves with its body.
        EXPECT_FLOAT_EQ(square->position.x, -0.25f) << squareFirst;
        EXPECT_FLOAT_EQ(ball.position.x, 1.75f) << squareFirst;
        EXPECT_FLOAT_EQ(square->worldMesh.center.x, -0.25f) << squareFirst;
    }
}

TEST_F(StepFixture, ZeroScaleKeepsThePlaceAndTheShape)
{
    PhysicsBody& square = world.Square(7, -3, 1, 0);
    square.preStep = [&square] { square.matrix = ScaleAt(7, -3, 0); };
    world.Step(0.1f);
    EXPECT_EQ(square.matrix.m[0][0], 1.0f);
    EXPECT_EQ(square.matrix.m[1][1], 1.0f);
    EXPECT_EQ(square.matrix.m[0][2], 7.0f);
    EXPECT_EQ(square.matrix.m[1][2], -3.0f);
    EXPECT_EQ(square.boundsCenter, Vector(7, -3, 0));
    EXPECT_EQ(square.boundsSize, Vector(1, 1, 0));
}

TEST_F(StepFixture, PolygonWithoutMeshTouchesNothing)
{
    for (int badID : {-1, 9999}) {
        World w;
        PhysicsBody& broken = w.Square(0, 0, 1, 1);
        broken.colliderID = badID;
        PhysicsBody& ball = w.Circle(0.2f, 0, 1, 1);
        w.Step(0.1f);
        EXPECT_TRUE(broken.worldMesh.vertices.empty());
        EXPECT_EQ(ball.position, Vector(0.2f, 0, 0)) << badID;
        EXPECT_EQ(w.contacts[0] + w.contacts[1], 0) << badID;
    }
}

TEST_F(StepFixture, UnknownShapeKindBehavesAsCircle)
{
    PhysicsBody& odd = world.Circle(0, 0, 1, 1);
    odd.type = 2;
    PhysicsBody& ball = world.Circle(1, 0, 1, 1);
    world.Step(0.1f);
    EXPECT_EQ(odd.boundsSize, Vector(2, 2, 0));
    EXPECT_FLOAT_EQ(odd.position.x, -0.5f);
    EXPECT_FLOAT_EQ(ball.position.x, 1.5f);
}

TEST_F(StepFixture, BodiesLeaveTheWorldWithTheirOwner)
{
    const size_t before = BodyList.size();
    {
        World w;
        w.Circle(0, 0, 1, 1);
        w.Square(0, 0, 1, 1);
        EXPECT_EQ(BodyList.size(), before + 2);
        EXPECT_EQ(BodyList.back(), w.bodies[1].get());
    }
    EXPECT_EQ(BodyList.size(), before);
    PhysicsBody named("SquareMesh", convexMesh, 0, 0);
    EXPECT_EQ(named.colliderID, SquareMesh());
    PhysicsBody unnamed("NoSuchMesh", convexMesh, 0, 0);
    EXPECT_EQ(unnamed.colliderID, -1);
    EXPECT_EQ(unnamed.polygon, &unnamed.worldMesh);
    EXPECT_NE(unnamed.node->region, nullptr);
}

// A small level stepped at 10 frames a second, checked against positions worked out by hand.
//  - ball A (r 5) runs right at 30/s into a wall square of side 10 centred at (50, 0): its box lags a
//    frame behind, so it first sinks in at x 42 (frame 14), is put back on the wall face at 40 (frame 15)
//    and stays there while its velocity keeps pushing;
//  - ball B (r 1, mass 1) runs up at 10/s into ball C (r 1, mass 1) resting at (-100, 0): B reaches
//    touching at frame 48, but its box is a frame behind, so the first push comes at frame 49; from then
//    on each frame's 1 unit of overlap is shared equally, 0.5 per frame for both.
TEST_F(StepFixture, SmallSceneFollowsHandWorkedPositions)
{
    PhysicsBody& a = world.Circle(0, 0, 5, 1);
    a.velocity = Vector(30, 0, 0);
    world.Square(50, 0, 10, 0);
    PhysicsBody& b = world.Circle(-100, -50, 1, 1);
    b.velocity = Vector(0, 10, 0);
    PhysicsBody& c = world.Circle(-100, 0, 1, 1);

    struct Check {
        int frame;
        float ax, by, cy;
    };
    const Check checks[] = {{13, 39, -37, 0}, {14, 42, -36, 0},      {15, 40, -35, 0}, {16, 40, -34, 0},
                            {48, 40, -2, 0},  {49, 40, -1.5f, 0.5f}, {50, 40, -1, 1},  {60, 40, 4, 6}};
    int frame = 0;
    for (const Check& check : checks) {
        world.Step(0.1f, check.frame - frame);
        frame = check.frame;
        EXPECT_NEAR(a.position.x, check.ax, 1e-4) << "frame " << frame;
        EXPECT_EQ(a.position.y, 0.0f) << "frame " << frame;
        EXPECT_NEAR(b.position.y, check.by, 1e-4) << "frame " << frame;
        EXPECT_NEAR(c.position.y, check.cy, 1e-4) << "frame " << frame;
        EXPECT_EQ(b.position.x, -100.0f) << "frame " << frame;
    }
    EXPECT_EQ(c.velocity, Vector(0, 0, 0));  // contacts never change velocities
    EXPECT_EQ(a.velocity, Vector(30, 0, 0));
}

// Gameplay makes bodies from contact handlers (a killed enemy drops a pickup) and may end some: the
// step carries on over the changed list, and the tree takes the new bodies once the step is over
// (taking them at once would grow the very entry list the running query reads).
TEST_F(StepFixture, BodiesMadeAndEndedDuringTheStep)
{
    PhysicsBody& a = world.Circle(0, -300, 1, 1);
    world.Circle(0.5f, -300, 1, 1);
    // A long list across the root's centre line, so that the query of a reads it in several chunks.
    for (int i = 0; i < 70; ++i)
        world.Circle(0, -200 + 6.0f * i, 1, 0);
    std::unique_ptr<PhysicsBody> doomed = std::make_unique<PhysicsBody>(SquareMesh(), circle, 1.0f, 1.0f);
    doomed->preStep = [] {};
    std::vector<std::unique_ptr<PhysicsBody>> drops;
    const size_t before = BodyList.size();
    a.onContact = [&](PhysicsBody&, int, Vector) {
        for (int i = 0; i < 40; ++i)
            drops.push_back(std::make_unique<PhysicsBody>(SquareMesh(), circle, 1.0f, 1.0f));
        doomed.reset();
        return true;
    };
    world.Step(0.1f);
    ASSERT_EQ(drops.size(), 80u);  // the pair was tested from both sides
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(BodyList.size(), before + 80 - 1);
    EXPECT_EQ(std::count(BodyList.begin(), BodyList.end(), nullptr), 0);
    for (const auto& drop : drops) {
        ASSERT_NE(drop->node->region, nullptr);
        EXPECT_EQ(std::count(drop->node->region->entries.begin(), drop->node->region->entries.end(), drop->node.get()),
                  1);
    }
    a.onContact = nullptr;
    world.Step(0.1f);
    drops.clear();
    EXPECT_EQ(BodyList.size(), before - 1);
}

// The step's picture of the tree grows with the world; once the world has emptied (a level ended) it
// does not keep the largest level's size for the next one.
TEST(StepIndex, GivesItsMemoryBackWhenTheWorldEmpties)
{
    RegisterTestGroups();
    size_t small = 0, large = 0;
    {
        World world;
        for (int i = 0; i < 10; ++i)
            world.Circle(static_cast<float>(i) * 30.0f, 0.0f, 5.0f, 1.0f);
        StepWorld(0.016f);
        small = StepIndexBytes();
    }
    EXPECT_EQ(StepIndexBytes(), 0u);
    {
        World world;
        for (int i = 0; i < 5000; ++i)
            world.Circle(static_cast<float>(i % 100) * 30.0f, static_cast<float>(i / 100) * 30.0f, 5.0f, 1.0f);
        StepWorld(0.016f);
        large = StepIndexBytes();
        EXPECT_GT(large, 50 * small);
    }
    EXPECT_EQ(StepIndexBytes(), 0u);
    World world;
    for (int i = 0; i < 10; ++i)
        world.Circle(static_cast<float>(i) * 30.0f, 0.0f, 5.0f, 1.0f);
    StepWorld(0.016f);
    // The tree keeps the Regions the large world split, which the picture walks; its entries are few.
    EXPECT_GT(StepIndexBytes(), 0u);
    EXPECT_LT(StepIndexBytes(), large / 10);
    // Ended from inside a step, the last bodies leave with the step's end, and so does the picture.
    PhysicsBody* last = world.bodies.back().get();
    last->postStep = [&world] { world.bodies.clear(); };
    StepWorld(0.016f);
    EXPECT_TRUE(world.bodies.empty());
    EXPECT_EQ(StepIndexBytes(), 0u);
}

// A contact hook may change groups while the step runs: every pair is judged by the groups and the
// table as they are when its turn comes, even one whose groups ignored each other when the step began.
// The querying body (b) meets first a body of a, whose hook then lets it meet the body of c it ignored.
TEST_F(StepFixture, GroupChangedByAHookCountsFromTheNextPairOn)
{
    const int a = FindCollisionGroup("a"), b = FindCollisionGroup("b"), c = FindCollisionGroup("c");
    struct Case {
        const char* change;
        int lateMask;       // the third body's mask after the hook
        bool overlapTable;  // the hook makes b overlap c in the table
    };
    const Case cases[] = {{"the third body joins a", a, false}, {"b overlaps c", c, true}};
    for (const Case& cs : cases) {
        World w;
        PhysicsBody& querying = w.Circle(0, 0, 1, 1);
        PhysicsBody& trigger = w.Circle(1.5f, 0, 1, 0);
        PhysicsBody& late = w.Circle(-1.5f, 0, 1, 1);
        querying.SetMask(b);
        trigger.SetMask(a);
        late.SetMask(c);
        trigger.onContact = [&w, &late, cs, b, c](PhysicsBody&, int, Vector) {
            ++w.contacts[1];
            late.SetMask(cs.lateMask);
            if (cs.overlapTable)
                SetInteraction(b, c, kOverlap);
            return true;
        };
        w.Step(0.1f);
        // The querying body meets both in its own turn, and each of the others again in theirs.
        EXPECT_EQ(w.contacts[0], 4) << cs.change;
        EXPECT_EQ(w.contacts[1], 2) << cs.change;
        EXPECT_EQ(w.contacts[2], 2) << cs.change;
        EXPECT_EQ(querying.position.x, 0.0f) << cs.change;
        RegisterTestGroups();
    }
}
