// Tools for the audio tests: a scratch folder, generated WAV files and bank texts, and measurements of
// the mix pulled from a loopback device.
#pragma once

#include <string>
#include <vector>

#include "audio/studio/MasterLimiter.h"
#include "audio/studio/Studio.h"

namespace AudioTestKit {

constexpr int kRate = 48000;
constexpr int kBlockFrames = 1024;  // one mix buffer: the tests render, then update, one of these at a time
// A change lands at the update after it and OpenAL ramps it over the buffer that follows.
constexpr double kTwoBuffers = 2.0 * kBlockFrames / kRate;
// The master stage's look-ahead delays everything it passes by this much more.
constexpr double kChangeHeard = kTwoBuffers + double(Studio::Detail::MasterLimiter::kLookAhead) / kRate;
constexpr double kSilence = 1e-6;  // peak of a silent mix
constexpr double kAudible = 0.01;  // RMS of a mix that plays something

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }

private:
    std::string root;
};

std::vector<short> Tone(double hz, double seconds, double amplitude = 0.5);
std::vector<short> Noise(double seconds, double amplitude = 0.3);
void WriteWav(const std::string& path, const std::vector<short>& samples, int channels = 1);
void WriteText(const std::string& path, const std::string& text);

// Interleaved stereo float frames.
using Mix = std::vector<float>;

// Renders whole blocks covering `seconds`, updating the system after each block as a frame would.
Mix Render(const Studio::System& system, double seconds);
Mix Slice(const Mix& mix, double fromSeconds, double toSeconds);
double Rms(const Mix& mix);
double Peak(const Mix& mix);
// Energy of the left channel above `hz` (a 4th-order high-pass) over its whole energy.
double HighBandEnergy(const Mix& mix, double hz);
// Frequency of a steady tone in the left channel, from its rising zero crossings.
double ToneFrequency(const Mix& mix);

// Loopback output: the test pulls every sample itself.
Studio::OutputOptions Loopback();

// OpenAL's wave-file driver as the sound card, writing what it is given to `dir`/card.wav in real time; the
// file's path. Read when OpenAL first starts, so this holds in a process of its own, as every case runs.
std::string WaveFileCard(const TempDir& dir);

}  // namespace AudioTestKit

namespace AudioTestKit {

// A sound file as float channels; a mono file leaves `right` empty.
struct SoundFile {
    int rate = 0;
    std::vector<float> left, right;
    bool Stereo() const { return !right.empty(); }
};
bool ReadSound(const std::string& path, SoundFile& sound);

// Octave bands by centre frequency, 63 Hz to 16 kHz.
constexpr int kOctaveBands = 9;
double OctaveCentre(int band);
// The band of one channel: a 4th-order band-pass an octave wide around the band's centre.
std::vector<float> OctaveBand(const std::vector<float>& signal, int band);
// Loudest stretch of a signal: the highest RMS of any 50 ms window (10 ms apart), in dB.
double LoudestWindowDb(const std::vector<float>& signal);
// Long-term RMS in dB.
double RmsDb(const std::vector<float>& signal);
// Approximate integrated loudness (K-weighted, 400 ms blocks, absolute and relative gates), in LUFS.
double IntegratedLoudness(const SoundFile& sound);
// Pearson correlation of left and right over the whole file.
double Correlation(const SoundFile& sound);
// Mono fold-down (L + R) / 2 of a stereo sound.
std::vector<float> MonoSum(const SoundFile& sound);
// Mean power of the two channels, in dB: the stereo level the fold-down is measured against.
double StereoRmsDb(const std::vector<float>& left, const std::vector<float>& right);

}  // namespace AudioTestKit
