#pragma once

#include <string>

// The player's own folders, where everything the game writes goes (the content folder is read-only
// data): levels and emitters under the data folder, the settings and the editor's window layout under
// the config folder. Each ends in a slash and is made on the first write into it.

// The base-directory rule: the variable's value when it is an absolute path, otherwise home + fallback
// (".local/share" or ".config"); "vaelmark/" is added. Empty when neither gives an absolute folder.
std::string PlayerFolderFrom(const char* variable, const char* home, const char* fallback);

// From XDG_DATA_HOME and XDG_CONFIG_HOME (default ~/.local/share/vaelmark/ and ~/.config/vaelmark/),
// read when first asked.
const std::string& PlayerDataFolder();
// Points the data folder elsewhere (a test's own folder).
void SetPlayerDataFolder(const std::string& folder);
const std::string& PlayerConfigFolder();

// Makes the folder and its parents; false, with the reason in *why, when it cannot be made.
bool MakeFolder(const std::string& folder, std::string* why);
