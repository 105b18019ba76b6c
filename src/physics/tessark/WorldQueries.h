#pragma once

#include "PhysicsBody.h"
#include "Vector.h"

namespace Tessark {

// What a segment met. The empty record (nothing hit) has body null, edge -1, t 1 and the segment's end.
struct RaycastHit {
    PhysicsBody* body = nullptr;
    Vector point;
    int edge = -1;   // polygon edge hit (normals[edge] faces the ray); -1 for a circle or nothing
    float t = 1.0f;  // 0 at the origin, 1 at origin + direction
};

// The nearest enabled body hit by the segment from origin to origin + direction.
// A group filter g skips bodies whose group never meets g; -1 means no filter.
// A zero direction hits nothing.
RaycastHit Raycast(const Vector& origin, const Vector& direction, int group = -1);

// For a point inside a body after moving along direction: where it went in (t is normally negative).
// A zero direction finds nothing.
RaycastHit FindEntryPoint(const Vector& point, const Vector& direction);

}  // namespace Tessark
