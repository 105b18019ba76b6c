// Draw-pass costs under whatever GL the display offers (llvmpipe under Xvfb): frames per second
// at 1600 x 900 for sprite counts a level can reach, particle quads, and the start-up time to the
// first intro frame with the texture list.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/Platform.h"
#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "render/DrawFrame.h"
#include "render/Graphics.h"

namespace {

const char* const kFolder = "/tmp/vaelmark_render_bench";

// A list of count pictures of size x size pixels, each a different colour with a soft edge.
std::string WriteTextureList(const std::string& name, int count, int size)
{
    std::system((std::string("mkdir -p ") + kFolder).c_str());
    std::string list;
    for (int i = 0; i < count; ++i) {
        const std::string path = std::string(kFolder) + "/" + name + std::to_string(i) + ".png";
        std::ifstream existing(path);
        if (!existing) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, (i * 37) & 255, (i * 91) & 255, (i * 53) & 255, 255));
            const SDL_Rect rim{0, 0, size, size / 8};
            SDL_FillRect(s, &rim, SDL_MapRGBA(s->format, 255, 255, 255, 0));
            IMG_SavePNG(s, path.c_str());
            SDL_FreeSurface(s);
        }
        list += path + "\n";
    }
    // The loading screen's two pictures, without which start-up would skip the list.
    graphicsPaths.loadingImage = std::string(kFolder) + "/" + name + "0.png";
    graphicsPaths.dotImage = std::string(kFolder) + "/" + name + "1.png";
    const std::string listPath = std::string(kFolder) + "/" + name + "_list.txt";
    std::ofstream(listPath) << list;
    return listPath;
}

// The draw benchmarks share one started renderer with a small list of 256 x 256 pictures.
bool sharedRendererUp = false;

void EnsureRenderer()
{
    if (sharedRendererUp)
        return;
    sharedRendererUp = true;
    graphicsPaths.textureList = WriteTextureList("small", 16, 256);
    SetFixedFrameTime(-1.0);
    // Measure the draw pass, not the display's refresh.
    SetUncappedFrames(true);
    System_Initialize();
    ClearAllObjects();
}

float Spread(int i, int modulus, float range) { return static_cast<float>((i * 7919) % modulus) / modulus * range - range / 2; }

// count sprites over the screen on layers 1 to 6, a quarter of them animated like enemies.
void FillSprites(int count)
{
    ClearAllObjects();
    for (int i = 0; i < count; ++i) {
        GameObject* object = CreateObject(ObjectType::BGO);
        object->layer = 1 + i % 6;
        object->textureId = i % 16;
        Transform* t = object->Get<Transform>();
        t->position = Vector(Spread(i, 1601, 1600), Spread(i * 3, 901, 900), 1);
        t->scale = Vector(0.5f + (i % 5) * 0.25f, 0.5f + (i % 3) * 0.25f, 0);
        t->rotation = static_cast<float>(i % 628) * 0.01f;
        if (i % 4 == 0) {
            object->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Enemy, 5120, 256));
            object->Find<Animation>()->Play(1);
        }
    }
}

void BM_DrawFrameSprites(benchmark::State& state)
{
    EnsureRenderer();
    FillSprites(static_cast<int>(state.range(0)));
    for (auto _ : state)
        DrawFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ClearAllObjects();
}
BENCHMARK(BM_DrawFrameSprites)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Emitters draw each live particle with DrawParticle: 5000 small tinted quads per frame.
void BM_DrawFrameParticles(benchmark::State& state)
{
    EnsureRenderer();
    ClearAllObjects();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RenderFrame();
        for (int i = 0; i < count; ++i)
            DrawParticle(Spread(i, 1601, 1600), Spread(i * 3, 901, 900), 0.2f, 0.2f, 0.0f, 12, 1.0f, 0.6f, 0.2f,
                         0.5f);
        PresentFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrameParticles)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// From System_Initialize to the first drawn intro frame, the whole texture list loaded behind the
// loading screen. Arg: 0 the repository's own list (as it stands), 1 a stand-in list of 218
// pictures of 512 x 512. Runs last: it takes the shared renderer down and up again.
void BM_StartupToFirstIntroFrame(benchmark::State& state)
{
    if (state.range(0) == 1)
        graphicsPaths.textureList = WriteTextureList("full", kTextureSlots, 512);
    else
        graphicsPaths = GraphicsPaths{};
    if (sharedRendererUp) {
        System_Exit();
        sharedRendererUp = false;
    }
    for (auto _ : state) {
        PlayDriver driver;
        driver.Start(StateId::Intro);
        driver.Frame();
        state.PauseTiming();
        driver.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstIntroFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
