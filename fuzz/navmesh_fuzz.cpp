// Navigation-mesh files: read the input, build the mesh, and search a few paths across it. Every path
// must end with its goal and can pass each portal at most once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tessark/NavMesh.h"

namespace {

using Tessark::Vector;

bool SamePoint(const Vector& a, const Vector& b)
{
    // Bitwise, so a goal that is not a number still has to come back as itself.
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 && std::memcmp(&a.y, &b.y, sizeof(float)) == 0;
}

Vector Centroid(const Tessark::NavTriangle& triangle)
{
    const auto& v = triangle.vertices;
    return Vector((v[0].x + v[1].x + v[2].x) / 3.0f, (v[0].y + v[1].y + v[2].y) / 3.0f, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<Vector> vertices;
    std::vector<Tessark::NavCorners> corners;
    Tessark::ReadNavMesh(in, vertices, corners);
    Tessark::BuildNavMesh(vertices, corners, 0.0f);

    const auto& triangles = Tessark::NavMeshData.triangles;
    std::vector<Vector> points;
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
        const Vector& start = points[i];
        const Vector& goal = points[(i + 1) % points.size()];
        const std::vector<Vector> path = Tessark::FindPath(start, goal);
        if (path.empty() || !SamePoint(path.back(), goal))
            FuzzSupport::Fail("a path does not end with its goal", std::to_string(path.size()) + " waypoints");
        if (path.size() > portals + 1)
            FuzzSupport::Fail("a path has more waypoints than the mesh has portals",
                              std::to_string(path.size()) + " waypoints, " + std::to_string(portals) + " portals");
    }
    return 0;
}
