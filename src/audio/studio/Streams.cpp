// Streaming voices: a long sample plays from its file through a small ring of buffers queued on the voice's
// source, instead of lying whole in OpenAL. The ring is refilled by whichever thread mixes, just before it
// mixes, so no voice runs dry; the frame update tops it up too, for sources that play on the card itself.
#include "audio/studio/StudioInternal.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Studio::Detail {

struct Stream {
    ALuint source = 0;
    SNDFILE* file = nullptr;
    ALenum format = AL_FORMAT_MONO16;
    int channels = 1, sampleRate = 48000;
    bool loop = false;
    sf_count_t loopStart = 0;
    sf_count_t position = 0;  // the frame the file gives next
    bool ended = false;       // the file has given its last frame
    ALuint buffers[kStreamBuffers] = {};
    std::vector<ALuint> idle;  // ring buffers not queued
    std::vector<short> pcm;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream()
    {
        if (file)
            sf_close(file);
    }
};

struct StreamSet {
    std::mutex mutex;
    std::vector<std::unique_ptr<Stream>> streams;
    bool paused = false;  // the master group's pause: a run-dry source waits for the resume
};

namespace {

// One ring buffer's worth of the frames that follow, wrapping to the loop start at the end of the file, as a
// whole buffer with loop points plays them; false when the file has nothing more to give.
bool Decode(Stream& stream, ALuint buffer)
{
    sf_count_t got = 0;
    while (got < kStreamBufferFrames && !stream.ended) {
        sf_count_t read =
            sf_readf_short(stream.file, stream.pcm.data() + got * stream.channels, kStreamBufferFrames - got);
        if (read > 0) {
            got += read;
            stream.position += read;
            continue;
        }
        // A file that gave nothing since the last wrap (cut short while playing) ends rather than spins.
        if (stream.loop && stream.position > stream.loopStart &&
            sf_seek(stream.file, stream.loopStart, SEEK_SET) == stream.loopStart)
            stream.position = stream.loopStart;
        else
            stream.ended = true;
    }
    if (got == 0)
        return false;
    alBufferData(buffer, stream.format, stream.pcm.data(),
                 static_cast<ALsizei>(got * stream.channels * static_cast<sf_count_t>(sizeof(short))),
                 stream.sampleRate);
    return true;
}

void TopUp(Stream& stream, bool paused)
{
    ALint processed = 0;
    alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream.source, 1, &buffer);
        stream.idle.push_back(buffer);
    }
    bool queued = false;
    while (!stream.idle.empty() && Decode(stream, stream.idle.back())) {
        alSourceQueueBuffers(stream.source, 1, &stream.idle.back());
        stream.idle.pop_back();
        queued = true;
    }
    // A source that ran dry before this refill stopped; it goes on with what is queued now.
    ALint state = AL_PLAYING;
    alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
    if (queued && state == AL_STOPPED && !paused)
        alSourcePlay(stream.source);
}

}  // namespace

std::shared_ptr<StreamSet> MakeStreamSet() { return std::make_shared<StreamSet>(); }

bool StartStream(Output& output, const EventRecord& event, ALuint source)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(event.samplePath.c_str(), SFM_READ, &info);
    if (!file || info.channels != event.channels || info.samplerate != event.sampleRate) {
        if (file)
            sf_close(file);
        std::printf("Audio: sample \"%s\" of \"%s\" no longer holds what it held at load; it plays as silence\n",
                    event.samplePath.c_str(), event.path.c_str());
        return false;
    }
    auto stream = std::make_unique<Stream>();
    stream->source = source;
    stream->file = file;
    stream->channels = info.channels;
    stream->format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    stream->sampleRate = info.samplerate;
    stream->loop = event.loop;
    // As the whole buffer: a loop start at or past the end loops the whole sample.
    stream->loopStart = event.loopStart < event.frames ? event.loopStart : 0;
    stream->pcm.resize(static_cast<size_t>(kStreamBufferFrames) * info.channels);
    alGenBuffers(kStreamBuffers, stream->buffers);
    stream->idle.assign(std::rbegin(stream->buffers), std::rend(stream->buffers));
    std::lock_guard<std::mutex> lock(output.streams->mutex);
    TopUp(*stream, true);
    output.streams->streams.push_back(std::move(stream));
    return true;
}

void EndStream(Output& output, ALuint source)
{
    std::lock_guard<std::mutex> lock(output.streams->mutex);
    auto& streams = output.streams->streams;
    auto found = std::find_if(streams.begin(), streams.end(), [&](const auto& s) { return s->source == source; });
    if (found == streams.end())
        return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteBuffers(kStreamBuffers, (*found)->buffers);
    streams.erase(found);
}

void RefillStreams(StreamSet& set)
{
    std::lock_guard<std::mutex> lock(set.mutex);
    for (const std::unique_ptr<Stream>& stream : set.streams)
        TopUp(*stream, set.paused);
}

void SetStreamsPaused(Output& output, bool paused)
{
    if (!output.streams)
        return;  // no output was opened
    std::lock_guard<std::mutex> lock(output.streams->mutex);
    output.streams->paused = paused;
}

std::int64_t StreamingBytes(Output& output)
{
    if (!output.streams)
        return 0;
    std::lock_guard<std::mutex> lock(output.streams->mutex);
    std::int64_t bytes = 0;
    for (const std::unique_ptr<Stream>& stream : output.streams->streams)
        bytes += std::int64_t{kStreamBuffers} * kStreamBufferFrames * stream->channels * std::int64_t{sizeof(short)};
    return bytes;
}

}  // namespace Studio::Detail
