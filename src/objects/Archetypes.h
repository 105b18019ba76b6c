#pragma once

#include <string>

#include <json/json.h>

struct GameObject;

constexpr int kArchetypeCount = 15;

// Archetype indices, by the names the archetype file uses.
namespace ObjectType {
enum : int {
    Player = 0,
    Enemy = 1,
    Bullet = 2,
    Sword = 3,
    EnemyBullet = 4,
    EnemySword = 5,
    UIElement = 6,
    Shield = 7,
    BGO = 8,
    BGOCollidable = 9,
    Spawner = 10,
    VFX = 11,
    ParticleSystem = 12,
    PickUp = 13,
    Boss = 14,
};
}

// Objects made from an archetype or placed by a level file carry typeId = archetype index + 1
// (0 is a record taken by AllocateObject, -1 a free record).
constexpr int TypeIdOf(int archetypeIndex) { return archetypeIndex + 1; }
// Type ids read from files lie in 0 to this; anything else is a damaged file, refused with a line.
constexpr int kMaxTypeId = 65536;

// The 15 templates, allocated by start-up; null before that.
extern GameObject* ArchetypeTable;
// The one parsed document shared by the archetype and level readers.
extern Json::Value JsonDocument;

void AllocateArchetypeTable();
void FreeArchetypeTable();

// Parses the file into JsonDocument; on failure prints "Failed to parse configuration" and the reasons,
// and leaves the document empty. Returns whether the parse succeeded.
bool ReadJsonFile(const std::string& path);
int ObjectTypeFromName(const std::string& name);
int ComponentTypeFromKey(const std::string& key);
// Reads "../Quorlin/json files/Archetypes.json" into the table.
void LoadArchetypes();
// The same for any archetype file, allocating the table when there is none. A name the file gives
// twice in one object (two archetypes, two blocks of one archetype) is kept last, as the reader
// keeps it, with one line naming the archetype.
void LoadArchetypesFile(const std::string& path);
// The lines for every name given more than once in the archetype file's text.
void ReportRepeatedArchetypeKeys(const std::string& text, const std::string& file);
// Runs for each template once its blocks are read, in the order hooks were added (the physics layer
// takes the template's body out of the world: only objects made from it take part).
using ArchetypeHook = void (*)(GameObject& archetype);
void AddArchetypeHook(ArchetypeHook hook);
// Reads a document already parsed into the table (the file reader's second half). An archetype
// without an "Object" block takes that block's defaults and the type id of its index, with one line.
void LoadArchetypesFrom(const Json::Value& root, const std::string& file = "archetypes");

// Sets an object's texture, layer and colour from an "Object" block.
void ReadObjectBlock(GameObject& object, const Json::Value& block);
// Reads one component block into the object, making the component when absent; unknown keys are skipped.
void ReadComponentBlock(GameObject& object, const std::string& key, const Json::Value& block);
// The same, but a block whose reader throws is skipped with one line naming the file, element and key.
void ReadComponentBlockOrReport(GameObject& object, const std::string& key, const Json::Value& block,
                                const std::string& file, int element);
