// Start-up from System_Initialize to the first drawn intro frame, with the pictures decoded on worker
// threads behind the loading screen and uploaded as the frames first draw them, beside loading every
// picture before the first frame; and how that time grows with the decoded size of the table and with
// the number of decoding threads.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/Renderer.h"
#include "render/Graphics.h"
#include "render/ImageDecode.h"
#include "render/ImageDecodeQueue.h"
#include "texture_list.h"

namespace {

const char* const kRepositoryList = kRepositoryTextureList;
const char* const kHeavyList = "/tmp/vaelmark_startup_bench_heavy_list.txt";

size_t DecodedBytes(const std::vector<std::string>& lines)
{
    size_t total = 0;
    for (const std::string& line : lines)
        total += ImageFile(line).bytes();
    return total;
}

// The repository's pictures made heavier without new art: the two smallest slots show copies of the
// largest picture instead, which brings today's 381 MiB near the 512 MiB the table may grow to.
std::vector<std::string> HeavyLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> heavy = lines;
    size_t largest = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        if (ImageFile(lines[i]).bytes() > ImageFile(lines[largest]).bytes())
            largest = i;
    for (int copy = 0; copy < 2; ++copy) {
        size_t smallest = largest;
        for (size_t i = 0; i < heavy.size(); ++i)
            if (heavy[i] != lines[largest] && ImageFile(heavy[i]).bytes() < ImageFile(heavy[smallest]).bytes())
                smallest = i;
        heavy[smallest] = lines[largest];
    }
    return heavy;
}

// Arg 0: 0 the repository's list as it stands, 1 the heavier list above. Arg 1: decoding threads, 0
// for as many as the machine gets. Each iteration starts the game twice in turn: with the first frame
// waiting only for what it draws (as the game starts), and with every picture loaded before the first
// frame (the earlier start-up); both beside the one-thread row of their list, the earliest self.
void BM_StartupToFirstIntroFrame(benchmark::State& state)
{
    const std::vector<std::string> lines = ReadListLines(kRepositoryList);
    if (lines.empty()) {
        state.SkipWithError("no texture list: generate the content first");
        return;
    }
    graphicsPaths = GraphicsPaths{};
    std::vector<std::string> used = lines;
    if (state.range(0) == 1) {
        used = HeavyLines(lines);
        std::ofstream list(kHeavyList);
        for (const std::string& line : used)
            list << line << "\n";
        graphicsPaths.textureList = kHeavyList;
    }
    SetImageDecodeWorkers(static_cast<int>(state.range(1)));
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    double firstFrameMs[2] = {0.0, 0.0};  // [0] first frame's pictures only, [1] all before it
    double allUpMs = 0.0;
    int allUpFrames = 0;
    int runs = 0;
    for (auto _ : state) {
        for (int allFirst = 0; allFirst < 2; ++allFirst) {
            SetEveryTextureAtStartUp(allFirst != 0);
            const Clock::time_point start = Clock::now();
            PlayDriver driver;
            driver.Start(StateId::Intro);
            driver.Frame();
            firstFrameMs[allFirst] += since(start);
            state.PauseTiming();
            if (!allFirst) {
                // The intro's frames until the background has every picture up.
                int frames = 1;
                while (TexturesPending() && frames < 5000 && driver.Frame())
                    ++frames;
                allUpMs += since(start);
                allUpFrames += frames;
            }
            driver.Stop();
            SetEveryTextureAtStartUp(false);
            state.ResumeTiming();
        }
        ++runs;
    }
    const double nowMs = runs > 0 ? firstFrameMs[0] / runs : 0.0;
    const double allMs = runs > 0 ? firstFrameMs[1] / runs : 0.0;
    static std::map<long long, double> oneThreadMs;
    if (state.range(1) == 1)
        oneThreadMs[state.range(0)] = allMs;
    const auto earliest = oneThreadMs.find(state.range(0));
    const double oneMs = earliest != oneThreadMs.end() ? earliest->second : 0.0;
    state.counters["all_loaded_first_ms"] = allMs;
    state.counters["ratio"] = allMs > 0.0 ? nowMs / allMs : 0.0;
    state.counters["one_thread_all_ms"] = oneMs;
    state.counters["all_up_ms"] = runs > 0 ? allUpMs / runs : 0.0;
    std::printf("start-up, %s list, %lld decoding threads (0: as many as the machine gets): %.0f ms to the first "
                "frame; every picture loaded before it: %.0f ms (ratio %.2f); one thread, all before it: %.0f ms "
                "(ratio %.2f); every picture up after %.0f ms, %d frames\n",
                state.range(0) == 0 ? "repository's" : "heavier", static_cast<long long>(state.range(1)), nowMs, allMs,
                allMs > 0.0 ? nowMs / allMs : 0.0, oneMs, oneMs > 0.0 ? nowMs / oneMs : 0.0,
                runs > 0 ? allUpMs / runs : 0.0, runs > 0 ? allUpFrames / runs : 0);
    SetImageDecodeWorkers(0);
    graphicsPaths = GraphicsPaths{};
    state.counters["decoded_MiB"] = static_cast<double>(DecodedBytes(used)) / (1024.0 * 1024.0);
    state.counters["workers"] = state.range(1) > 0 ? static_cast<double>(state.range(1)) : ImageDecodeWorkers();
}
BENCHMARK(BM_StartupToFirstIntroFrame)
    ->ArgsProduct({{0, 1}, {1, 0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Decoding alone, the whole repository list through the queue with nothing uploaded: what the
// workers do while the GL thread uploads, in decoded MiB per second.
void BM_DecodeTextureList(benchmark::State& state)
{
    const std::vector<std::string> lines = ReadListLines(kRepositoryList);
    if (lines.empty()) {
        state.SkipWithError("no texture list: generate the content first");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        ImageDecodeQueue queue(lines, static_cast<int>(state.range(0)), size_t{128} << 20);
        for (size_t i = 0; i < lines.size(); ++i) {
            bytes += queue.Take(i).bytes();
        }
    }
    state.counters["MiB_per_s"] =
        benchmark::Counter(static_cast<double>(bytes) / (1024.0 * 1024.0), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeTextureList)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
