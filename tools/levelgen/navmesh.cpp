// The navigation mesh of a level, built with Recast from the same description as its level file: the
// walkable floor, less every wall and piece of furniture, shrunk by an enemy's radius, cut into triangles.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <Recast.h>

#include "level.h"

namespace levelgen {

namespace {

constexpr float kCell = 10.0f;     // world units per Recast cell
constexpr float kBorder = 100.0f;  // empty margin around the floor

struct Point {
    float x, y;
};

// Corners of a piece's collider in world units (a circle as a polygon around it, never inside it).
std::vector<Point> Footprint(const Piece& p)
{
    std::vector<Point> corners;
    if (p.body == Body::Circle) {
        const int sides = 12;
        const float r = p.radius / std::cos(3.14159265f / sides);
        for (int k = sides - 1; k >= 0; --k) {
            const float a = 2.0f * 3.14159265f * k / sides;
            corners.push_back({p.x + r * std::cos(a), p.y + r * std::sin(a)});
        }
        return corners;
    }
    const float hx = p.width * p.bodyScaleX * 0.5f;
    const float hy = p.height * p.bodyScaleY * 0.5f;
    const float c = std::cos(p.rotation), s = std::sin(p.rotation);
    const Point local[4] = {{-hx, -hy}, {-hx, hy}, {hx, hy}, {hx, -hy}};
    for (const Point& q : local) corners.push_back({p.x + c * q.x - s * q.y, p.y + s * q.x + c * q.y});
    return corners;
}

// Enemies pass the enemy doors; everything else with a body stands in their way.
bool Blocks(const Piece& p) { return p.body != Body::None && p.group != kGroupEnemyDoor; }

struct RecastParts {
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    ~RecastParts()
    {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
    }
};

}  // namespace

std::string NavMeshText(const Level& level, std::string& error)
{
    if (level.walkable.empty()) {
        error = "no walkable floor";
        return "";
    }
    // Recast works in (x, height, z); the level's y becomes z and the floor lies at height 0.
    float bmin[3] = {level.walkable[0].x0, -1.0f, level.walkable[0].y0};
    float bmax[3] = {level.walkable[0].x1, 4.0f, level.walkable[0].y1};
    for (const Rect& r : level.walkable) {
        bmin[0] = std::min(bmin[0], r.x0);
        bmin[2] = std::min(bmin[2], r.y0);
        bmax[0] = std::max(bmax[0], r.x1);
        bmax[2] = std::max(bmax[2], r.y1);
    }
    bmin[0] = std::floor((bmin[0] - kBorder) / kCell) * kCell;
    bmin[2] = std::floor((bmin[2] - kBorder) / kCell) * kCell;
    bmax[0] = std::ceil((bmax[0] + kBorder) / kCell) * kCell;
    bmax[2] = std::ceil((bmax[2] + kBorder) / kCell) * kCell;

    rcContext context(false);
    RecastParts parts;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, kCell, &width, &height);
    if (!rcCreateHeightfield(&context, *parts.heightfield, width, height, bmin, bmax, kCell, 1.0f)) {
        error = "heightfield";
        return "";
    }

    std::vector<float> vertices;
    std::vector<int> triangles;
    for (const Rect& r : level.walkable) {
        const int base = static_cast<int>(vertices.size() / 3);
        const float corners[4][2] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
        for (const auto& c : corners) vertices.insert(vertices.end(), {c[0], 0.0f, c[1]});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const std::vector<unsigned char> areas(triangles.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(vertices.size() / 3), triangles.data(),
                              areas.data(), static_cast<int>(areas.size()), *parts.heightfield, 1)) {
        error = "rasterising the floor";
        return "";
    }
    if (!rcBuildCompactHeightfield(&context, 2, 1, *parts.heightfield, *parts.compact)) {
        error = "compact heightfield";
        return "";
    }
    for (const Piece& p : level.pieces) {
        if (!Blocks(p)) continue;
        std::vector<float> polygon;
        for (const Point& c : Footprint(p)) polygon.insert(polygon.end(), {c.x, 0.0f, c.y});
        rcMarkConvexPolyArea(&context, polygon.data(), static_cast<int>(polygon.size() / 3), -1.0f, 4.0f,
                             RC_NULL_AREA, *parts.compact);
    }
    const int radiusCells = static_cast<int>(std::ceil(kEnemyRadius / kCell));
    if (!rcErodeWalkableArea(&context, radiusCells, *parts.compact) || !rcBuildDistanceField(&context, *parts.compact) ||
        !rcBuildRegions(&context, *parts.compact, 0, 8, 20)) {
        error = "regions";
        return "";
    }
    if (!rcBuildContours(&context, *parts.compact, 1.3f, 0, *parts.contours, RC_CONTOUR_TESS_WALL_EDGES)) {
        error = "contours";
        return "";
    }
    // Three corners per polygon: Recast's triangulation is the mesh, with no merging into larger polygons.
    if (!rcBuildPolyMesh(&context, *parts.contours, 3, *parts.mesh)) {
        error = "polygon mesh";
        return "";
    }

    const rcPolyMesh& mesh = *parts.mesh;
    std::vector<Point> points;
    std::map<int, int> renumbered;  // Recast vertex -> file vertex, in order of first use
    std::vector<std::array<int, 3>> out;
    for (int i = 0; i < mesh.npolys; ++i) {
        const unsigned short* poly = &mesh.polys[i * mesh.nvp * 2];
        std::array<int, 3> t{};
        std::array<Point, 3> corner{};
        for (int k = 0; k < 3; ++k) {
            const unsigned short* v = &mesh.verts[poly[k] * 3];
            corner[k] = {mesh.bmin[0] + v[0] * mesh.cs, mesh.bmin[2] + v[2] * mesh.cs};
        }
        const float area = (corner[1].x - corner[0].x) * (corner[2].y - corner[0].y) -
                           (corner[2].x - corner[0].x) * (corner[1].y - corner[0].y);
        if (area == 0.0f) continue;
        // The game's containment test wants clockwise corners (y up): a positive area is anticlockwise.
        int order[3] = {0, 1, 2};
        if (area > 0.0f) std::swap(order[1], order[2]);
        for (int k = 0; k < 3; ++k) {
            const int source = poly[order[k]];
            auto found = renumbered.find(source);
            if (found == renumbered.end()) {
                found = renumbered.emplace(source, static_cast<int>(points.size())).first;
                points.push_back(corner[order[k]]);
            }
            t[k] = found->second;
        }
        out.push_back(t);
    }
    if (out.empty()) {
        error = "empty mesh";
        return "";
    }

    std::ostringstream text;
    for (size_t i = 0; i < points.size(); ++i)
        text << points[i].x << "," << points[i].y << (i + 1 < points.size() ? ";" : "|") << "\n";
    for (const auto& t : out) text << t[0] << "," << t[1] << "," << t[2] << ";\n";
    return text.str();
}

}  // namespace levelgen
