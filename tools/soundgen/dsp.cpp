/*
 * Produces sound one frame at a time, along with the note, seed and level maths around it.
 * Oscillators, filters, noise and effects advance their own state on each call, so an instance
 * belongs to one signal and must be called once per frame, in time order. The envelopes keep no
 * state and can be asked for any time. Random values are drawn from the Rng passed in, so the
 * order of draws is part of the result.
 */
#include "dsp.h"

#include <algorithm>
#include <cctype>

namespace sg {

double NoteHz(const std::string& name)
{
    // Semitones above C, because octave numbers change at C and not at A.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) {
        return 0.0;
    }
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') {
        return 0.0;
    }
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) {
        semitone += name[i] == '#' ? 1 : -1;
    }
    if (i >= name.size()) {
        return 0.0;
    }
    // A4 gives 12 * 5 + 9 = 69, which MidiHz turns into 440 Hz; Bb1 gives 24 + 11 - 1 = 34.
    const int octave = std::atoi(name.c_str() + i);
    return MidiHz(12.0 * (octave + 1) + semitone);
}

uint64_t HashName(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

uint64_t Rng::Next()
{
    // A state of zero would stay zero through these shifts, which is why the constructor replaces
    // a zero seed.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ull;
}

// polyBLEP residual: rounds off the step of a naive waveform within one sample of it.
static double Blep(double t, double dt)
{
    // The residual climbs from 0 to 1 in the last dt of the cycle and from -1 back to 0 in the
    // first dt. With dt at 0 neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

void Osc::Advance(double hz)
{
    phase += hz / kRate;
    // Using floor keeps the phase in range for negative frequencies too.
    phase -= std::floor(phase);
}

float Osc::Sine(double hz)
{
    const float v = float(std::sin(2.0 * kPi * phase));
    Advance(hz);
    return v;
}

float Osc::Triangle(double hz)
{
    const float v = float(4.0 * std::fabs(phase - 0.5) - 1.0);
    Advance(hz);
    return v;
}

float Osc::Saw(double hz)
{
    // The cap stops the two correction zones of Blep from overlapping at very high pitches.
    const double dt = std::min(0.5, std::fabs(hz) / kRate);
    const float v = float(2.0 * phase - 1.0 - Blep(phase, dt));
    Advance(hz);
    return v;
}

float Osc::Pulse(double hz, double width)
{
    const double dt = std::min(0.5, std::fabs(hz) / kRate);
    double v = phase < width ? 1.0 : -1.0;
    v += Blep(phase, dt);
    // Moves the falling edge at `width` to phase zero, so the same residual can smooth it with the
    // opposite sign.
    double shifted = phase + 1.0 - width;
    shifted -= std::floor(shifted);
    v -= Blep(shifted, dt);
    Advance(hz);
    // Centre the waveform so narrow pulses carry no offset.
    return float(v - (2.0 * width - 1.0));
}

float PinkNoise::Next(Rng& rng)
{
    const float white = rng.Bipolar();
    b0 = 0.99765f * b0 + white * 0.0990460f;
    b1 = 0.96300f * b1 + white * 0.2965164f;
    b2 = 0.57000f * b2 + white * 1.0526913f;
    return (b0 + b1 + b2 + white * 0.1848f) * 0.22f;
}

void Svf::Run(float x, double hz, double q)
{
    // The tangent below grows without bound towards half the rate, so the cutoff stops at 21600
    // Hz.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double g = std::tan(kPi * hz / kRate);
    const double k = 1.0 / std::max(0.1, q);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // Low, band and high come from one solve that also advances the state; asking one instance for
    // two outputs in a frame would step it twice.
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = float(v2);
    band = float(v1);
    high = float(x - k * v1 - v2);
}

float OnePole::Low(float x, double hz)
{
    const double a = 1.0 - std::exp(-2.0 * kPi * hz / kRate);
    state += float(a * (x - state));
    return state;
}

float Ad(double t, double attack, double decay)
{
    if (t < 0.0) {
        return 0.0f;
    }
    if (t < attack) {
        return float(t / attack);
    }
    const double x = (t - attack) / decay;
    if (x >= 1.0) {
        return 0.0f;
    }
    // -60 dB at the end of the decay, with a short taper so the note ends on zero.
    const double taper = x > 0.9 ? (1.0 - x) / 0.1 : 1.0;
    return float(std::exp(-6.9 * x) * taper);
}

float Adsr(double t, double gate, double attack, double decay, double sustain, double release)
{
    auto held = [&](double u) {
        if (u < attack) {
            return u / attack;
        }
        // The factor 4.6 leaves about 1% of the fall after `decay` seconds.
        return sustain + (1.0 - sustain) * std::exp(-4.6 * (u - attack) / decay);
    };
    if (t < 0.0) {
        return 0.0f;
    }
    if (t < gate) {
        return float(held(t));
    }
    const double r = (t - gate) / release;
    if (r >= 1.0) {
        return 0.0f;
    }
    // Release starts from the level held at the gate, even during the attack, and the linear
    // factor brings it to exactly zero.
    return float(held(gate) * std::exp(-4.6 * r) * (1.0 - r));
}

float Hump(double t, double length)
{
    if (t <= 0.0 || t >= length) {
        return 0.0f;
    }
    return float(0.5 - 0.5 * std::cos(2.0 * kPi * t / length));
}

float Crackle::Next(Rng& rng, double perSecond)
{
    if (rng.Uniform() < perSecond / kRate) {
        level = rng.Range(0.4, 1.0);
        // Per-frame factor that takes the click down 60 dB in 1 to 3 ms.
        decay = std::exp(-6.9 / (rng.Range(0.001, 0.003) * kRate));
        sign = rng.Uniform() < 0.5 ? -1.0f : 1.0f;
    }
    const float v = float(level) * (0.6f * sign + 0.4f * rng.Bipolar());
    level *= decay;
    return v;
}

Reverb::Reverb(double decaySeconds, int spread)
{
    static const double kCombMs[4] = {29.7, 37.1, 41.1, 43.7};
    static const double kPassMs[2] = {5.0, 1.7};
    for (double ms : kCombMs) {
        const size_t length = size_t(ms * kRate / 1000.0) + size_t(spread);
        combs.emplace_back(length, 0.0f);
        // Loop gain for a 60 dB loss after decaySeconds: a 1425-frame line with a 2 s decay gets
        // about 0.90.
        combGain.push_back(float(std::pow(10.0, -3.0 * (length / double(kRate)) / decaySeconds)));
        combLow.push_back(0.0f);
        combPos.push_back(0);
    }
    for (double ms : kPassMs) {
        passes.emplace_back(size_t(ms * kRate / 1000.0) + size_t(spread / 3), 0.0f);
        passPos.push_back(0);
    }
}

float Reverb::Process(float x)
{
    float sum = 0.0f;
    for (size_t i = 0; i < combs.size(); ++i) {
        std::vector<float>& line = combs[i];
        const float out = line[combPos[i]];
        // A little damping in the loop keeps long tails from ringing metallic.
        combLow[i] += 0.45f * (out - combLow[i]);
        line[combPos[i]] = x + combLow[i] * combGain[i];
        combPos[i] = (combPos[i] + 1) % line.size();
        sum += out;
    }
    float y = sum * 0.25f;
    for (size_t i = 0; i < passes.size(); ++i) {
        std::vector<float>& line = passes[i];
        const float delayed = line[passPos[i]];
        const float input = y + 0.7f * delayed;
        line[passPos[i]] = input;
        passPos[i] = (passPos[i] + 1) % line.size();
        y = delayed - 0.7f * input;
    }
    return y;
}

Delay::Delay(double seconds, double feedbackGain)
    : line(size_t(std::max(1L, Frames(seconds))), 0.0f), feedback(float(feedbackGain))
{ }

float Delay::Process(float x)
{
    const float out = line[pos];
    line[pos] = x + out * feedback;
    pos = (pos + 1) % line.size();
    return out;
}

Level Measure(const std::vector<const Mono*>& channels)
{
    Level level;
    double sum = 0.0;
    size_t count = 0;
    for (const Mono* channel : channels) {
        for (float v : *channel) {
            level.peak = std::max(level.peak, double(std::fabs(v)));
            sum += double(v) * v;
        }
        count += channel->size();
    }
    // No samples gives an RMS of 0 instead of a division by zero.
    level.rms = count ? std::sqrt(sum / count) : 0.0;
    return level;
}

}  // namespace sg
