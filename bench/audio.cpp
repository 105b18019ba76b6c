// Audio runtime costs: the per-frame update with many playing instances, and one-shot churn.
// Everything runs on a loopback device that nobody renders, so only the runtime's own work is timed.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "audio/AudioSystem.h"
#include "audio/studio/MasterLimiter.h"
#include "audio/studio/Studio.h"

namespace {

const char* const kBank = R"({ "bank": "Bench",
  "buses": [ { "path": "bus:/Music", "parent": "" } ],
  "events": [
    { "path": "event:/Music/Loop", "bus": "bus:/Music", "sample": "loop.wav", "loop": true,
      "parameters": [ { "name": "pause", "lowpassHz": 400, "gainDb": -9, "easeUp": 0.15, "easeDown": 0.35 } ] },
    { "path": "event:/SFX/Shot", "sample": "loop.wav", "maxVoices": 6, "pitchJitter": 0.03 }
  ] })";

// A scratch folder with the bench bank and its one sample, and a system on a loopback device.
class BenchAudio {
public:
    BenchAudio()
    {
        char pattern[] = "/tmp/vaelmark-bench-audio-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        WriteSample(folder + "/loop.wav");
        std::ofstream(folder + "/bench.bank") << kBank;
        Studio::System::create(&system);
        Studio::OutputOptions output;
        output.loopback = true;
        system.initialize(512, 0, 0, &output);
        system.loadBankFile((folder + "/bench.bank").c_str(), 0, &bank);
        bank.loadSampleData();
        system.getBus("bus:/Music", &music);
    }
    ~BenchAudio()
    {
        system.release();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    Studio::EventDescription Event(const char* path) const
    {
        Studio::EventDescription event;
        system.getEvent(path, &event);
        return event;
    }

    Studio::System system;
    Studio::Bank bank;
    Studio::Bus music;

private:
    static void WriteSample(const std::string& path)
    {
        std::vector<short> samples(48000);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<short>(8000.0 * std::sin(i * 0.05));
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }

    std::string folder;
};

std::vector<Studio::EventInstance> StartLoops(const BenchAudio& audio, int count)
{
    std::vector<Studio::EventInstance> instances(count);
    Studio::EventDescription loop = audio.Event("event:/Music/Loop");
    for (Studio::EventInstance& instance : instances) {
        loop.createInstance(&instance);
        instance.start();
    }
    return instances;
}

// A frame's update with nothing changing: each voice is polled for its end.
void BM_UpdateSteady(benchmark::State& state)
{
    BenchAudio audio;
    std::vector<Studio::EventInstance> instances = StartLoops(audio, static_cast<int>(state.range(0)));
    for (auto _ : state)
        audio.system.update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateSteady)->Arg(16)->Arg(128)->Arg(500);

// A frame's update after a bus mute flips: every voice's gain and filter are set again.
void BM_UpdateRemix(benchmark::State& state)
{
    BenchAudio audio;
    std::vector<Studio::EventInstance> instances = StartLoops(audio, static_cast<int>(state.range(0)));
    bool mute = false;
    for (auto _ : state) {
        mute = !mute;
        audio.music.setMute(mute);
        audio.system.update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateRemix)->Arg(16)->Arg(128)->Arg(500);

// Create, start and release one one-shot per frame under a voice limit that stops the oldest,
// with the update that frees the stopped ones.
void BM_OneShotStartRelease(benchmark::State& state)
{
    BenchAudio audio;
    std::vector<Studio::EventInstance> background = StartLoops(audio, static_cast<int>(state.range(0)));
    Studio::EventDescription shot = audio.Event("event:/SFX/Shot");
    for (auto _ : state) {
        Studio::EventInstance instance;
        shot.createInstance(&instance);
        instance.start();
        instance.release();
        audio.system.update();
    }
}
BENCHMARK(BM_OneShotStartRelease)->Arg(0)->Arg(128);

// One 1024-frame mix block pulled from the loopback device with 16 / 64 voices playing: OpenAL's mixing
// and the master limiter it passes, beside the limiter alone on a block of the same size.
void BM_RenderBlock(benchmark::State& state)
{
    BenchAudio audio;
    std::vector<Studio::EventInstance> instances = StartLoops(audio, static_cast<int>(state.range(0)));
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        audio.system.renderLoopback(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_RenderBlock)->Arg(16)->Arg(64);

void BM_MasterLimiterBlock(benchmark::State& state)
{
    Studio::Detail::MasterLimiter limiter;
    std::vector<float> block(2 * 1024);
    // Loud enough that the gain moves all the time.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<float>(1.5 * std::sin(i * 0.013) * std::sin(i * 0.0007));
    std::vector<float> work = block;
    for (auto _ : state) {
        work = block;
        limiter.Process(work.data(), 1024);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MasterLimiterBlock);

}  // namespace

namespace {

// The game's own start-up: the six banks with every generated sample, from the game's working directory.
// Arg 1: every sample held whole (the earlier way), beside the music streamed (arg 0) in the same run.
void BM_GameBankStartup(benchmark::State& state)
{
    if (!std::filesystem::exists("../Quorlin/music/Desktop/Music.bank")) {
        state.SkipWithError("run from build/bin, where ../Quorlin/ is the content folder");
        return;
    }
    Studio::OutputOptions output;
    output.loopback = true;
    if (state.range(0))
        output.streamAboveBytes = -1;
    for (auto _ : state) {
        Audio_Initialize(output);
        state.PauseTiming();
        Audio_Exit();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "every sample whole" : "music streamed");
}
BENCHMARK(BM_GameBankStartup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the game's six banks keep of their samples in OpenAL while a level's music plays: the samples held
// whole and the rings of the voices streaming, beside every sample held whole (the earlier way) in the same
// run. Each further long voice playing adds its ring (64 KiB stereo).
void BM_BankSampleMemory(benchmark::State& state)
{
    if (!std::filesystem::exists("../Quorlin/music/Desktop/Music.bank")) {
        state.SkipWithError("run from build/bin, where ../Quorlin/ is the content folder");
        return;
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    double whole[2] = {}, streaming[2] = {};
    for (auto _ : state) {
        for (int earlier = 0; earlier < 2; ++earlier) {
            Studio::OutputOptions output;
            output.loopback = true;
            if (earlier)
                output.streamAboveBytes = -1;
            Audio_Initialize(output);
            Studio::EventDescription event;
            Studio::EventInstance music;
            StudioSystem.getEvent("event:/Music/TechTrack", &event);
            event.createInstance(&music);
            music.start();
            std::vector<float> block(2 * 1024);
            for (int i = 0; i < 48; ++i) {  // a second of mix: the ring has turned over many times
                StudioSystem.renderLoopback(block.data(), 1024);
                StudioSystem.update();
            }
            std::int64_t held = 0, rings = 0;
            StudioSystem.getSampleMemory(&held, &rings);
            whole[earlier] = static_cast<double>(held) / kMiB;
            streaming[earlier] = static_cast<double>(rings) / kMiB;
            Audio_Exit();
        }
    }
    const double now = whole[0] + streaming[0], before = whole[1] + streaming[1];
    state.counters["whole_MiB"] = whole[0];
    state.counters["rings_MiB"] = streaming[0];
    state.counters["earlier_MiB"] = before;
    state.counters["ratio"] = before > 0.0 ? now / before : 0.0;
    std::printf("bank samples resident with the level music playing: %.2f MiB held whole + %.3f MiB of rings = "
                "%.2f MiB; every sample whole: %.2f MiB; ratio %.3f\n",
                whole[0], streaming[0], now, before, before > 0.0 ? now / before : 0.0);
}
BENCHMARK(BM_BankSampleMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
