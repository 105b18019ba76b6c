// Mixing and finishing: buses with reverb and delay sends, loop folding, loudness and peak control.
#pragma once

#include "dsp.h"

namespace sg {

struct Stereo {
    Mono left, right;
    long Length() const { return long(left.size()); }
};

/// A piece's mixing desk: a dry stereo bus plus a reverb send and a delay send.
class Mix {
public:
    explicit Mix(long frames);

    /// Adds a mono note at `at` frames; pan runs from -1 (left) to 1 (right).
    void Put(const Mono& note, long at, float gain, float pan = 0.0f, float reverb = 0.0f, float delay = 0.0f);
    void PutSeconds(const Mono& note, double seconds, float gain, float pan = 0.0f, float reverb = 0.0f,
                    float delay = 0.0f)
    {
        Put(note, Frames(seconds), gain, pan, reverb, delay);
    }
    /// Adds a finished stereo signal straight to the dry bus.
    void PutStereo(const Stereo& signal, long at, float gain);
    long Length() const { return long(left.size()); }

    /// Runs the sends through their effects and returns the summed stereo signal.
    Stereo Render(double reverbDecay, double reverbWet, double delaySeconds, double delayFeedback) const;

private:
    Mono left, right, reverbSend, delaySend;
};

/// Folds everything past `loopEnd` back onto `loopStart` and cuts the signal at `loopEnd`,
/// so tails that ring across the loop point carry on after the jump.
void FoldLoop(Stereo& signal, long loopStart, long loopEnd);

/// Scales to a target RMS, then holds peaks below `ceilingDb` with a look-ahead limiter.
/// A looping signal is limited as a circle, so the gain is the same on both sides of the loop point.
void FinishMusic(Stereo& signal, double rmsDb, double ceilingDb, long loopStart, bool looping);

/// Below this the finished files carry nothing: the lowest note any piece plays is D1 (37 Hz).
constexpr double kSubsonicHz = 30.0;

/// Takes out everything below kSubsonicHz. Linear and time-invariant, so it may run before a loop fold.
void CutSubsonic(Mono& signal);

/// Takes out the offset and sub-sonic drift, then trims trailing silence, applies the short fade-in and
/// the closing fade, and sets the peak level.
void FinishEffect(Mono& signal, double peakDb);

}  // namespace sg
