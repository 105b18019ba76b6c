// Long samples stream from their files through a ring per voice: what comes out must be what the whole sample
// gives, sample for sample, through loops, restarts, pauses, bus changes and stops; a broken file says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "audio/AudioSystem.h"
#include "audio/audio_test_kit.h"
#include "audio/studio/Studio.h"
#include "support/generated_content.h"

using namespace AudioTestKit;
using Studio::ResultCode::Ok;

namespace {

constexpr std::int64_t kHoldWhole = -1;
constexpr std::int64_t kStreamAll = 0;

// A loop with a lead-in, a stereo one-shot and a loop at a jittered pitch (resampled across the ring's
// buffers); each longer than one ring buffer, so that every seam of the ring is crossed many times.
const char* const kBank = R"({ "bank": "Long",
  "buses": [ { "path": "bus:/", "parent": "" }, { "path": "bus:/Music", "parent": "bus:/" } ],
  "events": [
    { "path": "event:/Music/Loop", "bus": "bus:/Music", "sample": "lead_in.wav", "loop": true, "loopStart": 7000,
      "parameters": [ { "name": "pause", "lowpassHz": 400, "gainDb": -9, "easeUp": 0.15, "easeDown": 0.35 } ] },
    { "path": "event:/SFX/Wide", "sample": "wide.wav" },
    { "path": "event:/Music/Bent", "bus": "bus:/Music", "sample": "noise.wav", "loop": true, "pitchJitter": 0.3 }
  ] })";

void WriteSamples(const TempDir& dir)
{
    std::vector<short> leadIn = Tone(300, 0.15, 0.3);
    std::vector<short> body = Noise(0.2, 0.2);
    leadIn.insert(leadIn.end(), body.begin(), body.end());
    WriteWav(dir.file("lead_in.wav"), leadIn);
    std::vector<short> wide = Noise(0.9, 0.2);  // 0.45 s of stereo frames
    for (size_t i = 1; i < wide.size(); i += 2)
        wide[i] = static_cast<short>(wide[i] / 3);  // the right channel quieter: the channels must not swap
    WriteWav(dir.file("wide.wav"), wide, 2);
    WriteWav(dir.file("noise.wav"), Noise(0.25, 0.1));
}

struct Runtime {
    Studio::System system;
    Studio::Bank bank;

    Runtime(const std::string& bankPath, std::int64_t streamAboveBytes)
    {
        Studio::System::create(&system);
        Studio::OutputOptions output = Loopback();
        output.streamAboveBytes = streamAboveBytes;
        EXPECT_EQ(Ok, system.initialize(16, 0, 0, &output));
        EXPECT_EQ(Ok, system.loadBankFile(bankPath.c_str(), 0, &bank));
        EXPECT_EQ(Ok, bank.loadSampleData());
    }
    ~Runtime() { system.release(); }

    Studio::EventInstance Instance(const char* path) const
    {
        Studio::EventDescription event;
        Studio::EventInstance instance;
        EXPECT_EQ(Ok, system.getEvent(path, &event)) << path;
        EXPECT_EQ(Ok, event.createInstance(&instance));
        return instance;
    }

    std::int64_t Whole() const
    {
        std::int64_t whole = -1, streaming = -1;
        EXPECT_EQ(Ok, system.getSampleMemory(&whole, &streaming));
        return whole;
    }
    std::int64_t Streaming() const
    {
        std::int64_t whole = -1, streaming = -1;
        EXPECT_EQ(Ok, system.getSampleMemory(&whole, &streaming));
        return streaming;
    }
};

// The first sample where two mixes part, or -1.
long FirstDifference(const Mix& a, const Mix& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return static_cast<long>(i);
    }
    return -1;
}

// The same play on a runtime: starts, a pause, a bus change, a parameter's filter, a restart from the start, a stop.
Mix Play(Runtime& runtime)
{
    Studio::EventInstance loop = runtime.Instance("event:/Music/Loop");
    Studio::EventInstance wide = runtime.Instance("event:/SFX/Wide");
    Studio::EventInstance bent = runtime.Instance("event:/Music/Bent");
    Studio::CoreSystem core;
    Studio::ChannelGroup master;
    runtime.system.getLowLevelSystem(&core);
    core.getMasterChannelGroup(&master);
    Studio::Bus music;
    runtime.system.getBus("bus:/Music", &music);

    Mix mix;
    auto render = [&](double seconds) {
        Mix part = Render(runtime.system, seconds);
        mix.insert(mix.end(), part.begin(), part.end());
    };
    loop.start();
    wide.start();
    bent.start();
    render(0.9);  // the loop wraps at 0.35 s, 0.55 s and 0.75 s; the one-shot ends
    master.setPaused(true);
    render(0.1);
    master.setPaused(false);
    render(0.3);
    music.setVolume(0.5f);
    render(0.2);
    loop.setParameterValue("pause", 1.0f);
    render(0.3);
    loop.start();  // again from its start, the lead-in included
    wide.start();
    render(0.5);
    loop.stop(Studio::StopMode::Immediate);
    render(0.2);
    bent.stop(Studio::StopMode::Immediate);
    render(0.05);
    return mix;
}

TEST(StudioStream, StreamedVoicesRenderTheSamplesOfTheWholeOnes)
{
    TempDir dir;
    WriteSamples(dir);
    WriteText(dir.file("Long.bank"), kBank);
    Runtime whole(dir.file("Long.bank"), kHoldWhole);
    Runtime streamed(dir.file("Long.bank"), kStreamAll);
    EXPECT_EQ(0, whole.Streaming());
    EXPECT_EQ(0, streamed.Whole()) << "every sample streams, none is held";
    // 16-bit frames: the loop's lead-in and body, the stereo one-shot, the bent loop.
    const std::int64_t held = whole.Whole();
    EXPECT_EQ((16800 + 2 * 21600 + 12000) * 2, held);

    const Mix reference = Play(whole);
    const Mix mix = Play(streamed);
    ASSERT_GT(Rms(reference), kAudible);
    const long differs = FirstDifference(reference, mix);
    EXPECT_EQ(-1, differs) << "the streamed mix parts from the whole one at " << double(differs / 2) / kRate << " s";
    EXPECT_EQ(whole.Whole(), held);
    EXPECT_EQ(0, streamed.Streaming()) << "the rings go with their voices";
}

TEST(StudioStream, ARingHoldsAFewBuffersWhileItsVoicePlays)
{
    TempDir dir;
    WriteSamples(dir);
    WriteText(dir.file("Long.bank"), kBank);
    Runtime streamed(dir.file("Long.bank"), kStreamAll);
    Studio::EventInstance loop = streamed.Instance("event:/Music/Loop");
    Studio::EventInstance wide = streamed.Instance("event:/SFX/Wide");
    loop.start();
    wide.start();
    const std::int64_t two = streamed.Streaming();
    EXPECT_GT(two, 0);
    Render(streamed.system, 0.6);  // the one-shot ends and frees its ring
    EXPECT_EQ(0, streamed.Whole());
    EXPECT_EQ(two / 3, streamed.Streaming()) << "one mono ring is left of a mono and a stereo one";
}

// A sample that is cut short, broken, or changed under a loaded bank: one line, the rest plays on.
TEST(StudioStream, BrokenStreamedSamplesSayOneLineAndPlayWhatThereIs)
{
    struct Case {
        const char* name;
        void (*damage)(const TempDir& dir);  // before the sample data loads
        void (*change)(const TempDir& dir);  // after it loaded, before the voice starts
        Studio::Result samples;
        const char* line;
        bool audible;
    };
    const Case cases[] = {
        {"cut short", [](const TempDir& d) { std::filesystem::resize_file(d.file("wide.wav"), 44 + 4 * 3000); },
         nullptr, Ok, "holds 3000 of the 21600 frames", true},
        {"not a sound file", [](const TempDir& d) { WriteText(d.file("wide.wav"), "no sound in here"); }, nullptr,
         Studio::ResultCode::ErrFormat, "cannot be decoded", false},
        {"gone before it plays", nullptr, [](const TempDir& d) { std::filesystem::remove(d.file("wide.wav")); }, Ok,
         "no longer holds what it held at load", false},
        {"mono before it plays", nullptr, [](const TempDir& d) { WriteWav(d.file("wide.wav"), Noise(1.0)); }, Ok,
         "no longer holds what it held at load", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteSamples(dir);
        WriteText(dir.file("Long.bank"), kBank);
        if (c.damage)
            c.damage(dir);
        Studio::System system;
        Studio::System::create(&system);
        Studio::OutputOptions output = Loopback();
        output.streamAboveBytes = kStreamAll;
        ASSERT_EQ(Ok, system.initialize(16, 0, 0, &output));
        Studio::Bank bank;
        ASSERT_EQ(Ok, system.loadBankFile(dir.file("Long.bank").c_str(), 0, &bank));
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.samples, bank.loadSampleData());
        if (c.change)
            c.change(dir);
        Studio::EventDescription event;
        Studio::EventInstance instance;
        ASSERT_EQ(Ok, system.getEvent("event:/SFX/Wide", &event));
        ASSERT_EQ(Ok, event.createInstance(&instance));
        EXPECT_EQ(Ok, instance.start());
        const Mix mix = Render(system, 0.3);
        const std::string report = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, report.find(c.line)) << report;
        EXPECT_EQ(1, std::count(report.begin(), report.end(), '\n')) << report;
        if (c.audible) {
            EXPECT_GT(Rms(Slice(mix, 0.0, 0.05)), kAudible);
        } else {
            EXPECT_LT(Peak(mix), kSilence);
        }
        Studio::PlaybackState state = Studio::PlaybackState::Playing;
        EXPECT_EQ(Ok, instance.getPlaybackState(&state));
        EXPECT_EQ(Studio::PlaybackState::Stopped, state) << "the one-shot ends as its sound does";
        system.release();
    }
}

// On a sound card the thread that streams the mix to the card also feeds the rings: a streamed loop plays on
// through a second in which the game's thread never updates (a stall at loading, say).
TEST(StudioStream, TheCardStreamFeedsTheRingsWithoutTheUpdate)
{
    TempDir dir;
    const std::string cardFile = WaveFileCard(dir);
    WriteWav(dir.file("tone.wav"), Tone(250.0, 0.2, 0.5));
    WriteText(dir.file("Loop.bank"), R"({ "bank": "Loop", "buses": [ { "path": "bus:/", "parent": "" } ],
        "events": [ { "path": "event:/Music/Tone", "sample": "tone.wav", "loop": true } ] })");
    Studio::System system;
    ASSERT_EQ(Ok, Studio::System::create(&system));
    Studio::OutputOptions output;
    output.streamAboveBytes = kStreamAll;
    ASSERT_EQ(Ok, system.initialize(16, 0, 0, &output));
    Studio::Bank bank;
    ASSERT_EQ(Ok, system.loadBankFile(dir.file("Loop.bank").c_str(), 0, &bank));
    ASSERT_EQ(Ok, bank.loadSampleData());
    Studio::EventDescription event;
    Studio::EventInstance instance;
    ASSERT_EQ(Ok, system.getEvent("event:/Music/Tone", &event));
    ASSERT_EQ(Ok, event.createInstance(&instance));
    ASSERT_EQ(Ok, instance.start());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    system.release();

    SoundFile card;
    ASSERT_TRUE(ReadSound(cardFile, card)) << "the wave driver wrote nothing";
    // The ring holds a third of a second; long after that the tone still plays. (Continuity is not asked of
    // the file: on a busy machine the card's own queue may run short now and then, which has nothing to do
    // with the ring. A ring that ran dry stays silent, as nothing updates to start it again.)
    size_t first = 0;
    while (first < card.left.size() && std::fabs(card.left[first]) < 0.01f)
        ++first;
    const double late = 0.45, end = 0.85;
    ASSERT_LT(first + size_t(end * kRate), card.left.size()) << "the card heard too little of the tone";
    double energy = 0.0;
    for (size_t i = first + size_t(late * kRate); i < first + size_t(end * kRate); ++i)
        energy += double(card.left[i]) * card.left[i];
    EXPECT_GT(std::sqrt(energy / ((end - late) * kRate)), 0.1) << "the ring ran dry";
}

// The game's own banks: the effects are held whole, the music streams.
TEST(StudioStream, TheGameHoldsItsEffectsWholeAndStreamsItsMusic)
{
    if (!std::filesystem::exists("../Quorlin/music/Desktop/samples/music_tech_track.wav")) {
        SKIP_UNLESS_CONTENT("no generated samples");
    }
    Audio_Initialize(Loopback());
    std::int64_t whole = -1, streaming = -1;
    ASSERT_EQ(Ok, StudioSystem.getSampleMemory(&whole, &streaming));
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, 8 << 20) << "the music is held whole";
    EXPECT_EQ(0, streaming);
    Studio::EventDescription event;
    Studio::EventInstance music;
    ASSERT_EQ(Ok, StudioSystem.getEvent("event:/Music/TechTrack", &event));
    ASSERT_EQ(Ok, event.createInstance(&music));
    ASSERT_EQ(Ok, music.start());
    Mix mix = Render(StudioSystem, 0.5);
    EXPECT_GT(Rms(mix), kAudible);
    ASSERT_EQ(Ok, StudioSystem.getSampleMemory(&whole, &streaming));
    EXPECT_GT(streaming, 0);
    EXPECT_LT(streaming, 1 << 20);
    Audio_Exit();
}

}  // namespace
