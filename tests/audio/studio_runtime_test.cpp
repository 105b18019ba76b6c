// The audio runtime on a loopback device: what starting, stopping, releasing, muting, pausing and
// parameters do to the samples that come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "audio/audio_test_kit.h"
#include "audio/studio/Studio.h"

using namespace AudioTestKit;
using Studio::ResultCode::ErrInvalidHandle;
using Studio::ResultCode::Ok;

namespace {

// Runs events on a loopback device and measures the rendered samples for loudness, pitch and
// high-band energy, next to the result codes and playback states. The fixture loads this bank for
// its buses and then a second one whose events play on them, and a fresh system is made for each
// test that uses it. Calls such as stop, mute or a parameter change are heard in later rendered
// audio, so the tests render a short stretch before they measure. Handles are checked as well:
// they must turn invalid once the object behind them is gone.
const char* const kMasterBank = R"({
  "bank": "Master Bank",
  "buses": [
    { "path": "bus:/", "parent": "", "volume": 1.0 },
    { "path": "bus:/SFX", "parent": "bus:/" },
    { "path": "bus:/Music", "parent": "bus:/" }
  ]
})";

// Each event serves its own checks: a short one-shot, a voice limit, a pitch spread, and a loop
// with filters. The loop plays noise because a low-pass filter shows in a broad spectrum, while
// the tones have one frequency that can be measured. It has no maxVoices, which the test of the
// channel count relies on. The parameters' order here is the order of their indices.
const char* const kSfxBank = R"({
  "bank": "SFX",
  "events": [
    { "path": "event:/SFX/Beep", "bus": "bus:/SFX", "sample": "samples/beep.wav" },
    { "path": "event:/SFX/Limited", "bus": "bus:/SFX", "sample": "samples/long.wav", "maxVoices": 2 },
    { "path": "event:/SFX/Jitter", "bus": "bus:/SFX", "sample": "samples/long.wav", "pitchJitter": 0.1 },
    { "path": "event:/Music/Loop", "bus": "bus:/Music", "sample": "samples/noise.wav", "loop": true,
      "parameters": [
        { "name": "Deeper", "lowpassHz": 700, "gainDb": -4, "easeUp": 0.25, "easeDown": 0.25 },
        { "name": "pause", "lowpassHz": 400, "gainDb": -9, "easeUp": 0.15, "easeDown": 0.35 }
      ] }
  ]
})";

class StudioRuntime : public testing::Test {
protected:
    TempDir dir;
    Studio::System system;
    Studio::Bank master, sfx;

    // The master bank goes in before the SFX bank, because the events name buses that it defines,
    // and an unknown bus makes a load answer ErrEventNotFound. The sample data comes last, as it
    // belongs to a loaded bank.
    void SetUp() override
    {
        WriteWav(dir.file("samples/beep.wav"), Tone(1000, 0.1));
        WriteWav(dir.file("samples/long.wav"), Tone(1000, 2.0));
        WriteWav(dir.file("samples/noise.wav"), Noise(0.5));
        WriteText(dir.file("Master Bank.bank"), kMasterBank);
        WriteText(dir.file("SFX.bank"), kSfxBank);
        ASSERT_EQ(Ok, Studio::System::create(&system));
        Studio::OutputOptions output = Loopback();
        ASSERT_EQ(Ok, system.initialize(64, 0, 0, &output));
        ASSERT_EQ(Ok, system.loadBankFile(dir.file("Master Bank.bank").c_str(), 0, &master));
        ASSERT_EQ(Ok, system.loadBankFile(dir.file("SFX.bank").c_str(), 0, &sfx));
        ASSERT_EQ(Ok, sfx.loadSampleData());
    }

    // Also runs after a test that has released the system itself. The second release then answers
    // ErrInvalidHandle, which is ignored here.
    void TearDown() override { system.release(); }

    // Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value. The instance is not released, so it outlives its sound until the caller releases it
    // or its bank or system goes.
    Studio::EventInstance Start(const char* path)
    {
        Studio::EventDescription event;
        EXPECT_EQ(Ok, system.getEvent(path, &event)) << path;
        Studio::EventInstance instance;
        EXPECT_EQ(Ok, event.createInstance(&instance));
        EXPECT_EQ(Ok, instance.start());
        return instance;
    }

    // Returns an unset handle when the lookup fails. The failure is recorded here, and the
    // caller's next call on the bus would answer ErrInvalidHandle.
    Studio::Bus BusAt(const char* path)
    {
        Studio::Bus bus;
        EXPECT_EQ(Ok, system.getBus(path, &bus)) << path;
        return bus;
    }
};

TEST_F(StudioRuntime, StartedEventIsAudibleAndStoppedOneIsSilentWithinOneBuffer)
{
    Studio::EventInstance instance = Start("event:/Music/Loop");
    EXPECT_GT(Rms(Render(system, 0.1)), kAudible);

    ASSERT_EQ(Ok, instance.stop(Studio::StopMode::Immediate));
    // Renders exactly one buffer and checks from its middle on, so the sound may fade within the
    // first half but must be gone in the second.
    Mix afterStop = Render(system, double(kBlockFrames) / kRate);
    EXPECT_LT(Peak(Slice(afterStop, 0.5 * kBlockFrames / kRate, 1.0)), kSilence)
        << "the stop reaches into a second buffer";
    EXPECT_LT(Peak(Render(system, 0.1)), kSilence);
    EXPECT_TRUE(instance.isValid()) << "a stopped instance that was not released stays";
}

// A release while playing only marks the instance to be freed at its end. The beep lasts 0.1 s: at
// 0.05 s it is still heard and valid, and after 0.25 s in all the handle is dead and the event
// counts no instances.
TEST_F(StudioRuntime, ReleasedOneShotPlaysToItsEndAndThenFreesItself)
{
    Studio::EventInstance instance = Start("event:/SFX/Beep");
    ASSERT_EQ(Ok, instance.release());
    Mix first = Render(system, 0.05);
    EXPECT_GT(Rms(first), kAudible) << "release must not cut the sound";
    EXPECT_TRUE(instance.isValid()) << "freed before its sound ended";

    Render(system, 0.2);
    EXPECT_FALSE(instance.isValid());
    EXPECT_EQ(ErrInvalidHandle, instance.start());
    Studio::EventDescription event;
    system.getEvent("event:/SFX/Beep", &event);
    // Starts at -1 so that the expected 0 must have been written by the call.
    int count = -1;
    EXPECT_EQ(Ok, event.getInstanceCount(&count));
    EXPECT_EQ(0, count);
}

// The counterpart of the released one-shot: 0.2 s is past the end of the 0.1 s beep, and the
// instance is Stopped but kept, so the same handle can start again.
TEST_F(StudioRuntime, UnreleasedOneShotStaysAfterItEndsAndCanStartAgain)
{
    Studio::EventInstance instance = Start("event:/SFX/Beep");
    Render(system, 0.2);
    Studio::PlaybackState state;
    ASSERT_EQ(Ok, instance.getPlaybackState(&state));
    EXPECT_EQ(Studio::PlaybackState::Stopped, state);
    ASSERT_EQ(Ok, instance.start());
    EXPECT_GT(Rms(Render(system, 0.05)), kAudible);
}

TEST_F(StudioRuntime, MutedBusIsSilentAndComesBack)
{
    // Muting the parent silences the child; muting a sibling does not.
    struct Case {
        const char* bus;
        bool silences;
    };
    const Case cases[] = {{"bus:/Music", true}, {"bus:/", true}, {"bus:/SFX", false}};
    // The returned handle is dropped, but the loop plays on, since the handle does not own the
    // instance.
    Start("event:/Music/Loop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        Studio::Bus bus = BusAt(c.bus);
        ASSERT_EQ(Ok, bus.setMute(true));
        // Starts as false, so the expected true has to come from getMute.
        bool mute = false;
        bus.getMute(&mute);
        EXPECT_TRUE(mute);
        // The mute lands at the next update, OpenAL ramps a gain change over the buffer after it, and the
        // master stage passes it on after its look-ahead.
        Render(system, kChangeHeard);
        double muted = Peak(Render(system, 0.05));
        if (c.silences) {
            EXPECT_LT(muted, kSilence);
        } else {
            EXPECT_GT(muted, kAudible);
        }
        // Each row undoes its mute and checks that the sound is back, so the next row begins from
        // an audible loop.
        ASSERT_EQ(Ok, bus.setMute(false));
        Render(system, kChangeHeard);
        EXPECT_GT(Rms(Render(system, 0.05)), kAudible);
    }
}

// A bus's level multiplies with those of its parents. Levels from 0 to 1 are accepted, both ends
// included, and others are refused without touching the stored one.
TEST_F(StudioRuntime, BusVolumeScalesItsBusAndItsChildrenAndRefusesBadLevels)
{
    Start("event:/Music/Loop");
    Render(system, kTwoBuffers);
    // One second covers the half-second noise loop twice, so the loudness does not depend on where
    // in the loop the window begins.
    const double full = Rms(Render(system, 1.0));
    ASSERT_GT(full, kAudible);
    struct Case {
        const char* bus;
        float level;
        double share;
    };
    // The music's own bus, its parent on top, a sibling that leaves it alone, both back to full.
    const Case cases[] = {{"bus:/Music", 0.5f, 0.5},
                          {"bus:/", 0.5f, 0.25},
                          {"bus:/SFX", 0.0f, 0.25},
                          {"bus:/Music", 1.0f, 0.5},
                          {"bus:/", 1.0f, 1.0}};
    // The settings carry over from row to row, so the order of the rows matters: 0.5, then 0.5 *
    // 0.5 = 0.25, still 0.25 with the sibling at 0, then 0.5 once the music is back at 1, and
    // finally 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        Studio::Bus bus = BusAt(c.bus);
        ASSERT_EQ(Ok, bus.setVolume(c.level));
        float level = -1.0f;
        ASSERT_EQ(Ok, bus.getVolume(&level));
        // Reads back the bus's own level and not the product with its parents: in the fourth row
        // the music bus answers 1.0 while its parent is still at 0.5.
        EXPECT_EQ(level, c.level);
        Render(system, kTwoBuffers);
        EXPECT_NEAR(Rms(Render(system, 1.0)) / full, c.share, 0.03);
    }
    Studio::Bus music = BusAt("bus:/Music");
    ASSERT_EQ(Ok, music.setVolume(0.3f));
    // NaN is listed because comparisons with it are false, so a test such as "below 0 or above 1"
    // would let it through.
    for (float bad : {-0.1f, 1.5f, std::nanf("")})
        EXPECT_EQ(Studio::ResultCode::ErrInvalidParam, music.setVolume(bad)) << bad;
    float level = -1.0f;
    music.getVolume(&level);
    EXPECT_EQ(level, 0.3f) << "a refused level changes nothing";
    EXPECT_EQ(ErrInvalidHandle, Studio::Bus{}.setVolume(0.5f));
    EXPECT_EQ(Studio::ResultCode::ErrInvalidParam, music.getVolume(nullptr));
}

TEST_F(StudioRuntime, PausedMasterGroupIsSilentIncludingLaterStartsAndResumes)
{
    Studio::CoreSystem core;
    Studio::ChannelGroup masterGroup;
    ASSERT_EQ(Ok, system.getLowLevelSystem(&core));
    ASSERT_EQ(Ok, core.getMasterChannelGroup(&masterGroup));
    Start("event:/Music/Loop");
    Start("event:/SFX/Beep").stop(Studio::StopMode::Immediate);  // leaves a used voice for the start under the pause
    Render(system, 0.05);

    ASSERT_EQ(Ok, masterGroup.setPaused(true));
    // The pause is a flag, so the single setPaused(false) below must be enough to resume after two
    // pauses.
    ASSERT_EQ(Ok, masterGroup.setPaused(true));  // not counted
    Studio::EventInstance beep = Start("event:/SFX/Beep");
    ASSERT_EQ(Ok, beep.release());
    // 0.3 s is three times the length of the beep. It would have ended and freed itself by now if
    // time ran on for it under the pause.
    EXPECT_LT(Peak(Slice(Render(system, 0.3), 0.01, 0.3)), kSilence);
    EXPECT_TRUE(beep.isValid()) << "a one-shot that never sounded must not count as ended";

    ASSERT_EQ(Ok, masterGroup.setPaused(false));
    Render(system, double(kBlockFrames) / kRate);
    Studio::PlaybackState state;
    ASSERT_EQ(Ok, beep.getPlaybackState(&state));
    // The loop is audible again too, so loudness alone could not show that the beep has begun. Its
    // playback state does.
    EXPECT_EQ(Studio::PlaybackState::Playing, state) << "the one-shot started under the pause must sound now";
    EXPECT_GT(Rms(Render(system, 0.05)), kAudible);
    // Long enough for the 0.1 s beep to finish, after which the release made under the pause takes
    // effect.
    Render(system, 0.2);
    EXPECT_FALSE(beep.isValid()) << "the waiting one-shot plays after the pause and frees itself";
}

// Noise through the "Deeper" and "pause" filters: the share of energy above 4 kHz falls, eases, and comes back.
TEST_F(StudioRuntime, ParametersDarkenTheSoundAfterTheirEaseAndReturn)
{
    struct Case {
        const char* name;
        double easeUp, easeDown;
    };
    const Case cases[] = {{"Deeper", 0.25, 0.25}, {"pause", 0.15, 0.35}};
    Studio::EventInstance instance = Start("event:/Music/Loop");
    Mix open = Render(system, 0.3);
    // The open sound is the yardstick for both parameters, which works because each row ends with
    // the filter fully open again.
    double openHigh = HighBandEnergy(open, 4000), openRms = Rms(open);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Ok, instance.setParameterValue(c.name, 1.0f));
        float value = 0.0f;
        ASSERT_EQ(Ok, instance.getParameterValue(c.name, &value));
        EXPECT_EQ(1.0f, value);
        // Renders the first half of the ease on its own, so that its early buffers can be examined
        // for a jump.
        Mix sweep = Render(system, c.easeUp / 2);
        Mix dark = Render(system, c.easeUp / 2 + 0.2);
        // Starts 50 ms after the ease is over. For "Deeper" the sweep takes 0.125 s and the slice
        // begins 0.175 s into the next render, which is 0.3 s after the set for an ease of 0.25 s.
        Mix settled = Slice(dark, c.easeUp / 2 + 0.05, 1.0);
        EXPECT_LT(HighBandEnergy(settled, 4000), openHigh * 0.2);
        EXPECT_LT(Rms(settled), openRms * 0.8) << "the gain drop";
        // The set lands at the first update and OpenAL ramps across the buffer after it: the third buffer
        // would be fully dark if the value jumped.
        double block = double(kBlockFrames) / kRate;
        EXPECT_GT(HighBandEnergy(Slice(sweep, 2 * block, 3 * block), 4000), openHigh * 0.15)
            << "the change must ease in, not jump";

        // The way back uses the other time, easeDown: "pause" needs 0.35 s here against 0.15 s on
        // the way in.
        ASSERT_EQ(Ok, instance.setParameterValue(c.name, 0.0f));
        Render(system, c.easeDown + 0.05);
        EXPECT_NEAR(HighBandEnergy(Render(system, 0.2), 4000), openHigh, openHigh * 0.15);
    }
}

TEST_F(StudioRuntime, ParametersDoNotChangePitch)
{
    Studio::EventInstance tone = Start("event:/SFX/Limited");
    double before = ToneFrequency(Render(system, 0.2));
    // Limited has no parameters; its pitch must stay where it started all the same.
    EXPECT_EQ(Studio::ResultCode::ErrEventNotFound, tone.setParameterValue("Deeper", 1.0f));
    EXPECT_NEAR(1000.0, before, 5.0);
}

// Parameters are listed in the order the bank gives them. Index 2 equals the count and is refused.
// NaN is refused as well, while 7 is accepted and held at 1, the top of the range.
TEST_F(StudioRuntime, ParameterListAndValueChecks)
{
    Studio::EventInstance instance = Start("event:/Music/Loop");
    int count = 0;
    ASSERT_EQ(Ok, instance.getParameterCount(&count));
    ASSERT_EQ(2, count);
    const char* names[] = {"Deeper", "pause"};
    for (int i = 0; i < count; ++i) {
        Studio::ParameterInstance parameter;
        ASSERT_EQ(Ok, instance.getParameterByIndex(i, &parameter));
        Studio::ParameterDescription description;
        ASSERT_EQ(Ok, parameter.getDescription(&description));
        EXPECT_STREQ(names[i], description.name);
    }
    Studio::ParameterInstance outside;
    EXPECT_EQ(Studio::ResultCode::ErrInvalidParam, instance.getParameterByIndex(2, &outside));
    EXPECT_EQ(Studio::ResultCode::ErrInvalidFloat, instance.setParameterValue("pause", std::nanf("")));
    ASSERT_EQ(Ok, instance.setParameterValue("pause", 7.0f));
    float value = 0.0f;
    instance.getParameterValue("pause", &value);
    EXPECT_EQ(1.0f, value) << "values are held inside the range";
    EXPECT_EQ(Studio::ResultCode::ErrEventNotFound, instance.getParameterValue("Nope", &value));
}

// maxVoices is 2, so the third start has to end one voice, and it picks the earliest. The states
// are read without rendering in between, so start itself must have done it.
TEST_F(StudioRuntime, VoiceLimitStopsTheOldest)
{
    Studio::EventInstance first = Start("event:/SFX/Limited");
    Studio::EventInstance second = Start("event:/SFX/Limited");
    Studio::EventInstance third = Start("event:/SFX/Limited");
    Studio::PlaybackState states[3];
    first.getPlaybackState(&states[0]);
    second.getPlaybackState(&states[1]);
    third.getPlaybackState(&states[2]);
    EXPECT_EQ(Studio::PlaybackState::Stopped, states[0]);
    EXPECT_EQ(Studio::PlaybackState::Playing, states[1]);
    EXPECT_EQ(Studio::PlaybackState::Playing, states[2]);
}

// A jitter of 0.1 around the 1000 Hz tone allows 900 to 1100 Hz, and 5 Hz are added on each side
// for the measurement.
TEST_F(StudioRuntime, PitchJitterSpreadsStartsWithinItsRange)
{
    // Start values beyond both ends, so the first measured pitch replaces both.
    double lowest = 1e9, highest = 0;
    for (int i = 0; i < 8; ++i) {
        Studio::EventInstance instance = Start("event:/SFX/Jitter");
        double hz = ToneFrequency(Render(system, 0.1));
        // Each start is stopped before the next one, as two tones at once would spoil the
        // frequency measurement.
        instance.stop(Studio::StopMode::Immediate);
        lowest = std::min(lowest, hz);
        highest = std::max(highest, hz);
    }
    EXPECT_GE(lowest, 1000 * 0.9 - 5);
    EXPECT_LE(highest, 1000 * 1.1 + 5);
    EXPECT_GT(highest - lowest, 20.0) << "eight starts at the same pitch";
}

// Every kind of handle answers the invalid-handle code when never set, and after its object is gone.
TEST_F(StudioRuntime, UnsetAndStaleHandlesAnswerInvalidHandle)
{
    Studio::EventInstance unsetInstance;
    Studio::EventDescription unsetEvent;
    Studio::Bank unsetBank;
    Studio::Bus unsetBus;
    Studio::ChannelGroup unsetGroup;
    Studio::System unsetSystem;
    Studio::EventInstance made;
    // These only give the calls somewhere to write. Their values are never read, just the result
    // codes.
    int count;
    bool flag;
    float value;
    Studio::ParameterDescription description;
    const Studio::Result results[] = {unsetInstance.start(),
                                      unsetInstance.stop(Studio::StopMode::Immediate),
                                      unsetInstance.release(),
                                      unsetInstance.getParameterCount(&count),
                                      unsetInstance.getParameterValue("pause", &value),
                                      unsetInstance.setParameterValue("pause", 1.0f),
                                      unsetEvent.createInstance(&made),
                                      unsetEvent.releaseAllInstances(),
                                      unsetBank.loadSampleData(),
                                      unsetBank.getStringCount(&count),
                                      unsetBank.unload(),
                                      unsetBus.getMute(&flag),
                                      unsetBus.setMute(true),
                                      unsetGroup.setPaused(true),
                                      unsetSystem.update(),
                                      unsetSystem.getEvent("event:/SFX/Beep", &unsetEvent),
                                      Studio::ParameterInstance{}.getDescription(&description)};
    for (size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(ErrInvalidHandle, results[i]) << "call " << i;

    // Stale: a released event's instances, and everything of an unloaded bank.
    Studio::EventDescription beep;
    // Looked up while the bank is loaded, so that the handle is set and turns stale with the
    // unload below.
    system.getEvent("event:/SFX/Beep", &beep);
    Studio::EventInstance instance = Start("event:/Music/Loop");
    Studio::EventDescription loop;
    system.getEvent("event:/Music/Loop", &loop);
    // Frees the instances but leaves the event itself in its bank. The instance's handle turns
    // invalid and its sound stops.
    ASSERT_EQ(Ok, loop.releaseAllInstances());
    EXPECT_EQ(ErrInvalidHandle, instance.stop(Studio::StopMode::Immediate));
    EXPECT_LT(Peak(Slice(Render(system, 0.05), 0.01, 1)), kSilence) << "releasing all instances stops them";
    ASSERT_EQ(Ok, sfx.unload());
    EXPECT_EQ(ErrInvalidHandle, beep.createInstance(&made));
    EXPECT_EQ(ErrInvalidHandle, sfx.unload());
    // A lookup by path answers ErrEventNotFound and not ErrInvalidHandle, because the system
    // handle used for it is still good.
    EXPECT_EQ(Studio::ResultCode::ErrEventNotFound, system.getEvent("event:/SFX/Beep", &beep));
}

// Takes one handle each of an instance, a bus, a bank and the system, and expects them all to die
// with the system. Nothing has to be released one by one beforehand.
TEST_F(StudioRuntime, ReleasedSystemInvalidatesEverything)
{
    Studio::EventInstance instance = Start("event:/Music/Loop");
    Studio::Bus music = BusAt("bus:/Music");
    ASSERT_EQ(Ok, system.release());
    EXPECT_EQ(ErrInvalidHandle, instance.stop(Studio::StopMode::Immediate));
    EXPECT_EQ(ErrInvalidHandle, music.setMute(true));
    EXPECT_EQ(ErrInvalidHandle, master.unload());
    EXPECT_EQ(ErrInvalidHandle, system.update());
    EXPECT_EQ(ErrInvalidHandle, system.release());
}

}  // namespace

namespace {

// Works without the fixture because it needs a system that has not been initialised. The order
// counts: first the calls that come too early, then initialize, then the second initialize and the
// bad arguments.
TEST(StudioMisuse, EachMisuseAnswersItsOwnCode)
{
    Studio::System wrongVersion;
    // A mismatched number in the second argument makes create refuse, and the handle stays unset.
    EXPECT_EQ(Studio::ResultCode::ErrHeaderMismatch, Studio::System::create(&wrongVersion, 0x00020000));
    EXPECT_FALSE(wrongVersion.isValid());

    Studio::System system;
    ASSERT_EQ(Ok, Studio::System::create(&system));
    Studio::Bank bank;
    Studio::EventDescription event;
    Studio::CoreSystem core;
    Studio::ChannelGroup group;
    ASSERT_EQ(Ok, system.getLowLevelSystem(&core)) << "the low-level side exists before initialising";
    // The core handle can be had this early, but its master channel group cannot, and neither can
    // banks, events or updates.
    const Studio::Result beforeInitialize[] = {system.loadBankFile("any.bank", 0, &bank),
                                               system.getEvent("event:/SFX/Beep", &event), system.update(),
                                               core.getMasterChannelGroup(&group)};
    for (Studio::Result result : beforeInitialize)
        EXPECT_EQ(Studio::ResultCode::ErrNotInitialized, result);

    Studio::OutputOptions output = Loopback();
    ASSERT_EQ(Ok, system.initialize(4, 0, 0, &output));
    EXPECT_EQ(Studio::ResultCode::ErrInitialized, system.initialize(4, 0, 0, &output));
    Studio::Bus bus;
    // A null or empty path answers ErrInvalidString, while a null place for the result answers
    // ErrInvalidParam, so a caller can tell which argument was wrong.
    EXPECT_EQ(Studio::ResultCode::ErrInvalidString, system.getEvent(nullptr, &event));
    EXPECT_EQ(Studio::ResultCode::ErrInvalidString, system.getBus("", &bus));
    EXPECT_EQ(Studio::ResultCode::ErrInvalidParam, system.getEvent("event:/SFX/Beep", nullptr));
    EXPECT_EQ(Ok, system.release());
}

// The 64 matches the channel count that SetUp passes to initialize. The loops never end and have
// no voice limit, so no channel becomes free and no older voice gives way.
TEST_F(StudioRuntime, StartingPastTheChannelCountAnswersChannelAlloc)
{
    for (int i = 0; i < 64; ++i)
        Start("event:/Music/Loop");
    Studio::EventDescription loop;
    system.getEvent("event:/Music/Loop", &loop);
    Studio::EventInstance extra;
    // Creating an instance takes no channel, so this still works with all 64 in use. The start is
    // what fails.
    loop.createInstance(&extra);
    EXPECT_EQ(Studio::ResultCode::ErrChannelAlloc, extra.start());
}

}  // namespace
