// What a played frame costs the whole process under the display's GL (llvmpipe under Xvfb, where the
// rasteriser's threads do nearly all of the work): CPU time of every thread over a fixed number of
// frames, divided by the frames, and the cores that comes to at 60 frames a second. The intro, the new
// menu (after a skipped intro) and the reception (at full health, and hurt: the damage vignette over the
// screen), each from a fresh start of the game. In the same run of the game, blocks of frames in turn,
// six ways: the draw pass as it ships (under a virtual screen frames drawn in part are presented box by
// box from the back buffer); frames drawn in part through the kept framebuffer and copied to the window
// whole (the way where the display has its sync); every frame drawn whole straight to the window (no
// frame left undrawn where the screen already shows it, none drawn in part); every frame drawn whole
// into the kept framebuffer and copied (what the copy costs); every frame drawn whole with every quad
// whole and without hiding the quads under the opaque ones (no pieces that leave out the pixels reading
// clear texels); and every quad it is given drawn that way, in order, from the full-size texture level
// alone (no quads left out, no mip levels sampled), the earlier way.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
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
// A turn of the six ways is 150 frames (2.5 s): a turn of 180 falls in step with the intro's slides, and
// every block of the shipped way lands on their still parts.
constexpr int kBlockFrames = 25;
constexpr int kBlocks = 6;  // of each way
constexpr double kDisplayFrameMs = 1000.0 / 60.0;
constexpr int kFullHealth = 10;

enum Way { AsShipped, KeptPart, Whole, KeptWhole, WholeQuads, EveryQuad, kWays };

void UseWay(int way)
{
    SetRedrawSaving(way == AsShipped || way == KeptPart || way == KeptWhole);
    SetPresentByCopy(way == AsShipped);
    SetWholeFramesKept(way == KeptWhole);
    SetSpriteFillSaving(way != WholeQuads && way != EveryQuad);
    SetSpriteCulling(way != EveryQuad);
    SetTextureMipmaps(way != EveryQuad);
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
        FramesAtHealth(driver, kSettleFrames, health);
        for (int block = 0; block < kWays * kBlocks; ++block) {
            const int way = block % kWays;
            UseWay(way);
            for (int i = 0; i < kBlockFrames; ++i) {
                if (way == KeptWhole)
                    RequestFullRedraw();
                const double start = ProcessCpuMs();
                frames[way] += FramesAtHealth(driver, 1, health);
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
    const double kept = perFrame[KeptWhole], keptPart = perFrame[KeptPart], wholeQuads = perFrame[WholeQuads];
    const auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
    const char* name = StateName(measured, health);
    const int shipped = std::max(frames[AsShipped], 1);
    const double skippedFrameMs = skipped > 0 ? skippedMs / skipped : 0.0;
    const double partFrameMs = part > 0 ? partMs / part : 0.0;
    state.counters["kept_frame_cpu_ms"] = keptPart;
    state.counters["kept_whole_cpu_ms"] = kept;
    state.counters["skipped_frame_ms"] = skippedFrameMs;
    state.counters["part_frame_ms"] = partFrameMs;
    state.counters["cpu_ms_per_frame"] = now;
    state.counters["cores_at_60"] = now / kDisplayFrameMs;
    state.counters["whole_cpu_ms"] = whole;
    state.counters["ratio_to_whole"] = ratio(now, whole);
    state.counters["whole_quads_cpu_ms"] = wholeQuads;
    state.counters["whole_ratio_to_whole_quads"] = ratio(whole, wholeQuads);
    state.counters["earlier_cpu_ms"] = before;
    state.counters["ratio"] = ratio(now, before);
    state.counters["frames_skipped"] = static_cast<double>(skipped) / shipped;
    state.counters["frames_in_part"] = static_cast<double>(part) / shipped;
    state.counters["pixels_redrawn"] = redrawnShare / shipped;
    state.SetLabel(name);
    std::printf("%s: %.1f ms of CPU per frame (%.2f cores at 60 fps); every frame drawn whole: %.1f ms (%.2f cores), "
                "ratio %.2f; every quad, full-size level: %.1f ms (%.2f cores), ratio %.2f. Frames left undrawn "
                "%.0f %%, drawn in part %.0f %%, pixels drawn again %.0f %%\n",
                name, now, now / kDisplayFrameMs, whole, whole / kDisplayFrameMs, ratio(now, whole), before,
                before / kDisplayFrameMs, ratio(now, before), 100.0 * skipped / shipped, 100.0 * part / shipped,
                100.0 * redrawnShare / shipped);
    std::printf("%s: every frame drawn whole, every quad whole (no pieces, no quads hidden by opaque ones): %.1f ms "
                "(%.2f cores); pieces and covers save: ratio %.2f\n",
                name, wholeQuads, wholeQuads / kDisplayFrameMs, ratio(whole, wholeQuads));
    std::printf("%s: frames drawn in part through the kept framebuffer instead: %.1f ms (%.2f cores), ratio to "
                "every frame whole %.2f\n",
                name, keptPart, keptPart / kDisplayFrameMs, ratio(keptPart, whole));
    std::printf("%s: a frame left undrawn %.1f ms, one drawn in part %.1f ms; drawn whole into the kept frame and "
                "copied %.1f ms, beside %.1f ms straight to the window (the copy: %.1f ms)\n",
                name, skippedFrameMs, partFrameMs, kept, whole, kept - whole);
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
