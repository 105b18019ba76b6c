#include "builder.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

// Tile counts along one side: the whole number of tiles whose size is nearest the wanted one.
int TileCount(float length, float tile)
{
    return std::max(1, static_cast<int>(std::lround(length / tile)));
}

}  // namespace

Builder::Builder(const std::string& file, const std::string& navMeshFile)
{
    level_.file = file;
    level_.navMeshFile = navMeshFile;
}

Piece& Builder::Add(const std::string& name, int archetype, int texture, int layer, float x, float y, float w, float h,
                    float rotation)
{
    Piece p;
    p.name = name;
    p.archetype = archetype;
    p.texture = texture;
    p.layer = layer;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    p.rotation = rotation;
    level_.pieces.push_back(p);
    return level_.pieces.back();
}

void Builder::Floor(Rect r, int texture, float tileW, float tileH, Color color, bool walkable)
{
    const int nx = TileCount(r.x1 - r.x0, tileW);
    const int ny = TileCount(r.y1 - r.y0, tileH);
    const float w = (r.x1 - r.x0) / nx;
    const float h = (r.y1 - r.y0) / ny;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            Add("Floor", kBgo, texture, 1, r.x0 + (i + 0.5f) * w, r.y0 + (j + 0.5f) * h, w, h, 0).color = color;
    if (walkable) level_.walkable.push_back(r);
}

Piece& Builder::Decal(int texture, float x, float y, float w, float h, float rotation, int layer)
{
    return Add("Decal", kBgo, texture, layer, x, y, w, h, rotation);
}

Piece& Builder::Prop(int texture, float x, float y, float w, float h, float rotation)
{
    return Add("Prop", kBgo, texture, 2, x, y, w, h, rotation);
}

Piece& Builder::Solid(int texture, float x, float y, float w, float h, float rotation)
{
    Piece& p = Add("Prop", kBgoCollidable, texture, 2, x, y, w, h, rotation);
    p.body = Body::Box;
    p.group = kGroupWall;
    return p;
}

Piece& Builder::Table(int texture, float x, float y, float w, float h, float rotation)
{
    Piece& p = Add("Furniture", kBgoCollidable, texture, 2, x, y, w, h, rotation);
    p.body = Body::Box;
    p.group = kGroupTable;
    return p;
}

Piece& Builder::Round(int texture, float x, float y, float size, float radius, int group)
{
    Piece& p = Add(group == kGroupTable ? "Furniture" : "Pillar", kBgoCollidable, texture, 2, x, y, size, size, 0);
    p.body = Body::Circle;
    p.radius = radius;
    p.group = group;
    return p;
}

void Builder::WallBody(float x0, float x1, float c, float thickness, int ends, bool vertical)
{
    if (!(ends & kOpenStart)) x0 -= thickness / 2;
    if (!(ends & kOpenEnd)) x1 += thickness / 2;
    const float middle = (x0 + x1) / 2;
    Piece& p = Add("Wall " + std::to_string(++walls_), kBgoCollidable, 0, 2, vertical ? c : middle,
                   vertical ? middle : c, x1 - x0, thickness, vertical ? kQuarterTurn : 0);
    p.body = Body::Box;
}

void Builder::WallH(float x0, float x1, float y, float thickness, int texture, float aspect, Color color, int ends)
{
    const int n = TileCount(x1 - x0, thickness * aspect);
    const float w = (x1 - x0) / n;
    for (int i = 0; i < n; ++i)
        Add("Wall Panel", kBgo, texture, 2, x0 + (i + 0.5f) * w, y, w, thickness, 0).color = color;
    WallBody(x0, x1, y, thickness, ends, false);
}

void Builder::WallV(float y0, float y1, float x, float thickness, int texture, float aspect, Color color, int ends)
{
    const int n = TileCount(y1 - y0, thickness * aspect);
    const float h = (y1 - y0) / n;
    for (int i = 0; i < n; ++i)
        Add("Wall Panel", kBgo, texture, 2, x, y0 + (i + 0.5f) * h, h, thickness, kQuarterTurn).color = color;
    WallBody(y0, y1, x, thickness, ends, true);
}

void Builder::Post(float x, float y, float size, Color color)
{
    Piece& p = Add("Corner Post", kBgoCollidable, 27, 2, x, y, size, size, 0);
    p.body = Body::Box;
    p.color = color;
}

void Builder::EnemyDoor(float x, float y, float length, float thickness, bool vertical)
{
    // The laser-gate picture is four times as long as it is deep; the body fills the wall's thickness.
    const float depth = length / 4;
    Piece& p = Add("Enemy Door", kBgoCollidable, 32, 2, x, y, length, depth, vertical ? kQuarterTurn : 0);
    p.body = Body::Box;
    p.group = kGroupEnemyDoor;
    p.bodyScaleY = thickness / depth;
}

void Builder::Spawner(const std::string& name, float x, float y, float w, float h, float rate)
{
    Piece& p = Add(name, kSpawner, 11, 1, x, y, w, h, 0);
    p.spawnRate = rate;
}

Piece& Builder::Brawler(float x, float y, float rotation)
{
    Piece& p = Add("Brawler", kEnemy, 5, 3, x, y, 200, 200, rotation);
    p.color = {1.0f, 0.72f, 0.55f, 1.0f};
    p.target = true;
    p.ai = "Custom";
    return p;
}

void Builder::Guard(float x, float y, float rotation)
{
    Piece& p = Add("Guard", kEnemy, 6, 3, x, y, 200, 200, rotation);
    p.ai = "Ranged";
}

void Builder::PickUp(int texture, float x, float y)
{
    Add(texture == 119 ? "Spread Shot" : "Single Shot", kPickUp, texture, 3, x, y, 80, 80, 0);
}

void Builder::Player(float x, float y) { Add("Player", kPlayer, 1, 3, x, y, 200, 200, 0); }

}  // namespace levelgen
