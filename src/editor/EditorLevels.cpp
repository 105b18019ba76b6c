#include "editor/EditorLevels.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "gameplay/Effects.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "render/Animation.h"
#include "framework/Log.h"

namespace {

std::string& Folder()
{
    static std::string folder = "../Quorlin/json files/";
    return folder;
}

}  // namespace

const std::string& EditorLevelFolder() { return Folder(); }

void SetEditorLevelFolder(const std::string& folder)
{
    Folder() = folder;
    if (Folder().empty() || Folder().back() != '/')
        Folder() += '/';
}

std::vector<std::string> LevelFileChoices()
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(Folder(), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".json")
            continue;
        const std::string name = path.filename().string();
        if (name != "Archetypes.json")
            names.push_back(name);
    }
    return names;
}

void StartEditorLevel(const std::string& path)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ClearAllObjects();
    if (path.empty())
        return;
    LoadLevel(path);
    RunAmbientAnimationPass();
}

bool SaveEditorLevel()
{
    const std::string path = Folder() + "output.json";
    Log::Info("Saving the map to %s\n", path.c_str());
    if (!SaveLevelTo(path))
        return false;
    Log::Info("Done Saving\n");
    return true;
}
