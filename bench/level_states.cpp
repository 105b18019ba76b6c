// Level costs on the real content: each level's start (file, mesh, HUD, menus, effects and extras) and
// the reception's frame at its worst, with 50 live ranged and mixed enemies, 200 flying projectiles, the
// built-in effects running and the player fighting on autopilot (Update and physics step, no drawing).
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/AI.h"
#include "gameplay/Hits.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "gameplay/Ranged.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/World.h"

namespace {

// Two benchmarks share one started game and call the levels' own functions directly instead of
// playing through the driver's frames. The first times a level's initializer for each table entry,
// tearing down the previous level off the clock. The second starts the reception once, then tops
// its crowd up before every timed update and physics step, so losses during a frame do not thin
// the load. Both change the game's global state, so each ends the current level before it starts
// its own.
constexpr double kFrameMs = 1000.0 / 60.0;

PlayDriver& Driver()
{
    // Built on the first call and never deleted; later calls return the same running game. The
    // seed is set before Start, so it is already in place when the tutorial starts.
    static PlayDriver* driver = [] {
        auto* d = new PlayDriver(kFrameMs);
        SetLevelSeed(7u);
        d->Start(StateId::Tutorial);
        return d;
    }();
    return *driver;
}

struct LevelEntry {
    int state;
    void (*initialize)();
};

const LevelEntry kLevels[] = {
    {StateId::Tutorial, TutorialInitialize},   {StateId::SimpleHallway, SimpleHallwayInitialize},
    {StateId::Reception, ReceptionInitialize}, {StateId::FinalHall, FinalHallInitialize},
    {StateId::BossArena, BossArenaInitialize},
};

void BM_LevelStart(benchmark::State& state)
{
    Driver();
    const LevelEntry& level = kLevels[state.range(0)];
    currentState = nextState = level.state;
    for (auto _ : state) {
        state.PauseTiming();
        EndLevel();
        state.ResumeTiming();
        level.initialize();
    }
}
// The range indexes kLevels, so its upper bound must follow the table's size.
BENCHMARK(BM_LevelStart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scans the pool's first liveCount records. With liveEnemiesOnly, an object lacking an AI or a
// behaviour, or whose AI is in state 3, does not count.
int CountType(int archetype, bool liveEnemiesOnly)
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& o = Pool.records[i];
        if (o.typeId != TypeIdOf(archetype))
            continue;
        if (liveEnemiesOnly) {
            const AI* ai = o.Find<AI>();
            if (!ai || !ai->behaviour || ai->state == 3)
                continue;
        }
        ++n;
    }
    return n;
}

// The reception's open floor, where enemies and shots can move freely.
Vector FloorPoint(int i)
{
    // Successive points turn by 0.618 of a circle while the radius cycles from 150 to 510 in steps
    // of 40. Point 0 lands at (-150, -200), point 1 near (-440, -328).
    const float a = 0.61803f * static_cast<float>(i) * 6.2831853f;
    const float r = 150.0f + 40.0f * static_cast<float>(i % 10);
    return Vector(-300.0f + r * std::cos(a), -200.0f + r * std::sin(a), 1.0f);
}

// The caller keeps serial across frames, so replacements continue the sequence of positions. Each
// loop ends only because CountType counts what it adds, which needs the matching typeId.
void TopUp(int& serial)
{
    while (CountType(ObjectType::Enemy, true) < 50) {
        GameObject* enemy = CreateObject(ObjectType::Enemy);
        enemy->typeId = TypeIdOf(ObjectType::Enemy);
        ++LiveEnemyCount;
        enemy->Find<Transform>()->position = FloorPoint(serial);
        // Even serials become ranged; odd ones keep the archetype's behaviour.
        if (serial % 2 == 0)
            enemy->Get<AI>()->SetBehaviour(std::make_unique<ranged>());
        ++serial;
    }
    while (CountType(ObjectType::EnemyBullet, false) < 200) {
        GameObject* bullet = CreateObject(ObjectType::EnemyBullet);
        bullet->typeId = TypeIdOf(ObjectType::EnemyBullet);
        const Vector at = FloorPoint(serial * 7);
        const float a = static_cast<float>(serial) * 2.39996f;
        LaunchProjectile(bullet, 300.0f, at.x, at.y, 1.0f, std::cos(a), std::sin(a), 0.0f);
        ++serial;
    }
}

void BM_ReceptionWorstFrame(benchmark::State& state)
{
    Driver();
    currentState = nextState = StateId::Reception;
    EndLevel();
    ReceptionInitialize();
    KillQuota = 1000000;  // the exit stays shut and the spawners keep their share of the crowd
    const bool invulnerable = PlayerInvulnerable;
    PlayerInvulnerable = true;
    PlayerAutopilot = true;
    StartEffect(SwirlIn);
    StartEffect(SwirlOut);
    StartEffect(RingBurst);
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TopUp(serial);
        state.ResumeTiming();
        ReceptionUpdate();
        StepWorld(static_cast<float>(renderer.frameTimeMs * 0.001));
    }
    // Counted after the last step with no top-up, so these can read below 50 and 200.
    state.counters["enemies"] = CountType(ObjectType::Enemy, true);
    state.counters["projectiles"] = CountType(ObjectType::EnemyBullet, false);
    PlayerAutopilot = false;
    PlayerInvulnerable = invulnerable;
}
BENCHMARK(BM_ReceptionWorstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
