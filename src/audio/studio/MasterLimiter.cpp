#include "audio/studio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace Studio::Detail {
namespace {

// Half the width of the stretch whose lowest need a frame takes, and half the width of the average that
// smooths those minima into a gain curve. Every minimum that goes into a frame's average already covers
// that frame, so the smoothed gain never exceeds what the frame needs, and it turns in about 4 ms, slow
// enough not to click on a bass note.
constexpr int kReach = MasterLimiter::kLookAhead / 2;
constexpr int kSmoothing = 2 * kReach + 1;
constexpr double kReleaseSeconds = 0.15;
constexpr double kRate = 48000.0;

}  // namespace

MasterLimiter::MasterLimiter()
    : ceiling(std::pow(10.0f, kCeilingDb / 20.0f)),
      release(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * kRate)))), delayed(2 * kLookAhead, 0.0f),
      delayedNeed(kLookAhead, 1.0f), smoothing(kSmoothing, 1.0f), smoothingSum(kSmoothing)
{ }

void MasterLimiter::Process(float* frames, int count)
{
    const size_t ring = delayedNeed.size();
    for (int n = 0; n < count; ++n, ++frame) {
        float* sample = frames + 2 * n;
        const float peak = std::max(std::fabs(sample[0]), std::fabs(sample[1]));
        // A value that is not a number counts as silence here: it must not stall the gain.
        const float need = peak > ceiling ? ceiling / peak : 1.0f;

        const size_t in = static_cast<size_t>(frame % static_cast<std::int64_t>(ring));
        const float outLeft = delayed[2 * in], outRight = delayed[2 * in + 1], outNeed = delayedNeed[in];
        delayed[2 * in] = sample[0];
        delayed[2 * in + 1] = sample[1];
        delayedNeed[in] = need;

        while (!minimum.empty() && minimum.back().gain >= need)
            minimum.pop_back();
        minimum.push_back({frame, need});
        while (minimum.front().frame < frame - 2 * kReach)
            minimum.pop_front();
        // The lowest need within kReach of the frame kReach back; the past before the first frame is silence.
        const size_t slot = static_cast<size_t>(frame % kSmoothing);
        smoothingSum += minimum.front().gain - smoothing[slot];
        smoothing[slot] = minimum.front().gain;
        const float wanted = std::min(static_cast<float>(smoothingSum / kSmoothing), outNeed);

        gain = wanted < gain ? wanted : std::min(wanted, gain + (wanted - gain) * release);
        sample[0] = outLeft * gain;
        sample[1] = outRight * gain;
    }
    // Rounding in the running sum must not build up over a long session.
    if (frame % (kSmoothing * 4096) < count) {
        smoothingSum = 0.0;
        for (float value : smoothing)
            smoothingSum += value;
    }
}

}  // namespace Studio::Detail
