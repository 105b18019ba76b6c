// Music of the levels: the driving track of the facility and the wizard's arena.
#include "music.h"

namespace sg {
namespace {

// True when `bar` lies in one of the ranges [from, to].
bool In(int bar, std::initializer_list<std::pair<int, int>> ranges)
{
    // Both ends of a range count, so {41, 48} covers eight bars. An empty list gives false.
    for (const auto& range : ranges) {
        if (bar >= range.first && bar <= range.second) {
            return true;
        }
    }
    return false;
}

// Six short pings per two bars at seeded steps, the scanners of the facility.
void ScannerBlips(Mix& mix, Rng& rng, const Grid& grid, int bars)
{
    // Each pass covers two bars, which is why the step is drawn from 32: Grid::At accepts steps
    // past 15, so step 20 of bar 1 is step 4 of bar 2. Sixty-four bars get 192 pings.
    for (int bar = 1; bar <= bars; bar += 2) {
        for (int i = 0; i < 6; ++i) {
            // The pitch is drawn once per ping, outside the lambda; drawn inside, it would change
            // at every sample.
            const double hz = rng.Range(2000.0, 3000.0);
            Osc ping;
            const Mono blip = Synth(0.03, [&](double t) { return ping.Sine(hz) * Ad(t, 0.002, 0.028); });
            mix.Put(blip, grid.At(bar, rng.Below(32)), 0.1f, float(rng.Range(-0.8, 0.8)), 0.1f, 0.3f);
        }
    }
}

void TechDrums(Mix& mix, Rng& rng, const Grid& grid)
{
    for (int bar = 1; bar <= 64; ++bar) {
        // The kick is back at bar 47, two bars before the groove, so it drives the end of the
        // break along with the riser and the snare roll.
        const bool kick = !In(bar, {{41, 46}});
        const bool groove = In(bar, {{9, 40}, {49, 64}});
        const bool assault = bar >= 49;
        for (int step = 0; step < 16; ++step) {
            const long at = grid.At(bar, step);
            // The last beat of bar 64 has no kick, which leaves room for the reverse cymbal that
            // starts on that step.
            if (kick && Hit("x...x...x...x...", step) && !(bar == 64 && step == 12)) {
                mix.Put(Kick(rng), at, bar <= 8 ? 0.6f : 0.9f);
            }
            if (groove && Hit("....x.......x...", step)) {
                mix.Put(Clap(rng), at, 0.45f, 0.05f, 0.2f);
            }
            if (Hit(assault ? "xxxxxxxxxxxxxxxx" : "x.x.x.x.x.x.x.x.", step)) {
                // The hats are softer on the beat, where the kick falls, than between beats. From
                // bar 49 twice as many play, each at 0.7 of its level: 0.035 on the beat and 0.063
                // elsewhere.
                mix.Put(Hat(rng, false), at, (step % 4 == 0 ? 0.05f : 0.09f) * (assault ? 0.7f : 1.0f), 0.3f);
            }
            if (groove && Hit("..x...x...x...x.", step)) {
                mix.Put(Hat(rng, true), at, 0.06f, -0.25f, 0.1f);
            }
        }
    }
    // The roll fills bar 48 and stops on the first frame of bar 49, where the crash and the full
    // groove come in.
    SnareRoll(mix, rng, grid, grid.At(48), grid.At(49), 0.15f, 0.5f);
    mix.Put(Crash(rng, 2.5), grid.At(49), 0.35f, 0.2f, 0.3f);
    mix.Put(Crash(rng, 2.0), grid.At(9), 0.2f, -0.2f, 0.2f);
    // The reverse cymbal that leads bar 64 back into bar 1.
    mix.Put(ReverseSwell(rng, grid.Seconds(4), 5000.0), grid.At(64, 12), 0.25f, 0.0f, 0.2f);
}

// One bar of the acid ostinato; the cutoff follows a two-bar LFO.
void AcidBar(Mix& mix, const Grid& grid, int bar, float gain)
{
    static const char* kLine[16] = {"E2", "E2", "E3", "E2", "G2", "E2", "F2", "E2",
                                    "E2", "E2", "D3", "E2", "B1", "E2", "F2", "G2"};
    for (int step = 0; step < 16; ++step) {
        // Odd bars cover phases 0 to 15/32 and even bars 16/32 to 31/32. The cutoff is 300 Hz at
        // the start of bar 1, 1050 at its step 8 and 1800 at the start of bar 2. An even number of
        // bars lets the cycle close at the loop point.
        const double phase = ((bar - 1) % 2 * 16 + step) / 32.0;
        const double cutoff = 300.0 + 1500.0 * (0.5 - 0.5 * std::cos(2.0 * kPi * phase));
        // A gate of 0.6 sixteenths leaves a gap after each note and keeps the line staccato.
        const Mono note = AcidBass(NoteHz(kLine[step]), grid.Seconds(0.6), cutoff);
        mix.Put(note, grid.At(bar, step), gain * (step % 4 == 0 ? 1.0f : 0.8f), 0.0f, 0.03f, 0.05f);
    }
}

void TechHarmony(Mix& mix, Rng& rng, const Grid& grid)
{
    const std::vector<const char*> chords[4] = {
        {"E3", "G3", "B3", "F#4"}, {"C3", "E3", "G3", "B3"}, {"D3", "F#3", "A3", "B3"}, {"E3", "G3", "B3", "E4"}};
    for (int bar = 9; bar <= 64; bar += 2) {
        // Testing the first bar of each pair is enough, because the break starts on an odd bar and
        // lasts an even number of bars.
        if (In(bar, {{41, 48}})) {
            continue;
        }
        // The four chords take eight bars, counted from bar 9. Bar 49 gives (40 / 2) % 4 = 0, so
        // the cycle starts afresh after the break.
        const std::vector<const char*>& chord = chords[((bar - 9) / 2) % 4];
        PadChord(mix, rng, grid.At(bar), chord, grid.Seconds(32) - 0.4, Place{0.03f, 0.0f, 0.3f}, 2200.0);
        const bool knight = In(bar, {{25, 40}});
        // Thirty-two steps are five rounds of six plus two, so each pair of bars ends on tones 0
        // and 1 and the next starts again from the bottom.
        for (int step = 0; step < 32; ++step) {
            const Mono note = Pluck(Transpose(chord[kUpDown[step % 6]], 1));
            // The plucks are quieter in bars 25 to 40, where TechMelody plays its first four horn
            // phrases.
            mix.Put(note, grid.At(bar, step), knight ? 0.06f : 0.09f, step % 2 ? 0.45f : -0.45f, 0.08f, 0.25f);
        }
    }
    // One held chord and one bass note stand in for the cycle over all eight bars of the break, 15
    // s at this tempo. The amounts taken off the gates let them go before bar 49.
    PadChord(mix, rng, grid.At(41), {"E2", "B2", "E3", "G3"}, grid.Seconds(8 * 16) - 0.5, Place{0.04f, 0.0f, 0.4f},
             1600.0);
    mix.Put(BassVoice(NoteHz("E1"), grid.Seconds(8 * 16) - 0.1), grid.At(41), 0.3f);
    // Four bars from bar 45 bring the riser to its end at bar 49.
    mix.Put(Riser(rng, grid.Seconds(4 * 16), 330.0), grid.At(45), 0.2f, 0.0f, 0.3f);
}

void TechMelody(Mix& mix, Rng& rng, const Grid& grid)
{
    const Place horn{0.2f, -0.1f, 0.25f, 0.15f};
    // Each phrase adds up to 16 beats, or four bars, which is why the calls below are four bars
    // apart. Keep that sum when changing notes, or phrases will overlap or leave holes.
    const std::initializer_list<Step> call = {{"E4", 2}, {"B4", 1}, {"E5", 1}, {"D5", 1}, {"B4", 1}, {"G4", 1},
                                              {"B4", 1}, {"G4", 1}, {"A4", 1}, {"B4", 2}, {"E4", 4}};
    const std::initializer_list<Step> answer = {{"B4", 2}, {"D5", 1}, {"E5", 1}, {"F#5", 1}, {"E5", 1}, {"D5", 1},
                                                {"B4", 1}, {"A4", 1}, {"B4", 1}, {"G4", 2},  {"E4", 4}};
    // The grace note F5 takes its quarter beat from the F#5 after it (0.25 + 0.75), so the later
    // notes stay where they are in `answer`.
    const std::initializer_list<Step> answerGraced = {{"B4", 2},     {"D5", 1}, {"E5", 1}, {"F5", 0.25},
                                                      {"F#5", 0.75}, {"E5", 1}, {"D5", 1}, {"B4", 1},
                                                      {"A4", 1},     {"B4", 1}, {"G4", 2}, {"E4", 4}};
    PlayLine(mix, grid, grid.At(25), call, HornVoice, horn);
    PlayLine(mix, grid, grid.At(29), answer, HornVoice, horn);
    PlayLine(mix, grid, grid.At(33), call, HornVoice, horn);
    PlayLine(mix, grid, grid.At(37), answerGraced, HornVoice, horn);
    for (int bar : {28, 32, 36, 40}) {
        // Step 12 is the last beat of each phrase's fourth bar, while the horn holds its final E4.
        mix.Put(Clang(rng, 1200.0, 0.15, 0.6), grid.At(bar, 12), 0.3f, 0.3f, 0.35f);
    }
    // "Assault": the call an octave up with the arpeggio doubling it, then a counter-melody.
    const Place high{0.17f, -0.1f, 0.25f, 0.15f};
    // Pluck takes no length, so the gate is ignored and the notes ring for as long as Pluck makes
    // them.
    const Voice pluck = [](double hz, double) { return Pluck(hz); };
    for (int bar : {49, 53}) {
        // Choosing between the lists copies only a view; the notes stay in the arrays behind
        // `call` and `answer`, which live until this function returns.
        PlayLine(mix, grid, grid.At(bar), bar == 49 ? call : answer, HornVoice, high, 1);
        PlayLine(mix, grid, grid.At(bar), bar == 49 ? call : answer, pluck, Place{0.1f, 0.4f, 0.1f, 0.3f}, 1);
    }
    const std::initializer_list<Step> counter = {{"G5", 1.5}, {"F#5", 0.5}, {"E5", 1}, {"B4", 1},
                                                 {"C5", 2},   {"D5", 1},    {"E5", 1}, {"F#5", 1.5},
                                                 {"E5", 0.5}, {"D5", 1},    {"A4", 1}, {"B4", 4}};
    // The counter-melody is also 16 beats long. Played twice, it ends at the start of bar 65,
    // which is the loop point.
    PlayLine(mix, grid, grid.At(57), counter, HornVoice, high);
    PlayLine(mix, grid, grid.At(61), counter, HornVoice, high);
}

}  // namespace

Stereo RenderTechTrack(Rng& rng)
{
    // At 128 BPM the 64 bars last 120 s.
    const Grid grid = GridFor(128);
    const long body = grid.Bars(64);
    Mix mix(body + kTail);
    TechDrums(mix, rng, grid);
    // Bars 41 to 48 stay without the ostinato, matching the break that TechHarmony fills with its
    // held chord. The two ranges must change together.
    for (int bar = 1; bar <= 64; ++bar) {
        if (!In(bar, {{41, 48}})) {
            AcidBar(mix, grid, bar, bar <= 8 ? 0.3f : 0.26f);
        }
    }
    TechHarmony(mix, rng, grid);
    TechMelody(mix, rng, grid);
    ScannerBlips(mix, rng, grid, 64);
    // There is no lead-in and the loop starts at frame 0, so the kTail frames after the body fold
    // onto bar 1.
    return FinishLoop({}, mix.Render(2.0, 0.3, grid.Seconds(3), 0.35), 0, body);
}

namespace {

void BossDrums(Mix& mix, Rng& rng, const Grid& grid)
{
    for (int bar = 1; bar <= 48; ++bar) {
        // The flags overlap: from bar 33 the taiko and the duel kit play together, while bars 25
        // to 32 have the taiko with a sparse kick and snare.
        const bool taiko = bar <= 8 || In(bar, {{25, 48}});
        const bool duel = In(bar, {{9, 24}, {33, 48}});
        const bool incantation = In(bar, {{25, 32}});
        for (int step = 0; step < 16; ++step) {
            const long at = grid.At(bar, step);
            if (taiko && Hit("x.....x.x.....x.", step)) {
                mix.Put(Tom(rng), at, step == 0 ? 0.7f : 0.5f, step % 2 ? 0.2f : -0.2f, 0.25f);
            }
            // A fill takes the last beat of every fourth duel bar. It replaces the kick on step 14
            // only; the snare on step 12 and the hats play on through it.
            const bool fill = duel && bar % 4 == 0 && step >= 12;
            if (duel && !fill && Hit("x.......x.....x.", step)) {
                mix.Put(Kick(rng), at, 0.9f);
            }
            if (fill) {
                // Over steps 12 to 15 the first pitch argument falls 160, 140, 120, 100 while the
                // pan moves 0.5, 0.2, -0.1, -0.4, so the fill runs down and from right to left.
                mix.Put(Tom(rng, 160.0 - 20.0 * (step - 12), 90.0), at, 0.5f, 0.5f - 0.3f * (step - 12), 0.2f);
            }
            if (duel && Hit("....x.......x...", step)) {
                mix.Put(Snare(rng), at, 0.45f, 0.05f, 0.2f);
            }
            if (duel && Hit("x.x.x.x.x.x.x.x.", step)) {
                mix.Put(Hat(rng, false), at, step % 4 ? 0.13f : 0.08f, 0.3f);
            }
            // One kick and one snare per bar halve the backbeat of the duel, so the section feels
            // slower at the same tempo.
            if (incantation && step == 0) {
                mix.Put(Kick(rng), at, 0.9f);
            }
            if (incantation && step == 8) {
                mix.Put(Snare(rng), at, 0.45f, 0.0f, 0.35f);
            }
        }
    }
    mix.Put(Crash(rng, 3.0), grid.At(1), 0.35f, 0.0f, 0.3f);
    // One thunder opens each four-bar phrase from bar 33 to the end.
    for (int bar : {33, 37, 41, 45}) {
        mix.Put(Thunder(rng), grid.At(bar), 0.4f, 0.0f, 0.4f);
    }
    mix.Put(ReverseSwell(rng, grid.Seconds(4), 5000.0), grid.At(48, 12), 0.25f, 0.0f, 0.2f);
}

void BossHarmony(Mix& mix, Rng& rng, const Grid& grid)
{
    // "Dread": the choir on C minor over the organ ostinato.
    for (const char* note : {"C3", "G3", "Eb4"}) {
        // Equal start and end pitches mean no glide; only the vowel moves, from Oo to Ah over
        // nearly eight bars.
        ChoirNote voice;
        voice.fromHz = voice.toHz = NoteHz(note);
        voice.fromVowel = Vowel::Oo;
        voice.toVowel = Vowel::Ah;
        voice.gate = grid.Seconds(8 * 16) - 0.5;
        voice.attack = 1.5;
        voice.release = 1.5;
        mix.Put(Choir(rng, voice), grid.At(1), 0.2f, note[0] == 'G' ? 0.4f : -0.3f, 0.4f);
    }
    static const char* kOstinato[8] = {"C2", "C2", "Db2", "C2", "C2", "C2", "Bb1", "C2"};
    for (int bar = 1; bar <= 48; ++bar) {
        if (In(bar, {{25, 32}})) {
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            // Eighths of 1.7 sixteenths leave a small gap between notes. From bar 9 the organ
            // drops from 0.22 to 0.14, as it then plays under the full arrangement.
            mix.Put(Organ(NoteHz(kOstinato[i]), grid.Seconds(1.7)), grid.At(bar, i * 2), bar <= 8 ? 0.22f : 0.14f,
                    -0.15f, 0.1f);
        }
    }
    // "Duel" and "Storm": chords, sub bass in eighths and the square arpeggio.
    const std::vector<const char*> chords[4] = {
        {"C4", "Eb4", "G4", "C5"}, {"Ab3", "C4", "Eb4", "Ab4"}, {"F3", "Ab3", "C4", "F4"}, {"G3", "B3", "D4", "G4"}};
    // Both tables are read with the same index, so root and chord must stay in the same order.
    static const char* kRoots[4] = {"C2", "Ab1", "F1", "G1"};
    for (int bar = 9; bar <= 48; bar += 2) {
        if (In(bar, {{25, 32}})) {
            continue;
        }
        const int index = ((bar - 9) / 2) % 4;
        // Bar 47 has index 3, so the bass stays on G1 while the chord swaps its top G for F. That
        // makes a dominant seventh, which leads back to C minor when the loop restarts.
        const bool last = bar == 47;
        // The conditional yields a temporary vector in both cases, and binding it to the reference
        // keeps it alive until the end of this pass.
        const std::vector<const char*>& chord = last ? std::vector<const char*>{"G3", "B3", "D4", "F4"} : chords[index];
        PadChord(mix, rng, grid.At(bar), chord, grid.Seconds(32) - 0.3, Place{0.025f, 0.0f, 0.3f}, 2000.0);
        for (int step = 0; step < 32; ++step) {
            if (step % 2 == 0) {
                // Even steps only, so the bass plays eighths under the arpeggio's sixteenths, each
                // cut to 70 percent of its length.
                mix.Put(BassVoice(NoteHz(kRoots[index]), grid.Seconds(2) * 0.7), grid.At(bar, step), 0.35f);
            }
            mix.Put(SquareArp(Transpose(chord[kUpDown[step % 6]], 1)), grid.At(bar, step), 0.07f,
                    step % 2 ? 0.5f : -0.5f, 0.08f);
        }
    }
    // "Incantation": pedal, bells, choir melody and the riser.
    mix.Put(BassVoice(NoteHz("C1"), grid.Seconds(8 * 16) - 0.1), grid.At(25), 0.35f);
    PadChord(mix, rng, grid.At(25), {"C3", "G3", "Eb4"}, grid.Seconds(8 * 16) - 0.5, Place{0.035f, 0.0f, 0.4f}, 1400.0);
    for (int bar = 25; bar <= 32; ++bar) {
        mix.Put(Bell(NoteHz(bar % 2 ? "C5" : "G4"), 1.0), grid.At(bar), 0.2f, 0.3f, 0.45f);
    }
    static const char* kChant[8] = {"G4", "Ab4", "G4", "F4", "Eb4", "F4", "Db4", "C4"};
    // Sixteen notes of half a bar fill bars 25 to 32, so the eight-note chant is sung twice. The
    // second time starts at bar 29 and stays on Oh.
    for (int i = 0; i < 16; ++i) {
        ChoirNote voice;
        voice.fromHz = voice.toHz = NoteHz(kChant[i % 8]);
        voice.fromVowel = i < 8 ? Vowel::Ah : Vowel::Oh;
        voice.toVowel = i < 8 ? Vowel::Oh : Vowel::Oh;
        voice.gate = grid.Seconds(8) - 0.05;
        voice.attack = 0.12;
        voice.release = 0.4;
        mix.Put(Choir(rng, voice), grid.At(25, i * 8), 0.5f, 0.0f, 0.4f);
    }
    // Two bars from bar 31 end the riser at bar 33, together with the first thunder and the return
    // of the duel drums.
    mix.Put(Riser(rng, grid.Seconds(32), 262.0), grid.At(31), 0.3f, 0.0f, 0.3f);
}

void BossMelody(Mix& mix, const Grid& grid)
{
    // As in the other track, each phrase is 16 beats. The answer follows the harmony: its F4 meets
    // the F minor chord, and its B4 falls on beat 9, where the G chord begins.
    const std::initializer_list<Step> call = {{"C4", 2},  {"G4", 1},  {"C5", 1},  {"Bb4", 1}, {"G4", 1}, {"F4", 1},
                                              {"Gb4", 1}, {"Eb4", 1}, {"Db4", 1}, {"C4", 2},  {"C3", 4}};
    const std::initializer_list<Step> answer = {{"F4", 2},  {"Ab4", 1}, {"C5", 1}, {"Eb5", 1}, {"Db5", 1}, {"C5", 1},
                                                {"Ab4", 1}, {"B4", 1},  {"D5", 1}, {"F5", 2},  {"G4", 4}};
    const Voice lead = [](double hz, double gate) { return DistortedLead(hz, gate); };
    for (int bar : {9, 17}) {
        PlayLine(mix, grid, grid.At(bar), call, lead, Place{0.3f, 0.1f, 0.2f}, 0);
        PlayLine(mix, grid, grid.At(bar + 4), answer, lead, Place{0.3f, 0.1f, 0.2f}, 0);
    }
    // The same two phrases return an octave higher and slightly quieter; the second answer ends
    // with bar 48, at the loop point.
    for (int bar : {33, 41}) {
        PlayLine(mix, grid, grid.At(bar), call, lead, Place{0.26f, 0.1f, 0.2f}, 1);
        PlayLine(mix, grid, grid.At(bar + 4), answer, lead, Place{0.26f, 0.1f, 0.2f}, 1);
    }
}

}  // namespace

Stereo RenderBoss(Rng& rng)
{
    // At 144 BPM the 48 bars last 80 s.
    const Grid grid = GridFor(144);
    const long body = grid.Bars(48);
    Mix mix(body + kTail);
    BossDrums(mix, rng, grid);
    BossHarmony(mix, rng, grid);
    // The melody takes no `rng`, so it can be edited without shifting the random draws of the
    // drums and harmony.
    BossMelody(mix, grid);
    return FinishLoop({}, mix.Render(2.2, 0.3, grid.Seconds(3), 0.3), 0, body);
}

}  // namespace sg
