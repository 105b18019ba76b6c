// Records behind the studio handles, shared by the files of the layer. Not for use outside src/audio/studio/.
#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "audio/studio/MasterLimiter.h"
#include "audio/studio/SlotPool.h"
#include "audio/studio/Studio.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Studio::Detail {

struct ParameterRecord {
    std::string name;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
    float lowpassHz = 0.0f;      // 0: no filtering
    float lowpassGainHF = 1.0f;  // EFX high-frequency gain at the top of the range
    float gainDb = 0.0f;         // gain at the top of the range
    float easeUp = 0.0f, easeDown = 0.0f;
};

struct EventRecord {
    HandleId system, bank, bus;
    std::string path;
    std::string samplePath;  // resolved against the bank's folder
    bool loop = false;
    int loopStart = 0;
    float volume = 1.0f;
    int maxVoices = 0;
    float pitchJitter = 0.0f;
    std::vector<ParameterRecord> parameters;
    ALuint buffer = 0;  // the whole sample; 0 while it is streamed
    bool sampleTried = false;
    // A long sample plays from its file through a ring per voice; what its file held when the bank's sample
    // data was loaded, so that a voice can tell a changed file.
    bool streamed = false;
    int channels = 0, sampleRate = 0;
    std::int64_t frames = 0;
};

// The ring of a streaming voice: kStreamBuffers buffers of kStreamBufferFrames frames. Every mix is cut into
// pieces of kStreamMixFrames with the rings topped up before each, so that a voice at the highest pitch still
// finds whole buffers queued ahead of what it plays.
constexpr int kStreamBuffers = 4;
constexpr int kStreamBufferFrames = 4096;
constexpr int kStreamMixFrames = 1024;

enum class Phase { Idle, Playing, Stopped };

struct InstanceRecord {
    HandleId system, event;
    Phase phase = Phase::Idle;
    bool releaseRequested = false;
    ALuint source = 0;
    bool streaming = false;  // the source plays a ring fed from the sample's file
    std::uint64_t startSerial = 0;
    std::vector<float> target;     // per parameter, as set
    std::vector<float> effective;  // per parameter, normalised 0..1 and eased towards target
    bool mixDirty = true;
};

struct BusRecord {
    HandleId system, bank, parent;
    std::string path;
    float volume = 1.0f;
    float level = 1.0f;  // the player's, set through Bus::setVolume
    bool mute = false;
};

struct BankRecord {
    HandleId system;
    std::string label;
    std::vector<std::string> strings;
    std::vector<HandleId> events;
    std::vector<HandleId> buses;
    bool publishesRoot = false;
    bool samplesLoaded = false;
};

struct CardStream;
struct StreamSet;

struct Output {
    ALCdevice* device = nullptr;  // the device every source plays on; a loopback device unless the fallback
    ALCcontext* context = nullptr;
    bool loopback = false;    // a test pulls the mix through renderLoopback
    bool selfRender = false;  // no device: the layer mixes into a scratch buffer to keep time moving
    // A sound card: a thread of the layer's own pulls the mix from the loopback device through the master
    // limiter and streams it to the card.
    std::shared_ptr<CardStream> card;
    // The streaming voices, topped up by whichever thread mixes (and by the update); shared with the card.
    std::shared_ptr<StreamSet> streams;
    int sampleRate = 48000;
    bool efx = false;
    ALuint filter = 0;  // one scratch filter: attaching copies its settings into the source
    std::vector<float> scratch;
    MasterLimiter limiter;  // every mix that leaves the layer passes through it
};

struct SystemRecord {
    bool initialized = false;
    Output output;
    int maxChannels = 0;
    std::int64_t streamAboveBytes = OutputOptions{}.streamAboveBytes;
    HandleId rootBus;  // "bus:/", always present for mixing; published by the bank that lists it
    bool rootPublished = false;
    std::map<std::string, HandleId> events, buses;
    std::vector<HandleId> banks;
    std::vector<HandleId> instances;
    std::vector<ALuint> freeSources;
    int sourceCount = 0;
    bool paused = false;
    bool mixDirty = false;
    std::uint64_t startSerial = 0;
    std::mt19937 random;
    double renderedSeconds = 0.0;  // loopback time not yet consumed by update
    std::chrono::steady_clock::time_point lastUpdate;
};

struct Registry {
    SlotPool<SystemRecord> systems;
    SlotPool<BankRecord> banks;
    SlotPool<EventRecord> events;
    SlotPool<InstanceRecord> instances;
    SlotPool<BusRecord> buses;
};

Registry& Objects();

// The system of an object, or null when the object or its system is gone; makes its context current.
SystemRecord* LiveSystem(HandleId system);

// The record behind a handle together with its live system, or null for a stale or never-set handle.
template <class T>
T* FindLive(SlotPool<T>& pool, HandleId id, SystemRecord** system)
{
    T* record = pool.find(id);
    if (!record)
        return nullptr;
    *system = LiveSystem(record->system);
    return *system ? record : nullptr;
}

// Copies text into a caller's buffer, cut to fit (ErrTruncated); retrieved gets the full length with terminator.
Result CopyString(const std::string& text, char* out, int size, int* retrieved);

// Output.cpp
Result OpenOutput(Output& output, int maxChannels, const OutputOptions* options);
void CloseOutput(Output& output);
void MakeCurrent(const Output& output);
// Mixes `frames` stereo float frames of the loopback device through the master limiter.
void RenderMix(Output& output, float* out, int frames);
// Seconds of mix that passed since the last call; self-rendered output mixes them here.
double AdvanceClock(SystemRecord& system);

// BankFile.cpp
Result ReadBankFile(HandleId systemId, const char* path, HandleId* bankId);
Result LoadEventSample(EventRecord& event);
void UnloadBankRecords(HandleId bankId);
// A short buffer of silence: what an event plays whose sample cannot be had.
ALuint SilentBuffer();

// Streams.cpp. Each call makes its own use of the set's lock; the output's context must be current.
std::shared_ptr<StreamSet> MakeStreamSet();
// Opens the event's file again and queues the start of its ring on the source; false (with one line said)
// when the file no longer holds what it held at load.
bool StartStream(Output& output, const EventRecord& event, ALuint source);
// Stops the source and takes its ring away.
void EndStream(Output& output, ALuint source);
// Requeues every ring buffer its voice has played, with the frames that follow.
void RefillStreams(StreamSet& streams);
void SetStreamsPaused(Output& output, bool paused);
std::int64_t StreamingBytes(Output& output);

// Voices.cpp
Result StartVoice(SystemRecord& system, HandleId instanceId);
void StopVoice(SystemRecord& system, InstanceRecord& instance);
void ApplyMix(SystemRecord& system, InstanceRecord& instance, const EventRecord& event);
void UpdateInstances(SystemRecord& system, double seconds);
void FreeInstance(SystemRecord& system, HandleId instanceId);
void SetAllPaused(SystemRecord& system, bool paused);

}  // namespace Studio::Detail
