// Our audio runtime: banks of events played through OpenAL Soft, with buses, parameters and a master group.
//
// Every object is reached through a small value handle (a slot index and a generation), so a handle that was
// never set, a stale instance or an object of a released bank answers ErrInvalidHandle instead of crashing.
// Every operation returns a result code (0 = success); the codes and their texts are those of the table
// printed by the game's Audio_Check.
#pragma once

#include <cstdint>

namespace Studio {

using Result = int;

namespace ResultCode {
enum : int {
    Ok = 0,
    ErrChannelAlloc = 2,        // no free voice to start an instance on
    ErrFileBad = 13,            // a bank file that is not a readable bank
    ErrFileNotFound = 18,       // a bank or sample file that does not exist
    ErrFormat = 19,             // a sample file that cannot be decoded
    ErrHeaderMismatch = 20,     // create with another header version
    ErrInitialized = 27,        // initialize called twice
    ErrInvalidFloat = 29,       // NaN or infinite parameter value
    ErrInvalidHandle = 30,      // unset, stale or released handle
    ErrInvalidParam = 31,       // null out-pointer, bad index, bad argument
    ErrOutputInit = 51,         // no output device and no fallback
    ErrTruncated = 65,          // a string cut to the caller's buffer
    ErrBankAlreadyLoaded = 70,  // a bank with the same label is loaded
    ErrEventNotFound = 74,      // unknown event, bus or parameter name
    ErrNotInitialized = 75,     // studio call before initialize
    ErrInvalidString = 77,      // null or empty path
};
}

// The only header version this layer accepts.
constexpr unsigned kHeaderVersion = 0x00010812;

// A slot index and its generation; generation 0 is the never-set handle.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};
inline bool operator==(HandleId a, HandleId b) { return a.index == b.index && a.generation == b.generation; }
inline bool operator!=(HandleId a, HandleId b) { return !(a == b); }

enum class StopMode : int { AllowFadeOut = 0, Immediate = 1 };
enum class PlaybackState : int { Playing = 0, Stopped = 2 };

// Where the output goes. The game passes none (the default device, with a silent fallback); tests open a
// loopback device and pull the mix themselves with System::renderLoopback.
struct OutputOptions {
    bool loopback = false;
    int sampleRate = 48000;
    std::uint32_t randomSeed = 0x5eed;  // pitch jitter draws
    // A sample whose 16-bit PCM is larger than this is streamed from its file through a small ring of
    // buffers per playing voice instead of being held whole; below 0 every sample is held whole.
    std::int64_t streamAboveBytes = 1 << 20;
};

struct ParameterDescription {
    const char* name = nullptr;  // valid while the event's bank is loaded
    int index = 0;
    float minimum = 0.0f, maximum = 1.0f, defaultValue = 0.0f;
};

class EventInstance;

class ParameterInstance {
public:
    Result getDescription(ParameterDescription* description) const;
    bool isValid() const;
    HandleId instance;
    int index = -1;
};

class EventInstance {
public:
    Result start() const;
    Result stop(StopMode mode) const;
    // The instance frees itself once it is stopped or its sound has ended; until then the handle stays valid.
    Result release() const;
    Result getParameterCount(int* count) const;
    Result getParameterByIndex(int index, ParameterInstance* parameter) const;
    Result getParameterValue(const char* name, float* value) const;  // the value last set, not the eased one
    Result setParameterValue(const char* name, float value) const;   // clamped to the parameter's range
    Result getPlaybackState(PlaybackState* state) const;
    bool isValid() const;
    HandleId id;
};

class EventDescription {
public:
    Result createInstance(EventInstance* instance) const;
    Result releaseAllInstances() const;  // stops and frees every instance at once
    Result getInstanceCount(int* count) const;
    Result getPath(char* path, int size, int* retrieved) const;
    bool isValid() const;
    HandleId id;
};

class Bank {
public:
    Result loadSampleData() const;
    Result getStringCount(int* count) const;
    // Copies entry `index` into path (at most size - 1 characters and a terminator); a cut path gives ErrTruncated.
    Result getStringInfo(int index, char* path, int size, int* retrieved) const;
    Result unload() const;
    bool isValid() const;
    HandleId id;
};

class Bus {
public:
    Result getMute(bool* mute) const;
    Result setMute(bool mute) const;
    // The player's level for the bus, 0 to 1, over the volume its bank gives it; 1 at load.
    Result getVolume(float* volume) const;
    Result setVolume(float volume) const;
    bool isValid() const;
    HandleId id;
};

class ChannelGroup {
public:
    Result getPaused(bool* paused) const;
    Result setPaused(bool paused) const;  // pauses every voice, the ones started later included
    bool isValid() const;
    HandleId id;
};

// The low-level side of a studio system: only its master group is offered.
class CoreSystem {
public:
    Result getMasterChannelGroup(ChannelGroup* group) const;
    bool isValid() const;
    HandleId id;
};

class System {
public:
    static Result create(System* system, unsigned headerVersion = kHeaderVersion);
    Result getLowLevelSystem(CoreSystem* core) const;
    // maxChannels caps the voices playing at once; output null means the default device.
    Result initialize(int maxChannels, unsigned studioFlags, unsigned lowLevelFlags,
                      const OutputOptions* output = nullptr) const;
    // Reads the bank's events and buses; a bad record or an unknown bus is skipped or rerouted and reported
    // in the result, and the rest of the bank still loads.
    Result loadBankFile(const char* path, unsigned flags, Bank* bank) const;
    Result getEvent(const char* path, EventDescription* event) const;
    Result getBus(const char* path, Bus* bus) const;
    // Once per frame: retires ended voices, frees released instances and eases parameters.
    Result update() const;
    Result release() const;  // unloads every bank and frees every handle of this system
    // Loopback output only: mixes `frames` stereo float frames into out (interleaved, 2 * frames floats).
    Result renderLoopback(float* out, int frames) const;
    // Bytes of sample data the output holds: whole samples, and the rings of the voices streaming now.
    Result getSampleMemory(std::int64_t* whole, std::int64_t* streaming) const;
    bool isValid() const;
    HandleId id;
};

}  // namespace Studio
