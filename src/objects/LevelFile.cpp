/*
 * Turns a JSON list of objects into pool records and writes pool records back as the same kind of
 * list. Loading takes its own copy of the parsed list, makes each object from its archetype, then
 * lays the element's component blocks over the template's values. Saving builds the whole text in
 * memory and checks it for numbers JSON cannot hold, and only then replaces the file. Archetype
 * indices in the file are one less than the type ids in the records, and both directions apply
 * that shift.
 */
#include "objects/LevelFile.h"

#include <cstdio>
#include <sstream>

#include "framework/Log.h"
#include "objects/Archetypes.h"
#include "objects/JsonRead.h"
#include "objects/JsonWrite.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/SafeFile.h"

Json::Value ReadLevelList(const std::string& path)
{
    ReadJsonFile(path);
    if (!JsonDocument.isArray()) {
        // A failed parse leaves the document null and has printed its own reasons, so this line is
        // kept for a file that parsed into something other than a list.
        if (!JsonDocument.isNull())
            Log::Error("Level %s is not a list of objects\n", path.c_str());
        return Json::Value(Json::arrayValue);
    }
    // The document is shared with every other reader; keep our own copy while component readers run.
    return JsonDocument;
}

LevelContents LoadLevel(const std::string& path) { return LoadLevelObjects(ReadLevelList(path), path); }

LevelContents LoadLevelObjects(const Json::Value& level, const std::string& source)
{
    LevelContents contents;
    if (!level.isArray())
        return contents;
    const int total = static_cast<int>(level.size());
    int index = 0;
    for (const Json::Value& element : level) {
        const int elementIndex = index++;
        // Checked before each object: with 1001 records left one more is made, and at 1000 loading
        // stops. Stopping at index 480 of a 500-object list reports 20 left out.
        if (RecordsLeft() <= kLevelRecordReserve) {
            Log::Error("Level %s: the object pool is full; %d of its %d objects are left out\n", source.c_str(),
                       total - elementIndex, total);
            break;
        }
        // A missing or non-numeric index counts as 0, the player archetype.
        int archetype = JsonRead::Int(element, "Archetype", 0);
        // Below -1 the type id would mark the record free; far above the table it overflows on the way back.
        if (JsonRead::OutOfRange(element, "Archetype", -1.0, kMaxTypeId - 1.0)) {
            Log::Error("Level %s element %d: \"Archetype\" %.10g is no type; made as a plain object\n", source.c_str(),
                       elementIndex, JsonRead::Member(element, "Archetype").asDouble());
            archetype = -1;
        }
        GameObject* object = CreateObject(archetype);
        if (!object)
            break;
        contents.objects.push_back(object);
        // Replaces the type id that CreateObject left. Index 20 has no template and gives a plain
        // object, yet it keeps type id 21 and so is saved as 20 again.
        object->typeId = TypeIdOf(archetype);
        if (archetype == ObjectType::Enemy)
            contents.enemies += 1;
        if (archetype == ObjectType::Player)
            contents.player = object;
        const Json::Value& components = JsonRead::Member(element, "Components");
        // Without component blocks the object simply stays as its template made it.
        if (!components.isObject())
            continue;
        for (const std::string& key : components.getMemberNames())
            ReadComponentBlockOrReport(*object, key, components[key], source, elementIndex);
    }
    return contents;
}

namespace {

// Quotes, backslashes and control characters would break the file; everything else is written as stored.
void WriteJsonString(std::ostream& out, const char* text)
{
    out << '"';
    for (const char* p = text; *p; ++p) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20
        // and escaped.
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
    // Widened: typeId - 1 must not overflow whatever the record holds.
    out << "\t{\n\t\t\"Archetype\": " << (static_cast<long long>(object.typeId) - 1)
        << ",\n\t\t\"Components\": {\n\t\t\t"
        << "\"Name\": ";
    WriteJsonString(out, name.name);
    out << ",\n\t\t\t\"Object\": {\n\t\t\t\t"
        << "\"layer\": " << object.layer << ",\n\t\t\t\t"
        << "\"TexID\": " << object.textureId << ",\n\t\t\t\t"
        << "\"R\": " << JsonNumber(object.color.r) << ",\n\t\t\t\t"
        << "\"G\": " << JsonNumber(object.color.g) << ",\n\t\t\t\t"
        << "\"B\": " << JsonNumber(object.color.b) << ",\n\t\t\t\t"
        << "\"A\": " << JsonNumber(object.color.a) << "\n\t\t\t}";
    // No comma follows the "Object" block, so the text stays valid when no component writes
    // anything. A component that does write has to bring its own leading comma.
    for (const auto& entry : *object.components)
        entry.second->WriteJson(out, true, true);
    out << "\n\t\t}\n\t}";
}

}  // namespace

bool WriteObjectsChecked(std::ostream& out, const std::vector<const GameObject*>& objects, std::string* problem)
{
    out << "["
        << "\n";
    bool first = true;
    for (const GameObject* object : objects) {
        // Destroyed records have lost their components, Name included, so gaps in the pool drop
        // out here along with null pointers.
        const Name* name = object ? object->Find<Name>() : nullptr;
        if (!name)
            continue;
        // Each object is written whole before it joins the level, so a bad number is caught with its owner.
        std::ostringstream text;
        WriteObject(text, *object, *name);
        std::string field;
        // The check runs only when the caller passes a problem string. The record number is a
        // distance from the start of the pool, so the objects given must be pool records.
        if (problem && FindNonFiniteNumber(text.str(), &field)) {
            *problem = "object \"" + std::string(name->name) + "\" (record " + std::to_string(object - Pool.records) +
                       ") has a " + "number that is not finite in \"" + field + "\"";
            // By now the opening bracket and the earlier objects are already in the stream, so the
            // caller must discard its contents.
            return false;
        }
        // The comma goes before every written object but the first, so skipped ones leave no stray
        // separator.
        if (!first)
            out << ","
                << "\n"
                << "\n";
        first = false;
        out << text.str();
    }
    out << "\n"
        << "]";
    return true;
}

bool WriteLevelChecked(std::ostream& out, std::string* problem)
{
    std::vector<const GameObject*> objects;
    for (int i = 0; i < Pool.liveCount; ++i)
        objects.push_back(&Pool.records[i]);
    return WriteObjectsChecked(out, objects, problem);
}

// A null problem turns the number check off, so the text is written to its end whatever the
// records hold.
void WriteLevel(std::ostream& out) { WriteLevelChecked(out, nullptr); }

bool SaveLevelTo(const std::string& path, std::string* why)
{
    // NaN and infinity have no JSON form: a level holding one would never load again, so the old file stays.
    std::ostringstream text;
    std::string problem;
    // The order matters: the file is touched only after the full text has passed, and whichever
    // step fails fills in the reason.
    if (!WriteLevelChecked(text, &problem) || !WriteFileReplacing(path, text.str(), &problem)) {
        Log::Error("failed to export: %s\n", problem.c_str());
        if (why)
            *why = problem;
        return false;
    }
    return true;
}
