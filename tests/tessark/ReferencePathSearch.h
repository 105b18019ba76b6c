#pragma once

#include <cmath>
#include <vector>

#include "tessark/NavMesh.h"

namespace TessarkTest {

using Tessark::NavLink;
using Tessark::NavPortal;
using Tessark::NavTriangle;
using Tessark::Vector;

// The search exactly as first written down: one flat open list walked by index, every insertion a scan
// from the cursor, every reachable portal walked with no early end. FindPath may search in any order and
// stop sooner, but must return what this returns, except where two chains tie (see SameRouteTiesAside).
inline std::vector<Vector> WholeGraphPath(const Vector& S, const Vector& G)
{
    struct Entry {
        float cost = -1;
        const NavPortal* portal = nullptr;
        const NavTriangle* next = nullptr;
        int parent = -1;
        bool closed = false;
    };
    auto length = [](const Vector& a, const Vector& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    };
    auto other = [](const NavPortal& p, const NavTriangle* t) {
        return p.firstTriangle == t ? p.secondTriangle : p.firstTriangle;
    };
    const NavTriangle* start = Tessark::FindNavTriangle(S);
    const NavTriangle* goal = Tessark::FindNavTriangle(G);
    if (!start || !goal || start == goal)
        return {G};
    std::vector<Entry> nodes(Tessark::NavMeshData.portals.size());
    std::vector<int> open;
    auto insert = [&](size_t from, int n) {
        size_t at = from;
        while (at < open.size() &&
               static_cast<double>(nodes[open[at]].cost) <= static_cast<double>(nodes[n].cost) + 0.001)
            ++at;
        open.insert(open.begin() + static_cast<std::ptrdiff_t>(at), n);
    };
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            if (const NavPortal* p = start->portals[j][k]) {
                nodes[p->index] = {length(S, p->position), p, other(*p, start), -1, false};
                insert(0, p->index);
            }
    float best = -1;
    int arrival = -1;
    for (size_t i = 0; i < open.size(); ++i) {
        const int n = open[i];
        if (nodes[n].closed)
            continue;
        nodes[n].closed = true;
        const NavTriangle* t = nodes[n].next;
        if (t == goal) {
            const float total = nodes[n].cost + length(nodes[n].portal->position, G);
            if (best == -1 || best > total)
                best = total, arrival = n;
            continue;
        }
        const NavPortal& p = *nodes[n].portal;
        const int f = p.firstTriangle == t ? p.firstEdge : p.secondEdge;
        const int k = p.firstTriangle == t ? p.firstSlot : p.secondSlot;
        for (const NavLink& link : t->links[f][k]) {
            const NavPortal* q = t->portals[link.edge][link.slot];
            if (!q || nodes[q->index].closed)
                continue;
            const float w = nodes[n].cost + link.distance;
            Entry& r = nodes[q->index];
            if (r.cost != -1 && !(r.cost > w))
                continue;
            r = {w, q, other(*q, t), n, false};
            insert(i, q->index);
        }
    }
    if (arrival < 0)
        return {G};
    std::vector<Vector> path{G};
    for (int n = arrival; n >= 0; n = nodes[n].parent)
        path.insert(path.begin(), nodes[n].portal->position);
    return path;
}

// Length of the walk from S through the waypoints.
inline double RouteLength(const Vector& S, const std::vector<Vector>& path)
{
    double length = 0.0;
    Vector at = S;
    for (const Vector& p : path) {
        length += std::hypot(static_cast<double>(p.x) - at.x, static_cast<double>(p.y) - at.y);
        at = p;
    }
    return length;
}

// True when path is the reference's, or another chain to the same goal that ties with it. The reference's
// open list takes costs within 0.001 of each other for equal, so its chain may be longer than the
// cheapest by up to that much per portal, never shorter; a chain found in another order may then differ
// in its waypoints but never be longer than the reference's beyond rounding.
inline bool SameRouteTiesAside(const Vector& S, const std::vector<Vector>& path, const std::vector<Vector>& expected)
{
    if (path == expected)
        return true;
    if (path.size() < 2 || expected.size() < 2 || path.back() != expected.back())
        return false;
    const double mine = RouteLength(S, path), reference = RouteLength(S, expected);
    const double rounding = 1e-5 * reference + 1e-6;
    const double tolerance = 0.001 * static_cast<double>(expected.size());
    return mine <= reference + rounding && mine >= reference - tolerance - rounding;
}

}  // namespace TessarkTest
