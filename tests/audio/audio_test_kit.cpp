/*
 * Supplies the audio tests with scratch folders, generated sound files, offline rendering and
 * measurements. Tone and Noise make 16-bit samples for WriteWav, while Loopback gives options for
 * a system whose output Render pulls by hand. The resulting Mix holds interleaved left and right
 * samples; Slice cuts it, and Rms, Peak, HighBandEnergy and ToneFrequency reduce it to numbers a
 * test can compare.
 */
#include "audio/audio_test_kit.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace AudioTestKit {

TempDir::TempDir()
{
    // A writable array and not a literal pointer, because mkdtemp replaces the X characters in
    // place with the name it made.
    char pattern[] = "/tmp/vaelmark-audio-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a scratch folder");
    root = pattern;
}

TempDir::~TempDir()
{
    // The overload with an error code doesn't report failures by throwing, which a destructor must
    // avoid.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// An amplitude of 1 is full scale; a larger one would leave the range of short. A fraction of a
// sample at the end is dropped.
std::vector<short> Tone(double hz, double seconds, double amplitude)
{
    std::vector<short> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(32767.0 * amplitude * std::sin(2.0 * M_PI * hz * i / kRate));
    return samples;
}

std::vector<short> Noise(double seconds, double amplitude)
{
    // The fixed seed gives the same noise on repeated runs, so measurements can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-amplitude, amplitude);
    std::vector<short> samples(static_cast<size_t>(seconds * kRate));
    for (short& sample : samples)
        sample = static_cast<short>(32767.0 * spread(random));
    return samples;
}

void WriteWav(const std::string& path, const std::vector<short>& samples, int channels)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path);
    // The count is in frames, not samples: 6 samples in 2 channels are 3 frames. An incomplete
    // last frame is not written, and channels must not be 0.
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(file);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

Mix Render(const Studio::System& system, double seconds)
{
    // Rounds up to whole blocks, so the mix can be longer than asked for but not shorter.
    int blocks = static_cast<int>(std::ceil(seconds * kRate / kBlockFrames));
    Mix mix(static_cast<size_t>(blocks) * kBlockFrames * 2);
    for (int b = 0; b < blocks; ++b) {
        system.renderLoopback(mix.data() + static_cast<size_t>(b) * kBlockFrames * 2, kBlockFrames);
        // Updating after each block lets the system handle its events and changes at block steps,
        // as a game loop would.
        system.update();
    }
    return mix;
}

Mix Slice(const Mix& mix, double fromSeconds, double toSeconds)
{
    // Doubling after the cut to whole frames keeps the index even, so a slice starts on a left
    // sample. Times past the end are clamped, and a reversed range gives an empty mix.
    size_t from = std::min(mix.size(), static_cast<size_t>(fromSeconds * kRate) * 2);
    size_t to = std::min(mix.size(), static_cast<size_t>(toSeconds * kRate) * 2);
    return Mix(mix.begin() + from, mix.begin() + std::max(from, to));
}

double Rms(const Mix& mix)
{
    double sum = 0.0;
    for (float sample : mix)
        sum += double(sample) * sample;
    return mix.empty() ? 0.0 : std::sqrt(sum / mix.size());
}

double Peak(const Mix& mix)
{
    double peak = 0.0;
    for (float sample : mix)
        peak = std::max(peak, std::fabs(double(sample)));
    return peak;
}

namespace {

// One Butterworth high-pass section (RBJ biquad); two in a row make the 4th-order filter.
struct HighPass {
    // The last two inputs and outputs, zero at the start; a filter object therefore serves one
    // signal only.
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    HighPass(double hz, double q)
    {
        double w = 2.0 * M_PI * hz / kRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
        b0 = (1.0 + c) / 2.0 / a0;
        b1 = -(1.0 + c) / a0;
        b2 = b0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double operator()(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The order matters: the older values take over the newer ones before those are
        // overwritten.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

} // namespace

double HighBandEnergy(const Mix& mix, double hz)
{
    // These two q values are the pair that makes two second-order sections a fourth-order
    // Butterworth filter; equal values would give a different curve.
    HighPass first(hz, 0.5412), second(hz, 1.3066);
    double high = 0.0, all = 0.0;
    // Steps by two and so measures the left channel only. Both sums use the same samples, which
    // makes the result a share that doesn't depend on volume. Silence gives 0.
    for (size_t i = 0; i < mix.size(); i += 2) {
        double y = second(first(mix[i]));
        high += y * y;
        all += double(mix[i]) * mix[i];
    }
    return all > 0.0 ? high / all : 0.0;
}

double ToneFrequency(const Mix& mix)
{
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 2; i < mix.size(); i += 2) {
        // Counts only upward crossings, one per period of a plain tone.
        if (mix[i - 2] < 0.0f && mix[i] >= 0.0f) {
            if (crossings++ == 0)
                first = i / 2;
            last = i / 2;
        }
    }
    // Crossings enclose one period fewer than their number: 11 crossings spread over 4800 frames
    // at a rate of 48000 give 10 * 48000 / 4800 = 100 Hz. Fewer than two enclose no period, and
    // the early 0 also avoids dividing by zero.
    return crossings < 2 ? 0.0 : (crossings - 1) * double(kRate) / double(last - first);
}

Studio::OutputOptions Loopback()
{
    Studio::OutputOptions options;
    options.loopback = true;
    // Must equal the rate used by the generators and measurements here, or times and frequencies
    // would be off.
    options.sampleRate = kRate;
    return options;
}

} // namespace AudioTestKit
