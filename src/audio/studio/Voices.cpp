// Voices: the OpenAL sources that play instances, their mix (bus gains, parameter filter) and their lifetime.
#include "audio/studio/StudioInternal.h"

#include <algorithm>
#include <cmath>

namespace Studio::Detail {
namespace {

constexpr int kMaxBusDepth = 32;  // guards the walk to "bus:/" against a parent loop
constexpr float kMaxSourceGain = 4.0f;

float BusGain(SystemRecord& system, HandleId busId)
{
    float gain = 1.0f;
    for (int depth = 0; depth < kMaxBusDepth; ++depth) {
        BusRecord* bus = Objects().buses.find(busId);
        if (!bus) {
            // the bus went with its bank: the voice plays on the master bus
            busId = system.rootBus;
            bus = Objects().buses.find(busId);
        }
        if (bus->mute)
            return 0.0f;
        gain *= bus->volume * bus->level;
        if (busId == system.rootBus)
            break;
        busId = bus->parent;
    }
    return gain;
}

// Maps a value to its place in the range: 5 in 0 to 20 gives 0.25. An empty range gives 0 instead
// of dividing by zero.
float Normalised(const ParameterRecord& parameter, float value)
{
    float range = parameter.maximum - parameter.minimum;
    return range > 0.0f ? std::clamp((value - parameter.minimum) / range, 0.0f, 1.0f) : 0.0f;
}

// Moves the effective values towards the set ones at the rates the bank gives; reports whether any moved.
bool Ease(InstanceRecord& instance, const EventRecord& event, double seconds)
{
    // The instance needs one target and one effective entry per event parameter, as both are
    // indexed without a check.
    bool moved = false;
    bool audible = instance.source != 0;
    for (size_t i = 0; i < event.parameters.size(); ++i) {
        const ParameterRecord& parameter = event.parameters[i];
        float goal = Normalised(parameter, instance.target[i]);
        float& value = instance.effective[i];
        if (value == goal)
            continue;
        // Ease times are seconds for the whole range: with easeUp at 2 s, a 0.25 s update moves
        // the value by 0.125. The min and max below stop exactly on the goal, so the equality test
        // above ends the easing.
        float easeTime = goal > value ? parameter.easeUp : parameter.easeDown;
        // nothing is heard while no voice plays, so there is nothing to smooth
        float step = (!audible || easeTime <= 0.0f) ? 1.0f : static_cast<float>(seconds / easeTime);
        value = goal > value ? std::min(goal, value + step) : std::max(goal, value - step);
        moved = true;
    }
    return moved;
}

// Serials grow with each start, so a restarted instance counts as the newest.
bool IsOlderVoice(const InstanceRecord& a, const InstanceRecord& b) { return a.startSerial < b.startSerial; }

// Stops the oldest voices of the event until one more fits under its limit.
void MakeRoomForVoice(SystemRecord& system, const EventRecord& event, HandleId eventId, HandleId starting)
{
    if (event.maxVoices <= 0)
        return;
    // StopVoice changes the phase to Stopped, so each pass counts one voice fewer. With a limit of
    // 3 and 3 playing, the oldest is stopped and the next pass finds 2 and returns.
    for (;;) {
        InstanceRecord* oldest = nullptr;
        int playing = 0;
        for (HandleId id : system.instances) {
            InstanceRecord* other = Objects().instances.find(id);
            // The starting instance is left out, so a restart does not count against itself or get
            // stopped here.
            if (!other || id == starting || other->event != eventId || other->phase != Phase::Playing)
                continue;
            ++playing;
            if (!oldest || IsOlderVoice(*other, *oldest))
                oldest = other;
        }
        if (playing < event.maxVoices)
            return;
        StopVoice(system, *oldest);
    }
}

bool AcquireSource(SystemRecord& system, ALuint* source)
{
    if (!system.freeSources.empty()) {
        *source = system.freeSources.back();
        system.freeSources.pop_back();
        return true;
    }
    // sourceCount covers every source generated, whether in use or free, which keeps the total
    // within maxChannels.
    if (system.sourceCount >= system.maxChannels)
        return false;
    alGetError();
    alGenSources(1, source);
    if (alGetError() != AL_NO_ERROR)
        return false;
    ++system.sourceCount;
    // Relative to the listener at the default position of zero, which keeps the sound centred.
    alSourcei(*source, AL_SOURCE_RELATIVE, AL_TRUE);
    // The default limit is 1.0, which would cut any louder mix.
    alSourcef(*source, AL_MAX_GAIN, kMaxSourceGain);
    return true;
}

ALint SourceState(ALuint source)
{
    // Stays at AL_STOPPED if the query fails, so such a source counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

Result StartVoice(SystemRecord& system, HandleId instanceId)
{
    InstanceRecord& instance = *Objects().instances.find(instanceId);
    EventRecord* event = Objects().events.find(instance.event);
    if (!event)
        return ResultCode::ErrInvalidHandle;
    LoadEventSample(*event);  // a bank whose sample data was not asked for loads it on first use
    MakeRoomForVoice(system, *event, instance.event, instanceId);
    if (!instance.source && !AcquireSource(system, &instance.source))
        return ResultCode::ErrChannelAlloc;
    if (instance.streaming) {
        EndStream(system.output, instance.source);
        instance.streaming = false;
    }
    // Back to the initial state: a reused or restarted source must be playable by the master group's resume.
    alSourceRewind(instance.source);

    float pitch = 1.0f;
    if (event->pitchJitter > 0.0f)
        pitch += std::uniform_real_distribution<float>(-event->pitchJitter, event->pitchJitter)(system.random);
    if (event->streamed) {
        alSourcei(instance.source, AL_BUFFER, 0);
        instance.streaming = StartStream(system.output, *event, instance.source);
        if (!instance.streaming) {
            // The file changed under the bank: the event plays silence from now on, as a missing sample does.
            event->streamed = false;
            event->buffer = SilentBuffer();
        }
    }
    if (!instance.streaming)
        alSourcei(instance.source, AL_BUFFER, static_cast<ALint>(event->buffer));
    // A ring loops by reading on from the loop start; the source itself only plays what is queued.
    alSourcei(instance.source, AL_LOOPING, event->loop && !instance.streaming ? AL_TRUE : AL_FALSE);
    alSourcef(instance.source, AL_PITCH, pitch);
    for (size_t i = 0; i < event->parameters.size(); ++i)
        instance.effective[i] = Normalised(event->parameters[i], instance.target[i]);
    ApplyMix(system, instance, *event);
    instance.phase = Phase::Playing;
    instance.startSerial = ++system.startSerial;
    // under a paused master group the voice waits in its initial state until the group resumes
    if (!system.paused)
        alSourcePlay(instance.source);
    return ResultCode::Ok;
}

void StopVoice(SystemRecord& system, InstanceRecord& instance)
{
    if (instance.source) {
        if (instance.streaming) {
            EndStream(system.output, instance.source);
            instance.streaming = false;
        }
        alSourceStop(instance.source);
        alSourcei(instance.source, AL_BUFFER, 0);
        system.freeSources.push_back(instance.source);
        instance.source = 0;
    }
    if (instance.phase == Phase::Playing)
        instance.phase = Phase::Stopped;
}

void ApplyMix(SystemRecord& system, InstanceRecord& instance, const EventRecord& event)
{
    instance.mixDirty = false;
    if (!instance.source)
        return;
    float gain = event.volume * BusGain(system, event.bus);
    float parameterGain = 1.0f, highGain = 1.0f;
    for (size_t i = 0; i < event.parameters.size(); ++i) {
        const ParameterRecord& parameter = event.parameters[i];
        float value = instance.effective[i];
        // Scales in decibels: gainDb of -20 at value 0.5 is -10 dB, a factor of about 0.316.
        // Several parameters multiply.
        parameterGain *= std::pow(10.0f, parameter.gainDb * value / 20.0f);
        if (parameter.lowpassHz > 0.0f)
            highGain *= std::pow(parameter.lowpassGainHF, value);
    }
    Output& output = system.output;
    if (output.efx && !event.parameters.empty()) {
        // EFX accepts filter gains from 0 to 1 only, hence the clamps.
        alFilterf(output.filter, AL_LOWPASS_GAIN, std::clamp(parameterGain, 0.0f, 1.0f));
        alFilterf(output.filter, AL_LOWPASS_GAINHF, std::clamp(highGain, 0.0f, 1.0f));
        // Attach only after both gains are set: later changes to the shared filter do not reach
        // this source.
        alSourcei(instance.source, AL_DIRECT_FILTER, static_cast<ALint>(output.filter));
    } else {
        gain *= parameterGain;
        // A reused source may still carry the filter of the event it played before.
        if (output.efx)
            alSourcei(instance.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    }
    alSourcef(instance.source, AL_GAIN, std::min(gain, kMaxSourceGain));
}

void UpdateInstances(SystemRecord& system, double seconds)
{
    Registry& objects = Objects();
    // Survivors are moved to the front of the list in place, and the resize below cuts off the
    // rest, stale ids included.
    size_t kept = 0;
    for (size_t i = 0; i < system.instances.size(); ++i) {
        HandleId id = system.instances[i];
        InstanceRecord* instance = objects.instances.find(id);
        if (!instance)
            continue;
        EventRecord* event = objects.events.find(instance->event);
        // Retiring comes before easing, so a voice that just ended counts as silent and its
        // parameters jump to their goals.
        if (instance->source && !system.paused && SourceState(instance->source) == AL_STOPPED)
            StopVoice(system, *instance);
        if (event && Ease(*instance, *event, seconds))
            instance->mixDirty = true;
        if (event && (instance->mixDirty || system.mixDirty))
            ApplyMix(system, *instance, *event);
        // Checked after retiring, so a released instance is freed in the same update that finds
        // its sound ended.
        if (instance->releaseRequested && instance->phase != Phase::Playing) {
            objects.instances.remove(id);
            continue;
        }
        system.instances[kept++] = id;
    }
    system.instances.resize(kept);
    // Cleared only after the loop, so that every instance sees a system-wide change.
    system.mixDirty = false;
}

// The id stays in system.instances; the next update drops it when the lookup fails.
void FreeInstance(SystemRecord& system, HandleId instanceId)
{
    InstanceRecord* instance = Objects().instances.find(instanceId);
    if (!instance)
        return;
    StopVoice(system, *instance);
    Objects().instances.remove(instanceId);
}

void SetAllPaused(SystemRecord& system, bool paused)
{
    system.paused = paused;
    SetStreamsPaused(system.output, paused);
    for (HandleId id : system.instances) {
        InstanceRecord* instance = Objects().instances.find(id);
        if (!instance || !instance->source)
            continue;
        ALint state = SourceState(instance->source);
        if (paused && state == AL_PLAYING)
            alSourcePause(instance->source);
        else if (!paused && (state == AL_PAUSED || state == AL_INITIAL))
            alSourcePlay(instance->source);
    }
}

}  // namespace Studio::Detail
