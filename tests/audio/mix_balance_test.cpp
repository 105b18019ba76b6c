// The game's own sounds measured as a player hears them: every fight sound over the level music, the
// wizard's two warps against each other, the music's stereo image and its mono fold-down, and a crowd fight
// mixed by the runtime on a loopback device, whose output must keep clear of full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_test_kit.h"
#include "audio/studio/Studio.h"
#include "support/generated_content.h"

using namespace AudioTestKit;
using Studio::ResultCode::Ok;

namespace {

const std::string kDesktop = "../Quorlin/music/Desktop/";
const char* const kLevelMusic[] = {"music_tech_track", "music_boss"};

bool ReadSample(const std::string& name, SoundFile& sound)
{
    return ReadSound(kDesktop + "samples/" + name + ".wav", sound);
}

double Db(double gain) { return 20.0 * std::log10(gain); }

// Level in dB that a share of the 50 ms windows of a signal (10 ms apart) stays at or under.
double WindowPercentileDb(const std::vector<float>& signal, double share)
{
    const size_t window = kRate / 20, hop = kRate / 100;
    std::vector<double> levels;
    double sum = 0.0;
    for (size_t i = 0; i < signal.size(); ++i) {
        sum += double(signal[i]) * signal[i];
        if (i >= window)
            sum -= double(signal[i - window]) * signal[i - window];
        if (i + 1 >= window && (i + 1 - window) % hop == 0)
            levels.push_back(10.0 * std::log10(std::max(sum, 1e-24) / window));
    }
    std::sort(levels.begin(), levels.end());
    return levels.empty() ? -240.0 : levels[size_t(share * double(levels.size() - 1))];
}

// A small system on a loopback device over banks of the test's own.
class LoopbackSystem {
public:
    explicit LoopbackSystem(const std::vector<std::string>& banks)
    {
        Studio::System::create(&system);
        Studio::OutputOptions output = Loopback();
        ok = system.initialize(128, 0, 0, &output) == Ok;
        for (const std::string& path : banks) {
            Studio::Bank bank;
            ok = ok && system.loadBankFile(path.c_str(), 0, &bank) == Ok && bank.loadSampleData() == Ok;
        }
    }
    ~LoopbackSystem() { system.release(); }
    LoopbackSystem(const LoopbackSystem&) = delete;
    LoopbackSystem& operator=(const LoopbackSystem&) = delete;

    bool Start(const char* path) const
    {
        Studio::EventDescription event;
        Studio::EventInstance instance;
        return system.getEvent(path, &event) == Ok && event.createInstance(&instance) == Ok && instance.start() == Ok &&
               instance.release() == Ok;
    }

    Studio::System system;
    bool ok = false;
};

// What OpenAL does to a mono sound played centred: its gain into each of the two channels, in dB.
double CentreGainDb()
{
    TempDir dir;
    WriteWav(dir.file("tone.wav"), Tone(1000.0, 0.5, 0.25));
    WriteText(dir.file("Master.bank"), R"({ "bank": "Master", "buses": [ { "path": "bus:/", "parent": "" } ] })");
    WriteText(dir.file("Tone.bank"),
              R"({ "bank": "Tone", "events": [ { "path": "event:/Tone", "bus": "bus:/", "sample": "tone.wav" } ] })");
    LoopbackSystem loop({dir.file("Master.bank"), dir.file("Tone.bank")});
    EXPECT_TRUE(loop.ok && loop.Start("event:/Tone"));
    const Mix mix = Slice(Render(loop.system, 0.4), 0.1, 0.3);
    return Db(Rms(mix) / (0.25 * std::sqrt(0.5)));
}

// The level music's loud moments band by band: the 95th percentile of its 50 ms windows, in the louder
// channel, of whichever level track is louder there. A fight sound must rise above this, not above the average.
struct MusicBands {
    double loud[kOctaveBands];
};

bool LevelMusicBands(MusicBands& bands)
{
    std::fill(std::begin(bands.loud), std::end(bands.loud), -240.0);
    for (const char* name : kLevelMusic) {
        SoundFile music;
        if (!ReadSample(name, music) || !music.Stereo())
            return false;
        for (int band = 0; band < kOctaveBands; ++band) {
            for (const std::vector<float>* channel : {&music.left, &music.right})
                bands.loud[band] = std::max(bands.loud[band], WindowPercentileDb(OctaveBand(*channel, band), 0.95));
        }
    }
    return true;
}

}  // namespace

// Every sound of a fight must cut through the level music somewhere: in its loudest octave band, its
// loudest 50 ms as it leaves the speakers (centred, so through OpenAL's centre gain) stands at least 3 dB
// over the music's loud moments in that band.
TEST(MixBalance, FightSoundsClearTheLevelMusicInTheirLoudestBand)
{
    SoundFile probe;
    if (!ReadSample("sfx_menu_click", probe))
        SKIP_UNLESS_CONTENT("no generated samples");
    MusicBands music;
    ASSERT_TRUE(LevelMusicBands(music));
    const double centre = CentreGainDb();
    ASSERT_GT(centre, -7.0);
    ASSERT_LT(centre, 0.5);
    const char* const fight[] = {"sfx_knight_damaged", "sfx_enemy_hit",   "sfx_enemy_shot", "sfx_knight_shot",
                                 "sfx_knight_swing",   "sfx_enemy_swing", "sfx_explosion"};
    for (const char* name : fight) {
        SoundFile effect;
        ASSERT_TRUE(ReadSample(name, effect)) << name;
        double best = -240.0;
        int at = 0;
        for (int band = 0; band < kOctaveBands; ++band) {
            const double margin = LoudestWindowDb(OctaveBand(effect.left, band)) + centre - music.loud[band];
            if (margin > best)
                best = margin, at = band;
        }
        std::printf("%-20s clears the level music by %5.1f dB at %5.0f Hz\n", name, best, OctaveCentre(at));
        EXPECT_GE(best, 3.0) << name << " at " << OctaveCentre(at) << " Hz";
    }
}

// The wizard's arrival answers his departure: it may be a little softer, never a different order of loudness.
TEST(MixBalance, WarpInIsWithinThreeLuOfWarpOut)
{
    SoundFile in, out;
    if (!ReadSample("boss_wizard_warp_in", in) || !ReadSample("boss_wizard_warp_out", out))
        SKIP_UNLESS_CONTENT("no generated samples");
    const double inLufs = IntegratedLoudness(in), outLufs = IntegratedLoudness(out);
    std::printf("warp in %.1f LUFS, warp out %.1f LUFS\n", inLufs, outLufs);
    EXPECT_LE(std::fabs(inLufs - outLufs), 3.0);
}

// Music has a stereo image (left and right correlate below 0.9), and it folds down to mono without losing a
// part: in every octave band that carries the piece, the mono sum keeps within 3 dB of the stereo level
// (a part played out of phase between the channels, or placed only in the side, would vanish from the sum).
TEST(MixBalance, MusicIsWideAndFoldsDownToMono)
{
    const char* const pieces[] = {"music_boss",     "music_die",    "music_intro",      "music_main_menu",
                                  "music_new_menu", "music_splash", "music_tech_track", "music_win"};
    for (const char* name : pieces) {
        SoundFile music;
        if (!ReadSample(name, music))
            SKIP_UNLESS_CONTENT("no generated samples");
        SCOPED_TRACE(name);
        ASSERT_TRUE(music.Stereo());
        const double correlation = Correlation(music);
        const std::vector<float> mono = MonoSum(music);
        const double whole = RmsDb(mono) - StereoRmsDb(music.left, music.right);
        std::printf("%-18s correlation %.3f, mono sum %+.2f dB\n", name, correlation, whole);
        EXPECT_LT(correlation, 0.9);
        EXPECT_GT(whole, -3.0);
        const double stereoLevel = StereoRmsDb(music.left, music.right);
        for (int band = 0; band < kOctaveBands; ++band) {
            const std::vector<float> left = OctaveBand(music.left, band), right = OctaveBand(music.right, band);
            const double stereo = StereoRmsDb(left, right);
            if (stereo < stereoLevel - 30.0)
                continue;  // a band the piece barely uses
            EXPECT_GT(RmsDb(OctaveBand(mono, band)) - stereo, -3.0) << OctaveCentre(band) << " Hz";
        }
    }
}

// A fight in the reception as the runtime mixes it: the level track in its loudest section, with a crowd of
// guards shooting, hitting and bursting around the knight, every one of the game's events on its own bank,
// bus, voice limit and pitch jitter. The output never passes -1 dBFS.
TEST(MasterLimiter, CrowdFightStaysUnderMinusOneDbfs)
{
    SoundFile probe;
    if (!ReadSample("sfx_menu_click", probe))
        SKIP_UNLESS_CONTENT("no generated samples");
    const std::vector<std::string> banks = {kDesktop + "Master Bank.bank", kDesktop + "SFX.bank",
                                            kDesktop + "Music.bank"};
    LoopbackSystem game(banks), musicAlone(banks);
    ASSERT_TRUE(game.ok && musicAlone.ok);
    // "Assault", bars 49 to 64 of the track, from 90 s on.
    for (const LoopbackSystem* system : {&game, &musicAlone}) {
        ASSERT_TRUE(system->Start("event:/Music/TechTrack"));
        Render(system->system, 88.0);
    }

    struct Crowd {
        const char* path;
        double perSecond;  // starts per second, at random frames
        int burst;         // starts in the same frame
    };
    // Guards fire and strike all round; the knight swings, fires and is hit; and now and then a five-bullet
    // spread lands on five guards in one frame, bursting some of them.
    const Crowd crowd[] = {
        {"event:/SFX/EnemyShot", 6.0, 1},     {"event:/SFX/EnemyHit", 3.0, 1},   {"event:/SFX/Explosion", 1.0, 1},
        {"event:/SFX/KnightSwing", 2.5, 1},   {"event:/SFX/KnightShot", 0.7, 5}, {"event:/SFX/EnemySwing", 2.0, 1},
        {"event:/SFX/KnightDamaged", 1.8, 1}, {"event:/SFX/PowerUp", 0.3, 1},    {"event:/SFX/EnemyHit", 0.7, 5},
        {"event:/SFX/Explosion", 0.5, 3},
    };
    std::mt19937 random(1207);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const int frame = 800;  // a game frame at 60 Hz
    const double seconds = 24.0;
    Mix mix(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t at = 0; at + 2 * frame <= mix.size(); at += 2 * frame) {
        for (const Crowd& sound : crowd) {
            if (chance(random) < sound.perSecond * frame / kRate) {
                for (int i = 0; i < sound.burst; ++i)
                    ASSERT_TRUE(game.Start(sound.path)) << sound.path;
            }
        }
        game.system.renderLoopback(mix.data() + at, frame);
        game.system.update();
    }
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    const long over = std::count_if(mix.begin(), mix.end(), [&](float v) { return std::fabs(v) > ceiling; });
    const double music = Rms(Render(musicAlone.system, seconds));
    std::printf("crowd fight: peak %.2f dBFS, %ld samples over -1 dBFS, %.1f dBFS RMS over music at %.1f dBFS RMS\n",
                Db(Peak(mix)), over, Db(Rms(mix)), Db(music));
    EXPECT_LE(Peak(mix), ceiling);
    EXPECT_EQ(over, 0);
    // The limiter holds the fight under the ceiling; it does not push it under the music it is fought over.
    EXPECT_GT(Rms(mix), music * std::pow(10.0, 2.0 / 20.0));
}

// Under the ceiling the master stage leaves the mix alone: doubling a quiet tone doubles the output exactly.
// Past it, the output sits just under the ceiling and keeps the tone's shape, not squashed far below it.
TEST(MasterLimiter, PassesAQuietMixUntouchedAndHoldsALoudOneAtTheCeiling)
{
    TempDir dir;
    const double amplitudes[] = {0.1, 0.2, 0.9};
    for (int i = 0; i < 3; ++i)
        WriteWav(dir.file("tone" + std::to_string(i) + ".wav"), Tone(220.0, 1.0, amplitudes[i]));
    WriteText(dir.file("Master.bank"), R"({ "bank": "Master", "buses": [ { "path": "bus:/", "parent": "" } ] })");
    WriteText(dir.file("Tones.bank"), R"({ "bank": "Tones", "events": [
        { "path": "event:/Tone0", "bus": "bus:/", "sample": "tone0.wav" },
        { "path": "event:/Tone1", "bus": "bus:/", "sample": "tone1.wav" },
        { "path": "event:/Tone2", "bus": "bus:/", "sample": "tone2.wav" } ] })");
    LoopbackSystem loop({dir.file("Master.bank"), dir.file("Tones.bank")});
    ASSERT_TRUE(loop.ok);
    auto play = [&](const char* path, int copies) {
        for (int c = 0; c < copies; ++c)
            EXPECT_TRUE(loop.Start(path));
        Mix mix = Render(loop.system, 1.0);
        Render(loop.system, 0.3);  // lets the tone end
        return Slice(mix, 0.3, 0.9);
    };
    const Mix quiet = play("event:/Tone0", 1), twice = play("event:/Tone1", 1);
    EXPECT_NEAR(Rms(twice) / Rms(quiet), 2.0, 2e-3);
    EXPECT_NEAR(Peak(twice) / Peak(quiet), 2.0, 2e-3);

    // Three in phase: far past full scale before the master stage.
    const Mix loud = play("event:/Tone2", 3);
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    EXPECT_LE(Peak(loud), ceiling);
    EXPECT_GT(Peak(loud), std::pow(10.0, -2.0 / 20.0));
    // A steady tone gets a steady gain: its RMS stays that of a sine at the peak it has.
    EXPECT_NEAR(Rms(loud) * std::sqrt(2.0) / Peak(loud), 1.0, 0.02);
}

// The game's own output, on a sound card: the card receives the limited mix too. OpenAL's wave-file
// driver stands in for the card and writes what it is given; it plays in real time, so this case takes a second.
TEST(MasterLimiter, TheSoundCardReceivesTheLimitedMix)
{
    TempDir dir;
    const std::string cardFile = WaveFileCard(dir);
    WriteWav(dir.file("tone.wav"), Tone(220.0, 2.0, 0.9));
    WriteText(dir.file("Master.bank"), R"({ "bank": "Master", "buses": [ { "path": "bus:/", "parent": "" } ] })");
    WriteText(dir.file("Tone.bank"),
              R"({ "bank": "Tone", "events": [ { "path": "event:/Tone", "bus": "bus:/", "sample": "tone.wav" } ] })");
    Studio::System system;
    ASSERT_EQ(Ok, Studio::System::create(&system));
    ASSERT_EQ(Ok, system.initialize(64, 0, 0, nullptr));
    Studio::Bank bank;
    ASSERT_EQ(Ok, system.loadBankFile(dir.file("Master.bank").c_str(), 0, &bank));
    ASSERT_EQ(Ok, system.loadBankFile(dir.file("Tone.bank").c_str(), 0, &bank));
    ASSERT_EQ(Ok, bank.loadSampleData());
    Studio::EventDescription event;
    ASSERT_EQ(Ok, system.getEvent("event:/Tone", &event));
    // Three in phase: far past full scale before the master stage.
    for (int i = 0; i < 3; ++i) {
        Studio::EventInstance instance;
        ASSERT_EQ(Ok, event.createInstance(&instance));
        ASSERT_EQ(Ok, instance.start());
    }
    for (int frame = 0; frame < 60; ++frame) {
        system.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    system.release();

    SoundFile card;
    ASSERT_TRUE(ReadSound(cardFile, card)) << "the wave driver wrote nothing";
    ASSERT_TRUE(card.Stereo());
    float peak = 0.0f;
    for (const std::vector<float>* channel : {&card.left, &card.right}) {
        for (float v : *channel)
            peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, std::pow(10.0, -1.0 / 20.0));
    EXPECT_GT(peak, std::pow(10.0, -3.0 / 20.0)) << "the tones never reached the card";
}
