#include "physics/WorldQueries.h"

#include <algorithm>
#include <cmath>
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

    std::vector<float> cost;      // -1 where the goal cannot be reached
    std::vector<int> successor;   // the next state towards the goal; -1 for a last portal
    std::vector<char> settled;    // the cost is final
    std::vector<std::pair<float, int>> heap;
};

GoalField field;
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

void Relax(int state, float cost, int successor)
{
    float& known = field.cost[static_cast<size_t>(state)];
    if (known >= 0.0f && known <= cost)
        return;
    known = cost;
    field.successor[static_cast<size_t>(state)] = successor;
    field.heap.emplace_back(-cost, state);
    std::push_heap(field.heap.begin(), field.heap.end());
}

// Drops the old field and seeds the new one with the portals of the goal triangle.
void StartField(const Vector& goal, const NavTriangle* goalTriangle)
{
    const size_t states = NavMeshData.portals.size() * 2;
    field.cost.assign(states, -1.0f);
    field.successor.assign(states, -1);
    field.settled.assign(states, 0);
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

// The cheapest waiting cost, or -1 when nothing waits (stale entries are dropped on the way).
float NextCost()
{
    while (!field.heap.empty()) {
        const auto [negative, state] = field.heap.front();
        if (!field.settled[static_cast<size_t>(state)] && -negative <= field.cost[static_cast<size_t>(state)])
            return -negative;
        std::pop_heap(field.heap.begin(), field.heap.end());
        field.heap.pop_back();
    }
    return -1.0f;
}

// Settles the cheapest waiting state: its cost is final, and the states that lead into it are offered.
void SettleNext()
{
    std::pop_heap(field.heap.begin(), field.heap.end());
    const auto [negative, state] = field.heap.back();
    field.heap.pop_back();
    const float cost = -negative;
    field.settled[static_cast<size_t>(state)] = 1;
    // The routes that reach this state come through the triangle on the portal's other side.
    const NavPortal& portal = NavMeshData.portals[static_cast<size_t>(state / 2)];
    const NavTriangle* through = OtherSide(portal, IntoOf(state));
    if (!through || through == field.goalTriangle)
        return;
    const bool first = portal.firstTriangle == through;
    const int edge = first ? portal.firstEdge : portal.secondEdge;
    const int slot = first ? portal.firstSlot : portal.secondSlot;
    for (const Tessark::NavLink& link : through->links[edge][slot]) {
        if (link.edge < 0 || link.distance < 0.0f)
            continue;
        const NavPortal* from = through->portals[link.edge][link.slot];
        if (from && !field.settled[static_cast<size_t>(StateOf(*from, through))])
            Relax(StateOf(*from, through), cost + link.distance, state);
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
            mayImprove = !field.settled[static_cast<size_t>(exits[i].state)] && (best < 0 || next + exits[i].leg < bestCost);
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
    Tessark::BuildNavMesh(vertices, corners, 0.0f);
    ForgetPathField();
}

void SetPolygonCollider(Collision& collision, const char* meshName)
{
    collision.EnsureBody();
    collision.body->type = Tessark::convexMesh;
    collision.body->colliderID = Tessark::FindMesh(meshName ? meshName : "");
}
