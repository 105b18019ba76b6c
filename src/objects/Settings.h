#pragma once

#include <string>

// The options a player sets in the menus, kept between runs in "settings.json" of the player's config
// folder: a JSON object with "musicMuted", "allMuted" and "fullscreen" (true or false), and
// "musicVolume" and "effectsVolume" (whole percent, 0 to 100). A key that is missing keeps its default;
// any other key is passed over.
struct Settings {
    bool musicMuted = false;
    bool allMuted = false;
    bool fullscreen = true;
    int musicVolume = 100;
    int effectsVolume = 100;
};

// The settings in the file; the defaults when it does not exist, and also, after one line naming the
// file and what is wrong, when it is not such an object.
Settings ReadSettings(const std::string& path);
// Through a temporary file, so a failed write keeps the old file; false with the reason in *why.
bool WriteSettings(const std::string& path, const Settings& settings, std::string* why);

// Where the menus store the options when they change; empty (the default, for tests) stores nothing.
const std::string& SettingsFile();
void SetSettingsFile(const std::string& path);
