/*
 * Fills a table of template objects from a JSON file and supplies the JSON reading steps that go
 * with it. LoadArchetypesFile allocates the table, parses the file into the shared JsonDocument,
 * reports repeated keys and then walks the document. Each top-level name picks a table row, and
 * each key under its "Components" picks the component whose ReadJson takes the block. Hooks see a
 * template once its blocks are read, so they have to be added before the load. The table must
 * exist before LoadArchetypesFrom runs, since that function indexes it without a check.
 */
#include "objects/Archetypes.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "framework/ContentPath.h"
#include "framework/Log.h"
#include "objects/GameObject.h"
#include "objects/JsonRead.h"
#include "objects/Name.h"
#include "objects/RepeatedKeys.h"
#include "objects/TextureSlots.h"

GameObject* ArchetypeTable = nullptr;
// Holds the root of the last file ReadJsonFile parsed, or null after a failed read. Each call
// replaces it, so references into it do not outlive the next call.
Json::Value JsonDocument;

namespace {

// A name's position is its row in ArchetypeTable: "Spawner" is found at 10 and so fills row 10.
// Inserting a name in the middle shifts every row after it.
const char* const kArchetypeNames[kArchetypeCount] = {
    "Player", "Enemy",          "Bullet",  "Sword", "Enemy Bullet",    "Enemy Sword", "UI Element", "Shield",
    "BGO",    "BGO_COLLIDABLE", "Spawner", "VFX",   "Particle System", "PickUp",      "Boss",
};

struct KeyType {
    const char* key;
    int type;
};

// Both "Particle Emitter" and "ParticleSystem" lead to the same component. A template with both
// has them read one after the other, "ParticleSystem" second because a space sorts before "S".
const KeyType kComponentKeys[] = {
    {"Object", ComponentType::Base},
    {"Name", ComponentType::Name},
    {"Transform", ComponentType::Transform},
    {"Collision", ComponentType::Collision},
    {"Sound", ComponentType::Sound},
    {"Target", ComponentType::Target},
    {"Shooter", ComponentType::Shooter},
    {"Swing", ComponentType::Swing},
    {"UI", ComponentType::UI},
    {"Block", ComponentType::Shield},
    {"Animation", ComponentType::Animation},
    {"ComponentSpawner", ComponentType::Spawner},
    {"EnemyShooter", ComponentType::EnemyShooter},
    {"EnemySwing", ComponentType::EnemySwing},
    {"Particle Emitter", ComponentType::ParticleEmitter},
    {"ParticleSystem", ComponentType::ParticleEmitter},
    {"AI", ComponentType::AI},
};

}  // namespace

void AllocateArchetypeTable()
{
    // A repeated load refills the existing array, so pointers to templates stay valid until
    // FreeArchetypeTable.
    if (!ArchetypeTable)
        ArchetypeTable = new GameObject[kArchetypeCount];
}

void FreeArchetypeTable()
{
    delete[] ArchetypeTable;
    // Null lets AllocateArchetypeTable build a new table later, and makes a second free do
    // nothing.
    ArchetypeTable = nullptr;
}

bool ReadJsonFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    if (file)
        text << file.rdbuf();

    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::string errors;
    // Parsing goes into a local value, so JsonDocument changes only once the outcome is known.
    Json::Value parsed;
    const std::string content = text.str();
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    bool ok = false;
    if (file) {
        try {
            ok = reader->parse(content.data(), content.data() + content.size(), &parsed, &errors);
        } catch (const std::exception& error) {
            // JsonCpp throws instead of failing when a value nests past its stack limit.
            errors = std::string("* ") + error.what() + "\n";
            ok = false;
        }
    }
    if (!ok) {
        if (!file)
            errors = "* cannot open " + path + "\n";
        else
            errors = "* in " + path + "\n" + errors;
        Log::Error("Failed to parse configuration\n%s", errors.c_str());
        // A half-parsed document would define half a level; start from nothing instead.
        JsonDocument = Json::Value();
        return false;
    }
    JsonDocument = std::move(parsed);
    return true;
}

int ObjectTypeFromName(const std::string& name)
{
    for (int i = 0; i < kArchetypeCount; ++i) {
        if (name == kArchetypeNames[i])
            return i;
    }
    return 0;
}

int ComponentTypeFromKey(const std::string& key)
{
    for (const KeyType& entry : kComponentKeys) {
        if (key == entry.key)
            return entry.type;
    }
    return ComponentType::None;
}

void ReadObjectBlock(GameObject& object, const Json::Value& block)
{
    // The type id is not read here; LoadArchetypesFrom sets it separately. An empty block yields
    // the placeholder texture, layer 1 and opaque white.
    object.textureId = JsonRead::Int(block, "TexID", TextureSlot::PlaceholderMissing);
    object.layer = JsonRead::Int(block, "layer", 1);
    object.color.r = JsonRead::Float(block, "R", 1.0f);
    object.color.g = JsonRead::Float(block, "G", 1.0f);
    object.color.b = JsonRead::Float(block, "B", 1.0f);
    object.color.a = JsonRead::Float(block, "A", 1.0f);
}

void ReadComponentBlockOrReport(GameObject& object, const std::string& key, const Json::Value& block,
                                const std::string& file, int element)
{
    try {
        // Fields set before the exception keep their new values; only the rest of this block is
        // lost.
        ReadComponentBlock(object, key, block);
    } catch (const std::exception& error) {
        // One unreadable block must not cost the rest of the file.
        Log::Error("Skipped block \"%s\" of element %d in %s: %s\n", key.c_str(), element, file.c_str(), error.what());
    }
}

void ReadComponentBlock(GameObject& object, const std::string& key, const Json::Value& block)
{
    const int type = ComponentTypeFromKey(key);
    if (type == ComponentType::Base) {
        ReadObjectBlock(object, block);
        return;
    }
    if (type == ComponentType::None)
        return;
    // A block never adds a component: if the object has none of that type, the block is dropped
    // without a message.
    if (Component* component = object.GetComponent(type))
        component->ReadJson(block);
}

namespace {

std::vector<ArchetypeHook>& ArchetypeHooks()
{
    // Built on the first call, so a hook can be added during static initialisation of another
    // source file, whatever the order.
    static std::vector<ArchetypeHook> hooks;
    return hooks;
}

}  // namespace

void AddArchetypeHook(ArchetypeHook hook)
{
    if (hook)
        ArchetypeHooks().push_back(hook);
}

void LoadArchetypesFrom(const Json::Value& root, const std::string& file)
{
    if (!root.isObject()) {
        // Null is what a failed ReadJsonFile leaves behind, and that was already logged, so only
        // other non-objects are reported.
        if (!root.isNull())
            Log::Error("%s does not hold an object of archetypes\n", file.c_str());
        return;
    }
    // JsonCpp lists members sorted by name, which is the order the table is filled in.
    for (const std::string& name : root.getMemberNames()) {
        const int index = ObjectTypeFromName(name);
        GameObject& archetype = ArchetypeTable[index];
        // Archetype names are copied with a 20-byte limit.
        archetype.Get<Name>()->Set(name.substr(0, Utf8Prefix(name, 19)));
        const Json::Value& components = JsonRead::Member(root[name], "Components");
        if (!components.isObject() || !components.isMember("Object")) {
            // Without its own block the template would stay a free record on layer 0: nothing made
            // from it would be drawn. It takes the block's defaults, with the type its index stands for.
            archetype.typeId = TypeIdOf(index);
            ReadObjectBlock(archetype, Json::Value(Json::objectValue));
            Log::Error("%s: archetype \"%s\" has no \"Object\" block; it takes TypeID %d, TexID %d, layer %d and "
                       "white\n",
                       file.c_str(), name.c_str(), archetype.typeId, archetype.textureId, archetype.layer);
        }
        // Leaving here also skips the hooks: a template without a "Components" object gets its
        // defaults and nothing more.
        if (!components.isObject())
            continue;
        // Keys come sorted, so "AI" and "Collision" are read before "Object" sets the type id; a
        // component's ReadJson cannot count on the id.
        for (const std::string& key : components.getMemberNames()) {
            const Json::Value& block = components[key];
            if (ComponentTypeFromKey(key) == ComponentType::Base) {
                // A missing "TypeID" gives 4, whatever row the template sits in.
                archetype.typeId = JsonRead::Int(block, "TypeID", 4);
                // A negative id would make every object copied from the template a free record.
                if (JsonRead::OutOfRange(block, "TypeID", 0.0, kMaxTypeId)) {
                    Log::Error("%s: archetype \"%s\" has \"TypeID\" %.10g, which is no type; its objects are plain\n",
                               file.c_str(), name.c_str(), JsonRead::Member(block, "TypeID").asDouble());
                    archetype.typeId = 0;
                }
            }
            ReadComponentBlockOrReport(archetype, key, block, file + " (" + name + ")", 0);
        }
        // Hooks run in the order they were added, once per template, and one added twice runs
        // twice.
        for (ArchetypeHook hook : ArchetypeHooks())
            hook(archetype);
    }
}

void ReportRepeatedArchetypeKeys(const std::string& text, const std::string& file)
{
    // This works on the raw text because the parsed document has already kept just one value per
    // key.
    for (const RepeatedKey& repeat : FindRepeatedKeys(text)) {
        if (repeat.path.empty()) {
            Log::Error("%s: archetype \"%s\" is given %d times; the last one is kept\n", file.c_str(),
                       repeat.key.c_str(), repeat.count);
            continue;
        }
        std::string inner;
        // Starts at 1 because path[0] is the archetype's name. With the path Enemy, Components,
        // Shooter and the key rate, the message reads: archetype "Enemy" gives "Components >
        // Shooter > rate".
        for (size_t i = 1; i < repeat.path.size(); ++i)
            inner += repeat.path[i] + " > ";
        Log::Error("%s: archetype \"%s\" gives \"%s%s\" %d times; the last one is kept\n", file.c_str(),
                   repeat.path[0].c_str(), inner.c_str(), repeat.key.c_str(), repeat.count);
    }
}

void LoadArchetypesFile(const std::string& path)
{
    AllocateArchetypeTable();
    if (ReadJsonFile(path)) {
        // The file is read a second time because ReadJsonFile keeps the parsed value and not its
        // text.
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        ReportRepeatedArchetypeKeys(text.str(), path);
    }
    // Runs after a failed read too: the document is then null, so the call returns at once and the
    // allocated templates stay as they were.
    LoadArchetypesFrom(JsonDocument, path);
}

void LoadArchetypes() { LoadArchetypesFile(ContentPath("../Quorlin/json files/Archetypes.json")); }
