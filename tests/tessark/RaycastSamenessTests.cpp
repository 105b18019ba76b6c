// Raycast against a plain reference: the tree's virtual segment query and one body at a time, exactly
// as the query was first written. A crowded random scene, thousands of rays, every field compared.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "TessarkTestSupport.h"
#include "tessark/WorldQueries.h"

using namespace Tessark;
using namespace TessarkTest;

namespace {

// How the reference picks among the bodies hit. Only Nearest is the real rule; the others are the
// likely slips, kept to show that the scene tells them apart.
enum class Rule { Nearest, LastOnEqualT, FirstHit };

float LengthSquared(const Vector& v) { return v.x * v.x + v.y * v.y; }

bool ReferenceNearCircle(const Vector& center, float radiusSquared, const Vector& o, const Vector& d)
{
    const float f = Dot2(center - o, d) / Dot2(d, d);
    if (f >= 0.0f && f <= 1.0f)
        return radiusSquared > LengthSquared(center - (o + d * f));
    return radiusSquared > LengthSquared(center - o) || radiusSquared > LengthSquared(center - (o + d));
}

bool ReferencePolygon(const ConvexMesh& mesh, const Vector& o, const Vector& d, int& edge, float& t)
{
    const size_t n = mesh.vertices.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector& v = mesh.vertices[i];
        const Vector& w = mesh.vertices[(i + 1) % n];
        const Vector& normal = mesh.normals[i];
        const float facing = Dot2(normal, d);
        if (!(facing < 0.0f))
            continue;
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

bool ReferenceFilterRejects(int group, const PhysicsBody& body)
{
    if (group == -1 || body.mask == -1)
        return false;
    if (group < 0 || group >= CollisionGroupCount() || body.mask < 0 || body.mask >= CollisionGroupCount())
        return false;
    return InteractionOf(group, body.mask) == kIgnore;
}

void ReferenceBody(PhysicsBody& body, const Vector& o, const Vector& d, int group, Rule rule, RaycastHit& hit)
{
    if (!body.enabled || ReferenceFilterRejects(group, body) || !body.HasShape())
        return;
    const bool polygon = body.IsPolygon();
    const Vector center = polygon ? body.worldMesh.center : body.position;
    const float radiusSquared = polygon ? body.worldMesh.radiusSquared : body.radius * body.radius;
    if (!ReferenceNearCircle(center, radiusSquared, o, d))
        return;
    int edge = -1;
    float t = 0.0f;
    if (polygon) {
        if (!ReferencePolygon(body.worldMesh, o, d, edge, t))
            return;
    } else {
        const Vector fromCenter = o - body.position;
        const float k = LengthSquared(fromCenter) - body.radius * body.radius;
        const float h = 2.0f * Dot2(d, fromCenter);
        const float dd = Dot2(d, d);
        t = (-h - std::sqrt(h * h - 4.0f * dd * k)) / (2.0f * dd);
        if (!(t >= 0.0f && t <= 1.0f))
            return;
    }
    if (hit.body) {
        if (rule == Rule::Nearest && !(t < hit.t))
            return;
        if (rule == Rule::LastOnEqualT && !(t <= hit.t))
            return;
        if (rule == Rule::FirstHit)
            return;
    }
    hit.body = &body;
    hit.t = t;
    hit.edge = edge;
    hit.point = o + d * t;
}

RaycastHit ReferenceRaycast(const Vector& o, const Vector& d, int group, Rule rule)
{
    RaycastHit hit;
    hit.point = o + d;
    if (d.x == 0.0f && d.y == 0.0f)
        return hit;
    auto visit = [&](Node* node) {
        if (node->owner)
            ReferenceBody(*static_cast<PhysicsBody*>(node->owner), o, d, group, rule, hit);
    };
    WorldTree.QuerySegment(o, d, visit);
    return hit;
}

std::uint32_t Bits(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Empty when the records agree to the bit; otherwise what differs.
std::string Difference(const RaycastHit& got, const RaycastHit& want)
{
    std::ostringstream out;
    if (got.body != want.body)
        out << " body";
    if (Bits(got.t) != Bits(want.t))
        out << " t " << got.t << " vs " << want.t;
    if (got.edge != want.edge)
        out << " edge " << got.edge << " vs " << want.edge;
    if (Bits(got.point.x) != Bits(want.point.x) || Bits(got.point.y) != Bits(want.point.y) ||
        Bits(got.point.z) != Bits(want.point.z))
        out << " point";
    return out.str();
}

// Deterministic noise in [0, 1).
struct Noise {
    std::uint32_t state;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float In(float low, float high) { return low + (high - low) * Next(); }
};

struct Ray {
    Vector origin, direction;
    int group;
};

int TriangleMesh()
{
    const int found = FindMesh("TriangleTest");
    if (found >= 0)
        return found;
    return RegisterMesh("TriangleTest", {{0, 1, 0}, {0.9f, -0.5f, 0}, {-0.9f, -0.5f, 0}});
}

// A crowd over the middle of the tree (which splits it several levels deep and puts bodies on the
// centre lines of the big squares), moved by one step so that the boxes the tree keeps are a step old.
struct SamenessFixture : ::testing::Test {
    World world;
    std::vector<Ray> rays;

    void SetUp() override
    {
        RegisterTestGroups();
        Noise noise{12345u};
        const int meshes[] = {SquareMesh(), DiamondMesh(), TriangleMesh()};
        for (int i = 0; i < 700; ++i) {
            const float x = noise.In(-200, 200), y = noise.In(-200, 200);
            const float kind = noise.Next();
            PhysicsBody* body;
            if (kind < 0.4f) {
                body = &world.Circle(x, y, noise.In(0.5f, 8.0f), noise.Next() < 0.5f ? 0.0f : 1.0f);
            } else {
                const int mesh = meshes[static_cast<int>(noise.In(0, 3)) % 3];
                body = &world.Add(std::make_unique<PhysicsBody>(mesh, convexMesh, 0.0f, 0.0f), x, y,
                                  noise.In(1.0f, 14.0f));
            }
            body->velocity = Vector(noise.In(-90, 90), noise.In(-90, 90), 0);
            body->enabled = noise.Next() > 0.1f;
            body->SetMask(static_cast<int>(noise.In(-1, 3)));
            // Exact twins: rays reach them at the very same t, so the visiting order decides.
            if (i % 25 == 0) {
                PhysicsBody& twin =
                    world.Add(std::make_unique<PhysicsBody>(meshes[0], convexMesh, 0.0f, 0.0f), x, y, 6);
                PhysicsBody& other =
                    world.Add(std::make_unique<PhysicsBody>(meshes[0], convexMesh, 0.0f, 0.0f), x, y, 6);
                other.SetMask(-1);
                twin.SetMask(-1);
            }
        }
        // A polygon body without a mesh has no shape.
        world.Add(std::make_unique<PhysicsBody>(-1, convexMesh, 0.0f, 0.0f), 0, 0, 1);
        world.Step(1.0f / 60.0f);
        // Move once more after the tree took its boxes, without a step to refresh them.
        for (auto& body : world.bodies)
            body->position += Vector(0.3f, -0.2f, 0);

        for (int i = 0; i < 3000; ++i) {
            Ray ray;
            ray.origin = Vector(noise.In(-230, 230), noise.In(-230, 230), noise.In(-1, 1));
            const float angle = noise.In(0, 6.2831853f);
            const float length = i % 3 == 0 ? noise.In(0.1f, 20) : noise.In(20, 500);
            ray.direction = Vector(std::cos(angle) * length, std::sin(angle) * length, 0);
            if (i % 10 == 1)
                ray.direction.y = 0;  // along an axis
            if (i % 10 == 2)
                ray.origin = Vector(0, noise.In(-200, 200), 0);  // from a centre line
            if (i % 50 == 3)
                ray.direction = Vector(0, 0, 0);
            ray.group = i % 7 == 0 ? static_cast<int>(noise.In(0, 3)) : -1;
            rays.push_back(ray);
        }
    }

    // Rays whose record differs between Raycast and the reference under rule.
    int Mismatches(Rule rule, int& hits, std::string& firstDifference) const
    {
        int mismatches = 0;
        hits = 0;
        for (size_t i = 0; i < rays.size(); ++i) {
            const Ray& ray = rays[i];
            const RaycastHit got = Raycast(ray.origin, ray.direction, ray.group);
            const RaycastHit want = ReferenceRaycast(ray.origin, ray.direction, ray.group, rule);
            hits += want.body != nullptr;
            const std::string difference = Difference(got, want);
            if (difference.empty())
                continue;
            if (mismatches++ == 0)
                firstDifference = "ray " + std::to_string(i) + ":" + difference;
        }
        return mismatches;
    }
};

}  // namespace

// Every field of every record, to the bit, including which of two bodies at the same t is returned.
TEST_F(SamenessFixture, RaycastGivesTheReferenceRecordForEveryRay)
{
    ASSERT_TRUE(WorldTree.split);
    int hits = 0;
    std::string first;
    EXPECT_EQ(Mismatches(Rule::Nearest, hits, first), 0) << first;
    // The comparison means something only if plenty of rays hit, and plenty miss.
    EXPECT_GT(hits, 1000);
    EXPECT_LT(hits, 2900);
}

// The scene must show a slip in the nearest-hit rule: keeping the last of equal t, or the first hit.
TEST_F(SamenessFixture, SceneCatchesABrokenNearestRule)
{
    for (Rule broken : {Rule::LastOnEqualT, Rule::FirstHit}) {
        int hits = 0;
        std::string first;
        EXPECT_GT(Mismatches(broken, hits, first), 0) << static_cast<int>(broken);
    }
}
