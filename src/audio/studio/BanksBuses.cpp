// Bank handles (sample data, the strings table, unloading) and bus handles (mute).
#include "audio/studio/StudioInternal.h"

namespace Studio {

using namespace Detail;

Result Bank::loadSampleData() const
{
    SystemRecord* system = nullptr;
    BankRecord* bank = FindLive(Objects().banks, id, &system);
    if (!bank)
        return ResultCode::ErrInvalidHandle;
    if (bank->samplesLoaded)
        return ResultCode::Ok;  // already resident
    bank->samplesLoaded = true;
    // One missing or broken sample does not keep the others out; the first failure is the result.
    Result result = ResultCode::Ok;
    for (HandleId eventId : bank->events) {
        Result loaded = LoadEventSample(*Objects().events.find(eventId));
        if (result == ResultCode::Ok)
            result = loaded;
    }
    return result;
}

Result Bank::getStringCount(int* count) const
{
    if (!count)
        return ResultCode::ErrInvalidParam;
    *count = 0;
    SystemRecord* system = nullptr;
    BankRecord* bank = FindLive(Objects().banks, id, &system);
    if (!bank)
        return ResultCode::ErrInvalidHandle;
    *count = static_cast<int>(bank->strings.size());
    return ResultCode::Ok;
}

// Valid indices run from 0 to one below getStringCount. A path that does not fit is cut and gives
// ErrTruncated.
Result Bank::getStringInfo(int index, char* path, int size, int* retrieved) const
{
    // Cleared before any check, so a caller that ignores the result reads an empty text, not old
    // buffer contents.
    if (path && size > 0)
        path[0] = '\0';
    SystemRecord* system = nullptr;
    BankRecord* bank = FindLive(Objects().banks, id, &system);
    if (!bank)
        return ResultCode::ErrInvalidHandle;
    if (index < 0 || index >= static_cast<int>(bank->strings.size()))
        return ResultCode::ErrInvalidParam;
    return CopyString(bank->strings[index], path, size, retrieved);
}

Result Bank::unload() const
{
    SystemRecord* system = nullptr;
    if (!FindLive(Objects().banks, id, &system))
        return ResultCode::ErrInvalidHandle;
    // The handle keeps its id, but from here on isValid returns false for it.
    UnloadBankRecords(id);
    return ResultCode::Ok;
}

bool Bank::isValid() const
{
    SystemRecord* system = nullptr;
    return FindLive(Objects().banks, id, &system) != nullptr;
}

namespace {

// One of a live bus's fields into *out; *out holds the fallback when the bus is gone.
template <class T>
Result ReadBusField(decltype(Bus::id) id, T* out, T fallback, T BusRecord::*field)
{
    if (!out)
        return ResultCode::ErrInvalidParam;
    *out = fallback;
    SystemRecord* system = nullptr;
    BusRecord* bus = FindLive(Objects().buses, id, &system);
    if (!bus)
        return ResultCode::ErrInvalidHandle;
    *out = bus->*field;
    return ResultCode::Ok;
}

}  // namespace

Result Bus::getMute(bool* mute) const { return ReadBusField(id, mute, false, &BusRecord::mute); }

Result Bus::setMute(bool mute) const
{
    SystemRecord* system = nullptr;
    BusRecord* bus = FindLive(Objects().buses, id, &system);
    if (!bus)
        return ResultCode::ErrInvalidHandle;
    if (bus->mute != mute) {
        bus->mute = mute;
        system->mixDirty = true;  // applied to every voice at the next update
    }
    return ResultCode::Ok;
}

Result Bus::getVolume(float* volume) const { return ReadBusField(id, volume, 1.0f, &BusRecord::level); }

Result Bus::setVolume(float volume) const
{
    // NaN fails every comparison: the clamp below would pass it through.
    if (!(volume >= 0.0f && volume <= 1.0f))
        return ResultCode::ErrInvalidParam;
    SystemRecord* system = nullptr;
    BusRecord* bus = FindLive(Objects().buses, id, &system);
    if (!bus)
        return ResultCode::ErrInvalidHandle;
    if (bus->level != volume) {
        bus->level = volume;
        system->mixDirty = true;
    }
    return ResultCode::Ok;
}

bool Bus::isValid() const
{
    SystemRecord* system = nullptr;
    return FindLive(Objects().buses, id, &system) != nullptr;
}

}  // namespace Studio
