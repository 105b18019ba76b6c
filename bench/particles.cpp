// Particle costs: one emitter's Update with 10000 live particles under every force, the same with
// bounces among 100 physics bodies, and the draw pass with 5000 particles at 1600 x 900.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/Platform.h"
#include "framework/ContentPath.h"
#include "framework/FrameClock.h"
#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "particles/ParticleEmitter.h"
#include "render/DrawFrame.h"
#include "render/FrameRedraw.h"
#include "render/Graphics.h"
#include "support/own_content.h"
#include "tessark/ConvexMesh.h"
#include "tessark/PhysicsBody.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// A steady effect of 10000 live particles: 5000 a second living 2 seconds, with wind, damping,
// gravity, both spirals, three colour nodes and a fade.
void Configure(ParticleEmitter& e)
{
    e.emitrate = 5000.0f;
    e.lifetime = 2.0f;
    e.randposcirclerange = 50.0f;
    e.randvelcirclespeed = 150.0f;
    e.randvelcirclespeedvar = 50.0f;
    e.scalevar = 0.01f;
    e.scalex = e.scaley = 0.2f;
    e.windx = 20.0f;
    e.windy = -10.0f;
    e.dampening = 0.5f;
    e.gravity = 80.0f;
    e.spiralspeed = 40.0f;
    e.manualspiralspeed = 20.0f;
    e.spiralradgrow = 5.0f;
    e.colorNodes = {{1, 0.5f, 0, 1}, {1, 0, 0, 1}, {0.2f, 0, 0, 1}};
    e.particleBehavior = FadeLifeSqrt;
}

// An object holding the emitter, run until the pool has grown to its steady size.
ParticleEmitter* SteadyEmitter(GameObject& object, bool bounce)
{
    object.AddComponent(std::make_unique<ParticleEmitter>(1.0f, 1.0f));
    ParticleEmitter* e = object.Find<ParticleEmitter>();
    Configure(*e);
    e->dynamiccollision = bounce;
    e->StartEmitter();
    renderer.frameTimeMs = kFrameMs;
    for (int frame = 0; frame < 600; ++frame)
        e->Update();
    return e;
}

// What 1000 more updates of the grown emitter allocate, counted apart from the timing loop.
size_t AllocationsOverUpdates(ParticleEmitter& e)
{
    const size_t before = bench::allocationCount;
    for (int i = 0; i < 1000; ++i)
        e.Update();
    return bench::allocationCount - before;
}

void Report(benchmark::State& state, ParticleEmitter& e, size_t poolBefore)
{
    state.counters["live"] = e.LiveCount();
    state.counters["pool growth"] = static_cast<double>(e.particles.capacity() - poolBefore);
    state.counters["allocs/1000 updates"] = static_cast<double>(AllocationsOverUpdates(e));
}

void BM_EmitterUpdate10000(benchmark::State& state)
{
    GameObject object;
    ParticleEmitter* e = SteadyEmitter(object, false);
    const size_t pool = e->particles.capacity();
    for (auto _ : state)
        e->Update();
    Report(state, *e, pool);
}
BENCHMARK(BM_EmitterUpdate10000)->Unit(benchmark::kMillisecond);

// 100 bodies around the emitter: walls in a ring and circles inside it, as a room would hold them.
std::vector<std::unique_ptr<Tessark::PhysicsBody>> Room()
{
    if (Tessark::FindMesh("SquareMesh") < 0)
        Tessark::RegisterMesh("SquareMesh", {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
    std::vector<std::unique_ptr<Tessark::PhysicsBody>> bodies;
    for (int i = 0; i < 100; ++i) {
        const bool wall = i < 60;
        const float angle = static_cast<float>(i) * 0.37f;
        const float distance = wall ? 400.0f : 120.0f + static_cast<float>(i % 7) * 30.0f;
        const float size = wall ? 60.0f : 15.0f;
        auto body = std::make_unique<Tessark::PhysicsBody>("SquareMesh", wall ? Tessark::convexMesh : Tessark::circle,
                                                           size, 0.0f);
        const float x = std::cos(angle) * distance;
        const float y = std::sin(angle) * distance;
        body->position = Tessark::Vector(x, y, 0);
        body->matrix.m[0][0] = size;
        body->matrix.m[1][1] = size;
        body->matrix.m[0][2] = x;
        body->matrix.m[1][2] = y;
        bodies.push_back(std::move(body));
    }
    Tessark::StepWorld(0.0f);
    return bodies;
}

void BM_EmitterUpdate10000Bouncing(benchmark::State& state)
{
    const auto bodies = Room();
    GameObject object;
    ParticleEmitter* e = SteadyEmitter(object, true);
    const size_t pool = e->particles.capacity();
    for (auto _ : state)
        e->Update();
    Report(state, *e, pool);
}
BENCHMARK(BM_EmitterUpdate10000Bouncing)->Unit(benchmark::kMillisecond);

// A started renderer with a small texture list of its own; the emitter draws slot 1.
void StartRenderer()
{
    const std::string folder = "/tmp/vaelmark_particle_bench";
    std::system(("mkdir -p " + folder).c_str());
    UseOwnContentFolder(folder);
    std::string list;
    for (int i = 0; i < 2; ++i) {
        const std::string path = folder + "/p" + std::to_string(i) + ".png";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, i == 0 ? 0 : 255));
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        list += path + "\n";
    }
    graphicsPaths.loadingImage = folder + "/p1.png";
    graphicsPaths.dotImage = folder + "/p1.png";
    graphicsPaths.textureList = folder + "/list.txt";
    std::ofstream(graphicsPaths.textureList) << list;
    SetFixedFrameTime(-1.0);
    // Measure the draw pass, not the display's refresh; and every frame drawn: the particles stand
    // still, and a frame the screen already shows would not be drawn again.
    SetUncappedFrames(true);
    SetRedrawSaving(false);
    System_Initialize();
    ClearAllObjects();
}

// 5000 live particles of one "Particle System" object spread over the screen, drawn by the draw pass.
void BM_DrawFrame5000Particles(benchmark::State& state)
{
    StartRenderer();
    GameObject* object = CreateObject(ObjectType::ParticleSystem);
    ParticleEmitter* e = object->Find<ParticleEmitter>();
    e->textureId = 1;
    e->particles.resize(5000);
    for (int i = 0; i < 5000; ++i) {
        Particle& p = e->particles[static_cast<size_t>(i)];
        p = Particle{};
        p.x = static_cast<float>((i * 7919) % 1601) - 800.0f;
        p.y = static_cast<float>((i * 104729) % 901) - 450.0f;
        p.sx = p.sy = 0.2f;
        p.r = 1.0f;
        p.g = 0.6f;
        p.b = 0.2f;
        p.a = 0.5f;
        p.life = 1e9f;
    }
    for (auto _ : state)
        DrawFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ClearAllObjects();
    System_Exit();
}
BENCHMARK(BM_DrawFrame5000Particles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
