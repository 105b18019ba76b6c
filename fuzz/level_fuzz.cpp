// Level files: load the input, save what was loaded, load the save into an empty pool and save again.
// The save must succeed and be plain JSON, and the second save must match the first, or the editor's
// round trip would lose or change what a level holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Wiring.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"

namespace {

void EmptyWorld()
{
    ClearAllObjects();
    PlayerObject = nullptr;
    LiveEnemyCount = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WireLayers();
    // The game's own archetypes, so level elements are made from what the levels are made from.
    AllocateArchetypeTable();
    const std::string archetypes = FuzzSupport::ContentFile("json files/Archetypes.json");
    ReadJsonFile(archetypes);
    LoadArchetypesFrom(JsonDocument, archetypes);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace FuzzSupport;
    EmptyWorld();
    LoadLevel(WriteScratch("level.json", data, size));

    // The readers refuse what has no JSON form (NaN, infinity), so whatever loaded must save.
    const std::string firstPath = (ScratchFolder() / "first.json").string();
    if (!SaveLevelTo(firstPath))
        Fail("a loaded level cannot be saved", std::string(reinterpret_cast<const char*>(data), size));
    {
        const std::string first = ReadWhole(firstPath);
        Json::Value parsed;
        std::string errors;
        if (!ParseStrict(first, parsed, errors))
            Fail("a saved level is not JSON", errors + "\n" + first);
        if (!parsed.isArray())
            Fail("a saved level is not a list of objects", first);

        EmptyWorld();
        LoadLevel(firstPath);
        const std::string secondPath = (ScratchFolder() / "second.json").string();
        if (!SaveLevelTo(secondPath))
            Fail("a reloaded save cannot be saved again", first);
        const std::string second = ReadWhole(secondPath);
        if (second != first)
            Fail("a reloaded save differs from the first load", "first:\n" + first + "\nreloaded:\n" + second);
    }
    EmptyWorld();
    return 0;
}
