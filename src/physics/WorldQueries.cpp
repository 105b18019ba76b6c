#include "physics/WorldQueries.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "physics/Collision.h"
#include "tessark/ConvexMesh.h"
#include "tessark/NavMesh.h"
#include "tessark/WorldQueries.h"

RayHit CastRay(const Vector& origin, const Vector& direction)
{
    // The archetype templates own bodies that sit in the world without a game object; a ray that meets
    // one looks past it (the body is switched off for the next cast and switched back on afterwards).
    constexpr int kMaxSkipped = 16;
    Tessark::PhysicsBody* skipped[kMaxSkipped];
    int skippedCount = 0;
    Tessark::RaycastHit hit = Tessark::Raycast(origin, direction);
    while (hit.body && !hit.body->owner && skippedCount < kMaxSkipped) {
        hit.body->enabled = false;
        skipped[skippedCount++] = hit.body;
        hit = Tessark::Raycast(origin, direction);
    }
    for (int i = 0; i < skippedCount; ++i)
        skipped[i]->enabled = true;

    RayHit out;
    out.point = hit.point;
    out.t = hit.t;
    out.edge = hit.edge;
    if (hit.body) {
        out.hitBody = true;
        out.object = hit.body->owner;
        out.polygon = hit.body->IsPolygon();
        out.radius = hit.body->radius;
    }
    return out;
}

namespace {

using Tessark::NavMeshData;
using Tessark::NavPortal;
using Tessark::NavTriangle;

float Distance2(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Every enemy that chases the player asks for a path to the same point in the same frame. Instead of
// one search per enemy, one search runs backwards from the goal over the whole portal graph, and each
// enemy then only picks the best portal of its own triangle and follows the stored successors.
//
// A state is a portal together with the triangle the route walks through next: 2 x portal index, plus 1
// for the portal's second triangle. Its cost is the length of the cheapest portal chain from there to
// the goal, on the same terms as the forward search: straight legs between portals of one triangle,
// the last leg from a portal of the goal triangle to the goal, and no route through the goal triangle.
struct GoalField {
    Vector goal;
    const NavTriangle* goalTriangle = nullptr;
    // What the field was built over; a rebuilt mesh changes at least one of them.
    const NavTriangle* triangles = nullptr;
    size_t triangleCount = 0;
    const NavPortal* portals = nullptr;
    size_t portalCount = 0;
    Vector goalCorner;
    unsigned generation = 0;
    bool valid = false;

    std::vector<float> cost;     // -1 where the goal cannot be reached
    std::vector<int> successor;  // the next state towards the goal; -1 for a last portal
    std::vector<char> settled;   // the cost is final
    // Waiting states, a binary heap on cost; each state is in it at most once.
    std::vector<int> heap;
    std::vector<int> slot;  // where a waiting state sits in the heap, -1 when it is not waiting
};

// The portal graph in one flat table, made once per mesh: for each state, the states that lead into
// it (through the triangle on its portal's other side) with the length of that leg.
struct StateGraph {
    const NavTriangle* triangles = nullptr;
    size_t triangleCount = 0;
    const NavPortal* portals = nullptr;
    size_t portalCount = 0;
    unsigned generation = 0;
    double checksum = 0.0;
    bool valid = false;

    std::vector<int> first;  // per state, where its entries begin; one more at the end
    std::vector<int> from;
    std::vector<float> length;
    std::vector<int> through;  // index of the triangle the entries cross, -1 for none
};

GoalField field;
StateGraph graph;
unsigned meshGeneration = 0;

int StateOf(const NavPortal& portal, const NavTriangle* into)
{
    return portal.index * 2 + (portal.firstTriangle == into ? 0 : 1);
}

const NavTriangle* IntoOf(int state)
{
    const NavPortal& portal = NavMeshData.portals[static_cast<size_t>(state / 2)];
    return state % 2 == 0 ? portal.firstTriangle : portal.secondTriangle;
}

const NavTriangle* OtherSide(const NavPortal& portal, const NavTriangle* side)
{
    return portal.firstTriangle == side ? portal.secondTriangle : portal.firstTriangle;
}

bool FieldFits(const Vector& goal, const NavTriangle* goalTriangle)
{
    return field.valid && field.generation == meshGeneration && field.goal.x == goal.x && field.goal.y == goal.y &&
           field.goalTriangle == goalTriangle && field.triangles == NavMeshData.triangles.data() &&
           field.triangleCount == NavMeshData.triangles.size() && field.portals == NavMeshData.portals.data() &&
           field.portalCount == NavMeshData.portals.size() && field.goalCorner == goalTriangle->vertices[0];
}

void SiftUp(int at)
{
    const int state = field.heap[static_cast<size_t>(at)];
    const float cost = field.cost[static_cast<size_t>(state)];
    while (at > 0) {
        const int parent = (at - 1) / 2;
        const int above = field.heap[static_cast<size_t>(parent)];
        if (!(cost < field.cost[static_cast<size_t>(above)]))
            break;
        field.heap[static_cast<size_t>(at)] = above;
        field.slot[static_cast<size_t>(above)] = at;
        at = parent;
    }
    field.heap[static_cast<size_t>(at)] = state;
    field.slot[static_cast<size_t>(state)] = at;
}

void SiftDown(int at)
{
    const int count = static_cast<int>(field.heap.size());
    const int state = field.heap[static_cast<size_t>(at)];
    const float cost = field.cost[static_cast<size_t>(state)];
    for (;;) {
        int child = 2 * at + 1;
        if (child >= count)
            break;
        if (child + 1 < count && field.cost[static_cast<size_t>(field.heap[static_cast<size_t>(child + 1)])] <
                                     field.cost[static_cast<size_t>(field.heap[static_cast<size_t>(child)])])
            ++child;
        const int below = field.heap[static_cast<size_t>(child)];
        if (!(field.cost[static_cast<size_t>(below)] < cost))
            break;
        field.heap[static_cast<size_t>(at)] = below;
        field.slot[static_cast<size_t>(below)] = at;
        at = child;
    }
    field.heap[static_cast<size_t>(at)] = state;
    field.slot[static_cast<size_t>(state)] = at;
}

void Relax(int state, float cost, int successor)
{
    float& known = field.cost[static_cast<size_t>(state)];
    if (known >= 0.0f && known <= cost)
        return;
    known = cost;
    field.successor[static_cast<size_t>(state)] = successor;
    int at = field.slot[static_cast<size_t>(state)];
    if (at < 0) {
        at = static_cast<int>(field.heap.size());
        field.heap.push_back(state);
    }
    SiftUp(at);
}

// Sums every portal's place: a mesh rebuilt into the same storage with the same counts still differs here.
double MeshChecksum()
{
    double sum = 0.0;
    for (const NavPortal& portal : NavMeshData.portals)
        sum += static_cast<double>(portal.position.x) * 1.000003 + static_cast<double>(portal.position.y) * 0.999997;
    return sum;
}

void BuildGraph(double checksum)
{
    const size_t states = NavMeshData.portals.size() * 2;
    graph.first.assign(states + 1, 0);
    graph.from.clear();
    graph.length.clear();
    graph.through.assign(states, -1);
    for (size_t state = 0; state < states; ++state) {
        graph.first[state] = static_cast<int>(graph.from.size());
        const NavPortal& portal = NavMeshData.portals[state / 2];
        const NavTriangle* through = OtherSide(portal, IntoOf(static_cast<int>(state)));
        if (!through)
            continue;
        graph.through[state] = through->index;
        const bool firstSide = portal.firstTriangle == through;
        const int edge = firstSide ? portal.firstEdge : portal.secondEdge;
        const int slot = firstSide ? portal.firstSlot : portal.secondSlot;
        for (const Tessark::NavLink& link : through->links[edge][slot]) {
            if (link.edge < 0 || link.distance < 0.0f)
                continue;
            if (const NavPortal* source = through->portals[link.edge][link.slot]) {
                graph.from.push_back(StateOf(*source, through));
                graph.length.push_back(link.distance);
            }
        }
    }
    graph.first[states] = static_cast<int>(graph.from.size());
    graph.triangles = NavMeshData.triangles.data();
    graph.triangleCount = NavMeshData.triangles.size();
    graph.portals = NavMeshData.portals.data();
    graph.portalCount = NavMeshData.portals.size();
    graph.generation = meshGeneration;
    graph.checksum = checksum;
    graph.valid = true;
}

// Drops the old field and seeds the new one with the portals of the goal triangle.
void StartField(const Vector& goal, const NavTriangle* goalTriangle)
{
    const double checksum = MeshChecksum();
    if (!graph.valid || graph.generation != meshGeneration || graph.checksum != checksum ||
        graph.triangles != NavMeshData.triangles.data() || graph.triangleCount != NavMeshData.triangles.size() ||
        graph.portals != NavMeshData.portals.data() || graph.portalCount != NavMeshData.portals.size())
        BuildGraph(checksum);
    const size_t states = NavMeshData.portals.size() * 2;
    field.cost.assign(states, -1.0f);
    field.successor.assign(states, -1);
    field.settled.assign(states, 0);
    field.slot.assign(states, -1);
    field.heap.clear();
    for (int edge = 0; edge < 3; ++edge)
        for (int slot = 0; slot < 3; ++slot)
            if (const NavPortal* portal = goalTriangle->portals[edge][slot])
                Relax(StateOf(*portal, goalTriangle), Distance2(portal->position, goal), -1);
    field.goal = goal;
    field.goalTriangle = goalTriangle;
    field.triangles = NavMeshData.triangles.data();
    field.triangleCount = NavMeshData.triangles.size();
    field.portals = NavMeshData.portals.data();
    field.portalCount = NavMeshData.portals.size();
    field.goalCorner = goalTriangle->vertices[0];
    field.generation = meshGeneration;
    field.valid = true;
}

// The cheapest waiting cost, or -1 when nothing waits.
float NextCost() { return field.heap.empty() ? -1.0f : field.cost[static_cast<size_t>(field.heap.front())]; }

// Settles the cheapest waiting state: its cost is final, and the states that lead into it are offered.
void SettleNext()
{
    const int state = field.heap.front();
    const float cost = field.cost[static_cast<size_t>(state)];
    field.slot[static_cast<size_t>(state)] = -1;
    const int last = field.heap.back();
    field.heap.pop_back();
    if (!field.heap.empty()) {
        field.heap.front() = last;
        SiftDown(0);
    }
    field.settled[static_cast<size_t>(state)] = 1;
    // No route walks through the goal triangle: its portals are where routes end.
    if (graph.through[static_cast<size_t>(state)] == field.goalTriangle->index)
        return;
    const int end = graph.first[static_cast<size_t>(state) + 1];
    for (int i = graph.first[static_cast<size_t>(state)]; i < end; ++i) {
        const int source = graph.from[static_cast<size_t>(i)];
        if (!field.settled[static_cast<size_t>(source)])
            Relax(source, cost + graph.length[static_cast<size_t>(i)], state);
    }
}

}  // namespace

void FindPathTo(const Vector& start, const Vector& goal, std::vector<Vector>& path)
{
    path.clear();
    const NavTriangle* startTriangle = Tessark::FindNavTriangle(start);
    const NavTriangle* goalTriangle = Tessark::FindNavTriangle(goal);
    if (!startTriangle || !goalTriangle || startTriangle == goalTriangle) {
        path.push_back(goal);
        return;
    }
    if (!FieldFits(goal, goalTriangle))
        StartField(goal, goalTriangle);

    // The start triangle's portals, each with the state that leaves through it and the first leg.
    struct Exit {
        int state;
        float leg;
    };
    Exit exits[9];
    int exitCount = 0;
    for (int edge = 0; edge < 3; ++edge)
        for (int slot = 0; slot < 3; ++slot)
            if (const NavPortal* portal = startTriangle->portals[edge][slot])
                exits[exitCount++] = {StateOf(*portal, OtherSide(*portal, startTriangle)),
                                      Distance2(start, portal->position)};

    // The field grows only as far as this query needs: until no exit still waiting could beat the best
    // settled one (a waiting state costs at least the cheapest waiting cost).
    int best = -1;
    float bestCost = -1.0f;
    for (;;) {
        best = -1;
        bestCost = -1.0f;
        for (int i = 0; i < exitCount; ++i) {
            const size_t state = static_cast<size_t>(exits[i].state);
            if (field.settled[state] && (best < 0 || exits[i].leg + field.cost[state] < bestCost)) {
                best = exits[i].state;
                bestCost = exits[i].leg + field.cost[state];
            }
        }
        const float next = NextCost();
        if (next < 0.0f)
            break;
        bool mayImprove = false;
        for (int i = 0; i < exitCount && !mayImprove; ++i)
            mayImprove =
                !field.settled[static_cast<size_t>(exits[i].state)] && (best < 0 || next + exits[i].leg < bestCost);
        if (!mayImprove)
            break;
        SettleNext();
    }
    for (int state = best, guard = 0; state >= 0 && guard <= static_cast<int>(field.cost.size());
         state = field.successor[static_cast<size_t>(state)], ++guard)
        path.push_back(NavMeshData.portals[static_cast<size_t>(state / 2)].position);
    path.push_back(goal);
}

void ForgetPathField() { ++meshGeneration; }

std::vector<Vector> FindPathTo(const Vector& start, const Vector& goal)
{
    std::vector<Vector> path;
    FindPathTo(start, goal, path);
    return path;
}

void LoadLevelNavMesh(const std::string& path)
{
    Tessark::LoadNavMesh(path);
    ForgetPathField();
}

void BuildLevelNavMesh(const std::vector<Vector>& vertices, const std::vector<std::vector<int>>& triangles)
{
    std::vector<Tessark::NavCorners> corners;
    corners.reserve(triangles.size());
    for (const std::vector<int>& t : triangles)
        if (t.size() == 3)
            corners.push_back({t[0], t[1], t[2]});
    const std::vector<Tessark::Vector> points(vertices.begin(), vertices.end());
    Tessark::BuildNavMesh(points, corners, 0.0f);
    ForgetPathField();
}

void BuildLevelNavMeshFromText(const std::string& text)
{
    std::istringstream in(text);
    std::vector<Tessark::Vector> vertices;
    std::vector<Tessark::NavCorners> triangles;
    Tessark::ReadNavMesh(in, vertices, triangles);
    Tessark::BuildNavMesh(vertices, triangles, 0.0f);
    ForgetPathField();
}

std::vector<std::array<Vector, 3>> LevelNavMeshTriangles()
{
    std::vector<std::array<Vector, 3>> triangles;
    triangles.reserve(Tessark::NavMeshData.triangles.size());
    for (const Tessark::NavTriangle& t : Tessark::NavMeshData.triangles)
        triangles.push_back({Vector(t.vertices[0]), Vector(t.vertices[1]), Vector(t.vertices[2])});
    return triangles;
}

std::vector<Vector> ColliderMeshCorners(int colliderID)
{
    const Tessark::ConvexMesh* mesh = Tessark::MeshAt(colliderID);
    if (!mesh)
        return {};
    return std::vector<Vector>(mesh->vertices.begin(), mesh->vertices.end());
}

void SetPolygonCollider(Collision& collision, const char* meshName)
{
    collision.EnsureBody();
    collision.body->type = Tessark::convexMesh;
    collision.body->colliderID = Tessark::FindMesh(meshName ? meshName : "");
}
