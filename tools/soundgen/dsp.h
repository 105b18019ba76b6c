// Building blocks of the sound generator: oscillators, noise, envelopes, filters and effects.
// Everything runs at one fixed rate and every random choice comes from a seeded Rng,
// so a rebuild writes the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sg {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

/// Number of frames in a duration, rounded to the nearest frame.
inline long Frames(double seconds) { return std::lround(seconds * kRate); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double GainToDb(double gain) { return gain > 1e-12 ? 20.0 * std::log10(gain) : -240.0; }
inline double Cents(double cents) { return std::pow(2.0, cents / 1200.0); }
inline double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double Clamp01(double x) { return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x); }

/// Frequency of a note name such as "A4", "Bb1" or "F#5"; 0 for an unreadable name.
double NoteHz(const std::string& name);

/// Exponential glide from `from` to `to` over `length` seconds; holds `to` afterwards.
inline double Sweep(double from, double to, double t, double length)
{
    return from * std::pow(to / from, Clamp01(t / length));
}

/// 64-bit FNV-1a, used to seed each sound from its short name.
uint64_t HashName(const std::string& text);

/// Small deterministic generator (xorshift64*).
class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) { }
    uint64_t Next();
    double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    float Bipolar() { return float(Uniform() * 2.0 - 1.0); }
    int Below(int n) { return int(Uniform() * n); }

private:
    uint64_t state;
};

/// Phase-accumulating oscillator; band-limited saw and pulse use polyBLEP.
class Osc {
public:
    explicit Osc(double startPhase = 0.0) : phase(startPhase) { }
    float Sine(double hz);
    float Triangle(double hz);
    float Saw(double hz);
    float Pulse(double hz, double width);
    float Square(double hz) { return Pulse(hz, 0.5); }

private:
    void Advance(double hz);
    double phase;
};

/// White noise filtered to -3 dB per octave (Paul Kellet's economy filter).
class PinkNoise {
public:
    float Next(Rng& rng);

private:
    float b0 = 0, b1 = 0, b2 = 0;
};

/// Two-pole state-variable filter (trapezoidal form), stable under fast cutoff changes.
class Svf {
public:
    float Low(float x, double hz, double q)
    {
        Run(x, hz, q);
        return low;
    }
    float High(float x, double hz, double q)
    {
        Run(x, hz, q);
        return high;
    }
    /// Band-pass with unity gain at the centre frequency.
    float Band(float x, double hz, double q)
    {
        Run(x, hz, q);
        return band / float(q);
    }

private:
    void Run(float x, double hz, double q);
    double ic1 = 0, ic2 = 0;
    float low = 0, band = 0, high = 0;
};

/// Fourth-order Butterworth high-pass (two state-variable stages). Low-passed noise and pitched-down
/// sines leave an offset and a sub-sonic drift that no speaker plays but every woofer pushes at.
class SubsonicCut {
public:
    float Process(float x, double hz) { return second.High(first.High(x, hz, 0.5412), hz, 1.3066); }

private:
    Svf first, second;
};

/// One-pole low-pass for gentle tilt and smoothing.
class OnePole {
public:
    float Low(float x, double hz);
    float High(float x, double hz) { return x - Low(x, hz); }

private:
    float state = 0;
};

/// Attack then exponential decay, reaching silence exactly at attack + decay.
float Ad(double t, double attack, double decay);
/// Linear attack, exponential fall to sustain, release after the gate closes at `gate`.
float Adsr(double t, double gate, double attack, double decay, double sustain, double release);
/// Smooth bell-shaped level over [0, length] (a raised cosine).
float Hump(double t, double length);
inline float SoftClip(float x, float drive) { return float(std::tanh(x * drive) / std::tanh(drive)); }

/// Sparse random clicks of 1-3 ms at a given density per second.
class Crackle {
public:
    float Next(Rng& rng, double perSecond);

private:
    double level = 0, decay = 0;
    float sign = 1;
};

/// Schroeder reverb: four damped combs (29.7, 37.1, 41.1, 43.7 ms) into two all-passes (5.0, 1.7 ms).
class Reverb {
public:
    /// `spread` stretches the delay lines a little so two instances decorrelate left and right.
    Reverb(double decaySeconds, int spread = 0);
    float Process(float x);

private:
    std::vector<std::vector<float>> combs;
    std::vector<float> combGain, combLow;
    std::vector<size_t> combPos;
    std::vector<std::vector<float>> passes;
    std::vector<size_t> passPos;
};

/// Feedback delay returning only the wet signal.
class Delay {
public:
    Delay(double seconds, double feedback);
    float Process(float x);

private:
    std::vector<float> line;
    size_t pos = 0;
    float feedback;
};

/// Peak and RMS of a set of channels, as linear values.
struct Level {
    double peak = 0, rms = 0;
};
Level Measure(const std::vector<const Mono*>& channels);

}  // namespace sg
