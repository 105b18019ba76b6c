#pragma once

#include <string>

#include "level.h"

namespace levelgen {

constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.1415927f;

// Helpers that turn a designer's rooms, walls and props into the objects of a level file. Pieces come out
// in the order they are added, and the draw pass keeps that order within a layer: floors first, then
// the decals that lie on them.
class Builder {
public:
    Builder(const std::string& file, const std::string& navMeshFile);

    // Floor tiles of about tileW x tileH covering the rectangle; the rectangle is also walkable floor for
    // the navigation mesh unless `walkable` is false.
    void Floor(Rect r, int texture, float tileW, float tileH, Color color = {}, bool walkable = true);
    // A flat picture on the floor.
    Piece& Decal(int texture, float x, float y, float w, float h, float rotation = 0, int layer = 1);
    // Furniture or dressing on layer 2 without a body.
    Piece& Prop(int texture, float x, float y, float w, float h, float rotation = 0);
    // The same, solid to walkers and shots (the wall group).
    Piece& Solid(int texture, float x, float y, float w, float h, float rotation = 0);
    // The same, solid to walkers only (the table group): shots fly over it.
    Piece& Table(int texture, float x, float y, float w, float h, float rotation = 0);
    // A round piece whose body is a circle of the given radius, in the wall or the table group.
    Piece& Round(int texture, float x, float y, float size, float radius, int group = kGroupWall);

    // Dark tiles of the facility beyond the walls, under everything else and `margin` past the level's
    // floors on every side: whatever the camera shows past the outer walls is this, never the empty
    // screen. Not walkable. Laid by Finish, ahead of every other piece.
    void Backdrop(int texture, float tileW, float tileH, float margin, Color color);

    // The tint of the short wall plates (26) and pilasters (27) that a wall of the level's long picture
    // uses where whole long pieces do not fill it.
    void WallTrim(Color color) { trim_ = color; }

    // A straight wall between two points on its centre line, drawn in pieces that keep their pictures'
    // own proportions (`aspect` length per thickness) within a tenth: whole long pieces, and where they
    // do not fill the wall, short plates (26, 2:1) and at most one pilaster (27, 1:1) at its middle.
    // Its body is one piece: bodies that merely meet let a fast body that strikes the seam slip through
    // sideways. At a corner the body runs on over the other wall's half; an end at an opening stops
    // where it is given. `under0` and `under1` let the pieces run on that far under the post at the
    // start or the end, where a wall's own length has no fill of whole pieces.
    enum Ends { kCorners = 0, kOpenStart = 1, kOpenEnd = 2, kOpenBoth = 3 };
    void WallH(float x0, float x1, float y, float thickness, int texture, float aspect = 8, Color color = {},
               int ends = kCorners, float under0 = 0, float under1 = 0);
    void WallV(float y0, float y1, float x, float thickness, int texture, float aspect = 8, Color color = {},
               int ends = kCorners, float under0 = 0, float under1 = 0);
    // A corner post over a wall joint.
    void Post(float x, float y, float size, Color color);
    // An enemy door across an opening: stops the knight and his shots, lets enemies through.
    void EnemyDoor(float x, float y, float length, float thickness, bool vertical);

    // A spawner whose spawn rectangle runs from (x, y) up and to the right.
    void Spawner(const std::string& name, float x, float y, float w, float h, float rate);
    Piece& Brawler(float x, float y, float rotation);
    void Guard(float x, float y, float rotation);
    void PickUp(int texture, float x, float y);
    void Player(float x, float y);

    Level Finish();

private:
    Piece& Add(const std::string& name, int archetype, int texture, int layer, float x, float y, float w, float h,
               float rotation);
    void WallBody(float x0, float x1, float y, float thickness, int ends, bool vertical);
    void WallPanels(float x0, float x1, float c, float thickness, int texture, float aspect, Color color,
                    bool vertical);
    Level level_;
    Color trim_;
    struct {
        int texture = 0;
        float tileW = 0, tileH = 0, margin = 0;
        Color color;
    } backdrop_;
    int walls_ = 0;
};

}  // namespace levelgen
