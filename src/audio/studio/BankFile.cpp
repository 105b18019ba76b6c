// Reading bank files (JSON text, see docs/bank-format.md) into records, and decoding their samples.
//
// A bank loads as much as it can: a bad record is skipped, an unknown bus is replaced by "bus:/", and the
// first such problem becomes the result of the load, so the caller's report names the bank.
#include "audio/studio/StudioInternal.h"

#include <json/json.h>
#include <sndfile.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Studio::Detail {
namespace {

constexpr float kReferenceHfHz = 5000.0f;  // where the EFX low-pass takes its high-frequency gain
// Longest sample taken (ten minutes of stereo at 96 kHz): a broken header must not ask for gigabytes.
constexpr sf_count_t kMaxFrames = 96000LL * 600;
// More voices of one event than any output has channels means no limit in practice; beyond it a number is damage.
constexpr double kMaxVoices = 4096.0;

// Passed through the readers of one load. Every problem is printed, but only the first code is
// kept: an unknown bus followed by a malformed event gives ErrEventNotFound, not ErrFileBad.
struct BankReader {
    std::string file;
    Result result = ResultCode::Ok;

    void Problem(Result code, const std::string& what)
    {
        std::printf("Audio: %s: %s\n", file.c_str(), what.c_str());
        if (result == ResultCode::Ok)
            result = code;
    }
};

// Members of records that may be of any kind: JsonCpp throws when a non-object is indexed.
const Json::Value& Member(const Json::Value& record, const char* key)
{
    // Static, because callers get a reference: a temporary null value would be gone before they
    // read it.
    static const Json::Value none;
    return record.isObject() ? record[key] : none;
}

float NumberOr(const Json::Value& record, const char* key, float fallback)
{
    // A missing key comes back as a JSON null, which is not numeric, so absent and mistyped
    // members both end in the fallback. The negated comparison also turns away NaN.
    const Json::Value& value = Member(record, key);
    // Past the float range the number would be an infinite gain or time.
    if (!value.isNumeric() || !(std::fabs(value.asDouble()) <= FLT_MAX))
        return fallback;
    return value.asFloat();
}

// A count that becomes an int: below 0 means 0 as it always has, but past the limit (or past what a
// double holds) the record is damaged and is refused rather than converted.
bool CountOr(BankReader& reader, const std::string& event, const Json::Value& record, const char* key, double limit,
             double& out)
{
    // Only a number past the limit returns false. For maxVoices, 3.7 gives 3, -2 gives 0, text or
    // a missing key gives 0, and 5000 is refused because it exceeds 4096.
    const Json::Value& value = Member(record, key);
    out = 0.0;
    if (!value.isNumeric())
        return true;
    const double number = value.asDouble();
    if (!(number <= limit)) {
        // snprintf cuts the message at 159 characters, so a very long event path shortens the
        // report but cannot overrun the buffer.
        char text[160];
        std::snprintf(text, sizeof text, "event \"%s\" has %s %g, more than %g; skipped", event.c_str(), key, number,
                      limit);
        reader.Problem(ResultCode::ErrFileBad, text);
        return false;
    }
    out = std::max(0.0, std::floor(number));
    return true;
}

std::string TextOr(const Json::Value& record, const char* key, const std::string& fallback)
{
    const Json::Value& value = Member(record, key);
    return value.isString() ? value.asString() : fallback;
}

// A bank names its samples relative to its own folder; an absolute path or one that climbs out with
// "../" would let a bank file open any file on the machine.
bool StaysInFolder(const std::string& sample)
{
    const std::filesystem::path normal = std::filesystem::path(sample).lexically_normal();
    if (normal.empty() || normal.is_absolute() || normal.has_root_name() || normal.has_root_directory())
        return false;
    return *normal.begin() != "..";
}

// Keeps the trailing slash so that a sample name can be appended directly: "data/a.json" gives
// "data/", and a bare "a.json" gives an empty folder.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Without an explicit high-frequency gain, pick the one that darkens about as much as a two-pole
// low-pass at the given cutoff sounds (700 Hz gives about 0.1, 400 Hz about 0.05).
float DefaultGainHF(float lowpassHz)
{
    // No cutoff means no darkening, so the gain is 1. The clamp below does the same for cutoffs of
    // 5000 Hz and up, and lifts very low ones: 10 Hz works out at about 0.0006 and becomes 0.001.
    if (lowpassHz <= 0.0f)
        return 1.0f;
    return std::clamp(std::pow(lowpassHz / kReferenceHfHz, 1.2f), 0.001f, 1.0f);
}

ParameterRecord ReadParameter(const Json::Value& record)
{
    ParameterRecord parameter;
    parameter.name = TextOr(record, "name", "");
    parameter.minimum = NumberOr(record, "min", 0.0f);
    parameter.maximum = NumberOr(record, "max", 1.0f);
    parameter.defaultValue =
        std::clamp(NumberOr(record, "default", 0.0f), std::min(parameter.minimum, parameter.maximum),
                   std::max(parameter.minimum, parameter.maximum));
    parameter.lowpassHz = NumberOr(record, "lowpassHz", 0.0f);
    parameter.lowpassGainHF =
        std::clamp(NumberOr(record, "lowpassGainHF", DefaultGainHF(parameter.lowpassHz)), 0.0f, 1.0f);
    parameter.gainDb = NumberOr(record, "gainDb", 0.0f);
    parameter.easeUp = std::max(0.0f, NumberOr(record, "easeUp", 0.0f));
    parameter.easeDown = std::max(0.0f, NumberOr(record, "easeDown", 0.0f));
    return parameter;
}

// Answers the root apart from the map, because ReadBuses never enters "bus:/" there. An unknown
// path gives a handle whose generation is 0, which is what callers test.
HandleId BusByPath(SystemRecord& system, const std::string& path)
{
    if (path == "bus:/")
        return system.rootBus;
    auto found = system.buses.find(path);
    return found == system.buses.end() ? HandleId{} : found->second;
}

void ReadStrings(BankReader& reader, BankRecord& bank, const Json::Value& strings)
{
    for (const Json::Value& entry : strings) {
        if (entry.isString())
            bank.strings.push_back(entry.asString());
        else
            reader.Problem(ResultCode::ErrFileBad, "a string entry is not a text; skipped");
    }
}

// Two passes, so a bus may name a parent that comes later in the list.
void ReadBuses(BankReader& reader, SystemRecord& system, HandleId systemId, HandleId bankId, BankRecord& bank,
               const Json::Value& buses)
{
    bank.publishesRoot = !system.rootPublished;
    system.rootPublished = true;
    std::vector<std::pair<HandleId, std::string>> parents;
    for (const Json::Value& record : buses) {
        std::string path = TextOr(record, "path", "");
        float volume = std::max(0.0f, NumberOr(record, "volume", 1.0f));
        if (path.rfind("bus:/", 0) != 0) {
            reader.Problem(ResultCode::ErrFileBad, "a bus record has no \"bus:/\" path; skipped");
        } else if (path == "bus:/") {
            Objects().buses.find(system.rootBus)->volume = volume;
        } else if (system.buses.count(path)) {
            reader.Problem(ResultCode::ErrFileBad, "bus \"" + path + "\" is listed twice; the first stays");
        } else {
            BusRecord bus;
            bus.system = systemId;
            bus.bank = bankId;
            bus.path = path;
            bus.volume = volume;
            HandleId id = Objects().buses.add(bus);
            system.buses[path] = id;
            bank.buses.push_back(id);
            parents.emplace_back(id, TextOr(record, "parent", ""));
        }
    }
    for (const auto& [id, parentPath] : parents) {
        HandleId parent = parentPath.empty() ? system.rootBus : BusByPath(system, parentPath);
        BusRecord* bus = Objects().buses.find(id);
        if (!parent.generation || parent == id) {
            reader.Problem(ResultCode::ErrEventNotFound, "bus \"" + bus->path + "\" names unknown parent \"" +
                                                             parentPath + "\"; it hangs from \"bus:/\"");
            parent = system.rootBus;
        }
        bus->parent = parent;
    }
}

void ReadEvent(BankReader& reader, SystemRecord& system, HandleId systemId, HandleId bankId, BankRecord& bank,
               const std::string& folder, const Json::Value& record)
{
    EventRecord event;
    event.system = systemId;
    event.bank = bankId;
    event.path = TextOr(record, "path", "");
    std::string sample = TextOr(record, "sample", "");
    if (event.path.rfind("event:/", 0) != 0 || sample.empty()) {
        reader.Problem(ResultCode::ErrFileBad, "an event record lacks an \"event:/\" path or a sample; skipped");
        return;
    }
    if (system.events.count(event.path)) {
        reader.Problem(ResultCode::ErrFileBad, "event \"" + event.path + "\" is already loaded; skipped");
        return;
    }
    if (!StaysInFolder(sample)) {
        reader.Problem(ResultCode::ErrFileBad, "event \"" + event.path + "\" names sample \"" + sample +
                                                   "\" outside the bank's folder; skipped");
        return;
    }
    std::string busPath = TextOr(record, "bus", "bus:/");
    event.bus = BusByPath(system, busPath);
    if (!event.bus.generation) {
        reader.Problem(ResultCode::ErrEventNotFound,
                       "event \"" + event.path + "\" names unknown bus \"" + busPath + "\"; it plays on \"bus:/\"");
        event.bus = system.rootBus;
    }
    event.samplePath = folder + sample;
    event.loop = record["loop"].isBool() && record["loop"].asBool();
    double loopStart = 0.0;
    double maxVoices = 0.0;
    if (!CountOr(reader, event.path, record, "loopStart", static_cast<double>(kMaxFrames), loopStart) ||
        !CountOr(reader, event.path, record, "maxVoices", kMaxVoices, maxVoices))
        return;
    event.loopStart = static_cast<int>(loopStart);
    event.volume = std::max(0.0f, NumberOr(record, "volume", 1.0f));
    event.maxVoices = static_cast<int>(maxVoices);
    event.pitchJitter = std::clamp(NumberOr(record, "pitchJitter", 0.0f), 0.0f, 0.5f);
    const Json::Value& parameters = Member(record, "parameters");
    for (Json::ArrayIndex i = 0; parameters.isArray() && i < parameters.size(); ++i) {
        const Json::Value& parameter = parameters[i];
        if (parameter.isObject() && parameter["name"].isString())
            event.parameters.push_back(ReadParameter(parameter));
        else
            reader.Problem(ResultCode::ErrFileBad,
                           "event \"" + event.path + "\" has a parameter without a name; skipped");
    }
    HandleId id = Objects().events.add(event);
    system.events[event.path] = id;
    bank.events.push_back(id);
}

bool ParseJson(const std::string& path, Json::Value& root, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    if (!found)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    std::string content = text.str();
    try {
        return parser->parse(content.data(), content.data() + content.size(), &root, &errors) && root.isObject();
    } catch (const std::exception&) {
        return false;  // JsonCpp throws on nesting deeper than its stack limit
    }
}

uint32_t LittleEndian32(const unsigned char* bytes)
{
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would overflow an int. The bytes 44 AC 00 00 (hex) give 44100.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The frame count a WAV file's header gives for its data, or -1 when the file is no RIFF WAVE with a
// format and a data chunk. The decoder quietly shortens a data chunk that runs past the end of the file;
// this is what the header promised.
sf_count_t DeclaredWavFrames(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return -1;
    // Stays 0 until a format chunk is read, so a data chunk that comes before it yields -1 instead
    // of a division by zero.
    uint32_t blockAlign = 0;
    unsigned char header[8];
    while (in.read(reinterpret_cast<char*>(header), sizeof header)) {
        const uint32_t size = LittleEndian32(header + 4);
        if (std::memcmp(header, "data", 4) == 0) {
            // Streaming writers leave the size at its largest when they do not know it.
            if (blockAlign == 0 || size == 0xFFFFFFFFu)
                return -1;
            // The block size is the bytes of one frame in plain PCM: 16-bit stereo has 4, so
            // 400,000 bytes of data are 100,000 frames.
            return static_cast<sf_count_t>(size / blockAlign);
        }
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16) {
            unsigned char format[16];
            if (!in.read(reinterpret_cast<char*>(format), sizeof format))
                return -1;
            blockAlign = format[12] | (format[13] << 8);
            // RIFF chunks are padded to an even length that their size field leaves out. A format
            // chunk of 18 bytes has 2 left after the 16 just read, and any other chunk of 35 bytes
            // is passed over as 36.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

// What a sample holds against what its header promised, and a loop start it cannot reach.
void ReportLength(const EventRecord& event, sf_count_t frames, sf_count_t declared)
{
    if (frames < declared) {
        std::printf("Audio: sample \"%s\" of \"%s\" holds %lld of the %lld frames its header gives; it plays "
                    "what there is\n",
                    event.samplePath.c_str(), event.path.c_str(), static_cast<long long>(frames),
                    static_cast<long long>(declared));
    }
    if (event.loop && event.loopStart > 0 && event.loopStart >= frames)
        std::printf("Audio: loop start of \"%s\" lies past its end; it loops whole\n", event.path.c_str());
}

}  // namespace

// A short real buffer, so that an event whose sample failed still has something to play. The
// caller owns it, and it is deleted with the event like a decoded one.
ALuint SilentBuffer()
{
    const short silence[16] = {};
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, silence, sizeof silence, 48000);
    return buffer;
}

// The system must be live and path not null; neither is checked. A result other than Ok can still
// mean a loaded bank: after skipped or repaired records, *bankId is set and the bank stays. With a
// missing file, broken JSON, no label or a label already in use, nothing is registered and *bankId
// is left alone.
Result ReadBankFile(HandleId systemId, const char* path, HandleId* bankId)
{
    BankReader reader;
    reader.file = path;
    Json::Value root;
    bool found = false;
    if (!ParseJson(path, root, found)) {
        if (!found)
            return ResultCode::ErrFileNotFound;
        reader.Problem(ResultCode::ErrFileBad, "not a bank (a JSON object is expected)");
        return reader.result;
    }
    if (!root["bank"].isString()) {
        reader.Problem(ResultCode::ErrFileBad, "the bank has no \"bank\" label");
        return reader.result;
    }
    SystemRecord* system = Objects().systems.find(systemId);
    std::string label = root["bank"].asString();
    // Banks are told apart by label, not by file, so a copy of a bank under another file name is
    // refused too.
    for (HandleId other : system->banks) {
        if (Objects().banks.find(other)->label == label)
            return ResultCode::ErrBankAlreadyLoaded;
    }

    BankRecord bankRecord;
    bankRecord.system = systemId;
    bankRecord.label = label;
    *bankId = Objects().banks.add(bankRecord);
    system->banks.push_back(*bankId);
    // Refers to the stored record, not to the local copy above, so the ids that the readers append
    // end up in the registry.
    BankRecord& bank = *Objects().banks.find(*bankId);
    if (root["strings"].isArray())
        ReadStrings(reader, bank, root["strings"]);
    if (root["buses"].isArray())
        ReadBuses(reader, *system, systemId, *bankId, bank, root["buses"]);
    std::string folder = FolderOf(path);
    const Json::Value& events = root["events"];
    for (Json::ArrayIndex i = 0; events.isArray() && i < events.size(); ++i) {
        const Json::Value& record = events[i];
        if (record.isObject())
            ReadEvent(reader, *system, systemId, *bankId, bank, folder, record);
        else
            reader.Problem(ResultCode::ErrFileBad, "an event record is not an object; skipped");
    }
    return reader.result;
}

Result LoadEventSample(EventRecord& event)
{
    if (event.sampleTried)
        return ResultCode::Ok;
    event.sampleTried = true;
    SF_INFO info{};
    SNDFILE* file = sf_open(event.samplePath.c_str(), SFM_READ, &info);
    Result result = ResultCode::Ok;
    if (!file) {
        std::ifstream probe(event.samplePath);
        result = probe ? ResultCode::ErrFormat : ResultCode::ErrFileNotFound;
    } else if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || info.frames > kMaxFrames) {
        result = ResultCode::ErrFormat;
    }
    if (result != ResultCode::Ok) {
        if (file)
            sf_close(file);
        std::printf("Audio: sample \"%s\" of \"%s\" %s; it plays as silence\n", event.samplePath.c_str(),
                    event.path.c_str(), result == ResultCode::ErrFileNotFound ? "is missing" : "cannot be decoded");
        event.buffer = SilentBuffer();
        return result;
    }

    const sf_count_t declared = std::max(info.frames, DeclaredWavFrames(event.samplePath));
    const SystemRecord* system = Objects().systems.find(event.system);
    const std::int64_t bytes = std::int64_t{info.frames} * info.channels * std::int64_t{sizeof(short)};
    if (system && system->streamAboveBytes >= 0 && bytes > system->streamAboveBytes) {
        // The decoder's frame count already stops where the file's data does.
        sf_close(file);
        event.streamed = true;
        event.channels = info.channels;
        event.sampleRate = info.samplerate;
        event.frames = info.frames;
        ReportLength(event, info.frames, declared);
        return ResultCode::Ok;
    }

    std::vector<short> pcm(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t frames = std::max<sf_count_t>(0, sf_readf_short(file, pcm.data(), info.frames));
    sf_close(file);
    ReportLength(event, frames, declared);
    alGenBuffers(1, &event.buffer);
    alBufferData(event.buffer, info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(frames * info.channels * sizeof(short)), info.samplerate);
    if (event.loop && event.loopStart > 0 && event.loopStart < frames) {
        const ALint points[2] = {event.loopStart, static_cast<ALint>(frames)};
        alBufferiv(event.buffer, AL_LOOP_POINTS_SOFT, points);
    }
    return ResultCode::Ok;
}

void UnloadBankRecords(HandleId bankId)
{
    Registry& objects = Objects();
    BankRecord* bank = objects.banks.find(bankId);
    SystemRecord* system = LiveSystem(bank->system);
    for (HandleId eventId : bank->events) {
        EventRecord* event = objects.events.find(eventId);
        for (HandleId instanceId : system->instances) {
            InstanceRecord* instance = objects.instances.find(instanceId);
            if (instance && instance->event == eventId)
                FreeInstance(*system, instanceId);
        }
        if (event->buffer)
            alDeleteBuffers(1, &event->buffer);
        system->events.erase(event->path);
        objects.events.remove(eventId);
    }
    for (HandleId busId : bank->buses) {
        system->buses.erase(objects.buses.find(busId)->path);
        objects.buses.remove(busId);
    }
    if (bank->publishesRoot) {
        system->rootPublished = false;
        objects.buses.find(system->rootBus)->volume = 1.0f;
    }
    system->mixDirty = true;
    auto& banks = system->banks;
    banks.erase(std::remove_if(banks.begin(), banks.end(), [&](HandleId id) { return id == bankId; }), banks.end());
    objects.banks.remove(bankId);
}

}  // namespace Studio::Detail
