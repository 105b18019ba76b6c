// The navigation mesh of a level, baked by the game's own baker from the same description as its level
// file: the walkable floor, less every wall and piece of furniture, shrunk by an enemy's radius.
#include "level.h"
#include "navbake/NavBake.h"

namespace levelgen {

namespace {

// Enemies pass the enemy doors; everything else with a body stands in their way.
bool Blocks(const Piece& p) { return p.body != Body::None && p.group != kGroupEnemyDoor; }

}  // namespace

std::string NavMeshText(const Level& level, std::string& error)
{
    if (level.walkable.empty()) {
        error = "no walkable floor";
        return "";
    }
    NavBakeInput input;
    for (const Rect& r : level.walkable)
        input.floor.push_back({r.x0, r.y0, r.x1, r.y1});
    for (const Piece& p : level.pieces) {
        if (!Blocks(p))
            continue;
        NavObstacle o;
        o.wall = p.group == kGroupWall;
        o.x = p.x;
        o.y = p.y;
        if (p.body == Body::Circle) {
            o.shape = NavObstacle::Shape::Circle;
            o.radius = p.radius;
        } else {
            o.shape = NavObstacle::Shape::Box;
            o.width = p.width * p.bodyScaleX;
            o.height = p.height * p.bodyScaleY;
            o.rotation = p.rotation;
        }
        input.obstacles.push_back(o);
    }
    return BakeNavMesh(input, &error);
}

}  // namespace levelgen
