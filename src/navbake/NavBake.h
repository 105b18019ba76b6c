#pragma once

#include <string>
#include <vector>

// Bakes a level's navigation mesh with Recast: the walkable floor, less every wall and piece of
// furniture grown by an enemy's radius, cut into clockwise triangles that meet along whole edges, in the
// text format the game's navigation reader takes. The level generator bakes the shipped meshes with it
// and the editor bakes a designer's level with it.

// An enemy body's radius: the mesh keeps this far from every wall and piece of furniture.
constexpr float kNavEnemyRadius = 60.0f;
// World units per Recast cell; obstacles are grown by one cell more than the radius, for the corners of
// the cells along them.
constexpr float kNavCell = 10.0f;

struct NavPoint {
    float x = 0.0f, y = 0.0f;
};

struct NavRect {
    float x0, y0, x1, y1;
};

// What stands in an enemy's way: a rectangle (its centre, size and turn), a circle, or any convex
// polygon (its corners in either turning order).
struct NavObstacle {
    enum class Shape { Box, Circle, Polygon };
    Shape shape = Shape::Box;
    float x = 0.0f, y = 0.0f;  // centre of a box or circle
    float width = 0.0f, height = 0.0f;
    float rotation = 0.0f;  // radians
    float radius = 0.0f;
    std::vector<NavPoint> corners;  // Polygon
    bool wall = false;              // of the wall group: it encloses the floor
};

struct NavBakeInput {
    // The floor as rectangles, kept back from their own edges by an enemy's radius. When there are none,
    // the floor is the region the walls enclose: every place a walker cannot reach from outside the walls'
    // box without crossing an obstacle, and of that, where seeds are given, only the parts that hold one.
    std::vector<NavRect> floor;
    std::vector<NavObstacle> obstacles;
    std::vector<NavPoint> seeds;
};

// The mesh text; empty, with the reason in *error, when no mesh comes of the input.
std::string BakeNavMesh(const NavBakeInput& input, std::string* error);

// The input the level's objects in the pool give: every enabled body of the wall and furniture groups
// is an obstacle (the enemy doors are not: enemies pass them), the knight, the placed enemies and the
// middles of the spawn rectangles are seeds, and the floor is the region the walls enclose.
NavBakeInput NavBakeInputFromWorld();
