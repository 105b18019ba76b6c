// The OpenAL devices and contexts of a studio system, the stream of its limited mix to a sound card, and the
// clock that drives parameter easing.
#include "audio/studio/StudioInternal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

namespace Studio::Detail {
namespace {

// Longest stretch one update mixes or eases over; a stall at loading must not fast-forward the sound.
constexpr double kMaxStepSeconds = 0.25;

// The context MakeCurrent last switched to, kept so that repeated calls for the same system skip
// the OpenAL call.
const ALCcontext* currentContext = nullptr;

ALCdevice* OpenLoopback(int sampleRate)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    // The format asked about here must match the loopback attributes in OpenOutput and the two
    // floats per frame that AdvanceClock reserves.
    if (device && !alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    return device;
}

void CreateFilter(Output& output)
{
    output.efx = alcIsExtensionPresent(output.device, "ALC_EXT_EFX") == ALC_TRUE;
    if (!output.efx)
        return;
    // Clears any older error, so the check below reports only on the filter calls.
    alGetError();
    alGenFilters(1, &output.filter);
    alFilteri(output.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    if (alGetError() != AL_NO_ERROR) {
        // With efx off, ApplyMix folds the parameter gain into the source gain, and the zero
        // filter name keeps CloseOutput from deleting it.
        output.efx = false;
        output.filter = 0;
    }
}

}  // namespace

// The sound card's side of the mix. The sources play on the loopback device, so that everything a player
// hears has passed the master limiter; this thread renders the mix in short blocks and keeps a few of them
// queued on one streaming source of the card. The thread owns the card's context (as its thread context)
// and every object in it; the game's thread never touches them.
struct CardStream {
    static constexpr int kBlockFrames = 384;  // 8 ms at 48 kHz
    static constexpr int kQueued = 4;         // about 32 ms queued ahead of the card

    ALCdevice* mix = nullptr;
    ALCcontext* mixContext = nullptr;  // the sources' context, made this thread's while the rings are topped up
    std::shared_ptr<StreamSet> streams;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int sampleRate = 48000;
    MasterLimiter limiter;
    std::atomic<bool> stop{false};
    std::thread thread;

    void Fill(ALuint buffer, std::vector<float>& block, std::vector<short>& pcm)
    {
        alcSetThreadContext(mixContext);
        RefillStreams(*streams);
        alcSetThreadContext(context);
        alcRenderSamplesSOFT(mix, block.data(), kBlockFrames);
        limiter.Process(block.data(), kBlockFrames);
        for (size_t i = 0; i < block.size(); ++i)
            pcm[i] = static_cast<short>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(short)),
                     sampleRate);
    }

    void Run()
    {
        alcSetThreadContext(context);
        ALuint source = 0, buffers[kQueued] = {};
        alGenSources(1, &source);
        alGenBuffers(kQueued, buffers);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        std::vector<float> block(2 * kBlockFrames);
        std::vector<short> pcm(block.size());
        for (ALuint buffer : buffers) {
            Fill(buffer, block, pcm);
            alSourceQueueBuffers(source, 1, &buffer);
        }
        alSourcePlay(source);
        while (!stop.load()) {
            ALint processed = 0;
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            for (; processed > 0; --processed) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(source, 1, &buffer);
                Fill(buffer, block, pcm);
                alSourceQueueBuffers(source, 1, &buffer);
            }
            // A stall that ran the queue dry stops the source: it starts again on what is queued now.
            ALint state = AL_PLAYING;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING)
                alSourcePlay(source);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        alDeleteBuffers(kQueued, buffers);
        alcSetThreadContext(nullptr);
    }

    ~CardStream()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
    }
};

namespace {

// The card's side: a context on the card, which the stream then owns with the card. Null when the card
// cannot take a stream; the card is left to the caller.
std::shared_ptr<CardStream> StreamToCard(ALCdevice* card, ALCdevice* mix, int sampleRate)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context"))
        return nullptr;
    const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(card, attributes);
    if (!context)
        return nullptr;
    auto stream = std::make_shared<CardStream>();
    stream->device = card;
    stream->context = context;
    stream->mix = mix;
    stream->sampleRate = sampleRate;
    return stream;
}

}  // namespace

Result OpenOutput(Output& output, int maxChannels, const OutputOptions* options)
{
    output.loopback = options && options->loopback;
    output.sampleRate = options ? options->sampleRate : 48000;
    if (output.loopback) {
        output.device = OpenLoopback(output.sampleRate);
    } else if (ALCdevice* card = alcOpenDevice(nullptr)) {
        ALCdevice* mix = OpenLoopback(output.sampleRate);
        output.card = mix ? StreamToCard(card, mix, output.sampleRate) : nullptr;
        if (output.card) {
            output.device = mix;
        } else {
            // No stream to the card: the sources play on the card itself, past the master limiter.
            if (mix)
                alcCloseDevice(mix);
            output.device = card;
        }
    } else {
        // No sound card: mix into nothing, so sounds still start, end and free themselves on time.
        output.device = OpenLoopback(output.sampleRate);
        output.selfRender = output.device != nullptr;
        if (output.selfRender)
            std::printf("Audio: no sound device found, sound runs silently\n");
    }
    if (!output.device)
        return ResultCode::ErrOutputInit;

    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, maxChannels, ALC_STEREO_SOURCES, maxChannels / 4};
    if (output.loopback || output.selfRender || output.card) {
        const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                             ALC_STEREO_SOFT,
                                             ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT,
                                             ALC_FREQUENCY,
                                             output.sampleRate,
                                             ALC_HRTF_SOFT,
                                             ALC_FALSE,
                                             ALC_OUTPUT_LIMITER_SOFT,
                                             ALC_FALSE};
        attributes.insert(attributes.end(), std::begin(loopbackAttributes), std::end(loopbackAttributes));
    }
    attributes.push_back(0);
    output.context = alcCreateContext(output.device, attributes.data());
    if (!output.context) {
        alcCloseDevice(output.device);
        output = Output{};
        return ResultCode::ErrOutputInit;
    }
    MakeCurrent(output);
    // Sounds have no position: everything plays centred at full level.
    alDistanceModel(AL_NONE);
    CreateFilter(output);
    output.streams = MakeStreamSet();
    if (output.card) {
        output.card->mixContext = output.context;
        output.card->streams = output.streams;
        output.card->thread = std::thread(&CardStream::Run, output.card.get());
    }
    return ResultCode::Ok;
}

void CloseOutput(Output& output)
{
    if (!output.context)
        return;
    // The stream renders from the mix device: it stops before that device goes.
    output.card.reset();
    MakeCurrent(output);
    if (output.filter)
        alDeleteFilters(1, &output.filter);
    alcMakeContextCurrent(nullptr);
    currentContext = nullptr;
    alcDestroyContext(output.context);
    alcCloseDevice(output.device);
    output = Output{};
}

void MakeCurrent(const Output& output)
{
    if (output.context && output.context != currentContext) {
        alcMakeContextCurrent(output.context);
        currentContext = output.context;
    }
}

void RenderMix(Output& output, float* out, int frames)
{
    for (int done = 0; done < frames; done += kStreamMixFrames) {
        RefillStreams(*output.streams);
        alcRenderSamplesSOFT(output.device, out + 2 * static_cast<size_t>(done),
                             std::min(kStreamMixFrames, frames - done));
    }
    output.limiter.Process(out, frames);
}

double AdvanceClock(SystemRecord& system)
{
    Output& output = system.output;
    if (output.loopback) {
        double seconds = system.renderedSeconds;
        system.renderedSeconds = 0.0;
        return std::min(seconds, kMaxStepSeconds);
    }
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - system.lastUpdate).count();
    system.lastUpdate = now;
    seconds = std::clamp(seconds, 0.0, kMaxStepSeconds);
    if (output.selfRender) {
        int frames = static_cast<int>(seconds * output.sampleRate);
        output.scratch.resize(static_cast<size_t>(frames) * 2);
        if (frames > 0)
            RenderMix(output, output.scratch.data(), frames);
    }
    return seconds;
}

}  // namespace Studio::Detail
