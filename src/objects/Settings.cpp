/*
 * Reads and writes the player's options through two tables that pair a JSON name with a member of
 * Settings, so a new option of either kind needs one row for both directions. Reading is all or
 * nothing: one bad value discards the whole file in favour of the defaults.
 */
#include "objects/Settings.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <json/json.h>

#include "framework/Log.h"
#include "objects/JsonRead.h"
#include "objects/SafeFile.h"

namespace {

struct Key {
    const char* name;
    bool Settings::*field;
};

const Key kKeys[] = {
    {"musicMuted", &Settings::musicMuted},
    {"allMuted", &Settings::allMuted},
    {"fullscreen", &Settings::fullscreen},
};

struct PercentKey {
    const char* name;
    int Settings::*field;
};

const PercentKey kPercentKeys[] = {
    {"musicVolume", &Settings::musicVolume},
    {"effectsVolume", &Settings::effectsVolume},
};

// Built on first use, so it exists even if another file's static initialiser asks for it.
std::string& File()
{
    static std::string file;
    return file;
}

// Why the text is no settings object; empty when it is one, with its values in *settings.
std::string Parse(const std::string& text, Settings* settings)
{
    Json::Value root;
    std::string errors;
    if (!JsonRead::ParseText(text, root, errors)) {
        // Parser messages may span lines; flattening them keeps the log entry on one.
        for (char& c : errors)
            if (c == '\n' || c == '\r')
                c = ' ';
        return "not valid JSON: " + errors;
    }
    if (!root.isObject())
        return "not a JSON object";
    // Filled aside, so *settings is untouched when a later key turns out bad.
    Settings read;
    for (const Key& key : kKeys) {
        // Indexing a non-const value yields null for a missing key, so an explicit null keeps the
        // default too.
        const Json::Value& value = root[key.name];
        if (value.isNull())
            continue;
        if (!value.isBool())
            return std::string("\"") + key.name + "\" is not true or false";
        read.*key.field = value.asBool();
    }
    for (const PercentKey& key : kPercentKeys) {
        const Json::Value& value = root[key.name];
        if (value.isNull())
            continue;
        // The test is on the value, not the spelling: 50.0 passes as 50, while 50.5, -1 and 101
        // are refused.
        if (!value.isIntegral() || value.asInt64() < 0 || value.asInt64() > 100)
            return std::string("\"") + key.name + "\" is not a whole number from 0 to 100";
        read.*key.field = value.asInt();
    }
    *settings = read;
    return std::string();
}

}  // namespace

Settings ReadSettings(const std::string& path)
{
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing and gives the defaults without a log line.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return Settings();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Settings %s cannot be read (%s); the defaults are used\n", path.c_str(), std::strerror(errno));
        return Settings();
    }
    std::stringstream text;
    text << file.rdbuf();
    Settings settings;
    const std::string why = Parse(text.str(), &settings);
    if (!why.empty()) {
        Log::Error("Settings %s are damaged (%s); the defaults are used\n", path.c_str(), why.c_str());
        return Settings();
    }
    return settings;
}

bool WriteSettings(const std::string& path, const Settings& settings, std::string* why)
{
    Json::Value root(Json::objectValue);
    for (const Key& key : kKeys)
        root[key.name] = settings.*key.field;
    for (const PercentKey& key : kPercentKeys)
        root[key.name] = settings.*key.field;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    return WriteFileReplacing(path, Json::writeString(builder, root) + "\n", why);
}

// Returns a reference to the stored string, so a later SetSettingsFile shows through it.
const std::string& SettingsFile() { return File(); }

void SetSettingsFile(const std::string& path) { File() = path; }
