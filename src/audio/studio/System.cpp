// The studio system: creation, output, bank loading, lookups by path, the frame update and release;
// with it the low-level side and its master group.
#include "audio/studio/StudioInternal.h"

#include <cstring>

namespace Studio {
namespace Detail {

Registry& Objects()
{
    // Built on the first call, so code that runs before main can use it. Every system keeps its
    // records in these same pools.
    static Registry registry;
    return registry;
}

// OpenAL calls act on whichever context is current, so with two systems alive, work that skipped
// this lookup could reach the other one's sources.
SystemRecord* LiveSystem(HandleId system)
{
    SystemRecord* record = Objects().systems.find(system);
    if (record)
        MakeCurrent(record->output);
    return record;
}

}  // namespace Detail

using namespace Detail;

namespace {

bool Valid(const char* path) { return path && *path; }

// failure is written even when the system is found, and then holds ErrNotInitialized, so callers
// may read it only after a null return.
SystemRecord* InitializedSystem(HandleId id, Result* failure)
{
    SystemRecord* system = LiveSystem(id);
    *failure = !system ? ResultCode::ErrInvalidHandle : ResultCode::ErrNotInitialized;
    return system && system->initialized ? system : nullptr;
}

}  // namespace

Result System::create(System* system, unsigned headerVersion)
{
    if (!system)
        return ResultCode::ErrInvalidParam;
    *system = System{};
    if (headerVersion != kHeaderVersion)
        return ResultCode::ErrHeaderMismatch;
    system->id = Objects().systems.add(SystemRecord{});
    SystemRecord* record = Objects().systems.find(system->id);
    // The root bus exists before any bank is loaded because BusGain falls back to it for a bus
    // that is gone and uses the record without a null check. It needs no parent: the walk ends
    // when it reaches this handle.
    BusRecord root;
    root.system = system->id;
    root.path = "bus:/";
    record->rootBus = Objects().buses.add(root);
    return ResultCode::Ok;
}

Result System::getLowLevelSystem(CoreSystem* core) const
{
    if (!core)
        return ResultCode::ErrInvalidParam;
    *core = CoreSystem{};
    if (!LiveSystem(id))
        return ResultCode::ErrInvalidHandle;
    // The core handle is the same id in another type, so it goes stale together with the system.
    // It can be had before initialize.
    core->id = id;
    return ResultCode::Ok;
}

Result System::initialize(int maxChannels, unsigned, unsigned, const OutputOptions* output) const
{
    SystemRecord* system = LiveSystem(id);
    if (!system)
        return ResultCode::ErrInvalidHandle;
    if (system->initialized)
        return ResultCode::ErrInitialized;
    if (maxChannels <= 0)
        return ResultCode::ErrInvalidParam;
    // On failure initialized stays false, so a later call is not turned away with ErrInitialized.
    Result result = OpenOutput(system->output, maxChannels, output);
    if (result != ResultCode::Ok)
        return result;
    system->initialized = true;
    system->maxChannels = maxChannels;
    system->streamAboveBytes = output ? output->streamAboveBytes : OutputOptions{}.streamAboveBytes;
    // StartVoice draws its pitch jitter from this generator, so the same seed and the same order
    // of starts give the same pitches.
    system->random.seed(output ? output->randomSeed : OutputOptions{}.randomSeed);
    system->lastUpdate = std::chrono::steady_clock::now();
    return ResultCode::Ok;
}

Result System::loadBankFile(const char* path, unsigned, Bank* bank) const
{
    if (!bank)
        return ResultCode::ErrInvalidParam;
    *bank = Bank{};
    Result result;
    if (!InitializedSystem(id, &result))
        return result;
    if (!Valid(path))
        return ResultCode::ErrInvalidString;
    return ReadBankFile(id, path, &bank->id);
}

Result System::getEvent(const char* path, EventDescription* event) const
{
    if (!event)
        return ResultCode::ErrInvalidParam;
    *event = EventDescription{};
    Result result;
    SystemRecord* system = InitializedSystem(id, &result);
    if (!system)
        return result;
    if (!Valid(path))
        return ResultCode::ErrInvalidString;
    auto found = system->events.find(path);
    if (found == system->events.end())
        return ResultCode::ErrEventNotFound;
    event->id = found->second;
    return ResultCode::Ok;
}

Result System::getBus(const char* path, Bus* bus) const
{
    if (!bus)
        return ResultCode::ErrInvalidParam;
    *bus = Bus{};
    Result result;
    SystemRecord* system = InitializedSystem(id, &result);
    if (!system)
        return result;
    if (!Valid(path))
        return ResultCode::ErrInvalidString;
    // Until a bank lists the root, rootPublished is false and the path goes through the map like
    // any other.
    if (std::strcmp(path, "bus:/") == 0 && system->rootPublished) {
        bus->id = system->rootBus;
        return ResultCode::Ok;
    }
    auto found = system->buses.find(path);
    // A missing bus gives the same result code as a missing event.
    if (found == system->buses.end())
        return ResultCode::ErrEventNotFound;
    bus->id = found->second;
    return ResultCode::Ok;
}

Result System::update() const
{
    Result result;
    SystemRecord* system = InitializedSystem(id, &result);
    if (!system)
        return result;
    // The clock goes first: self-rendered output mixes here, so the voices have moved on before
    // their states are polled.
    const double seconds = AdvanceClock(*system);
    // Before the voices are polled for their end: a ring that ran dry on the card plays on.
    RefillStreams(*system->output.streams);
    // The seconds drive the parameter easing: with an easeUp of 0.5, an update of 0.1 s raises a
    // sounding voice's value by at most 0.2 of its range.
    UpdateInstances(*system, seconds);
    return ResultCode::Ok;
}

Result System::release() const
{
    SystemRecord* system = LiveSystem(id);
    if (!system)
        return ResultCode::ErrInvalidHandle;
    // The loop ends only because unloading a bank also takes it off this list.
    while (!system->banks.empty())
        UnloadBankRecords(system->banks.back());
    // FreeInstance removes the pool record but leaves this list alone, so iterating over it is
    // sound. It also hands the voice's source to freeSources, which is why the sources are deleted
    // afterwards.
    for (HandleId instance : system->instances)
        FreeInstance(*system, instance);
    if (!system->freeSources.empty())
        alDeleteSources(static_cast<ALsizei>(system->freeSources.size()), system->freeSources.data());
    // Closing comes after the deletion above, which still needs the context. The system record
    // goes last, since the steps before it read from it.
    CloseOutput(system->output);
    Objects().buses.remove(system->rootBus);
    Objects().systems.remove(id);
    return ResultCode::Ok;
}

Result System::renderLoopback(float* out, int frames) const
{
    Result result;
    SystemRecord* system = InitializedSystem(id, &result);
    if (!system)
        return result;
    if (!system->output.loopback || !out || frames < 0)
        return ResultCode::ErrInvalidParam;
    RenderMix(system->output, out, frames);
    // Mixed frames are the clock here: 480 frames at 48000 Hz fill 960 floats and add 0.01 s for
    // the next update.
    system->renderedSeconds += static_cast<double>(frames) / system->output.sampleRate;
    return ResultCode::Ok;
}

Result System::getSampleMemory(std::int64_t* whole, std::int64_t* streaming) const
{
    if (!whole || !streaming)
        return ResultCode::ErrInvalidParam;
    *whole = *streaming = 0;
    Result result;
    SystemRecord* system = InitializedSystem(id, &result);
    if (!system)
        return result;
    for (const auto& entry : system->events) {
        const EventRecord* event = Objects().events.find(entry.second);
        // Stays 0 for an event without a whole-sample buffer, such as one that streams or is not
        // loaded yet.
        ALint size = 0;
        if (event && event->buffer)
            alGetBufferi(event->buffer, AL_SIZE, &size);
        *whole += size;
    }
    *streaming = StreamingBytes(system->output);
    return ResultCode::Ok;
}

bool System::isValid() const { return LiveSystem(id) != nullptr; }

Result CoreSystem::getMasterChannelGroup(ChannelGroup* group) const
{
    if (!group)
        return ResultCode::ErrInvalidParam;
    *group = ChannelGroup{};
    SystemRecord* system = LiveSystem(id);
    if (!system)
        return ResultCode::ErrInvalidHandle;
    // Unlike the core handle, the group is given out only after initialize.
    if (!system->initialized)
        return ResultCode::ErrNotInitialized;
    group->id = id;
    return ResultCode::Ok;
}

bool CoreSystem::isValid() const { return LiveSystem(id) != nullptr; }

Result ChannelGroup::getPaused(bool* paused) const
{
    if (!paused)
        return ResultCode::ErrInvalidParam;
    SystemRecord* system = LiveSystem(id);
    if (!system)
        return ResultCode::ErrInvalidHandle;
    *paused = system->paused;
    return ResultCode::Ok;
}

Result ChannelGroup::setPaused(bool paused) const
{
    SystemRecord* system = LiveSystem(id);
    if (!system)
        return ResultCode::ErrInvalidHandle;
    // Pausing holds back later starts too: StartVoice leaves their sources in the initial state,
    // and resuming plays those along with the paused ones.
    SetAllPaused(*system, paused);
    return ResultCode::Ok;
}

bool ChannelGroup::isValid() const { return LiveSystem(id) != nullptr; }

}  // namespace Studio
