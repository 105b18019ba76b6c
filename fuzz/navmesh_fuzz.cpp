// Navigation-mesh files: read the input, build the mesh, and search a few paths across it. Every path
// must end with its goal and can pass each portal at most once, and the enemies' shared search must find
// a route exactly when the mesh's own search does, of the same length.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "physics/WorldQueries.h"
#include "tessark/NavMesh.h"

namespace {

using NavPoint = Tessark::Vector;

bool SamePoint(const NavPoint& a, const NavPoint& b)
{
    // Bitwise, so a goal that is not a number still has to come back as itself.
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0;
}

NavPoint Centroid(const Tessark::NavTriangle& triangle)
{
    const auto& v = triangle.vertices;
    return NavPoint((v[0].x + v[1].x + v[2].x) / 3.0f, (v[0].y + v[1].y + v[2].y) / 3.0f, 0.0f);
}

// Length of the walk from start along the waypoints (the last of which is the goal).
double Length(const NavPoint& start, const std::vector<NavPoint>& path)
{
    double total = 0.0;
    NavPoint from = start;
    for (const NavPoint& to : path) {
        total += std::hypot(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
        from = to;
    }
    return total;
}

void CompareWithSharedSearch(const NavPoint& start, const NavPoint& goal, const std::vector<NavPoint>& own)
{
    const Tessark::NavTriangle* from = Tessark::FindNavTriangle(start);
    const Tessark::NavTriangle* to = Tessark::FindNavTriangle(goal);
    // In one triangle the shared search walks straight, the mesh's own may take a detour.
    if (!from || !to || from == to)
        return;
    const std::vector<::Vector> found = FindPathTo(::Vector(start), ::Vector(goal));
    const std::vector<NavPoint> shared(found.begin(), found.end());
    if (shared.empty() || !SamePoint(shared.back(), goal))
        FuzzSupport::Fail("a shared-search path does not end with its goal",
                          std::to_string(shared.size()) + " waypoints");
    const bool ownRoute = own.size() > 1;
    const bool sharedRoute = shared.size() > 1;
    if (ownRoute != sharedRoute)
        FuzzSupport::Fail("the two path searches disagree on whether a route exists",
                          "mesh search " + std::to_string(own.size()) + " waypoints, shared " +
                              std::to_string(shared.size()));
    if (!ownRoute)
        return;
    const double a = Length(start, own);
    const double b = Length(start, shared);
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    if (std::fabs(a - b) > 1e-3 * std::max(1.0, std::fabs(a)))
        FuzzSupport::Fail("the two path searches find routes of different lengths",
                          "mesh search " + std::to_string(a) + ", shared " + std::to_string(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<NavPoint> vertices;
    std::vector<Tessark::NavCorners> corners;
    Tessark::ReadNavMesh(in, vertices, corners);
    Tessark::BuildNavMesh(vertices, corners, 0.0f);
    ForgetPathField();

    const auto& triangles = Tessark::NavMeshData.triangles;
    std::vector<NavPoint> points;
    if (!triangles.empty()) {
        points.push_back(Centroid(triangles.front()));
        points.push_back(Centroid(triangles[triangles.size() / 2]));
        points.push_back(Centroid(triangles.back()));
        points.push_back(triangles.front().vertices[0]);  // on a corner: off every triangle
    }
    points.emplace_back(0.0f, 0.0f, 0.0f);

    const size_t portals = Tessark::NavMeshData.portals.size();
    for (size_t i = 0; i < points.size(); ++i) {
        Tessark::FindNavTriangle(points[i]);
        const NavPoint& start = points[i];
        const NavPoint& goal = points[(i + 1) % points.size()];
        const std::vector<NavPoint> path = Tessark::FindPath(start, goal);
        if (path.empty() || !SamePoint(path.back(), goal))
            FuzzSupport::Fail("a path does not end with its goal", std::to_string(path.size()) + " waypoints");
        if (path.size() > portals + 1)
            FuzzSupport::Fail("a path has more waypoints than the mesh has portals",
                              std::to_string(path.size()) + " waypoints, " + std::to_string(portals) + " portals");
        CompareWithSharedSearch(start, goal, path);
    }
    return 0;
}
