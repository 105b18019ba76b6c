// Start-up from System_Initialize to the first drawn intro frame, with the pictures decoded on worker
// threads behind the loading screen, and how that time grows with the decoded size of the table and
// with the number of decoding threads.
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
// for as many as the machine gets; each row beside the one-thread row of its list.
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
    double totalMs = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        PlayDriver driver;
        driver.Start(StateId::Intro);
        driver.Frame();
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        driver.Stop();
        state.ResumeTiming();
    }
    // One decoding thread, as start-up decoded before the workers, runs first for each list: the
    // earlier self of the rows after it.
    const double meanMs = runs > 0 ? totalMs / runs : 0.0;
    static std::map<long long, double> oneThreadMs;
    if (state.range(1) == 1)
        oneThreadMs[state.range(0)] = meanMs;
    const auto earlier = oneThreadMs.find(state.range(0));
    if (earlier != oneThreadMs.end() && earlier->second > 0.0) {
        state.counters["one_thread_ms"] = earlier->second;
        state.counters["ratio"] = meanMs / earlier->second;
        std::printf("start-up, %s list, %lld decoding threads (0: as many as the machine gets): %.0f ms; one "
                    "thread: %.0f ms; ratio %.2f\n",
                    state.range(0) == 0 ? "repository's" : "heavier", static_cast<long long>(state.range(1)), meanMs,
                    earlier->second, meanMs / earlier->second);
    }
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
