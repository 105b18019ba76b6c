#include "music.h"
#include "catalogue.h"

#include <algorithm>

namespace sg {

long PlayLine(Mix& mix, const Grid& grid, long at, std::initializer_list<Step> line, const Voice& voice,
              const Place& place, int octave, double legato)
{
    for (const Step& step : line) {
        const double seconds = grid.Seconds(step.beats * 4.0);
        if (step.note && step.note[0]) {
            mix.Put(voice(Transpose(step.note, octave), seconds * legato), at, place.gain, place.pan, place.reverb,
                    place.delay);
        }
        at += std::lround(step.beats * 4.0 * double(grid.sixteenth));
    }
    return at;
}

void PadChord(Mix& mix, Rng& rng, long at, const std::vector<const char*>& notes, double gate, const Place& place,
              double cutoffHz)
{
    static const float kPan[3] = {-1.0f, 0.0f, 1.0f};
    static const double kDetune[3] = {-7.0, 0.0, 7.0};
    for (const char* note : notes) {
        for (int i = 0; i < 3; ++i) {
            const Mono voice = PadVoice(rng, NoteHz(note), gate, cutoffHz, kDetune[i]);
            mix.Put(voice, at, place.gain, place.pan + kPan[i] * (1.0f - std::fabs(place.pan)), place.reverb,
                    place.delay);
        }
    }
}

void Pattern(const Grid& grid, const char* pattern, int firstBar, int lastBar,
             const std::function<void(long at, int step)>& hit)
{
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        for (int step = 0; step < 16; ++step) {
            if (Hit(pattern, step)) {
                hit(grid.At(bar, step), step);
            }
        }
    }
}

static void Add(Stereo& to, const Stereo& from)
{
    // Taking the longer length means `to` can grow but never lose its tail.
    const size_t n = std::max(to.left.size(), from.left.size());
    to.left.resize(n, 0.0f);
    to.right.resize(n, 0.0f);
    for (size_t i = 0; i < from.left.size(); ++i) {
        to.left[i] += from.left[i];
        to.right[i] += from.right[i];
    }
}

// Master tone: nothing below the sub-sonic cut, about +3 dB of presence above 1.5 kHz and +5 dB of air
// above 4 kHz. It is linear and time-invariant, so it may run before the loop fold without breaking the join.
static void Brighten(Stereo& signal)
{
    CutSubsonic(signal.left);
    CutSubsonic(signal.right);
    Svf presence[2], air[2];
    Mono* channels[2] = {&signal.left, &signal.right};
    for (int c = 0; c < 2; ++c) {
        for (float& v : *channels[c]) {
            // Both filters read the sample before it is changed, so their boosts add instead of
            // multiplying: about 1.4 (+2.9 dB) between the corners and 1.8 (+5.1 dB) well above
            // both.
            v += 0.4f * presence[c].High(v, 1500.0, 0.6) + 0.4f * air[c].High(v, 4000.0, 0.6);
        }
    }
}

// Master image. A small room of early reflections of the middle (L + R) above 200 Hz goes into the side alone: left gets it, right gets it inverted. The parts keep
// the places their pans give them, the music gains width and air, and the mono fold-down (L + R) / 2 is the
// middle exactly as it was, with nothing lost and no comb of its own. The bass stays in the centre.
// Linear and time-invariant, so it may run before the loop fold.
static void Widen(Stereo& signal)
{
    struct Tap {
        double seconds;
        float gain;
    };
    // Reflections at uneven spacings, alternating in sign so they do not pile up at any one frequency.
    static const Tap kTaps[] = {{0.0071, 0.3f},   {0.0113, -0.24f}, {0.0167, 0.2f},
                                {0.0211, -0.16f}, {0.0263, 0.13f},  {0.0317, -0.1f}};
    // Below this the music stays as it is: the bass and the kick hold the centre.
    const double kSplitHz = 200.0;
    const long n = signal.Length();
    Mono middleHigh(static_cast<size_t>(n), 0.0f);
    Svf middleSplit;
    for (long i = 0; i < n; ++i) {
        middleHigh[size_t(i)] =
            middleSplit.High(0.5f * (signal.left[size_t(i)] + signal.right[size_t(i)]), kSplitHz, 0.707);
    }
    for (long i = 0; i < n; ++i) {
        const float middle = 0.5f * (signal.left[size_t(i)] + signal.right[size_t(i)]);
        float side = 0.5f * (signal.left[size_t(i)] - signal.right[size_t(i)]);
        for (const Tap& tap : kTaps) {
            const long from = i - Frames(tap.seconds);
            if (from >= 0) {
                side += tap.gain * middleHigh[size_t(from)];
            }
        }
        signal.left[size_t(i)] = middle + side;
        signal.right[size_t(i)] = middle - side;
    }
}

Stereo FinishLoop(Stereo leadIn, Stereo body, long loopStart, long bodyFrames)
{
    // The lead-in is heard once: it is faded out just before the loop start, so what rings
    // past that point is only the loop's own material and the jump back meets the same sound.
    const long fade = Frames(0.25);
    if (leadIn.Length() > 0) {
        leadIn.left.resize(size_t(loopStart), 0.0f);
        leadIn.right.resize(size_t(loopStart), 0.0f);
        for (long i = 0; i < fade && i < loopStart; ++i) {
            const float g = float(0.5 - 0.5 * std::cos(kPi * double(i) / fade));
            leadIn.left[size_t(loopStart - 1 - i)] *= g;
            leadIn.right[size_t(loopStart - 1 - i)] *= g;
        }
    }
    Add(body, leadIn);
    Brighten(body);
    Widen(body);
    FoldLoop(body, loopStart, loopStart + bodyFrames);
    FinishMusic(body, -20.0, -3.0, loopStart, true);
    return body;
}

Stereo FinishOnce(Stereo signal, double seconds)
{
    Brighten(signal);
    Widen(signal);
    signal.left.resize(size_t(Frames(seconds)), 0.0f);
    signal.right.resize(size_t(Frames(seconds)), 0.0f);
    const long fade = Frames(0.05);
    for (long i = 0; i < fade; ++i) {
        const float g = float(double(i) / fade);
        signal.left[size_t(signal.Length() - 1 - i)] *= g;
        signal.right[size_t(signal.Length() - 1 - i)] *= g;
    }
    FinishMusic(signal, -20.0, -3.0, 0, false);
    return signal;
}

}  // namespace sg

namespace sg {

void SnareRoll(Mix& mix, Rng& rng, const Grid& grid, long from, long to, float fromGain, float toGain)
{
    long at = from;
    // `to` is exclusive, and an empty range plays nothing. Sixteenths double to thirty-seconds
    // from the midpoint: a roll of 16 sixteenths has 8 hits, then 16. The gain approaches toGain
    // without quite reaching it.
    while (at < to) {
        const double x = double(at - from) / double(to - from);
        const Mono hit = Snare(rng);
        mix.Put(hit, at, fromGain + (toGain - fromGain) * float(x), float(rng.Range(-0.1, 0.1)), 0.15f);
        at += x < 0.5 ? grid.sixteenth : grid.sixteenth / 2;
    }
}

const std::vector<Piece>& Pieces()
{
    static const std::vector<Piece> kPieces = {
        {"music_boss", RenderBoss},
        {"music_die", RenderDie},
        {"music_intro", RenderIntro},
        {"music_main_menu", RenderMainMenu},
        {"music_new_menu", RenderNewMenu},
        {"music_splash", RenderSplash},
        {"music_tech_track", RenderTechTrack},
        {"music_win", RenderWin},
    };
    return kPieces;
}

}  // namespace sg

namespace sg {

Mono SeamlessTexture(Mono signal, long bodyFrames, long crossfade)
{
    signal.resize(size_t(bodyFrames + crossfade), 0.0f);
    for (long i = 0; i < crossfade; ++i) {
        // Equal-power blend: the texture is noise-like, so its two ends are uncorrelated.
        const double x = double(i) / crossfade;
        signal[size_t(i)] = float(signal[size_t(i)] * std::sin(0.5 * kPi * x) +
                                  signal[size_t(bodyFrames + i)] * std::cos(0.5 * kPi * x));
    }
    signal.resize(size_t(bodyFrames));
    return signal;
}

}  // namespace sg
