#include "mix.h"

#include <algorithm>
#include <deque>

namespace sg {

Mix::Mix(long frames)
    : left(size_t(frames), 0.0f), right(size_t(frames), 0.0f), reverbSend(size_t(frames), 0.0f),
      delaySend(size_t(frames), 0.0f)
{ }

void Mix::Put(const Mono& note, long at, float gain, float pan, float reverb, float delay)
{
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    const float gl = float(std::cos(angle) * std::sqrt(2.0)) * gain;
    const float gr = float(std::sin(angle) * std::sqrt(2.0)) * gain;
    const long length = Length();
    for (size_t i = 0; i < note.size(); ++i) {
        const long at_i = at + long(i);
        if (at_i < 0 || at_i >= length) {
            continue;
        }
        const float v = note[i];
        left[at_i] += v * gl;
        right[at_i] += v * gr;
        reverbSend[at_i] += v * gain * reverb;
        delaySend[at_i] += v * gain * delay;
    }
}

void Mix::PutStereo(const Stereo& signal, long at, float gain)
{
    for (long i = 0; i < signal.Length(); ++i) {
        const long at_i = at + i;
        if (at_i >= 0 && at_i < Length()) {
            left[at_i] += signal.left[i] * gain;
            right[at_i] += signal.right[i] * gain;
        }
    }
}

Stereo Mix::Render(double reverbDecay, double reverbWet, double delaySeconds, double delayFeedback) const
{
    Stereo out{left, right};
    Reverb roomLeft(reverbDecay, 0), roomRight(reverbDecay, 37);
    // The right delay tap is a little later, which widens the echoes without smearing them.
    Delay echoLeft(delaySeconds, delayFeedback), echoRight(delaySeconds + 0.011, delayFeedback);
    const float wet = float(reverbWet);
    for (long i = 0; i < Length(); ++i) {
        out.left[i] += roomLeft.Process(reverbSend[i]) * wet + echoLeft.Process(delaySend[i]);
        out.right[i] += roomRight.Process(reverbSend[i]) * wet + echoRight.Process(delaySend[i]);
    }
    return out;
}

void FoldLoop(Stereo& signal, long loopStart, long loopEnd)
{
    const long body = loopEnd - loopStart;
    for (long i = loopEnd; i < signal.Length(); ++i) {
        const long to = loopStart + (i - loopEnd) % body;
        signal.left[to] += signal.left[i];
        signal.right[to] += signal.right[i];
    }
    signal.left.resize(size_t(loopEnd));
    signal.right.resize(size_t(loopEnd));
}

// Gain each frame needs so that neither channel passes the ceiling.
static std::vector<float> NeededGain(const Stereo& signal, float ceiling)
{
    std::vector<float> gain(signal.left.size());
    for (size_t i = 0; i < gain.size(); ++i) {
        const float peak = std::max(std::fabs(signal.left[i]), std::fabs(signal.right[i]));
        gain[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    return gain;
}

// Look-ahead limiter. Minimum over +-W frames, then a box average over W frames: every
// frame's gain stays at or below what that frame needs, and the gain moves smoothly.
static void Limit(Stereo& signal, float ceiling, long loopStart, bool looping)
{
    const long n = signal.Length();
    if (n == 0) {
        return;
    }
    const long window = 96;
    const std::vector<float> need = NeededGain(signal, ceiling);
    // A loop is limited as the circle [loopStart, n); anything before it as a plain line.
    const long circleStart = looping ? loopStart : n;
    auto needAt = [&](long i) {
        if (looping && (i >= loopStart || loopStart == 0)) {
            const long body = n - loopStart;
            return need[size_t(loopStart + (((i - loopStart) % body) + body) % body)];
        }
        return need[size_t(std::clamp(i, 0L, n - 1))];
    };
    const long lo = -2 * window, hi = n + 2 * window;
    std::vector<float> minimum(size_t(hi - lo));
    std::deque<long> candidates;
    for (long j = lo - window; j < hi + window; ++j) {
        while (!candidates.empty() && needAt(candidates.back()) >= needAt(j)) {
            candidates.pop_back();
        }
        candidates.push_back(j);
        while (candidates.front() < j - 2 * window) {
            candidates.pop_front();
        }
        const long out = j - window;
        if (out >= lo && out < hi) {
            minimum[size_t(out - lo)] = needAt(candidates.front());
        }
    }
    std::vector<float> smooth(static_cast<size_t>(n));
    double sum = 0.0;
    const long half = window / 2;
    for (long j = -half; j <= half; ++j) {
        sum += minimum[size_t(j - lo)];
    }
    for (long i = 0; i < n; ++i) {
        smooth[size_t(i)] = float(sum / (2 * half + 1));
        sum += minimum[size_t(i + half + 1 - lo)] - minimum[size_t(i - half - lo)];
    }
    // Release: the gain recovers over about 150 ms. A loop runs the circle twice so its
    // recovery state is the same at both ends.
    const float release = float(1.0 - std::exp(-1.0 / (0.15 * kRate)));
    float gain = 1.0f;
    auto step = [&](long i) {
        gain = smooth[size_t(i)] < gain ? smooth[size_t(i)] : gain + (smooth[size_t(i)] - gain) * release;
        gain = std::min(gain, smooth[size_t(i)]);
        return gain;
    };
    for (long i = 0; i < circleStart && i < n; ++i) {
        const float g = step(i);
        signal.left[i] *= g;
        signal.right[i] *= g;
    }
    if (looping) {
        for (long i = loopStart; i < n; ++i) {
            step(i);
        }
        for (long i = loopStart; i < n; ++i) {
            const float g = step(i);
            signal.left[i] *= g;
            signal.right[i] *= g;
        }
    }
}

void CutSubsonic(Mono& signal)
{
    SubsonicCut cut;
    for (float& v : signal) {
        v = cut.Process(v, kSubsonicHz);
    }
}

// A loop's body is filtered as a circle: one pass to settle the filter on the body's own end, then the
// pass that is kept, so the jump back meets the state it would have after the body.
static void CutSubsonicLoop(Mono& signal, long loopStart)
{
    const long n = long(signal.size());
    SubsonicCut lead, circle;
    for (long i = 0; i < loopStart && i < n; ++i) {
        signal[size_t(i)] = lead.Process(signal[size_t(i)], kSubsonicHz);
    }
    for (long i = loopStart; i < n; ++i) {
        circle.Process(signal[size_t(i)], kSubsonicHz);
    }
    for (long i = loopStart; i < n; ++i) {
        signal[size_t(i)] = circle.Process(signal[size_t(i)], kSubsonicHz);
    }
}

void FinishMusic(Stereo& signal, double rmsDb, double ceilingDb, long loopStart, bool looping)
{
    const Level level = Measure({&signal.left, &signal.right});
    if (level.rms <= 0.0) {
        return;
    }
    const float gain = float(DbToGain(rmsDb) / level.rms);
    for (long i = 0; i < signal.Length(); ++i) {
        signal.left[i] *= gain;
        signal.right[i] *= gain;
    }
    // Aim a little under the ceiling: 16-bit rounding must not lift a peak past it.
    const float ceiling = float(DbToGain(ceilingDb - 0.2));
    Limit(signal, ceiling, loopStart, looping);
    // Gain riding on a lopsided peak (the first half-cycle of a boom) leaves an offset of its own.
    for (Mono* channel : {&signal.left, &signal.right}) {
        if (looping) {
            CutSubsonicLoop(*channel, loopStart);
        } else {
            CutSubsonic(*channel);
        }
    }
    const Level after = Measure({&signal.left, &signal.right});
    if (after.peak > ceiling) {
        const float trim = float(ceiling / after.peak);
        for (long i = 0; i < signal.Length(); ++i) {
            signal.left[i] *= trim;
            signal.right[i] *= trim;
        }
    }
}

void FinishEffect(Mono& signal, double peakDb)
{
    CutSubsonic(signal);
    const Level level = Measure({&signal});
    if (level.peak <= 0.0) {
        return;
    }
    // Trim what lies below -80 dB of the peak at the end, then fade to zero.
    const float floor = float(level.peak * 1e-4);
    size_t end = signal.size();
    while (end > 0 && std::fabs(signal[end - 1]) < floor) {
        --end;
    }
    const size_t fadeOut = size_t(Frames(0.015));
    end = std::min(signal.size(), std::max(end + fadeOut / 2, fadeOut * 2));
    signal.resize(end);
    const size_t fadeIn = size_t(Frames(0.001));
    for (size_t i = 0; i < fadeIn && i < signal.size(); ++i) {
        signal[i] *= float(i) / fadeIn;
    }
    for (size_t i = 0; i < fadeOut && i < signal.size(); ++i) {
        signal[signal.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / fadeOut));
    }
    const double peak = Measure({&signal}).peak;
    if (peak <= 0.0) {
        return;
    }
    const float gain = float(DbToGain(peakDb) / peak);
    for (float& v : signal) {
        v *= gain;
    }
}

}  // namespace sg
