#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "framework/ContentPath.h"

// Makes the folder the content folder, for a test or benchmark that brings pictures of its own: beside
// them the game's archetypes, sound banks and shaders (reached from build/bin as "../Quorlin/"), which
// start-up reads from the content folder too.
inline void UseOwnContentFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(fs::path(folder) / "json files", error);
    for (const char* part : {"json files/Archetypes.json", "music", "shaders"}) {
        const fs::path link = fs::path(folder) / part;
        if (!fs::exists(fs::symlink_status(link, error)))
            fs::create_symlink(fs::absolute(std::string("../Quorlin/") + part), link, error);
    }
    SetContentFolder(folder);
}
