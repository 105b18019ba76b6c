// Physics costs: the world step on a level-like scene and on the reception's crowd, each beside Box2D
// stepping the same scene, rays through the level scene, and path finding on a level-sized mesh, on the
// game's own meshes and beside Detour.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <json/json.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "counting_allocator.h"
#include "objects/Transform.h"
#include "physics/CollisionTables.h"
#include "physics/World.h"
#include "previous_path_search.h"
#include "tessark/CollisionGroups.h"
#include "tessark/ConvexMesh.h"
#include "tessark/NavMesh.h"
#include "tessark/PhysicsBody.h"
#include "tessark/WorldQueries.h"

namespace {

using Tessark::PhysicsBody;
using Tessark::Vector;

int SquareMesh()
{
    const int found = Tessark::FindMesh("SquareMesh");
    if (found >= 0)
        return found;
    return Tessark::RegisterMesh("SquareMesh",
                                 {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
}

// Cheap deterministic noise, so every run builds the same scene.
float Noise(unsigned i)
{
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return static_cast<float>(i & 0xffffu) / 65535.0f;
}

constexpr float kStep = 1.0f / 60.0f;

// How gameplay steers a body before every step (in the game, the behaviours and the player's controls).
enum class Steer {
    None,
    TurnBack,  // keep the velocity, reversed on an axis where the body strays more than reach from home
    Chase,     // head for the player at the speed of the planned velocity
    Circle,    // walk a circle of radius reach around home at that speed
};

// One body of a scene, engine-neutral, so that the Box2D copy is body for body the same.
struct BodyPlan {
    bool round;  // a circle, otherwise a box made from the square mesh
    Vector home;
    Vector velocity;
    float radius;         // circle
    float width, height;  // box
    float angle;          // box
    float mass;           // 0: immovable
    int group;            // the game's collision group
    Steer steer;
    float reach;
};

struct ScenePlan {
    std::vector<BodyPlan> bodies;
    int player = -1;             // the body chasers head for
    float metresPerUnit = 0.1f;  // the Box2D copy's scale, inside its advised range for moving shapes
};

float Length2(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Written on one axis so both engines share it; it does not depend on the unit of length.
float TurnBack(float offset, float velocity, float reach)
{
    return offset * velocity > reach * std::abs(velocity) ? -velocity : velocity;
}

// The velocity gameplay gives a body for the coming step, from where it is and where the player is.
Vector Steered(const BodyPlan& plan, const Vector& position, const Vector& velocity, const Vector& player)
{
    switch (plan.steer) {
    case Steer::None: return velocity;
    case Steer::TurnBack:
        return Vector(TurnBack(position.x - plan.home.x, velocity.x, plan.reach),
                      TurnBack(position.y - plan.home.y, velocity.y, plan.reach), 0);
    case Steer::Chase: {
        const Vector to = player - position;
        const float distance = Length2(to);
        return distance > 1e-3f ? to * (Length2(plan.velocity) / distance) : Vector();
    }
    case Steer::Circle: {
        const Vector out = position - plan.home;
        const float r = std::max(Length2(out), 1e-3f);
        const float speed = Length2(plan.velocity);
        // Along the circle, drawn back onto it in about a second when pushed off.
        return Vector(-out.y, out.x, 0) * (speed / r) + out * ((plan.reach - r) / r);
    }
    }
    return velocity;
}

// The level-like scene: one body per 10 x 10 cell, so the scene grows in area with its body count and
// keeps its density; 10000 bodies fill the whole tree. A third are wall squares (asleep after a second),
// the rest move inside their home cell: enemy circles, enemy squares and fast bullets.
constexpr float kRoam = 4.0f;  // how far a mover strays from its cell's centre

// The side of the square of cells that holds count bodies.
int SideOf(int count)
{
    int side = 1;
    while (side * side < count)
        ++side;
    return side;
}

BodyPlan PlanLevelBody(int i, const Vector& home)
{
    const float kind = Noise(static_cast<unsigned>(i));
    const float angle = 6.2831853f * Noise(static_cast<unsigned>(i) + 7919u);
    const Vector heading(std::cos(angle), std::sin(angle), 0);
    if (kind < 0.33f)
        return {false, home, Vector(), 0, 9, 9, 0, 0.0f, CollisionGroup::BGOCollidable, Steer::None, 0};
    if (kind < 0.73f)
        return {true, home, heading * 20.0f, 3, 0, 0, 0, 1.0f, CollisionGroup::Enemy, Steer::TurnBack, kRoam};
    if (kind < 0.88f)
        return {false, home, heading * 15.0f, 0, 5, 5, 0, 2.0f, CollisionGroup::Enemy, Steer::TurnBack, kRoam};
    return {true, home, heading * 150.0f, 1, 0, 0, 0, 0.1f, CollisionGroup::Bullet, Steer::TurnBack, kRoam};
}

ScenePlan PlanLevel(int count)
{
    const int side = SideOf(count);
    const float cell = 10.0f;
    const float origin = -0.5f * cell * static_cast<float>(side);
    ScenePlan plan;
    plan.bodies.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Vector home(origin + cell * (static_cast<float>(i % side) + 0.5f),
                          origin + cell * (static_cast<float>(i / side) + 0.5f), 0);
        plan.bodies.push_back(PlanLevelBody(i, home));
    }
    // Box2D moves a body at most 2 m per step, which a bullet at 150 units/s would pass at one metre per
    // unit: the copy is built at a tenth of the size (sizes, positions and speeds alike).
    plan.metresPerUnit = 0.1f;
    return plan;
}

// The reception at its worst: its walls, furniture and doors as the level file places them, the knight
// walking a small circle on the open floor, 50 enemies closing in on him from all sides and 200 enemy
// shots crossing the floor (turning back at its edge instead of ending on a wall, so the scene keeps its
// load). Enemies pass through each other and through the shots; they press on the knight, who is solid
// with them, with the shots and with the walls. Sizes, masses and speeds are the archetypes'.
constexpr int kCrowdEnemies = 50;
constexpr int kCrowdShots = 200;
const Vector kCrowdFloor(-300, -200, 0);

// Walls, furniture and doors: every object of the level file with a collision block. False when the
// file cannot be read.
bool PlanReceptionWalls(ScenePlan& plan)
{
    std::ifstream file("../Quorlin/json files/reception.json");
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!file || !Json::parseFromStream(builder, file, &root, &errors) || !root.isArray())
        return false;
    for (const Json::Value& element : root) {
        const Json::Value& components = element["Components"];
        if (!components.isMember("Collision") || !components.isMember("Transform"))
            continue;
        const Json::Value& collision = components["Collision"];
        const Json::Value& transform = components["Transform"];
        const Json::Value& local = collision["local trans"];
        BodyPlan body{};
        body.home = Vector(transform["pos"]["x"].asFloat(), transform["pos"]["y"].asFloat(), 0);
        body.round = collision["type"].asInt() == 0;
        body.radius = collision.get("radius", 0.0f).asFloat();
        body.width = transform["scale"]["x"].asFloat() * kUnitsPerScale * local["scale"].get("x", 1.0f).asFloat();
        body.height = transform["scale"]["y"].asFloat() * kUnitsPerScale * local["scale"].get("y", 1.0f).asFloat();
        body.angle = transform["rot"].asFloat() + local.get("rot", 0.0f).asFloat();
        body.mass = collision["mass"].asFloat();
        body.group = collision["mask"].asInt();
        body.steer = Steer::None;
        plan.bodies.push_back(body);
    }
    return !plan.bodies.empty();
}

ScenePlan PlanCrowd()
{
    ScenePlan plan;
    if (!PlanReceptionWalls(plan))
        return plan;
    plan.player = static_cast<int>(plan.bodies.size());
    plan.bodies.push_back({true, kCrowdFloor + Vector(120, 0, 0), Vector(0, 60, 0), 55, 0, 0, 0, 1.0f,
                           CollisionGroup::Player, Steer::Circle, 120});
    plan.bodies.back().home = kCrowdFloor;
    for (int i = 0; i < kCrowdEnemies; ++i) {
        const float a = 0.61803f * static_cast<float>(i) * 6.2831853f;
        const float r = 250.0f + 30.0f * static_cast<float>(i % 10);
        const Vector at = kCrowdFloor + Vector(r * std::cos(a), r * std::sin(a), 0);
        plan.bodies.push_back({true, at, Vector(150, 0, 0), 55, 0, 0, 0, 1.0f, CollisionGroup::Enemy, Steer::Chase, 0});
    }
    for (int i = 0; i < kCrowdShots; ++i) {
        const unsigned seed = 7717u + 5u * static_cast<unsigned>(i);
        const Vector at = kCrowdFloor + Vector(900.0f * (Noise(seed) - 0.5f), 700.0f * (Noise(seed + 1u) - 0.5f), 0);
        const float a = 6.2831853f * Noise(seed + 2u);
        BodyPlan shot{true,
                      at,
                      Vector(std::cos(a), std::sin(a), 0) * 300.0f,
                      15,
                      0,
                      0,
                      0,
                      0.01f,
                      CollisionGroup::EnemyBullet,
                      Steer::TurnBack,
                      450};
        shot.home = kCrowdFloor;
        plan.bodies.push_back(shot);
    }
    // Knights and enemies are 110 units across: a hundredth of a metre per unit keeps them near a metre.
    plan.metresPerUnit = 0.01f;
    return plan;
}

// Contact reports the hooks received. Each body meets its partners in its own turn of the step, so a
// pair still touching is tested from both sides, and each test reports to both bodies: about four
// reports per touching pair.
size_t contactReports = 0;

struct TessarkScene {
    std::vector<std::unique_ptr<PhysicsBody>> bodies;

    explicit TessarkScene(const ScenePlan& plan)
    {
        bodies.reserve(plan.bodies.size());
        for (const BodyPlan& body : plan.bodies)
            AddBody(body);
        const PhysicsBody* player = plan.player >= 0 ? bodies[plan.player].get() : nullptr;
        for (size_t i = 0; i < bodies.size(); ++i) {
            PhysicsBody* b = bodies[i].get();
            const BodyPlan& p = plan.bodies[i];
            const Tessark::Matrix3 shape = b->matrix;
            // Like the Collision component: the polygon follows the position, gameplay sets the velocity.
            b->preStep = [b, p, shape, player] {
                b->matrix = shape;
                b->matrix.m[0][2] = b->position.x;
                b->matrix.m[1][2] = b->position.y;
                b->velocity = Steered(p, b->position, b->velocity, player ? player->position : Vector());
            };
            b->onContact = [](PhysicsBody&, int, Vector) {
                ++contactReports;
                return true;
            };
        }
    }

    void AddBody(const BodyPlan& plan)
    {
        auto body = std::make_unique<PhysicsBody>(SquareMesh(), plan.round ? Tessark::circle : Tessark::convexMesh,
                                                  plan.round ? plan.radius : 0.0f, plan.mass);
        if (!plan.round) {
            const float c = std::cos(plan.angle), s = std::sin(plan.angle);
            body->matrix.m[0][0] = c * plan.width;
            body->matrix.m[0][1] = -s * plan.height;
            body->matrix.m[1][0] = s * plan.width;
            body->matrix.m[1][1] = c * plan.height;
        }
        body->SetMask(plan.group);
        body->position = plan.home;
        body->velocity = plan.velocity;
        bodies.push_back(std::move(body));
    }
};

// The same scene in Box2D 2.4, stepped the way a game built on it would: gameplay sets each mover's
// velocity every frame, immovable bodies are static bodies, shots are bullet bodies, nothing rotates
// (Tessark bodies never do), no gravity, no friction, no restitution.
// Movers are either dynamic, with Box2D's contacts and solver doing the work Tessark's step does, or
// kinematic: Box2D then makes no contacts for them at all (a kinematic body meets only dynamic ones), and
// what is left of its step (moving the bodies, keeping its tree and finding the pairs its tree reports)
// is a lower bound for any engine that does the same step with contacts.
enum class Box2DMovers { Kinematic, Dynamic };

// Pairs of groups that overlap without pushing: the contact is found and reported, then left unsolved.
class OverlapOnly : public b2ContactListener {
public:
    void PreSolve(b2Contact* contact, const b2Manifold*) override
    {
        const int a = static_cast<int>(contact->GetFixtureA()->GetUserData().pointer);
        const int b = static_cast<int>(contact->GetFixtureB()->GetUserData().pointer);
        if (Tessark::InteractionOf(a, b) == Tessark::kOverlap)
            contact->SetEnabled(false);
    }
};

struct Box2DScene {
    struct Mover {
        b2Body* body;
        BodyPlan plan;
        Vector velocity;  // the steering velocity in units, which contacts do not change
    };
    b2World world{b2Vec2(0.0f, 0.0f)};
    OverlapOnly overlapOnly;
    std::vector<Mover> movers;
    b2Body* player = nullptr;
    float metresPerUnit;

    Box2DScene(const ScenePlan& plan, Box2DMovers kind) : metresPerUnit(plan.metresPerUnit)
    {
        world.SetContactListener(&overlapOnly);
        for (size_t i = 0; i < plan.bodies.size(); ++i) {
            b2Body* body = AddBody(plan.bodies[i], kind);
            if (static_cast<int>(i) == plan.player)
                player = body;
        }
    }

    b2Vec2 Metres(const Vector& v) const { return b2Vec2(v.x * metresPerUnit, v.y * metresPerUnit); }
    Vector Units(const b2Vec2& v) const { return Vector(v.x / metresPerUnit, v.y / metresPerUnit, 0); }

    b2Body* AddBody(const BodyPlan& plan, Box2DMovers kind)
    {
        const bool immovable = plan.mass == 0.0f;
        b2BodyDef definition;
        definition.type = immovable                        ? b2_staticBody
                          : kind == Box2DMovers::Kinematic ? b2_kinematicBody
                                                           : b2_dynamicBody;
        definition.position = Metres(plan.home);
        definition.linearVelocity = Metres(plan.velocity);
        definition.fixedRotation = true;
        definition.bullet = plan.group == CollisionGroup::Bullet || plan.group == CollisionGroup::EnemyBullet;
        b2Body* body = world.CreateBody(&definition);

        b2CircleShape circle;
        circle.m_radius = plan.radius * metresPerUnit;
        b2PolygonShape box;
        box.SetAsBox(0.5f * plan.width * metresPerUnit, 0.5f * plan.height * metresPerUnit, b2Vec2(0, 0), plan.angle);
        b2FixtureDef fixture;
        fixture.shape = plan.round ? static_cast<const b2Shape*>(&circle) : &box;
        const float area = plan.round ? b2_pi * circle.m_radius * circle.m_radius
                                      : plan.width * plan.height * metresPerUnit * metresPerUnit;
        fixture.density = plan.mass / area;
        fixture.friction = 0.0f;
        fixture.restitution = 0.0f;
        // The game's collision table decides which pairs meet; overlap-only pairs are left unsolved above.
        fixture.filter.categoryBits = static_cast<uint16>(1u << plan.group);
        fixture.filter.maskBits = 0;
        for (int other = 0; other < CollisionGroup::Count; ++other)
            if (Tessark::InteractionOf(plan.group, other) != Tessark::kIgnore)
                fixture.filter.maskBits |= static_cast<uint16>(1u << other);
        fixture.userData.pointer = static_cast<uintptr_t>(plan.group);
        body->CreateFixture(&fixture);
        if (!immovable)
            movers.push_back({body, plan, plan.velocity});
        return body;
    }

    void Step()
    {
        const Vector playerAt = player ? Units(player->GetPosition()) : Vector();
        for (Mover& mover : movers) {
            mover.velocity = Steered(mover.plan, Units(mover.body->GetPosition()), mover.velocity, playerAt);
            mover.body->SetLinearVelocity(Metres(mover.velocity));
        }
        world.Step(kStep, 8, 3);
    }

    // Touching pairs after the step, the ones left unsolved included.
    int TouchingContacts()
    {
        int touching = 0;
        for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext())
            touching += contact->IsTouching();
        return touching;
    }
};

void Prepare()
{
    static const bool ready = [] {
        SquareMesh();
        BuildCollisionTables();
        return true;
    }();
    (void)ready;
}

// The scenes are kept across the benchmark's repeated runs, so that later runs measure a world that has
// been stepping for a long time. Tessark has one world, so one Tessark scene lives at a time.
enum class SceneKind { Level, Crowd };

ScenePlan PlanOf(SceneKind kind, int count) { return kind == SceneKind::Level ? PlanLevel(count) : PlanCrowd(); }

// Warm up well past the first second, so walls are asleep, the crowd has closed in and every list has
// grown to its size.
constexpr int kWarmUpSteps = 600;

TessarkScene& KeptTessarkScene(SceneKind kind, int count)
{
    static std::unique_ptr<TessarkScene> scene;
    static std::pair<SceneKind, int> built{SceneKind::Level, -1};
    if (!scene || built != std::make_pair(kind, count)) {
        scene.reset();
        scene = std::make_unique<TessarkScene>(PlanOf(kind, count));
        built = {kind, count};
        for (int i = 0; i < kWarmUpSteps; ++i)
            StepWorld(kStep);
    }
    return *scene;
}

Box2DScene& KeptBox2DScene(SceneKind kind, int count, Box2DMovers movers)
{
    static std::unique_ptr<Box2DScene> scene;
    static std::tuple<SceneKind, int, Box2DMovers> built{SceneKind::Level, -1, Box2DMovers::Dynamic};
    if (!scene || built != std::make_tuple(kind, count, movers)) {
        scene.reset();
        scene = std::make_unique<Box2DScene>(PlanOf(kind, count), movers);
        built = {kind, count, movers};
        for (int i = 0; i < kWarmUpSteps; ++i)
            scene->Step();
    }
    return *scene;
}

TessarkScene& SceneOf(int count) { return KeptTessarkScene(SceneKind::Level, count); }

benchmark::Counter PerBody(int count)
{
    return benchmark::Counter(static_cast<double>(count),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepWorld(benchmark::State& state)
{
    Prepare();
    const int count = static_cast<int>(state.range(0));
    SceneOf(count);
    const size_t before = bench::allocationCount;
    for (auto _ : state)
        StepWorld(kStep);
    const size_t allocations = bench::allocationCount - before;
    state.counters["per_body"] = PerBody(count);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepWorld)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The peers of the side-by-side runs: 0 Box2D with kinematic movers (the lower bound), 1 Box2D with dynamic
// movers without its continuous collision (Tessark has none, so this is the same work), 2 the same with
// continuous collision as Box2D ships it (bodies swept against walls, bullets against everything).
enum Peer { kKinematic = 0, kDynamic = 1, kDynamicContinuous = 2 };

Box2DScene& PeerScene(SceneKind kind, int count, int peer)
{
    Box2DScene& scene = KeptBox2DScene(kind, count, peer == kKinematic ? Box2DMovers::Kinematic : Box2DMovers::Dynamic);
    scene.world.SetContinuousPhysics(peer == kDynamicContinuous);
    return scene;
}

void BM_Box2DStep(benchmark::State& state)
{
    Prepare();
    const int count = static_cast<int>(state.range(0));
    Box2DScene& scene = PeerScene(SceneKind::Level, count, static_cast<int>(state.range(1)));
    for (auto _ : state)
        scene.Step();
    state.counters["per_body"] = PerBody(count);
}
BENCHMARK(BM_Box2DStep)
    ->ArgNames({"bodies", "peer"})
    ->ArgsProduct({{100, 1000, 10000}, {kKinematic, kDynamic, kDynamicContinuous}})
    ->Unit(benchmark::kMicrosecond);

// This thread's CPU time: on a shared machine, the turns other programs take on the core are counted
// for neither engine.
double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Both engines step the same scene in turn, so they share the machine's state of the moment; a ratio
// above 1 means Tessark's step is the slower. The contact counts show both do the same work (the
// kinematic peer makes none).
void StepSideBySide(benchmark::State& state, SceneKind kind, int count, int peer)
{
    Prepare();
    const TessarkScene& tessark = KeptTessarkScene(kind, count);
    if (tessark.bodies.empty()) {
        state.SkipWithError("the scene has no bodies (is the content folder there?)");
        return;
    }
    Box2DScene& box2d = PeerScene(kind, count, peer);
    double tessarkSeconds = 0.0;
    double box2dSeconds = 0.0;
    double box2dContacts = 0.0;
    const size_t reportsBefore = contactReports;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        StepWorld(kStep);
        const double middle = ThreadSeconds();
        box2d.Step();
        tessarkSeconds += middle - start;
        box2dSeconds += ThreadSeconds() - middle;
        state.PauseTiming();
        box2dContacts += box2d.TouchingContacts();
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(state.iterations());
    const double bodies = static_cast<double>(tessark.bodies.size());
    state.counters["bodies"] = bodies;
    state.counters["tessark_us"] = 1e6 * tessarkSeconds / steps;
    state.counters["box2d_us"] = 1e6 * box2dSeconds / steps;
    state.counters["tessark_ns_per_body"] = 1e9 * tessarkSeconds / steps / bodies;
    state.counters["tessark_over_box2d"] = tessarkSeconds / box2dSeconds;
    state.counters["tessark_contacts"] = 0.25 * static_cast<double>(contactReports - reportsBefore) / steps;
    state.counters["box2d_contacts"] = box2dContacts / steps;
}

void BM_StepSideBySide(benchmark::State& state)
{
    StepSideBySide(state, SceneKind::Level, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_StepSideBySide)
    ->ArgNames({"bodies", "peer"})
    ->ArgsProduct({{100, 1000, 10000}, {kKinematic, kDynamic, kDynamicContinuous}})
    ->Unit(benchmark::kMicrosecond);

void BM_CrowdSideBySide(benchmark::State& state)
{
    StepSideBySide(state, SceneKind::Crowd, 0, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CrowdSideBySide)
    ->ArgNames({"peer"})
    ->DenseRange(kKinematic, kDynamicContinuous)
    ->Unit(benchmark::kMicrosecond);

// The step beside itself without its shortcuts (SetStepShortcuts(false): every candidate reaches the pair
// test, every polygon is made again, every shape test builds its difference), in turn on the same world.
// Both give the same results to the bit, so the world goes on the same whichever of them steps it. Scene 0
// is the reception's crowd, 1 the level scene at 10000 bodies.
void BM_StepBesideThePlainStep(benchmark::State& state)
{
    Prepare();
    const bool crowd = state.range(0) == 0;
    const TessarkScene& scene = KeptTessarkScene(crowd ? SceneKind::Crowd : SceneKind::Level, crowd ? 0 : 10000);
    if (scene.bodies.empty()) {
        state.SkipWithError("the scene has no bodies (is the content folder there?)");
        return;
    }
    double shortcutSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        StepWorld(kStep);
        const double middle = ThreadSeconds();
        Tessark::SetStepShortcuts(false);
        StepWorld(kStep);
        Tessark::SetStepShortcuts(true);
        shortcutSeconds += middle - start;
        plainSeconds += ThreadSeconds() - middle;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(scene.bodies.size());
    state.counters["step_us"] = 1e6 * shortcutSeconds / steps;
    state.counters["plain_step_us"] = 1e6 * plainSeconds / steps;
    state.counters["step_over_plain"] = shortcutSeconds / plainSeconds;
}
BENCHMARK(BM_StepBesideThePlainStep)->ArgNames({"scene"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Rays the length of the level from scattered points in scattered directions, as line-of-sight
// checks and warps cast them; the same set on every run.
struct Ray {
    Vector origin;
    Vector direction;
};

std::vector<Ray> LevelRays(int count, int rays)
{
    const float length = 10.0f * static_cast<float>(SideOf(count));
    std::vector<Ray> result;
    result.reserve(rays);
    for (int i = 0; i < rays; ++i) {
        const unsigned seed = 104729u + 3u * static_cast<unsigned>(i);
        const Vector origin(length * (Noise(seed) - 0.5f), length * (Noise(seed + 1u) - 0.5f), 0);
        const float angle = 6.2831853f * Noise(seed + 2u);
        result.push_back({origin, Vector(std::cos(angle), std::sin(angle), 0) * length});
    }
    return result;
}

void BM_Raycast(benchmark::State& state)
{
    Prepare();
    const int count = static_cast<int>(state.range(0));
    SceneOf(count);
    const std::vector<Ray> rays = LevelRays(count, 1024);
    size_t next = 0;
    size_t hits = 0;
    const size_t before = bench::allocationCount;
    for (auto _ : state) {
        const Ray& ray = rays[next];
        next = (next + 1) % rays.size();
        const Tessark::RaycastHit hit = Tessark::Raycast(ray.origin, ray.direction);
        hits += hit.body != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    const size_t allocations = bench::allocationCount - before;
    const double calls = static_cast<double>(state.iterations());
    // How many bodies the tree hands to the exact test, on average over the set: the work a ray does.
    size_t visited = 0;
    auto count_node = [&visited](Tessark::Node*) { ++visited; };
    for (const Ray& ray : rays)
        Tessark::WorldTree.QuerySegment(ray.origin, ray.direction, count_node);
    state.counters["bodies_tested"] = static_cast<double>(visited) / static_cast<double>(rays.size());
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
    state.counters["hit_share"] = static_cast<double>(hits) / calls;
}
BENCHMARK(BM_Raycast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A floor of columns x rows square cells (about 1000 x 600 in all, a level's size), each cut into two
// clockwise triangles, with one cell in seven left out as a wall block.
void BuildLevelNavMesh(int columns, int rows)
{
    const float cell = 1000.0f / static_cast<float>(columns);
    std::vector<Vector> vertices;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            vertices.emplace_back(-500.0f + cell * static_cast<float>(x), -300.0f + cell * static_cast<float>(y), 0);
    auto at = [columns](int x, int y) { return y * (columns + 1) + x; };
    std::vector<Tessark::NavCorners> triangles;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const bool kept = (x < 2 && y < 2) || (x >= columns - 2 && y >= rows - 2) || y == rows / 2;
            if (!kept && Noise(static_cast<unsigned>(y * columns + x)) < 1.0f / 7.0f)
                continue;
            triangles.push_back({at(x, y), at(x, y + 1), at(x + 1, y + 1)});
            triangles.push_back({at(x, y), at(x + 1, y + 1), at(x + 1, y)});
        }
    Tessark::BuildNavMesh(vertices, triangles, 0.0f);
}

// Arguments: cells across (the mesh keeps 3:5 proportions), and how far the goal is: 0 across the whole
// level corner to corner, 1 a chase over about 300 units.
void BM_FindPath(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0));
    BuildLevelNavMesh(columns, columns * 3 / 5);
    const float edge = 1000.0f / static_cast<float>(columns);
    const Vector start(-500 + 0.8f * edge, -300 + 0.4f * edge, 0);
    const Vector goal = state.range(1) == 0 ? Vector(500 - 0.4f * edge, 300 - 0.8f * edge, 0)
                                            : Vector(-200 + 0.7f * edge, 0.3f * edge, 0);
    std::vector<Vector> path;
    Tessark::FindPath(start, goal, path);
    const size_t before = bench::allocationCount;
    for (auto _ : state) {
        Tessark::FindPath(start, goal, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["triangles"] = static_cast<double>(Tessark::NavMeshData.triangles.size());
    state.counters["waypoints"] = static_cast<double>(path.size());
    state.counters["allocs_per_call"] =
        static_cast<double>(bench::allocationCount - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindPath)
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({22, 0})
    ->Args({22, 1})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Unit(benchmark::kMicrosecond);

// The game's three navigation meshes, where enemies really ask for paths. Searches run between the
// corners of the mesh's box that lie on it (the longest walks) and between triangle centres spread over
// the whole mesh, as enemies anywhere ask for the way to the knight. Second argument: 0 corner to
// corner, 1 spread. Third: 1 for the search as it stands, 0 for the previous one, kept for comparing
// both on the same machine state.
struct LevelMesh {
    const char* label;
    const char* file;
};
const LevelMesh kLevelMeshes[] = {
    {"simple hallway", "../Quorlin/json files/simplehallway_navmesh.txt"},
    {"reception", "../Quorlin/json files/reception_navmesh.txt"},
    {"final hall", "../Quorlin/json files/navmesh_hallway.txt"},
};

Vector Centre(const Tessark::NavTriangle& t) { return (t.vertices[0] + t.vertices[1] + t.vertices[2]) * (1.0f / 3.0f); }

// The triangle centre nearest to a corner of the mesh's box.
Vector CentreNearest(float x, float y)
{
    Vector best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Tessark::NavTriangle& t : Tessark::NavMeshData.triangles) {
        const Vector c = Centre(t);
        const float d = (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::vector<std::pair<Vector, Vector>> LevelPairs(bool cornerToCorner)
{
    const auto& triangles = Tessark::NavMeshData.triangles;
    std::vector<std::pair<Vector, Vector>> pairs;
    if (cornerToCorner) {
        float lowX = std::numeric_limits<float>::max(), lowY = lowX, highX = -lowX, highY = -lowX;
        for (const Tessark::NavTriangle& t : triangles)
            for (const Vector& v : t.vertices) {
                lowX = std::min(lowX, v.x), highX = std::max(highX, v.x);
                lowY = std::min(lowY, v.y), highY = std::max(highY, v.y);
            }
        const Vector corners[4] = {CentreNearest(lowX, lowY), CentreNearest(highX, highY), CentreNearest(lowX, highY),
                                   CentreNearest(highX, lowY)};
        pairs = {
            {corners[0], corners[1]}, {corners[1], corners[0]}, {corners[2], corners[3]}, {corners[3], corners[2]}};
        return pairs;
    }
    const size_t n = triangles.size();
    for (size_t i = 0; i < 64; ++i)
        pairs.emplace_back(Centre(triangles[(i * 37) % n]), Centre(triangles[(i * 101 + n / 2) % n]));
    return pairs;
}

void BM_FindPathLevelMesh(benchmark::State& state)
{
    const LevelMesh& mesh = kLevelMeshes[state.range(0)];
    const bool current = state.range(2) != 0;
    state.SetLabel(std::string(mesh.label) + (current ? "" : " (previous search)"));
    Tessark::LoadNavMesh(mesh.file);
    PreviousPathSearch::Prepare();
    if (Tessark::NavMeshData.triangles.empty()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    const std::vector<std::pair<Vector, Vector>> pairs = LevelPairs(state.range(1) == 0);
    std::vector<Vector> path;
    // The two searches walk in different orders, so of two chains that tie either may come out.
    auto length = [](const Vector& from, const std::vector<Vector>& route) {
        double sum = 0.0;
        Vector at = from;
        for (const Vector& p : route) {
            sum += std::hypot(static_cast<double>(p.x) - at.x, static_cast<double>(p.y) - at.y);
            at = p;
        }
        return sum;
    };
    for (const auto& [start, goal] : pairs) {
        std::vector<Vector> previous;
        PreviousPathSearch::FindPath(start, goal, previous);
        Tessark::FindPath(start, goal, path);
        const double mine = length(start, path), theirs = length(start, previous);
        if ((path.size() > 1) != (previous.size() > 1) ||
            std::fabs(mine - theirs) > 0.001 * static_cast<double>(previous.size()) + 1e-5 * theirs) {
            state.SkipWithError("the two searches give routes of different lengths");
            return;
        }
    }
    size_t waypoints = 0;
    size_t k = 0;
    const size_t before = bench::allocationCount;
    for (auto _ : state) {
        const auto& [start, goal] = pairs[k++ % pairs.size()];
        if (current)
            Tessark::FindPath(start, goal, path);
        else
            PreviousPathSearch::FindPath(start, goal, path);
        waypoints += path.size();
        benchmark::DoNotOptimize(path.data());
    }
    const double calls = static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(Tessark::NavMeshData.triangles.size());
    state.counters["waypoints"] = static_cast<double>(waypoints) / calls;
    state.counters["allocs_per_call"] = static_cast<double>(bench::allocationCount - before) / calls;
}
// Old and new alternate, so that repetitions interleave them under the same load.
BENCHMARK(BM_FindPathLevelMesh)
    ->ArgNames({"mesh", "spread", "current"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Building a large mesh, whatever its shape: 0 a level-like floor of 48000 triangles, 1 a disc of 20000
// triangles round one vertex, 2 20000 triangles on one edge (a bad file: only the first two link).
void BM_BuildNavMesh(benchmark::State& state)
{
    std::vector<Vector> vertices;
    std::vector<Tessark::NavCorners> triangles;
    const int count = 20000;
    if (state.range(0) == 0) {
        BuildLevelNavMesh(200, 120);
        for (const Tessark::NavTriangle& t : Tessark::NavMeshData.triangles) {
            const int base = static_cast<int>(vertices.size());
            // Shared corners keep their index: look them up the way the file would list them.
            vertices.insert(vertices.end(), t.vertices.begin(), t.vertices.end());
            triangles.push_back({base, base + 1, base + 2});
        }
        // Weld the corners again so that neighbours share indices, as in a file.
        std::vector<int> order(vertices.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [&vertices](int a, int b) {
            return std::make_pair(vertices[static_cast<size_t>(a)].x, vertices[static_cast<size_t>(a)].y) <
                   std::make_pair(vertices[static_cast<size_t>(b)].x, vertices[static_cast<size_t>(b)].y);
        });
        std::vector<int> weld(vertices.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const size_t at = static_cast<size_t>(order[i]);
            const bool same = i > 0 && vertices[static_cast<size_t>(order[i - 1])] == vertices[at];
            weld[at] = same ? weld[static_cast<size_t>(order[i - 1])] : order[i];
        }
        for (Tessark::NavCorners& t : triangles)
            for (int& v : t)
                v = weld[static_cast<size_t>(v)];
    } else if (state.range(0) == 1) {
        vertices.emplace_back(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < count; ++k) {
            const double angle = 6.283185307179586 * k / count;
            vertices.emplace_back(static_cast<float>(400 * std::cos(angle)), static_cast<float>(400 * std::sin(angle)),
                                  0.0f);
        }
        for (int k = 0; k < count; ++k)
            triangles.push_back({0, 1 + (k + 1) % count, 1 + k});
    } else {
        vertices = {Vector(0, 0, 0), Vector(0, 10, 0)};
        for (int k = 0; k < count; ++k) {
            const float reach = 5.0f + 0.0001f * static_cast<float>(k);
            vertices.emplace_back(k % 2 == 0 ? reach : -reach, 5.0f, 0.0f);
            const int apex = static_cast<int>(vertices.size()) - 1;
            triangles.push_back(k % 2 == 0 ? Tessark::NavCorners{0, 1, apex} : Tessark::NavCorners{1, 0, apex});
        }
    }
    // The bad file's report would print once per build.
    std::ostringstream said;
    std::streambuf* const out = std::cout.rdbuf(said.rdbuf());
    for (auto _ : state) {
        Tessark::BuildNavMesh(vertices, triangles, 0.0f);
        benchmark::DoNotOptimize(Tessark::NavMeshData.portals.data());
        said.str("");
    }
    std::cout.rdbuf(out);
    state.counters["triangles"] = static_cast<double>(Tessark::NavMeshData.triangles.size());
    state.counters["portals"] = static_cast<double>(Tessark::NavMeshData.portals.size());
}
BENCHMARK(BM_BuildNavMesh)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Rooms and corridors, made walkable by Recast and given to both FindPath and Detour: the same triangles,
// the same start and goal points, each query timed on its own with the two libraries taking turns.
struct RecastFloor {
    std::vector<Vector> vertices;  // the plane's y is Recast's z
    std::vector<Tessark::NavCorners> triangles;
    std::vector<float> areas;  // per triangle, for picking points evenly over the floor
    dtNavMesh* detour = nullptr;
    dtNavMeshQuery* query = nullptr;
};

// A grid of rooms joined by corridors, each room with a few pillars, as floor triangles at height 0.
// Recast erodes the walls by an agent's radius and cuts the floor into triangles around the pillars.
RecastFloor& RoomsAndCorridors()
{
    static RecastFloor& floor = *[] {
        auto* made = new RecastFloor;
        const int roomColumns = 5, roomRows = 4;
        const float pitch = 190.0f, room = 140.0f, corridor = 26.0f;
        const float originX = -0.5f * pitch * roomColumns, originZ = -0.5f * pitch * roomRows;
        std::vector<float> verts;
        std::vector<int> tris;
        auto rectangle = [&](float x0, float z0, float x1, float z1) {
            const int base = static_cast<int>(verts.size() / 3);
            for (const auto& [x, z] : {std::pair{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}})
                verts.insert(verts.end(), {x, 0.0f, z});
            // Recast reads counter-clockwise triangles seen from above (y up) as walkable.
            tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        };
        for (int r = 0; r < roomRows; ++r)
            for (int c = 0; c < roomColumns; ++c) {
                const float x = originX + pitch * static_cast<float>(c) + 0.5f * (pitch - room);
                const float z = originZ + pitch * static_cast<float>(r) + 0.5f * (pitch - room);
                rectangle(x, z, x + room, z + room);
                const float middleX = x + 0.5f * room, middleZ = z + 0.5f * room;
                if (c + 1 < roomColumns && (r + c) % 4 != 3)
                    rectangle(x + room, middleZ - 0.5f * corridor, x + pitch, middleZ + 0.5f * corridor);
                if (r + 1 < roomRows && (r * 3 + c) % 5 != 2)
                    rectangle(middleX - 0.5f * corridor, z + room, middleX + 0.5f * corridor, z + pitch);
            }

        rcConfig config{};
        config.cs = 2.0f;
        config.ch = 1.0f;
        config.walkableSlopeAngle = 45.0f;
        config.walkableHeight = 4;
        config.walkableClimb = 1;
        config.walkableRadius = 4;
        config.maxEdgeLen = 30;
        config.maxSimplificationError = 1.3f;
        config.minRegionArea = 8;
        config.mergeRegionArea = 20;
        config.maxVertsPerPoly = 3;
        rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), config.bmin, config.bmax);
        config.bmin[1] -= 1.0f;
        config.bmax[1] += 8.0f;
        rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

        rcContext context(false);
        rcHeightfield* solid = rcAllocHeightfield();
        rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                            config.ch);
        const int triangleCount = static_cast<int>(tris.size() / 3);
        std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
        rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts.data(), static_cast<int>(verts.size() / 3),
                                tris.data(), triangleCount, areas.data());
        rcRasterizeTriangles(&context, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                             triangleCount, *solid, config.walkableClimb);
        rcCompactHeightfield* compact = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact);
        rcFreeHeightField(solid);
        // Pillars: two per room, off the room's middle so that routes bend around them.
        for (int r = 0; r < roomRows; ++r)
            for (int c = 0; c < roomColumns; ++c) {
                const float x = originX + pitch * static_cast<float>(c) + 0.5f * (pitch - room);
                const float z = originZ + pitch * static_cast<float>(r) + 0.5f * (pitch - room);
                for (const auto& [px, pz] : {std::pair{0.3f, 0.35f}, {0.65f, 0.6f}}) {
                    const float low[3] = {x + px * room - 9.0f, -1.0f, z + pz * room - 9.0f};
                    const float high[3] = {x + px * room + 9.0f, 8.0f, z + pz * room + 9.0f};
                    rcMarkBoxArea(&context, low, high, RC_NULL_AREA, *compact);
                }
            }
        rcErodeWalkableArea(&context, config.walkableRadius, *compact);
        rcBuildDistanceField(&context, *compact);
        rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea);
        rcContourSet* contours = rcAllocContourSet();
        rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours);
        rcPolyMesh* poly = rcAllocPolyMesh();
        rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *poly);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);

        for (int i = 0; i < poly->nverts; ++i) {
            const unsigned short* v = &poly->verts[i * 3];
            made->vertices.emplace_back(poly->bmin[0] + poly->cs * v[0], poly->bmin[2] + poly->cs * v[2], 0.0f);
        }
        for (int i = 0; i < poly->npolys; ++i) {
            const unsigned short* p = &poly->polys[i * 2 * poly->nvp];
            Tessark::NavCorners corners = {p[0], p[1], p[2]};
            const Vector& a = made->vertices[static_cast<size_t>(corners[0])];
            const Vector& b = made->vertices[static_cast<size_t>(corners[1])];
            const Vector& d = made->vertices[static_cast<size_t>(corners[2])];
            const float cross = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
            // FindPath wants its corners clockwise with y up.
            if (cross > 0.0f)
                std::swap(corners[1], corners[2]);
            made->triangles.push_back(corners);
            made->areas.push_back(0.5f * std::fabs(cross));
            poly->flags[i] = 1;
        }

        dtNavMeshCreateParams params{};
        params.verts = poly->verts;
        params.vertCount = poly->nverts;
        params.polys = poly->polys;
        params.polyAreas = poly->areas;
        params.polyFlags = poly->flags;
        params.polyCount = poly->npolys;
        params.nvp = poly->nvp;
        // The floor is flat: without a height detail mesh Detour makes one from the polygons themselves
        // (and Debian's rcBuildPolyMeshDetail crashes on this input).
        params.walkableHeight = static_cast<float>(config.walkableHeight) * config.ch;
        params.walkableRadius = static_cast<float>(config.walkableRadius) * config.cs;
        params.walkableClimb = static_cast<float>(config.walkableClimb) * config.ch;
        rcVcopy(params.bmin, poly->bmin);
        rcVcopy(params.bmax, poly->bmax);
        params.cs = config.cs;
        params.ch = config.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        if (dtCreateNavMeshData(&params, &data, &size)) {
            made->detour = dtAllocNavMesh();
            made->detour->init(data, size, DT_TILE_FREE_DATA);
            made->query = dtAllocNavMeshQuery();
            made->query->init(made->detour, 4096);
        }
        rcFreePolyMesh(poly);
        return made;
    }();
    return floor;
}

// Points spread evenly over the floor's triangles.
std::vector<std::pair<Vector, Vector>> FloorPairs(const RecastFloor& floor, size_t count)
{
    double total = 0.0;
    for (float a : floor.areas)
        total += a;
    auto point = [&floor, total](unsigned seed) {
        double pick = Noise(seed) * total;
        size_t t = 0;
        while (t + 1 < floor.areas.size() && pick > floor.areas[t])
            pick -= floor.areas[t++];
        float u = Noise(seed * 7u + 1u), v = Noise(seed * 13u + 2u);
        if (u + v > 1.0f)
            u = 1.0f - u, v = 1.0f - v;
        const auto& c = floor.triangles[t];
        const Vector& a = floor.vertices[static_cast<size_t>(c[0])];
        const Vector& b = floor.vertices[static_cast<size_t>(c[1])];
        const Vector& d = floor.vertices[static_cast<size_t>(c[2])];
        const Vector centre = (a + b + d) * (1.0f / 3.0f);
        // Pulled a little towards the centre: a point on an edge belongs to neither triangle.
        return centre + (a + (b - a) * u + (d - a) * v - centre) * 0.96f;
    };
    std::vector<std::pair<Vector, Vector>> pairs;
    for (size_t i = 0; i < count; ++i)
        pairs.emplace_back(point(static_cast<unsigned>(2 * i + 17)), point(static_cast<unsigned>(2 * i + 18)));
    return pairs;
}

// Detour's whole answer to the same question: both ends' polygons, the corridor, and its corners.
int DetourPath(const RecastFloor& floor, const Vector& start, const Vector& goal, const dtQueryFilter& filter)
{
    const float startPoint[3] = {start.x, 0.0f, start.y}, goalPoint[3] = {goal.x, 0.0f, goal.y};
    const float reach[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef startRef = 0, goalRef = 0;
    float startOn[3], goalOn[3];
    floor.query->findNearestPoly(startPoint, reach, &filter, &startRef, startOn);
    floor.query->findNearestPoly(goalPoint, reach, &filter, &goalRef, goalOn);
    if (!startRef || !goalRef)
        return 0;
    dtPolyRef corridor[512];
    int corridorCount = 0;
    floor.query->findPath(startRef, goalRef, startOn, goalOn, &filter, corridor, &corridorCount, 512);
    float corners[3 * 512];
    int cornerCount = 0;
    floor.query->findStraightPath(startOn, goalOn, corridor, corridorCount, corners, nullptr, nullptr, &cornerCount,
                                  512);
    return cornerCount;
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}

// 1000 pairs; each iteration times every pair once with each library, the order of the two alternating
// from pair to pair. A pair's time is its median over the iterations; the counters are the median and the
// 99th percentile of those over the pairs, and FindPath's divided by Detour's.
void BM_FindPathBesideDetour(benchmark::State& state)
{
    RecastFloor& floor = RoomsAndCorridors();
    if (!floor.query) {
        state.SkipWithError("Detour could not build the mesh");
        return;
    }
    Tessark::BuildNavMesh(floor.vertices, floor.triangles, 0.0f);
    const std::vector<std::pair<Vector, Vector>> pairs = FloorPairs(floor, 1000);
    dtQueryFilter filter;
    std::vector<std::vector<double>> ours(pairs.size()), theirs(pairs.size());
    std::vector<Vector> path;
    size_t waypoints = 0, corners = 0, bothReach = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto& [start, goal] = pairs[i];
            for (int turn = 0; turn < 2; ++turn) {
                const Clock::time_point begin = Clock::now();
                int found = 0;
                if ((turn == 0) == (i % 2 == 0)) {
                    Tessark::FindPath(start, goal, path);
                    benchmark::DoNotOptimize(path.data());
                    const std::chrono::duration<double, std::micro> spent = Clock::now() - begin;
                    ours[i].push_back(spent.count());
                    waypoints += path.size();
                } else {
                    found = DetourPath(floor, start, goal, filter);
                    benchmark::DoNotOptimize(found);
                    const std::chrono::duration<double, std::micro> spent = Clock::now() - begin;
                    theirs[i].push_back(spent.count());
                    corners += static_cast<size_t>(found);
                }
            }
            bothReach += path.size() > 1;
        }
    }
    std::vector<double> ourTimes, theirTimes;
    for (size_t i = 0; i < pairs.size(); ++i) {
        ourTimes.push_back(Percentile(ours[i], 0.5));
        theirTimes.push_back(Percentile(theirs[i], 0.5));
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(pairs.size());
    const double ourMedian = Percentile(ourTimes, 0.5), ourTail = Percentile(ourTimes, 0.99);
    const double theirMedian = Percentile(theirTimes, 0.5), theirTail = Percentile(theirTimes, 0.99);
    state.counters["triangles"] = static_cast<double>(floor.triangles.size());
    state.counters["FindPath_median_us"] = ourMedian;
    state.counters["FindPath_p99_us"] = ourTail;
    state.counters["Detour_median_us"] = theirMedian;
    state.counters["Detour_p99_us"] = theirTail;
    state.counters["ratio_median"] = ourMedian / theirMedian;
    state.counters["ratio_p99"] = ourTail / theirTail;
    state.counters["waypoints"] = static_cast<double>(waypoints) / calls;
    state.counters["Detour_corners"] = static_cast<double>(corners) / calls;
    state.counters["routed_share"] = static_cast<double>(bothReach) / calls;
}
BENCHMARK(BM_FindPathBesideDetour)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
