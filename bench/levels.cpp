// The shipped levels: reading each level file into an empty world with its navigation mesh (the part of
// a level start that grows with the content), and path searches on the game's three meshes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Wiring.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "physics/World.h"
#include "render/MeshLibrary.h"
#include "tessark/ConvexMesh.h"
#include "tessark/NavMesh.h"

namespace {

const std::string kFolder = "../Quorlin/json files/";

struct LevelFiles {
    const char* file;
    const char* mesh;  // empty: the level has none
};

const LevelFiles kLevels[] = {
    {"tutoriallevel.json", ""},
    {"simplehallway.json", "simplehallway_navmesh.txt"},
    {"reception.json", "reception_navmesh.txt"},
    {"finalHall.json", "navmesh_hallway.txt"},
    {"bosslevel.json", ""},
};

void StartUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WireLayers();
    if (Tessark::FindMesh("SquareMesh") < 0)
        BuildMeshLibrary();
    BuildCollisionTables();
    AllocateArchetypeTable();
    LoadArchetypes();
}

// The loader reports every collider's local transform on standard output; keep that out of the figures.
class QuietOutput {
public:
    QuietOutput()
    {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        ::dup2(sink, STDOUT_FILENO);
        ::close(sink);
    }
    ~QuietOutput()
    {
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
};

void BM_LoadLevel(benchmark::State& state)
{
    StartUp();
    const LevelFiles& level = kLevels[state.range(0)];
    state.SetLabel(level.file);
    int objects = 0;
    {
        QuietOutput quiet;
        for (auto _ : state) {
            state.PauseTiming();
            ClearAllObjects();
            LiveEnemyCount = 0;
            state.ResumeTiming();
            LoadLevel(kFolder + level.file);
            if (*level.mesh)
                Tessark::LoadNavMesh(kFolder + level.mesh);
            objects = Pool.liveCount;
        }
    }
    state.counters["objects"] = objects;
    ClearAllObjects();
}
BENCHMARK(BM_LoadLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Searches between the centres of triangles spread over the whole mesh, near and far alike, as enemies
// anywhere in the level ask for the way to the knight.
void BM_FindPathOnLevel(benchmark::State& state)
{
    const LevelFiles& level = kLevels[state.range(0)];
    state.SetLabel(level.mesh);
    Tessark::LoadNavMesh(kFolder + level.mesh);
    const auto& triangles = Tessark::NavMeshData.triangles;
    if (triangles.empty()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    auto centre = [](const Tessark::NavTriangle& t) {
        return (t.vertices[0] + t.vertices[1] + t.vertices[2]) * (1.0f / 3.0f);
    };
    std::vector<std::pair<Tessark::Vector, Tessark::Vector>> pairs;
    const size_t n = triangles.size();
    for (size_t i = 0; i < 64; ++i)
        pairs.emplace_back(centre(triangles[(i * 37) % n]), centre(triangles[(i * 101 + n / 2) % n]));
    std::vector<Tessark::Vector> path;
    size_t k = 0;
    for (auto _ : state) {
        const auto& [start, goal] = pairs[k++ % pairs.size()];
        Tessark::FindPath(start, goal, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["triangles"] = static_cast<double>(n);
}
BENCHMARK(BM_FindPathOnLevel)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
