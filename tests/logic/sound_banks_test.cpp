// Checks the sound banks against the samples the build synthesised: every event names a sample that
// exists in the declared format, loops join without a click, nothing clips, and music keeps its headroom.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/generated_content.h"

namespace {

// The path is relative, so the tests must run from a folder that has Quorlin beside it. File names
// are appended as they are, so the closing slash has to stay.
const std::string kFolder = "../Quorlin/music/Desktop/";

// The files, labels and counts the tests hold the banks to. A new event needs its bank's count
// raised here and the total of the strings test raised with it.
struct BankCase {
    const char* file;
    const char* label;
    // An empty prefix matches any path, but the banks that have one also expect zero events.
    const char* pathPrefix;  // every event of the bank lives under this folder
    unsigned eventCount;
};

const BankCase kBanks[] = {
    {"Master Bank.bank", "Master Bank", "", 0},  {"Master Bank.strings.bank", "Master Bank.strings", "", 0},
    {"Ambience.bank", "Ambience", "", 0},        {"SFX.bank", "SFX", "event:/SFX/", 17},
    {"Music.bank", "Music", "event:/Music/", 8}, {"Boss.bank", "Boss", "event:/Boss/", 9},
};

// A bank that can't be read fails the running test but still returns a value, because gtest's
// ASSERT macros only work in functions returning void. Callers then find no events and their loops
// do nothing.
Json::Value ReadBank(const std::string& file)
{
    std::ifstream in(kFolder + file);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    // The stream is tested first, so a file that did not open is never parsed and the message ends
    // with an empty error text.
    EXPECT_TRUE(in && Json::parseFromStream(builder, in, &root, &errors)) << file << ": " << errors;
    return root;
}

struct Sample {
    int channels = 0, rate = 0, format = 0;
    // Channel c of frame i sits at i * channels + c, the index used wherever this buffer is read.
    std::vector<float> data;  // interleaved
    // An unread sample has zero channels and counts as zero frames instead of dividing by zero.
    long Frames() const { return channels ? long(data.size()) / channels : 0; }
};

// Returns false only when the file can't be opened. The floats come out scaled by 1/32768 for
// 16-bit files, so the level limits in the tests are fractions of full scale.
bool ReadSample(const std::string& path, Sample& sample)
{
    // libsndfile expects the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return false;
    }
    sample.channels = info.channels;
    sample.rate = info.samplerate;
    sample.format = info.format;
    sample.data.resize(size_t(info.frames) * size_t(info.channels));
    // The readf call counts frames, not single values, which is why the buffer was sized by frames
    // times channels.
    sf_readf_float(file, sample.data.data(), info.frames);
    sf_close(file);
    return true;
}

// One file stands for the whole generated set. Only the tests that open samples ask this; those
// that read just the banks run without it.
bool SamplesGenerated()
{
    std::ifstream probe(kFolder + "samples/sfx_menu_click.wav");
    return bool(probe);
}

// Mean size of one step between neighbouring frames around `frame`, over one channel.
double TypicalStep(const Sample& s, int channel, long from, long to)
{
    double sum = 0.0;
    long count = 0;
    // Each step looks back one frame, so counting can't begin before frame 1. A range from 480 to
    // 960 also includes the step from 479 to 480.
    for (long i = std::max(1L, from); i < std::min(s.Frames(), to); ++i) {
        sum += std::fabs(s.data[size_t(i * s.channels + channel)] - s.data[size_t((i - 1) * s.channels + channel)]);
        ++count;
    }
    return count ? sum / count : 0.0;
}

}  // namespace

TEST(SoundBanks, EachBankHasItsLabelAndOnlyItsOwnEvents)
{
    for (const BankCase& bank : kBanks) {
        SCOPED_TRACE(bank.file);
        const Json::Value root = ReadBank(bank.file);
        EXPECT_EQ(root["bank"].asString(), bank.label);
        const Json::Value& events = root["events"];
        EXPECT_EQ(events.size(), bank.eventCount);
        std::string previous;
        for (const Json::Value& event : events) {
            const std::string path = event["path"].asString();
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a starts-with test.
            EXPECT_EQ(path.rfind(bank.pathPrefix, 0), 0u) << path;
            EXPECT_LE(path.size(), 49u) << path;
            // The strict comparison rejects a repeated path as well as a wrong order, and since
            // the first comparison is with an empty string, an empty path fails too.
            EXPECT_LT(previous, path) << "events out of order or repeated";
            previous = path;
        }
    }
    const Json::Value master = ReadBank("Master Bank.bank");
    std::set<std::string> buses;
    for (const Json::Value& bus : master["buses"]) {
        buses.insert(bus["path"].asString());
        // The bus tree is one level deep: the root names no parent and the others hang directly
        // from it.
        EXPECT_EQ(bus["parent"].asString(), bus["path"].asString() == "bus:/" ? "" : "bus:/");
    }
    EXPECT_EQ(buses, (std::set<std::string>{"bus:/", "bus:/Music", "bus:/SFX", "bus:/UI"}));
}

TEST(SoundBanks, StringsListEveryBankBusAndEventInByteOrder)
{
    // The bank returned here is a temporary that dies at the end of the statement, so a reference
    // into it would dangle.
    const Json::Value strings = ReadBank("Master Bank.strings.bank")["strings"];  // a copy, not a reference
    std::vector<std::string> listed;
    for (const Json::Value& s : strings) {
        listed.push_back(s.asString());
    }
    // 6 banks, 34 events (17 + 8 + 9) and 4 buses make 44. Together with the set comparison at the
    // end, this count also rules out repeated entries, which sorting alone would allow.
    EXPECT_EQ(listed.size(), 44u);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));  // std::string compares bytes
    std::set<std::string> expected;
    for (const BankCase& bank : kBanks) {
        const Json::Value root = ReadBank(bank.file);
        expected.insert("bank:/" + root["bank"].asString());
        for (const Json::Value& event : root["events"]) {
            expected.insert(event["path"].asString());
        }
        // Banks without a bus list add nothing: looking up a missing key in a const value gives
        // null, which iterates as empty.
        for (const Json::Value& bus : root["buses"]) {
            expected.insert(bus["path"].asString());
        }
    }
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
}

TEST(SoundBanks, ParametersSitOnTheirThreeEvents)
{
    struct Expected {
        const char* path;
        const char* name;
        double lowpassHz, gainDb;
    };
    const Expected expected[] = {
        {"event:/Music/NewMenu", "Deeper", 700.0, -4.0},
        {"event:/Music/TechTrack", "pause", 400.0, -9.0},
        {"event:/Music/Boss", "pause", 400.0, -9.0},
    };
    // The loop passes over events without parameters, so only this count notices when one of the
    // three has lost its own.
    unsigned withParameters = 0;
    for (const BankCase& bank : kBanks) {
        const Json::Value root = ReadBank(bank.file);
        for (const Json::Value& event : root["events"]) {
            const Json::Value& parameters = event["parameters"];
            if (parameters.empty()) {
                continue;
            }
            ++withParameters;
            const std::string path = event["path"].asString();
            const auto match = std::find_if(std::begin(expected), std::end(expected),
                                            [&](const Expected& e) { return path == e.path; });
            // This must stop the test, because the lines below dereference the match.
            ASSERT_NE(match, std::end(expected)) << path << " carries a parameter";
            ASSERT_EQ(parameters.size(), 1u);
            EXPECT_EQ(parameters[0]["name"].asString(), match->name);
            EXPECT_EQ(parameters[0]["default"].asDouble(), 0.0);
            EXPECT_DOUBLE_EQ(parameters[0]["lowpassHz"].asDouble(), match->lowpassHz);
            EXPECT_DOUBLE_EQ(parameters[0]["gainDb"].asDouble(), match->gainDb);
        }
    }
    EXPECT_EQ(withParameters, 3u);
}

TEST(SoundSamples, EverySampleMatchesItsEventAndKeepsItsLevels)
{
    if (!SamplesGenerated()) {
        SKIP_UNLESS_CONTENT("no generated samples");
    }
    for (const BankCase& bank : kBanks) {
        const Json::Value root = ReadBank(bank.file);
        for (const Json::Value& event : root["events"]) {
            const std::string path = event["path"].asString();
            SCOPED_TRACE(path);
            Sample sample;
            ASSERT_TRUE(ReadSample(kFolder + event["sample"].asString(), sample)) << event["sample"].asString();
            EXPECT_EQ(sample.channels, event["channels"].asInt());
            EXPECT_EQ(sample.rate, event["sampleRate"].asInt());
            // The whole format word is compared, so 16-bit data in another container, such as
            // extensible WAV, fails as well.
            EXPECT_EQ(sample.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
            // The peak and the first and last values below need at least one frame.
            ASSERT_GT(sample.Frames(), 0);

            float peak = 0.0f;
            for (float v : sample.data) {
                peak = std::max(peak, std::fabs(v));
            }
            // The largest positive 16-bit value, 32767, reads as exactly this limit and already
            // counts as clipped; 32766 is the loudest that passes.
            EXPECT_LT(peak, 32767.0f / 32768.0f) << "clipped";
            const bool music = path.rfind("event:/Music/", 0) == 0;
            if (music) {
                // -3 dB is an amplitude of about 0.708.
                EXPECT_LE(20.0 * std::log10(peak), -3.0) << "music peak";
            }
            if (!music) {
                // One-shots open from silence and end on silence.
                EXPECT_LT(std::fabs(sample.data.front()), 0.01f);
                // In 16-bit steps the opening may reach 327 but the ending only 65.
                EXPECT_LT(std::fabs(sample.data.back()), 0.002f);
            }
        }
    }
}

TEST(SoundSamples, LoopsHoldWholeBarsAndJoinWithoutAStep)
{
    if (!SamplesGenerated()) {
        SKIP_UNLESS_CONTENT("no generated samples");
    }
    // Loop start and file length in frames: whole bars at each tempo, so a loop never drifts.
    struct LoopCase {
        const char* path;
        // A loop runs from start to the end of the file, so Die repeats 1600000 - 320000 = 1280000
        // frames after an intro that plays once.
        long start, frames;
    };
    const LoopCase expected[] = {
        {"event:/Music/Boss", 0, 3840000},      {"event:/Music/Die", 320000, 1600000},
        {"event:/Music/MainMenu", 0, 2048000},  {"event:/Music/NewMenu", 0, 1920000},
        {"event:/Music/TechTrack", 0, 5760000}, {"event:/Music/Win", 192000, 1728000},
    };
    unsigned loops = 0;
    const Json::Value music = ReadBank("Music.bank");
    for (const Json::Value& event : music["events"]) {
        const std::string path = event["path"].asString();
        const auto match =
            std::find_if(std::begin(expected), std::end(expected), [&](const LoopCase& c) { return path == c.path; });
        // This works both ways: a listed event must loop, and a music event outside the table must
        // not.
        EXPECT_EQ(event["loop"].asBool(), match != std::end(expected)) << path;
        if (match == std::end(expected)) {
            continue;
        }
        ++loops;
        SCOPED_TRACE(path);
        Sample sample;
        ASSERT_TRUE(ReadSample(kFolder + event["sample"].asString(), sample));
        const long start = event["loopStart"].asInt64();
        const long end = sample.Frames();
        EXPECT_EQ(start, match->start);
        ASSERT_EQ(end, match->frames);
        for (int c = 0; c < sample.channels; ++c) {
            // The last frame of the file is followed directly by the loop's start frame, so these
            // two values are neighbours when the music repeats.
            const float last = sample.data[size_t((end - 1) * sample.channels + c)];
            const float first = sample.data[size_t(start * sample.channels + c)];
            // The jump back must look like any other step of the music around it (10 ms each side).
            const double typical =
                std::max(TypicalStep(sample, c, end - 480, end), TypicalStep(sample, c, start, start + 480));
            // A typical step of 0.01 allows a jump of 0.0401. The small constant, about three
            // 16-bit steps, keeps near-silent joins from failing when the typical step is almost
            // zero.
            EXPECT_LE(std::fabs(first - last), 4.0 * typical + 1e-4) << "channel " << c;
        }
    }
    EXPECT_EQ(loops, 6u);
}

namespace {

// Root-mean-square level in dBFS of channel 0 and 1 together over [from, from + frames).
double WindowDb(const Sample& s, long from, long frames)
{
    // The squares of all channels share one mean, so a tone in one of two channels reads 3 dB
    // lower than the same tone in both.
    double sum = 0.0;
    long count = 0;
    for (long i = std::max(0L, from); i < std::min(s.Frames(), from + frames); ++i) {
        for (int c = 0; c < s.channels; ++c) {
            const double v = s.data[size_t(i * s.channels + c)];
            sum += v * v;
            ++count;
        }
    }
    // Ten times the log of the mean square equals twenty times the log of its root: a steady 0.5
    // gives about -6 dB. Silence or a window outside the file gives -240, which keeps level
    // differences finite.
    return count && sum > 0.0 ? 10.0 * std::log10(sum / count) : -240.0;
}

}  // namespace

// A steady offset is inaudible on small speakers but thumps on full-range ones and eats headroom, so no
// 200 ms stretch of any file may sit off centre. The mean is weighted by a Hann window: a plain average
// over 200 ms reads every sustained bass note as offset (a 37 Hz tone leaks a twenty-third of its
// amplitude), while the smooth window passes what lies below about 10 Hz and almost nothing above.
TEST(SoundSamples, NoSampleDriftsOffCentre)
{
    if (!SamplesGenerated()) {
        SKIP_UNLESS_CONTENT("no generated samples");
    }
    // -60 dB is an amplitude of 0.001.
    const double limit = std::pow(10.0, -60.0 / 20.0);
    for (const BankCase& bank : kBanks) {
        const Json::Value root = ReadBank(bank.file);
        for (const Json::Value& event : root["events"]) {
            SCOPED_TRACE(event["path"].asString());
            Sample sample;
            ASSERT_TRUE(ReadSample(kFolder + event["sample"].asString(), sample));
            const long window = sample.rate / 5;
            std::vector<double> weight(static_cast<size_t>(window));
            double total = 0.0;
            for (long i = 0; i < window; ++i) {
                // The half-frame shift makes the window symmetric. Its weights add up to half its
                // length, 4800 for the 9600 frames of 200 ms at 48 kHz.
                weight[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * (i + 0.5) / window);
                total += weight[size_t(i)];
            }
            // A short file is measured as if padded with the silence it starts and ends on.
            const long frames = sample.Frames();
            for (int c = 0; c < sample.channels; ++c) {
                double worst = 0.0;
                long at = 0;
                // The window's centre travels from the first frame to the file's end in 10 ms
                // steps, so even a file shorter than the window is measured.
                for (long start = -window / 2; start < frames - window / 2; start += sample.rate / 100) {
                    double sum = 0.0;
                    for (long i = std::max(0L, -start); i < window && start + i < frames; ++i) {
                        sum += weight[size_t(i)] * sample.data[size_t((start + i) * sample.channels + c)];
                    }
                    // Dividing by the full weight, even where the window overhangs the file, is
                    // what makes the missing frames count as zeros.
                    if (std::fabs(sum) / total > worst) {
                        worst = std::fabs(sum) / total;
                        at = start;
                    }
                }
                EXPECT_LT(worst, limit) << "channel " << c << ": " << 20.0 * std::log10(worst) << " dBFS from "
                                        << double(std::max(0L, at)) / sample.rate << " s";
            }
        }
    }
}

// The splash is the first thing a player hears: no sudden hole before its closing fade, and the fade is
// heard, falling smoothly from the level the music had into silence.
TEST(SoundSamples, SplashPlaysUnbrokenIntoItsFade)
{
    if (!SamplesGenerated()) {
        SKIP_UNLESS_CONTENT("no generated samples");
    }
    Sample splash;
    ASSERT_TRUE(ReadSample(kFolder + "samples/music_splash.wav", splash));
    const long rate = splash.rate;
    const long window = rate / 100;  // 10 ms
    auto db = [&](double seconds) { return WindowDb(splash, long(seconds * rate), window); };
    // Levels 40 ms apart are compared up to about 5.04 s, just before the fade. A fall of 12 dB is
    // a quarter of the amplitude.
    for (double t = 0.75; t + 0.04 < 5.04; t += 0.01) {
        EXPECT_GT(db(t + 0.04) - db(t), -12.0) << "drop after " << t << " s";
        EXPECT_GT(db(t), -45.0) << "near silence at " << t << " s";
    }
    const double before = db(4.9);
    EXPECT_GT(db(5.10), before - 6.0) << "the music had already stopped when the fade began";
    double previous = db(5.10);
    // The bound lies midway between two steps, so rounding in t can't add or drop one: the last
    // check is at 5.70 s.
    for (double t = 5.20; t < 5.75; t += 0.10) {
        const double now = db(t);
        EXPECT_LT(now, previous + 1.0) << "fade rises at " << t << " s";
        EXPECT_GT(now, previous - 15.0) << "fade falls off a cliff at " << t << " s";
        previous = now;
    }
    // 40 dB down is a hundredth of the amplitude. A file that has already ended here reads -240
    // and passes.
    EXPECT_LT(db(5.95), before - 40.0);
}
