// The game's sound effects: interface, knight, guards, sentinel and wizard.
// Layer levels follow the designs in dB under the loudest layer; the finished peak is set afterwards.
#include "catalogue.h"
#include "instruments.h"

#include <algorithm>

namespace sg {
namespace {

// Returns float so that levels multiply straight into samples: -6 dB is about 0.5 and -20 dB is
// 0.1.
float Db(double db) { return float(DbToGain(db)); }

// Level that moves from `fromDb` to `toDb` in a straight line in dB over [start, end].
float DbRamp(double t, double start, double end, double fromDb, double toDb)
{
    // Clamping holds fromDb before `start` and toDb after `end`. Half-way from -24 to -6 the level
    // is -15 dB, about 0.18. The two times must differ, as their gap is the divisor.
    const double x = Clamp01((t - start) / (end - start));
    return Db(fromDb + (toDb - fromDb) * x);
}

// Frequency sweep out and back: from -> peak over `rise`, then peak -> to until `length`.
double Arc(double from, double peak, double to, double t, double rise, double length)
{
    // The second leg restarts its clock at `rise`, so both legs meet at the peak. With 600, 2400
    // and 800 over 0.08 of 0.25 s, pitch climbs two octaves in 80 ms and falls for 170 ms. `from`
    // and `peak` must be above zero because Sweep divides by its starting value.
    return t < rise ? Sweep(from, peak, t, rise) : Sweep(peak, to, t - rise, length - rise);
}

// Adds a reverb of the given decay to a whole signal, keeping its length.
Mono Reverberate(const Mono& dry, double decay, float wet)
{
    // The room starts empty, and its delay lines move on with each Process call, so the loop must
    // visit the samples in order. A tail still ringing at the last sample is cut there.
    Reverb room(decay);
    Mono out(dry);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] += wet * room.Process(dry[i]);
    }
    return out;
}

// The bite of a strike: noise in the 2-5 kHz octaves, where the level music leaves the most room, so a hit
// is heard through a fight without being made louder everywhere.
Mono Bite(Rng& rng, double centreHz, double attack, double decay)
{
    // The filter stays outside the lambda because it carries state from frame to frame; built
    // inside, it would restart at each sample and stop selecting a band. Oscillators and filters
    // in the layers below are captured by reference for the same reason.
    Svf band;
    return Synth(attack + decay,
                 [&](double t) { return band.Band(rng.Bipolar(), centreHz, 1.2) * Ad(t, attack, decay); });
}

// Soft clipping over a whole sound: denser, so it carries further at the same peak.
void Saturate(Mono& signal, float drive)
{
    // Full scale maps to itself while quieter samples are lifted: at drive 1.6, 0.5 becomes about
    // 0.72. Sums above 1 are squeezed towards 1 / tanh(drive), here about 1.08, so layer gains set
    // earlier are not the final balance.
    for (float& v : signal) {
        v = SoftClip(v, drive);
    }
}

// Upper modes of struck metal, between 2 and 5 kHz: what makes armour ring rather than thud.
Mono PlateRing(double baseHz, double decay)
{
    // The ratios are not whole numbers, so the partials do not fuse into one musical pitch. A base
    // of 2650 Hz gives about 2650, 3366 and 4267 Hz.
    static const double kRatio[3] = {1.0, 1.27, 1.61};
    // Staggered phases keep the partials from peaking together at the start. The third begins at
    // its crest, but the envelope starts from zero, so there is no step.
    Osc partial[3] = {Osc(0.0), Osc(0.5), Osc(0.25)};
    return Synth(decay + 0.001, [&](double t) {
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // Higher partials die sooner: a decay of 0.22 s becomes 0.22, 0.176 and 0.132 s.
            sum += partial[i].Sine(baseHz * kRatio[i]) * Ad(t, 0.0005, decay * (1.0 - 0.2 * i));
        }
        return sum / 3.0f;
    });
}

Mono NoiseClick(Rng& rng, double seconds, double bandHz)
{
    Svf band;
    // The extra millisecond makes room for the 0.3 ms attack, so the envelope reaches zero before
    // the buffer ends.
    return Synth(seconds + 0.001,
                 [&](double t) { return band.Band(rng.Bipolar(), bandHz, 0.7) * Ad(t, 0.0003, seconds); });
}

// `sweep` times the pitch alone and may be shorter than the sound, in which case the tone stays at
// toHz. Callers that want a steady tone pass the same frequency twice, which makes the sweep time
// irrelevant. The length is exactly where Ad reaches zero.
Mono SineBurst(double fromHz, double toHz, double sweep, double attack, double decay)
{
    Osc tone;
    return Synth(attack + decay,
                 [&](double t) { return tone.Sine(Sweep(fromHz, toHz, t, sweep)) * Ad(t, attack, decay); });
}

// Sparks: crackle high-passed, at a density that may change over time.
template <class Density>
Mono Sparks(Rng& rng, double seconds, double highPassHz, Density density)
{
    // Density is asked again for each frame, so it can follow time. A steady 200 per second over
    // 0.08 s gives about 16 clicks on average, and a density of zero starts no new ones while the
    // last one rings out.
    Crackle crackle;
    Svf filter;
    return Synth(seconds, [&](double t) { return filter.High(crackle.Next(rng, density(t)), highPassHz, 0.7); });
}

// The body of an explosion, shared by the guards' burst and the sentinel's death.
Mono Blast(Rng& rng, double subFrom, double subTo, double tail)
{
    // `tail` is the full length in seconds and must be above 0.3 for the fizz layer to exist. Roar
    // and boom fade over half of it, leaving the rest to debris and fizz.
    Svf body;
    Osc sub;
    Mono out = Synth(tail, [&](double t) {
        const float crack = rng.Bipolar() * Ad(t, 0.0001, 0.005);
        const float roar = body.Low(rng.Bipolar(), Sweep(6000.0, 300.0, t, 0.5), 0.8) * Ad(t, 0.002, tail * 0.5);
        const float boom = sub.Sine(Sweep(subFrom, subTo, t, 0.4)) * Ad(t, 0.001, tail * 0.5);
        // Only the roar is soft-clipped, so the 5 ms crack keeps its sharp edge and the boom stays
        // a clean sine.
        return 0.8f * crack + SoftClip(1.4f * roar, 2.0f) + 0.9f * boom;
    });
    for (int i = 0; i < 10; ++i) {
        // Pitch is drawn before the clang is rendered, and its start time after it. Keeping these
        // in separate statements fixes the order in which random numbers are used, and so the
        // result.
        const Mono debris = Clang(rng, rng.Range(2000.0, 6000.0), 0.02, 0.07);
        LayerSeconds(out, debris, rng.Range(0.05, 0.8), Db(-12));
    }
    Svf fizzBand;
    Osc buzz;
    const Mono fizz = Synth(tail - 0.3, [&](double t) {
        const float am = 0.5f + 0.5f * buzz.Sine(30.0);
        // The bell is entered 50 ms late and left 50 ms early. For a tail of 1.2 s it starts and
        // ends near 0.02 instead of at zero, so the fizz is present from its first frame.
        return fizzBand.Band(rng.Bipolar(), 3000.0, 1.5) * am * Hump(t + 0.05, tail - 0.2);
    });
    LayerSeconds(out, fizz, 0.3, Db(-15));
    out.resize(size_t(Frames(tail)));
    return out;
}

Mono MenuHover(Rng& rng)
{
    // The pitch falls by a fourth within 40 ms of a 46 ms tone. The resize at the end pads the
    // result with silence to 80 ms.
    Mono out = SineBurst(2400.0, 1800.0, 0.04, 0.001, 0.045);
    Svf high;
    Layer(out, Synth(0.005, [&](double t) { return high.High(rng.Bipolar(), 6000.0, 0.7) * Ad(t, 0.0003, 0.004); }), 0,
          Db(-10));
    out.resize(size_t(Frames(0.08)), 0.0f);
    return out;
}

Mono MenuClick(Rng& rng)
{
    Mono out(size_t(Frames(0.15)), 0.0f);
    Layer(out, NoiseClick(rng, 0.003, 3000.0), 0, 1.0f);
    // A fresh oscillator and filter per call make both notes start from the same phase and an
    // empty filter. The envelope runs for 51 ms, so the 40 ms note stops while about 47 dB down
    // and the 55 ms note fades fully.
    auto blip = [](double hz, double length) {
        Osc square;
        Svf filter;
        return Synth(length,
                     [&, hz](double t) { return filter.Low(square.Square(hz), 4000.0, 0.7) * Ad(t, 0.001, 0.05); });
    };
    Layer(out, blip(880.0, 0.04), 0, 0.7f);
    // The second note is a fifth higher (1320 against 880 Hz) and enters 5 ms before the first one
    // ends, so no gap is heard between them.
    LayerSeconds(out, blip(1320.0, 0.055), 0.035, 0.7f);
    Layer(out, SineBurst(1900.0, 1900.0, 1.0, 0.001, 0.12), 0, Db(-12));
    out.resize(size_t(Frames(0.15)));
    return out;
}

Mono AreaClear(Rng& rng)
{
    Mono out(size_t(Frames(2.5)), 0.0f);
    // A short low thump and a clang mark the start; the hiss at 0.12 s and the chime at 0.2 s
    // follow while the clang still rings.
    Layer(out, SineBurst(80.0, 50.0, 0.15, 0.001, 0.15), 0, 1.0f);
    Layer(out, Clang(rng, 420.0, 0.1, 0.5), 0, 0.8f);
    Svf hiss;
    LayerSeconds(out, Synth(0.62, [&](double t) { return hiss.High(rng.Bipolar(), 2000.0, 0.7) * Ad(t, 0.02, 0.6); }),
                 0.12, Db(-9));
    const char* chime[4] = {"E5", "B5", "E6", "F#6"};
    // The four bells enter at 0.20, 0.31, 0.42 and 0.53 s, close enough for their 0.9 s notes to
    // overlap into a chord.
    for (int i = 0; i < 4; ++i) {
        LayerSeconds(out, Bell(NoteHz(chime[i]), 0.9), 0.2 + 0.11 * i, 0.6f);
    }
    // sus2 chord under the chime: no third, so it sits over the level track's E minor.
    for (const char* note : {"E4", "B4", "F#5"}) {
        // Random starting phases keep the six saws from lining up. The pair is 12 cents apart,
        // which on E4 (about 330 Hz) beats a little over twice a second.
        Osc a(rng.Uniform()), b(rng.Uniform());
        Svf filter;
        const double hz = NoteHz(note);
        const Mono voice = Synth(2.2, [&](double t) {
            // The two pieces meet at 1 when t is 0.1. The exponential alone would not reach zero,
            // so the last factor fades the final 0.3 s and is 1 before that.
            const float level =
                t < 0.1 ? float(t / 0.1) : float(std::exp(-2.5 * (t - 0.1))) * float(Clamp01((2.2 - t) / 0.3));
            return filter.Low(a.Saw(hz * Cents(-6)) + b.Saw(hz * Cents(6)), 1800.0, 0.7) * level;
        });
        LayerSeconds(out, voice, 0.2, 0.12f);
    }
    out.resize(size_t(Frames(2.5)));
    // Reverb is applied once to the finished mix, so thump, chime and chord share one room.
    return Reverberate(out, 2.0, 0.3f);
}

Mono KnightDamaged(Rng& rng)
{
    Mono out = Clang(rng, 523.0, 0.1, 0.35);
    Layer(out, SineBurst(110.0, 60.0, 0.12, 0.001, 0.12), 0, 1.0f);
    // A short voice falling from 140 to 110 Hz. Both vibrato depths are zero because a wobble
    // would make the grunt sound sung.
    ChoirNote oof;
    oof.fromHz = 140.0;
    oof.toHz = 110.0;
    oof.glide = 0.15;
    oof.fromVowel = oof.toVowel = Vowel::Uh;
    oof.gate = 0.08;
    oof.attack = 0.01;
    oof.release = 0.1;
    oof.vibratoFrom = oof.vibratoTo = 0.0;
    // The voice enters 10 ms after the strike, leaving the first instant to the metal. The gain
    // works out at about 1.0.
    Layer(out, Choir(rng, oof), Frames(0.01), Db(-6) * 2.0f);
    // The plate rings and scrapes: the part of the blow that carries over the music.
    Layer(out, PlateRing(2650.0, 0.22), 0, 0.75f);
    Layer(out, Bite(rng, 3300.0, 0.0005, 0.09), 0, 0.9f);
    // Clipping comes after the last layer so that voice, clang and ring are pressed together as
    // one signal; any layer added later would sit on top of it unclipped.
    Saturate(out, 1.6f);
    out.resize(size_t(Frames(0.45)), 0.0f);
    return out;
}

// The parameter is unnamed because nothing here is random; it remains so the function fits the
// render pointer in Effect.
Mono TabletOn(Rng&)
{
    Mono out(size_t(Frames(0.8)), 0.0f);
    // Three notes 60 ms apart, each lasting 92 ms, so neighbours overlap slightly.
    const double blips[3] = {988.0, 1319.0, 1976.0};
    for (int i = 0; i < 3; ++i) {
        LayerSeconds(out, SineBurst(blips[i], blips[i], 1.0, 0.002, 0.09), 0.06 * i, 0.6f);
    }
    Osc a, b, hum;
    // The two sines are 6 Hz apart and swell and dip six times a second. The 0.53 s length is
    // exactly attack plus decay.
    Layer(out, Synth(0.53, [&](double t) { return (a.Sine(1319.0) + b.Sine(1325.0)) * 0.4f * Ad(t, 0.03, 0.5); }), 0,
          1.0f);
    Layer(out, Synth(0.7, [&](double t) { return hum.Triangle(330.0) * Hump(t, 0.7) * 0.35f; }), 0, 1.0f);
    return out;
}

Mono DeathAnim(Rng& rng)
{
    // Two buses of equal length: impact, clinks and the falling body go to `wet` and get the room,
    // while the first clang, the heartbeat and the drone stay dry and close.
    Mono dry(size_t(Frames(6.5)), 0.0f), wet(dry.size(), 0.0f);
    Layer(wet, Impact(rng, 70.0, 30.0), 0, 1.0f);
    Layer(dry, Clang(rng, 300.0, 0.15, 0.6), 0, 0.6f);
    const double clinks[5] = {900.0, 780.0, 650.0, 560.0, 470.0};
    // Gaps of 0.12 to 0.2 s put the fifth clink between 0.78 and 1.1 s, well before the body lands
    // at 2.6 s. The falling pitches make the pieces sound heavier one after another.
    double at = 0.3;
    for (double base : clinks) {
        LayerSeconds(wet, Clang(rng, base, 0.05, 0.2), at, 0.35f);
        at += rng.Range(0.12, 0.2);
    }
    Svf dull;
    Osc body;
    LayerSeconds(wet,
                 Synth(0.41,
                       [&](double t) {
                           return body.Sine(Sweep(90.0, 45.0, t, 0.3)) * Ad(t, 0.002, 0.4) +
                                  dull.Low(rng.Bipolar(), 400.0, 0.7) * Ad(t, 0.002, 0.25);
                       }),
                 2.6, 0.7f);
    // Pairs of start time and level in dB. The gaps grow from 1.2 to 1.4 to 1.6 s while the level
    // drops, so the heart slows as it fades.
    const double beats[4][2] = {{0.8, 0.0}, {2.0, -4.0}, {3.4, -8.0}, {5.0, -14.0}};
    const Mono thump = SineBurst(55.0, 55.0, 1.0, 0.002, 0.12);
    for (const auto& beat : beats) {
        // One beat is two thumps 60 ms apart, the second 4 dB weaker. The thump is random-free and
        // rendered once, so the same samples serve for all eight.
        LayerSeconds(dry, thump, beat[0], 0.6f * Db(beat[1]));
        LayerSeconds(dry, thump, beat[0] + 0.06, 0.6f * Db(beat[1] - 4.0));
    }
    Osc d1, d2, saw1, saw2;
    Svf drone;
    Layer(dry,
          Synth(6.5,
                [&](double t) {
                    const float raw = d1.Sine(NoteHz("D1")) + d2.Sine(NoteHz("D2")) +
                                      0.4f * (saw1.Saw(NoteHz("D1")) + saw2.Saw(NoteHz("D2")));
                    // Rises over 0.5 s, holds until 4.5 s, then falls with a square: at 5.5 s the
                    // level is 0.25. It reaches zero at 6.5 s, the end of the buffer.
                    const float level =
                        float(Clamp01(t / 0.5) * (t < 4.5 ? 1.0 : std::pow(Clamp01((6.5 - t) / 2.0), 2.0)));
                    return drone.Low(raw, Sweep(800.0, 150.0, t, 6.0), 0.7) * level * 0.25f;
                }),
          0, 1.0f);
    // The reverb is added only when `wet` is complete, because it processes the whole buffer in
    // one pass.
    const Mono reverbed = Reverberate(wet, 3.0, 0.35f);
    Layer(dry, reverbed, 0, 1.0f);
    dry.resize(size_t(Frames(6.5)));
    return dry;
}

// With a tail of 1.2 s, roar and boom last about 0.6 s and the fizz 0.9 s.
Mono Explosion(Rng& rng) { return Blast(rng, 80.0, 35.0, 1.2); }

Mono SentinalLight(Rng& rng)
{
    // The charge takes 1.7 s and the shot 0.16 s, which leaves 0.24 s of the buffer for the room
    // to ring.
    Mono out(size_t(Frames(2.1)), 0.0f);
    Osc charge, vibrato, whine;
    Svf whineFilter;
    Layer(out,
          Synth(1.7,
                [&](double t) {
                    // Vibrato quickens from 6 to 14 Hz. Osc adds up phase frame by frame, so a
                    // changing rate bends the wave smoothly; computing the sine from rate times t
                    // would make it race ahead.
                    const double rate = 6.0 + 8.0 * t / 1.7;
                    const double f = Sweep(400.0, 1600.0, t, 1.7) * Cents(30.0 * vibrato.Sine(rate));
                    // The level climbs 18 dB while the last 10 ms fade to zero, so the charge
                    // stops without a click as the shot begins.
                    const float level = DbRamp(t, 0.0, 1.7, -24.0, -6.0) * float(Clamp01((1.7 - t) / 0.01));
                    // The whine sits an octave above the charge. A 10% pulse is rich in overtones,
                    // and the high-pass keeps mainly those.
                    const float thin = whineFilter.High(whine.Pulse(2.0 * f, 0.1), 2000.0, 0.7);
                    return (charge.Sine(f) + Db(-15) * thin) * level;
                }),
          0, 1.0f);
    Osc zap, tick;
    LayerSeconds(out,
                 Synth(0.16,
                       [&](double t) {
                           // The pitch drop ends at 0.12 s and the shot holds 300 Hz for what is
                           // left of its fade.
                           const float shot = zap.Square(Sweep(1800.0, 300.0, t, 0.12)) * Ad(t, 0.001, 0.15);
                           const float crack = rng.Bipolar() * Ad(t, 0.0002, 0.005);
                           const float sub = tick.Sine(120.0) * Ad(t, 0.001, 0.04);
                           return 0.5f * shot + 0.6f * crack + 0.8f * sub;
                       }),
                 1.7, 1.0f);
    return Reverberate(out, 0.6, 0.3f);
}

Mono SentinalChargeup(Rng& rng)
{
    // The moment of the shot in seconds. The charge length, the rising tone and the beam are all
    // placed from it, but the beep times are plain numbers and must be moved by hand if it
    // changes.
    const double fire = 2.53;
    Mono out(size_t(Frames(3.2)), 0.0f);
    Osc root, fifth, tremolo;
    Svf filter;
    Layer(out,
          Synth(fire,
                [&](double t) {
                    const double x = t / fire;
                    const double f = Sweep(55.0, 220.0, t, fire);
                    const float raw = root.Saw(f) + 0.7f * fifth.Saw(1.5 * f);
                    const float trem = 0.75f + 0.25f * tremolo.Sine(4.0 + 12.0 * x);
                    // Pitch climbs two octaves while the cutoff goes from 200 to 4000 Hz and the
                    // resonance from 1 to 6, so the tone opens up and sharpens together. The soft
                    // clip that follows holds the growing resonant peak in bounds.
                    const float tone = filter.Low(raw, Sweep(200.0, 4000.0, t, fire), 1.0 + 5.0 * x);
                    return SoftClip(tone * 0.6f, 1.5f) * trem * DbRamp(t, 0.0, fire, -20.0, -4.0) *
                           float(Clamp01((fire - t) / 0.01));
                }),
          0, 1.0f);
    Osc cap;
    LayerSeconds(
        out, Synth(1.2, [&](double t) { return cap.Sine(Sweep(2000.0, 6000.0, t, 1.2)) * float(Clamp01(t / 0.1)); }),
        fire - 1.2, Db(-18));
    // The last gap shrinks from 0.2 to 0.15 s as a final warning. The last beep ends near 2.48 s,
    // before the shot.
    for (double beep : {1.90, 2.10, 2.30, 2.45}) {
        LayerSeconds(out, SineBurst(1500.0, 1500.0, 1.0, 0.002, 0.03), beep, Db(-12));
    }
    Osc saws[3];
    Osc sub;
    Svf band, roar;
    LayerSeconds(out,
                 Synth(3.2 - fire,
                       [&](double t) {
                           // Root, fifth and octave, landing on the 220 Hz that the charging tone
                           // had reached.
                           const float cluster = saws[0].Saw(110.0) + saws[1].Saw(165.0) + saws[2].Saw(220.0);
                           const float beam =
                               band.Band(cluster, Sweep(3000.0, 400.0, t, 0.5), 1.2) * Ad(t, 0.001, 0.65);
                           const float burst =
                               roar.Low(rng.Bipolar(), Sweep(5000.0, 600.0, t, 0.6), 0.7) * Ad(t, 0.001, 0.65);
                           const float thump = sub.Sine(60.0) * Ad(t, 0.001, 0.3);
                           // All three parts share one clipper, so the thump briefly pushes beam
                           // and burst down and the blow feels heavier than its peak.
                           return SoftClip(0.8f * beam + 0.9f * burst + thump, 2.0f);
                       }),
                 fire, 1.0f);
    return out;
}

Mono SentinalHurt(Rng& rng)
{
    Mono out = Clang(rng, 260.0, 0.1, 0.45);
    // About 16 sparks on average, packed into the first 80 ms of the clang.
    Layer(out, Sparks(rng, 0.08, 3000.0, [](double) { return 200.0; }), 0, 0.5f);
    Osc saw;
    Svf band;
    Layer(out,
          Synth(0.32,
                [&](double t) {
                    // The saw slides from 900 to 500 Hz through a fixed band at 1200 Hz, so
                    // different overtones pass through the peak as it falls, which gives a
                    // vowel-like cry.
                    return band.Band(saw.Saw(Sweep(900.0, 500.0, t, 0.3)), 1200.0, 1.5) * Ad(t, 0.01, 0.31);
                }),
          0, Db(-9));
    out.resize(size_t(Frames(0.6)), 0.0f);
    return out;
}

Mono SentinalDeath(Rng& rng)
{
    Mono out(size_t(Frames(2.8)), 0.0f);
    Osc saw;
    Svf filter;
    Layer(out,
          Synth(1.8,
                [&](double t) {
                    // Pitch and cutoff both fall to a twentieth in the same 1.8 s, so the cutoff
                    // stays at five times the pitch and the tone darkens without changing its
                    // character.
                    const float tone =
                        filter.Low(saw.Saw(Sweep(1200.0, 60.0, t, 1.8)), Sweep(6000.0, 300.0, t, 1.8), 1.5);
                    return tone * 0.5f * float(Clamp01((1.8 - t) / 0.2));
                }),
          0, 1.0f);
    // Density falls in a straight line from 300 to 0 per second, about 225 sparks in total. The
    // divisor must match the layer's 1.5 s for the sparks to thin out right at its end.
    Layer(out, Sparks(rng, 1.5, 2500.0, [](double t) { return 300.0 * (1.0 - t / 1.5); }), 0, 0.5f);
    // The blast starts while the power-down is still falling and runs to 2.4 s, covering the first
    // part of the grinding that enters at 1.8 s.
    LayerSeconds(out, Blast(rng, 70.0, 30.0, 1.5), 0.9, 1.0f);
    Svf grindBand;
    float step = 0.0f;
    long counter = 0;
    LayerSeconds(out,
                 Synth(1.0,
                       [&](double t) {
                           // Counts calls, not time: one new level every 4363 frames, about 11 a
                           // second. The counter starts at 0, so a level is drawn before the first
                           // sample uses it.
                           if (counter++ % (kRate / 11) == 0) {
                               step = float(rng.Range(0.2, 1.0));
                           }
                           // Pinning the time at 0.05 stops the bell at its top: it rises for 50
                           // ms and then stays at 1, while the straight fade takes the grinding to
                           // zero.
                           return grindBand.Band(rng.Bipolar(), 600.0, 2.0) * step * float(1.0 - t) *
                                  Hump(std::min(t, 0.05), 0.1);
                       }),
                 1.8, 0.5f);
    out.resize(size_t(Frames(2.8)));
    return Reverberate(out, 2.0, 0.25f);
}

Mono WizardEntrance(Rng& rng)
{
    // The slam has its own buffer so that its long 2.5 s room does not blur the voices and
    // sparkles added afterwards.
    Mono dry(size_t(Frames(4.0)), 0.0f), slam(dry.size(), 0.0f);
    Layer(slam, Impact(rng, 60.0, 35.0), 0, 1.0f);
    Layer(slam, Clang(rng, 180.0, 0.2, 0.9), 0, 0.7f);
    Layer(dry, Reverberate(slam, 2.5, 0.35f), 0, 1.0f);
    // A C minor triad spread over two octaves, with each voice gliding up a full octave in 3.2 s
    // while its vowel opens.
    for (const char* note : {"C3", "G3", "Eb4"}) {
        ChoirNote voice;
        voice.fromHz = NoteHz(note);
        voice.toHz = 2.0 * voice.fromHz;
        voice.glide = 3.2;
        voice.fromVowel = Vowel::Oh;
        voice.toVowel = Vowel::Ah;
        // Gate and release add up to 3.4 s; counted from the entry at 0.2 s, that lands on the
        // flare at 3.6 s.
        voice.gate = 3.3;
        voice.attack = 0.3;
        voice.release = 0.1;
        Mono sung = Choir(rng, voice);
        for (size_t i = 0; i < sung.size(); ++i) {
            // The swell is applied to the finished voice, on the voice's own clock: -24 dB at its
            // start and -6 dB at 3.3 s, just as the gate closes.
            sung[i] *= DbRamp(double(i) / kRate, 0.0, 3.3, -24.0, -6.0);
        }
        LayerSeconds(dry, sung, 0.2, 1.1f);
    }
    // Sparkles on C minor pentatonic, growing denser towards the flare.
    const char* pentatonic[10] = {"C5", "Eb5", "F5", "G5", "Bb5", "C6", "Eb6", "F6", "G6", "Bb6"};
    // A sixteenth note at 144 beats per minute, about 0.104 s.
    const double sixteenth = 60.0 / 144.0 / 4.0;
    Mono sparkle(dry.size(), 0.0f);
    for (double at = 0.2; at < 3.5; at += sixteenth) {
        // The chance of a note rises from 0.15 at 0.2 s to almost 0.95 at the end. A pitch is
        // drawn only for notes that play, so changing the odds also changes the random numbers all
        // later layers receive.
        if (rng.Uniform() < 0.15 + 0.8 * (at - 0.2) / 3.3) {
            const double hz = NoteHz(pentatonic[rng.Below(10)]);
            LayerSeconds(sparkle, SineBurst(hz, hz, 1.0, 0.003, 0.25), at, 0.12f);
        }
    }
    Layer(dry, Reverberate(sparkle, 1.5, 0.5f), 0, 1.0f);
    LayerSeconds(dry, ReverseSwell(rng, 3.4, 3000.0), 0.2, 0.1f);
    // Built apart so that bells, low boom and crash start on the same frame. Some of its parts are
    // longer than the 0.4 s left after 3.6 s; the closing resize keeps the whole sound at 4 s.
    Mono flare(size_t(Frames(0.4)), 0.0f);
    for (const char* note : {"C5", "G5", "Eb6"}) {
        Layer(flare, Bell(NoteHz(note), 0.5), 0, 0.4f);
    }
    Layer(flare, SineBurst(65.0, 65.0, 1.0, 0.001, 0.8), 0, 1.0f);
    Svf crash;
    Layer(flare, Synth(0.4, [&](double t) { return crash.Low(rng.Bipolar(), 4000.0, 0.7) * Ad(t, 0.001, 0.4); }), 0,
          0.5f);
    LayerSeconds(dry, flare, 3.6, 1.0f);
    dry.resize(size_t(Frames(4.0)));
    return dry;
}

Mono WizardFireball(Rng& rng)
{
    Mono out(size_t(Frames(1.2)), 0.0f);
    Svf puff;
    Osc thump;
    Layer(out,
          Synth(0.26,
                [&](double t) {
                    // A breathy puff and a low thump mark the launch, and the flame swells up
                    // beneath them over its 50 ms attack.
                    return puff.Low(rng.Bipolar(), 1500.0, 0.7) * Ad(t, 0.01, 0.25) +
                           thump.Sine(Sweep(70.0, 50.0, t, 0.2)) * Ad(t, 0.002, 0.2);
                }),
          0, 1.0f);
    PinkNoise pink;
    Svf roar, crackleFilter;
    Crackle crackle;
    float centre = 700.0f, target = 700.0f;
    long counter = 0;
    Layer(out,
          Synth(0.95,
                [&](double t) {
                    // Every 4000 frames, 12 times a second, the flame gets a new centre to head
                    // for.
                    if (counter++ % (kRate / 12) == 0) {
                        target = float(rng.Range(400.0, 1200.0));
                    }
                    // Moves 0.2% of the remaining way per frame, so most of a change is done in
                    // about 10 ms. Jumping straight to the target would make the filter lurch
                    // audibly.
                    centre += (target - centre) * 0.002f;
                    // Band-passing removes much of the noise energy, so the pink noise is raised
                    // first to stand level with the crackle.
                    const float flame = roar.Band(pink.Next(rng) * 3.0f, centre, 1.2);
                    const float crack = crackleFilter.Low(crackle.Next(rng, 60.0), 5000.0, 0.7);
                    return (flame + 0.4f * crack) * Ad(t, 0.05, 0.9);
                }),
          0, 0.9f);
    Osc flameTone;
    Svf low;
    // A steady 55 Hz bed that outlasts the flame and keeps the sound from ending thin.
    Layer(out, Synth(1.2, [&](double t) { return low.Low(flameTone.Saw(55.0), 300.0, 0.7) * Ad(t, 0.02, 1.15); }), 0,
          Db(-12));
    return out;
}

// The wounded variant keeps the timing but is lower, more driven, moans, and stutters.
Mono Lightning(Rng& rng, bool wounded)
{
    // The time of the strike: build-up before it, thunder and arcs after it, all in seconds from
    // the start.
    const double strike = 1.2;
    // Three semitones down, a factor of about 0.84, applied to the buzz, its modulator and the
    // arcs.
    const double shift = wounded ? std::pow(2.0, -3.0 / 12.0) : 1.0;
    Mono out(size_t(Frames(2.4)), 0.0f);
    // Density grows from 20 to 400 per second, passing about 89 half-way. The lambda captures
    // nothing and repeats the 1.2 of `strike`, so the two must be changed together.
    Layer(out, Sparks(rng, strike, 2000.0, [](double t) { return 20.0 * std::pow(20.0, t / 1.2); }), 0, 0.4f);
    Osc buzz, ring;
    Svf low;
    Layer(out,
          Synth(strike,
                [&](double t) {
                    // Multiplying by a 50 Hz sine replaces each overtone with its sum and
                    // difference tones, which turns a plain buzz into an electrical one.
                    const float raw = buzz.Saw(Sweep(80.0, 160.0, t, strike) * shift) * ring.Sine(50.0 * shift);
                    const float drive = wounded ? 3.5f : 1.5f;
                    return SoftClip(low.Low(raw, 1500.0, 0.8), drive) * DbRamp(t, 0.0, strike, -24.0, -8.0);
                }),
          0, 1.0f);
    if (wounded) {
        ChoirNote moan;
        // The moan lasts past the strike (1.7 s gate and 0.5 s release), so it ties the build-up
        // to the thunder.
        moan.fromHz = 150.0;
        moan.toHz = 110.0;
        moan.glide = 1.6;
        moan.fromVowel = moan.toVowel = Vowel::Oo;
        moan.gate = 1.7;
        moan.attack = 0.3;
        moan.release = 0.5;
        Layer(out, Choir(rng, moan), 0, 0.35f);
    }
    PinkNoise pink;
    Svf bandLow, bandHigh, rumble;
    SubsonicCut rumbleFloor;
    LayerSeconds(out,
                 Synth(1.1,
                       [&](double t) {
                           const float crack = rng.Bipolar() * Ad(t, 0.0001, 0.01);
                           const float body =
                               bandLow.High(bandHigh.Low(rng.Bipolar(), 3000.0, 0.7), 200.0, 0.7) * Ad(t, 0.001, 0.8);
                           // Two filters leave a band of roughly 35 to 120 Hz. So little of the
                           // noise survives that the result is raised five times to be felt beside
                           // the crack.
                           const float low = rumbleFloor.Process(rumble.Low(pink.Next(rng), 120.0, 0.7), 35.0) *
                                             Ad(t, 0.02, 1.0) * 5.0f;
                           return SoftClip(crack + body + low, 1.5f);
                       }),
                 strike, 1.0f);
    Osc arc;
    Svf high;
    double pitch = 100.0;
    bool open = true;
    long counter = 0;
    LayerSeconds(out,
                 Synth(1.2,
                       [&](double t) {
                           // Every 40 ms the arc jumps to a new pitch, 70 to 130 Hz before the
                           // wounded shift. The || stops early for the healthy variant, so it uses
                           // one random number per step and the wounded one two, being open about
                           // 55% of the time.
                           if (counter++ % (kRate / 25) == 0) {
                               pitch = 100.0 * shift * rng.Range(0.7, 1.3);
                               open = !wounded || rng.Uniform() < 0.55;
                           }
                           const float level = float(Clamp01((1.2 - t) / 0.4)) * (open ? 1.0f : 0.0f);
                           // The gate acts after the oscillator and filter, which keep running
                           // while it is shut, so the arc resumes without the filter having to
                           // settle again.
                           return high.High(arc.Saw(pitch), 500.0, 0.7) * level;
                       }),
                 strike, Db(-10));
    return out;
}

// Plain wrappers, because the render pointer in Effect has no room for the `wounded` flag.
Mono WizardLightning(Rng& rng) { return Lightning(rng, false); }
Mono WizardLightningWounded(Rng& rng) { return Lightning(rng, true); }

Mono WizardWarpOut(Rng& rng)
{
    // The vanishing moment. The implosion takes 46 ms from here, which just fits before the end at
    // 1.8 s.
    const double pop = 1.75;
    Mono out(size_t(Frames(1.8)), 0.0f);
    Svf band;
    Osc gliss, vibrato, swirl[3];
    Layer(out,
          Synth(pop,
                [&](double t) {
                    // The square holds the noise back: -30 dB at the start, still -24 dB half-way,
                    // then -6 dB at the pop, so most of the rush comes late.
                    const float whoosh = band.Band(rng.Bipolar(), Sweep(300.0, 5000.0, t, pop), 1.5) *
                                         Db(-30.0 + 24.0 * std::pow(t / pop, 2.0));
                    const double f = Sweep(200.0, 1600.0, t, pop) * Cents(25.0 * vibrato.Sine(6.0));
                    float shimmer = 0.0f;
                    for (int i = 0; i < 3; ++i) {
                        // Three sines a fifth above the glide, at -9, 0 and +9 cents, whose slow
                        // beating makes the shimmer.
                        shimmer += swirl[i].Sine(1.5 * f * Cents(-9.0 + 9.0 * i));
                    }
                    const float tone = (gliss.Sine(f) + Db(-14) * shimmer) * DbRamp(t, 0.0, pop, -18.0, -8.0);
                    // Fades the last 10 ms so the implosion enters on near silence.
                    return (whoosh + tone) * float(Clamp01((pop - t) / 0.01));
                }),
          0, 1.0f);
    Mono implosion = SineBurst(900.0, 200.0, 0.04, 0.001, 0.045);
    Layer(implosion, NoiseClick(rng, 0.003, 2500.0), 0, 0.8f);
    LayerSeconds(out, implosion, pop, 0.8f);
    out.resize(size_t(Frames(1.8)));
    return out;
}

Mono WizardWarpIn(Rng& rng)
{
    // The arrival answers the departure at nearly its loudness: the burst only opens it, and the shimmer and
    // the falling whoosh carry it, as the rising ones carry the warp-out.
    Mono out(size_t(Frames(1.5)), 0.0f);
    Layer(out, Synth(0.12, [&](double t) { return rng.Bipolar() * Ad(t, 0.001, 0.12); }), 0, 0.4f);
    Layer(out, SineBurst(150.0, 600.0, 0.08, 0.001, 0.1), 0, 0.5f);
    Osc partial[3];
    static const double kRatio[3] = {1.0, 2.76, 5.40};
    Layer(out,
          Synth(1.3,
                [&](double t) {
                    // Falls two octaves in one second, then holds 500 Hz while the partials finish
                    // fading.
                    const double base = Sweep(2000.0, 500.0, t, 1.0);
                    float sum = 0.0f;
                    for (int i = 0; i < 3; ++i) {
                        // Higher partials are both weaker (1, 1/2, 1/3) and shorter (1.3, 1.0, 0.7
                        // s), so the arrival starts glassy and settles into a plain tone. The top
                        // one starts at 10800 Hz, well under half the rate.
                        sum += partial[i].Sine(base * kRatio[i]) * Ad(t, 0.005, 1.3 - 0.3 * i) / float(i + 1);
                    }
                    return sum * 0.7f;
                }),
          0, 1.0f);
    Svf band;
    Layer(
        out,
        Synth(1.21,
              [&](double t) { return band.Band(rng.Bipolar(), Sweep(4000.0, 400.0, t, 1.2), 1.5) * Ad(t, 0.01, 1.2); }),
        0, 1.1f);
    Saturate(out, 1.4f);
    return out;
}

Mono WizardHurt(Rng& rng)
{
    ChoirNote grunt;
    grunt.fromHz = 180.0;
    grunt.toHz = 120.0;
    grunt.glide = 0.4;
    grunt.fromVowel = grunt.toVowel = Vowel::Uh;
    grunt.gate = 0.2;
    grunt.attack = 0.01;
    grunt.release = 0.4;
    Mono out = Choir(rng, grunt);
    // Pads the grunt to the full 0.7 s before the ward is layered on it.
    out.resize(size_t(Frames(0.7)), 0.0f);
    Osc ward[3];
    static const double kWard[3] = {2100.0, 3400.0, 5300.0};
    Layer(out,
          Synth(0.25,
                [&](double t) {
                    float sum = 0.0f;
                    for (int i = 0; i < 3; ++i) {
                        // Three fixed tones with no common musical base, so they read as a struck
                        // shield and not as a chord. The factor 0.33 below keeps their sum near
                        // full scale.
                        sum += ward[i].Sine(kWard[i]);
                    }
                    return sum * 0.33f * Ad(t, 0.0003, 0.25);
                }),
          0, Db(-8) * 2.0f);
    return out;
}

Mono WizardDeath(Rng& rng)
{
    Mono out(size_t(Frames(3.3)), 0.0f);
    ChoirNote wail;
    wail.fromHz = 220.0;
    wail.toHz = 70.0;
    wail.glide = 2.5;
    wail.fromVowel = wail.toVowel = Vowel::Ah;
    wail.gate = 2.3;
    wail.attack = 0.05;
    wail.release = 0.2;
    wail.vibratoFrom = 10.0;
    wail.vibratoTo = 60.0;
    Mono voice = Choir(rng, wail);
    for (size_t i = 0; i < voice.size(); ++i) {
        // The doubling offsets the opening -6 dB, so the gain runs from about 1.0 down to about
        // 0.25 over the 2.5 s that gate and release add up to.
        voice[i] *= DbRamp(double(i) / kRate, 0.0, 2.5, -6.0, -18.0) * 2.0f;
    }
    Layer(out, voice, 0, 1.0f);
    // Dissolving grains: density rises from 5 to 80 per second and falls back to nothing.
    for (double t = 0.5; t < 3.0;) {
        const double x = (t - 0.5) / 2.5;
        const double density = 5.0 + 75.0 * std::sin(kPi * x);
        const double hz = rng.Range(1000.0, 4000.0);
        LayerSeconds(out, SineBurst(hz, hz, 1.0, 0.002, 0.04), t, 0.15f * float(1.0 - x * 0.5));
        // The gap is 0.7 to 1.4 times the mean spacing: 9 to 17 ms at the peak of 80 per second,
        // 140 to 280 ms at 5. Density does not drop below 5 inside the loop, so the step stays
        // finite and t moves forward.
        t += (1.0 - rng.Uniform() * 0.5) / density * 1.4;
    }
    LayerSeconds(out, ReverseSwell(rng, 1.0, 1500.0), 1.5, 0.1f);
    // Two bells a fifth apart, combined first so they share one start and one gain at 2.5 s, as
    // the grains thin out.
    Mono chime = Bell(NoteHz("C6"), 0.4);
    Layer(chime, Bell(NoteHz("G6"), 0.4), 0, 1.0f);
    LayerSeconds(out, chime, 2.5, 0.6f);
    out.resize(size_t(Frames(3.3)));
    // Leave the low end to the shockwave, which starts at the same moment.
    Svf high;
    // Filtering before the reverb keeps the lows out of the room as well; afterwards, one pass
    // covers the whole mix because a single filter follows it from the first sample.
    for (float& v : out) {
        v = high.High(v, 120.0, 0.7);
    }
    return Reverberate(out, 1.5, 0.25f);
}

Mono WizardShockwave(Rng& rng)
{
    Mono out(size_t(Frames(2.5)), 0.0f);
    Osc boom;
    Layer(out,
          Synth(1.21,
                [&](double t) {
                    // The 1.5 gain drives the sine into the clipper, which adds overtones; these
                    // keep the boom audible on speakers that cannot play its 60 to 25 Hz.
                    return SoftClip(boom.Sine(Sweep(60.0, 25.0, t, 1.2)) * Ad(t, 0.001, 1.2) * 1.5f, 2.0f);
                }),
          0, 1.0f);
    PinkNoise pink;
    Svf wave;
    SubsonicCut waveFloor;
    Layer(out,
          Synth(1.0,
                [&](double t) {
                    // The cutoff opens to 2000 Hz at 0.4 s and closes again while the level peaks
                    // at 0.5 s, so the wave seems to pass by. The high-pass comes last to remove
                    // what the low cutoff lets through under 35 Hz.
                    return waveFloor.Process(
                               wave.Low(pink.Next(rng) * 3.0f, Arc(200.0, 2000.0, 200.0, t, 0.4, 1.0), 0.8), 35.0) *
                           Hump(t, 1.0);
                }),
          0, 0.7f);
    // Starts at 0.2 s and thins to nothing over 2.3 s, ending exactly with the buffer.
    LayerSeconds(out, Sparks(rng, 2.3, 4000.0, [](double t) { return 150.0 * (1.0 - t / 2.3); }), 0.2, 0.3f);
    return out;
}

Mono KnightSwing(Rng& rng)
{
    Mono out(size_t(Frames(0.35)), 0.0f);
    Svf band;
    Layer(out,
          Synth(0.26,
                [&](double t) {
                    // Loudness peaks at 60 ms and brightness at 80 ms, so the blade still seems to
                    // speed up as it passes.
                    return band.Band(rng.Bipolar(), Arc(600.0, 2400.0, 800.0, t, 0.08, 0.25), 2.0) * Ad(t, 0.06, 0.2);
                }),
          0, 1.0f);
    Osc a, b;
    // A faint ring of the blade, entering 20 ms in so that the first moment is air alone.
    LayerSeconds(out,
                 Synth(0.205, [&](double t) { return (a.Sine(3200.0) + b.Sine(4700.0)) * 0.5f * Ad(t, 0.005, 0.2); }),
                 0.02, Db(-10));
    return out;
}

Mono KnightShot(Rng& rng)
{
    Mono out(size_t(Frames(0.2)), 0.0f);
    Layer(out, Synth(0.004, [&](double t) { return rng.Bipolar() * Ad(t, 0.0003, 0.0035); }), 0, 0.5f);
    Osc saw;
    Svf low;
    Layer(out,
          Synth(0.151,
                [&](double t) {
                    // The pitch drops two octaves in 90 ms and then holds at 600 Hz for the rest
                    // of the fade.
                    return low.Low(saw.Saw(Sweep(2400.0, 600.0, t, 0.09)), 6000.0, 0.7) * Ad(t, 0.001, 0.15);
                }),
          0, 0.8f);
    Layer(out, SineBurst(150.0, 150.0, 1.0, 0.001, 0.03), 0, 0.4f);
    // Enters as the 4 ms noise burst is ending, so the two join into one attack with a longer,
    // brighter tail.
    LayerSeconds(out, Bite(rng, 3600.0, 0.002, 0.1), 0.003, 0.8f);
    return out;
}

Mono EnemyShot(Rng& rng)
{
    Mono out(size_t(Frames(0.25)), 0.0f);
    Osc pulse, ring;
    Svf low;
    Layer(out,
          Synth(0.201,
                [&](double t) {
                    // The 70 Hz ring modulation roughens the falling pulse and sets this shot
                    // apart from the knight's unmodulated saw.
                    const float raw = pulse.Pulse(Sweep(900.0, 180.0, t, 0.12), 0.3) * ring.Sine(70.0);
                    return low.Low(raw, 3000.0, 0.7) * Ad(t, 0.001, 0.2);
                }),
          0, 0.6f);
    Layer(out, Synth(0.003, [&](double t) { return rng.Bipolar() * Ad(t, 0.0003, 0.0027); }), 0, 0.4f);
    // A gritty crackle over the blast's first 80 ms, ring-modulated like the body.
    Osc grit;
    Mono crack = Bite(rng, 3600.0, 0.002, 0.08);
    for (size_t i = 0; i < crack.size(); ++i) {
        // Swings the gain between 0.2 and 1.0. Bite returns a finished buffer, so the modulation
        // is applied in a second pass with an oscillator of its own.
        crack[i] *= 0.6f + 0.4f * grit.Sine(70.0);
    }
    LayerSeconds(out, crack, 0.002, 1.8f);
    Saturate(out, 1.4f);
    return out;
}

Mono EnemySwing(Rng& rng)
{
    Mono out(size_t(Frames(0.3)), 0.0f);
    Svf band;
    Layer(out,
          Synth(0.22,
                [&](double t) {
                    // The bell has the same length as the layer, so the swing starts and ends at
                    // zero and is loudest at 0.11 s, after the cutoff has peaked.
                    return band.Band(rng.Bipolar(), Arc(500.0, 2600.0, 700.0, t, 0.08, 0.22), 1.5) * Hump(t, 0.22);
                }),
          0, 1.0f);
    Osc hum, tremolo;
    Svf low;
    Layer(out,
          Synth(0.3,
                [&](double t) {
                    const float trem = 0.6f + 0.4f * tremolo.Sine(30.0);
                    // The squared fade is down to a quarter at 0.15 s. The 5 ms ramp hides the
                    // step that a saw would make at its first frame.
                    return low.Low(hum.Saw(120.0), 1000.0, 0.7) * trem * float(std::pow(1.0 - t / 0.3, 2.0)) *
                           float(Clamp01(t / 0.005));
                }),
          0, Db(-9));
    return out;
}

Mono EnemyHit(Rng& rng)
{
    Mono out = Clang(rng, 700.0, 0.05, 0.15);
    // About 30 sparks in a tenth of a second, denser than on the sentinel and so closer to a
    // single scrape.
    Layer(out, Sparks(rng, 0.1, 3000.0, [](double) { return 300.0; }), 0, 0.4f);
    Osc square;
    Layer(out,
          Synth(0.06, [&](double t) { return square.Square(Sweep(1200.0, 700.0, t, 0.06)) * Ad(t, 0.001, 0.059); }), 0,
          Db(-8) * 0.5f);
    Layer(out, PlateRing(3100.0, 0.12), 0, 0.45f);
    Layer(out, Bite(rng, 3800.0, 0.0005, 0.05), 0, 0.5f);
    // Drives all five layers together before the sound is padded or cut to 0.3 s.
    Saturate(out, 1.5f);
    out.resize(size_t(Frames(0.3)), 0.0f);
    return out;
}

Mono PowerUp(Rng& rng)
{
    Mono out(size_t(Frames(0.6)), 0.0f);
    const char* notes[4] = {"E5", "B5", "E6", "B6"};
    for (int i = 0; i < 4; ++i) {
        // New oscillators per note, so all four start from the same phase and have the same
        // attack.
        Osc tri, square;
        const double hz = NoteHz(notes[i]);
        LayerSeconds(
            out,
            Synth(0.202,
                  [&](double t) { return (0.5f * tri.Triangle(hz) + 0.25f * square.Square(hz)) * Ad(t, 0.002, 0.2); }),
            0.06 * i, 0.7f);
    }
    // Twelve short glints at random pitches and times in the first 0.4 s. Pitch is drawn before
    // start time, and swapping the two would change the result.
    for (int i = 0; i < 12; ++i) {
        const double hz = rng.Range(5000.0, 7000.0);
        LayerSeconds(out, SineBurst(hz, hz, 1.0, 0.001, 0.03), rng.Range(0.0, 0.4), 0.2f);
    }
    Layer(out, SineBurst(120.0, 240.0, 0.2, 0.005, 0.25), 0, 0.6f);
    return out;
}

}  // namespace

// The table is built on the first call and the same one is returned after that. The functions
// above are local to this file, so a new sound is reachable only through a row here. The number is
// the peak in dB to finish at; it is not applied while rendering.
const std::vector<Effect>& Effects()
{
    static const std::vector<Effect> kEffects = {
        {"boss_wizard_death", -3.0, WizardDeath},
        {"boss_wizard_entrance", -3.0, WizardEntrance},
        {"boss_wizard_fireball", -4.0, WizardFireball},
        {"boss_wizard_hurt", -6.0, WizardHurt},
        {"boss_wizard_lightning", -3.0, WizardLightning},
        {"boss_wizard_lightning_wounded", -3.0, WizardLightningWounded},
        {"boss_wizard_shockwave", -3.0, WizardShockwave},
        {"boss_wizard_warp_in", -6.0, WizardWarpIn},
        {"boss_wizard_warp_out", -6.0, WizardWarpOut},
        {"sfx_area_clear", -6.0, AreaClear},
        {"sfx_death_anim", -3.0, DeathAnim},
        {"sfx_enemy_hit", -6.0, EnemyHit},
        {"sfx_enemy_shot", -7.0, EnemyShot},
        {"sfx_enemy_swing", -10.0, EnemySwing},
        {"sfx_explosion", -4.0, Explosion},
        {"sfx_knight_damaged", -4.0, KnightDamaged},
        {"sfx_knight_shot", -7.0, KnightShot},
        {"sfx_knight_swing", -10.0, KnightSwing},
        {"sfx_menu_click", -10.0, MenuClick},
        {"sfx_menu_hover", -18.0, MenuHover},
        {"sfx_power_up", -8.0, PowerUp},
        {"sfx_sentinal_chargeup", -4.0, SentinalChargeup},
        {"sfx_sentinal_death", -3.0, SentinalDeath},
        {"sfx_sentinal_hurt", -6.0, SentinalHurt},
        {"sfx_sentinal_light", -6.0, SentinalLight},
        {"sfx_tablet_on", -15.0, TabletOn},
    };
    return kEffects;
}

}  // namespace sg
