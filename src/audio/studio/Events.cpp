// Event descriptions, their instances and the instances' parameters.
#include "audio/studio/StudioInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Studio {

using namespace Detail;

namespace {

// Exact, case-sensitive match. Of two parameters with the same name, the first is found and the
// second can be reached only by index. The result also indexes an instance's target list, which
// runs parallel to the event's parameters; -1 means no such name.
int FindParameter(const EventRecord& event, const char* name)
{
    for (size_t i = 0; i < event.parameters.size(); ++i) {
        if (event.parameters[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// An instance with its event and system, or null when any of them is gone.
InstanceRecord* LiveInstance(HandleId id, EventRecord** event, SystemRecord** system)
{
    InstanceRecord* instance = FindLive(Objects().instances, id, system);
    *event = instance ? Objects().events.find(instance->event) : nullptr;
    // A live instance whose event is gone counts as gone too, so callers that get a non-null
    // result may use *event without a test of its own.
    return *event ? instance : nullptr;
}

}  // namespace

namespace Detail {

// Copies as much text as fits and always terminates what it writes. With "event:/a" (8 characters)
// and size 5, out gets "even", *retrieved becomes 9 and the result is ErrTruncated.
Result CopyString(const std::string& text, char* out, int size, int* retrieved)
{
    // Set before the buffer is looked at, and counted with the terminator, so a caller can pass a
    // null buffer, learn the size it needs and call again.
    if (retrieved)
        *retrieved = static_cast<int>(text.size()) + 1;
    if (!out || size <= 0)
        return retrieved ? ResultCode::Ok : ResultCode::ErrInvalidParam;
    // Size is at least 1 here, so the subtraction cannot wrap; a size of 1 leaves room for the
    // terminator alone.
    size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), copied);
    out[copied] = '\0';
    return copied < text.size() ? ResultCode::ErrTruncated : ResultCode::Ok;
}

}  // namespace Detail

// Makes the record only; sound begins with start(). The caller's handle is cleared before the
// lookup, so it is never left naming an older instance after a failure.
Result EventDescription::createInstance(EventInstance* instance) const
{
    if (!instance)
        return ResultCode::ErrInvalidParam;
    *instance = EventInstance{};
    SystemRecord* system = nullptr;
    EventRecord* event = FindLive(Objects().events, id, &system);
    if (!event)
        return ResultCode::ErrInvalidHandle;
    InstanceRecord record;
    record.system = event->system;
    record.event = id;
    // Both lists get one entry per parameter, in the event's order. The getters and setters index
    // them by parameter number without a bounds check, so the lengths must stay equal.
    for (const ParameterRecord& parameter : event->parameters) {
        record.target.push_back(parameter.defaultValue);
        record.effective.push_back(0.0f);
    }
    instance->id = Objects().instances.add(std::move(record));
    // The system's list is what releaseAllInstances, getInstanceCount and the bank unload walk; an
    // instance left out of it would be missed by all three.
    system->instances.push_back(instance->id);
    return ResultCode::Ok;
}

// Frees every instance of the event at once, playing or not, whereas EventInstance::release only
// marks one.
Result EventDescription::releaseAllInstances() const
{
    SystemRecord* system = nullptr;
    if (!FindLive(Objects().events, id, &system))
        return ResultCode::ErrInvalidHandle;
    for (HandleId instanceId : system->instances) {
        InstanceRecord* instance = Objects().instances.find(instanceId);
        // The list can hold ids whose record no longer exists, hence the null test before the
        // event is compared.
        if (instance && instance->event == id)
            FreeInstance(*system, instanceId);
    }
    return ResultCode::Ok;
}

// Counts instances that still have a record, so stopped ones and those marked for release but not
// yet freed are included.
Result EventDescription::getInstanceCount(int* count) const
{
    if (!count)
        return ResultCode::ErrInvalidParam;
    *count = 0;
    SystemRecord* system = nullptr;
    if (!FindLive(Objects().events, id, &system))
        return ResultCode::ErrInvalidHandle;
    for (HandleId instanceId : system->instances) {
        InstanceRecord* instance = Objects().instances.find(instanceId);
        *count += instance && instance->event == id;
    }
    return ResultCode::Ok;
}

// On a dead handle neither path nor retrieved is written, so the result must be checked before the
// buffer is read.
Result EventDescription::getPath(char* path, int size, int* retrieved) const
{
    SystemRecord* system = nullptr;
    EventRecord* event = FindLive(Objects().events, id, &system);
    if (!event)
        return ResultCode::ErrInvalidHandle;
    return CopyString(event->path, path, size, retrieved);
}

bool EventDescription::isValid() const
{
    SystemRecord* system = nullptr;
    return FindLive(Objects().events, id, &system) != nullptr;
}

Result EventInstance::start() const
{
    EventRecord* event;
    SystemRecord* system;
    if (!LiveInstance(id, &event, &system))
        return ResultCode::ErrInvalidHandle;
    return StartVoice(*system, id);
}

Result EventInstance::stop(StopMode) const
{
    EventRecord* event;
    SystemRecord* system;
    InstanceRecord* instance = LiveInstance(id, &event, &system);
    if (!instance)
        return ResultCode::ErrInvalidHandle;
    // There are no fades in this layer: both modes cut at once.
    StopVoice(*system, *instance);
    return ResultCode::Ok;
}

Result EventInstance::release() const
{
    EventRecord* event;
    SystemRecord* system;
    InstanceRecord* instance = LiveInstance(id, &event, &system);
    if (!instance)
        return ResultCode::ErrInvalidHandle;
    // Only sets a mark: the voice is not stopped here and the handle stays valid after this call.
    // Repeating it changes nothing.
    instance->releaseRequested = true;
    return ResultCode::Ok;
}

Result EventInstance::getParameterCount(int* count) const
{
    if (!count)
        return ResultCode::ErrInvalidParam;
    *count = 0;
    EventRecord* event;
    SystemRecord* system;
    if (!LiveInstance(id, &event, &system))
        return ResultCode::ErrInvalidHandle;
    *count = static_cast<int>(event->parameters.size());
    return ResultCode::Ok;
}

Result EventInstance::getParameterByIndex(int index, ParameterInstance* parameter) const
{
    if (!parameter)
        return ResultCode::ErrInvalidParam;
    *parameter = ParameterInstance{};
    EventRecord* event;
    SystemRecord* system;
    if (!LiveInstance(id, &event, &system))
        return ResultCode::ErrInvalidHandle;
    if (index < 0 || index >= static_cast<int>(event->parameters.size()))
        return ResultCode::ErrInvalidParam;
    // Keeps the id and number instead of a pointer, so each later use looks the instance up again
    // and notices when it is gone.
    parameter->instance = id;
    parameter->index = index;
    return ResultCode::Ok;
}

// Reports the target, which is the default or the last value set after clamping, not the separate
// effective value.
Result EventInstance::getParameterValue(const char* name, float* value) const
{
    if (!value)
        return ResultCode::ErrInvalidParam;
    *value = 0.0f;
    EventRecord* event;
    SystemRecord* system;
    InstanceRecord* instance = LiveInstance(id, &event, &system);
    if (!instance)
        return ResultCode::ErrInvalidHandle;
    // Comparing a std::string with a null pointer is undefined, so this must come before
    // FindParameter.
    if (!name)
        return ResultCode::ErrInvalidString;
    int index = FindParameter(*event, name);
    if (index < 0)
        return ResultCode::ErrEventNotFound;
    *value = instance->target[index];
    return ResultCode::Ok;
}

Result EventInstance::setParameterValue(const char* name, float value) const
{
    EventRecord* event;
    SystemRecord* system;
    InstanceRecord* instance = LiveInstance(id, &event, &system);
    if (!instance)
        return ResultCode::ErrInvalidHandle;
    if (!name)
        return ResultCode::ErrInvalidString;
    // NaN would pass through std::clamp unchanged, because every comparison with it is false.
    // Infinities are refused too, not clamped to a limit.
    if (!std::isfinite(value))
        return ResultCode::ErrInvalidFloat;
    int index = FindParameter(*event, name);
    if (index < 0)
        return ResultCode::ErrEventNotFound;
    const ParameterRecord& parameter = event->parameters[index];
    // A bank may give a minimum above its maximum, and std::clamp needs its limits in order. With
    // minimum 1 and maximum 0, a value of 1.5 is held to the range 0 to 1 and stored as 1.
    instance->target[index] = std::clamp(value, std::min(parameter.minimum, parameter.maximum),
                                         std::max(parameter.minimum, parameter.maximum));
    return ResultCode::Ok;
}

Result EventInstance::getPlaybackState(PlaybackState* state) const
{
    if (!state)
        return ResultCode::ErrInvalidParam;
    *state = PlaybackState::Stopped;
    EventRecord* event;
    SystemRecord* system;
    InstanceRecord* instance = LiveInstance(id, &event, &system);
    if (!instance)
        return ResultCode::ErrInvalidHandle;
    // Every phase other than Playing is reported as Stopped.
    if (instance->phase == Phase::Playing)
        *state = PlaybackState::Playing;
    return ResultCode::Ok;
}

bool EventInstance::isValid() const
{
    EventRecord* event;
    SystemRecord* system;
    return LiveInstance(id, &event, &system) != nullptr;
}

Result ParameterInstance::getDescription(ParameterDescription* description) const
{
    if (!description)
        return ResultCode::ErrInvalidParam;
    *description = ParameterDescription{};
    EventRecord* event;
    SystemRecord* system;
    // A default-made or stale parameter handle ends here, and a bad index counts as an invalid
    // handle, not as a bad argument.
    if (!LiveInstance(instance, &event, &system) || index < 0 || index >= static_cast<int>(event->parameters.size()))
        return ResultCode::ErrInvalidHandle;
    const ParameterRecord& parameter = event->parameters[index];
    // Borrowed from the event record: the pointer is good only while that record exists, so copy
    // the name if it must outlast the bank.
    description->name = parameter.name.c_str();
    description->index = index;
    description->minimum = parameter.minimum;
    description->maximum = parameter.maximum;
    description->defaultValue = parameter.defaultValue;
    return ResultCode::Ok;
}

bool ParameterInstance::isValid() const
{
    ParameterDescription description;
    // Runs the same checks as a real query and drops the answer, so the two cannot disagree on
    // what is valid.
    return getDescription(&description) == ResultCode::Ok;
}

}  // namespace Studio
