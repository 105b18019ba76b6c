// Recast's pipeline over a flat floor at height 0: rasterise the floor, cut out the grown obstacles, cut
// the rest into regions, trace their contours and triangulate them, then write the triangles clockwise.
#include "navbake/NavBake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include <Recast.h>

#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "physics/CollisionTables.h"
#include "physics/WorldQueries.h"

namespace {

constexpr float kBorder = 100.0f;  // empty margin around the floor
constexpr float kPi = 3.14159265f;

// The obstacle grown by `margin` all round, in world units: the straight sides move out by the margin and
// each corner becomes an arc of that radius, drawn as a polygon that runs outside the arc so that the
// grown shape is never smaller than the true one.
std::vector<NavPoint> GrownBox(const NavObstacle& p, float margin)
{
    std::vector<NavPoint> corners;
    const float hx = p.width * 0.5f;
    const float hy = p.height * 0.5f;
    const float c = std::cos(p.rotation), s = std::sin(p.rotation);
    // Anticlockwise corners, each followed by its quarter arc from the outward normal of the side
    // before it to that of the side after it.
    const NavPoint local[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    const int steps = 4;  // pieces of each quarter arc
    const float step = 0.5f * kPi / steps;
    const float outer = margin / std::cos(step / 2);
    for (int k = 0; k < 4; ++k) {
        const float first = -0.5f * kPi + k * 0.5f * kPi;  // normal of the side that ends at this corner
        auto emit = [&](float angle, float reach) {
            const NavPoint q{local[k].x + reach * std::cos(angle), local[k].y + reach * std::sin(angle)};
            corners.push_back({p.x + c * q.x - s * q.y, p.y + s * q.x + c * q.y});
        };
        emit(first, margin);
        for (int i = 0; i < steps; ++i)
            emit(first + (i + 0.5f) * step, outer);
        emit(first + 0.5f * kPi, margin);
    }
    return corners;
}

std::vector<NavPoint> GrownCircle(const NavObstacle& p, float margin)
{
    std::vector<NavPoint> corners;
    const int sides = 24;
    const float r = (p.radius + margin) / std::cos(kPi / sides);
    for (int k = 0; k < sides; ++k) {
        const float a = 2.0f * kPi * k / sides;
        corners.push_back({p.x + r * std::cos(a), p.y + r * std::sin(a)});
    }
    return corners;
}

// Any convex polygon, the same way: at each corner an arc in pieces of at most an eighth of a half turn.
std::vector<NavPoint> GrownPolygon(const NavObstacle& p, float margin)
{
    std::vector<NavPoint> ring = p.corners;
    const size_t n = ring.size();
    if (n < 3)
        return {};
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i)
        area += ring[i].x * ring[(i + 1) % n].y - ring[(i + 1) % n].x * ring[i].y;
    if (area < 0.0f)
        std::reverse(ring.begin(), ring.end());
    auto normal = [&](size_t from) {
        const NavPoint& a = ring[from % n];
        const NavPoint& b = ring[(from + 1) % n];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        return length > 0.0f ? NavPoint{(b.y - a.y) / length, -(b.x - a.x) / length} : NavPoint{0.0f, 0.0f};
    };
    const float most = 0.125f * kPi;
    std::vector<NavPoint> corners;
    for (size_t k = 0; k < n; ++k) {
        const NavPoint before = normal(k + n - 1);
        const NavPoint after = normal(k);
        const float first = std::atan2(before.y, before.x);
        float turn = std::atan2(after.y, after.x) - first;
        while (turn < 0.0f)
            turn += 2.0f * kPi;
        if (turn > kPi)
            turn = 0.0f;  // a straight or doubled corner
        const int steps = std::max(1, static_cast<int>(std::ceil(turn / most)));
        const float step = turn / steps;
        const float outer = margin / std::cos(step / 2);
        const NavPoint& at = ring[k];
        auto emit = [&](float angle, float reach) {
            corners.push_back({at.x + reach * std::cos(angle), at.y + reach * std::sin(angle)});
        };
        emit(first, margin);
        for (int i = 0; i < steps; ++i)
            emit(first + (i + 0.5f) * step, outer);
        emit(first + turn, margin);
    }
    return corners;
}

std::vector<NavPoint> Grown(const NavObstacle& o, float margin)
{
    switch (o.shape) {
    case NavObstacle::Shape::Box: return GrownBox(o, margin);
    case NavObstacle::Shape::Circle: return GrownCircle(o, margin);
    case NavObstacle::Shape::Polygon: return GrownPolygon(o, margin);
    }
    return {};
}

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
    RecastParts() = default;
    RecastParts(const RecastParts&) = delete;
    RecastParts& operator=(const RecastParts&) = delete;
};

// The box round the walls' grown shapes; false when there are no walls.
bool WallBounds(const NavBakeInput& input, NavRect* box)
{
    bool any = false;
    for (const NavObstacle& o : input.obstacles) {
        if (!o.wall)
            continue;
        for (const NavPoint& p : Grown(o, 0.0f)) {
            if (!any)
                *box = {p.x, p.y, p.x, p.y};
            any = true;
            box->x0 = std::min(box->x0, p.x);
            box->y0 = std::min(box->y0, p.y);
            box->x1 = std::max(box->x1, p.x);
            box->y1 = std::max(box->y1, p.y);
        }
    }
    return any;
}

// The cell of every span.
std::vector<int> SpanCells(const rcCompactHeightfield& chf)
{
    std::vector<int> cellOf(chf.spanCount, 0);
    for (int c = 0; c < chf.width * chf.height; ++c)
        for (int i = static_cast<int>(chf.cells[c].index); i < chf.cells[c].index + chf.cells[c].count; ++i)
            cellOf[i] = c;
    return cellOf;
}

// Marks every walkable span that the spans in `from` reach without crossing an unwalkable one.
std::vector<char> Reach(const rcCompactHeightfield& chf, const std::vector<int>& cellOf, std::vector<int> from)
{
    std::vector<char> reached(chf.spanCount, 0);
    for (int s : from)
        reached[s] = 1;
    while (!from.empty()) {
        const int s = from.back();
        from.pop_back();
        const rcCompactSpan& span = chf.spans[s];
        const int x = cellOf[s] % chf.width, y = cellOf[s] / chf.width;
        for (int dir = 0; dir < 4; ++dir) {
            if (rcGetCon(span, dir) == RC_NOT_CONNECTED)
                continue;
            const int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
            const int next = static_cast<int>(chf.cells[nx + ny * chf.width].index) + rcGetCon(span, dir);
            if (reached[next] || chf.areas[next] == RC_NULL_AREA)
                continue;
            reached[next] = 1;
            from.push_back(next);
        }
    }
    return reached;
}

void WalkableSpansOfCell(const rcCompactHeightfield& chf, int x, int y, std::vector<int>& out)
{
    if (x < 0 || y < 0 || x >= chf.width || y >= chf.height)
        return;
    const rcCompactCell& cell = chf.cells[x + y * chf.width];
    for (int i = static_cast<int>(cell.index); i < cell.index + cell.count; ++i)
        if (chf.areas[i] != RC_NULL_AREA)
            out.push_back(i);
}

// Leaves walkable only what the walls enclose: what is reached from the rasterised floor's own edge is
// outside, and of the rest only the parts that hold a seed (all of it when no seed lands on it).
bool KeepEnclosedFloor(rcCompactHeightfield& chf, const std::vector<NavPoint>& seeds)
{
    std::vector<int> edge;
    for (int y = 0; y < chf.height; ++y)
        for (int x = 0; x < chf.width; ++x) {
            const rcCompactCell& cell = chf.cells[x + y * chf.width];
            for (int i = static_cast<int>(cell.index); i < cell.index + cell.count; ++i) {
                bool open = chf.areas[i] != RC_NULL_AREA;
                for (int dir = 0; dir < 4 && open; ++dir)
                    if (rcGetCon(chf.spans[i], dir) == RC_NOT_CONNECTED) {
                        edge.push_back(i);
                        open = false;
                    }
            }
        }
    const std::vector<int> cellOf = SpanCells(chf);
    const std::vector<char> outside = Reach(chf, cellOf, edge);
    for (int s = 0; s < chf.spanCount; ++s)
        if (outside[s])
            chf.areas[s] = RC_NULL_AREA;
    std::vector<int> seeded;
    for (const NavPoint& p : seeds) {
        const int x = static_cast<int>(std::floor((p.x - chf.bmin[0]) / chf.cs));
        const int y = static_cast<int>(std::floor((p.y - chf.bmin[2]) / chf.cs));
        WalkableSpansOfCell(chf, x, y, seeded);
    }
    bool any = false;
    if (!seeded.empty()) {
        const std::vector<char> kept = Reach(chf, cellOf, seeded);
        for (int s = 0; s < chf.spanCount; ++s)
            if (!kept[s])
                chf.areas[s] = RC_NULL_AREA;
    }
    for (int s = 0; s < chf.spanCount; ++s)
        any = any || chf.areas[s] != RC_NULL_AREA;
    return any;
}

std::string MeshText(const rcPolyMesh& mesh, std::string* error)
{
    std::vector<NavPoint> points;
    std::map<int, int> renumbered;  // Recast vertex -> file vertex, in order of first use
    std::vector<std::array<int, 3>> out;
    for (int i = 0; i < mesh.npolys; ++i) {
        const unsigned short* poly = &mesh.polys[i * mesh.nvp * 2];
        std::array<int, 3> t{};
        std::array<NavPoint, 3> corner{};
        for (int k = 0; k < 3; ++k) {
            const unsigned short* v = &mesh.verts[poly[k] * 3];
            corner[k] = {mesh.bmin[0] + v[0] * mesh.cs, mesh.bmin[2] + v[2] * mesh.cs};
        }
        const float area = (corner[1].x - corner[0].x) * (corner[2].y - corner[0].y) -
                           (corner[2].x - corner[0].x) * (corner[1].y - corner[0].y);
        if (area == 0.0f)
            continue;
        // The game's containment test wants clockwise corners (y up): a positive area is anticlockwise.
        int order[3] = {0, 1, 2};
        if (area > 0.0f)
            std::swap(order[1], order[2]);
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
        *error = "empty mesh";
        return "";
    }
    std::ostringstream text;
    for (size_t i = 0; i < points.size(); ++i)
        text << points[i].x << "," << points[i].y << (i + 1 < points.size() ? ";" : "|") << "\n";
    for (const auto& t : out)
        text << t[0] << "," << t[1] << "," << t[2] << ";\n";
    return text.str();
}

}  // namespace

std::string BakeNavMesh(const NavBakeInput& input, std::string* error)
{
    const bool enclosed = input.floor.empty();
    std::vector<NavRect> floor = input.floor;
    if (enclosed) {
        NavRect box{};
        if (!WallBounds(input, &box)) {
            *error = "the level has no walls to enclose a floor";
            return "";
        }
        // A ring of open ground round the walls is the outside the enclosed floor is told from.
        const float ring = 2.0f * kNavCell;
        floor.push_back({box.x0 - ring, box.y0 - ring, box.x1 + ring, box.y1 + ring});
    }
    // Recast works in (x, height, z); the level's y becomes z and the floor lies at height 0.
    float bmin[3] = {floor[0].x0, -1.0f, floor[0].y0};
    float bmax[3] = {floor[0].x1, 4.0f, floor[0].y1};
    for (const NavRect& r : floor) {
        bmin[0] = std::min(bmin[0], r.x0);
        bmin[2] = std::min(bmin[2], r.y0);
        bmax[0] = std::max(bmax[0], r.x1);
        bmax[2] = std::max(bmax[2], r.y1);
    }
    bmin[0] = std::floor((bmin[0] - kBorder) / kNavCell) * kNavCell;
    bmin[2] = std::floor((bmin[2] - kBorder) / kNavCell) * kNavCell;
    bmax[0] = std::ceil((bmax[0] + kBorder) / kNavCell) * kNavCell;
    bmax[2] = std::ceil((bmax[2] + kBorder) / kNavCell) * kNavCell;

    rcContext context(false);
    RecastParts parts;
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, kNavCell, &width, &height);
    // A level of walls kilometres apart would ask for more cells than memory holds.
    if (static_cast<long long>(width) * height > 64ll * 1024 * 1024) {
        *error = "the level is too large to bake";
        return "";
    }
    if (!rcCreateHeightfield(&context, *parts.heightfield, width, height, bmin, bmax, kNavCell, 1.0f)) {
        *error = "heightfield";
        return "";
    }

    std::vector<float> vertices;
    std::vector<int> triangles;
    for (const NavRect& r : floor) {
        const int base = static_cast<int>(vertices.size() / 3);
        const float corners[4][2] = {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}};
        for (const auto& c : corners)
            vertices.insert(vertices.end(), {c[0], 0.0f, c[1]});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    const std::vector<unsigned char> areas(triangles.size() / 3, RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(vertices.size() / 3), triangles.data(),
                              areas.data(), static_cast<int>(areas.size()), *parts.heightfield, 1)) {
        *error = "rasterising the floor";
        return "";
    }
    if (!rcBuildCompactHeightfield(&context, 2, 1, *parts.heightfield, *parts.compact)) {
        *error = "compact heightfield";
        return "";
    }
    // The floor's own edges are kept back by an enemy's radius in cells. Around walls and furniture that
    // is too coarse: the grid measures from cell centres, so a corner of the mesh could come nearer to a
    // post than an enemy's radius, and a path through it wedged the enemy there. Their footprints are
    // grown by the radius in world units instead, plus a cell for the corners of the cells along them.
    // An enclosed floor's edges are the grown walls themselves.
    const int radiusCells = static_cast<int>(std::ceil(kNavEnemyRadius / kNavCell));
    if (!enclosed && !rcErodeWalkableArea(&context, radiusCells, *parts.compact)) {
        *error = "eroding the floor";
        return "";
    }
    for (const NavObstacle& o : input.obstacles) {
        std::vector<float> polygon;
        for (const NavPoint& c : Grown(o, kNavEnemyRadius + kNavCell))
            polygon.insert(polygon.end(), {c.x, 0.0f, c.y});
        if (polygon.size() < 9)
            continue;
        rcMarkConvexPolyArea(&context, polygon.data(), static_cast<int>(polygon.size() / 3), -1.0f, 4.0f, RC_NULL_AREA,
                             *parts.compact);
    }
    if (enclosed && !KeepEnclosedFloor(*parts.compact, input.seeds)) {
        *error = "the walls enclose no floor an enemy fits on";
        return "";
    }
    if (!rcBuildDistanceField(&context, *parts.compact) || !rcBuildRegions(&context, *parts.compact, 0, 8, 20)) {
        *error = "regions";
        return "";
    }
    // Contour edges may stray from the cells by at most half a cell, so they keep the clearance too.
    if (!rcBuildContours(&context, *parts.compact, 0.5f, 0, *parts.contours, RC_CONTOUR_TESS_WALL_EDGES)) {
        *error = "contours";
        return "";
    }
    // Three corners per polygon: Recast's triangulation is the mesh, with no merging into larger polygons.
    if (!rcBuildPolyMesh(&context, *parts.contours, 3, *parts.mesh)) {
        *error = "polygon mesh";
        return "";
    }
    return MeshText(*parts.mesh, error);
}

NavBakeInput NavBakeInputFromWorld()
{
    NavBakeInput input;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        if (object.typeId == -1)
            continue;
        const Transform* transform = object.Find<Transform>();
        if (!transform)
            continue;
        const int archetype = object.typeId - 1;
        if (archetype == ObjectType::Player || archetype == ObjectType::Enemy) {
            input.seeds.push_back({transform->position.x, transform->position.y});
        } else if (archetype == ObjectType::Spawner) {
            // A spawner's position is the corner its rectangle runs up and to the right from.
            input.seeds.push_back({transform->position.x + transform->scale.x * kUnitsPerScale * 0.5f,
                                   transform->position.y + transform->scale.y * kUnitsPerScale * 0.5f});
        }
        const Collision* collision = object.Find<Collision>();
        if (!collision || !collision->body || !collision->body->enabled)
            continue;
        const int group = collision->body->mask;
        if (group != CollisionGroup::BGOCollidable && group != CollisionGroup::Table)
            continue;
        // Placed as the body's step places it: the object's matrix, then the collider's own.
        const Matrix3 place = Transform::ComposeMatrix(transform->position, transform->scale, transform->rotation) *
                              RotateScaleTranslate(collision->offset.x, collision->offset.y, collision->rot,
                                                   collision->scale.x, collision->scale.y);
        NavObstacle o;
        o.wall = group == CollisionGroup::BGOCollidable;
        if (collision->body->IsPolygon()) {
            const std::vector<Vector> mesh = ColliderMeshCorners(collision->body->colliderID);
            if (mesh.size() < 3)
                continue;
            o.shape = NavObstacle::Shape::Polygon;
            for (const Vector& v : mesh) {
                const Vector p = place * Vector(v.x, v.y, 1.0f);
                o.corners.push_back({p.x, p.y});
            }
        } else {
            o.shape = NavObstacle::Shape::Circle;
            o.x = place.m[0][2];
            o.y = place.m[1][2];
            o.radius = collision->body->radius;
        }
        input.obstacles.push_back(o);
    }
    return input;
}
