// A level frame's gameplay work: the component pass (behaviours, swords, sounds), the player's three steps
// and a frame's share of contact handlers, with 50 live enemies, 200 projectiles and the player. The
// physics step and drawing are left out; they have benchmarks of their own.
#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "audio/AudioSystem.h"
#include "engine/Wiring.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/Hits.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"

namespace {

constexpr int kEnemies = 50;
constexpr int kProjectiles = 200;
// The scene is rebuilt every second of play, so effects and shots do not pile up past a level's usual load.
constexpr int kFramesPerScene = 60;
// Contacts per frame: bullets meeting enemies, and enemies touching the knight.
constexpr int kBulletHitsPerFrame = 3;

struct Scene {
    std::vector<GameObject*> enemies;
    std::vector<GameObject*> bullets;
};

void Build(Scene& scene)
{
    ClearAllObjects();
    scene.enemies.clear();
    scene.bullets.clear();
    PlayerHealth = 10;
    PlayerDead = false;
    LiveEnemyCount = kEnemies;
    ResetPlayerState();
    PlayerObject = CreateObject(ObjectType::Player);
    for (int i = 0; i < kEnemies; ++i) {
        GameObject* enemy = CreateObject(ObjectType::Enemy);
        const float angle = 6.2831853f * static_cast<float>(i) / kEnemies;
        const float radius = 300.0f + 250.0f * static_cast<float>(i % 5);
        enemy->Find<Transform>()->position = Vector(radius * std::cos(angle), radius * std::sin(angle), 1.0f);
        scene.enemies.push_back(enemy);
    }
    for (int i = 0; i < kProjectiles; ++i) {
        GameObject* bullet = CreateObject(ObjectType::Bullet);
        const float angle = 6.2831853f * static_cast<float>(i) / kProjectiles;
        LaunchProjectile(bullet, 2000.0f, 100.0f * std::cos(angle), 100.0f * std::sin(angle), 1.0f, std::cos(angle),
                         std::sin(angle), 0.0f);
        scene.bullets.push_back(bullet);
    }
}

void BM_GameplayFrame(benchmark::State& state)
{
    WireLayers();
    Studio::OutputOptions output;
    output.loopback = true;
    Audio_Initialize(output);
    AllocateArchetypeTable();
    LoadArchetypes();
    currentState = StateId::Reception;
    renderer.frameTimeMs = 1000.0 / 60.0;
    renderer.mouseWorld = Vector(300.0f, 200.0f, 1.0f);

    Scene scene;
    long long frame = 0;
    for (auto _ : state) {
        if (frame % kFramesPerScene == 0) {
            state.PauseTiming();
            Build(scene);
            state.ResumeTiming();
        }
        UpdateAllObjects();
        PlayerAutopilotStep();
        PlayerControlStep();
        PlayerUpdate();
        const int local = static_cast<int>(frame % kFramesPerScene);
        for (int k = 0; k < kBulletHitsPerFrame; ++k) {
            const int n = local * kBulletHitsPerFrame + k;
            OnBulletHitsEnemy(scene.bullets[n % kProjectiles], scene.enemies[n % kEnemies]);
        }
        OnTouchHurtsPlayer(scene.enemies[local % kEnemies], PlayerObject);
        ++frame;
    }
    state.counters["live objects"] = Pool.liveCount;
    ClearAllObjects();
    PlayerObject = nullptr;
    FreeArchetypeTable();
    Audio_Exit();
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
