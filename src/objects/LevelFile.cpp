#include "objects/LevelFile.h"

#include <cstdio>
#include <fstream>

#include "framework/GameGlobals.h"
#include "objects/Archetypes.h"
#include "objects/JsonRead.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"

void LoadLevel(const std::string& path)
{
    ReadJsonFile(path);
    if (!JsonDocument.isArray()) {
        if (!JsonDocument.isNull())
            std::printf("Level %s is not a list of objects\n", path.c_str());
        return;
    }
    // The document is shared with every other reader; keep our own copy while component readers run.
    const Json::Value level = JsonDocument;
    int index = 0;
    for (const Json::Value& element : level) {
        const int elementIndex = index++;
        const int archetype = JsonRead::Int(element, "Archetype", 0);
        GameObject* object = CreateObject(archetype);
        object->typeId = TypeIdOf(archetype);
        if (archetype == ObjectType::Enemy)
            LiveEnemyCount += 1;
        if (archetype == ObjectType::Player)
            PlayerObject = object;
        const Json::Value& components = JsonRead::Member(element, "Components");
        if (!components.isObject())
            continue;
        for (const std::string& key : components.getMemberNames())
            ReadComponentBlockOrReport(*object, key, components[key], path, elementIndex);
    }
}

namespace {

// Quotes, backslashes and control characters would break the file; everything else is written as stored.
void WriteJsonString(std::ostream& out, const char* text)
{
    out << '"';
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\n': out << "\\n"; break;
        case '\t': out << "\\t"; break;
        case '\r': out << "\\r"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out << escaped;
            } else {
                out << *p;
            }
        }
    }
    out << '"';
}

void WriteObject(std::ostream& out, const GameObject& object, const Name& name)
{
    out << "\t{\n\t\t\"Archetype\": " << (object.typeId - 1) << ",\n\t\t\"Components\": {\n\t\t\t"
        << "\"Name\": ";
    WriteJsonString(out, name.name);
    out << ",\n\t\t\t\"Object\": {\n\t\t\t\t"
        << "\"layer\": " << object.layer << ",\n\t\t\t\t"
        << "\"TexID\": " << object.textureId << ",\n\t\t\t\t"
        << "\"R\": " << object.color.r << ",\n\t\t\t\t"
        << "\"G\": " << object.color.g << ",\n\t\t\t\t"
        << "\"B\": " << object.color.b << ",\n\t\t\t\t"
        << "\"A\": " << object.color.a << "\n\t\t\t}";
    for (const auto& entry : *object.components)
        entry.second->WriteJson(out, true, true);
    out << "\n\t\t}\n\t}";
}

}  // namespace

void WriteLevel(std::ostream& out)
{
    out << "[" << "\n";
    bool first = true;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        const Name* name = object.Find<Name>();
        if (!name)
            continue;
        if (!first)
            out << "," << "\n" << "\n";
        first = false;
        WriteObject(out, object, *name);
    }
    out << "\n" << "]";
}

bool SaveLevelTo(const std::string& path)
{
    // Written beside the target and renamed over it, so a failed save never leaves half a level.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) {
            std::printf("failed to export\n");
            return false;
        }
        WriteLevel(out);
        out.flush();
        if (!out) {
            std::printf("failed to export\n");
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::printf("failed to export\n");
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void SaveLevel()
{
    std::printf("Saving the map to %s\n", kLevelOutputPath);
    if (SaveLevelTo(kLevelOutputPath))
        std::printf("Done Saving\n");
}
