/*
 * Turns calls that describe rooms, walls and actors into a flat list of pieces in level_, which
 * Finish returns as a Level. Nearly everything passes through Add, and the order of calls matters
 * because it is the drawing order within a layer. A wall is split in two: WallPanels adds bodiless
 * pictures, with FitWall choosing the mix, and WallBody adds one collider for the whole length.
 * Backdrop and WallTrim only store settings; the trim has to be set before the walls that use it,
 * while the backdrop is laid out in Finish, once the floors are known.
 */
#include "builder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace levelgen {

namespace {

// Tile counts along one side: the whole number of tiles whose size is nearest the wanted one.
int TileCount(float length, float tile) { return std::max(1, static_cast<int>(std::lround(length / tile))); }

constexpr int kShortPlate = 26;  // 2:1
constexpr int kPilaster = 27;    // 1:1
constexpr int kGlass = 28;       // a pane, thinner than the wall it closes
constexpr float kShortAspect = 2;
constexpr float kFit = 0.1f;  // how far a piece may be stretched or squeezed

// The pieces of one wall: so many long ones, so many short plates and pilasters, and the stretch that
// all of them share.
struct WallFill {
    // Counts of each kind of piece; the stretch multiplies all their lengths so that together they
    // fill the wall exactly.
    int longs = 0, shorts = 0, pilasters = 0;
    float stretch = 1;
};

// Prefers the fill whose stretch is nearest 1, then the one with more long pieces. A wall of the short
// plate itself has no long pieces. When nothing keeps within a tenth the nearest fill is still returned,
// and the level test names the wall.
WallFill FitWall(float length, float thickness, float aspect, int texture)
{
    // Everything below is measured in wall thicknesses. A wall 2000 long and 100 thick is 20
    // units; with aspect 8, two long pieces and two short plates fill it at stretch 1.
    const float units = length / thickness;
    const bool plates = texture == kShortPlate;
    WallFill best;
    float bestError = 1e9f;
    // The most long pieces that fit when squeezed to the limit, and one more so that a very short
    // wall still gets a long candidate. For 20 units at aspect 8 that is 2 + 1 = 3.
    const int maxLongs = plates ? 0 : static_cast<int>(units / aspect / (1 - kFit)) + 1;
    for (int longs = 0; longs <= maxLongs; ++longs)
        for (int pilasters = 0; pilasters <= 1; ++pilasters) {
            const float rest = units - longs * aspect - pilasters;
            // Long pieces alone may already overshoot the wall, leaving a negative rest, hence the
            // floor at zero.
            const int shorts = std::max(0, static_cast<int>(std::lround(rest / kShortAspect)));
            const float drawn = longs * aspect + shorts * kShortAspect + pilasters;
            // An empty fill would divide by zero below. The round with one pilaster always draws
            // something, so a candidate remains even for a tiny wall.
            if (drawn <= 0)
                continue;
            // Above 1 the pieces are lengthened, below 1 squeezed. The small weights in the error
            // only settle near ties: each long piece earns 0.001 and a pilaster costs 0.002.
            const float stretch = units / drawn;
            // A fill within the tenth always beats one outside it; among those, the long picture wins.
            const float error = std::fabs(stretch - 1) + (std::fabs(stretch - 1) > kFit ? 10.0f : 0.0f) -
                                longs * 0.001f + pilasters * 0.002f;
            if (error < bestError) {
                bestError = error;
                best = {longs, shorts, pilasters, stretch};
            }
        }
    return best;
}

}  // namespace

Builder::Builder(const std::string& file, const std::string& navMeshFile)
{
    level_.file = file;
    level_.navMeshFile = navMeshFile;
}

// Fields not passed in keep Piece's defaults, so the piece has no body until the caller sets one.
// The returned reference points into the vector and may dangle after the next Add, so finish with
// it before adding anything else.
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
    // Tiles are resized to fill the rectangle without gaps or cut edges: a width of 1000 with
    // tiles of 300 gives 3 tiles of 333.3.
    const int nx = TileCount(r.x1 - r.x0, tileW);
    const int ny = TileCount(r.y1 - r.y0, tileH);
    const float w = (r.x1 - r.x0) / nx;
    const float h = (r.y1 - r.y0) / ny;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            Add("Floor", kBgo, texture, 1, r.x0 + (i + 0.5f) * w, r.y0 + (j + 0.5f) * h, w, h, 0).color = color;
    // The whole rectangle is stored, not its tiles. Finish also measures the backdrop from this
    // list, so a floor that is not walkable does not widen it.
    if (walkable)
        level_.walkable.push_back(r);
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

// The picture's size and the collider's radius are independent, so the body may be smaller than
// what is drawn. The group decides the name as well as what the piece stops.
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
    // At a corner the body grows by half a thickness. From 0 to 1000 at thickness 80 with
    // kOpenEnd, it runs from -40 to 1000: 1040 long, centred on 480.
    if (!(ends & kOpenStart))
        x0 -= thickness / 2;
    if (!(ends & kOpenEnd))
        x1 += thickness / 2;
    const float middle = (x0 + x1) / 2;
    // Width is always the wall's length; a vertical wall gets the same box with a quarter turn.
    // The running number gives each wall body its own name, and the group stays at the default,
    // the wall group.
    Piece& p = Add("Wall " + std::to_string(++walls_), kBgoCollidable, 0, 2, vertical ? c : middle,
                   vertical ? middle : c, x1 - x0, thickness, vertical ? kQuarterTurn : 0);
    p.body = Body::Box;
}

void Builder::Backdrop(int texture, float tileW, float tileH, float margin, Color color)
{
    backdrop_ = {texture, tileW, tileH, margin, color};
}

Level Builder::Finish()
{
    // Texture 0 means no backdrop was asked for, and without walkable floors there is nothing to
    // measure it from.
    if (backdrop_.texture == 0 || level_.walkable.empty())
        return level_;
    Rect r = level_.walkable.front();
    for (const Rect& f : level_.walkable)
        r = {std::min(r.x0, f.x0), std::min(r.y0, f.y0), std::max(r.x1, f.x1), std::max(r.y1, f.y1)};
    r = {r.x0 - backdrop_.margin, r.y0 - backdrop_.margin, r.x1 + backdrop_.margin, r.y1 + backdrop_.margin};
    const int nx = TileCount(r.x1 - r.x0, backdrop_.tileW);
    const int ny = TileCount(r.y1 - r.y0, backdrop_.tileH);
    const float w = (r.x1 - r.x0) / nx;
    const float h = (r.y1 - r.y0) / ny;
    // Works on a copy, so level_ never receives the backdrop and a second call does not lay it
    // twice.
    Level level = level_;
    std::vector<Piece> tiles;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Piece p;
            p.name = "Backdrop";
            p.archetype = kBgo;
            p.texture = backdrop_.texture;
            p.layer = 1;
            p.x = r.x0 + (i + 0.5f) * w;
            p.y = r.y0 + (j + 0.5f) * h;
            p.width = w;
            p.height = h;
            p.color = backdrop_.color;
            tiles.push_back(p);
        }
    // The tiles share layer 1 with the floors, so they must come first in the list or they would
    // be drawn over them.
    level.pieces.insert(level.pieces.begin(), tiles.begin(), tiles.end());
    return level;
}

// Short plates go half to each end, the pilaster to the middle, the long pieces between them.
void Builder::WallPanels(float x0, float x1, float c, float thickness, int texture, float aspect, Color color,
                         bool vertical)
{
    if (texture == kGlass) {
        // Panes at the picture's proportion along the wall's middle; the body keeps the wall's thickness.
        const int n = TileCount(x1 - x0, thickness * aspect);
        const float length = (x1 - x0) / n;
        for (int i = 0; i < n; ++i) {
            const float middle = x0 + (i + 0.5f) * length;
            Add("Wall Panel", kBgo, texture, 2, vertical ? c : middle, vertical ? middle : c, length, length / aspect,
                vertical ? kQuarterTurn : 0)
                .color = color;
        }
        return;
    }
    const WallFill fill = FitWall(x1 - x0, thickness, aspect, texture);
    const bool plates = texture == kShortPlate;
    // A wall made of short plates keeps its own tint throughout; in other walls the plates and
    // pilaster take the trim colour as it is at this moment.
    const Color plateColor = plates ? color : trim_;
    std::vector<std::pair<int, float>> run;  // texture, length in thicknesses
    // An odd plate goes to the far end: of 3 plates, 1 comes before and 2 after.
    const int before = fill.shorts / 2;
    for (int i = 0; i < before; ++i)
        run.push_back({kShortPlate, kShortAspect});
    for (int i = 0; i < fill.longs; ++i) {
        if (fill.pilasters && i == fill.longs / 2)
            run.push_back({kPilaster, 1});
        run.push_back({texture, aspect});
    }
    // Without long pieces the loop above never places the pilaster, so it goes in here, between
    // the two halves of the plates.
    if (fill.pilasters && fill.longs == 0)
        run.insert(run.begin() + before, {kPilaster, 1});
    for (int i = before; i < fill.shorts; ++i)
        run.push_back({kShortPlate, kShortAspect});
    // Pieces are laid end to end from x0. Since the stretch is the wall's units over the drawn
    // units, the last one ends at x1.
    float at = x0;
    for (const auto& [picture, units] : run) {
        const float length = units * thickness * fill.stretch;
        const float middle = at + length / 2;
        Piece& p = Add("Wall Panel", kBgo, picture, 2, vertical ? c : middle, vertical ? middle : c, length, thickness,
                       vertical ? kQuarterTurn : 0);
        p.color = picture == texture ? color : plateColor;
        at += length;
    }
}

void Builder::WallH(float x0, float x1, float y, float thickness, int texture, float aspect, Color color, int ends,
                    float under0, float under1)
{
    // Only the pictures run on under the posts; the body keeps the given ends, so under0 and
    // under1 never change what is blocked.
    WallPanels(x0 - under0, x1 + under1, y, thickness, texture, aspect, color, false);
    WallBody(x0, x1, y, thickness, ends, false);
}

// The same as WallH with the axes swapped: the run is along y and x is the centre line.
void Builder::WallV(float y0, float y1, float x, float thickness, int texture, float aspect, Color color, int ends,
                    float under0, float under1)
{
    WallPanels(y0 - under0, y1 + under1, x, thickness, texture, aspect, color, true);
    WallBody(y0, y1, x, thickness, ends, true);
}

// Shares layer 2 with the wall pictures, so add it after the walls it has to cover.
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
    // Scales the collider from the picture's depth back to the wall's. A door 400 long is drawn
    // 100 deep; in a wall 80 thick the scale is 0.8.
    p.bodyScaleY = thickness / depth;
}

// The rate is stored as a period, so a larger value means slower spawning.
void Builder::Spawner(const std::string& name, float x, float y, float w, float h, float rate)
{
    Piece& p = Add(name, kSpawner, 11, 1, x, y, w, h, 0);
    p.spawnRate = rate;
}

// Unlike a guard, it carries a Target block. The returned piece lets the caller change details
// such as aggroRange.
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
    // The texture alone decides the name: 119 is the spread shot, and any other number is called a
    // single shot.
    Add(texture == 119 ? "Spread Shot" : "Single Shot", kPickUp, texture, 3, x, y, 80, 80, 0);
}

void Builder::Player(float x, float y) { Add("Player", kPlayer, 1, 3, x, y, 200, 200, 0); }

}  // namespace levelgen
