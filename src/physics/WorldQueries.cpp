#include "physics/WorldQueries.h"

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

void FindPathTo(const Vector& start, const Vector& goal, std::vector<Vector>& path)
{
    // The library keeps its own vector type; its scratch list keeps its storage between calls too.
    static std::vector<Tessark::Vector> waypoints;
    Tessark::FindPath(start, goal, waypoints);
    path.assign(waypoints.begin(), waypoints.end());
}

std::vector<Vector> FindPathTo(const Vector& start, const Vector& goal)
{
    std::vector<Vector> path;
    FindPathTo(start, goal, path);
    return path;
}

void BuildLevelNavMesh(const std::vector<Vector>& vertices, const std::vector<std::vector<int>>& triangles)
{
    std::vector<Tessark::NavCorners> corners;
    corners.reserve(triangles.size());
    for (const std::vector<int>& t : triangles)
        if (t.size() == 3)
            corners.push_back({t[0], t[1], t[2]});
    Tessark::BuildNavMesh(std::vector<Tessark::Vector>(vertices.begin(), vertices.end()), corners, 0.0f);
}

void SetPolygonCollider(Collision& collision, const char* meshName)
{
    collision.EnsureBody();
    collision.body->type = Tessark::convexMesh;
    collision.body->colliderID = Tessark::FindMesh(meshName ? meshName : "");
}
