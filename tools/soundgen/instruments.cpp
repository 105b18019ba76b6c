/*
 * Synthesizes drums, pitched notes and transition sounds sample by sample, and mixes such buffers
 * together. An instrument sets up oscillators and filters as locals and hands Synth a lambda that
 * captures them by reference, so their state lasts from one sample to the next but is not shared
 * between notes. Struck sounds have a length set by their decay, while held notes take a gate time
 * and run past it to leave room for the release. Noise and random phases come from the caller's
 * Rng, so the order of calls affects the result. Layer then adds a finished buffer to a mix.
 */
#include "instruments.h"

#include <algorithm>

namespace sg {

// Adds layer into target from sample at onwards. A negative position drops the whole layer. The
// target grows with silence when the layer runs past its end and is never shortened, so callers
// that need a fixed length resize afterwards. The two arguments must be different buffers, because
// growing the target would otherwise change the layer during the loop.
void Layer(Mono& target, const Mono& layer, long at, float gain)
{
    if (at < 0) {
        return;
    }
    if (target.size() < size_t(at) + layer.size()) {
        target.resize(size_t(at) + layer.size(), 0.0f);
    }
    for (size_t i = 0; i < layer.size(); ++i) {
        target[size_t(at) + i] += layer[i] * gain;
    }
}

Mono Kick(Rng& rng)
{
    Osc body;
    Svf click;
    return Synth(0.32, [&](double t) {
        const float tone = body.Sine(Sweep(150.0, 45.0, t, 0.06)) * Ad(t, 0.001, 0.3);
        const float snap = click.High(rng.Bipolar(), 2000.0, 0.7) * Ad(t, 0.0005, 0.003);
        return 0.85f * SoftClip(tone + 0.3f * snap, 1.5f);
    });
}

Mono Snare(Rng& rng)
{
    Osc tone;
    Svf band;
    return Synth(0.2, [&](double t) {
        const float rattle = band.Band(rng.Bipolar(), 1800.0, 0.8) * Ad(t, 0.001, 0.15);
        return 1.3f * rattle + 0.6f * tone.Sine(190.0) * Ad(t, 0.001, 0.08);
    });
}

Mono Clap(Rng& rng)
{
    Svf band;
    return Synth(0.16, [&](double t) {
        float level = 0.0f;
        for (double start : {0.0, 0.010, 0.020}) {
            // Three quick bursts 10 ms apart, each over in 9.5 ms, imitate several hands. Taking
            // the maximum instead of the sum keeps the level from jumping where the last burst and
            // the longer tail below start together at 20 ms.
            level = std::max(level, Ad(t - start, 0.0005, 0.009));
        }
        level = std::max(level, 0.8f * Ad(t - 0.020, 0.001, 0.12));
        return 1.5f * band.Band(rng.Bipolar(), 1200.0, 1.2) * level;
    });
}

Mono Hat(Rng& rng, bool open)
{
    Svf filter;
    // Six detuned squares under the noise give the hat its metal, as on the classic drum machines.
    static const double kMetal[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Osc metal[6];
    const double decay = open ? 0.25 : 0.04;
    return Synth(decay + 0.002, [&](double t) {
        float cluster = 0.0f;
        for (int i = 0; i < 6; ++i) {
            // Multiplied by 8, the squares lie between about 1640 and 6400 Hz. That is below the
            // 7000 Hz high-pass, so it is mostly their harmonics that come through.
            cluster += metal[i].Square(kMetal[i] * 8.0);
        }
        const float noise = filter.High(0.8f * rng.Bipolar() + 0.12f * cluster, 7000.0, 0.9);
        return 3.5f * noise * Ad(t, 0.0008, decay);
    });
}

Mono Shaker(Rng& rng)
{
    Svf band;
    return Synth(0.07, [&](double t) { return 2.0f * band.Band(rng.Bipolar(), 6500.0, 1.5) * Ad(t, 0.012, 0.055); });
}

Mono Brush(Rng& rng)
{
    Svf band;
    return Synth(0.13, [&](double t) { return band.Band(rng.Bipolar(), 3000.0, 0.9) * Ad(t, 0.001, 0.12); });
}

Mono Tom(Rng& rng, double fromHz, double toHz)
{
    Osc body;
    Svf skin;
    return Synth(0.46, [&](double t) {
        const float tone = body.Sine(Sweep(fromHz, toHz, t, 0.15)) * Ad(t, 0.002, 0.45);
        const float noise = skin.Band(rng.Bipolar(), 400.0, 1.0) * Ad(t, 0.001, 0.08);
        return SoftClip(tone + 0.5f * noise, 1.3f);
    });
}

Mono Crash(Rng& rng, double seconds)
{
    Svf high, body;
    Osc ring[4] = {Osc(0.1), Osc(0.3), Osc(0.6), Osc(0.8)};
    static const double kRing[4] = {3217.0, 4481.0, 5897.0, 7333.0};
    return Synth(seconds, [&](double t) {
        float metal = 1.0f;
        for (int i = 0; i < 4; ++i) {
            // Each square switches its factor between about 0.4 and 1.0, and the product chops the
            // noise in a pattern set by four unrelated pitches. Multiplying makes the noise itself
            // sound metallic, where adding would leave four audible tones.
            metal *= 0.7f + 0.3f * ring[i].Square(kRing[i]);
        }
        const float noise = high.High(rng.Bipolar() * metal, 3500.0, 0.7);
        const float wash = body.Band(rng.Bipolar(), 6000.0, 0.6);
        return (0.8f * noise + 0.4f * wash) * Ad(t, 0.001, seconds);
    });
}

Mono Thunder(Rng& rng)
{
    PinkNoise pink;
    Svf rumble, crack;
    SubsonicCut rumbleFloor;
    return Synth(2.0, [&](double t) {
        const float snap = crack.Band(rng.Bipolar(), 2500.0, 0.5) * Ad(t, 0.0005, 0.04);
        const float low = rumbleFloor.Process(rumble.Low(pink.Next(rng), 160.0, 0.8), 35.0) * Ad(t, 0.02, 1.9) * 4.0f;
        return SoftClip(snap + low, 1.5f);
    });
}

Mono SubBass(double hz, double gate)
{
    Osc sine, octave;
    return Synth(gate + 0.06, [&](double t) {
        const float level = Adsr(t, gate, 0.006, 0.3, 0.85, 0.05);
        return 0.7f * (sine.Sine(hz) + 0.35f * octave.Triangle(2.0 * hz)) * level;
    });
}

Mono AcidBass(double hz, double gate, double cutoffHz)
{
    Osc saw;
    Svf filter;
    return Synth(gate + 0.012, [&](double t) {
        // The sweep is shifted down by its own end value, so the cutoff starts 1700 Hz above
        // cutoffHz and lands exactly on it after 0.12 s. With cutoffHz at 500 it goes from 2200 to
        // 500.
        const double cutoff = cutoffHz + Sweep(2000.0, 300.0, t, 0.12) - 300.0;
        const float level = Adsr(t, gate, 0.002, 0.2, 0.8, 0.01);
        // The envelope comes before SoftClip, so the attack is driven harder than the held part of
        // the note.
        return SoftClip(filter.Low(saw.Saw(hz), cutoff, 4.0) * level, 2.0f) * 0.8f;
    });
}

Mono PadVoice(Rng& rng, double hz, double gate, double cutoffHz, double detuneCents)
{
    // A random start phase keeps voices of one chord from starting in step and adding up to a hard
    // edge.
    Osc saw(rng.Uniform());
    Svf filter;
    OnePole warm;
    const double tuned = hz * Cents(detuneCents);
    return Synth(gate + 1.5, [&](double t) {
        const float level = Adsr(t, gate, 0.8, 0.5, 0.8, 1.5);
        // A slow drift keeps the three saws breathing against each other.
        const double drift = 1.0 + 0.0008 * std::sin(2.0 * kPi * (0.23 + detuneCents * 0.01) * t);
        return warm.Low(filter.Low(saw.Saw(tuned * drift), cutoffHz, 0.7), 8000.0) * level;
    });
}

Mono Pluck(double hz)
{
    Osc saw, pulse(0.3);
    Svf filter;
    return Synth(0.3, [&](double t) {
        const float raw = 0.6f * saw.Saw(hz) + 0.4f * pulse.Pulse(hz, 0.25);
        return 1.6f * filter.Low(raw, Sweep(4000.0, 400.0, t, 0.18), 1.4) * Ad(t, 0.002, 0.25);
    });
}

Mono Horn(double hz, double gate, double brightness)
{
    Osc a(0.0), b(0.37), pulse(0.71), vibrato;
    Svf filter;
    return Synth(gate + 0.15, [&](double t) {
        // Vibrato stays off for the first 0.2 s and reaches its full 12 cents at 0.45 s, so short
        // notes stay straight.
        const double depth = 12.0 * Clamp01((t - 0.2) / 0.25);
        const double f = hz * Cents(depth * vibrato.Sine(5.5));
        const float raw = 0.5f * a.Saw(f * Cents(-5)) + 0.5f * b.Saw(f * Cents(5)) + 0.5f * pulse.Pulse(f, 0.4);
        // The brass "blat": the filter opens with the attack.
        const double cutoff = 2500.0 * brightness * (0.35 + 0.65 * Clamp01(t / 0.06));
        const float level = Adsr(t, gate, 0.04, 0.4, 0.85, 0.12);
        return SoftClip(filter.Low(raw, cutoff, 0.8) * level, 1.4f) * 0.9f;
    });
}

Mono DistortedLead(double hz, double gate)
{
    Osc saw, pulse(0.5), vibrato;
    Svf filter;
    return Synth(gate + 0.1, [&](double t) {
        const double f = hz * Cents(10.0 * Clamp01((t - 0.15) / 0.2) * vibrato.Sine(6.0));
        const float raw = 0.6f * saw.Saw(f) + 0.5f * pulse.Pulse(f * 1.003, 0.3);
        const float level = Adsr(t, gate, 0.01, 0.3, 0.8, 0.08);
        // The low-pass follows the distortion because clipping creates new high harmonics, and it
        // is these that need taming.
        return filter.Low(SoftClip(raw * level, 4.0f), 3000.0, 0.7) * 0.6f;
    });
}

Mono Bell(double hz, double decayScale)
{
    static const double kRatio[4] = {1.0, 2.76, 5.40, 8.93};
    static const double kAmp[4] = {1.0, 0.6, 0.35, 0.2};
    static const double kDecay[4] = {2.0, 1.2, 0.7, 0.4};
    Osc partial[4];
    return Synth(2.0 * decayScale, [&](double t) {
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i) {
            // Partials above 0.45 of the sample rate are left out, since past half the rate they
            // would fold back as false lower tones.
            if (hz * kRatio[i] < kRate * 0.45) {
                sum += float(kAmp[i]) * partial[i].Sine(hz * kRatio[i]) * Ad(t, 0.002, kDecay[i] * decayScale);
            }
        }
        return sum * 0.45f;
    });
}

Mono Clang(Rng& rng, double baseHz, double shortest, double longest)
{
    static const double kRatio[5] = {1.0, 1.59, 2.14, 2.92, 3.83};
    static const double kAmp[5] = {1.0, 0.8, 0.6, 0.45, 0.35};
    // Neighbouring partials start in opposite phase: five sines all rising at once would leave the strike
    // a lopsided first swing, an offset that lingers under the ring.
    Osc partial[5] = {Osc(0.0), Osc(0.5), Osc(0.0), Osc(0.5), Osc(0.0)};
    Svf strike;
    return Synth(longest + 0.01, [&](double t) {
        float sum = 0.0f;
        for (int i = 0; i < 5; ++i) {
            // Decay times run evenly from longest for the lowest partial to shortest for the
            // highest. With 0.1 and 0.5 they are 0.5, 0.4, 0.3, 0.2 and 0.1 s, so the ring grows
            // duller as it fades.
            const double decay = longest + (shortest - longest) * i / 4.0;
            if (baseHz * kRatio[i] < kRate * 0.45) {
                sum += float(kAmp[i]) * partial[i].Sine(baseHz * kRatio[i]) * Ad(t, 0.0005, decay);
            }
        }
        const float hit = strike.Band(rng.Bipolar(), baseHz * 4.0, 0.7) * Ad(t, 0.0003, 0.005);
        return 0.3f * sum + 0.6f * hit;
    });
}

Mono Organ(double hz, double gate)
{
    Osc square, saw, sine;
    Svf filter;
    return Synth(gate + 0.04, [&](double t) {
        const float raw = 0.5f * square.Square(hz) + 0.3f * saw.Saw(2.0 * hz) + 0.6f * sine.Sine(0.5 * hz);
        return filter.Low(raw, 3000.0, 0.7) * Adsr(t, gate, 0.005, 0.2, 0.9, 0.03) * 0.7f;
    });
}

Mono Flute(Rng& rng, double hz, double gate)
{
    Osc tone, vibrato;
    Svf breath;
    return Synth(gate + 0.15, [&](double t) {
        const double f = hz * Cents(10.0 * Clamp01((t - 0.15) / 0.3) * vibrato.Sine(5.0));
        const float air = breath.Band(rng.Bipolar(), 2.0 * hz, 2.0) * 0.12f;
        return (tone.Triangle(f) + air) * Adsr(t, gate, 0.06, 0.3, 0.8, 0.12) * 0.8f;
    });
}

Mono SquareArp(double hz)
{
    Osc square;
    Svf filter;
    return Synth(0.17, [&](double t) {
        return filter.Low(square.Square(hz), Sweep(3000.0, 600.0, t, 0.12), 1.2) * Ad(t, 0.002, 0.15) * 0.6f;
    });
}

static void Formants(Vowel vowel, double out[3])
{
    static const double kTable[4][3] = {{730, 1090, 2440}, {570, 840, 2410}, {300, 870, 2240}, {500, 1000, 2400}};
    for (int i = 0; i < 3; ++i) {
        // The vowel's numeric value picks the row, so the enum and the table must keep the same
        // order, and a new vowel needs a new row.
        out[i] = kTable[int(vowel)][i];
    }
}

Mono Choir(Rng& rng, const ChoirNote& note)
{
    Osc saws[3] = {Osc(rng.Uniform()), Osc(rng.Uniform()), Osc(rng.Uniform())};
    Osc vibrato(rng.Uniform());
    Svf bands[3];
    double from[3], to[3];
    Formants(note.fromVowel, from);
    Formants(note.toVowel, to);
    static const float kFormantGain[3] = {1.0f, 0.55f, 0.3f};
    return Synth(note.gate + note.release, [&](double t) {
        // The vowel and the vibrato depth move over the gate, while the pitch has its own glide
        // time. During the release the final vowel is held. gate must be above zero.
        const double morph = Clamp01(t / note.gate);
        const double depth = note.vibratoFrom + (note.vibratoTo - note.vibratoFrom) * morph;
        const double f = Sweep(note.fromHz, note.toHz, t, note.glide) * Cents(depth * vibrato.Sine(5.0));
        const float raw = saws[0].Saw(f * Cents(-8)) + saws[1].Saw(f) + saws[2].Saw(f * Cents(8));
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const double centre = from[i] + (to[i] - from[i]) * morph;
            // A band's width is its centre divided by its resonance, so centre / 80 keeps each
            // formant about 80 Hz wide while it moves. At 730 Hz the resonance is about 9.
            sum += kFormantGain[i] * bands[i].Band(raw, centre, centre / 80.0);
        }
        return sum * Adsr(t, note.gate, note.attack, 0.5, 0.9, note.release) * 0.5f;
    });
}

Mono Riser(Rng& rng, double seconds, double toneHz)
{
    Svf band;
    Osc tone;
    return Synth(seconds, [&](double t) {
        const double x = t / seconds;
        const float level = float(DbToGain(-30.0 + 30.0 * x));
        const float noise = band.Band(rng.Bipolar(), Sweep(300.0, 8000.0, t, seconds), 1.5);
        // The exponent grows evenly, so the tone climbs exactly one octave at a steady musical
        // rate while the level rises from -30 to 0 dB.
        return (noise + 0.3f * tone.Sine(toneHz * std::pow(2.0, x))) * level;
    });
}

Mono ReverseSwell(Rng& rng, double seconds, double highPassHz)
{
    Svf filter;
    return Synth(seconds, [&](double t) {
        const double x = t / seconds;
        const double taper = Clamp01((seconds - t) / 0.004);
        // The exponential runs from about 0.0025 to 1, like a decay played backwards. It is
        // loudest at the very end, so the taper closes the last 4 ms to prevent a click.
        return filter.High(rng.Bipolar(), highPassHz, 0.7) * float(std::exp(6.0 * (x - 1.0)) * taper);
    });
}

Mono Impact(Rng& rng, double subFrom, double subTo)
{
    Osc sub;
    Svf crash;
    return Synth(1.25, [&](double t) {
        const float boom = sub.Sine(Sweep(subFrom, subTo, t, 0.4)) * Ad(t, 0.001, 0.9);
        const float noise = crash.Low(rng.Bipolar(), Sweep(8000.0, 500.0, t, 1.0), 0.7) * Ad(t, 0.001, 1.2);
        return SoftClip(boom + 0.6f * noise, 1.3f);
    });
}

}  // namespace sg
