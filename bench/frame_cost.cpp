// What a played frame costs the whole process under the display's GL (llvmpipe under Xvfb, where the
// rasteriser's threads do nearly all of the work): CPU time of every thread over a fixed number of
// frames, divided by the frames, and the cores that comes to at 60 frames a second. The intro, the new
// menu (after a skipped intro) and the reception, each from a fresh start of the game. In the same
// run of the game, blocks of frames in turn, five ways: the draw pass as it ships (under a virtual screen
// frames drawn in part are presented box by box from the back buffer); frames drawn in part through the
// kept framebuffer and copied to the window whole (the way where the display has its sync); every frame
// drawn whole straight to the window (no frame left undrawn where the screen already shows it, none
// drawn in part); every frame drawn whole into the kept framebuffer and copied (what the copy costs);
// and every quad it is given drawn from the full-size texture level alone (no quads left out, no mip
// levels sampled), the earlier way.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/StateIds.h"
#include "render/FrameRedraw.h"
#include "render/Graphics.h"
#include "render/SpriteBatch.h"
#include "ui/Screens.h"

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

enum Way { AsShipped, KeptPart, Whole, KeptWhole, EveryQuad, kWays };

void UseWay(int way)
{
    SetRedrawSaving(way == AsShipped || way == KeptPart || way == KeptWhole);
    SetPresentByCopy(way == AsShipped);
    SetWholeFramesKept(way == KeptWhole);
    SetSpriteCulling(way != EveryQuad);
    SetTextureMipmaps(way != EveryQuad);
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
    double cpuMs[kWays] = {};
    int frames[kWays] = {};
    int skipped = 0, part = 0;
    double redrawnShare = 0.0, skippedMs = 0.0, partMs = 0.0;
    for (auto _ : state) {
        // The intro's sequence as a fresh program start has it: an earlier run in this process ended it.
        introTimer = 0.0f;
        splashStarted = introStarted = false;
        menuMusicPending = true;
        PlayDriver driver;
        driver.Start(measured == StateId::MainMenu ? StateId::Intro : measured);
        if (measured == StateId::MainMenu) {
            driver.Frames(3);
            driver.TapKey(SDLK_SPACE);
        }
        driver.Frames(kSettleFrames);
        for (int block = 0; block < kWays * kBlocks; ++block) {
            const int way = block % kWays;
            UseWay(way);
            for (int i = 0; i < kBlockFrames; ++i) {
                if (way == KeptWhole)
                    RequestFullRedraw();
                const double start = ProcessCpuMs();
                frames[way] += driver.Frames(1);
                const double spent = ProcessCpuMs() - start;
                cpuMs[way] += spent;
                if (way == AsShipped) {
                    const FrameRedraw outcome = LastFrameRedraw();
                    skipped += outcome == FrameRedraw::Skipped;
                    part += outcome == FrameRedraw::Part;
                    skippedMs += outcome == FrameRedraw::Skipped ? spent : 0.0;
                    partMs += outcome == FrameRedraw::Part ? spent : 0.0;
                    redrawnShare += LastRedrawnShare();
                }
            }
        }
        UseWay(AsShipped);
        driver.Stop();
    }
    double perFrame[kWays];
    for (int way = 0; way < kWays; ++way)
        perFrame[way] = frames[way] > 0 ? cpuMs[way] / frames[way] : 0.0;
    const double now = perFrame[AsShipped], whole = perFrame[Whole], before = perFrame[EveryQuad];
    const double kept = perFrame[KeptWhole], keptPart = perFrame[KeptPart];
    state.counters["kept_frame_cpu_ms"] = keptPart;
    const int shipped = std::max(frames[AsShipped], 1);
    const double skippedFrameMs = skipped > 0 ? skippedMs / skipped : 0.0;
    const double partFrameMs = part > 0 ? partMs / part : 0.0;
    state.counters["kept_whole_cpu_ms"] = kept;
    state.counters["skipped_frame_ms"] = skippedFrameMs;
    state.counters["part_frame_ms"] = partFrameMs;
    state.counters["cpu_ms_per_frame"] = now;
    state.counters["cores_at_60"] = now / kDisplayFrameMs;
    state.counters["whole_cpu_ms"] = whole;
    state.counters["ratio_to_whole"] = whole > 0.0 ? now / whole : 0.0;
    state.counters["earlier_cpu_ms"] = before;
    state.counters["ratio"] = before > 0.0 ? now / before : 0.0;
    state.counters["frames_skipped"] = static_cast<double>(skipped) / shipped;
    state.counters["frames_in_part"] = static_cast<double>(part) / shipped;
    state.counters["pixels_redrawn"] = redrawnShare / shipped;
    state.SetLabel(StateName(measured));
    std::printf("%s: %.1f ms of CPU per frame (%.2f cores at 60 fps); every frame drawn whole: %.1f ms (%.2f cores), "
                "ratio %.2f; every quad, full-size level: %.1f ms (%.2f cores), ratio %.2f. Frames left undrawn "
                "%.0f %%, drawn in part %.0f %%, pixels drawn again %.0f %%\n",
                StateName(measured), now, now / kDisplayFrameMs, whole, whole / kDisplayFrameMs,
                whole > 0.0 ? now / whole : 0.0, before, before / kDisplayFrameMs, before > 0.0 ? now / before : 0.0,
                100.0 * skipped / shipped, 100.0 * part / shipped, 100.0 * redrawnShare / shipped);
    std::printf("%s: frames drawn in part through the kept framebuffer instead: %.1f ms (%.2f cores), ratio to "
                "every frame whole %.2f\n",
                StateName(measured), keptPart, keptPart / kDisplayFrameMs, whole > 0.0 ? keptPart / whole : 0.0);
    std::printf("%s: a frame left undrawn %.1f ms, one drawn in part %.1f ms; drawn whole into the kept frame and "
                "copied %.1f ms, beside %.1f ms straight to the window (the copy: %.1f ms)\n",
                StateName(measured), skippedFrameMs, partFrameMs, kept, whole, kept - whole);
}
BENCHMARK(BM_ProcessCpuPerFrame)
    ->Arg(StateId::Intro)
    ->Arg(StateId::MainMenu)
    ->Arg(StateId::Reception)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
