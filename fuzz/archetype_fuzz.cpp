// The archetype file: read the input into a fresh table, make one object from every archetype and
// save them, which must succeed and give plain JSON whatever the templates held.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Wiring.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WireLayers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace FuzzSupport;
    ClearAllObjects();
    PlayerObject = nullptr;
    FreeArchetypeTable();
    AllocateArchetypeTable();

    const std::string path = WriteScratch("Archetypes.json", data, size);
    ReadJsonFile(path);
    LoadArchetypesFrom(JsonDocument, path);

    for (int index = 0; index < kArchetypeCount; ++index)
        CreateObject(index);
    const std::string savedPath = (ScratchFolder() / "made.json").string();
    if (!SaveLevelTo(savedPath))
        Fail("objects made from these archetypes cannot be saved",
             std::string(reinterpret_cast<const char*>(data), size));
    {
        const std::string saved = ReadWhole(savedPath);
        Json::Value parsed;
        std::string errors;
        if (!ParseStrict(saved, parsed, errors))
            Fail("objects made from these archetypes save as something that is not JSON", errors + "\n" + saved);
    }

    ClearAllObjects();
    PlayerObject = nullptr;
    FreeArchetypeTable();
    return 0;
}
