// Writes the fuzz targets' seed corpora from the content folder: whole files, and small pieces of them
// (one level element of each kind, one archetype at a time), which the fuzzer mutates far faster.
//   fuzz_seeds CONTENT_FOLDER EXTRA_SEEDS_FOLDER OUTPUT_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>
#include <sndfile.h>

namespace fs = std::filesystem;

namespace {

// Reads in binary so no byte is translated on the way. A file that can't be opened gives an empty
// string rather than an error, so callers go on with no text, which Parse then rejects.
std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& bytes)
{
    // The unnamed stream lives only for this statement, so the file is flushed and closed before
    // the function returns and a caller may read it back at once. An older file of the same name
    // is cut to nothing first.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Returns false on malformed text and drops the parser's messages. The callers take that as a sign
// to keep the whole file as a seed and write no pieces from it.
bool Parse(const std::string& text, Json::Value& value)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}

std::string Compact(const Json::Value& value)
{
    // An empty indentation makes the writer leave out line breaks and padding, so the pieces stay
    // small.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// A short 16-bit WAV; `cut` bytes are taken off its end, so its header promises more than it holds.
std::string Wave(int channels, int frames, size_t cut, const fs::path& scratch)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = 48000;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
    if (!file)
        return std::string();
    // Counts single samples, not frames: 200 stereo frames need 400 shorts, with left and right
    // taking turns.
    std::vector<short> pcm(static_cast<size_t>(frames * channels));
    // A ramp that starts again every 32 samples, from 0 * 1000 - 16000 = -16000 up to 31 * 1000 -
    // 16000 = 15000, so each value fits a 16-bit sample.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<short>((i % 32) * 1000 - 16000);
    sf_writef_short(file, pcm.data(), frames);
    // Closing has to come before the read below, since it completes the header and flushes the
    // samples to disk.
    sf_close(file);
    std::string bytes = ReadWhole(scratch);
    // The scratch path lies in the bank target's own output folder, where a leftover file would
    // count as a seed.
    fs::remove(scratch);
    // A cut as large as the file or larger leaves an empty string instead of wrapping the unsigned
    // subtraction. With 300 mono frames there are 600 sample bytes, so a cut of 200 drops the last
    // 100 frames.
    bytes.resize(bytes.size() > cut ? bytes.size() - cut : 0);
    return bytes;
}

void LevelSeeds(const fs::path& jsonFolder, const fs::path& out)
{
    // Shared by all the level files, so a kind met in one level is not written again for the next.
    std::set<std::string> kinds;
    int pieces = 0;
    for (const auto& entry : fs::directory_iterator(jsonFolder)) {
        const fs::path& path = entry.path();
        // Archetypes.json lies in the same folder but is no level; ArchetypeSeeds and EmitterSeeds
        // take it.
        if (path.extension() != ".json" || path.filename() == "Archetypes.json")
            continue;
        const std::string text = ReadWhole(path);
        // Written before parsing, so a level that doesn't parse or isn't an array still serves as
        // a whole-file seed.
        WriteWhole(out / path.filename(), text);
        Json::Value level;
        if (!Parse(text, level) || !level.isArray())
            continue;
        for (const Json::Value& element : level) {
            // The kind is the archetype number followed by the component names. Archetype 7 with
            // components B and A becomes "7/A/B": getMemberNames returns sorted names, so their
            // order in the file makes no difference. The values inside the components play no
            // part.
            std::string kind = std::to_string(element.get("Archetype", 0).asInt());
            const Json::Value& components = element["Components"];
            if (components.isObject())
                for (const std::string& key : components.getMemberNames())
                    kind += "/" + key;
            // insert reports false in second when the set already holds the kind, so the first
            // element of each kind stands for the rest.
            if (!kinds.insert(kind).second)
                continue;
            // The element goes back into an array of one, because a level is an array at its root.
            Json::Value single(Json::arrayValue);
            single.append(element);
            WriteWhole(out / ("element_" + std::to_string(pieces++) + ".json"), Compact(single));
        }
    }
}

void ArchetypeSeeds(const fs::path& jsonFolder, const fs::path& out)
{
    const std::string text = ReadWhole(jsonFolder / "Archetypes.json");
    WriteWhole(out / "Archetypes.json", text);
    Json::Value root;
    // Without an object at the root there are no names to split by, and the whole-file seed
    // written above is the only one.
    if (!Parse(text, root) || !root.isObject())
        return;
    int pieces = 0;
    for (const std::string& name : root.getMemberNames()) {
        Json::Value single(Json::objectValue);
        // The piece keeps the archetype under its own name, so it has the shape of the full file
        // with a single entry.
        single[name] = root[name];
        WriteWhole(out / ("archetype_" + std::to_string(pieces++) + ".json"), Compact(single));
    }
}

void NavMeshSeeds(const fs::path& jsonFolder, const fs::path& out)
{
    // Navigation meshes are told apart by extension alone, which is why the one other text file is
    // excluded by name.
    for (const auto& entry : fs::directory_iterator(jsonFolder))
        if (entry.path().extension() == ".txt" && entry.path().filename() != "texture_paths.txt")
            fs::copy_file(entry.path(), out / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// Each bank as it is, and with its events pointed at "sample.wav", followed by a zero byte and a sample.
void BankSeeds(const fs::path& bankFolder, const fs::path& out)
{
    const fs::path scratch = out / "scratch.wav";
    const std::string mono = Wave(1, 300, 0, scratch);
    const std::string stereo = Wave(2, 200, 0, scratch);
    // Loses 200 of its 600 sample bytes, while its header still describes 300 frames.
    const std::string shortened = Wave(1, 300, 200, scratch);
    int pieces = 0;
    for (const auto& entry : fs::directory_iterator(bankFolder)) {
        if (entry.path().extension() != ".bank")
            continue;
        const std::string text = ReadWhole(entry.path());
        WriteWhole(out / ("bank_" + std::to_string(pieces++)), text);
        Json::Value bank;
        // With no events nothing could refer to the appended sample, so such a bank is kept only
        // as it is.
        if (!Parse(text, bank) || !bank["events"].isArray() || bank["events"].empty())
            continue;
        // The reference edits the parsed bank in place, so the text made below carries the new
        // sample name in every event.
        for (Json::Value& event : bank["events"])
            event["sample"] = "sample.wav";
        const std::string pointed = Compact(bank);
        // A first bank with events fills bank_0 with the plain text and bank_1 to bank_3 with the
        // mono, stereo and shortened samples. The zero byte is built with an explicit length
        // because a "\0" literal would append nothing.
        for (const std::string* sample : {&mono, &stereo, &shortened})
            WriteWhole(out / ("bank_" + std::to_string(pieces++)), pointed + std::string(1, '\0') + *sample);
    }
}

void EmitterSeeds(const fs::path& jsonFolder, const fs::path& out)
{
    // Throws if the source is missing, which ends the run, whereas ArchetypeSeeds would carry on
    // with an empty text.
    fs::copy_file(jsonFolder / "Archetypes.json", out / "Archetypes.json", fs::copy_options::overwrite_existing);
}

// Inputs kept by hand in the extra folder, one sub-folder per target: awkward cases each target must keep passing.
void ExtraSeeds(const fs::path& extra, const fs::path& out)
{
    // A target without hand-kept inputs needs no folder. The "extra_" prefix below keeps these
    // files from overwriting the numbered pieces.
    if (!fs::is_directory(extra))
        return;
    for (const auto& entry : fs::directory_iterator(extra))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), out / ("extra_" + entry.path().filename().string()),
                          fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER EXTRA_SEEDS_FOLDER OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path extra = argv[2];
    const fs::path out = argv[3];
    const fs::path json = content / "json files";
    // Clearing the folders first matters because pieces are numbered from 0 on each run: a run
    // that yields fewer would otherwise leave old ones behind. The seed functions also rely on
    // their folder being there. The same five names appear in the two loops further down, so a new
    // target has to be added to all three.
    for (const char* target : {"level", "archetypes", "navmesh", "bank", "emitter"}) {
        fs::remove_all(out / target);
        fs::create_directories(out / target);
    }
    LevelSeeds(json, out / "level");
    ArchetypeSeeds(json, out / "archetypes");
    NavMeshSeeds(json, out / "navmesh");
    BankSeeds(content / "music" / "Desktop", out / "bank");
    EmitterSeeds(json, out / "emitter");
    for (const char* target : {"level", "archetypes", "navmesh", "bank", "emitter"})
        ExtraSeeds(extra / target, out / target);
    for (const char* target : {"level", "archetypes", "navmesh", "bank", "emitter"}) {
        size_t count = 0;
        for (const auto& entry : fs::directory_iterator(out / target))
            count += entry.is_regular_file() ? 1 : 0;
        std::printf("%s: %zu seeds\n", target, count);
    }
    return 0;
}
