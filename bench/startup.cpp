// Start-up from System_Initialize to the first drawn intro frame, with the pictures decoded on worker
// threads behind the loading screen, and how that time grows with the decoded size of the table and
// with the number of decoding threads.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/Renderer.h"
#include "render/Graphics.h"
#include "render/ImageDecode.h"
#include "render/ImageDecodeQueue.h"

namespace {

const char* const kRepositoryList = "../Quorlin/json files/texture_paths.txt";
const char* const kHeavyList = "/tmp/vaelmark_startup_bench_heavy_list.txt";

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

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
// for as many as the machine gets.
void BM_StartupToFirstIntroFrame(benchmark::State& state)
{
    const std::vector<std::string> lines = ReadLines(kRepositoryList);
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
    for (auto _ : state) {
        PlayDriver driver;
        driver.Start(StateId::Intro);
        driver.Frame();
        state.PauseTiming();
        driver.Stop();
        state.ResumeTiming();
    }
    SetImageDecodeWorkers(0);
    graphicsPaths = GraphicsPaths{};
    state.counters["decoded_MiB"] = static_cast<double>(DecodedBytes(used)) / (1024.0 * 1024.0);
    state.counters["workers"] = state.range(1) > 0 ? static_cast<double>(state.range(1)) : ImageDecodeWorkers();
}
BENCHMARK(BM_StartupToFirstIntroFrame)
    ->ArgsProduct({{0, 1}, {0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Decoding alone, the whole repository list through the queue with nothing uploaded: what the
// workers do while the GL thread uploads, in decoded MiB per second.
void BM_DecodeTextureList(benchmark::State& state)
{
    const std::vector<std::string> lines = ReadLines(kRepositoryList);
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
BENCHMARK(BM_DecodeTextureList)->Arg(0)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
