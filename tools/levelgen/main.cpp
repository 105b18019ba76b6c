// levelgen QUORLIN_FOLDER [ARCHETYPE_FILE]: writes the five level files and the three navigation meshes
// of the game into QUORLIN_FOLDER/json files/, the levels as the editor saves them with the archetypes of
// ARCHETYPE_FILE (QUORLIN_FOLDER/json files/Archetypes.json when not given). The same descriptions always
// give the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "level.h"

namespace fs = std::filesystem;

namespace {

// Written beside the target and renamed over it, so an interrupted run never leaves half a file.
bool WriteFile(const fs::path& path, const std::string& text)
{
    const fs::path partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::printf("levelgen: cannot write %s\n", partial.string().c_str());
            return false;
        }
    }
    std::error_code failed;
    fs::rename(partial, path, failed);
    if (failed) {
        std::printf("levelgen: cannot replace %s\n", path.string().c_str());
        fs::remove(partial, failed);
        return false;
    }
    std::printf("%s\n", path.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::printf("usage: levelgen QUORLIN_FOLDER [ARCHETYPE_FILE]\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "json files";
    const fs::path archetypes = argc == 3 ? fs::path(argv[2]) : folder / "Archetypes.json";
    if (!fs::is_regular_file(archetypes)) {
        std::printf("levelgen: no archetype file %s\n", archetypes.string().c_str());
        return 1;
    }
    std::error_code failed;
    fs::create_directories(folder, failed);
    levelgen::LoadGameArchetypes(archetypes.string());
    using levelgen::Level;
    const Level levels[] = {levelgen::Tutorial(), levelgen::SimpleHallway(), levelgen::Reception(),
                            levelgen::FinalHall(), levelgen::BossArena()};
    bool ok = true;
    for (const Level& level : levels) {
        std::string error;
        const std::string saved = levelgen::SavedForm(levelgen::LevelText(level), error);
        if (saved.empty()) {
            std::printf("levelgen: cannot write %s as the editor saves it: %s\n", level.file.c_str(), error.c_str());
            ok = false;
        } else {
            ok = WriteFile(folder / level.file, saved) && ok;
        }
        if (level.navMeshFile.empty())
            continue;
        const std::string mesh = levelgen::NavMeshText(level, error);
        if (mesh.empty()) {
            std::printf("levelgen: no navigation mesh for %s: %s\n", level.file.c_str(), error.c_str());
            ok = false;
            continue;
        }
        ok = WriteFile(folder / level.navMeshFile, mesh) && ok;
    }
    return ok ? 0 : 1;
}
