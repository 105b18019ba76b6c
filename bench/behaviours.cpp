// Enemy path queries: a crowd of chasers asking for a path to the player every frame, through the
// game's shared query and through one mesh search per enemy.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Wiring.h"
#include "framework/Renderer.h"
#include "gameplay/AI.h"
#include "gameplay/PlayState.h"
#include "gameplay/Ranged.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "physics/WorldQueries.h"
#include "render/Animation.h"
#include "tessark/NavMesh.h"

namespace {

float Noise(unsigned i)
{
    i = (i ^ 61u) ^ (i >> 16);
    i *= 9u;
    i ^= i >> 4;
    i *= 0x27d4eb2du;
    i ^= i >> 15;
    return static_cast<float>(i & 0xFFFFFF) / 16777216.0f;
}

// A level-sized floor (about 1000 x 600) of columns x rows cells, two triangles each, one cell in seven
// left out as a wall block.
void BuildFloor(int columns)
{
    const int rows = columns * 3 / 5;
    const float cell = 1000.0f / static_cast<float>(columns);
    std::vector<Vector> vertices;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            vertices.emplace_back(-500.0f + cell * static_cast<float>(x), -300.0f + cell * static_cast<float>(y), 0.0f);
    auto at = [columns](int x, int y) { return y * (columns + 1) + x; };
    std::vector<std::vector<int>> triangles;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const bool kept = y == rows / 2 || x == 0 || x == columns - 1;
            if (!kept && Noise(static_cast<unsigned>(y * columns + x)) < 1.0f / 7.0f)
                continue;
            triangles.push_back({at(x, y), at(x, y + 1), at(x + 1, y + 1)});
            triangles.push_back({at(x, y), at(x + 1, y + 1), at(x + 1, y)});
        }
    BuildLevelNavMesh(vertices, triangles);
}

std::vector<Vector> CrowdStarts(int count)
{
    std::vector<Vector> starts;
    for (int i = 0; i < count; ++i)
        starts.emplace_back(-480.0f + 960.0f * Noise(2u * i + 7u), -280.0f + 560.0f * Noise(2u * i + 8u), 0.0f);
    return starts;
}

// Arguments: cells across, and 1 for the game's shared query, 0 for one mesh search per enemy.
// One iteration is one frame: the player has moved a little, and 50 enemies ask for their path.
void BM_CrowdChasesThePlayer(benchmark::State& state)
{
    BuildFloor(static_cast<int>(state.range(0)));
    const bool shared = state.range(1) == 1;
    const std::vector<Vector> starts = CrowdStarts(50);
    std::vector<Vector> path;
    std::vector<Tessark::Vector> meshPath;
    size_t waypoints = 0;
    int frame = 0;
    for (auto _ : state) {
        const Vector player(10.0f + 0.37f * static_cast<float>(frame % 100),
                            12.0f + 0.21f * static_cast<float>(frame % 100), 0.0f);
        ++frame;
        for (const Vector& start : starts) {
            if (shared) {
                FindPathTo(start, player, path);
                waypoints += path.size();
            } else {
                Tessark::FindPath(start, player, meshPath);
                waypoints += meshPath.size();
            }
        }
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["triangles"] = static_cast<double>(Tessark::NavMeshData.triangles.size());
    state.counters["portals"] = static_cast<double>(Tessark::NavMeshData.portals.size());
    state.counters["waypoints_per_path"] =
        static_cast<double>(waypoints) / (50.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CrowdChasesThePlayer)->ArgsProduct({{12, 22, 40}, {0, 1}})->Unit(benchmark::kMicrosecond);

// One enemy's query once the frame's shared search exists (the cost of every enemy after the first).
void BM_SharedQueryAfterTheFirst(benchmark::State& state)
{
    BuildFloor(static_cast<int>(state.range(0)));
    const std::vector<Vector> starts = CrowdStarts(50);
    const Vector player(10.0f, 12.0f, 0.0f);
    std::vector<Vector> path;
    FindPathTo(starts[0], player, path);
    size_t next = 0;
    for (auto _ : state) {
        FindPathTo(starts[next], player, path);
        next = (next + 1) % starts.size();
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_SharedQueryAfterTheFirst)->Arg(12)->Arg(22)->Arg(40)->Unit(benchmark::kMicrosecond);

// The behaviours' share of a level frame: 50 ranged enemies chasing the player along the mesh (each asks
// for a path every frame) in the component pass, without the physics step or drawing.
void BM_RangedCrowdComponentPass(benchmark::State& state)
{
    WireLayers();
    BuildFloor(static_cast<int>(state.range(0)));
    ClearAllObjects();
    renderer.frameTimeMs = 1000.0 / 60.0;
    GameObject* player = AllocateObject();
    player->Get<Transform>()->position = Vector(10.0f, 12.0f, 1.0f);
    PlayerObject = player;
    PlayerDead = false;
    for (const Vector& start : CrowdStarts(50)) {
        GameObject* enemy = AllocateObject();
        enemy->Get<Transform>()->position = Vector(start.x, start.y, 1.0f);
        enemy->Get<Collision>();
        enemy->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Enemy, 5120, 256));
        auto chaser = std::make_unique<ranged>();
        chaser->ammo = 0;  // chase only: no bullets pile up over the run
        AI* ai = enemy->Get<AI>();
        ai->SetBehaviour(std::move(chaser));
        ai->state = AIState::Move;
    }
    int frame = 0;
    for (auto _ : state) {
        player->Find<Transform>()->position.x = 10.0f + 0.37f * static_cast<float>(frame++ % 100);
        UpdateAllObjects();
    }
    ClearAllObjects();
    PlayerObject = nullptr;
    state.counters["triangles"] = static_cast<double>(Tessark::NavMeshData.triangles.size());
}
BENCHMARK(BM_RangedCrowdComponentPass)->Arg(12)->Arg(22)->Arg(40)->Unit(benchmark::kMicrosecond);

// The game's own level meshes: 50 enemies spread over the mesh's triangles chasing a player who walks
// across it, through the shared query (1) or one mesh search per enemy (0).
const char* const kLevelMeshes[] = {
    "../Quorlin/json files/simplehallway_navmesh.txt",
    "../Quorlin/json files/reception_navmesh.txt",
    "../Quorlin/json files/navmesh_hallway.txt",
};

Vector Centre(const Tessark::NavTriangle& t)
{
    return Vector((t.vertices[0].x + t.vertices[1].x + t.vertices[2].x) / 3.0f,
                  (t.vertices[0].y + t.vertices[1].y + t.vertices[2].y) / 3.0f, 0.0f);
}

void BM_LevelMeshCrowd(benchmark::State& state)
{
    LoadLevelNavMesh(kLevelMeshes[state.range(0)]);
    const auto& triangles = Tessark::NavMeshData.triangles;
    if (triangles.empty()) {
        state.SkipWithError("navigation mesh missing");
        return;
    }
    std::vector<Vector> starts;
    for (int i = 0; i < 50; ++i)
        starts.push_back(Centre(triangles[static_cast<size_t>(i) * triangles.size() / 50]));
    const bool shared = state.range(1) == 1;
    std::vector<Vector> path;
    std::vector<Tessark::Vector> meshPath;
    size_t frame = 0;
    for (auto _ : state) {
        // The player walks from triangle to triangle, one step a frame.
        const Vector player = Centre(triangles[(frame * 7) % triangles.size()]);
        ++frame;
        for (const Vector& start : starts) {
            if (shared)
                FindPathTo(start, player, path);
            else
                Tessark::FindPath(start, player, meshPath);
        }
        benchmark::DoNotOptimize(path.data());
        benchmark::DoNotOptimize(meshPath.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
}
BENCHMARK(BM_LevelMeshCrowd)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
