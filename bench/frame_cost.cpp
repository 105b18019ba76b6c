// What a played frame costs the whole process under the display's GL (llvmpipe under Xvfb, where the
// rasteriser's threads do nearly all of the work): CPU time of every thread over a fixed number of
// frames, divided by the frames, and the cores that comes to at 60 frames a second. The intro, the new
// menu (after a skipped intro) and the reception, each from a fresh start of the game. In the same
// run of the game, blocks of frames in turn: the draw pass as it ships, and drawing every quad it is given
// from the full-size texture level alone (no quads left out, no mip levels sampled), the earlier way.
#include <cstdio>
#include <ctime>

#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/StateIds.h"
#include "render/Graphics.h"
#include "render/SpriteBatch.h"

namespace {

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

constexpr int kSettleFrames = 120;
constexpr int kBlockFrames = 30;
constexpr int kBlocks = 6;  // of each way
constexpr double kDisplayFrameMs = 1000.0 / 60.0;

void UseEarlierWay(bool earlier)
{
    SetSpriteCulling(!earlier);
    SetTextureMipmaps(!earlier);
}

const char* StateName(int state)
{
    return state == StateId::Intro ? "intro" : state == StateId::MainMenu ? "new menu" : "reception";
}

// Arg: the state to measure; StateId::MainMenu stands for the new menu reached by skipping the intro.
void BM_ProcessCpuPerFrame(benchmark::State& state)
{
    const int measured = static_cast<int>(state.range(0));
    graphicsPaths = GraphicsPaths{};
    double cpuMs[2] = {0.0, 0.0};
    int frames[2] = {0, 0};
    for (auto _ : state) {
        PlayDriver driver;
        driver.Start(measured == StateId::MainMenu ? StateId::Intro : measured);
        if (measured == StateId::MainMenu) {
            driver.Frames(3);
            driver.TapKey(SDLK_SPACE);
        }
        driver.Frames(kSettleFrames);
        for (int block = 0; block < 2 * kBlocks; ++block) {
            const int earlier = block % 2;
            UseEarlierWay(earlier != 0);
            const double start = ProcessCpuMs();
            frames[earlier] += driver.Frames(kBlockFrames);
            cpuMs[earlier] += ProcessCpuMs() - start;
        }
        UseEarlierWay(false);
        driver.Stop();
    }
    const double now = frames[0] > 0 ? cpuMs[0] / frames[0] : 0.0;
    const double before = frames[1] > 0 ? cpuMs[1] / frames[1] : 0.0;
    state.counters["cpu_ms_per_frame"] = now;
    state.counters["cores_at_60"] = now / kDisplayFrameMs;
    state.counters["earlier_cpu_ms"] = before;
    state.counters["ratio"] = before > 0.0 ? now / before : 0.0;
    state.SetLabel(StateName(measured));
    std::printf("%s: %.1f ms of CPU per frame (%.2f cores at 60 fps); every quad, full-size level: %.1f ms "
                "(%.2f cores); ratio %.2f\n",
                StateName(measured), now, now / kDisplayFrameMs, before, before / kDisplayFrameMs,
                before > 0.0 ? now / before : 0.0);
}
BENCHMARK(BM_ProcessCpuPerFrame)
    ->Arg(StateId::Intro)
    ->Arg(StateId::MainMenu)
    ->Arg(StateId::Reception)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
