/*
 * Works out the per-user folders from the environment, each once at first use, and creates folders
 * on demand. A folder path either ends in a slash or is empty, when neither variable gives an
 * absolute path; MakeFolder turns the empty case into an error message.
 */
#include "framework/PlayerFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string PlayerFolderFrom(const char* variable, const char* home, const char* fallback)
{
    std::string base;
    // Relative values are invalid by the convention and are ignored.
    if (variable && variable[0] == '/')
        base = variable;
    else if (home && home[0] == '/')
        base = std::string(home) + "/" + fallback;
    else
        return std::string();
    if (base.back() != '/')
        base += '/';
    // With HOME=/home/player and no XDG_DATA_HOME, the data folder is
    // /home/player/.local/share/vaelmark/.
    return base + "vaelmark/";
}

namespace {

std::string& DataFolder()
{
    static std::string folder = PlayerFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
    return folder;
}

}  // namespace

const std::string& PlayerDataFolder() { return DataFolder(); }

void SetPlayerDataFolder(const std::string& folder)
{
    // An empty name stays empty; adding a slash would make it the root folder.
    DataFolder() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

const std::string& PlayerConfigFolder()
{
    static const std::string folder = PlayerFolderFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config");
    return folder;
}

bool MakeFolder(const std::string& folder, std::string* why)
{
    std::error_code error;
    if (folder.empty()) {
        if (why)
            *why = "no folder for the player's files (HOME is not set)";
        return false;
    }
    std::filesystem::create_directories(folder, error);
    // A folder that already exists is no error, so the error code is tested, not the return value.
    if (error) {
        if (why)
            *why = "cannot make " + folder + ": " + error.message();
        return false;
    }
    return true;
}
