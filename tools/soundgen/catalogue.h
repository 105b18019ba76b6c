// Every sound the generator writes, by its short name (also the file stem).
#pragma once

#include "mix.h"

#include <vector>

namespace sg {

/// A mono one-shot, rendered at its design length and finished to a peak level.
struct Effect {
    const char* name;
    double peakDb;
    Mono (*render)(Rng& rng);
};

/// A stereo piece of music. The render finishes its own loudness and loop.
struct Piece {
    const char* name;
    Stereo (*render)(Rng& rng);
};

const std::vector<Effect>& Effects();
const std::vector<Piece>& Pieces();

}  // namespace sg
