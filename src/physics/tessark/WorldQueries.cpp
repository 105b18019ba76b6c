#include "WorldQueries.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
        const Vector& normal = mesh.normals[i];
        const float facing = Dot2(normal, d);
        if (!(facing < 0.0f))
            continue;
        const Vector& w = mesh.vertices[i + 1 < n ? i + 1 : 0];  // no division in the loop
        float a = (o.x - v.x) * d.y - (o.y - v.y) * d.x;
        float b = (w.x - v.x) * d.y - (w.y - v.y) * d.x;
        if (a < 0.0f && b < 0.0f) {
            a = -a;
            b = -b;
        }
        if (!(a >= -0.01f && b >= a))
            continue;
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
    if (group == -1 || body.mask == -1)
        return false;
    if (group < 0 || group >= CollisionGroupCount() || body.mask < 0 || body.mask >= CollisionGroupCount())
        return false;
    return InteractionOf(group, body.mask) == kIgnore;
}

// The part of the test after the bounding circle: the exact shape, then the nearest-hit rule.
void TestRaycastShape(PhysicsBody& body, const Vector& o, const Vector& d, RaycastHit& hit)
{
    int edge = -1;
    float t = 0.0f;
    if (body.IsPolygon()) {
        if (!body.HasShape() || !RaycastPolygon(body.worldMesh, o, d, edge, t))
            return;
    } else {
        t = FirstCircleCrossing(body.position, body.radius, o, d);
        if (!(t >= 0.0f && t <= 1.0f))
            return;
    }
    if (hit.body && !(t < hit.t))
        return;
    hit.body = &body;
    hit.t = t;
    hit.edge = edge;
    hit.point = o + d * t;
}

// Bounding circles of a batch, side by side so that the test below runs without branches.
struct CircleBatch {
    static constexpr size_t kSize = 16;
    PhysicsBody* bodies[kSize];
    float x[kSize], y[kSize], radiusSquared[kSize];
    int near[kSize];
};

// Keeps the bodies whose bounding circle the segment strictly enters: with f the projection of the centre
// on the segment, the foot of the centre when 0 <= f <= 1, else either end, must lie inside the circle.
// Both cases are computed and one kept, so the loop has no branch and the compiler vectorises it.
void NearSegment(CircleBatch& batch, const Vector& o, const Vector& d)
{
    const float dd = Dot2(d, d);
    const float endX = o.x + d.x;
    const float endY = o.y + d.y;
    for (size_t i = 0; i < CircleBatch::kSize; ++i) {
        const float fromX = batch.x[i] - o.x;
        const float fromY = batch.y[i] - o.y;
        const float f = (fromX * d.x + fromY * d.y) / dd;
        const float footX = batch.x[i] - (o.x + d.x * f);
        const float footY = batch.y[i] - (o.y + d.y * f);
        const float toEndX = batch.x[i] - endX;
        const float toEndY = batch.y[i] - endY;
        const float q = batch.radiusSquared[i];
        const int onSegment = (f >= 0.0f) & (f <= 1.0f);
        const int nearFoot = q > footX * footX + footY * footY;
        const int nearEnds = (q > fromX * fromX + fromY * fromY) | (q > toEndX * toEndX + toEndY * toEndY);
        batch.near[i] = (onSegment & nearFoot) | (~onSegment & 1 & nearEnds);
    }
}

// The Nodes a ray is handed, in visiting order, gathered across Regions so that the memory they lead
// to can be fetched for a whole run at once: most of them fail the bounding circle, so the time goes
// into reaching a Node, then its body, then a polygon's mesh, and those misses should overlap instead
// of queueing one behind the other. The bodies are still tested in the visiting order.
class RaycastRun {
public:
    RaycastRun(const Vector& o, const Vector& d, int group, RaycastHit& hit)
        : o_(o), d_(d), group_(group), hit_(hit) { }

    void Add(const std::vector<Node*>& entries)
    {
        Node* const* next = entries.data();
        size_t left = entries.size();
        while (left > 0) {
            const size_t taken = std::min(left, kRun - count_);
            std::copy(next, next + taken, nodes_ + count_);
            count_ += taken;
            next += taken;
            left -= taken;
            if (count_ == kRun)
                Flush();
        }
    }

    void Flush()
    {
        for (size_t i = 0; i < count_; ++i)
            __builtin_prefetch(nodes_[i]);
        for (size_t i = 0; i < count_; ++i) {
            bodies_[i] = static_cast<PhysicsBody*>(nodes_[i]->owner);
            if (!bodies_[i])
                continue;
            __builtin_prefetch(bodies_[i]);
            __builtin_prefetch(&bodies_[i]->worldMesh.center);
            __builtin_prefetch(&bodies_[i]->worldMesh.radiusSquared);
        }
        for (size_t first = 0; first < count_; first += CircleBatch::kSize)
            TestBatch(first, std::min(CircleBatch::kSize, count_ - first));
        count_ = 0;
    }

private:
    static constexpr size_t kRun = 128;

    void TestBatch(size_t first, size_t count)
    {
        CircleBatch& batch = batch_;
        size_t n = 0;
        for (size_t i = first; i < first + count; ++i) {
            PhysicsBody* body = bodies_[i];
            if (!body || !body->enabled || GroupFilterRejects(group_, *body))
                continue;
            const bool polygon = body->IsPolygon();
            const Vector& center = polygon ? body->worldMesh.center : body->position;
            batch.bodies[n] = body;
            batch.x[n] = center.x;
            batch.y[n] = center.y;
            batch.radiusSquared[n] = polygon ? body->worldMesh.radiusSquared : body->radius * body->radius;
            ++n;
        }
        // The lanes past n hold zeros or an earlier batch's values; their verdicts are never read.
        NearSegment(batch, o_, d_);
        for (size_t i = 0; i < n; ++i)
            if (batch.near[i])
                TestRaycastShape(*batch.bodies[i], o_, d_, hit_);
    }

    const Vector& o_;
    const Vector& d_;
    const int group_;
    RaycastHit& hit_;
    Node* nodes_[kRun];
    PhysicsBody* bodies_[kRun];
    size_t count_ = 0;
    CircleBatch batch_{};
};

// Every edge facing against the direction whose line the backward ray meets replaces the record.
void EntryIntoPolygon(PhysicsBody& body, const Vector& o, const Vector& d, RaycastHit& hit)
{
    const ConvexMesh& mesh = *body.polygon;
    if (!ContainsPoint(mesh, o))
        return;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector& v = mesh.vertices[i];
        const Vector& normal = mesh.normals[i];
        const float facing = Dot2(normal, d);
        if (!(facing < 0.0f))
            continue;
        // The backward line must cross the edge itself, so the crossing is measured against the edge
        // vector (as in Raycast); against the normal it would depend on the angle, not the place.
        const Vector& w = mesh.vertices[(i + 1) % mesh.vertices.size()];
        float a = d.x * (o.y - v.y) - d.y * (o.x - v.x);
        float b = d.x * (w.y - v.y) - d.y * (w.x - v.x);
        if (a < 0.0f && b < 0.0f) {
            a = -a;
            b = -b;
        }
        if (!(a >= -0.01f && b >= a))
            continue;
        const float t = Dot2(v - o, normal) / Dot2(d, normal);
        hit.body = &body;
        hit.t = t;
        hit.edge = static_cast<int>(i);
        hit.point = o + d * t;
    }
}

void EntryIntoCircle(PhysicsBody& body, const Vector& o, const Vector& d, RaycastHit& hit)
{
    if (!(body.radius * body.radius >= LengthSquared2(o - body.position)))
        return;
    const float t = FirstCircleCrossing(body.position, body.radius, o, d);
    if (!(t >= 0.0f && t <= 1.0f))
        return;
    if (hit.body && !(t < hit.t))
        return;
    hit.body = &body;
    hit.t = t;
    hit.edge = -1;
    hit.point = o + d * t;
}

}  // namespace

RaycastHit Raycast(const Vector& origin, const Vector& direction, int group)
{
    RaycastHit hit = EmptyHit(origin, direction);
    if (IsZero(direction))
        return hit;
    RaycastRun run(origin, direction, group, hit);
    auto visit = [&run](const std::vector<Node*>& entries) { run.Add(entries); };
    WalkSegment(WorldTree, origin, direction, visit);
    run.Flush();
    return hit;
}

RaycastHit FindEntryPoint(const Vector& point, const Vector& direction)
{
    RaycastHit hit = EmptyHit(point, direction);
    if (IsZero(direction))
        return hit;
    auto visit = [&](Node* node) {
        if (!node->owner)
            return;
        PhysicsBody& body = *static_cast<PhysicsBody*>(node->owner);
        if (!body.enabled || !body.HasShape())
            return;
        if (body.IsPolygon())
            EntryIntoPolygon(body, point, direction, hit);
        else
            EntryIntoCircle(body, point, direction, hit);
    };
    WorldTree.QueryBox(point, Vector(0, 0, 0), visit);
    return hit;
}

}  // namespace Tessark
