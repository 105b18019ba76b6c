// What a played frame costs the whole process under the display's GL (llvmpipe under Xvfb, where the
// rasteriser's threads do nearly all of the work): CPU time of every thread over a fixed number of
// frames, divided by the frames, and the cores that comes to at 60 frames a second. The intro, the new
// menu (after a skipped intro) and the reception (at full health, and hurt: the damage vignette over the
// screen), each from a fresh start of the game. In the same run of the game, blocks of frames in turn:
// the draw pass as it ships; drawing every quad whole and without hiding the quads under the
// opaque ones (no pieces that leave out the pixels reading clear texels); and drawing every quad it is
// given that way, in order, from the full-size texture level alone (no quads left out, no mip levels).
#include <cstdio>
#include <ctime>

#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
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
constexpr int kFullHealth = 10;

enum Way { Shipped, Whole, Earliest, kWays };

void UseWay(int way)
{
    SetSpriteFillSaving(way == Shipped);
    SetSpriteCulling(way != Earliest);
    SetTextureMipmaps(way != Earliest);
}

const char* StateName(int state, int health)
{
    if (state == StateId::Intro)
        return "intro";
    if (state == StateId::MainMenu)
        return "new menu";
    return health < kFullHealth ? "reception, hurt" : "reception";
}

// Frames with the player's health held (the level's enemies would change it); false once the game quit.
int FramesAtHealth(PlayDriver& driver, int frames, int health)
{
    int ran = 0;
    for (; ran < frames; ++ran) {
        if (health < kFullHealth)
            PlayerHealth = health;
        if (!driver.Frame())
            break;
    }
    return ran;
}

// Args: the state to measure (StateId::MainMenu stands for the new menu reached by skipping the intro),
// and the player's health to hold in a level (10: full, as the level starts).
void BM_ProcessCpuPerFrame(benchmark::State& state)
{
    const int measured = static_cast<int>(state.range(0));
    const int health = static_cast<int>(state.range(1));
    graphicsPaths = GraphicsPaths{};
    double cpuMs[kWays] = {};
    int frames[kWays] = {};
    for (auto _ : state) {
        PlayDriver driver;
        driver.Start(measured == StateId::MainMenu ? StateId::Intro : measured);
        if (measured == StateId::MainMenu) {
            driver.Frames(3);
            driver.TapKey(SDLK_SPACE);
        }
        FramesAtHealth(driver, kSettleFrames, health);
        for (int block = 0; block < kWays * kBlocks; ++block) {
            const int way = block % kWays;
            UseWay(way);
            const double start = ProcessCpuMs();
            frames[way] += FramesAtHealth(driver, kBlockFrames, health);
            cpuMs[way] += ProcessCpuMs() - start;
        }
        UseWay(Shipped);
        driver.Stop();
    }
    double ms[kWays] = {};
    for (int way = 0; way < kWays; ++way)
        ms[way] = frames[way] > 0 ? cpuMs[way] / frames[way] : 0.0;
    const auto ratio = [&](int way) { return ms[way] > 0.0 ? ms[Shipped] / ms[way] : 0.0; };
    state.counters["cpu_ms_per_frame"] = ms[Shipped];
    state.counters["cores_at_60"] = ms[Shipped] / kDisplayFrameMs;
    state.counters["whole_quads_cpu_ms"] = ms[Whole];
    state.counters["ratio_to_whole"] = ratio(Whole);
    state.counters["earlier_cpu_ms"] = ms[Earliest];
    state.counters["ratio"] = ratio(Earliest);
    state.SetLabel(StateName(measured, health));
    std::printf("%s: %.1f ms of CPU per frame (%.2f cores at 60 fps); every quad whole: %.1f ms (ratio %.2f); "
                "every quad whole and in order from the full-size level: %.1f ms (%.2f cores; ratio %.2f)\n",
                StateName(measured, health), ms[Shipped], ms[Shipped] / kDisplayFrameMs, ms[Whole], ratio(Whole),
                ms[Earliest], ms[Earliest] / kDisplayFrameMs, ratio(Earliest));
}
BENCHMARK(BM_ProcessCpuPerFrame)
    ->Args({StateId::Intro, kFullHealth})
    ->Args({StateId::MainMenu, kFullHealth})
    ->Args({StateId::Reception, kFullHealth})
    ->Args({StateId::Reception, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
