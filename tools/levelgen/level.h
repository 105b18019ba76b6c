#pragma once

#include <string>
#include <vector>

namespace levelgen {

// Archetype indices of the archetype file.
enum Archetype { kPlayer = 0, kEnemy = 1, kBgo = 8, kBgoCollidable = 9, kSpawner = 10, kPickUp = 13 };

// Collision groups by index, as the game registers them.
enum Group { kGroupWall = 6, kGroupEnemyDoor = 9, kGroupTable = 11 };

// What a piece does to things that walk or fly.
enum class Body {
    None,    // drawn only
    Box,     // the piece's own rectangle
    Circle,  // a circle of `radius` around the piece's centre
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// One object of a level file. Sizes are world units; the file stores them as scale (size / 80).
struct Piece {
    std::string name;
    int archetype = kBgo;
    int texture = 0;
    int layer = 1;
    Color color;
    float x = 0, y = 0;  // centre (a spawner's corner)
    float width = 80, height = 80;
    float rotation = 0;  // radians
    Body body = Body::None;
    int group = kGroupWall;
    float radius = 0;                      // Body::Circle
    float bodyScaleX = 1, bodyScaleY = 1;  // collider relative to the sprite
    bool target = false;                   // adds a Target block (brawlers)
    int aggroRange = 0;                    // > 0: the Target waits until the knight is this near (else the game's 2000)
    std::string ai;                        // "AI" block kind, empty for none
    float spawnRate = 0;                   // > 0: a spawner with this period
    bool transform = true;                 // write a Transform block
};

struct Rect {
    float x0, y0, x1, y1;
};

struct Level {
    std::string file;         // under "json files/"
    std::string navMeshFile;  // empty: the level has no navigation mesh
    std::vector<Piece> pieces;
    std::vector<Rect> walkable;  // floor that enemies may walk, before walls and furniture are taken out
};

// Each describes one level of the game.
Level Tutorial();
Level SimpleHallway();
Level Reception();
Level FinalHall();
Level BossArena();

// The level's objects as the description gives them, in the editor's save format but without the
// blocks the archetypes supply.
std::string LevelText(const Level& level);
// Readies the game's object reader: its component types, meshes, collision groups and the archetype file.
void LoadGameArchetypes(const std::string& path);
// The level text as the editor saves it once loaded: every object's blocks, those of its archetype
// included. An empty string and a message in `error` when it cannot be written.
std::string SavedForm(const std::string& text, std::string& error);
// The navigation mesh text; an empty string and a message in `error` when the mesh cannot be built.
std::string NavMeshText(const Level& level, std::string& error);

}  // namespace levelgen
