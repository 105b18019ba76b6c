// Sequencing helpers shared by the music pieces: a tempo grid, drum patterns, melodic lines and chords.
#pragma once

#include "instruments.h"
#include "mix.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace sg {

/// Tempo grid. Bars count from 1 and steps are sixteenths within the bar, so positions read like a score.
struct Grid {
    long sixteenth;  // frames; every tempo in use gives a whole number
    long At(double bar, double step = 0.0) const
    {
        return std::lround(((bar - 1.0) * 16.0 + step) * double(sixteenth));
    }
    double Seconds(double sixteenths) const { return sixteenths * double(sixteenth) / kRate; }
    long Bars(int count) const { return long(count) * 16 * sixteenth; }
};

/// Grid for a tempo in beats per minute.
inline Grid GridFor(int bpm) { return Grid{long(kRate) * 60 / bpm / 4}; }

/// True when the 16-step pattern has a hit ("x") on `step`.
inline bool Hit(const char* pattern, int step) { return pattern[step % 16] == 'x'; }

/// A note of a melodic line: name and length in beats. An empty name is a rest.
struct Step {
    const char* note;
    double beats;
};

/// Renders one note of `gate` seconds at `hz`.
using Voice = std::function<Mono(double hz, double gate)>;

/// Where a part sits in the mix.
struct Place {
    float gain = 1.0f, pan = 0.0f, reverb = 0.0f, delay = 0.0f;
};

/// Plays a line starting at `at`; `octave` shifts every note. Returns the frame after the last note.
long PlayLine(Mix& mix, const Grid& grid, long at, std::initializer_list<Step> line, const Voice& voice,
              const Place& place, int octave = 0, double legato = 0.92);

/// Pad chord of three detuned saws per note, spread left, centre and right.
void PadChord(Mix& mix, Rng& rng, long at, const std::vector<const char*>& notes, double gate, const Place& place,
              double cutoffHz = 2000.0);

/// Frequency of a note name moved by whole octaves.
inline double Transpose(const char* note, int octave) { return NoteHz(note) * std::pow(2.0, octave); }

/// Runs every "x" of a pattern over bars [firstBar, lastBar].
void Pattern(const Grid& grid, const char* pattern, int firstBar, int lastBar,
             const std::function<void(long at, int step)>& hit);

/// Renders a looping body of `bodyFrames` after an optional lead-in: the mixes are summed, tails fold onto the
/// loop start, and the result is finished to the music loudness.
Stereo FinishLoop(Stereo leadIn, Stereo body, long loopStart, long bodyFrames);

/// Finishes a piece that plays once.
Stereo FinishOnce(Stereo signal, double seconds);

/// Frames of extra room after a piece for tails to ring out before they are folded.
constexpr long kTail = 6 * kRate;

}  // namespace sg

namespace sg {

// The pieces, one function each.
Stereo RenderSplash(Rng& rng);
Stereo RenderIntro(Rng& rng);
Stereo RenderNewMenu(Rng& rng);
Stereo RenderMainMenu(Rng& rng);
Stereo RenderDie(Rng& rng);
Stereo RenderWin(Rng& rng);
Stereo RenderTechTrack(Rng& rng);
Stereo RenderBoss(Rng& rng);

/// Voices used by several pieces.
inline Mono HornVoice(double hz, double gate) { return Horn(hz, gate); }
inline Mono BassVoice(double hz, double gate) { return SubBass(hz, gate); }

/// Snare roll over [from, to) frames, speeding up from sixteenths to thirty-seconds and growing louder.
void SnareRoll(Mix& mix, Rng& rng, const Grid& grid, long from, long to, float fromGain, float toGain);

}  // namespace sg

namespace sg {

/// Makes a continuous texture loop: `signal` holds the body plus `crossfade` extra frames, which are
/// blended over the body's start so the end runs straight into the beginning.
Mono SeamlessTexture(Mono signal, long bodyFrames, long crossfade);

/// Up-and-down order over four chord tones, for arpeggios.
constexpr int kUpDown[6] = {0, 1, 2, 3, 2, 1};

}  // namespace sg
