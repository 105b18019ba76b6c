// Music of the screens: splash, new menu, main menu, death and win.
#include "music.h"

namespace sg {
namespace {

// Renders the screen music to stereo sound. The four pieces built on a Grid place their notes in a
// Mix by bar and step, render it and pass it to FinishLoop with a loop start and a body length;
// the splash is placed in seconds and ends in FinishOnce. A Chord pairs pad tones with a bass
// note: the tones go whole to PadChord or one at a time to an arpeggio, the bass to BassVoice.
// Noise and other random parts draw from the caller's Rng, so adding or moving a call that draws
// shifts the random values of later sounds.
struct Chord {
    std::vector<const char*> tones;  // four tones, low to high
    const char* bass;
};

}  // namespace

// Lays pads, bass, arpeggio and percussion over all 16 bars and holds the horn tune back until bar
// 9, so the second pass through the chords differs from the first.
Stereo RenderNewMenu(Rng& rng)
{
    const Grid grid = GridFor(96);
    const long body = grid.Bars(16);
    Mix mix(body + kTail);
    const Chord chords[4] = {{{"D3", "F3", "A3", "E4"}, "D2"},
                             {{"C3", "G3", "D4", "E4"}, "C2"},
                             {{"Bb2", "F3", "A3", "D4"}, "Bb1"},
                             {{"C3", "G3", "A3", "E4"}, "C2"}};
    for (int bar = 1; bar <= 16; bar += 2) {
        // Bars 1, 3, 5 and 7 pick chords 0 to 3, and bar 9 gives 4 % 4 = 0, so the four chords
        // fill eight bars and play twice.
        const Chord& chord = chords[((bar - 1) / 2) % 4];
        // The pad is held 0.4 s short of its two bars, so its gate ends before the next chord
        // enters.
        PadChord(mix, rng, grid.At(bar), chord.tones, grid.Seconds(32) - 0.4, Place{0.045f, 0.0f, 0.35f, 0.0f}, 1800.0);
        for (int half = 0; half < 4; ++half) {
            mix.Put(BassVoice(NoteHz(chord.bass), grid.Seconds(8) * 0.9), grid.At(bar, half * 8), 0.4f);
        }
        // Sixteen notes two steps apart fill the chord's 32 steps; steps past 15 run on into the
        // second bar. The index restarts with the chord, so the up-and-down figure is cut after 16
        // notes and begins again on the new tones.
        for (int i = 0; i < 16; ++i) {
            const Mono note = Pluck(Transpose(chord.tones[kUpDown[i % 6]], 1));
            mix.Put(note, grid.At(bar, i * 2), 0.16f, i % 2 ? 0.35f : -0.35f, 0.12f, 0.25f);
        }
    }
    Pattern(grid, "x.......x.......", 1, 16, [&](long at, int) { mix.Put(Kick(rng), at, 0.45f); });
    Pattern(grid, "..x...x...x...x.", 1, 16, [&](long at, int) { mix.Put(Hat(rng, false), at, 0.12f, 0.3f, 0.05f); });
    // The louder shaker steps 2, 6, 10 and 14 are the ones the hat plays.
    Pattern(grid, "xxxxxxxxxxxxxxxx", 1, 16,
            [&](long at, int step) { mix.Put(Shaker(rng), at, step % 4 == 2 ? 0.05f : 0.03f, -0.4f); });
    for (int bar : {1, 9}) {
        mix.Put(Bell(NoteHz("D5")), grid.At(bar), 0.25f, 0.2f, 0.45f);
    }
    const Place horn{0.2f, 0.1f, 0.3f, 0.12f};
    // The lengths add up to 16 beats, or four bars, so this phrase ends where the next one starts
    // at bar 13. An edit to either phrase has to keep that sum, or the tune overlaps itself or
    // runs past bar 16.
    PlayLine(mix, grid, grid.At(9),
             {{"D4", 2},
              {"A4", 1},
              {"D5", 1},
              {"C5", 1},
              {"A4", 1},
              {"G4", 1},
              {"A4", 1},
              {"F4", 1},
              {"G4", 1},
              {"A4", 2},
              {"D4", 4}},
             HornVoice, horn);
    PlayLine(mix, grid, grid.At(13),
             {{"A4", 2},
              {"C5", 1},
              {"D5", 1},
              {"E5", 1},
              {"D5", 1},
              {"C5", 1},
              {"A4", 1},
              {"G4", 1},
              {"A4", 1},
              {"F4", 2},
              {"D4", 4}},
             HornVoice, horn);
    // One-beat reverse swell leads bar 16 back into bar 1.
    mix.Put(ReverseSwell(rng, grid.Seconds(4), 1500.0), grid.At(16, 12), 0.12f, 0.0f, 0.2f);
    // There is no lead-in here: the first argument is empty and the loop starts at frame 0.
    return FinishLoop({}, mix.Render(2.5, 0.3, grid.Seconds(3), 0.35), 0, body);
}

// Built like the new menu, with bells as the arpeggio and a flute tune from bar 9, but its fourth
// chord changes halfway, and both pad and bells have to follow that change.
Stereo RenderMainMenu(Rng& rng)
{
    const Grid grid = GridFor(90);
    const long body = grid.Bars(16);
    Mix mix(body + kTail);
    const Chord pads[4] = {{{"A2", "E3", "B3", "C4"}, "A1"},
                           {{"F2", "C3", "E3", "A3"}, "F1"},
                           {{"C3", "E3", "G3", "C4"}, "C2"},
                           {{"G2", "C3", "D3", "G3"}, "G1"}};
    // Rows 0 to 3 match the pads by index; row 4 is the resolved form of row 3, with B4 in place
    // of C5.
    const std::vector<const char*> box[5] = {{"A4", "C5", "E5", "B5"},
                                             {"F4", "A4", "C5", "E5"},
                                             {"C5", "E5", "G5", "C6"},
                                             {"G4", "C5", "D5", "G5"},
                                             {"G4", "B4", "D5", "G5"}};
    for (int bar = 1; bar <= 16; bar += 2) {
        const int index = ((bar - 1) / 2) % 4;
        const Chord& chord = pads[index];
        if (index == 3) {
            // Gsus4 resolving to G halfway through its two bars.
            PadChord(mix, rng, grid.At(bar), {"G2", "C3", "D3", "G3"}, grid.Seconds(16) - 0.2, Place{0.04f, 0.0f, 0.4f},
                     1500.0);
            // Only C3 moves, down to B2. This second pad stops 0.4 s before the end of the two
            // bars, as the undivided pads do.
            PadChord(mix, rng, grid.At(bar + 1), {"G2", "B2", "D3", "G3"}, grid.Seconds(16) - 0.4,
                     Place{0.04f, 0.0f, 0.4f}, 1500.0);
        } else {
            PadChord(mix, rng, grid.At(bar), chord.tones, grid.Seconds(32) - 0.4, Place{0.04f, 0.0f, 0.4f}, 1500.0);
        }
        for (int half = 0; half < 4; ++half) {
            mix.Put(BassVoice(NoteHz(chord.bass), grid.Seconds(8) * 0.9), grid.At(bar, half * 8), 0.4f);
        }
        for (int i = 0; i < 16; ++i) {
            // Note 8 falls on step 16, the start of the second bar, so the bells change to row 4
            // together with the pad.
            const std::vector<const char*>& tones = box[index == 3 && i >= 8 ? 4 : index];
            mix.Put(Bell(NoteHz(tones[kUpDown[i % 6]]), 0.45), grid.At(bar, i * 2), 0.14f, i % 2 ? 0.4f : -0.2f, 0.3f,
                    0.2f);
        }
    }
    Pattern(grid, "....x.......x...", 1, 16, [&](long at, int) { mix.Put(Brush(rng), at, 0.13f, 0.15f, 0.2f); });
    // Flute also needs the generator, so the lambda supplies it and leaves the frequency and gate
    // that PlayLine passes to a Voice.
    const Voice flute = [&rng](double hz, double gate) { return Flute(rng, hz, gate); };
    const Place lead{0.3f, -0.1f, 0.35f, 0.15f};
    PlayLine(mix, grid, grid.At(9),
             {{"A4", 2},
              {"E5", 1},
              {"A5", 1},
              {"G5", 1},
              {"E5", 1},
              {"D5", 1},
              {"E5", 1},
              {"C5", 1},
              {"D5", 1},
              {"E5", 2},
              {"A4", 4}},
             flute, lead);
    // The notes before the last take 12 beats, so the long B4 starts at bar 16, just as the pad
    // resolves to G.
    PlayLine(mix, grid, grid.At(13),
             {{"G5", 2},
              {"E5", 1},
              {"C5", 1},
              {"D5", 1},
              {"E5", 1},
              {"G5", 1},
              {"E5", 1},
              {"D5", 2},
              {"C5", 1},
              {"D5", 1},
              {"B4", 4}},
             flute, lead);
    return FinishLoop({}, mix.Render(2.8, 0.3, grid.Seconds(3), 0.3), 0, body);
}

// Builds a two-bar lament and an eight-bar loop in separate mixes that share one timeline. The
// loop mix is empty before loopStart, which lets both use the same bar numbers.
Stereo RenderDie(Rng& rng)
{
    const Grid grid = GridFor(72);
    const long loopStart = grid.At(3);
    const long body = grid.Bars(8);
    // Bars 1-2: the lament.
    Mix lament(loopStart + kTail);
    for (int step = 0; step < 16; ++step) {
        // The toms rise evenly in decibels, from -24 dB at step 0 to -8 dB at step 15; dividing by
        // 15 rather than 16 makes the last hit reach the full level.
        const float gain = float(DbToGain(-24.0 + 16.0 * step / 15.0));
        lament.Put(Tom(rng, 100.0, 65.0), grid.At(1, step), gain * 1.4f, float(rng.Range(-0.2, 0.2)), 0.25f);
    }
    for (int bar : {1, 2}) {
        lament.Put(Bell(NoteHz("D3"), 1.6), grid.At(bar), 0.45f, 0.0f, 0.4f);
    }
    PadChord(lament, rng, 0, {"D3", "F3", "A3"}, grid.Seconds(32) - 0.3, Place{0.05f, 0.0f, 0.4f}, 1400.0);
    PlayLine(lament, grid, 0, {{"D5", 2}, {"A4", 2}, {"F4", 2}, {"D4", 2}}, HornVoice, Place{0.22f, 0.0f, 0.4f, 0.1f});
    // Bars 3-10: the loop.
    Mix loop(loopStart + body + kTail);
    // Three tones are enough in most rows because these chords go to PadChord whole; no arpeggio
    // indexes into them.
    const Chord chords[8] = {{{"D3", "F3", "A3"}, "D2"},        {{"Bb2", "D3", "F3"}, "Bb1"},
                             {{"G2", "Bb2", "D3"}, "G1"},       {{"A2", "C#3", "E3"}, "A1"},
                             {{"D3", "F3", "A3"}, "D2"},        {{"Bb2", "D3", "F3"}, "Bb1"},
                             {{"G2", "Bb2", "D3", "A3"}, "G1"}, {{"A2", "D3", "E3"}, "A1"}};
    for (int i = 0; i < 8; ++i) {
        const int bar = 3 + i;
        // The last chord is held for only half of bar 10, leaving room for the pad added after
        // this loop at step 8, where D3 falls to C#3 over the same A1 bass.
        const double gate = (i == 7 ? grid.Seconds(8) : grid.Seconds(16)) - 0.2;
        PadChord(loop, rng, grid.At(bar), chords[i].tones, gate, Place{0.055f, 0.0f, 0.45f}, 1300.0);
        loop.Put(BassVoice(NoteHz(chords[i].bass), grid.Seconds(16) * 0.95), grid.At(bar), 0.45f);
    }
    PadChord(loop, rng, grid.At(10, 8), {"A2", "C#3", "E3"}, grid.Seconds(8) - 0.2, Place{0.055f, 0.0f, 0.45f}, 1300.0);
    for (int bar : {3, 5, 7, 9}) {
        loop.Put(Bell(NoteHz("A4"), 1.3), grid.At(bar), 0.22f, -0.2f, 0.5f);
    }
    // Distant wind: pink noise through a band-pass that wanders between 300 and 800 Hz.
    PinkNoise pink;
    // The filter and the noise source carry state from sample to sample, so they live outside the
    // lambda.
    Svf band;
    const long crossfade = Frames(1.5);
    const double period = double(body) / kRate;
    // The wind is made 1.5 s longer than the loop to give SeamlessTexture material for its
    // crossfade. The two sines complete 2 and 5 whole cycles per period, so the filter centre in
    // the surplus repeats that of the opening. A fractional count would make the two disagree.
    Mono wind = Synth(double(body + crossfade) / kRate, [&](double t) {
        const double wander =
            0.5 + 0.3 * std::sin(2.0 * kPi * 2.0 * t / period) + 0.2 * std::sin(2.0 * kPi * 5.0 * t / period + 1.0);
        // The sine weights 0.3 and 0.2 around 0.5 keep wander within 0 to 1, which bounds the
        // centre and holds the level factor between 0.7 and 1.0.
        const double centre = 300.0 + 500.0 * wander;
        return band.Band(pink.Next(rng), centre, 2.0) * float(0.7 + 0.3 * wander);
    });
    wind = SeamlessTexture(std::move(wind), body, crossfade);
    loop.Put(wind, loopStart, 0.1f, -0.3f, 0.2f);
    return FinishLoop(lament.Render(3.0, 0.3, 0.5, 0.2), loop.Render(3.0, 0.3, 0.5, 0.2), loopStart, body);
}

// Splits into a two-bar fanfare and a 16-bar loop on one timeline, as the death music does. The
// tune waits until bar 11, the second half of the loop.
Stereo RenderWin(Rng& rng)
{
    const Grid grid = GridFor(120);
    const long loopStart = grid.At(3);
    const long body = grid.Bars(16);
    // Bars 1-2: the fanfare.
    Mix fanfare(loopStart + kTail);
    // The roll fills bar 1 and ends at bar 2, where crash, kick, horn chord and melody enter
    // together.
    SnareRoll(fanfare, rng, grid, 0, grid.At(2), 0.12f, 0.5f);
    fanfare.Put(Crash(rng, 2.5), grid.At(2), 0.35f, 0.2f, 0.3f);
    fanfare.Put(Kick(rng), grid.At(2), 0.9f);
    for (const char* note : {"D3", "A3", "D4", "F#4", "A4"}) {
        // Five notes at three tunings stack 15 horns, hence the small gain. Detune also sets the
        // pan: -8 cents lands near -0.67, 0 in the centre and +8 near 0.67.
        for (double detune : {-8.0, 0.0, 8.0}) {
            fanfare.Put(Horn(NoteHz(note) * Cents(detune), grid.Seconds(16) - 0.1, 1.2), grid.At(2), 0.06f,
                        float(detune / 12.0), 0.3f);
        }
    }
    PlayLine(fanfare, grid, grid.At(2), {{"D4", 1}, {"A4", 1}, {"D5", 2}}, HornVoice, Place{0.25f, 0.0f, 0.3f, 0.1f});
    // Bars 3-18: the loop.
    Mix loop(loopStart + body + kTail);
    const Chord chords[8] = {{{"D3", "F#3", "A3", "D4"}, "D2"}, {{"C3", "E3", "G3", "C4"}, "C2"},
                             {{"G2", "B2", "D3", "G3"}, "G1"},  {{"D3", "F#3", "A3", "D4"}, "D2"},
                             {{"D3", "F#3", "A3", "D4"}, "D2"}, {{"C3", "E3", "G3", "C4"}, "C2"},
                             {{"G2", "B2", "D3", "G3"}, "G1"},  {{"A2", "D3", "E3", "A3"}, "A1"}};
    for (int i = 0; i < 8; ++i) {
        const int bar = 3 + 2 * i;
        // The last chord covers bars 17 and 18: its suspended D3 sounds for one bar, then lastHalf
        // brings in C#3.
        const bool resolve = i == 7;
        const std::vector<const char*> lastHalf = {"A2", "C#3", "E3", "A3"};
        PadChord(loop, rng, grid.At(bar), chords[i].tones, grid.Seconds(resolve ? 16 : 32) - 0.3,
                 Place{0.03f, 0.0f, 0.3f}, 2200.0);
        if (resolve) {
            PadChord(loop, rng, grid.At(bar + 1), lastHalf, grid.Seconds(16) - 0.3, Place{0.03f, 0.0f, 0.3f}, 2200.0);
        }
        for (int step = 0; step < 32; ++step) {
            // From step 16 of the last chord the plucks take the resolved tones, in time with the
            // second pad. The figure is not restarted there: step 16 uses entry 16 % 6 = 4.
            const std::vector<const char*>& tones = resolve && step >= 16 ? lastHalf : chords[i].tones;
            // The bass plays on even steps only, 16 short notes per chord, with the stronger ones
            // on the beat.
            if (step % 2 == 0) {
                loop.Put(BassVoice(NoteHz(chords[i].bass), grid.Seconds(2) * 0.7), grid.At(bar, step),
                         step % 4 == 0 ? 0.4f : 0.3f);
            }
            const Mono note = Pluck(Transpose(tones[kUpDown[step % 6]], 1));
            loop.Put(note, grid.At(bar, step), step % 4 == 0 ? 0.11f : 0.08f, step % 2 ? 0.4f : -0.4f, 0.1f, 0.18f);
        }
    }
    Pattern(grid, "x.......x.......", 3, 18, [&](long at, int) { loop.Put(Kick(rng), at, 0.8f); });
    Pattern(grid, "....x.......x...", 3, 18, [&](long at, int) { loop.Put(Snare(rng), at, 0.4f, 0.05f, 0.15f); });
    Pattern(grid, "x.x.x.x.x.x.x.x.", 3, 18,
            [&](long at, int step) { loop.Put(Hat(rng, false), at, step % 4 ? 0.14f : 0.09f, 0.3f); });
    const Place horn{0.24f, -0.1f, 0.3f, 0.12f};
    PlayLine(loop, grid, grid.At(11),
             {{"D4", 2},
              {"A4", 1},
              {"D5", 1},
              {"C5", 1},
              {"A4", 1},
              {"G4", 1},
              {"A4", 1},
              {"F#4", 1},
              {"G4", 1},
              {"A4", 2},
              {"D5", 4}},
             HornVoice, horn);
    // Twelve beats come before the C#5, so it lands on bar 18 together with the pad's C#3.
    PlayLine(loop, grid, grid.At(15),
             {{"B4", 2},
              {"D5", 1},
              {"G5", 1},
              {"F#5", 1},
              {"E5", 1},
              {"D5", 1},
              {"B4", 1},
              {"A4", 1},
              {"D5", 1},
              {"E5", 2},
              {"C#5", 2},
              {"E5", 2}},
             HornVoice, horn);
    // This crash is in the loop mix, at the loop's first bar, separate from the fanfare's own
    // crash at bar 2.
    loop.Put(Crash(rng, 2.0), grid.At(3), 0.2f, -0.2f, 0.2f);
    return FinishLoop(fanfare.Render(2.0, 0.3, grid.Seconds(3), 0.3), loop.Render(2.0, 0.3, grid.Seconds(3), 0.3),
                      loopStart, body);
}

// Works to fixed times in seconds: a rise until 0.71, the first chord, a swell from about 2.73,
// and the final chord at 3.58. Moving one of these means moving the sounds that lead up to it.
Stereo RenderSplash(Rng& rng)
{
    const double length = 6.0;
    Mix mix(Frames(length) + kTail);
    Svf band;
    // The noise climbs from -30 dB to -12 dB while its band sweeps upwards, and stops at 0.71 s as
    // the chord enters.
    mix.Put(Synth(0.71,
                  [&](double t) {
                      const float level = float(DbToGain(-30.0 + 18.0 * t / 0.71));
                      return band.Band(rng.Bipolar(), Sweep(500.0, 6000.0, t, 0.71), 1.5) * level;
                  }),
            0, 0.5f, 0.0f, 0.4f);
    const char* rising[3] = {"D5", "F#5", "A5"};
    for (int i = 0; i < 3; ++i) {
        // The bells fall at 0.25, 0.40 and 0.55 s, moving from left through centre to right before
        // the chord.
        mix.PutSeconds(Bell(NoteHz(rising[i]), 1.2), 0.25 + 0.15 * i, 0.2f, -0.7f + 0.7f * i, 0.5f);
    }
    float bellPan = -0.6f;
    for (const char* note : {"D4", "A4", "E5", "F#5"}) {
        mix.PutSeconds(Bell(NoteHz(note), 1.5), 0.71, 0.2f, bellPan, 0.5f);
        bellPan += 0.4f;
    }
    // A pad with a quick attack and a long fall, for the two chords of the splash.
    auto chordTone = [&](const char* note, double attack, double decay, double seconds) {
        Osc a(rng.Uniform()), b(rng.Uniform());
        Svf filter;
        const double hz = NoteHz(note);
        return Synth(seconds, [&, hz](double t) {
            const float level = t < attack ? float(t / attack) : Ad(t - attack, 0.0001, decay);
            return filter.Low(a.Saw(hz * Cents(-7)) + b.Saw(hz * Cents(7)), 1800.0, 0.7) * level;
        });
    };
    // The counter runs on through the three chords, so sides keep alternating: the first chord
    // uses 0 to 3, the swell 4 to 6, and the last begins at 7, on the opposite side.
    int pan = 0;
    for (const char* note : {"D3", "F#3", "A3", "E4"}) {
        mix.PutSeconds(chordTone(note, 0.05, 2.0, 2.1), 0.71, 0.07f, (pan++ % 2 ? 0.85f : -0.85f), 0.4f);
    }
    // The bass carries the splash from its first chord to its fade: the tonic until the swell, the
    // dominant under the swell, the tonic again held into the fade, each entering as the last lets go.
    mix.PutSeconds(BassVoice(NoteHz("D2"), 2.02), 0.71, 0.36f);
    // The first bass ends at 0.71 + 2.02 = 2.73 s, where this one starts; it ends at 3.59 s, just
    // after the tonic returns at 3.58.
    mix.PutSeconds(BassVoice(NoteHz("A1"), 0.86), 2.73, 0.26f);
    mix.PutSeconds(Synth(0.87,
                         [&](double t) {
                             return band.Band(rng.Bipolar(), Sweep(2000.0, 600.0, t, 0.87), 1.2) * Hump(t, 0.87) *
                                    0.15f;
                         }),
                   2.71, 1.0f, 0.0f, 0.3f);
    // An attack of 0.85 s from 2.73 s peaks at 3.58 s, exactly where the last chord enters.
    for (const char* note : {"A2", "E3", "C#4"}) {
        mix.PutSeconds(chordTone(note, 0.85, 0.3, 0.9), 2.73, 0.06f, (pan++ % 2 ? 0.85f : -0.85f), 0.4f);
    }
    for (const char* note : {"D3", "A3", "F#4"}) {
        mix.PutSeconds(chordTone(note, 0.02, 2.6, 2.42), 3.58, 0.07f, (pan++ % 2 ? 0.85f : -0.85f), 0.4f);
    }
    mix.PutSeconds(BassVoice(NoteHz("D2"), 2.42), 3.58, 0.32f);
    mix.PutSeconds(Bell(NoteHz("A5"), 1.2), 3.58, 0.22f, -0.6f, 0.5f);
    mix.PutSeconds(Bell(NoteHz("D6"), 1.2), 3.58, 0.18f, 0.6f, 0.5f);
    Stereo out = mix.Render(3.0, 0.3, 0.4, 0.2);
    // Everything fades out between 5.04 s and 5.94 s, so the tail is gone before the intro music.
    for (long i = Frames(5.04); i < out.Length(); ++i) {
        // x goes from 0 to 1 over 0.9 s, taking the gain from 1 through 0.5 at 5.49 s to 0. The
        // clamp holds it at 0 afterwards; without it the cosine would bring the sound back.
        // Working on the rendered output fades whatever Render adds as well.
        const double x = Clamp01((double(i) / kRate - 5.04) / 0.9);
        const float g = float(0.5 + 0.5 * std::cos(kPi * x));
        out.left[size_t(i)] *= g;
        out.right[size_t(i)] *= g;
    }
    return FinishOnce(std::move(out), length);
}

}  // namespace sg
