/*
 * Builds the inputs of an audio test and measures what comes out. A test writes WAV files and bank
 * texts into a TempDir, pulls a mix with Render, cuts a stretch out of it with Slice and puts a
 * number on it. One set of measures takes an interleaved stereo Mix, the other takes separate
 * float channels such as ReadSound fills. Filters and windows count in samples at kRate, so a
 * sound must have that rate for its frequencies and window lengths to hold. Filter memory lives in
 * locals, so one measurement never affects the next.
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
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable array, not a
    // string literal.
    char pattern[] = "/tmp/vaelmark-audio-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a scratch folder");
    root = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload reports a failed removal instead of throwing, because an exception
    // leaving a destructor ends the process.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// Amplitude is a share of full scale: 0.5 peaks near 16383, and more than 1 would leave the range
// of a short. The sine starts at phase zero, so equal tones started together add up in phase.
std::vector<short> Tone(double hz, double seconds, double amplitude)
{
    std::vector<short> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(32767.0 * amplitude * std::sin(2.0 * M_PI * hz * i / kRate));
    return samples;
}

std::vector<short> Noise(double seconds, double amplitude)
{
    // The fixed seed gives the same noise on every run, so a measurement of it can be repeated.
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
    // The call counts frames, not samples: 96000 interleaved stereo samples are 48000 frames.
    // Samples of an incomplete last frame are not written.
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(file);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read as soon as
    // the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

Mix Render(const Studio::System& system, double seconds)
{
    // Rounding up can make the mix longer than asked: 1 s is 46.875 blocks, so 47 are rendered,
    // which is 48128 frames or 96256 floats.
    int blocks = static_cast<int>(std::ceil(seconds * kRate / kBlockFrames));
    Mix mix(static_cast<size_t>(blocks) * kBlockFrames * 2);
    for (int b = 0; b < blocks; ++b) {
        system.renderLoopback(mix.data() + static_cast<size_t>(b) * kBlockFrames * 2, kBlockFrames);
        system.update();
    }
    return mix;
}

Mix Slice(const Mix& mix, double fromSeconds, double toSeconds)
{
    // Times become whole frames before doubling, so a cut starts on a left sample: 0.5 s gives
    // index 48000. Both ends are clamped to the mix, and a reversed range comes out empty instead
    // of as an invalid iterator pair.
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
    // The x and y fields hold the last two inputs and outputs, so one object serves one signal,
    // fed in order.
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    HighPass(double hz, double q)
    {
        double w = 2.0 * M_PI * hz / kRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
        // Dividing by a0 here spares the recursion a division. b0 + b1 + b2 comes to zero, which
        // is what blocks a constant offset.
        b0 = (1.0 + c) / 2.0 / a0;
        b1 = -(1.0 + c) / a0;
        b2 = b0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double operator()(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

}  // namespace

double HighBandEnergy(const Mix& mix, double hz)
{
    // The two Q values are the fourth-order Butterworth pair: their product is 0.707, so the
    // cascade is 3 dB down at hz.
    HighPass first(hz, 0.5412), second(hz, 1.3066);
    double high = 0.0, all = 0.0;
    for (size_t i = 0; i < mix.size(); i += 2) {
        double y = second(first(mix[i]));
        high += y * y;
        all += double(mix[i]) * mix[i];
    }
    // A ratio of two sums does not depend on the level of the mix; a silent one gives 0 instead of
    // a division by zero.
    return all > 0.0 ? high / all : 0.0;
}

double ToneFrequency(const Mix& mix)
{
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 2; i < mix.size(); i += 2) {
        // Strict on one side and inclusive on the other, so a sample of exactly zero is counted
        // once.
        if (mix[i - 2] < 0.0f && mix[i] >= 0.0f) {
            if (crossings++ == 0)
                first = i / 2;
            last = i / 2;
        }
    }
    // N crossings enclose N - 1 periods: five of them between frames 100 and 580 give 4 * 48000 /
    // 480 = 400 Hz. Fewer than two enclose no period.
    return crossings < 2 ? 0.0 : (crossings - 1) * double(kRate) / double(last - first);
}

Studio::OutputOptions Loopback()
{
    Studio::OutputOptions options;
    options.loopback = true;
    options.sampleRate = kRate;
    return options;
}

// The variables stay set for the whole process and point into dir, so dir must outlive the audio
// output that writes the card file.
std::string WaveFileCard(const TempDir& dir)
{
    WriteText(dir.file("alsoft.conf"), "[wave]\nfile = " + dir.file("card.wav") + "\n");
    setenv("ALSOFT_CONF", dir.file("alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return dir.file("card.wav");
}

}  // namespace AudioTestKit

namespace AudioTestKit {
namespace {

// RBJ biquad on doubles, of any of the three kinds the measures need.
struct Biquad {
    // The defaults pass the input through unchanged until Pass or the caller sets other
    // coefficients.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Pass(double hz, double q, int rate, bool high)
    {
        Biquad f;
        double w = 2.0 * M_PI * hz / rate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
        f.b0 = (high ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
        f.b1 = (high ? -(1.0 + c) : (1.0 - c)) / a0;
        f.b2 = f.b0;
        f.a1 = -2.0 * c / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }
    double operator()(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // Older values move first; setting x1 before x2 would lose the previous input.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Takes power, not amplitude, hence 10 and not 20: 0.25 gives -6.02 dB. The floor keeps log10 away
// from zero and meets the formula at -240 dB.
double PowerDb(double power) { return power > 1e-24 ? 10.0 * std::log10(power) : -240.0; }

}  // namespace

// True only for a mono or stereo file with at least one frame read. When the file cannot be
// opened, sound keeps its old contents; on the other failures it has already been overwritten.
bool ReadSound(const std::string& path, SoundFile& sound)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return false;
    std::vector<float> data(static_cast<size_t>(info.frames) * info.channels);
    // Fewer frames may arrive than the header announces, so the channels are sized from this
    // count.
    sf_count_t frames = sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    sound = SoundFile{};
    sound.rate = info.samplerate;
    sound.left.resize(static_cast<size_t>(frames));
    if (info.channels == 2)
        sound.right.resize(static_cast<size_t>(frames));
    for (sf_count_t i = 0; i < frames; ++i) {
        sound.left[size_t(i)] = data[size_t(i * info.channels)];
        if (info.channels == 2)
            sound.right[size_t(i)] = data[size_t(i * 2 + 1)];
    }
    return info.channels <= 2 && frames > 0;
}

// Band 4 is 1000 Hz and each step doubles: band 0 is 62.5 Hz, band 8 is 16000 Hz.
double OctaveCentre(int band) { return 1000.0 * std::pow(2.0, band - 4); }

std::vector<float> OctaveBand(const std::vector<float>& signal, int band)
{
    const double centre = OctaveCentre(band);
    // Butterworth edges at the band's limits; the top band's upper edge would pass Nyquist, so it is open.
    Biquad high[2] = {Biquad::Pass(centre / std::sqrt(2.0), 0.5412, kRate, true),
                      Biquad::Pass(centre / std::sqrt(2.0), 1.3066, kRate, true)};
    // Band 8 would end at 16000 * 1.414 = 22627 Hz, above 0.45 * 48000 = 21600, so its low-pass
    // sits at 21600. Band 7 ends at 11314 Hz and keeps its own edge.
    const bool top = centre * std::sqrt(2.0) > 0.45 * kRate;
    Biquad low[2] = {Biquad::Pass(top ? 0.45 * kRate : centre * std::sqrt(2.0), 0.5412, kRate, false),
                     Biquad::Pass(top ? 0.45 * kRate : centre * std::sqrt(2.0), 1.3066, kRate, false)};
    std::vector<float> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<float>(low[1](low[0](high[1](high[0](signal[i])))));
    return out;
}

double LoudestWindowDb(const std::vector<float>& signal)
{
    const size_t window = kRate / 20, hop = kRate / 100;
    // With running sums, the energy of a window is one subtraction, however long the window is.
    std::vector<double> prefix(signal.size() + 1, 0.0);
    for (size_t i = 0; i < signal.size(); ++i)
        prefix[i + 1] = prefix[i] + double(signal[i]) * signal[i];
    double loudest = 0.0;
    for (size_t start = 0; start < signal.size(); start += hop) {
        // Windows cut short by the end are still divided by the full 2400 samples, as if padded
        // with silence: a 25 ms burst at constant power reads 3 dB lower than one that fills the
        // window.
        const size_t end = std::min(signal.size(), start + window);
        loudest = std::max(loudest, (prefix[end] - prefix[start]) / double(window));
    }
    return PowerDb(loudest);
}

double RmsDb(const std::vector<float>& signal)
{
    double sum = 0.0;
    for (float v : signal)
        sum += double(v) * v;
    return PowerDb(signal.empty() ? 0.0 : sum / double(signal.size()));
}

double IntegratedLoudness(const SoundFile& sound)
{
    // K-weighting at 48 kHz: the head's high shelf, then the revised low-frequency B-curve high-pass.
    struct Filter {
        Biquad shelf, high;
        Filter()
        {
            shelf.b0 = 1.53512485958697, shelf.b1 = -2.69169618940638, shelf.b2 = 1.19839281085285;
            shelf.a1 = -1.69065929318241, shelf.a2 = 0.73248077421585;
            high.b0 = 1.0, high.b1 = -2.0, high.b2 = 1.0;
            high.a1 = -1.99004745483398, high.a2 = 0.99007225036621;
        }
        double operator()(double x) { return high(shelf(x)); }
    };
    const std::vector<const std::vector<float>*> channels =
        sound.Stereo() ? std::vector<const std::vector<float>*>{&sound.left, &sound.right}
                       : std::vector<const std::vector<float>*>{&sound.left};
    std::vector<double> power(sound.left.size(), 0.0);
    for (const std::vector<float>* channel : channels) {
        // Each channel gets a new filter, so the memory of one does not leak into the other.
        Filter weight;
        for (size_t i = 0; i < channel->size(); ++i) {
            double y = weight((*channel)[i]);
            power[i] += y * y;
        }
    }
    // A mono file played centred reaches both ears: it counts as the same signal in two channels.
    const double channelSum = sound.Stereo() ? 1.0 : 2.0;
    // 19200 samples with a hop of 4800, so neighbouring blocks overlap by three quarters.
    const size_t block = kRate * 4 / 10, hop = block / 4;
    std::vector<double> blocks;
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i)
        prefix[i + 1] = prefix[i] + power[i] * channelSum;
    // A file shorter than one block is one block padded with silence.
    for (size_t start = 0; start == 0 || start + block <= power.size(); start += hop)
        blocks.push_back((prefix[std::min(power.size(), start + block)] - prefix[start]) / double(block));
    // Averages power, not decibels, over the blocks louder than the gate, so pauses do not pull
    // the result down.
    auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        int count = 0;
        for (double z : blocks) {
            if (-0.691 + PowerDb(z) > gateLufs) {
                sum += z;
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    // The second gate lies 10 below the first mean: -20 LUFS puts it at -30. In a silent file it
    // falls to -250.691, the blocks pass it, and the result is -240.691.
    return -0.691 + PowerDb(gatedMean(-0.691 + PowerDb(absolute) - 10.0));
}

// Works on raw products, taking the means as zero: identical channels give 1, inverted ones -1. A
// mono sound or a silent channel also gives 1, which avoids dividing by zero.
double Correlation(const SoundFile& sound)
{
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = 0; i < sound.left.size() && i < sound.right.size(); ++i) {
        lr += double(sound.left[i]) * sound.right[i];
        ll += double(sound.left[i]) * sound.left[i];
        rr += double(sound.right[i]) * sound.right[i];
    }
    return ll > 0.0 && rr > 0.0 ? lr / std::sqrt(ll * rr) : 1.0;
}

std::vector<float> MonoSum(const SoundFile& sound)
{
    std::vector<float> mono(sound.left.size());
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (sound.left[i] + (sound.Stereo() ? sound.right[i] : sound.left[i]));
    return mono;
}

// Halving the summed power makes this comparable with MonoSum: against it, identical channels fold
// down at 0 dB, unrelated ones of equal level at about -3 dB, and inverted ones cancel. Both
// vectors need the same length, as the mean is taken over the left one's.
double StereoRmsDb(const std::vector<float>& left, const std::vector<float>& right)
{
    double sum = 0.0;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i)
        sum += 0.5 * (double(left[i]) * left[i] + double(right[i]) * right[i]);
    return PowerDb(left.empty() ? 0.0 : sum / double(left.size()));
}

}  // namespace AudioTestKit
