// soundgen: writes every sound effect and piece of music of the game as 48 kHz 16-bit WAV files.
// Usage: soundgen <output folder> [short name ...]   (names limit the run to those files)
#include "catalogue.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace sg;

// Turns the catalogue of effects and pieces into a list of render jobs, which a pool of threads
// works through until none are left. For each job a worker renders the audio, writes the file,
// then measures the result and prints one line about it. The list is filtered and sorted before
// the first thread starts and is only read after that, so it needs no lock. The workers share just
// the job counter, the failure flag and the print lock.
struct Job {
    std::string name;
    std::function<Stereo(Rng&)> render;
    int channels;
    double weight;  // rough cost, so the longest pieces start first
};

// Converts to 16-bit with rounding; the finishing stage keeps every value inside the range.
std::vector<short> Interleave(const Stereo& audio, int channels)
{
    const long frames = audio.Length();
    std::vector<short> pcm(size_t(frames) * size_t(channels));
    // Full scale is 32768 but a short ends at 32767, so the upper clamp stops one step below 1.0:
    // 1.0 gives 32767, 0.5 gives 16384 and -1.0 gives -32768.
    auto toShort = [](float v) { return short(std::lround(std::clamp(v, -1.0f, 32767.0f / 32768.0f) * 32768.0f)); };
    for (long i = 0; i < frames; ++i) {
        pcm[size_t(i * channels)] = toShort(audio.left[i]);
        // A mono job leaves `right` empty, so it may be read only for two channels.
        if (channels == 2) {
            pcm[size_t(i * 2 + 1)] = toShort(audio.right[i]);
        }
    }
    return pcm;
}

// Writes beside the target and renames, so a reader never sees half a file.
bool WriteWav(const std::string& path, const Stereo& audio, int channels)
{
    const std::string temporary = path + ".part";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::printf("soundgen: cannot write %s: %s\n", temporary.c_str(), sf_strerror(nullptr));
        return false;
    }
    const std::vector<short> pcm = Interleave(audio, channels);
    const sf_count_t written = sf_writef_short(file, pcm.data(), audio.Length());
    sf_close(file);
    // The write call counts frames, not samples, so it compares directly with Length(). A short
    // write skips the rename and leaves the target untouched.
    if (written != audio.Length() || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::printf("soundgen: failed to finish %s\n", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Share of the energy below 150 Hz and above 5 kHz, a rough check that a mix is full-range.
void BandShares(const Mono& signal, double& low, double& high)
{
    OnePole lowPass, highSplit;
    double total = 0.0, lowSum = 0.0, highSum = 0.0;
    for (float v : signal) {
        const float l = lowPass.Low(v, 150.0);
        const float h = highSplit.High(v, 5000.0);
        total += double(v) * v;
        lowSum += double(l) * l;
        highSum += double(h) * h;
    }
    // The root turns an energy ratio into a gain: a quarter of the energy gives 0.5, about -6 dB.
    // The tiny floor avoids dividing by zero on silence.
    low = GainToDb(std::sqrt(lowSum / std::max(total, 1e-20)));
    high = GainToDb(std::sqrt(highSum / std::max(total, 1e-20)));
}

std::vector<Job> AllJobs()
{
    std::vector<Job> jobs;
    for (const Effect& effect : Effects()) {
        // The lambda keeps its own copy of the effect because it runs later, on a worker thread.
        jobs.push_back({effect.name,
                        [effect](Rng& rng) {
                            Mono signal = effect.render(rng);
                            FinishEffect(signal, effect.peakDb);
                            return Stereo{signal, {}};
                        },
                        1, 1.0});
    }
    for (const Piece& piece : Pieces()) {
        jobs.push_back({piece.name, piece.render, 2, 100.0});
    }
    return jobs;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: soundgen <output folder> [short name ...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<Job> jobs = AllJobs();
    if (argc > 2) {
        std::vector<std::string> wanted(argv + 2, argv + argc);
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                  [&](const Job& job) {
                                      return std::find(wanted.begin(), wanted.end(), job.name) == wanted.end();
                                  }),
                   jobs.end());
    }
    // Equal weights keep their catalogue order.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.weight > b.weight; });

    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex printLock;
    auto worker = [&]() {
        // The atomic increment gives each index to one worker. Each worker stops at its first
        // index past the end, so 3 jobs on 2 threads leave the counter at 5.
        for (size_t index = next++; index < jobs.size(); index = next++) {
            const Job& job = jobs[index];
            const auto begun = std::chrono::steady_clock::now();
            // Seeding from the name alone keeps a sound independent of thread timing and of which
            // other files are selected.
            Rng rng(HashName(job.name));
            const Stereo audio = job.render(rng);
            if (!WriteWav(folder + "/" + job.name + ".wav", audio, job.channels)) {
                // A failed write only marks the run; the remaining jobs still go ahead.
                failed = true;
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
            const Level level = job.channels == 2 ? Measure({&audio.left, &audio.right}) : Measure({&audio.left});
            double low = 0.0, high = 0.0;
            BandShares(audio.left, low, high);
            std::lock_guard<std::mutex> lock(printLock);
            std::printf("%-32s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS  <150 Hz %6.1f dB  >5 kHz %6.1f dB  (%.2f s)\n",
                        job.name.c_str(), double(audio.Length()) / kRate, GainToDb(level.peak), GainToDb(level.rms),
                        low, high, seconds);
        }
    };
    // hardware_concurrency() may return 0, which becomes 1 thread; 16 becomes 8.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) {
        pool.emplace_back(worker);
    }
    // The workers hold references to locals of main, so all must end before `failed` is read and
    // those locals go away.
    for (std::thread& thread : pool) {
        thread.join();
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soundgen: %zu files in %.1f s on %u threads\n", jobs.size(), total, threads);
    return failed ? 1 : 0;
}
