#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <json/json.h>

struct GameObject;

// Pool records a level file's objects never take: room for the level's own objects made after the
// file (cursor, HUD, menus, effects, guardians) and for what play makes (shots, swords, pickups).
constexpr int kLevelRecordReserve = 1000;

// What a level file put in the pool: every object made, in list order, and of those what play keeps
// track of: the last player it placed (null for none) and the number of enemies.
struct LevelContents {
    std::vector<GameObject*> objects;
    GameObject* player = nullptr;
    int enemies = 0;
};

// Adds the file's objects to the pool, as many as leave kLevelRecordReserve records free; the rest
// are left out with one line (clearing it first is the caller's job).
LevelContents LoadLevel(const std::string& path);
// The file's list of objects, its own copy; an empty list, with one line, when it holds none.
Json::Value ReadLevelList(const std::string& path);
// The same from a parsed list of objects; source names the text in the lines it reports.
LevelContents LoadLevelObjects(const Json::Value& level, const std::string& source);
// Writes every named object of the pool to the path; returns whether the file was written, and the reason in *why when not.
bool SaveLevelTo(const std::string& path, std::string* why = nullptr);
// The level text of the whole pool, as SaveLevelTo writes it.
void WriteLevel(std::ostream& out);
// The same, but stops at the first object holding a number that JSON cannot hold (NaN, infinity) and
// returns false with a line naming that object and field in *problem.
bool WriteLevelChecked(std::ostream& out, std::string* problem);
// The same for the given objects only, in the given order (the unnamed are left out).
bool WriteObjectsChecked(std::ostream& out, const std::vector<const GameObject*>& objects, std::string* problem);
