// The intro's story music. Its accents sit at fixed times under the slide changes, so each
// section restarts the 96 BPM pulse at its own start instead of keeping one grid.
#include "music.h"

namespace sg {
namespace {

// One sixteenth is 60 / 96 / 4 = 0.15625 s. A new tempo here moves the notes inside each section
// but not the section starts, which are written as plain seconds, so lines timed to end on a cut
// would miss it.
constexpr double kSixteenth = 0.15625;  // 96 BPM

// Frame of the n-th sixteenth after a section start in seconds.
long Pulse(double origin, double sixteenths) { return Frames(origin + sixteenths * kSixteenth); }

// Arpeggio in eighths on four tones over [from, to) seconds, restarting its pulse at `from`.
void Arpeggio(Mix& mix, const std::vector<const char*>& tones, double from, double to, float gain)
{
    // The 0.01 s margin keeps a note from starting right on `to`, where a following section begins
    // its own pulse. From 2.58 to 7.17 the eighths of 0.3125 s give 15 notes, the last at 6.955.
    for (int i = 0; from + i * 2 * kSixteenth < to - 0.01; ++i) {
        // `tones` needs at least four entries, since kUpDown reaches index 3.
        mix.Put(Pluck(NoteHz(tones[kUpDown[i % 6]])), Pulse(from, i * 2), gain, i % 2 ? 0.35f : -0.35f, 0.1f, 0.25f);
    }
}

// A short brass chord, for the stabs under the slide cuts.
void Stab(Mix& mix, const std::vector<const char*>& notes, double at, float gain, double gate = 0.3)
{
    for (const char* note : notes) {
        for (double detune : {-6.0, 6.0}) {
            // Each note is two horns 12 cents apart, panned to -0.6 and 0.6 by detune / 10. A
            // three-note chord lays down six horns at `gain`, so its loudness depends on how many
            // notes it has.
            mix.PutSeconds(Horn(NoteHz(note) * Cents(detune), gate, 1.2), at, gain, float(detune / 10.0), 0.35f);
        }
    }
}

void BigHit(Mix& mix, Rng& rng, double at, float gain)
{
    mix.PutSeconds(Impact(rng, 60.0, 30.0), at, gain, 0.0f, 0.5f);
    mix.PutSeconds(Crash(rng, 2.5), at, gain * 0.35f, 0.1f, 0.3f);
}

// Regular drums over [from, to): kick on the pattern, optional snare and sixteenth hats.
void Drums(Mix& mix, Rng& rng, double from, double to, const char* kick, const char* snare, const char* hats,
           float level)
{
    // Step 0 falls on `from`, so the patterns start over with each call. `snare` and `hats` may be
    // null, but `kick` goes straight to Hit, which reads it; a silent kick needs a pattern of
    // dots.
    for (int step = 0; from + step * kSixteenth < to - 0.01; ++step) {
        const long at = Pulse(from, step);
        if (Hit(kick, step)) {
            mix.Put(Kick(rng), at, 0.85f * level);
        }
        if (snare && Hit(snare, step)) {
            mix.Put(Snare(rng), at, 0.4f * level, 0.05f, 0.2f);
        }
        if (hats && Hit(hats, step)) {
            mix.Put(Hat(rng, false), at, (step % 2 ? 0.06f : 0.1f) * level, 0.3f);
        }
    }
}

void Taiko(Mix& mix, Rng& rng, double from, double to, float level)
{
    for (int step = 0; from + step * kSixteenth < to - 0.01; ++step) {
        // Strikes fall on steps 0, 6, 8 and 14, with step 0 accented. From 16.73 to 18.52 that
        // gives three, at 16.73, 17.67 and 17.98.
        if (Hit("x.....x.x.....x.", step)) {
            mix.Put(Tom(rng), Pulse(from, step), (step % 16 == 0 ? 0.6f : 0.45f) * level, step % 2 ? 0.25f : -0.25f,
                    0.3f);
        }
    }
}

// Drone on D1 and A1 with the facility hum, fading in at the start and out at the end.
Mono Drone(double seconds)
{
    // Sine is given a frequency but no time, so each partial needs its own oscillator to carry its
    // phase from sample to sample.
    Osc d, a, hum50, hum100;
    return Synth(seconds, [&](double t) {
        // The product of two ramps: for the 45.8 s that RenderIntro asks for, the level is full
        // from 0.75 to 43.8 and reaches zero at 45.8.
        const float level = float(Clamp01(t / 0.75) * Clamp01((seconds - t) / 2.0));
        const float tone = d.Sine(NoteHz("D1")) + 0.7f * a.Sine(NoteHz("A1"));
        const float hum = float(DbToGain(-24.0)) * (hum50.Sine(50.0) + 0.5f * hum100.Sine(100.0));
        return (0.5f * tone + hum) * level;
    });
}

void StoryOne(Mix& mix, Rng& rng)
{
    PadChord(mix, rng, 0, {"D3", "F3", "A3"}, 7.0, Place{0.05f, 0.0f, 0.35f}, 1600.0);
    mix.PutSeconds(Bell(NoteHz("D3"), 1.5), 1.50, 0.4f, 0.0f, 0.4f);
    mix.PutSeconds(Tom(rng), 1.50, 0.35f, 0.0f, 0.3f);
    Arpeggio(mix, {"D4", "F4", "A4", "C5"}, 2.58, 7.17, 0.14f);
    Arpeggio(mix, {"Bb3", "D4", "F4", "A4"}, 7.17, 9.17, 0.14f);
    Arpeggio(mix, {"C4", "E4", "G4", "C5"}, 9.17, 11.38, 0.15f);
    mix.PutSeconds(BassVoice(NoteHz("D1"), 11.38 - 2.58), 2.58, 0.35f);
    // Only the hats sound here: the kick pattern is all dots and the snare is null. The kicks are
    // placed by hand below because they join later than the hats.
    Drums(mix, rng, 2.58, 11.38, "................", nullptr, "xxxxxxxxxxxxxxxx", 0.6f);
    for (double at : {7.17, 9.17}) {
        mix.PutSeconds(Tom(rng), at, 0.5f, 0.0f, 0.3f);
    }
    // Kick on beats 1 and 3, on the pulse that started at 2.58.
    for (int beat = 0; 2.58 + beat * 0.625 < 11.36; beat += 2) {
        // Beats are counted from 2.58 so the kicks stay in step with the hats, but those before
        // the chord change at 7.17 are dropped. The ones left fall at 7.58, 8.83, 10.08 and 11.33.
        if (2.58 + beat * 0.625 >= 7.16) {
            mix.Put(Kick(rng), Pulse(2.58, beat * 4), 0.7f);
        }
    }
    PadChord(mix, rng, Frames(7.17), {"Bb2", "D3", "F3"}, 1.8, Place{0.05f, 0.0f, 0.35f}, 1600.0);
    PadChord(mix, rng, Frames(9.17), {"C3", "E3", "G3"}, 2.0, Place{0.05f, 0.0f, 0.35f}, 1600.0);
    // The roll and the riser both run from 9.90 to 11.38, so they end exactly on the big hit. Move
    // one of these times and the others must follow.
    SnareRoll(mix, rng, Grid{long(kSixteenth * kRate)}, Frames(9.90), Frames(11.38), 0.08f, 0.4f);
    mix.PutSeconds(Riser(rng, 11.38 - 9.90, 220.0), 9.90, 0.3f, 0.0f, 0.3f);
    BigHit(mix, rng, 11.38, 0.9f);
    Stab(mix, {"D4", "A4", "D5"}, 11.38, 0.1f, 0.4);
    PadChord(mix, rng, Frames(11.38), {"D3", "F3", "A3"}, 1.2, Place{0.045f, 0.0f, 0.4f}, 1400.0);
}

void StoryTwo(Mix& mix, Rng& rng)
{
    PadChord(mix, rng, Frames(13.46), {"D3", "F3", "A3", "E4"}, 4.0, Place{0.05f, 0.0f, 0.35f}, 1800.0);
    Arpeggio(mix, {"D4", "F4", "A4", "C5"}, 13.46, 18.52, 0.13f);
    mix.PutSeconds(BassVoice(NoteHz("D1"), 18.52 - 13.46), 13.46, 0.35f);
    const Grid grid{long(kSixteenth * kRate)};
    // Four beats of 0.625 s carry the line from 13.46 to 15.96, clear of the hit at 16.71.
    PlayLine(mix, grid, Frames(13.46), {{"D4", 2}, {"A4", 1}, {"D5", 1}}, HornVoice, Place{0.24f, -0.1f, 0.3f, 0.12f});
    BigHit(mix, rng, 16.71, 0.8f);
    Taiko(mix, rng, 16.73, 18.52, 1.0f);
    Stab(mix, {"Bb3", "D4", "F4"}, 17.69, 0.09f);
    mix.PutSeconds(Tom(rng), 17.69, 0.5f);
    Stab(mix, {"C4", "E4", "G4"}, 18.27, 0.09f);
    mix.PutSeconds(Tom(rng), 18.27, 0.5f);
}

// The groove of "Story 3" goes through its own bus, whose low-pass closes as the picture goes to black.
Stereo StoryThreeGroove(Rng& rng, long length)
{
    // The bus is as long as the intro's main mix and uses the same absolute times, so StoryThree
    // can lay it in at frame 0 without an offset.
    Mix groove(length);
    Drums(groove, rng, 20.08, 25.15, "x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", 1.0f);
    for (int i = 0; 20.08 + i * 2 * kSixteenth < 25.15; ++i) {
        groove.Put(BassVoice(NoteHz("D2"), 2 * kSixteenth * 0.7), Pulse(20.08, i * 2), i % 2 ? 0.3f : 0.4f);
    }
    Arpeggio(groove, {"D4", "F4", "A4", "C5"}, 20.08, 25.15, 0.12f);
    groove.PutSeconds(Tom(rng, 140.0, 90.0), 23.90 - 0.31, 0.4f, -0.3f);
    groove.PutSeconds(Tom(rng, 120.0, 80.0), 23.90 - 0.16, 0.45f, 0.3f);
    groove.PutSeconds(Crash(rng, 2.0), 23.90, 0.3f, 0.2f, 0.3f);
    // Rendering before the filter puts the bus's own reverb and delay under the low-pass and the
    // gate as well.
    Stereo out = groove.Render(2.0, 0.3, 3 * kSixteenth, 0.3);
    // A filter keeps state between samples, so left and right need one each and the samples must
    // pass in order.
    Svf left, right;
    for (long i = 0; i < out.Length(); ++i) {
        const double t = double(i) / kRate;
        // The sweep's clock starts at zero at 24.40; its 0.75 s lead to 25.15, the end given to
        // the drums, bass and arpeggio.
        const double cutoff = t < 24.40 ? 16000.0 : Sweep(8000.0, 400.0, t - 24.40, 0.75);
        // The gate is 1 up to 25.15, 0.5 at 25.175 and 0 from 25.20 on, which also cuts any
        // ringing tails of this bus.
        const float gate = float(Clamp01((25.20 - t) / 0.05));
        out.left[size_t(i)] = left.Low(out.left[size_t(i)], cutoff, 0.7) * gate;
        out.right[size_t(i)] = right.Low(out.right[size_t(i)], cutoff, 0.7) * gate;
    }
    return out;
}

void StoryThree(Mix& mix, Rng& rng)
{
    // Starting at 19.60 and lasting 0.48 s, the swell ends on the kick at 20.08.
    mix.PutSeconds(ReverseSwell(rng, 0.48, 1000.0), 19.60, 0.35f, 0.0f, 0.2f);
    mix.PutSeconds(Kick(rng), 20.08, 0.9f);
    mix.PutSeconds(Bell(NoteHz("D5"), 1.2), 20.08, 0.25f, 0.2f, 0.4f);
    PadChord(mix, rng, Frames(20.08), {"D3", "F3", "A3", "C4"}, 4.5, Place{0.045f, 0.0f, 0.35f}, 2000.0);
    const Grid grid{long(kSixteenth * kRate)};
    // The horn and the pad go to the main mix, so the closing filter of the groove does not touch
    // them. The eight beats last 5 s, to 25.08.
    PlayLine(mix, grid, Frames(20.08), {{"D4", 2}, {"A4", 1}, {"D5", 1}, {"C5", 1}, {"A4", 1}, {"G4", 1}, {"A4", 1}},
             HornVoice, Place{0.24f, -0.1f, 0.3f, 0.12f});
    BigHit(mix, rng, 22.65, 0.8f);
    mix.PutStereo(StoryThreeGroove(rng, Frames(47.5) + kTail), 0, 1.0f);
}

void StoryFour(Mix& mix, Rng& rng)
{
    const Grid grid{long(kSixteenth * kRate)};
    PlayLine(mix, grid, Frames(26.40), {{"D4", 2}, {"A4", 1}, {"D5", 1}, {"C5", 1}, {"A4", 1}, {"G4", 1}, {"A4", 1}},
             HornVoice, Place{0.22f, -0.1f, 0.35f, 0.15f}, 1);
    // The two pads start 2.5 s apart, which is four beats, so the chord changes halfway through
    // the eight-beat horn line.
    PadChord(mix, rng, Frames(26.40), {"D3", "A3", "D4", "F4"}, 2.4, Place{0.05f, 0.0f, 0.35f}, 2000.0);
    PadChord(mix, rng, Frames(28.90), {"C3", "G3", "C4", "E4"}, 2.4, Place{0.05f, 0.0f, 0.35f}, 2000.0);
    Taiko(mix, rng, 26.40, 32.15, 0.9f);
    BigHit(mix, rng, 30.86, 0.85f);
    Stab(mix, {"D4", "F4", "A4"}, 31.86, 0.09f);
    mix.PutSeconds(Tom(rng), 31.86, 0.5f);
}

void Climax(Mix& mix, Rng& rng)
{
    // The drums are split at 37.73 so that the pulse restarts under the big hit. A single run from
    // 33.77 would have its nearest steps at 37.676 and 37.8325.
    Drums(mix, rng, 33.77, 37.73, "x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", 0.85f);
    Drums(mix, rng, 37.73, 39.52, "x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", 1.0f);
    Arpeggio(mix, {"D4", "F4", "A4", "C5"}, 33.77, 37.73, 0.13f);
    Arpeggio(mix, {"D4", "F4", "A4", "D5"}, 37.73, 39.52, 0.13f);
    for (int i = 0; 33.77 + i * 2 * kSixteenth < 39.52; ++i) {
        mix.Put(BassVoice(NoteHz("D2"), 2 * kSixteenth * 0.7), Pulse(33.77, i * 2), 0.35f);
    }
    for (const char* note : {"D3", "A3", "F4"}) {
        ChoirNote voice;
        voice.fromHz = voice.toHz = NoteHz(note);
        voice.fromVowel = Vowel::Oh;
        voice.toVowel = Vowel::Ah;
        voice.gate = 37.73 - 33.77;
        voice.attack = 1.5;
        voice.release = 0.5;
        mix.PutSeconds(Choir(rng, voice), 33.77, 0.25f, note[0] == 'A' ? 0.4f : -0.3f, 0.4f);
    }
    // The length is the distance to 37.73, so the riser peaks into the big hit whatever its start
    // is.
    mix.PutSeconds(Riser(rng, 37.73 - 35.50, 294.0), 35.50, 0.35f, 0.0f, 0.3f);
    BigHit(mix, rng, 37.73, 1.2f);
    // Tutti: bars 3-4 of the call over Bb, C and D minor, then the D chord held into the black.
    const Grid grid{long(kSixteenth * kRate)};
    // Four beats take the tutti from 37.73 to 40.23, exactly where the held D chord enters below.
    PlayLine(mix, grid, Frames(37.73), {{"F4", 1}, {"G4", 1}, {"A4", 2}}, HornVoice, Place{0.26f, 0.0f, 0.3f, 0.1f});
    PlayLine(mix, grid, Frames(37.73), {{"F5", 1}, {"G5", 1}, {"A5", 2}}, HornVoice, Place{0.12f, 0.2f, 0.3f, 0.1f});
    // The stabs follow the melody a beat apart, rounded to 38.36 and 38.98: Bb under F, C under G,
    // D minor under A. A gate of 0.58 ends each of the first two before the next.
    Stab(mix, {"Bb2", "F3", "D4"}, 37.73, 0.06f, 0.58);
    Stab(mix, {"C3", "G3", "E4"}, 38.36, 0.06f, 0.58);
    Stab(mix, {"D3", "A3", "F4"}, 38.98, 0.06f, 1.2);
    mix.PutSeconds(Horn(NoteHz("D4"), 1.4), 40.23, 0.26f, 0.0f, 0.35f);
    PadChord(mix, rng, Frames(40.23), {"D3", "A3", "D4", "F4"}, 2.0, Place{0.06f, 0.0f, 0.4f}, 1800.0);
    mix.PutSeconds(BassVoice(NoteHz("D2"), 2.2), 40.23, 0.4f);
}

void LastPicture(Mix& mix, Rng& rng)
{
    for (const char* note : {"D5", "F5", "A5", "D6"}) {
        // The second character is the octave digit here, so D6 alone goes to the right.
        mix.PutSeconds(Bell(NoteHz(note), 1.6), 42.90, 0.15f, note[1] == '6' ? 0.4f : -0.2f, 0.5f);
    }
    mix.PutSeconds(Impact(rng, 55.0, 28.0), 42.90, 0.7f, 0.0f, 0.5f);
    // The 0.3 s swell starts at 42.60 in order to end on the hit at 42.90.
    mix.PutSeconds(ReverseSwell(rng, 0.3, 4000.0), 42.60, 0.15f, 0.0f, 0.3f);
    const Grid grid{long(kSixteenth * kRate)};
    // Four beats from 42.90 end at 45.40, where RenderIntro starts its closing fade. The last D5
    // therefore holds right up to the fade.
    PlayLine(mix, grid, Frames(42.90), {{"D4", 1}, {"A4", 1}, {"D5", 2}}, HornVoice, Place{0.26f, 0.0f, 0.45f, 0.2f}, 0,
             1.0);
    PadChord(mix, rng, Frames(42.90), {"D3", "A3", "D4", "F4"}, 2.2, Place{0.05f, 0.0f, 0.45f}, 1600.0);
    mix.PutSeconds(BassVoice(NoteHz("D2"), 2.0), 42.90, 0.4f);
}

}  // namespace

Stereo RenderIntro(Rng& rng)
{
    const double length = 47.5;
    Mix mix(Frames(length) + kTail);
    mix.Put(Drone(45.8), 0, 0.24f, 0.0f, 0.1f);
    // The sections place their sounds at absolute times, so their order does not move anything.
    // They share one `rng` by reference, though, so reordering them can change their random
    // detail.
    StoryOne(mix, rng);
    StoryTwo(mix, rng);
    StoryThree(mix, rng);
    StoryFour(mix, rng);
    Climax(mix, rng);
    LastPicture(mix, rng);
    Stereo out = mix.Render(3.0, 0.3, 3 * kSixteenth, 0.3);
    // The held D chord of the climax sinks with the black (39.52-42.73); then the last picture decays to
    // silence, which is complete by 47.3 s.
    for (long i = 0; i < out.Length(); ++i) {
        const double t = double(i) / kRate;
        double g = 1.0;
        // The gain falls from 1.0 to 0.45 by 41.02 (0.725 at 40.27), stays there, and climbs back
        // within 0.02 s before 42.90. Both ends meet 1.0, so there is no jump.
        if (t > 39.52 && t < 42.90) {
            // Down with the 1.5 s fade to black, then a quick return under the final hit.
            g = t < 41.02 ? 1.0 - 0.55 * (t - 39.52) / 1.5 : (t < 42.88 ? 0.45 : 0.45 + 0.55 * (t - 42.88) / 0.02);
        }
        // Squaring gives 0.25 halfway, at 46.35. Clamp01 matters after 47.3: the square of a
        // negative value is positive, so without it the tail would swell up again.
        if (t > 45.4) {
            g = std::pow(Clamp01((47.3 - t) / 1.9), 2.0);
        }
        out.left[size_t(i)] *= float(g);
        out.right[size_t(i)] *= float(g);
    }
    return FinishOnce(std::move(out), length);
}

}  // namespace sg
