#include "NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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

// The ways on from a portal, per side it is entered from, copied out of the triangle's links with the
// target's position and the triangle it leads into, so that a search reads one short run of memory per
// node instead of hopping from the triangle to the portals.
// A state is a portal with the side it leads into: 2 x portal index, plus 1 for its second triangle.
struct Move {
    int target = -1;  // the state reached, -1 where there is none
    int into = -1;    // the triangle the target state leads into
    float distance = -1.0f;
    float x = 0.0f, y = 0.0f;  // the target portal's position
};
// Per state; the moves that exist come first, in the order of the links, the rest are left at -1.
std::vector<std::array<Move, 6>> Moves;
// Per state, the index of the triangle it leads into.
std::vector<int> StateInto;

// Distances over the portal graph from a few portals on the mesh's rim, kept per portal. For any portal n
// and any arrival g, the chain from n to g is no shorter than |d(L, n) - d(L, g)|, which bounds what is
// left far more tightly than the straight line where walls stand between.
constexpr int kLandmarks = 16;
std::vector<std::array<float, kLandmarks>> LandmarkDistance;  // infinite where a portal is out of reach
int LandmarkCount = 0;
// Under this the float tables' rounding can never make the bound overstate a chain.
float LandmarkSlack = 0.0f;

const NavTriangle* OtherSide(const NavPortal& portal, const NavTriangle* side)
{
    return portal.firstTriangle == side ? portal.secondTriangle : portal.firstTriangle;
}

void FillMoves()
{
    Moves.assign(2 * NavMeshData.portals.size(), {});
    StateInto.assign(2 * NavMeshData.portals.size(), -1);
    for (const NavPortal& portal : NavMeshData.portals)
        for (int side = 0; side < 2; ++side) {
            const NavTriangle& triangle = side == 0 ? *portal.firstTriangle : *portal.secondTriangle;
            const int edge = side == 0 ? portal.firstEdge : portal.secondEdge;
            const int slot = side == 0 ? portal.firstSlot : portal.secondSlot;
            const size_t state = 2 * static_cast<size_t>(portal.index) + static_cast<size_t>(side);
            StateInto[state] = triangle.index;
            std::array<Move, 6>& moves = Moves[state];
            size_t count = 0;
            for (int n = 0; n < 6; ++n) {
                const NavLink& link = triangle.links[edge][slot][n];
                const NavPortal* target = triangle.portals[link.edge][link.slot];
                if (!target)
                    continue;
                const NavTriangle* into = OtherSide(*target, &triangle);
                moves[count++] = {2 * target->index + (into == target->firstTriangle ? 0 : 1), into->index,
                                  link.distance, target->position.x, target->position.y};
            }
        }
}

// Distances from one portal to every other over the moves, in double so that the stored floats are the
// exact figures rounded once.
void PortalDistances(int from, std::vector<double>& distance)
{
    distance.assign(NavMeshData.portals.size(), std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, int>;
    std::vector<Entry> heap;
    auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
    distance[static_cast<size_t>(from)] = 0.0;
    heap.emplace_back(0.0, from);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const auto [d, portal] = heap.back();
        heap.pop_back();
        if (d > distance[static_cast<size_t>(portal)])
            continue;
        for (int side = 0; side < 2; ++side)
            for (const Move& move : Moves[2 * static_cast<size_t>(portal) + static_cast<size_t>(side)]) {
                if (move.target < 0)
                    break;
                const size_t to = static_cast<size_t>(move.target >> 1);
                const double next = d + static_cast<double>(move.distance);
                if (next < distance[to]) {
                    distance[to] = next;
                    heap.emplace_back(next, static_cast<int>(to));
                    std::push_heap(heap.begin(), heap.end(), later);
                }
            }
    }
}

// Each landmark is the portal farthest from those already taken (the first from portal 0), so that they
// spread over the rim of the mesh's largest parts.
void FillLandmarks()
{
    const size_t count = NavMeshData.portals.size();
    LandmarkDistance.assign(count, {});
    LandmarkCount = 0;
    LandmarkSlack = 0.0f;
    if (count == 0)
        return;
    // A leg too long for a float (a file with corners near its limits) would read as out of reach; such a
    // mesh is searched by the straight line alone.
    for (const std::array<Move, 6>& moves : Moves)
        for (const Move& move : moves)
            if (move.target >= 0 && !std::isfinite(move.distance))
                return;
    std::vector<double> distance, nearest(count, std::numeric_limits<double>::infinity());
    double largest = 0.0;
    PortalDistances(0, distance);
    for (int landmark = 0; landmark < kLandmarks; ++landmark) {
        // The farthest portal from what is taken so far; a part of the mesh none of them reaches comes
        // first, so that each part gets landmarks of its own.
        int pick = -1;
        double far = -1.0;
        for (size_t p = 0; p < count; ++p) {
            const double d = landmark == 0 ? distance[p] : nearest[p];
            if (d > far)
                far = d, pick = static_cast<int>(p);
            if (d == std::numeric_limits<double>::infinity())
                break;
        }
        if (pick < 0 || (landmark > 0 && far <= 0.0))
            break;
        PortalDistances(pick, distance);
        for (size_t p = 0; p < count; ++p) {
            LandmarkDistance[p][static_cast<size_t>(landmark)] = static_cast<float>(distance[p]);
            nearest[p] = std::min(landmark == 0 ? distance[p] : nearest[p], distance[p]);
            if (distance[p] != std::numeric_limits<double>::infinity())
                largest = std::max(largest, distance[p]);
        }
        ++LandmarkCount;
    }
    if (!(largest < 1e37)) {
        LandmarkCount = 0;
        return;
    }
    LandmarkSlack = static_cast<float>(4e-6 * largest) + 1e-6f;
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
    FillMoves();
    FillLandmarks();
}

void LoadNavMesh(const std::string& path)
{
    std::vector<Vector> vertices;
    std::vector<NavCorners> triangles;
    ReadNavMeshFile(path, vertices, triangles);
    BuildNavMesh(vertices, triangles, 0.0f);
}

NavTriangle* FindNavTriangle(const Vector& p)
{
    NavTriangle* found = nullptr;
    auto visit = [&](Node* node) {
        const Vector low = node->center - node->size * 0.5f;
        const Vector high = node->center + node->size * 0.5f;
        if (p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y)
            return;
        NavTriangle* triangle = static_cast<NavTriangle*>(node->owner);
        for (int k = 0; k < 3; ++k) {
            const Vector& n = triangle->normals[k];
            const Vector& c = triangle->vertices[k];
            if (!(n.x * (c.x - p.x) + n.y * (c.y - p.y) > 0.0f))
                return;
        }
        found = triangle;
    };
    NavTree.QueryBox(p, Vector(0, 0, 0), visit);
    return found;
}

namespace {

// Search storage kept between calls: paths are asked for every frame. One record per portal; a record
// whose stamp is not the current search's was last touched by an earlier search and counts as unreached,
// so a search costs only what it touches instead of a sweep over every portal.
struct SearchNode {
    float cost;  // length of the chain from the start to this portal
    float rest;  // the straight distance to the goal: no chain from here is shorter
    int parent;  // -1 for a seed
    int heapAt;  // place in the heap while waiting, -1 once closed
    unsigned stamp;
    int state;  // the portal with the side it leads into
};

// A waiting node with the keys it is ordered by, so that the heap compares within its own array.
struct Waiting {
    float estimate;  // cost plus the straight distance to the goal
    float cost;
    int node;
};

// Cheaper estimates first; on equal estimates the longer chain, which is nearer the goal.
bool Before(const Waiting& a, const Waiting& b)
{
    return a.estimate < b.estimate || (a.estimate == b.estimate && a.cost > b.cost);
}

struct SearchScratch {
    std::vector<SearchNode> nodes;
    std::vector<Waiting> heap;  // a binary heap
    std::vector<int> chain;
    unsigned stamp = 0;

    void Start(size_t portals)
    {
        if (nodes.size() != portals || ++stamp == 0) {
            // A new mesh, or the counter wrapped: every record starts unreached.
            nodes.assign(portals, SearchNode{-1.0f, 0.0f, -1, -1, 0u, -1});
            stamp = 1;
        }
        heap.clear();
    }

    void Place(int at, const Waiting& entry)
    {
        heap[static_cast<size_t>(at)] = entry;
        nodes[static_cast<size_t>(entry.node)].heapAt = at;
    }

    void SiftUp(int at, const Waiting& entry)
    {
        while (at > 0) {
            const int parent = (at - 1) / 2;
            if (!Before(entry, heap[static_cast<size_t>(parent)]))
                break;
            Place(at, heap[static_cast<size_t>(parent)]);
            at = parent;
        }
        Place(at, entry);
    }

    void SiftDown(int at, const Waiting& entry)
    {
        const int count = static_cast<int>(heap.size());
        for (;;) {
            int child = 2 * at + 1;
            if (child >= count)
                break;
            if (child + 1 < count && Before(heap[static_cast<size_t>(child + 1)], heap[static_cast<size_t>(child)]))
                ++child;
            if (!Before(heap[static_cast<size_t>(child)], entry))
                break;
            Place(at, heap[static_cast<size_t>(child)]);
            at = child;
        }
        Place(at, entry);
    }

    int Pop()
    {
        const int top = heap.front().node;
        const Waiting last = heap.back();
        heap.pop_back();
        if (!heap.empty())
            SiftDown(0, last);
        nodes[static_cast<size_t>(top)].heapAt = -1;
        return top;
    }
};

SearchScratch& Scratch()
{
    static SearchScratch& scratch = *new SearchScratch;
    return scratch;
}

}  // namespace

void FindPath(const Vector& start, const Vector& goal, std::vector<Vector>& path)
{
    path.clear();
    const NavTriangle* startTriangle = FindNavTriangle(start);
    const NavTriangle* goalTriangle = FindNavTriangle(goal);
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
    // Per landmark L that reaches every portal of the goal triangle: the route left from a portal n is at
    // least d(L, n) - far[L] and near[L] - d(L, n). A portal L cannot reach while it reaches the goal's is
    // cut off from the goal.
    float far[kLandmarks], near[kLandmarks];
    int landmarks[kLandmarks];
    int landmarkCount = 0;
    int arrivals[9];
    float legs[9];
    int arrivalCount = 0;
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            if (const NavPortal* portal = goalTriangle->portals[j][k]) {
                arrivals[arrivalCount] = portal->index;
                legs[arrivalCount++] = Distance2(portal->position, goal);
            }
    for (int l = 0; l < LandmarkCount; ++l) {
        float most = -std::numeric_limits<float>::infinity(), least = std::numeric_limits<float>::infinity();
        bool reaches = true;
        for (int a = 0; a < arrivalCount; ++a) {
            const float d = LandmarkDistance[static_cast<size_t>(arrivals[a])][static_cast<size_t>(l)];
            reaches = reaches && d != std::numeric_limits<float>::infinity();
            most = std::max(most, d - legs[a]);
            least = std::min(least, d + legs[a]);
        }
        if (!reaches || arrivalCount == 0)
            continue;
        far[landmarkCount] = most + LandmarkSlack;
        near[landmarkCount] = least - LandmarkSlack;
        landmarks[landmarkCount++] = l;
    }
    // Offers a state's portal, at (x, y), a chain of the given cost. A closed node keeps its chain, as in
    // Dijkstra's search: its cost was already the least.
    auto offer = [&](int state, int into, float x, float y, float cost, int parent) {
        const int node = state >> 1;
        SearchNode& n = search.nodes[static_cast<size_t>(node)];
        const bool fresh = n.stamp != search.stamp;
        if (!fresh && (n.heapAt < 0 || !(n.cost > cost)))
            return;
        float rest = n.rest;
        if (fresh) {
            const std::array<float, kLandmarks>& from = LandmarkDistance[static_cast<size_t>(node)];
            float around = 0.0f;
            for (int l = 0; l < landmarkCount; ++l) {
                const float d = from[static_cast<size_t>(landmarks[l])];
                around = std::max(around, std::max(d - far[l], near[l] - d));
            }
            if (around == std::numeric_limits<float>::infinity())
                return;
            // The straight line only where it is the longer bound.
            const float dx = x - goal.x, dy = y - goal.y, straight = dx * dx + dy * dy;
            rest = around * around >= straight ? around : std::sqrt(straight);
        }
        const float estimate = cost + rest;
        // Nothing through here can beat an arrival already found.
        if (bound >= 0.0f && !(estimate < bound))
            return;
        n.cost = cost;
        n.rest = rest;
        n.parent = parent;
        n.state = state;
        if (fresh) {
            n.stamp = search.stamp;
            search.heap.emplace_back();
            search.SiftUp(static_cast<int>(search.heap.size()) - 1, Waiting{estimate, cost, node});
        } else {
            search.SiftUp(n.heapAt, Waiting{estimate, cost, node});
        }
        if (into == goalIndex && (bound < 0.0f || estimate < bound))
            bound = estimate;
    };
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) {
            const NavPortal* portal = startTriangle->portals[j][k];
            if (!portal)
                continue;
            const NavTriangle* next = OtherSide(*portal, startTriangle);
            offer(2 * portal->index + (next == portal->firstTriangle ? 0 : 1), next->index, portal->position.x,
                  portal->position.y, Distance2(start, portal->position), -1);
        }

    // The estimate never overstates what is left (a chain of straight legs is no shorter than the straight
    // line), so the first arrival taken from the heap is the cheapest chain, and the walk ends there.
    int goalParent = -1;
    while (!search.heap.empty()) {
        const int node = search.Pop();
        const SearchNode& n = search.nodes[static_cast<size_t>(node)];
        const int state = n.state;
        if (StateInto[static_cast<size_t>(state)] == goalIndex) {
            goalParent = node;
            break;
        }
        const float cost = n.cost;
        for (const Move& move : Moves[static_cast<size_t>(state)]) {
            if (move.target < 0)
                break;
            offer(move.target, move.into, move.x, move.y, cost + move.distance, node);
        }
    }
    if (goalParent < 0) {
        path.push_back(goal);
        return;
    }

    // Parents are closed when they are set and closed nodes keep theirs, so the chain ends at a seed.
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
