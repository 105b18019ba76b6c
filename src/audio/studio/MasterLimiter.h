// The last stage of the mix: a look-ahead peak limiter on the stereo output, so that however many sounds
// pile up the output stays under its ceiling. Below the ceiling it passes the mix untouched (gain exactly
// 1), only later by its look-ahead.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace Studio::Detail {

class MasterLimiter {
public:
    // The highest sample the output reaches, in dBFS: clear of full scale by a decibel and a little more, so
    // that a converter's or a player's own rounding never takes a peak to the edge.
    static constexpr float kCeilingDb = -1.2f;
    // Frames the output runs behind the input: the gain starts falling this long before a peak arrives.
    static constexpr int kLookAhead = 192;  // 4 ms at 48 kHz

    MasterLimiter();
    // Limits interleaved stereo float frames in place.
    void Process(float* frames, int count);

private:
    struct Need {
        std::int64_t frame;
        float gain;
    };
    float ceiling;
    float release;  // per-frame share of the way back to the gain that is needed
    float gain = 1.0f;
    std::int64_t frame = 0;
    std::vector<float> delayed;      // the last kLookAhead stereo frames
    std::vector<float> delayedNeed;  // what each delayed frame itself needs
    std::deque<Need> minimum;        // falling minimum of the need over the look-around
    std::vector<float> smoothing;    // the minima being averaged
    double smoothingSum = 0.0;
};

}  // namespace Studio::Detail
