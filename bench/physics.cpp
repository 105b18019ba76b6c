// Physics costs: the world step on a level-like scene, and path finding on a level-sized mesh.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "physics/CollisionTables.h"
#include "physics/World.h"
#include "tessark/ConvexMesh.h"
#include "tessark/NavMesh.h"
#include "tessark/PhysicsBody.h"

namespace {

using Tessark::PhysicsBody;
using Tessark::Vector;

int SquareMesh()
{
    const int found = Tessark::FindMesh("SquareMesh");
    if (found >= 0)
        return found;
    return Tessark::RegisterMesh("SquareMesh", {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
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

// One body per 10 x 10 cell, so the scene grows in area with its body count and keeps its density;
// 10000 bodies fill the whole tree. A third are wall squares (asleep after a second), the rest move
// inside their home cell: enemy circles, enemy squares and fast bullets.
struct LevelScene {
    static constexpr float kRoam = 4.0f;  // how far a mover strays from its cell's centre
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<Vector> homes;

    explicit LevelScene(int count)
    {
        bodies.reserve(count);
        homes.reserve(count);
        int side = 1;
        while (side * side < count)
            ++side;
        const float cell = 10.0f;
        const float origin = -0.5f * cell * static_cast<float>(side);
        for (int i = 0; i < count; ++i) {
            const Vector home(origin + cell * (static_cast<float>(i % side) + 0.5f),
                              origin + cell * (static_cast<float>(i / side) + 0.5f), 0);
            AddBody(i, home);
        }
    }

    void AddBody(int i, const Vector& home)
    {
        const float kind = Noise(static_cast<unsigned>(i));
        const float angle = 6.2831853f * Noise(static_cast<unsigned>(i) + 7919u);
        Vector velocity(std::cos(angle), std::sin(angle), 0);
        std::unique_ptr<PhysicsBody> body;
        if (kind < 0.33f) {
            body = std::make_unique<PhysicsBody>(SquareMesh(), Tessark::convexMesh, 0.0f, 0.0f);
            body->mask = CollisionGroup::BGOCollidable;
            body->matrix.m[0][0] = body->matrix.m[1][1] = 9.0f;
            velocity = Vector();
        } else if (kind < 0.73f) {
            body = std::make_unique<PhysicsBody>(SquareMesh(), Tessark::circle, 3.0f, 1.0f);
            body->mask = CollisionGroup::Enemy;
            velocity *= 20.0f;
        } else if (kind < 0.88f) {
            body = std::make_unique<PhysicsBody>(SquareMesh(), Tessark::convexMesh, 0.0f, 2.0f);
            body->mask = CollisionGroup::Enemy;
            body->matrix.m[0][0] = body->matrix.m[1][1] = 5.0f;
            velocity *= 15.0f;
        } else {
            body = std::make_unique<PhysicsBody>(SquareMesh(), Tessark::circle, 1.0f, 0.1f);
            body->mask = CollisionGroup::Bullet;
            velocity *= 150.0f;
        }
        body->position = home;
        body->velocity = velocity;
        PhysicsBody* b = body.get();
        const Vector anchor = home;
        // Like the Collision component: the polygon follows the position, and movers turn back
        // at the edge of their cell (gameplay steering stands in for this in the game).
        b->preStep = [b, anchor] {
            b->matrix.m[0][2] = b->position.x;
            b->matrix.m[1][2] = b->position.y;
            if ((b->position.x - anchor.x) * b->velocity.x > kRoam * std::abs(b->velocity.x))
                b->velocity.x = -b->velocity.x;
            if ((b->position.y - anchor.y) * b->velocity.y > kRoam * std::abs(b->velocity.y))
                b->velocity.y = -b->velocity.y;
        };
        b->onContact = [](PhysicsBody&, int, Vector) { return true; };
        bodies.push_back(std::move(body));
        homes.push_back(home);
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

// One scene per size, kept across the benchmark's repeated runs so that later runs measure a world that
// has been stepping for a long time.
LevelScene& SceneOf(int count)
{
    static std::unique_ptr<LevelScene> scene;
    static int built = -1;
    if (built != count) {
        scene.reset();
        scene = std::make_unique<LevelScene>(count);
        built = count;
        // Warm up well past the first second, so walls are asleep and every list has grown to its size.
        for (int i = 0; i < 600; ++i)
            StepWorld(1.0f / 60.0f);
    }
    return *scene;
}

void BM_StepWorld(benchmark::State& state)
{
    Prepare();
    const int count = static_cast<int>(state.range(0));
    SceneOf(count);
    const size_t before = bench::allocationCount;
    for (auto _ : state)
        StepWorld(1.0f / 60.0f);
    const size_t allocations = bench::allocationCount - before;
    state.counters["per_body"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepWorld)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_FindPath)->Args({12, 0})->Args({12, 1})->Args({22, 0})->Args({22, 1})->Args({40, 0})->Args({40, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
