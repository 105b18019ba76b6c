#pragma once

#include <string>

// What the editor's parts share of the level at work, kept below all of them: where the player's
// levels go, which file the world belongs to, and whether it is being played.

// The player's levels, where every save of the editor goes ("output.json" and the named saves), and
// which it lists and loads from too: "levels/" in the player's data folder unless a test points it
// elsewhere (a slash is added when the folder given lacks one). Made by the first save.
const std::string& PlayerLevelFolder();
void SetPlayerLevelFolder(const std::string& folder);

// The folder's file the world was loaded from or last saved as by name; empty for a new world.
const std::string& CurrentLevelFile();
// Loading a level names its file; leaving the editor forgets it.
void SetCurrentLevelFile(const std::string& fileName);

// The level runs under "Play" (EditorPlay sets it); the world is the game's until "Stop".
bool EditorPlaying();
void SetEditorPlaying(bool playing);
