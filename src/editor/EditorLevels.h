#pragma once

#include <string>
#include <vector>

// The folder the editor lists, loads from and saves "output.json" into, ending in a slash.
// "../Quorlin/json files/" unless a test points it at a copy.
const std::string& EditorLevelFolder();
void SetEditorLevelFolder(const std::string& folder);

// The names of the folder's ".json" files that read as levels, in the order the file system gives
// them, without the archetype file; empty when the folder cannot be listed. Each file is read.
std::vector<std::string> LevelFileChoices();

// Whether the file reads as a level: JSON whose root is a list of objects. When not, *why says in one
// line what is wrong with it.
bool ReadsAsLevel(const std::string& path, std::string* why);

// The level start as the editor runs it: a fresh random seed and an empty pool, then the file (if a
// path is given, and it lies inside the level folder) and the ambient animation pass. No built-in
// effects are made in the editor.
void StartEditorLevel(const std::string& path);

// "Save Level": the world to "output.json" in the folder, through a temporary file, so a failed save
// ("failed to export") leaves the old file as it was. Returns whether the file was written.
bool SaveEditorLevel();
// The same to the named file of the folder (a checked name, see CheckedLevelFileName). Either save
// writes each animated prop's scale as its file gave it, before the ambient pass widened it, reports
// in the editor window, and makes the world count as saved.
bool SaveEditorLevelAs(const std::string& fileName);
