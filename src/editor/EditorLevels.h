#pragma once

#include <string>
#include <vector>

#include <json/json.h>

#include "editor/EditorSession.h"

struct GameObject;

// The game's levels, read-only content the editor lists and loads from, ending in a slash: the content
// folder's "json files/" unless a test points it at a copy.
const std::string& EditorLevelFolder();
void SetEditorLevelFolder(const std::string& folder);
// The player's levels: PlayerLevelFolder (editor/EditorSession.h).

// The file a level name loads: the player's own when the player's folder has one of that name (a game
// level saved from the editor keeps its name there), otherwise the game's.
std::string LevelFilePath(const std::string& fileName);
// Whether the name loads the player's own file, one outside the game's folder (the list marks it).
bool IsPlayerLevel(const std::string& fileName);

// The names of the ".json" files that read as levels, without the archetype file: the game folder's in
// the order the file system gives them, then the player's not already named; empty when neither folder
// can be listed. Each file is read.
std::vector<std::string> LevelFileChoices();

// Whether the file reads as a level: JSON whose root is a list of objects, inside one of the two level
// folders. When not, *why says in one line what is wrong with it.
bool ReadsAsLevel(const std::string& path, std::string* why);

// The level start as the editor runs it: a fresh random seed and an empty pool, then the file (if a
// path is given, and it lies inside a level folder) and the ambient animation pass. No built-in
// effects are made in the editor.
void StartEditorLevel(const std::string& path);

// Adds a parsed list of level objects to the world as a level load does (the ambient animation pass for
// them alone); source names the text in the lines it reports. Returns the objects made.
std::vector<GameObject*> AddLevelObjects(const Json::Value& level, const std::string& source);
// The objects' text as a save would write it (each animated prop with the scale its file gave it);
// false, with the reason in *why, when an object holds a number JSON cannot.
bool SavedFormOf(const std::vector<const GameObject*>& objects, std::string* text, std::string* why);
// Every named object of the world, in record order: what a save writes.
std::vector<const GameObject*> WorldObjects();

// "Save Level": the world to "output.json" in the player's folder, through a temporary file, so a failed save
// ("failed to export") leaves the old file as it was. Returns whether the file was written.
bool SaveEditorLevel();
// The same to the named file of the player's folder (a checked name, see CheckedLevelFileName). Either save
// writes each animated prop's scale as its file gave it, before the ambient pass widened it, reports
// in the editor window, and makes the world count as saved.
bool SaveEditorLevelAs(const std::string& fileName);
