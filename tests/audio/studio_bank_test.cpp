// Bank files: what loads from broken ones, what the loads answer, and the strings table.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "audio/audio_test_kit.h"
#include "audio/studio/Studio.h"

using namespace AudioTestKit;
namespace Code = Studio::ResultCode;

namespace {

// Writes small JSON bank files and samples into a temporary folder, loads them into a system with
// a loopback output, and checks the result codes, the printed report and the rendered sound. A
// bank can answer an error and still be loaded: the code names its first problem, and the records
// that are good remain usable. The path is the same throughout: write the text, load the bank,
// load its samples, look up an event or bus by path, then render. This master bank is such a case,
// since bus:/UI names a parent that does not exist.
const char* const kMasterBank = R"({ "bank": "Master Bank",
  "buses": [ { "path": "bus:/Music", "parent": "bus:/" }, { "path": "bus:/UI", "parent": "bus:/Menus" } ] })";

class StudioBanks : public testing::Test {
protected:
    TempDir dir;
    Studio::System system;

    // The samples have to be on disk before a bank that names them loads its sample data.
    // broken.wav holds plain text, so it can be found but not decoded.
    void SetUp() override
    {
        WriteWav(dir.file("samples/tone.wav"), Tone(1000, 0.5));
        WriteText(dir.file("samples/broken.wav"), "this is no sound file");
        // Half a second in the header, the first 1000 frames in the file: a copy that was cut short.
        WriteWav(dir.file("samples/cut.wav"), Tone(1000, 0.5));
        // Keeps the 44-byte WAV header and 1000 frames of 2 bytes, 2044 bytes in all. The header
        // still promises 0.5 s, which is 24000 frames at 48000 Hz, and the report must name both
        // numbers.
        std::filesystem::resize_file(dir.file("samples/cut.wav"), 44 + 1000 * sizeof(short));
        Studio::System::create(&system);
        Studio::OutputOptions output = Loopback();
        ASSERT_EQ(Code::Ok, system.initialize(16, 0, 0, &output));
    }
    void TearDown() override { system.release(); }

    // Writes over a file of the same name, so the cases can share "case.bank". Sample paths in the
    // text are relative to the folder the bank lies in.
    Studio::Result Load(const std::string& name, const std::string& text, Studio::Bank* bank)
    {
        WriteText(dir.file(name), text);
        return system.loadBankFile(dir.file(name).c_str(), 0, bank);
    }

    // Peak of the event's sound over its first 0.2 s, or -1 when it cannot be started.
    double PeakOf(const char* path)
    {
        Studio::EventDescription event;
        Studio::EventInstance instance;
        // The chain stops at the first call that fails. The -1 keeps "could not start" apart from
        // "started but silent", which gives a peak near 0.
        if (system.getEvent(path, &event) != Code::Ok || event.createInstance(&instance) != Code::Ok ||
            instance.start() != Code::Ok)
            return -1.0;
        double peak = Peak(Render(system, 0.2));
        // Stops the event and renders a little more, so that its tail does not leak into the next
        // measurement.
        instance.stop(Studio::StopMode::Immediate);
        Render(system, 0.05);
        return peak;
    }
};

TEST_F(StudioBanks, BadBanksReportTheirFirstProblemAndLoadTheRest)
{
    // One broken bank and what must come of it. The last two fields have defaults, so rows that
    // refuse no record and need no special wording can leave them out.
    struct Case {
        const char* name;
        const char* text;
        Studio::Result load, samples;
        bool bankLoaded;
        const char* audible;           // an event that must play
        const char* silent;            // an event that must load but play silence (or nullptr)
        const char* absent = nullptr;  // an event whose record is refused
        const char* line = nullptr;    // what the report must say
    };
    // The first three rows are unusable as a whole, so no bank comes back and loading samples
    // meets an invalid handle. In the others the fault costs at most its own record. A bad bus or
    // volume leaves the event playable, a missing or undecodable sample leaves it silent, and a
    // number out of range or a path outside the folder removes it. Numbers such as 1e30 and 3e9 do
    // not fit a 32-bit int. A limit of -4 is accepted, and so is "samples/../samples/tone.wav",
    // which ends up inside the folder.
    const Case cases[] = {
        {"not JSON", "{ \"bank\": ", Code::ErrFileBad, Code::ErrInvalidHandle, false, nullptr, nullptr},
        {"not an object", "[1, 2]", Code::ErrFileBad, Code::ErrInvalidHandle, false, nullptr, nullptr},
        {"no label", R"({ "events": [] })", Code::ErrFileBad, Code::ErrInvalidHandle, false, nullptr, nullptr},
        {"unknown bus", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/A", "bus": "bus:/Nowhere", "sample": "samples/tone.wav" } ] })",
         Code::ErrEventNotFound, Code::Ok, true, "event:/SFX/A", nullptr},
        {"record without sample", R"({ "bank": "B", "events": [ { "path": "event:/SFX/Bad" }, 7,
            { "path": "event:/SFX/A", "sample": "samples/tone.wav", "volume": "loud" } ] })",
         Code::ErrFileBad, Code::Ok, true, "event:/SFX/A", nullptr},
        {"missing sample", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/Gone", "sample": "samples/gone.wav" },
            { "path": "event:/SFX/A", "sample": "samples/tone.wav" } ] })",
         Code::Ok, Code::ErrFileNotFound, true, "event:/SFX/A", "event:/SFX/Gone"},
        {"undecodable sample", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/A", "sample": "samples/tone.wav" },
            { "path": "event:/SFX/Broken", "sample": "samples/broken.wav", "loop": true } ] })",
         Code::Ok, Code::ErrFormat, true, "event:/SFX/A", "event:/SFX/Broken"},
        {"huge loop start", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/Far", "sample": "samples/tone.wav", "loop": true, "loopStart": 1e30 },
            { "path": "event:/SFX/A", "sample": "samples/tone.wav" } ] })",
         Code::ErrFileBad, Code::Ok, true, "event:/SFX/A", nullptr, "event:/SFX/Far", "loopStart"},
        {"huge voice limit", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/Crowd", "sample": "samples/tone.wav", "maxVoices": 3e9 },
            { "path": "event:/SFX/A", "sample": "samples/tone.wav", "maxVoices": -4 } ] })",
         Code::ErrFileBad, Code::Ok, true, "event:/SFX/A", nullptr, "event:/SFX/Crowd", "maxVoices"},
        {"sample that climbs out of the bank's folder", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/Out", "sample": "../samples/tone.wav" },
            { "path": "event:/SFX/A", "sample": "samples/tone.wav" } ] })",
         Code::ErrFileBad, Code::Ok, true, "event:/SFX/A", nullptr, "event:/SFX/Out", "outside the bank's folder"},
        {"sample by an absolute path", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/Abs", "sample": "/etc/passwd" },
            { "path": "event:/SFX/In", "sample": "samples/../samples/tone.wav" } ] })",
         Code::ErrFileBad, Code::Ok, true, "event:/SFX/In", nullptr, "event:/SFX/Abs", "outside the bank's folder"},
        {"sample shorter than its header", R"({ "bank": "B", "events": [
            { "path": "event:/SFX/Cut", "sample": "samples/cut.wav" } ] })",
         Code::Ok, Code::Ok, true, "event:/SFX/Cut", nullptr, nullptr, "holds 1000 of the 24000 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Studio::Bank bank;
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.load, Load("case.bank", c.text, &bank));
        // Called even when the load failed, because the answer of an empty bank handle is part of
        // the table.
        EXPECT_EQ(c.samples, bank.loadSampleData());
        // Taken before the events below are started, so the report holds what the two loads
        // printed and nothing else.
        std::string report = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.bankLoaded, bank.isValid());
        // The cut-short sample answers Ok twice and is still reported, so having an expected line
        // is a reason of its own to look for output.
        if (c.load != Code::Ok || c.samples != Code::Ok || c.line) {
            EXPECT_NE(std::string::npos, report.find("Audio: ")) << "a bad bank needs a line saying what is wrong";
        }
        if (c.line) {
            EXPECT_NE(std::string::npos, report.find(c.line)) << report;
            // One line break means one message: the good records in the same bank must add nothing
            // to the report.
            EXPECT_EQ(1, std::count(report.begin(), report.end(), '\n')) << report;
        }
        if (c.absent) {
            Studio::EventDescription refused;
            EXPECT_EQ(Code::ErrEventNotFound, system.getEvent(c.absent, &refused));
        }
        if (c.audible) {
            EXPECT_GT(PeakOf(c.audible), kAudible);
        }
        if (c.silent) {
            double peak = PeakOf(c.silent);
            // PeakOf gives -1 for an event that would not start, so this check has to come before
            // the one for silence.
            EXPECT_GE(peak, 0.0) << "an event with a bad sample must still start";
            EXPECT_LT(peak, kSilence);
        }
        // Without this the next case would load the same file again and be answered with
        // ErrBankAlreadyLoaded. Where no bank was loaded, the call has nothing to unload and its
        // answer is ignored.
        bank.unload();
    }
}

// The first load answers an error because of the bad parent, yet the bank counts as loaded, which
// is why the second load is refused. bus:/ is found although the bank has no record for it, and it
// disappears again when the bank is unloaded.
TEST_F(StudioBanks, MissingFileAndSecondLoadAnswerTheirCodes)
{
    Studio::Bank bank;
    EXPECT_EQ(Code::ErrFileNotFound, system.loadBankFile(dir.file("none.bank").c_str(), 0, &bank));
    EXPECT_FALSE(bank.isValid());
    EXPECT_EQ(Code::ErrInvalidHandle, bank.loadSampleData());

    ASSERT_EQ(Code::ErrEventNotFound, Load("Master Bank.bank", kMasterBank, &bank))
        << "bus:/UI has no parent bus:/Menus";
    Studio::Bank again;
    EXPECT_EQ(Code::ErrBankAlreadyLoaded, system.loadBankFile(dir.file("Master Bank.bank").c_str(), 0, &again));
    EXPECT_FALSE(again.isValid());
    Studio::Bus bus;
    EXPECT_EQ(Code::Ok, system.getBus("bus:/UI", &bus)) << "a bus with a bad parent still loads";
    EXPECT_EQ(Code::Ok, system.getBus("bus:/", &bus));
    EXPECT_EQ(Code::ErrEventNotFound, system.getBus("bus:/Nowhere", &bus));
    ASSERT_EQ(Code::Ok, bank.unload());
    EXPECT_EQ(Code::ErrEventNotFound, system.getBus("bus:/", &bus)) << "the master bus goes with its bank";
}

// Compares peaks as ratios, so the level of the tone and the master's 0.8 cancel out. Quiet gives
// 0.25 by its own volume and OnHalf 0.5 by its bus. Full names no bus and must still pass through
// the master: if it skipped the 0.8, OnHalf would measure 0.8 * 0.5 = 0.4 of it.
TEST_F(StudioBanks, EventAndBusVolumesScaleTheOutput)
{
    Studio::Bank bank;
    ASSERT_EQ(Code::Ok, Load("volumes.bank", R"({ "bank": "V",
        "buses": [ { "path": "bus:/", "volume": 0.8 }, { "path": "bus:/Half", "parent": "bus:/", "volume": 0.5 } ],
        "events": [ { "path": "event:/SFX/Full", "sample": "samples/tone.wav" },
                    { "path": "event:/SFX/Quiet", "sample": "samples/tone.wav", "volume": 0.25 },
                    { "path": "event:/SFX/OnHalf", "bus": "bus:/Half", "sample": "samples/tone.wav" } ] })",
                             &bank));
    double full = PeakOf("event:/SFX/Full");
    ASSERT_GT(full, kAudible);
    EXPECT_NEAR(0.25, PeakOf("event:/SFX/Quiet") / full, 0.01);
    EXPECT_NEAR(0.5, PeakOf("event:/SFX/OnHalf") / full, 0.01);
}

TEST_F(StudioBanks, LoopStartsAgainAtItsLoopPoint)
{
    // 0.1 s of silence, then 0.1 s of tone; the loop runs over the tone only.
    std::vector<short> samples(4800, 0);
    std::vector<short> tone = Tone(1000, 0.1);
    samples.insert(samples.end(), tone.begin(), tone.end());
    WriteWav(dir.file("samples/intro_then_loop.wav"), samples);
    Studio::Bank bank;
    // loopStart is counted in frames: 4800 at 48000 Hz is 0.1 s, just where the tone begins in the
    // 9600-frame sample.
    ASSERT_EQ(Code::Ok, Load("loop.bank", R"({ "bank": "L", "events": [ { "path": "event:/Music/L",
        "sample": "samples/intro_then_loop.wav", "loop": true, "loopStart": 4800 } ] })",
                             &bank));
    Studio::EventDescription event;
    Studio::EventInstance instance;
    system.getEvent("event:/Music/L", &event);
    event.createInstance(&instance);
    instance.start();
    Mix mix = Render(system, 0.7);
    // Ends at 0.09 s to stay clear of the tone that starts at 0.1 s.
    EXPECT_LT(Peak(Slice(mix, 0.0, 0.09)), kSilence);
    // Steps through windows of 0.05 s from 0.12 s on. The sample ends at 0.2 s, so a loop that
    // went back to frame 0 would be silent from 0.2 to 0.3 s, and the window from 0.22 to 0.27 s
    // would show it.
    for (double from = 0.12; from < 0.65; from += 0.05)
        EXPECT_GT(Rms(Slice(mix, from, from + 0.05)), kAudible) << "silent stretch at " << from << " s";
}

TEST_F(StudioBanks, StringsComeBackInOrderAndCutToTheBuffer)
{
    Studio::Bank strings;
    ASSERT_EQ(Code::Ok, Load("Master Bank.strings.bank", R"({ "bank": "Master Bank.strings",
        "strings": [ "bank:/SFX", "bus:/", "event:/Boss/Wizard_Lightning_Wounded" ] })",
                             &strings));
    int count = 0;
    ASSERT_EQ(Code::Ok, strings.getStringCount(&count));
    ASSERT_EQ(3, count);
    char path[50];
    int retrieved = 0;
    EXPECT_EQ(Code::Ok, strings.getStringInfo(1, path, sizeof path, &retrieved));
    EXPECT_STREQ("bus:/", path);
    // The retrieved size includes the terminator: 5 characters and the zero byte.
    EXPECT_EQ(6, retrieved);
    // Room for 12 characters and the terminator, which is exactly "event:/Boss/". A cut string is
    // still terminated, and the size pointer may be null.
    char small[13];
    EXPECT_EQ(Code::ErrTruncated, strings.getStringInfo(2, small, sizeof small, nullptr));
    EXPECT_STREQ("event:/Boss/", small);
    // Index 3 is one past the last of three strings. The buffer is emptied, so the "bus:/" read
    // before cannot be taken for an answer.
    EXPECT_EQ(Code::ErrInvalidParam, strings.getStringInfo(3, path, sizeof path, nullptr));
    EXPECT_STREQ("", path);
}

}  // namespace
