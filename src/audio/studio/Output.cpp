// The OpenAL device and context of a studio system, and the clock that drives parameter easing.
#include "audio/studio/StudioInternal.h"

#include <algorithm>
#include <cstdio>

namespace Studio::Detail {
namespace {

// Longest stretch one update mixes or eases over; a stall at loading must not fast-forward the sound.
constexpr double kMaxStepSeconds = 0.25;

const ALCcontext* currentContext = nullptr;

ALCdevice* OpenLoopback(int sampleRate)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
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
    alGetError();
    alGenFilters(1, &output.filter);
    alFilteri(output.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    if (alGetError() != AL_NO_ERROR) {
        output.efx = false;
        output.filter = 0;
    }
}

} // namespace

Result OpenOutput(Output& output, int maxChannels, const OutputOptions* options)
{
    output.loopback = options && options->loopback;
    output.sampleRate = options ? options->sampleRate : 48000;
    if (output.loopback) {
        output.device = OpenLoopback(output.sampleRate);
    } else {
        output.device = alcOpenDevice(nullptr);
        if (!output.device) {
            // No sound card: mix into nothing, so sounds still start, end and free themselves on time.
            output.device = OpenLoopback(output.sampleRate);
            output.selfRender = output.device != nullptr;
            if (output.selfRender)
                std::printf("Audio: no sound device found, sound runs silently\n");
        }
    }
    if (!output.device)
        return ResultCode::ErrOutputInit;

    std::vector<ALCint> attributes = {ALC_MONO_SOURCES, maxChannels, ALC_STEREO_SOURCES, maxChannels / 4};
    if (output.loopback || output.selfRender) {
        const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
            ALC_FLOAT_SOFT, ALC_FREQUENCY, output.sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
            ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE};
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
    return ResultCode::Ok;
}

void CloseOutput(Output& output)
{
    if (!output.context)
        return;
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
    alcRenderSamplesSOFT(output.device, out, frames);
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

} // namespace Studio::Detail
