// The audio system: start-up reports, the error check, pausing, the parameter toggles and the bus toggle.
#include <cstdlib>
#include <string>

#include "audio/game_audio_fixture.h"

using namespace AudioTestKit;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// The two lines one failed call prints. The label gets " error" appended, so Pair(18, kNotFound,
// "load sfx bank") ends in "load sfx bank error".
std::string Pair(int code, const std::string& text, const std::string& label)
{
    return "FMOD error! (" + std::to_string(code) + ") " + text + "\n" + label + " error\n";
}

// Texts for codes 18 and 30, spelled out rather than asked of Audio_ErrorText, so that a changed
// text fails the tests.
const std::string kNotFound = "File not found.";
const std::string kInvalidHandle = "An invalid object handle was used.";

TEST(AudioCheck, PrintsTheCodeItsTextAndTheLabel)
{
    struct Case {
        int code;
        const char* expected;
    };
    // Code 0 has to print nothing at all. 82 and -1 lie just outside the known codes at either end
    // and share the fallback text.
    const Case cases[] = {
        {0, ""},
        {18, "FMOD error! (18) File not found.\nload master bank error\n"},
        {30, "FMOD error! (30) An invalid object handle was used.\nload master bank error\n"},
        {74, "FMOD error! (74) The requested event, bus or vca could not be found.\nload master bank error\n"},
        {81, "FMOD error! (81) The length provided exceeds the allowable limit.\nload master bank error\n"},
        {82, "FMOD error! (82) Unknown error.\nload master bank error\n"},
        {-1, "FMOD error! (-1) Unknown error.\nload master bank error\n"},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        Audio_Check("load master bank", c.code);
        EXPECT_EQ(c.expected, GetCapturedStdout()) << c.code;
    }
    // Code 0 does have a text; it is the check that stays quiet about it.
    EXPECT_STREQ("No errors.", Audio_ErrorText(0));
    EXPECT_STREQ("The specified bank has already been loaded.", Audio_ErrorText(70));
}

TEST_F(GameAudio, MissingBanksGiveOnePairPerFailedCallAndTheGameRunsSilently)
{
    // The game's own start-up, on whatever output the machine has (the test runner picks the null device).
    setenv("ALSOFT_DRIVERS", "null", 0);
    // One row per bank in loading order. Labels are compared to the letter, spacing included. Each
    // bank fails twice: its file is not found (18), then its sample data is asked of a handle that
    // was not filled (30), which makes 12 reports or 24 lines.
    const char* labels[][2] = {{"load master bank", "load master bank sample data"},
                               {"load strings bank", "load strings bank sample data"},
                               {"load ambience bank", "load ambience bank sample data"},
                               {"load sfx bank", "load sfx bank sample data"},
                               {"load music bank", "load music bank sample data"},
                               {"load bossbank", "load boss bank sample data"}};
    std::string expected;
    for (auto& pair : labels)
        expected += Pair(18, kNotFound, pair[0]) + Pair(30, kInvalidHandle, pair[1]);
    CaptureStdout();
    Audio_Initialize();
    EXPECT_EQ(expected, GetCapturedStdout());

    // One capture spans lookup, play, stop and both updates, so a second report from any of them
    // would show up as extra text.
    CaptureStdout();
    Audio_Update();
    MusicSound.Load_Sound("event:/Music/TechTrack");
    MusicSound.Play_Sound("event:/Music/TechTrack", true);
    MusicSound.Stop_Sound();
    Audio_Update();
    EXPECT_EQ(Pair(74, "The requested event, bus or vca could not be found.",
                   "Load_Sound: Get Event \"event:/Music/TechTrack\" failed") +
                  "event:/Music/TechTrack: (nil)\n",
              GetCapturedStdout())
        << "an event never found was reported once, when it was looked up: playing it makes nothing and says "
           "nothing, and the stop has nothing to stop";

    // With no bank loaded each unload fails once with 30. The order is part of the expectation:
    // the boss bank goes last, after the master bank.
    CaptureStdout();
    Audio_Exit();
    EXPECT_EQ(Pair(30, kInvalidHandle, "music bank unload") + Pair(30, kInvalidHandle, "sfx bank unload") +
                  Pair(30, kInvalidHandle, "ambience bank unload") + Pair(30, kInvalidHandle, "strings bank unload") +
                  Pair(30, kInvalidHandle, "master bank unload") + Pair(30, kInvalidHandle, "boss bank unload"),
              GetCapturedStdout());
}

TEST_F(GameAudio, CompleteBanksStartAndStopWithoutAReport)
{
    // The banks must exist before StartAudio, which loads them.
    WriteGameBanks();
    CaptureStdout();
    StartAudio();
    Audio_Update();
    Audio_Exit();
    EXPECT_EQ("", GetCapturedStdout());
}

// With no device at all the game still runs: one line says so and sounds start, end and free themselves.
TEST(NoSoundDevice, FallsBackToSilentOutputAndReportsOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, so OpenAL reads the driver list anew
    // The block runs in a child process, so its checks are folded into the exit code: 0 only if
    // start-up, the exact report, update and release all hold. The empty pattern accepts whatever
    // the child writes to stderr.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            CaptureStdout();
            Studio::System system;
            Studio::System::create(&system);
            Studio::Result result = system.initialize(8, 0, 0);
            std::string report = GetCapturedStdout();
            bool fine = result == Studio::ResultCode::Ok &&
                        report == "Audio: no sound device found, sound runs silently\n" &&
                        system.update() == Studio::ResultCode::Ok && system.release() == Studio::ResultCode::Ok;
            std::exit(fine ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(GameAudio, PauseSilencesEverythingUntilOneUnPause)
{
    WriteGameBanks();
    StartAudio();
    MenuSound.Load_Sound("event:/Music/NewMenu");
    MenuSound.Play_Sound("event:/Music/NewMenu", true);
    // Proves the music can be heard first; otherwise the silence below would say nothing about the
    // pause.
    EXPECT_GT(Rms(Render(0.05)), kAudible);

    Audio_Pause();
    Audio_Pause();
    // The slice leaves out the very start of the render, so only the settled output has to be
    // silent.
    EXPECT_LT(Peak(Slice(Render(0.1), 0.01, 1.0)), kSilence);
    Audio_UnPause();
    Render(kChangeHeard);
    EXPECT_GT(Rms(Render(0.05)), kAudible) << "one UnPause undoes any number of pauses";
}

TEST_F(GameAudio, ToggleListsTheParametersAndFlipsBetweenZeroAndOne)
{
    WriteGameBanks();
    StartAudio();
    MenuSound.Load_Sound("event:/Music/NewMenu");
    MenuSound.Play_Sound("event:/Music/NewMenu", true);
    // Play_Sound with true keeps the instance here, and the toggle and the reads below must act on
    // that same one.
    Studio::EventInstance music = MenuSound.heldInstance;

    CaptureStdout();
    Audio_deepen_Toggle(music);
    // The listing is the parameter count, 1, and then the name, between two "event:" lines.
    EXPECT_EQ("event:\n1\nDeeper\nevent:\n", GetCapturedStdout());
    // Starts at a value the toggle does not produce, so a read that leaves it untouched cannot
    // pass for 0 or 1.
    float value = -1.0f;
    music.getParameterValue("Deeper", &value);
    EXPECT_EQ(1.0f, value);
    CaptureStdout();
    Audio_deepen_Toggle(music);
    // The text is dropped, but the capture still has to be ended: googletest allows only one
    // stdout capture at a time.
    GetCapturedStdout();
    music.getParameterValue("Deeper", &value);
    EXPECT_EQ(0.0f, value) << "two toggles return to the start";

    // Halfway tells "0 becomes 1, all else becomes 0" apart from a flip computed as 1 - value,
    // which would leave 0.5 in place.
    music.setParameterValue("Deeper", 0.5f);
    CaptureStdout();
    Audio_deepen_Toggle(music);
    GetCapturedStdout();
    music.getParameterValue("Deeper", &value);
    EXPECT_EQ(0.0f, value) << "anything but 0 toggles to 0";
}

TEST_F(GameAudio, ToggleOnAnInstanceThatIsGoneReportsEveryStep)
{
    WriteGameBanks();
    StartAudio();
    CaptureStdout();
    // Nothing was played on MusicSound here, so the handle is invalid. The count fails and is
    // listed as 0 with no names; the failed read does not stop the toggle, which goes on to try
    // the set to true and reports that as well.
    Audio_PauseMenu_Toggle(MusicSound.heldInstance);
    EXPECT_EQ("event:\n" + Pair(30, kInvalidHandle, "getparamcount err") + "0\nevent:\n" +
                  Pair(30, kInvalidHandle, "Audio_PauseMenu_Toggle: Get Paramater") +
                  Pair(30, kInvalidHandle, "Audio_PauseMenu_Toggle: Set Paramater true"),
              GetCapturedStdout());
}

TEST_F(GameAudio, PauseToggleMufflesLevelMusicAndLetsItBack)
{
    WriteGameBanks();
    StartAudio();
    MusicSound.Load_Sound("event:/Music/TechTrack");
    MusicSound.Play_Sound("event:/Music/TechTrack", true);
    // Energy above 4000 while unmuffled, the yardstick for both later measurements.
    double open = HighBandEnergy(Render(0.3), 4000);
    CaptureStdout();
    Audio_PauseMenu_Toggle(MusicSound.heldInstance);
    EXPECT_EQ("event:\n1\npause\nevent:\n", GetCapturedStdout());
    // Rendered and thrown away, so the measurement starts after the muffling has settled.
    Render(0.2);
    EXPECT_LT(HighBandEnergy(Render(0.2), 4000), open * 0.2);
    CaptureStdout();
    Audio_PauseMenu_Toggle(MusicSound.heldInstance);
    GetCapturedStdout();
    Render(0.4);
    // Back within 15 percent of the start. If open were 100, the muffled music had to stay below
    // 20 and now has to lie between 85 and 115.
    EXPECT_NEAR(HighBandEnergy(Render(0.2), 4000), open, open * 0.15);
}

TEST_F(GameAudio, ToggleBusMutesAndUnmutesItsBus)
{
    WriteGameBanks();
    StartAudio();
    MusicSound.Load_Sound("event:/Music/TechTrack");
    MusicSound.Play_Sound("event:/Music/TechTrack", true);
    struct Case {
        const char* bus;
    };
    // The music's own bus, then the root bus above it. Two toggles per round leave the bus
    // unmuted, which the next round relies on.
    for (const Case& c : {Case{"bus:/Music"}, Case{"bus:/"}}) {
        SCOPED_TRACE(c.bus);
        Toggle_Bus(c.bus);
        // The output of the change itself is skipped before the level is measured.
        Render(kChangeHeard);
        EXPECT_LT(Peak(Render(0.05)), kSilence);
        Toggle_Bus(c.bus);
        Render(kChangeHeard);
        EXPECT_GT(Rms(Render(0.05)), kAudible);
    }
    CaptureStdout();
    // An unknown path gives the single lookup report; no second one follows for a mute tried on a
    // missing bus.
    Toggle_Bus("bus:/Nowhere");
    EXPECT_EQ(Pair(74, "The requested event, bus or vca could not be found.", "Toggle Bus: get bus failed"),
              GetCapturedStdout());
}

}  // namespace
