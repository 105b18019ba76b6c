/*
 * Finds, checks, loads and saves level files in two folders, the game's and the player's, where a
 * player's file hides the game's of the same name. A load goes from the path check through the
 * parsed list to pool records and ends with the ambient pass, which widens scale.x of animated
 * props. The value the file held is kept in a table, so that a save can put it back for as long as
 * the writing takes. Saves go to the player's folder, and the world counts as saved only once its
 * file is written.
 */
#include "editor/EditorLevels.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include <json/json.h>

#include "editor/EditorHistory.h"
#include "editor/EditorMessage.h"
#include "editor/EditorNavigation.h"
#include "editor/EditorSession.h"
#include "framework/ContentPath.h"
#include "framework/Log.h"
#include "framework/PlayerFolders.h"
#include "gameplay/Effects.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/JsonRead.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"

namespace {

std::string& Folder()
{
    // Set on the first call and then shared: SetEditorLevelFolder writes through the returned
    // reference.
    static std::string folder = ContentPath("../Quorlin/json files/");
    return folder;
}

std::string WithSlash(const std::string& folder)
{
    // Paths are joined as Folder() + fileName, so without the slash "maps" and "a.json" would give
    // "mapsa.json".
    return folder.empty() || folder.back() != '/' ? folder + '/' : folder;
}

bool InsideLevelFolders(const std::string& path)
{
    return PathInsideFolder(Folder(), path) || PathInsideFolder(PlayerLevelFolder(), path);
}

// A test may point both at one folder.
bool OneLevelFolder()
{
    // Two folders that each lie inside the other are the same folder, however their paths are
    // spelled.
    return PathInsideFolder(Folder(), PlayerLevelFolder()) && PathInsideFolder(PlayerLevelFolder(), Folder());
}

std::string LevelFoldersNamed()
{
    if (OneLevelFolder())
        return "the level folder " + Folder();
    return "the level folders " + Folder() + " and " + PlayerLevelFolder();
}

void AddLevelNames(const std::string& folder, std::vector<std::string>& names)
{
    // With an error code the iterator reports a failure instead of throwing: a folder that cannot
    // be opened adds no names, and an error on the way ends the list early.
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".json")
            continue;
        const std::string name = path.filename().string();
        std::string why;
        // The cheap tests come first, since ReadsAsLevel reads and parses the whole file. A name
        // already taken from the game's folder is skipped, but one whose game file did not read
        // can still come in from the player's.
        if (name != "Archetypes.json" && std::find(names.begin(), names.end(), name) == names.end() &&
            ReadsAsLevel(path.string(), &why))
            names.push_back(name);
    }
}

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    // The bit pattern makes the key exact: two floats match only when every bit does, so 0.0 and
    // -0.0 are different keys, and even a NaN has a fixed place in the map's order.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The ambient pass widens an animated prop's scale.x when a level loads, and every load widens what the
// file holds. For each widened value seen (by factor and value), the value its file held.
std::map<std::pair<uint32_t, uint32_t>, float>& FileScales()
{
    static std::map<std::pair<uint32_t, uint32_t>, float> scales;
    return scales;
}

float FileScaleOf(float factor, float shown)
{
    // With factor 2 and a shown value of 3 that no load produced, the result is 1.5. The table is
    // asked first because a division can miss the file's own float by its last bit, and the saved
    // number would then differ from the loaded one.
    const auto found = FileScales().find({Bits(factor), Bits(shown)});
    // A prop the designer made, resized or retextured: the value the next load widens into this one.
    return found != FileScales().end() ? found->second : shown / factor;
}

// While it lives, the named props hold their scale.x as the file would; the shown value comes back after.
class FileScalesInPlace {
public:
    FileScalesInPlace()
    {
        for (int i = 0; i < Pool.liveCount; ++i) {
            GameObject& object = Pool.records[i];
            const float factor = AmbientWidthFactor(object.textureId);
            // A null transform here stands for three cases to leave alone: a record with typeId
            // -1, a texture whose factor is 1, and an object without a Transform.
            Transform* transform = object.typeId == -1 || factor == 1.0f ? nullptr : object.Find<Transform>();
            if (!transform)
                continue;
            // These are plain pointers into live components, so no object or component may be
            // added or removed while the guard lives; keep its scope to the writing alone.
            shown_.emplace_back(transform, transform->scale.x);
            transform->scale.x = FileScaleOf(factor, transform->scale.x);
        }
    }
    ~FileScalesInPlace()
    {
        for (const auto& [transform, scale] : shown_)
            transform->scale.x = scale;
    }
    // A copy would write the shown values back a second time, at the end of its own life.
    FileScalesInPlace(const FileScalesInPlace&) = delete;
    FileScalesInPlace& operator=(const FileScalesInPlace&) = delete;

private:
    std::vector<std::pair<Transform*, float>> shown_;
};

// Parser errors can span several lines while the reason must fit on one; the blanks left by
// closing line breaks are cut off.
std::string OneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

const std::string& EditorLevelFolder() { return Folder(); }

void SetEditorLevelFolder(const std::string& folder) { Folder() = WithSlash(folder); }

bool IsPlayerLevel(const std::string& fileName)
{
    std::error_code error;
    // With both folders the same the answer is false, as the file is then the game's too.
    return !fileName.empty() && std::filesystem::exists(PlayerLevelFolder() + fileName, error) && !OneLevelFolder();
}

std::string LevelFilePath(const std::string& fileName)
{
    std::error_code error;
    // An empty name would test the player's folder itself, which can exist, so it is ruled out
    // first.
    const bool players = !fileName.empty() && std::filesystem::exists(PlayerLevelFolder() + fileName, error);
    return (players ? PlayerLevelFolder() : Folder()) + fileName;
}

std::vector<std::string> LevelFileChoices()
{
    std::vector<std::string> names;
    AddLevelNames(Folder(), names);
    AddLevelNames(PlayerLevelFolder(), names);
    return names;
}

bool ReadsAsLevel(const std::string& path, std::string* why)
{
    // A name in the folder may still be a link to a file anywhere.
    if (!InsideLevelFolders(path)) {
        *why = "it lies outside " + LevelFoldersNamed();
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *why = std::strerror(errno);
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    Json::Value root;
    std::string errors;
    if (!JsonRead::ParseText(text.str(), root, errors)) {
        *why = "not valid JSON: " + OneLine(errors);
        return false;
    }
    if (!root.isArray()) {
        *why = "not a list of objects";
        return false;
    }
    // Only the outer shape is checked, not the fields of each object; an empty list passes as a
    // level without objects.
    for (const Json::Value& element : root) {
        if (!element.isObject()) {
            *why = "an element of its list is not an object";
            return false;
        }
    }
    return true;
}

void StartEditorLevel(const std::string& path)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The pool is emptied before the path is looked at, so an empty or refused path leaves an
    // empty world, not the previous level.
    ClearAllObjects();
    if (path.empty())
        return;
    // A name in the folder may still be a link to a file anywhere.
    if (!InsideLevelFolders(path)) {
        Log::Error("Level %s lies outside %s; it is not read\n", path.c_str(), LevelFoldersNamed().c_str());
        return;
    }
    AddLevelObjects(ReadLevelList(path), path);
}

std::vector<GameObject*> AddLevelObjects(const Json::Value& level, const std::string& source)
{
    const LevelContents contents = LoadLevelObjects(level, source);
    TakeIntoPlay(contents);
    for (GameObject* object : contents.objects) {
        Transform* transform = object->typeId == -1 ? nullptr : object->Find<Transform>();
        // Has to be read before AnimateAmbientProp, which changes scale.x; afterwards the file's
        // value could not be recorded.
        const float fileScale = transform ? transform->scale.x : 0.0f;
        AnimateAmbientProp(*object);
        const float factor = AmbientWidthFactor(object->textureId);
        if (transform && factor != 1.0f)
            FileScales()[{Bits(factor), Bits(transform->scale.x)}] = fileScale;
    }
    return contents.objects;
}

bool SavedFormOf(const std::vector<const GameObject*>& objects, std::string* text, std::string* why)
{
    // Lives until the return, so the shown scales come back on failure as well; *text is touched
    // only on success.
    const FileScalesInPlace asInTheFile;
    std::ostringstream out;
    if (!WriteObjectsChecked(out, objects, why))
        return false;
    *text = out.str();
    return true;
}

std::vector<const GameObject*> WorldObjects()
{
    std::vector<const GameObject*> objects;
    // The pointers lead into Pool.records itself, in record order. StartEditorPlay relies on both,
    // to find each record's index and to pair old records with reloaded ones.
    for (int i = 0; i < Pool.liveCount; ++i) {
        if (Pool.records[i].typeId != -1 && Pool.records[i].FindComponent(ComponentType::Name))
            objects.push_back(&Pool.records[i]);
    }
    return objects;
}

bool SaveEditorLevel() { return SaveEditorLevelAs("output.json"); }

bool SaveEditorLevelAs(const std::string& fileName)
{
    const std::string path = PlayerLevelFolder() + fileName;
    // A played level is the game's for now; what the designer made comes back with Stop.
    if (EditorPlaying()) {
        ShowEditorMessage("failed to export: the level is playing; Stop it first", true);
        return false;
    }
    Log::Info("Saving the map to %s\n", path.c_str());
    std::string why;
    bool saved = false;
    {
        // The inner block ends the guard right after the write, so the shown scales are back
        // before the result is handled.
        const FileScalesInPlace asInTheFile;
        saved = SaveLevelTo(path, &why);
    }
    if (!saved) {
        ShowEditorMessage("failed to export: " + why, true);
        return false;
    }
    Log::Info("Done Saving\n");
    // Reached only after a successful write: a failed save leaves the changes counted as unsaved
    // and the kept navigation bake unwritten.
    MarkSaved();
    SaveBakedNavigation(fileName);
    ShowEditorMessage("Saved " + fileName, false);
    return true;
}
