/*
 * Holds the state the editor's parts share: the level folder, the level's file name and whether a
 * level is playing.
 */
#include "editor/EditorSession.h"

#include "framework/PlayerFolders.h"

namespace {

std::string& PlayerFolder()
{
    static std::string folder = PlayerDataFolder() + "levels/";
    return folder;
}

std::string currentFile;
bool playing = false;

}  // namespace

const std::string& PlayerLevelFolder() { return PlayerFolder(); }

void SetPlayerLevelFolder(const std::string& folder)
{
    // The empty test guards back(), which needs a character; "a/b" becomes "a/b/".
    PlayerFolder() = folder.empty() || folder.back() != '/' ? folder + '/' : folder;
}

const std::string& CurrentLevelFile() { return currentFile; }

void SetCurrentLevelFile(const std::string& fileName) { currentFile = fileName; }

bool EditorPlaying() { return playing; }

void SetEditorPlaying(bool on) { playing = on; }
