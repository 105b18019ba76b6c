// What a played frame costs the whole process under the display's GL (llvmpipe under Xvfb, where the
// rasteriser's threads do most of the work): CPU time of every thread over a fixed number of frames,
// divided by the frames, and the cores that comes to at 60 frames a second. The intro, the new menu
// and the reception, each from a fresh start of the game in this process.
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/StateIds.h"
#include "render/Graphics.h"

namespace {

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

constexpr int kSettleFrames = 120;
constexpr int kMeasuredFrames = 300;
constexpr double kDisplayFrameMs = 1000.0 / 60.0;

void BM_ProcessCpuPerFrame(benchmark::State& state)
{
    const int first = static_cast<int>(state.range(0));
    graphicsPaths = GraphicsPaths{};
    double cpuMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        PlayDriver driver;
        driver.Start(first == StateId::MainMenu ? StateId::Intro : first);
        if (first == StateId::MainMenu) {
            driver.Frames(3);
            driver.TapKey(SDLK_SPACE);
        }
        if (std::getenv("NOMIP"))
            SetTextureMipmaps(false);
        driver.Frames(kSettleFrames);
        const double start = ProcessCpuMs();
        frames += driver.Frames(kMeasuredFrames);
        cpuMs += ProcessCpuMs() - start;
        driver.Stop();
    }
    const double perFrame = frames > 0 ? cpuMs / frames : 0.0;
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters["cores_at_60"] = perFrame / kDisplayFrameMs;
    std::printf("%s: %.1f ms of CPU per frame, %.2f cores at 60 fps\n",
                first == StateId::Intro ? "intro" : first == StateId::MainMenu ? "new menu" : "reception", perFrame,
                perFrame / kDisplayFrameMs);
}
BENCHMARK(BM_ProcessCpuPerFrame)
    ->Arg(StateId::Intro)
    ->Arg(StateId::MainMenu)
    ->Arg(StateId::Reception)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
