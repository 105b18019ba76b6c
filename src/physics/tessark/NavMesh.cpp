#include "NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tessark {

NavMesh NavMeshData;
Quadtree<4>& NavTree = *new Quadtree<4>(Vector(1024, 1024, 0), Vector(0, 0, 0));

namespace {

float Distance2(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// True at the end of the input (only blanks left).
bool AtEnd(std::istream& in)
{
    in >> std::ws;
    return in.eof();
}

// Reads vertices until a terminator other than ';'. Returns false when a record broke off,
// in which case no triangles follow.
bool ReadVertices(std::istream& in, std::vector<Vector>& vertices)
{
    while (true) {
        if (AtEnd(in))
            return false;
        float x = 0, y = 0;
        char separator = 0, terminator = 0;
        if (!(in >> x >> separator >> y)) {
            std::cout << "Navigation mesh: malformed vertex record " << vertices.size() << "\n";
            return false;
        }
        // A record without its terminator is incomplete and adds nothing.
        if (!(in >> terminator))
            return false;
        vertices.emplace_back(x, y, 0.0f);
        if (terminator != ';')
            return true;
    }
}

void ReadTriangles(std::istream& in, std::vector<NavCorners>& triangles)
{
    while (!AtEnd(in)) {
        NavCorners corners{};
        char first = 0, second = 0, terminator = 0;
        if (!(in >> corners[0] >> first >> corners[1] >> second >> corners[2])) {
            std::cout << "Navigation mesh: malformed triangle record " << triangles.size() << ", the rest is ignored\n";
            return;
        }
        triangles.push_back(corners);
        if (!(in >> terminator))
            return;
    }
}

void ClearNavMesh()
{
    // Every entry of NavTree is one of these triangles, so each Region holding one is emptied at once.
    // Taking them out one by one searches the Region's list each time, which a file whose triangles
    // all overlap one spot (thousands in one Region) would make quadratic.
    for (NavTriangle& triangle : NavMeshData.triangles) {
        if (Region* region = triangle.node->region) {
            region->entries.clear();
            region->boxes.clear();
        }
        triangle.node->region = nullptr;
    }
    NavMeshData.triangles.clear();
    NavMeshData.portals.clear();
}

// A triangle's corners turned so that the lowest index comes first: the same triangle listed again
// from another corner gives the same key, a triangle listed the other way round does not.
NavCorners CycleKey(const NavCorners& corners)
{
    const int first = static_cast<int>(std::min_element(corners.begin(), corners.end()) - corners.begin());
    return {corners[static_cast<size_t>(first)], corners[static_cast<size_t>((first + 1) % 3)],
            corners[static_cast<size_t>((first + 2) % 3)]};
}

struct CornersHash {
    size_t operator()(const NavCorners& c) const
    {
        uint64_t h = 1469598103934665603ull;
        for (int v : c)
            h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Keeps the triangles whose corners all name a vertex and that do not repeat an earlier triangle;
// reports each kind left out in one line.
std::vector<NavCorners> ValidTriangles(const std::vector<Vector>& vertices, const std::vector<NavCorners>& triangles)
{
    std::vector<NavCorners> valid;
    valid.reserve(triangles.size());
    std::unordered_set<NavCorners, CornersHash> seen;
    seen.reserve(triangles.size());
    size_t outside = 0, repeated = 0;
    const int count = static_cast<int>(vertices.size());
    for (const NavCorners& corners : triangles) {
        const bool inRange =
            std::all_of(corners.begin(), corners.end(), [count](int v) { return v >= 0 && v < count; });
        if (!inRange)
            ++outside;
        else if (!seen.insert(CycleKey(corners)).second)
            ++repeated;
        else
            valid.push_back(corners);
    }
    if (outside != 0)
        std::cout << "Navigation mesh: " << outside
                  << " triangle(s) name a vertex outside the vertex list and are left out\n";
    if (repeated != 0)
        std::cout << "Navigation mesh: " << repeated << " triangle(s) repeat an earlier triangle and are left out\n";
    return valid;
}

void BuildTriangle(NavTriangle& triangle, const std::vector<Vector>& vertices, const NavCorners& corners, int index)
{
    triangle.index = index;
    float minX = 3.4028235e38f, minY = 3.4028235e38f;
    float maxX = -3.4028235e38f, maxY = -3.4028235e38f;
    for (int k = 0; k < 3; ++k) {
        const Vector& v = vertices[corners[k]];
        triangle.vertices[k] = v;
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    for (int k = 0; k < 3; ++k) {
        const Vector e = triangle.vertices[(k + 1) % 3] - triangle.vertices[k];
        const float length = std::sqrt(e.x * e.x + e.y * e.y);
        triangle.normals[k] = length != 0.0f ? Vector(-e.y / length, e.x / length, 0.0f) : Vector();
    }
    triangle.boxSize = Vector(maxX - minX, maxY - minY, 0);
    triangle.boxCenter = Vector((minX + maxX) / 2, (minY + maxY) / 2, 0);
    triangle.node = std::make_unique<Node>();
    triangle.node->size = triangle.boxSize;
    triangle.node->center = triangle.boxCenter;
    triangle.node->root = &NavTree;
    triangle.node->owner = &triangle;
    triangle.node->region = NavTree.Insert(triangle.node.get());
}

// Three portals along the shared edge from a to b of the lower-indexed triangle.
void AddPortals(NavTriangle& first, int firstEdge, NavTriangle& second, int secondEdge, const Vector& a,
                const Vector& b, float clearance)
{
    const float length = Distance2(a, b);
    const float t = length != 0.0f ? clearance / length : 0.0f;
    const float u = 1.0f - t;
    const Vector p0 = a * t + b * u;
    const Vector p2 = a * u + b * t;
    const Vector points[3] = {p0, (p0 + p2) * 0.5f, p2};
    for (int slot = 0; slot < 3; ++slot) {
        NavPortal portal;
        portal.index = static_cast<int>(NavMeshData.portals.size());
        portal.position = points[slot];
        portal.firstTriangle = &first;
        portal.firstEdge = firstEdge;
        portal.firstSlot = slot;
        portal.secondTriangle = &second;
        portal.secondEdge = secondEdge;
        portal.secondSlot = 2 - slot;
        NavMeshData.portals.push_back(portal);
    }
}

// An edge's two vertex indices, lower first, so that both directions of the edge meet under one key.
uint64_t EdgeKey(int a, int b)
{
    const uint32_t low = static_cast<uint32_t>(std::min(a, b)), high = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(low) << 32) | high;
}

// Each edge links at most its first two triangles, and only when they run along it in opposite
// directions; a file whose edges carry more triangles would otherwise make portals for every pair.
void LinkNeighbours(const std::vector<NavCorners>& corners, float clearance)
{
    // The first two uses of each edge, as 3 x triangle + edge.
    struct Uses {
        int first = -1;
        int second = -1;
    };
    std::unordered_map<uint64_t, Uses> edges;
    edges.reserve(3 * corners.size());
    size_t crowded = 0;
    for (size_t i = 0; i < corners.size(); ++i)
        for (int e = 0; e < 3; ++e) {
            const int a = corners[i][static_cast<size_t>(e)], b = corners[i][static_cast<size_t>((e + 1) % 3)];
            if (a == b)
                continue;  // no length, nothing to cross
            Uses& uses = edges[EdgeKey(a, b)];
            const int use = static_cast<int>(3 * i) + e;
            if (uses.first < 0)
                uses.first = use;
            else if (uses.second < 0)
                uses.second = use;
            else
                ++crowded;
        }
    if (crowded != 0)
        std::cout << "Navigation mesh: " << crowded
                  << " triangle edge(s) lie on an edge already shared by two triangles and are not linked\n";

    std::vector<NavTriangle>& triangles = NavMeshData.triangles;
    for (size_t i = 0; i < corners.size(); ++i)
        for (int e = 0; e < 3; ++e) {
            const int a = corners[i][static_cast<size_t>(e)], b = corners[i][static_cast<size_t>((e + 1) % 3)];
            if (a == b)
                continue;
            const Uses& uses = edges.find(EdgeKey(a, b))->second;
            const int use = static_cast<int>(3 * i) + e;
            const int other = uses.first == use ? uses.second : uses.second == use ? uses.first : -1;
            if (other < 0)
                continue;
            const size_t u = static_cast<size_t>(other / 3);
            const int d = other % 3;
            // The triangle across runs the edge from b to a; one that runs it the same way overlaps this
            // one, and a triangle using one edge twice has no inside.
            if (u == i || corners[u][static_cast<size_t>(d)] != b || corners[u][static_cast<size_t>((d + 1) % 3)] != a)
                continue;
            triangles[i].neighbors[e] = &triangles[u];
            if (i < u)
                AddPortals(triangles[i], e, triangles[u], d, triangles[i].vertices[static_cast<size_t>(e)],
                           triangles[i].vertices[static_cast<size_t>((e + 1) % 3)], clearance);
        }
}

void StorePortals()
{
    for (NavPortal& portal : NavMeshData.portals) {
        portal.firstTriangle->portals[portal.firstEdge][portal.firstSlot] = &portal;
        portal.secondTriangle->portals[portal.secondEdge][portal.secondSlot] = &portal;
    }
}

void FillLinks(NavTriangle& triangle)
{
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            const NavPortal* from = triangle.portals[j][k];
            for (int n = 0; n < 6; ++n) {
                NavLink& link = triangle.links[j][k][n];
                link.edge = (j + 1 + n / 3) % 3;
                link.slot = n % 3;
                const NavPortal* to = triangle.portals[link.edge][link.slot];
                link.distance = from && to ? Distance2(from->position, to->position) : -1.0f;
            }
        }
}

// A state is a portal with the side it leads into: 2 x portal index, plus 1 for its second triangle.
// A way on from a state: the state reached and the length of the leg.
struct Step {
    int32_t target = -1;  // -1 where there is none
    float distance = -1.0f;
};

// What a search reads when it takes a state from its heap, in one cache line: the ways on, copied out of
// the triangle's links (those that exist first, in the order of the links), and the triangle it leads into.
struct alignas(64) StateRecord {
    Step steps[6];
    int32_t into = -1;
};
std::vector<StateRecord> States;

// Distances over the portal graph from a few portals on the mesh's rim, kept per portal. For any portal n
// and any arrival g, the chain from n to g is no shorter than |d(L, n) - d(L, g)|, which bounds what is
// left far more tightly than the straight line where walls stand between.
constexpr int kLandmarks = 16;
// A table entry for a portal the landmark does not reach; the entries of those it does reach stay at or
// below kLandmarkSteps.
constexpr int16_t kUnreached = 32767;
constexpr double kLandmarkSteps = 32000.0;

// What a search reads when it first reaches a portal, in one cache line: its distances from the
// landmarks in steps of LandmarkStep, its position, and the triangles its two states lead into.
struct alignas(64) PortalRecord {
    int16_t landmarks[kLandmarks];
    float x = 0.0f, y = 0.0f;
    int32_t into[2] = {-1, -1};
};
std::vector<PortalRecord> Portals;
int LandmarkCount = 0;
float LandmarkStep = 1.0f;  // the distance one step of the tables stands for
// In steps: under this the search's float sums can never make the bound overstate a chain.
float LandmarkSlack = 0.0f;

const NavTriangle* OtherSide(const NavPortal& portal, const NavTriangle* side)
{
    return portal.firstTriangle == side ? portal.secondTriangle : portal.firstTriangle;
}

void FillSearchRecords()
{
    States.assign(2 * NavMeshData.portals.size(), StateRecord{});
    Portals.assign(NavMeshData.portals.size(), PortalRecord{});
    for (const NavPortal& portal : NavMeshData.portals) {
        PortalRecord& record = Portals[static_cast<size_t>(portal.index)];
        std::fill(std::begin(record.landmarks), std::end(record.landmarks), kUnreached);
        record.x = portal.position.x;
        record.y = portal.position.y;
        for (int side = 0; side < 2; ++side) {
            const NavTriangle& triangle = side == 0 ? *portal.firstTriangle : *portal.secondTriangle;
            const int edge = side == 0 ? portal.firstEdge : portal.secondEdge;
            const int slot = side == 0 ? portal.firstSlot : portal.secondSlot;
            StateRecord& state = States[2 * static_cast<size_t>(portal.index) + static_cast<size_t>(side)];
            state.into = triangle.index;
            record.into[side] = triangle.index;
            size_t count = 0;
            for (int n = 0; n < 6; ++n) {
                const NavLink& link = triangle.links[edge][slot][n];
                const NavPortal* target = triangle.portals[link.edge][link.slot];
                if (!target)
                    continue;
                const NavTriangle* into = OtherSide(*target, &triangle);
                state.steps[count++] = {2 * target->index + (into == target->firstTriangle ? 0 : 1), link.distance};
            }
        }
    }
}

// A grid over the triangles' boxes, made with the mesh, so that a search finds the triangles at its two
// ends by reading one cell instead of walking the tree. Each cell lists the triangles whose box reaches
// it; the grid is made coarser until the lists together hold at most a few entries per triangle, so a
// file of long thin triangles over one another keeps the work linear.
struct TriangleGrid {
    float lowX = 0.0f, lowY = 0.0f, highX = -1.0f, highY = -1.0f;
    float perCellX = 0.0f, perCellY = 0.0f;  // cells per unit
    int columns = 0, rows = 0;
    std::vector<int> first;                // per cell, where its triangles start in entries; one more at the end
    std::vector<int> entries;              // triangle indices
    const NavTriangle* madeFor = nullptr;  // the triangle list it was made over
    size_t triangleCount = 0;

    int Column(float x) const { return Cell((x - lowX) * perCellX, columns); }
    int Row(float y) const { return Cell((y - lowY) * perCellY, rows); }

    // A corner that is not a number lands in the first cell; such a triangle contains no point.
    static int Cell(float at, int count)
    {
        return !(at >= 0.0f) ? 0 : at >= static_cast<float>(count) ? count - 1 : static_cast<int>(at);
    }
};
TriangleGrid Grid;
constexpr size_t kGridEntriesPerTriangle = 4;
constexpr int kGridCellsPerTriangle = 2;

// The box a triangle is tested against, as its tree node holds it.
void TriangleBox(const NavTriangle& triangle, Vector& low, Vector& high)
{
    low = triangle.boxCenter - triangle.boxSize * 0.5f;
    high = triangle.boxCenter + triangle.boxSize * 0.5f;
}

void FillGrid()
{
    Grid = TriangleGrid{};
    const std::vector<NavTriangle>& triangles = NavMeshData.triangles;
    if (triangles.empty())
        return;
    float lowX = std::numeric_limits<float>::infinity(), lowY = lowX, highX = -lowX, highY = -lowX;
    for (const NavTriangle& triangle : triangles) {
        Vector low, high;
        TriangleBox(triangle, low, high);
        lowX = std::min(lowX, low.x), lowY = std::min(lowY, low.y);
        highX = std::max(highX, high.x), highY = std::max(highY, high.y);
    }
    const float width = highX - lowX, height = highY - lowY;
    // Corners far out or not numbers at all: the tree alone finds the triangles.
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    const double cells = static_cast<double>(kGridCellsPerTriangle) * static_cast<double>(triangles.size());
    const double aspect = width > 0.0f && height > 0.0f ? static_cast<double>(width) / height : 1.0;
    int columns = static_cast<int>(std::clamp(std::sqrt(cells * aspect), 1.0, cells));
    int rows = static_cast<int>(std::clamp(cells / columns, 1.0, cells));
    TriangleGrid grid;
    grid.lowX = lowX, grid.lowY = lowY, grid.highX = highX, grid.highY = highY;
    for (;;) {
        grid.columns = columns, grid.rows = rows;
        grid.perCellX = width > 0.0f ? static_cast<float>(columns) / width : 0.0f;
        grid.perCellY = height > 0.0f ? static_cast<float>(rows) / height : 0.0f;
        if (!std::isfinite(grid.perCellX) || !std::isfinite(grid.perCellY))
            return;
        size_t count = 0;
        for (const NavTriangle& triangle : triangles) {
            Vector low, high;
            TriangleBox(triangle, low, high);
            count += static_cast<size_t>(grid.Column(high.x) - grid.Column(low.x) + 1) *
                     static_cast<size_t>(grid.Row(high.y) - grid.Row(low.y) + 1);
        }
        const size_t budget = kGridEntriesPerTriangle * triangles.size();
        if (count <= budget || (columns == 1 && rows == 1))
            break;
        // Entries fall about with the cells' count, so a few tries reach the budget.
        const double shrink = std::max(2.0, std::sqrt(static_cast<double>(count) / static_cast<double>(budget)));
        columns = std::max(1, static_cast<int>(columns / shrink)), rows = std::max(1, static_cast<int>(rows / shrink));
    }
    grid.first.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1, 0);
    auto each = [&grid, &triangles](auto&& visit) {
        for (const NavTriangle& triangle : triangles) {
            Vector low, high;
            TriangleBox(triangle, low, high);
            for (int row = grid.Row(low.y), lastRow = grid.Row(high.y); row <= lastRow; ++row)
                for (int column = grid.Column(low.x), lastColumn = grid.Column(high.x); column <= lastColumn; ++column)
                    visit(static_cast<size_t>(row) * static_cast<size_t>(grid.columns) + static_cast<size_t>(column),
                          triangle.index);
        }
    };
    each([&grid](size_t cell, int) { ++grid.first[cell + 1]; });
    for (size_t cell = 1; cell < grid.first.size(); ++cell)
        grid.first[cell] += grid.first[cell - 1];
    grid.entries.resize(static_cast<size_t>(grid.first.back()));
    std::vector<int> filled(grid.first.begin(), grid.first.end() - 1);
    each([&grid, &filled](size_t cell, int triangle) { grid.entries[static_cast<size_t>(filled[cell]++)] = triangle; });
    grid.madeFor = triangles.data();
    grid.triangleCount = triangles.size();
    Grid = std::move(grid);
}

// A heap of four children per entry (half the levels of a binary one) over entries with an ordered `key`,
// the least first; placed(entry, at) hears of every entry's new place, for entries whose key falls while
// they wait.
template <class Entry, class Placed>
void Put(std::vector<Entry>& heap, size_t at, const Entry& entry, Placed& placed)
{
    heap[at] = entry;
    placed(entry, at);
}

template <class Entry, class Placed>
void SiftUp(std::vector<Entry>& heap, size_t at, const Entry& entry, Placed placed)
{
    for (size_t parent = (at - 1) / 4; at > 0 && entry.key < heap[parent].key; at = parent, parent = (at - 1) / 4)
        Put(heap, at, heap[parent], placed);
    Put(heap, at, entry, placed);
}

template <class Entry, class Placed>
Entry PopLeast(std::vector<Entry>& heap, Placed placed)
{
    const Entry least = heap.front();
    const Entry last = heap.back();
    heap.pop_back();
    const size_t count = heap.size();
    if (count == 0)
        return least;
    size_t at = 0;
    for (;;) {
        const size_t first = 4 * at + 1;
        if (first >= count)
            break;
        size_t child = first;
        const size_t end = std::min(first + 4, count);
        for (size_t c = first + 1; c < end; ++c)
            child = heap[c].key < heap[child].key ? c : child;
        if (!(heap[child].key < last.key))
            break;
        Put(heap, at, heap[child], placed);
        at = child;
    }
    Put(heap, at, last, placed);
    return least;
}

// Distances from one portal to every other over the steps, in double so that the stored figures are the
// exact ones rounded once. waitingAt is scratch: per portal its place in the heap.
void PortalDistances(int from, std::vector<double>& distance, std::vector<int>& waitingAt)
{
    struct Entry {
        double key;
        int portal;
    };
    const size_t count = NavMeshData.portals.size();
    distance.assign(count, std::numeric_limits<double>::infinity());
    waitingAt.assign(count, -1);
    std::vector<Entry> heap;
    heap.reserve(1024);
    auto placed = [&waitingAt](const Entry& entry, size_t at) {
        waitingAt[static_cast<size_t>(entry.portal)] = static_cast<int>(at);
    };
    distance[static_cast<size_t>(from)] = 0.0;
    heap.push_back({0.0, from});
    waitingAt[static_cast<size_t>(from)] = 0;
    while (!heap.empty()) {
        const Entry entry = PopLeast(heap, placed);
        const size_t portal = static_cast<size_t>(entry.portal);
        waitingAt[portal] = -1;
        for (size_t state = 2 * portal; state < 2 * portal + 2; ++state)
            for (const Step& step : States[state].steps) {
                if (step.target < 0)
                    break;
                const size_t to = static_cast<size_t>(step.target >> 1);
                const double next = entry.key + static_cast<double>(step.distance);
                if (!(next < distance[to]))
                    continue;
                distance[to] = next;
                if (waitingAt[to] < 0) {
                    heap.emplace_back();
                    SiftUp(heap, heap.size() - 1, Entry{next, static_cast<int>(to)}, placed);
                } else {
                    SiftUp(heap, static_cast<size_t>(waitingAt[to]), Entry{next, static_cast<int>(to)}, placed);
                }
            }
    }
}

// Each landmark is the portal farthest from those already taken (the first from portal 0), so that they
// spread over the rim of the mesh's largest parts.
void FillLandmarks()
{
    const size_t count = NavMeshData.portals.size();
    LandmarkCount = 0;
    LandmarkStep = 1.0f;
    LandmarkSlack = 0.0f;
    if (count == 0)
        return;
    // A leg too long for a float (a file with corners near its limits) would read as out of reach; such a
    // mesh is searched by the straight line alone.
    for (const StateRecord& state : States)
        for (const Step& step : state.steps)
            if (step.target >= 0 && !std::isfinite(step.distance))
                return;
    // The tables are stored in steps once the longest distance is known.
    std::vector<std::array<float, kLandmarks>> table(count);
    std::vector<double> distance, nearest(count, std::numeric_limits<double>::infinity());
    std::vector<int> waitingAt;
    double largest = 0.0;
    int taken = 0;
    PortalDistances(0, distance, waitingAt);
    for (; taken < kLandmarks; ++taken) {
        // The farthest portal from what is taken so far; a part of the mesh none of them reaches comes
        // first, so that each part gets landmarks of its own.
        int pick = -1;
        double far = -1.0;
        for (size_t p = 0; p < count; ++p) {
            const double d = taken == 0 ? distance[p] : nearest[p];
            if (d > far)
                far = d, pick = static_cast<int>(p);
            if (d == std::numeric_limits<double>::infinity())
                break;
        }
        if (pick < 0 || (taken > 0 && far <= 0.0))
            break;
        PortalDistances(pick, distance, waitingAt);
        for (size_t p = 0; p < count; ++p) {
            table[p][static_cast<size_t>(taken)] = static_cast<float>(distance[p]);
            nearest[p] = std::min(taken == 0 ? distance[p] : nearest[p], distance[p]);
            if (distance[p] != std::numeric_limits<double>::infinity())
                largest = std::max(largest, distance[p]);
        }
    }
    if (!(largest < 1e37))
        return;
    const double step = largest > 0.0 ? largest / kLandmarkSteps : 1.0;
    for (size_t p = 0; p < count; ++p)
        for (int l = 0; l < taken; ++l) {
            const float d = table[p][static_cast<size_t>(l)];
            Portals[p].landmarks[l] = d == std::numeric_limits<float>::infinity()
                                          ? kUnreached
                                          : static_cast<int16_t>(std::lround(static_cast<double>(d) / step));
        }
    LandmarkCount = taken;
    LandmarkStep = static_cast<float>(step);
    LandmarkSlack = static_cast<float>((4e-6 * largest + 1e-6) / step);
}

}  // namespace

void ReadNavMesh(std::istream& in, std::vector<Vector>& vertices, std::vector<NavCorners>& triangles)
{
    if (ReadVertices(in, vertices))
        ReadTriangles(in, triangles);
}

bool ReadNavMeshFile(const std::string& path, std::vector<Vector>& vertices, std::vector<NavCorners>& triangles)
{
    std::ifstream in(path);
    if (!in) {
        std::cout << "Navigation mesh: cannot open " << path << "\n";
        return false;
    }
    ReadNavMesh(in, vertices, triangles);
    return true;
}

void BuildNavMesh(const std::vector<Vector>& vertices, const std::vector<NavCorners>& fileTriangles, float clearance)
{
    ClearNavMesh();
    const std::vector<NavCorners> corners = ValidTriangles(vertices, fileTriangles);

    // Portals and nodes point into the list: it must not grow after this.
    std::vector<NavTriangle>& triangles = NavMeshData.triangles;
    triangles.reserve(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        triangles.emplace_back();
        BuildTriangle(triangles.back(), vertices, corners[i], static_cast<int>(i));
    }
    LinkNeighbours(corners, clearance);
    StorePortals();
    for (NavTriangle& triangle : triangles)
        FillLinks(triangle);
    FillSearchRecords();
    FillLandmarks();
    FillGrid();
}

void LoadNavMesh(const std::string& path)
{
    std::vector<Vector> vertices;
    std::vector<NavCorners> triangles;
    ReadNavMeshFile(path, vertices, triangles);
    BuildNavMesh(vertices, triangles, 0.0f);
}

namespace {

bool Contains(const NavTriangle& triangle, const Vector& p)
{
    Vector low, high;
    TriangleBox(triangle, low, high);
    if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y)
        return false;
    for (int k = 0; k < 3; ++k) {
        const Vector& n = triangle.normals[k];
        const Vector& c = triangle.vertices[k];
        if (!(n.x * (c.x - p.x) + n.y * (c.y - p.y) > 0.0f))
            return false;
    }
    return true;
}

// FindNavTriangle by the grid. Where triangles overlap, the tree's order decides which one is found, so
// a point inside more than one is left to it.
NavTriangle* FindNavTriangleInGrid(const Vector& p)
{
    if (Grid.columns == 0 || Grid.madeFor != NavMeshData.triangles.data() ||
        Grid.triangleCount != NavMeshData.triangles.size())
        return FindNavTriangle(p);
    if (!(p.x >= Grid.lowX && p.x <= Grid.highX && p.y >= Grid.lowY && p.y <= Grid.highY))
        return nullptr;
    const size_t cell =
        static_cast<size_t>(Grid.Row(p.y)) * static_cast<size_t>(Grid.columns) + static_cast<size_t>(Grid.Column(p.x));
    NavTriangle* found = nullptr;
    for (int at = Grid.first[cell], end = Grid.first[cell + 1]; at < end; ++at) {
        NavTriangle& triangle = NavMeshData.triangles[static_cast<size_t>(Grid.entries[static_cast<size_t>(at)])];
        if (!Contains(triangle, p))
            continue;
        if (found)
            return FindNavTriangle(p);
        found = &triangle;
    }
    return found;
}

}  // namespace

NavTriangle* FindNavTriangle(const Vector& p)
{
    NavTriangle* found = nullptr;
    auto visit = [&](Node* node) {
        NavTriangle* triangle = static_cast<NavTriangle*>(node->owner);
        if (Contains(*triangle, p))
            found = triangle;
    };
    NavTree.QueryBox(p, Vector(0, 0, 0), visit);
    return found;
}

namespace {

// Search storage kept between calls: paths are asked for every frame. One record per portal; the
// records a search reached are set back to unreached when the next one starts, so a search costs only
// what it touches instead of a sweep over every portal.
constexpr int kUnreachedNode = -2;
constexpr int kClosed = -1;
struct SearchNode {
    float cost;  // length of the chain from the start to this portal
    float rest;  // a bound on what is left to the goal: no chain from here is shorter
    int parent;  // -1 for a seed
    int heapAt;  // place in the heap while waiting, kClosed once taken, kUnreachedNode before
};

// A waiting node with the keys it is ordered by, so that the heap compares within its own array: cheaper
// estimates first, and on equal estimates the longer chain, which is nearer the goal. Both figures are
// never negative, so their bit patterns order as they do, and one integer comparison orders by both.
struct Waiting {
    uint64_t key;
    int state;  // the portal with the side it leads into
};

uint64_t WaitingKey(float estimate, float cost)
{
    uint32_t e = 0, c = 0;
    std::memcpy(&e, &estimate, sizeof e);
    std::memcpy(&c, &cost, sizeof c);
    return (static_cast<uint64_t>(e) << 32) | static_cast<uint32_t>(~c);
}

struct SearchScratch {
    std::vector<SearchNode> nodes;
    std::vector<int> reached;  // the nodes the last search reached
    std::vector<Waiting> heap;
    std::vector<int> chain;

    void Start(size_t portals)
    {
        if (nodes.size() != portals) {
            nodes.assign(portals, SearchNode{-1.0f, 0.0f, -1, kUnreachedNode});
        } else {
            for (int node : reached)
                nodes[static_cast<size_t>(node)].heapAt = kUnreachedNode;
        }
        reached.clear();
        heap.clear();
    }

    void Placed(const Waiting& entry, size_t at)
    {
        nodes[static_cast<size_t>(entry.state >> 1)].heapAt = static_cast<int>(at);
    }

    // Enters a node's entry, or moves it up to its lower key.
    void Wait(const Waiting& entry, int heapAt)
    {
        if (heapAt < 0)
            heap.emplace_back();
        SiftUp(heap, heapAt < 0 ? heap.size() - 1 : static_cast<size_t>(heapAt), entry,
               [this](const Waiting& moved, size_t at) { Placed(moved, at); });
    }

    // The state of the cheapest waiting node, which is closed.
    int Pop()
    {
        const int top = PopLeast(heap, [this](const Waiting& moved, size_t at) { Placed(moved, at); }).state;
        nodes[static_cast<size_t>(top >> 1)].heapAt = kClosed;
        return top;
    }
};

SearchScratch& Scratch()
{
    static SearchScratch& scratch = *new SearchScratch;
    return scratch;
}

// The landmarks' side of the bound for one search, in table steps per landmark: what is left from a
// portal n is at least d(L, n) - far[L] and near[L] - d(L, n). A landmark that does not reach every portal
// of the goal triangle has far at the top of the range and near at the bottom, so it bounds nothing; one
// that does marks live, and a portal it cannot reach is cut off from the goal.
struct alignas(16) LandmarkBound {
    int16_t far[kLandmarks];
    int16_t near[kLandmarks];
    int16_t live[kLandmarks];  // -1 (all bits) for a landmark that reaches the goal, else 0
};

int16_t ClampToSteps(double steps) { return static_cast<int16_t>(std::max(-32768.0, std::min(32767.0, steps))); }

LandmarkBound GoalBound(const NavTriangle& goalTriangle, const Vector& goal)
{
    LandmarkBound bound;
    std::fill(std::begin(bound.far), std::end(bound.far), static_cast<int16_t>(32767));
    std::fill(std::begin(bound.near), std::end(bound.near), static_cast<int16_t>(-32768));
    std::fill(std::begin(bound.live), std::end(bound.live), static_cast<int16_t>(0));
    const PortalRecord* arrivals[9];
    double legs[9];  // in steps
    int arrivalCount = 0;
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            if (const NavPortal* portal = goalTriangle.portals[j][k]) {
                arrivals[arrivalCount] = &Portals[static_cast<size_t>(portal->index)];
                legs[arrivalCount++] = static_cast<double>(Distance2(portal->position, goal)) / LandmarkStep;
            }
    if (arrivalCount == 0)
        return bound;
    // A stored entry is within half a step of the distance it stands for, at both ends of the bound: one
    // step in all, and the slack for the search's float sums.
    const double margin = 1.0 + static_cast<double>(LandmarkSlack);
    for (int l = 0; l < LandmarkCount; ++l) {
        double most = -std::numeric_limits<double>::infinity(), least = std::numeric_limits<double>::infinity();
        bool reaches = true;
        for (int a = 0; a < arrivalCount; ++a) {
            const int16_t d = arrivals[a]->landmarks[l];
            reaches = reaches && d != kUnreached;
            most = std::max(most, d - legs[a]);
            least = std::min(least, d + legs[a]);
        }
        if (!reaches)
            continue;
        bound.far[l] = ClampToSteps(std::ceil(most + margin));
        bound.near[l] = ClampToSteps(std::floor(least - margin));
        bound.live[l] = -1;
    }
    return bound;
}

// The landmarks' bound on what is left from a portal, in steps; negative when some landmark that reaches
// the goal cannot reach the portal. Saturating sums only ever make the bound smaller.
int LandmarkSteps(const PortalRecord& record, const LandmarkBound& bound)
{
#if defined(__SSE2__)
    const __m128i* q = reinterpret_cast<const __m128i*>(record.landmarks);
    const __m128i* far = reinterpret_cast<const __m128i*>(bound.far);
    const __m128i* near = reinterpret_cast<const __m128i*>(bound.near);
    const __m128i* live = reinterpret_cast<const __m128i*>(bound.live);
    const __m128i unreached = _mm_set1_epi16(kUnreached);
    const __m128i q0 = _mm_load_si128(q), q1 = _mm_load_si128(q + 1);
    const __m128i cut = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi16(q0, unreached), _mm_load_si128(live)),
                                     _mm_and_si128(_mm_cmpeq_epi16(q1, unreached), _mm_load_si128(live + 1)));
    if (_mm_movemask_epi8(cut) != 0)
        return -1;
    __m128i most = _mm_max_epi16(
        _mm_max_epi16(_mm_subs_epi16(q0, _mm_load_si128(far)), _mm_subs_epi16(_mm_load_si128(near), q0)),
        _mm_max_epi16(_mm_subs_epi16(q1, _mm_load_si128(far + 1)), _mm_subs_epi16(_mm_load_si128(near + 1), q1)));
    most = _mm_max_epi16(most, _mm_srli_si128(most, 8));
    most = _mm_max_epi16(most, _mm_srli_si128(most, 4));
    most = _mm_max_epi16(most, _mm_srli_si128(most, 2));
    return std::max(0, static_cast<int>(static_cast<int16_t>(_mm_cvtsi128_si32(most))));
#else
    int most = 0;
    for (int l = 0; l < kLandmarks; ++l) {
        const int d = record.landmarks[l];
        if (bound.live[l] != 0 && d == kUnreached)
            return -1;
        most = std::max(most, std::max(d - bound.far[l], bound.near[l] - d));
    }
    return most;
#endif
}

}  // namespace

void FindPath(const Vector& start, const Vector& goal, std::vector<Vector>& path)
{
    path.clear();
    const NavTriangle* startTriangle = FindNavTriangleInGrid(start);
    const NavTriangle* goalTriangle = FindNavTriangleInGrid(goal);
    if (!startTriangle || !goalTriangle || startTriangle == goalTriangle) {
        path.push_back(goal);
        return;
    }

    SearchScratch& search = Scratch();
    search.Start(NavMeshData.portals.size());
    const int goalIndex = goalTriangle->index;
    // The cheapest arrival offered so far: a node leading into the goal triangle, whose estimate is its
    // whole route, the last leg to the goal included.
    float bound = -1.0f;
    const LandmarkBound landmarks = GoalBound(*goalTriangle, goal);
    const float landmarkStep = LandmarkStep;
    // Offers a state's portal a chain of the given cost. The tables' steps let the bound fall by up to a
    // step more than a leg's length, so a closed node can still be reached more cheaply; it then waits again.
    auto offer = [&](int state, float cost, int parent) {
        const int node = state >> 1;
        SearchNode& n = search.nodes[static_cast<size_t>(node)];
        const bool fresh = n.heapAt == kUnreachedNode;
        if (!fresh && !(n.cost > cost))
            return;
        const PortalRecord& record = Portals[static_cast<size_t>(node)];
        float rest = n.rest;
        if (fresh) {
            const int steps = LandmarkSteps(record, landmarks);
            if (steps < 0)
                return;
            const float around = static_cast<float>(steps) * landmarkStep;
            // The straight line only where it is the longer bound.
            const float dx = record.x - goal.x, dy = record.y - goal.y, straight = dx * dx + dy * dy;
            rest = around * around >= straight ? around : std::sqrt(straight);
        }
        const float estimate = cost + rest;
        // Nothing through here can beat an arrival already found.
        if (bound >= 0.0f && !(estimate < bound))
            return;
        n.cost = cost;
        n.rest = rest;
        n.parent = parent;
        if (fresh)
            search.reached.push_back(node);
        search.Wait(Waiting{WaitingKey(estimate, cost), state}, n.heapAt);
        if (record.into[state & 1] == goalIndex && (bound < 0.0f || estimate < bound))
            bound = estimate;
    };
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            const NavPortal* portal = startTriangle->portals[j][k];
            if (!portal)
                continue;
            const NavTriangle* next = OtherSide(*portal, startTriangle);
            offer(2 * portal->index + (next == portal->firstTriangle ? 0 : 1), Distance2(start, portal->position), -1);
        }

    // The estimate never overstates what is left (a chain of straight legs is no shorter than the straight
    // line, nor than the landmarks' bound), so the first arrival taken from the heap is the cheapest chain,
    // and the walk ends there.
    int goalParent = -1;
    while (!search.heap.empty()) {
        const int state = search.Pop();
        const int node = state >> 1;
        const StateRecord& record = States[static_cast<size_t>(state)];
        if (record.into == goalIndex) {
            goalParent = node;
            break;
        }
        const float cost = search.nodes[static_cast<size_t>(node)].cost;
        for (const Step& step : record.steps) {
            if (step.target < 0)
                break;
            offer(step.target, cost + step.distance, node);
        }
    }
    if (goalParent < 0) {
        path.push_back(goal);
        return;
    }

    // A node's chain is always longer than its parent's, so following parents ends at a seed.
    search.chain.clear();
    for (int node = goalParent; node >= 0 && search.chain.size() <= search.nodes.size();
         node = search.nodes[static_cast<size_t>(node)].parent)
        search.chain.push_back(node);
    for (auto node = search.chain.rbegin(); node != search.chain.rend(); ++node)
        path.push_back(NavMeshData.portals[static_cast<size_t>(*node)].position);
    path.push_back(goal);
}

std::vector<Vector> FindPath(const Vector& start, const Vector& goal)
{
    std::vector<Vector> path;
    FindPath(start, goal, path);
    return path;
}

}  // namespace Tessark
