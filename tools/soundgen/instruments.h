// The instruments every piece and effect is built from. Each returns one mono note;
// the caller places it in a mix or an effect.
#pragma once

#include "dsp.h"

namespace sg {

/// Fills `seconds` of sound by calling `sample(t)` for every frame.
template <class F>
Mono Synth(double seconds, F&& sample)
{
    Mono out(size_t(std::max(0L, Frames(seconds))));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = sample(double(i) / kRate);
    }
    return out;
}

/// Adds `layer` into `target` from frame `at`, growing `target` when needed.
void Layer(Mono& target, const Mono& layer, long at, float gain);
inline void LayerSeconds(Mono& target, const Mono& layer, double seconds, float gain)
{
    Layer(target, layer, Frames(seconds), gain);
}

// Drums
Mono Kick(Rng& rng);
Mono Snare(Rng& rng);
Mono Clap(Rng& rng);
Mono Hat(Rng& rng, bool open);
Mono Shaker(Rng& rng);
Mono Brush(Rng& rng);
Mono Tom(Rng& rng, double fromHz = 110.0, double toHz = 70.0);
Mono Crash(Rng& rng, double seconds);
Mono Thunder(Rng& rng);

// Pitched voices; `gate` is how long the note is held.
Mono SubBass(double hz, double gate);
Mono AcidBass(double hz, double gate, double cutoffHz);
Mono PadVoice(Rng& rng, double hz, double gate, double cutoffHz, double detuneCents);
Mono Pluck(double hz);
Mono Horn(double hz, double gate, double brightness = 1.0);
Mono DistortedLead(double hz, double gate);
Mono Bell(double hz, double decayScale = 1.0);
Mono Clang(Rng& rng, double baseHz, double shortest = 0.1, double longest = 0.4);
Mono Organ(double hz, double gate);
Mono Flute(Rng& rng, double hz, double gate);
Mono SquareArp(double hz);

/// Formant sets "ah", "oh", "oo" and "uh".
enum class Vowel { Ah, Oh, Oo, Uh };

/// One choir voice: three detuned saws through three formant band-passes.
struct ChoirNote {
    double fromHz = 220.0, toHz = 220.0, glide = 1.0;  // pitch glide over `glide` seconds
    Vowel fromVowel = Vowel::Ah, toVowel = Vowel::Ah;  // the vowel morphs over the whole gate
    double gate = 1.0, attack = 0.2, release = 0.6;
    double vibratoFrom = 15.0, vibratoTo = 15.0;  // cents
};
Mono Choir(Rng& rng, const ChoirNote& note);

// Effects material
Mono Riser(Rng& rng, double seconds, double toneHz);
Mono ReverseSwell(Rng& rng, double seconds, double highPassHz);
Mono Impact(Rng& rng, double subFrom, double subTo);

}  // namespace sg
