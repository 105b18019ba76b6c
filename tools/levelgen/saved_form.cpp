// The editor's saved form of a level: the written description goes through the game's own level reader
// and writer, so the file holds every block the objects take from their archetypes, exactly as the
// editor's "Save Level" writes it, and the format has one source: the objects library.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/Wiring.h"
#include "gameplay/PlayState.h"
#include "level.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "physics/World.h"
#include "render/MeshLibrary.h"

namespace fs = std::filesystem;

namespace levelgen {

void LoadGameArchetypes(const std::string& path)
{
    // As start-up leaves the world before a level loads: component types, hooks, meshes, groups.
    WireLayers();
    BuildMeshLibrary();
    BuildCollisionTables();
    AllocateArchetypeTable();
    LoadArchetypesFile(path);
}

std::string SavedForm(const std::string& text, std::string& error)
{
    // The reader takes a file; a scratch one of this process's own holds the description's text.
    const fs::path scratch = fs::temp_directory_path() / ("levelgen_" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            error = "cannot write " + scratch.string();
            return "";
        }
    }
    ClearAllObjects();
    LiveEnemyCount = 0;
    PlayerObject = nullptr;
    LoadLevel(scratch.string());
    std::error_code ignored;
    fs::remove(scratch, ignored);
    // The editor saves what it loaded with the scales the file holds (the ambient pass's widening is
    // undone before it writes); the pass does not run here, so the loaded scales are those of the file.
    std::ostringstream saved;
    if (!WriteLevelChecked(saved, &error))
        return "";
    ClearAllObjects();
    return saved.str();
}

}  // namespace levelgen
