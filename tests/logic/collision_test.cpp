/*
 * Checks the way from collision settings to gameplay calls: group tables, contact dispatch, the
 * physics step, the component's JSON block, cloning, a loaded level and the editor panel. A
 * Collision owns a body, and its first Update installs the hooks that tie the body to the
 * Transform and to contact dispatch. Dispatch looks up the two groups and calls through the global
 * ContactFunctions, which tests fill with recorders that append to calls. Meshes, groups and that
 * table of functions are global, so the fixture prepares them before a test makes bodies and
 * empties the functions afterwards.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <json/json.h>

#include "framework/Log.h"
#include "logic/json_test_support.h"
#include "objects/Archetypes.h"
#include "objects/ComponentFactory.h"
#include "objects/GameObject.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "physics/CollisionTables.h"
#include "physics/World.h"
#include "support/imgui_test_context.h"
#include "tessark/CollisionGroups.h"
#include "tessark/ConvexMesh.h"

namespace {

// Meshes stay registered from one test to the next, so the name is looked up first and registered
// once. The corners lie at 0.5 from the centre, which makes a square of side 1 before scaling.
int SquareMesh()
{
    const int found = Tessark::FindMesh("SquareMesh");
    if (found >= 0)
        return found;
    return Tessark::RegisterMesh("SquareMesh",
                                 {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
}

// Which gameplay function ran, with which objects.
struct Call {
    std::string function;
    GameObject* first;
    GameObject* second;
};
// The handlers are plain function pointers and cannot carry a pointer to the fixture, so what they
// record has to go into a global. SetUp empties it.
std::vector<Call> calls;

template <int N>
void Record(GameObject* a, GameObject* b)
{
    // Each N gives a function of its own with its own address, and that is how one body of code
    // can tell which slot was called. N is the index into these nine names, so it must lie between
    // 0 and 8.
    static const char* const names[] = {"touch",      "bulletEnemy",     "swordEnemy", "enemyBulletPlayer",
                                        "bulletWall", "enemyBulletWall", "pickup",     "swordBoss",
                                        "bulletBoss"};
    calls.push_back({names[N], a, b});
}

void InstallRecorders()
{
    // The numbers must follow the order of the names in Record. Swapping two of them would make
    // the dispatch tests report the wrong handler.
    ContactFunctions.OnTouchHurtsPlayer = &Record<0>;
    ContactFunctions.OnBulletHitsEnemy = &Record<1>;
    ContactFunctions.OnSwordHitsEnemy = &Record<2>;
    ContactFunctions.OnEnemyBulletHitsPlayer = &Record<3>;
    ContactFunctions.OnBulletHitsWall = &Record<4>;
    ContactFunctions.OnEnemyBulletHitsWall = &Record<5>;
    ContactFunctions.OnPickup = &Record<6>;
    ContactFunctions.OnSwordHitsBoss = &Record<7>;
    ContactFunctions.OnBulletHitsBoss = &Record<8>;
}

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SquareMesh();
        BuildCollisionTables();
        // A value-initialised set of functions replaces whatever an earlier test installed, so
        // recorders run in a test only after it has called InstallRecorders.
        ContactFunctions = GameplayContactFunctions();
        calls.clear();
    }
    void TearDown() override
    {
        // The bodies go away here with their objects, so the next test's step does not meet them.
        objects.clear();
        ContactFunctions = GameplayContactFunctions();
    }

    // An object with a Collision body: a circle of the given radius, or for radius 0 its 80-unit square.
    Collision& Make(float x, float y, int mask, float radius, float mass)
    {
        // The objects are held by pointer, so the references that Make returned earlier stay valid
        // when the vector grows. They end when objects is cleared.
        objects.push_back(std::make_unique<GameObject>());
        GameObject& object = *objects.back();
        Transform& transform = *object.Get<Transform>();
        transform.position = Vector(x, y, 1);
        // The world matrix has to match the new position before the body is tied to it.
        transform.Update();
        Collision& collision = *object.Get<Collision>();
        collision.EnsureBody();
        // The radius chooses the shape: above zero gives a circle, and zero gives the mesh that a
        // fresh body already refers to, the SquareMesh.
        collision.body->type = radius > 0 ? Tessark::circle : Tessark::convexMesh;
        collision.body->radius = radius;
        collision.body->mass = mass;
        collision.body->SetMask(mask);
        // The first Update installs the body's hooks. Without them a step would not carry its
        // result back to the Transform or report contacts.
        collision.Update();
        return collision;
    }

    // One frame as the game runs it: the component pass, then the step.
    void Frame(float seconds)
    {
        // Just the transforms are updated here, since the bodies got their hooks in Make. This
        // must come before StepWorld so that the step starts from current matrices.
        for (auto& object : objects)
            object->Get<Transform>()->Update();
        StepWorld(seconds);
    }

    static Vector PositionOf(const Collision& c) { return c.owner->Find<Transform>()->position; }

    std::vector<std::unique_ptr<GameObject>> objects;
};

TEST_F(CollisionTest, GroupsAndMatrixAfterStartUp)
{
    const char* names[] = {"player",     "enemy",          "bullet", "sword",   "enemybullet",
                           "enemysword", "BGO_collidable", "UI",     "Pickups", "NoPlayersAllowed",
                           "boss",       "Table"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Tessark::CollisionGroupName(i), names[i]);
    // Numbers just outside the range, 12 and -1, give an empty name, so a caller can ask about a
    // body that has no group.
    EXPECT_EQ(Tessark::CollisionGroupName(12), "");
    EXPECT_EQ(Tessark::CollisionGroupName(-1), "");
    ASSERT_EQ(CollisionMatrix.size(), 12u);
    int nonZero = 0;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
            // The pair must give the same value from either side, because a contact can be
            // reported with either body first.
            EXPECT_EQ(CollisionMatrix[a][b], CollisionMatrix[b][a]) << a << "," << b;
            nonZero += CollisionMatrix[a][b] != 0;
        }
    // The loops visit both halves of the matrix, so a pair of two different groups adds 2 to this
    // total.
    EXPECT_EQ(nonZero, 36);
    using namespace CollisionGroup;
    struct Cell {
        int a, b, value;
    };
    // A sample of pairs with their expected values. A pair with zero does not react in the step:
    // Enemy against Enemy is zero here, and
    // BlockerStopsThePlayerOnlyAndNoneGroupIsSolidWithoutHandlers shows that two overlapping
    // enemies are not moved.
    const Cell cells[] = {{Player, Enemy, 2},
                          {Player, EnemySword, 1},
                          {Player, Pickups, 1},
                          {Enemy, Bullet, 1},
                          {Bullet, NoPlayersAllowed, 2},
                          {Boss, Sword, 1},
                          {Table, Enemy, 2},
                          {UI, Player, 0},
                          {Enemy, Enemy, 0},
                          {EnemyBullet, BGOCollidable, 2}};
    for (const Cell& c : cells)
        EXPECT_EQ(CollisionMatrix[c.a][c.b], c.value) << c.a << "," << c.b;

    BuildCollisionTables();  // a second start-up does not add groups
    EXPECT_EQ(Tessark::CollisionGroupCount(), 12);
}

TEST_F(CollisionTest, DispatchRunsTheCellOfTheTwoGroups)
{
    InstallRecorders();
    using namespace CollisionGroup;
    // ownFirst tells whether the handler gets the dispatching object as its first argument. Bullet
    // and Enemy are listed both ways, with true and then false, so the bullet comes first
    // whichever side reports the contact. For "touch" the order follows the dispatching side
    // instead, as the two Player and Enemy rows show.
    struct Case {
        int own, other;
        const char* function;  // "" for no call
        bool ownFirst;
    };
    const Case cases[] = {
        {Player, Enemy, "touch", true},
        {Enemy, Player, "touch", true},
        {EnemySword, Player, "touch", true},
        {Boss, Player, "touch", true},
        {Bullet, Enemy, "bulletEnemy", true},
        {Enemy, Bullet, "bulletEnemy", false},
        {Enemy, Sword, "swordEnemy", false},
        {Player, EnemyBullet, "enemyBulletPlayer", false},
        {BGOCollidable, Bullet, "bulletWall", false},
        {EnemyBullet, BGOCollidable, "enemyBulletWall", true},
        {Pickups, Player, "pickup", false},
        {Sword, Boss, "swordBoss", true},
        {Boss, Bullet, "bulletBoss", true},
        {Bullet, Boss, "bulletBoss", false},
        {Player, BGOCollidable, "", true},  // pushed apart, nothing else
        {Table, Enemy, "", true},
        {Player, NoPlayersAllowed, "", true},
        {Player, Player, "", true},
        {-1, Enemy, "", true},  // no group: never a handler, on either side
        {Player, -1, "", true},
    };
    for (const Case& c : cases) {
        // Two new bodies are made for each row. They lie on top of each other, but no step runs
        // here, so positions play no part and the groups alone decide.
        Collision& own = Make(0, 0, c.own, 10, 1);
        Collision& other = Make(0, 0, c.other, 10, 1);
        calls.clear();
        // The result is true for pairs without a handler too, so the return value does not say
        // whether gameplay was called.
        EXPECT_TRUE(DispatchContact(own, *other.body));
        if (*c.function == '\0') {
            EXPECT_TRUE(calls.empty()) << c.own << "," << c.other;
            continue;
        }
        // This has to stop the test if it fails, because the lines below read calls[0].
        ASSERT_EQ(calls.size(), 1u) << c.own << "," << c.other;
        EXPECT_EQ(calls[0].function, c.function) << c.own << "," << c.other;
        // The second argument of DispatchContact is a body, not a component, so a correct object
        // here also shows that the body leads back to its owner.
        EXPECT_EQ(calls[0].first, c.ownFirst ? own.owner : other.owner) << c.own << "," << c.other;
        EXPECT_EQ(calls[0].second, c.ownFirst ? other.owner : own.owner) << c.own << "," << c.other;
    }
}

TEST_F(CollisionTest, CellsCallNothingUntilGameplayFillsThemIn)
{
    // InstallRecorders is deliberately not called, so the pair has an entry in the table but no
    // gameplay function behind it. Dispatch must skip the empty slot instead of calling it, and
    // still return true from both sides.
    Collision& bullet = Make(0, 0, CollisionGroup::Bullet, 10, 1);
    Collision& enemy = Make(0, 0, CollisionGroup::Enemy, 10, 1);
    EXPECT_TRUE(DispatchContact(bullet, *enemy.body));
    EXPECT_TRUE(DispatchContact(enemy, *bullet.body));
    EXPECT_TRUE(calls.empty());
}

TEST_F(CollisionTest, StepPushesPlayerAndEnemyApartAndRunsBothCells)
{
    InstallRecorders();
    // The radii add up to 80 and the centres are 60 apart, so the circles overlap by 20. With
    // equal masses each gives way by 10, which puts them at -10 and 70, exactly touching.
    Collision& player = Make(0, 0, CollisionGroup::Player, 40, 1);
    Collision& enemy = Make(60, 0, CollisionGroup::Enemy, 40, 1);
    Frame(0.1f);
    // 20 deep, shared equally; both awake, so the pair is tested from each side.
    EXPECT_FLOAT_EQ(PositionOf(player).x, -10.0f);
    EXPECT_FLOAT_EQ(PositionOf(enemy).x, 70.0f);
    // The push must reach the world matrix too, not just the position; otherwise this frame would
    // be drawn with the old place.
    EXPECT_FLOAT_EQ(player.owner->Find<Transform>()->worldMatrix.m[0][2], -10.0f);
    // Two tests of the pair, each dispatching once for either object, make four calls. The first
    // two show the order: the player's side, then the enemy's.
    ASSERT_EQ(calls.size(), 4u);
    for (const Call& call : calls)
        EXPECT_EQ(call.function, "touch");
    EXPECT_EQ(calls[0].first, player.owner);
    EXPECT_EQ(calls[1].first, enemy.owner);
}

TEST_F(CollisionTest, BlockerStopsThePlayerOnlyAndNoneGroupIsSolidWithoutHandlers)
{
    InstallRecorders();
    // blocker is the group of the second body, with -1 for no group, and pushed tells whether the
    // mover must be moved out of it.
    struct Case {
        int mover;
        int blocker;
        bool pushed;
    };
    const Case cases[] = {
        {CollisionGroup::Player, CollisionGroup::NoPlayersAllowed, true},
        {CollisionGroup::Enemy, CollisionGroup::NoPlayersAllowed, false},
        {CollisionGroup::Enemy, -1, true},
        {CollisionGroup::Enemy, CollisionGroup::Enemy, false},
    };
    for (const Case& c : cases) {
        // StepWorld is given no list of bodies, so those of the previous row have to be destroyed
        // first, or they would take part in this step.
        objects.clear();
        calls.clear();
        Collision& mover = Make(0, 0, c.mover, 40, 1);
        // With mass 0 the blocker holds its place. The mover has no velocity, so an x other than
        // zero can come from nothing but the push.
        Make(60, 0, c.blocker, 40, 0);
        Frame(0.1f);
        EXPECT_EQ(PositionOf(mover).x != 0.0f, c.pushed) << c.mover << "," << c.blocker;
        EXPECT_TRUE(calls.empty()) << c.mover << "," << c.blocker;
    }
}

TEST_F(CollisionTest, VelocityMovesTheObjectAndTheTransformFollows)
{
    Collision& mover = Make(0, 0, CollisionGroup::Enemy, 40, 1);
    // Ten frames of 0.1 s at 100 units a second make 100 units. The body and the Transform are
    // both checked, since the step moves the first and must copy the result to the second.
    mover.velocity = Vector(100, 0, 0);
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(PositionOf(mover).x, 100.0f);
    EXPECT_FLOAT_EQ(mover.body->position.x, 100.0f);

    // Unchecked: it stops where it is, although its postStep keeps running.
    mover.body->enabled = false;
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(PositionOf(mover).x, 100.0f);
}

TEST_F(CollisionTest, ZeroScaleObjectStaysInPlace)
{
    Collision& flat = Make(300, -200, CollisionGroup::BGOCollidable, 0, 0);
    // A scale of zero would put zeros on the matrix diagonal and shrink the square to a point. The
    // body's matrix must have 1 there instead, with the position kept in the third column.
    flat.owner->Find<Transform>()->scale = Vector(0, 0, 0);
    Frame(0.1f);
    const Matrix3& m = flat.body->matrix;
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(m.m[1][1], 1.0f);
    EXPECT_EQ(m.m[0][2], 300.0f);
    EXPECT_EQ(m.m[1][2], -200.0f);
    // The Transform gets its position back from the body after the step, so a fault in the matrix
    // would show here as a jump to another place.
    EXPECT_EQ(PositionOf(flat), Vector(300, -200, 1));
}

struct ReadCase {
    const char* json;
    bool enabled;
    // The mark for the SquareMesh is -2 because -1 is itself an expected value: it is what the
    // unknown mesh name in the table gives.
    int type, mask, colliderID;  // colliderID -2: the SquareMesh index
    float mass, radius;
    Vector offset, scale;
    float rot;
    const char* printed;
};

TEST_F(CollisionTest, ReadJsonDefaultsAndChecks)
{
    Log::SetVerbose(true);  // reads progress lines
    // The rows show how members depend on each other. With no radius given, a circle gets 50 and a
    // mesh 0. Mask 11 is the last group and is kept, while 12 and -7 become -1 with a message. A
    // "local trans" that is not an object is skipped, and inside one a missing coordinate takes
    // its default: 0 for the offset and 1 for the scale.
    const ReadCase cases[] = {
        {"{}", false, 0, -1, -2, 0, 50, {0, 0}, {1, 1}, 0, ""},
        {R"({"enabled": true, "type": 1, "mass": 2, "mask": 3, "Collider": "SquareMesh"})",
         true,
         1,
         3,
         -2,
         2,
         0,
         {0, 0},
         {1, 1},
         0,
         ""},
        {R"({"type": 1, "Collider": "NoSuchMesh"})", false, 1, -1, -1, 0, 0, {0, 0}, {1, 1}, 0, ""},
        {R"({"type": 0, "radius": 12.5, "mask": 11})", false, 0, 11, -2, 0, 12.5f, {0, 0}, {1, 1}, 0, ""},
        {R"({"mask": 12})",
         false,
         0,
         -1,
         -2,
         0,
         50,
         {0, 0},
         {1, 1},
         0,
         "Collision: mask 12 names no collision group, using none\n"},
        {R"({"mask": -7})",
         false,
         0,
         -1,
         -2,
         0,
         50,
         {0, 0},
         {1, 1},
         0,
         "Collision: mask -7 names no collision group, using none\n"},
        {R"({"local trans": 0})", false, 0, -1, -2, 0, 50, {0, 0}, {1, 1}, 0, ""},
        {R"({"local trans": {"offset": {"x": 5}, "scale": {"y": 4}}})",
         false,
         0,
         -1,
         -2,
         0,
         50,
         {5, 0},
         {1, 4},
         0,
         "local trans\n"},
        {R"({"local trans": {"rot": 1.5}})", false, 0, -1, -2, 0, 50, {0, 0}, {1, 1}, 1.5f, ""},
    };
    for (const ReadCase& c : cases) {
        // A new component for each row, because ReadJson can leave earlier values in place, as the
        // next test shows for the local transform.
        Collision collision;
        ::testing::internal::CaptureStdout();
        // Output is captured around this one call, so the comparison covers exactly what reading
        // the block printed.
        collision.ReadJson(ParseJson(c.json));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.json;
        // Reading creates the body if there is none. The test must stop if that failed, since the
        // next line dereferences it.
        ASSERT_TRUE(collision.body) << c.json;
        const Tessark::PhysicsBody& body = *collision.body;
        EXPECT_EQ(body.enabled, c.enabled) << c.json;
        EXPECT_EQ(body.type, c.type) << c.json;
        EXPECT_EQ(body.mask, c.mask) << c.json;
        EXPECT_EQ(body.colliderID, c.colliderID == -2 ? SquareMesh() : c.colliderID) << c.json;
        EXPECT_FLOAT_EQ(body.mass, c.mass) << c.json;
        EXPECT_FLOAT_EQ(body.radius, c.radius) << c.json;
        EXPECT_FLOAT_EQ(collision.offset.x, c.offset.x) << c.json;
        EXPECT_FLOAT_EQ(collision.offset.y, c.offset.y) << c.json;
        EXPECT_FLOAT_EQ(collision.scale.x, c.scale.x) << c.json;
        EXPECT_FLOAT_EQ(collision.scale.y, c.scale.y) << c.json;
        EXPECT_FLOAT_EQ(collision.rot, c.rot) << c.json;
    }
}

TEST_F(CollisionTest, ReadJsonWithoutLocalTransformKeepsTheOldOne)
{
    Collision collision;
    // These values differ from the defaults that the table above expects, so a reset by ReadJson
    // could not go unnoticed.
    collision.offset = Vector(7, 8, 1);
    collision.scale = Vector(2, 3, 0);
    collision.rot = 0.5f;
    collision.ReadJson(ParseJson(R"({"type": 0})"));
    EXPECT_EQ(collision.offset, Vector(7, 8, 1));
    EXPECT_EQ(collision.scale, Vector(2, 3, 0));
    EXPECT_FLOAT_EQ(collision.rot, 0.5f);
}

TEST_F(CollisionTest, WriteJsonTextAndRoundTrip)
{
    Collision wall;
    // A fresh body is enabled and has type 1 with the SquareMesh, so the test sets just the
    // members that should differ from this.
    wall.EnsureBody();
    wall.body->mass = 3;
    wall.body->SetMask(6);
    wall.offset = Vector(0.5f, -1, 1);
    // The numbers are halves and quarters, which binary floating point holds exactly, so the
    // expected text has no rounding digits.
    wall.scale = Vector(2, 0.25f, 0);
    wall.rot = 1.5f;
    std::ostringstream out;
    wall.WriteJson(out, true, true);
    // A mesh body ends with "Collider" and a circle, as in the second text, with "radius". The
    // last member depends on the type, and so does the place where no comma may follow.
    EXPECT_EQ(out.str(), ",\n\t\t\t\"Collision\": {\n"
                         "\t\t\t\t\"enabled\": true,\n"
                         "\t\t\t\t\"local trans\": {\n"
                         "\t\t\t\t\t\"offset\": {\n\t\t\t\t\t\t\"x\": 0.5,\n\t\t\t\t\t\t\"y\": -1\n\t\t\t\t\t},\n"
                         "\t\t\t\t\t\"scale\": {\n\t\t\t\t\t\t\"x\": 2,\n\t\t\t\t\t\t\"y\": 0.25\n\t\t\t\t\t},\n"
                         "\t\t\t\t\t\"rot\": 1.5\n"
                         "\t\t\t\t},\n"
                         "\t\t\t\t\"type\": 1,\n"
                         "\t\t\t\t\"mass\": 3,\n"
                         "\t\t\t\t\"mask\": 6,\n"
                         "\t\t\t\t\"Collider\": \"SquareMesh\"\n"
                         "\t\t\t}");

    Collision ball;
    ball.ReadJson(ParseJson(R"({"enabled": false, "type": 0, "radius": 37.5, "mask": 1, "mass": 0.25})"));
    std::ostringstream flat;
    ball.WriteJson(flat, false, false);
    EXPECT_EQ(flat.str(),
              ",\"Collision\": {\"enabled\": false,\"local trans\": {\"offset\": {\"x\": 0,\"y\": 0},"
              "\"scale\": {\"x\": 1,\"y\": 1},\"rot\": 0},\"type\": 0,\"mass\": 0.25,\"mask\": 1,\"radius\": 37.5}");

    // What is written reads back to the same settings, and writes the same text again.
    for (const Collision* source : {&wall, &ball}) {
        std::ostringstream first;
        source->WriteJson(first, true, true);
        // The first character is the comma that joins the block to the members before it. Without
        // it and with braces added, the text is a complete object.
        const Json::Value file = ParseJson("{" + first.str().substr(1) + "}");
        Collision copy;
        ::testing::internal::CaptureStdout();
        copy.ReadJson(file["Collision"]);
        ::testing::internal::GetCapturedStdout();
        std::ostringstream second;
        copy.WriteJson(second, true, true);
        // Comparing the two texts covers each member that is written without listing them again
        // here.
        EXPECT_EQ(second.str(), first.str());
    }
}

TEST_F(CollisionTest, WriteJsonBeforeAnyBodyWritesTheFreshBody)
{
    // Writing must work for a component that has not been updated or read. The text shows the
    // settings of a fresh body, enabled and of type 1, unlike reading an empty block, which gives
    // a disabled body of type 0.
    Collision fresh;
    std::ostringstream out;
    fresh.WriteJson(out, false, false);
    EXPECT_NE(out.str().find("\"enabled\": true,"), std::string::npos);
    EXPECT_NE(out.str().find("\"type\": 1,\"mass\": 0,\"mask\": -1,\"Collider\": \"SquareMesh\"}"), std::string::npos);
    // Writing must not create the body as a side effect, so the component is still without one
    // afterwards.
    EXPECT_FALSE(fresh.body);
}

// Every body type writes a block that strict JSON readers accept (no comma before the closing brace)
// and that reads back to the same text; the editor's "error" type 2 has no member after the mask.
TEST_F(CollisionTest, WriteJsonOfEveryTypeIsStrictJsonAndReadsBack)
{
    const struct {
        const char* block;
        // The end of the one-line text. For types 2 and 7 the mask is the last member, so the
        // brace must follow it directly.
        const char* tail;
    } cases[] = {
        {R"({"enabled": true, "type": 1, "mask": 6, "Collider": "SquareMesh"})",
         "\"mask\": 6,\"Collider\": \"SquareMesh\"}"},
        {R"({"enabled": true, "type": 0, "mask": 1, "radius": 20})", "\"mask\": 1,\"radius\": 20}"},
        {R"({"enabled": true, "type": 2, "mask": 6})", "\"mask\": 6}"},
        {R"({"enabled": true, "type": 7, "mask": -1})", "\"mask\": -1}"},
    };
    Json::CharReaderBuilder strict;
    // The default settings of JsonCpp accept a comma before a closing brace, so the ordinary
    // reader would miss the very mistake this test looks for. The strict settings have to be in
    // place before newCharReader is called.
    Json::CharReaderBuilder::strictMode(&strict.settings_);
    const std::unique_ptr<Json::CharReader> reader(strict.newCharReader());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        Collision source;
        source.ReadJson(ParseJson(c.block));
        // Both layouts are tried because separators and line breaks are written together, and a
        // comma could be wrong in one of them alone.
        for (const bool layout : {false, true}) {
            std::ostringstream out;
            source.WriteJson(out, layout, layout);
            const std::string file = "{" + out.str().substr(1) + "}";
            Json::Value parsed;
            std::string errors;
            ASSERT_TRUE(reader->parse(file.data(), file.data() + file.size(), &parsed, &errors)) << errors << file;
            // The expected ending is given in the one-line form. In the other layout line breaks
            // and tabs stand between the members and it would not match.
            if (!layout) {
                EXPECT_NE(out.str().find(c.tail), std::string::npos) << out.str();
            }
            Collision copy;
            copy.ReadJson(parsed["Collision"]);
            std::ostringstream again;
            copy.WriteJson(again, layout, layout);
            // An unusual type such as 7 must survive reading and writing as it is, without being
            // turned into one of the known types.
            EXPECT_EQ(again.str(), out.str());
        }
    }
}

TEST_F(CollisionTest, CloneCopiesBodySettingsOnly)
{
    Collision& source = Make(10, 20, CollisionGroup::Enemy, 25, 4);
    // Everything below is set to something other than its default, so the checks on the copy can
    // tell a copied value from a fresh one.
    source.body->enabled = false;
    source.velocity = Vector(5, 5, 0);
    source.offset = Vector(1, 2, 1);
    source.scale = Vector(3, 3, 0);
    source.rot = 1;
    const std::unique_ptr<Component> made = source.Clone();
    const Collision& copy = static_cast<const Collision&>(*made);
    ASSERT_TRUE(copy.body);
    // The copy has a body of its own. With a shared body, moving one object would move the other.
    EXPECT_NE(copy.body.get(), source.body.get());
    EXPECT_EQ(copy.body->colliderID, source.body->colliderID);
    EXPECT_EQ(copy.body->type, Tessark::circle);
    EXPECT_EQ(copy.body->radius, 25.0f);
    EXPECT_EQ(copy.body->mass, 4.0f);
    EXPECT_EQ(copy.body->mask, CollisionGroup::Enemy);
    EXPECT_FALSE(copy.body->enabled);
    // Velocity and the local transform belong to the single object, so they start again at their
    // defaults: offset (0, 0, 1), scale (1, 1, 0) and no rotation.
    EXPECT_EQ(copy.velocity, Vector(0, 0, 0));
    EXPECT_EQ(copy.offset, Vector(0, 0, 1));
    EXPECT_EQ(copy.scale, Vector(1, 1, 0));
    EXPECT_EQ(copy.rot, 0.0f);
    // The hooks serve the source and its owner, so they must not be taken over. With initialised
    // false, the first Update of the copy installs its own.
    EXPECT_FALSE(copy.initialised);
    EXPECT_FALSE(copy.body->preStep);

    // CreateObject switches the copy on.
    EnableCollisionBody(made.get());
    EXPECT_TRUE(copy.body->enabled);
}

TEST_F(CollisionTest, FactoryMakesCollisionAndFirstUpdateInstallsHooks)
{
    const std::unique_ptr<Component> made = CreateComponent(ComponentType::Collision);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type, ComponentType::Collision);
    GameObject object;
    // AddComponent ties the component to the object, and Update later passes this owner on to the
    // body, so the order matters for the owner check below.
    object.AddComponent(CreateComponent(ComponentType::Collision));
    Collision& collision = *object.Find<Collision>();
    EXPECT_FALSE(collision.body);
    // The body is made here and not in the constructor, which is why it is still missing on the
    // line before.
    collision.Update();
    ASSERT_TRUE(collision.body);
    EXPECT_TRUE(collision.initialised);
    EXPECT_EQ(collision.body->owner, &object);
    EXPECT_EQ(collision.body->colliderID, SquareMesh());
    EXPECT_TRUE(collision.body->preStep && collision.body->postStep && collision.body->onContact);
}
}  // namespace

namespace {

// Through the real level loader and writer: a wall and an enemy that starts inside it.
class CollisionLevelTest : public CollisionTest {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so the base has to be called by hand. It
        // registers the mesh and the groups that the level's blocks refer to.
        CollisionTest::SetUp();
        AllocateArchetypeTable();
        ClearAllObjects();
    }
    void TearDown() override
    {
        // This undoes SetUp in reverse order: the pool objects go first, then the archetype table,
        // and the shared state of the base fixture last.
        ClearAllObjects();
        FreeArchetypeTable();
        CollisionTest::TearDown();
    }
};

TEST_F(CollisionLevelTest, LoadedLevelCollidesAndSavesItsBlocksBack)
{
    const std::string path = ::testing::TempDir() + "collision_level.json";
    // The stream is a temporary object that is destroyed at the end of this statement. That closes
    // the file, so its whole text is on disk before LoadLevel opens it.
    std::ofstream(path) << R"([
        {"Archetype": 8, "Components": {"Name": "Wall", "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 1, "y": 1}},
         "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": 6, "Collider": "SquareMesh"}}},
        {"Archetype": 1, "Components": {"Name": "Grunt", "Transform": {"pos": {"x": 60, "y": 0}, "scale": {"x": 1, "y": 1}},
         "Collision": {"enabled": true, "type": 0, "mass": 1, "mask": 1, "radius": 30,
                       "local trans": {"scale": {"x": 1, "y": 1}, "rot": 0}}}}
    ])";
    LoadLevel(path);
    // The count is checked before records 0 and 1 are used. They are expected in the order of the
    // file, the wall first.
    ASSERT_EQ(Pool.liveCount, 2);
    GameObject& wall = Pool.records[0];
    GameObject& grunt = Pool.records[1];
    ASSERT_TRUE(wall.Find<Collision>() && grunt.Find<Collision>());

    // The first component pass installs the hooks; the step then puts the grunt on the wall's face.
    UpdateAllObjects();
    StepWorld(1.0f / 60.0f);
    // The wall's square reaches 40 units from its centre and the grunt has a radius of 30, so it
    // comes to rest at 40 + 30 = 70 after starting at 60. The wall has mass 0 and takes no share
    // of the push.
    EXPECT_FLOAT_EQ(grunt.Find<Transform>()->position.x, 70.0f);
    EXPECT_FLOAT_EQ(wall.Find<Transform>()->position.x, 0.0f);

    std::ostringstream text;
    WriteLevel(text);
    const std::string saved = text.str();
    // The two blocks end differently, the mesh with its name and the circle with its radius, so
    // both forms are checked in the layout that the level writer uses.
    EXPECT_NE(saved.find("\"mask\": 6,\n\t\t\t\t\"Collider\": \"SquareMesh\"\n\t\t\t}"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"mask\": 1,\n\t\t\t\t\"radius\": 30\n\t\t\t}"), std::string::npos) << saved;
}

}  // namespace

namespace {

// The editor panel over a bare Dear ImGui context, with every node and both popups open, with and
// without a body: the library asserts on any unbalanced tree node, ID or popup.
TEST(CollisionPanel, DrawsBalancedWithEverythingOpen)
{
    // This test has no fixture behind it, so it registers the mesh and the groups itself before it
    // makes a body.
    SquareMesh();
    BuildCollisionTables();
    ImGuiTestContext imgui;

    Collision withBody;
    withBody.EnsureBody();
    withBody.body->SetMask(CollisionGroup::Boss);
    Collision withoutBody;
    // The first frame draws with the popups closed, the second opens them, and the third draws
    // again after that, so the panel's begin and end calls are tried in both conditions.
    for (int frame = 0; frame < 3; ++frame) {
        ImGui::NewFrame();
        ImGui::Begin("Editor");
        // Dear ImGui builds an ID from the label and the IDs pushed before it. The node and popup
        // states set here reach the panel only if they are stored under the same scope that the
        // panel uses when it draws.
        ImGui::PushID("Collision");
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Local Transform"), 1);
        if (frame == 1) {
            ImGui::OpenPopup("Type");
            ImGui::OpenPopup("mesk");
        }
        ImGui::PopID();
        // This applies to the next item alone, so it is repeated before the second panel.
        ImGui::SetNextItemOpen(true);
        withBody.DrawEditorPanel();
        // Both panels use the same labels in one window. A further ID keeps the second one's nodes
        // and popups apart from the first one's.
        ImGui::PushID("second");
        ImGui::SetNextItemOpen(true);
        withoutBody.DrawEditorPanel();
        ImGui::PopID();
        ImGui::End();
        ImGui::Render();
    }
    // Drawing changes nothing by itself.
    EXPECT_EQ(withBody.body->mask, CollisionGroup::Boss);
    EXPECT_EQ(withBody.body->type, Tessark::convexMesh);
    // Drawing must cope with a missing body and must not create one, just as writing the block
    // does not.
    EXPECT_FALSE(withoutBody.body);
}

}  // namespace
