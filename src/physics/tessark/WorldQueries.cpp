#include "WorldQueries.h"

#include <cmath>

#include "CollisionGroups.h"

namespace Tessark {

namespace {

RaycastHit EmptyHit(const Vector& origin, const Vector& direction)
{
    RaycastHit hit;
    hit.point = origin + direction;
    return hit;
}

bool IsZero(const Vector& d) { return d.x == 0.0f && d.y == 0.0f; }

float LengthSquared2(const Vector& v) { return v.x * v.x + v.y * v.y; }

// Rejects bodies whose bounding circle the segment does not strictly enter.
bool SegmentNearCircle(const Vector& center, float radiusSquared, const Vector& o, const Vector& d)
{
    const float f = Dot2(center - o, d) / Dot2(d, d);
    if (f >= 0.0f && f <= 1.0f) return radiusSquared > LengthSquared2(center - (o + d * f));
    return radiusSquared > LengthSquared2(center - o) || radiusSquared > LengthSquared2(center - (o + d));
}

// First crossing of the circle along the line, as a segment parameter (NaN when the line misses).
float FirstCircleCrossing(const Vector& center, float r, const Vector& o, const Vector& d)
{
    const Vector fromCenter = o - center;
    const float k = LengthSquared2(fromCenter) - r * r;
    const float h = 2.0f * Dot2(d, fromCenter);
    const float dd = Dot2(d, d);
    return (-h - std::sqrt(h * h - 4.0f * dd * k)) / (2.0f * dd);
}

// The first edge the segment enters, in index order; false when none.
bool RaycastPolygon(const ConvexMesh& mesh, const Vector& o, const Vector& d, int& edge, float& t)
{
    const size_t n = mesh.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector& v = mesh.vertices[i];
        const Vector& w = mesh.vertices[(i + 1) % n];
        const Vector& normal = mesh.normals[i];
        const float facing = Dot2(normal, d);
        if (!(facing < 0.0f)) continue;
        float a = (o.x - v.x) * d.y - (o.y - v.y) * d.x;
        float b = (w.x - v.x) * d.y - (w.y - v.y) * d.x;
        if (a < 0.0f && b < 0.0f) {
            a = -a;
            b = -b;
        }
        if (!(a >= -0.01f && b >= a)) continue;
        const float candidate = Dot2(v - o, normal) / facing;
        if (candidate > -0.01f && candidate < 1.01f) {
            edge = static_cast<int>(i);
            t = candidate;
            return true;
        }
    }
    return false;
}

bool GroupFilterRejects(int group, const PhysicsBody& body)
{
    if (group == -1 || body.mask == -1) return false;
    if (group < 0 || group >= CollisionGroupCount() || body.mask < 0 || body.mask >= CollisionGroupCount())
        return false;
    return InteractionOf(group, body.mask) == kIgnore;
}

void TestRaycastBody(PhysicsBody& body, const Vector& o, const Vector& d, int group, RaycastHit& hit)
{
    if (!body.enabled || GroupFilterRejects(group, body) || !body.HasShape()) return;
    const bool polygon = body.IsPolygon();
    const Vector center = polygon ? body.worldMesh.center : body.position;
    const float radiusSquared = polygon ? body.worldMesh.radiusSquared : body.radius * body.radius;
    if (!SegmentNearCircle(center, radiusSquared, o, d)) return;

    int edge = -1;
    float t = 0.0f;
    if (polygon) {
        if (!RaycastPolygon(body.worldMesh, o, d, edge, t)) return;
    } else {
        t = FirstCircleCrossing(body.position, body.radius, o, d);
        if (!(t >= 0.0f && t <= 1.0f)) return;
    }
    if (hit.body && !(t < hit.t)) return;
    hit.body = &body;
    hit.t = t;
    hit.edge = edge;
    hit.point = o + d * t;
}

// Every edge facing against the direction whose line the backward ray meets replaces the record.
void EntryIntoPolygon(PhysicsBody& body, const Vector& o, const Vector& d, RaycastHit& hit)
{
    const ConvexMesh& mesh = *body.polygon;
    if (!ContainsPoint(mesh, o)) return;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector& v = mesh.vertices[i];
        const Vector& normal = mesh.normals[i];
        const float facing = Dot2(normal, d);
        if (!(facing < 0.0f)) continue;
        // The backward line must cross the edge itself, so the crossing is measured against the edge
        // vector (as in Raycast); against the normal it would depend on the angle, not the place.
        const Vector& w = mesh.vertices[(i + 1) % mesh.vertices.size()];
        float a = d.x * (o.y - v.y) - d.y * (o.x - v.x);
        float b = d.x * (w.y - v.y) - d.y * (w.x - v.x);
        if (a < 0.0f && b < 0.0f) {
            a = -a;
            b = -b;
        }
        if (!(a >= -0.01f && b >= a)) continue;
        const float t = Dot2(v - o, normal) / Dot2(d, normal);
        hit.body = &body;
        hit.t = t;
        hit.edge = static_cast<int>(i);
        hit.point = o + d * t;
    }
}

void EntryIntoCircle(PhysicsBody& body, const Vector& o, const Vector& d, RaycastHit& hit)
{
    if (!(body.radius * body.radius >= LengthSquared2(o - body.position))) return;
    const float t = FirstCircleCrossing(body.position, body.radius, o, d);
    if (!(t >= 0.0f && t <= 1.0f)) return;
    if (hit.body && !(t < hit.t)) return;
    hit.body = &body;
    hit.t = t;
    hit.edge = -1;
    hit.point = o + d * t;
}

}  // namespace

RaycastHit Raycast(const Vector& origin, const Vector& direction, int group)
{
    RaycastHit hit = EmptyHit(origin, direction);
    if (IsZero(direction)) return hit;
    auto visit = [&](Node* node) {
        if (node->owner) TestRaycastBody(*static_cast<PhysicsBody*>(node->owner), origin, direction, group, hit);
    };
    WorldTree.QuerySegment(origin, direction, visit);
    return hit;
}

RaycastHit FindEntryPoint(const Vector& point, const Vector& direction)
{
    RaycastHit hit = EmptyHit(point, direction);
    if (IsZero(direction)) return hit;
    auto visit = [&](Node* node) {
        if (!node->owner) return;
        PhysicsBody& body = *static_cast<PhysicsBody*>(node->owner);
        if (!body.enabled || !body.HasShape()) return;
        if (body.IsPolygon())
            EntryIntoPolygon(body, point, direction, hit);
        else
            EntryIntoCircle(body, point, direction, hit);
    };
    WorldTree.QueryBox(point, Vector(0, 0, 0), visit);
    return hit;
}

}  // namespace Tessark
