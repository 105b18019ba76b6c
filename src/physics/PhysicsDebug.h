#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Math.h"

class Collision;

// What the collider display needs to know of the physics world, in the game's own math types.

// A collider as drawn: a polygon's corners in the body's local frame (placed by the object's world
// matrix times the collider's local matrix), or a circle in world units.
struct ColliderShape {
    bool polygon = false;
    std::vector<Vector> corners;
    Vector center;
    float radius = 0.0f;
};
// False when the component has no body, or a polygon body names no mesh.
bool DescribeCollider(const Collision& collision, ColliderShape& shape);

// Visits a quadtree region's box, then its four children's while the region is active and split;
// boxes are handed over as their low and high corners with w 1. RegionT needs center, size, active,
// split and Children() returning four pointers.
template <class RegionT, class Visit>
void VisitRegionBoxes(const RegionT& region, Visit&& visit)
{
    const Vector half(region.size.x * 0.5f, region.size.y * 0.5f, 0.0f);
    visit(Vector(region.center.x - half.x, region.center.y - half.y, 1.0f),
          Vector(region.center.x + half.x, region.center.y + half.y, 1.0f));
    if (!(region.active && region.split))
        return;
    for (const auto* child : region.Children())
        if (child)
            VisitRegionBoxes(*child, visit);
}
// The same over the world's broad-phase tree.
void VisitWorldTreeBoxes(const std::function<void(const Vector& low, const Vector& high)>& visit);

// Enters a named convex polygon, corners clockwise, into the collider mesh table; returns its index.
int RegisterColliderPolygon(const std::string& name, const std::vector<Vector>& corners);
