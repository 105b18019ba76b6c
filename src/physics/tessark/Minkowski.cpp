/*
 * Finds whether two convex shapes overlap by testing if the origin lies inside their difference
 * polygon, and derives from its nearest edge or corner the push that parts them. The build methods
 * fill vertices and normals, which the queries then read, so a build must come first. Overlaps and
 * OverlapsRounded walk the same edges without storing them, and must keep the same arithmetic and
 * tie rules or the two routes drift apart.
 */
#include "Minkowski.h"

#include <cmath>

namespace Tessark {
namespace GJK {

namespace {

// The index after k in a ring of n, without a division.
inline size_t Next(size_t k, size_t n) { return k + 1 == n ? 0 : k + 1; }

// The first vertex of b furthest along direction.
size_t FurthestAlong(const ConvexMesh& b, const Vector& direction)
{
    // Vertex 0 is read unconditionally, so b must not be empty; both callers return early in that
    // case.
    size_t j = 0;
    float bestDot = Dot2(b.vertices[0], direction);
    for (size_t v = 1; v < b.vertices.size(); ++v) {
        const float d = Dot2(b.vertices[v], direction);
        if (d > bestDot) {
            bestDot = d;
            j = v;
        }
    }
    return j;
}

}  // namespace

bool Collider::ContainsOrigin() const
{
    // The dot of an outward normal with its edge's start vertex is the origin's signed depth
    // behind that edge, so one negative value rules the origin out. A NaN counts as inside.
    for (size_t k = 0; k < vertices.size(); ++k)
        if (Dot2(normals[k], vertices[k]) < 0.0f)
            return false;
    return true;
}

Vector Collider::PenetrationVector() const
{
    if (vertices.empty())
        return Vector();
    size_t best = 0;
    float bestDistance = Dot2(normals[0], vertices[0]);
    for (size_t k = 1; k < vertices.size(); ++k) {
        const float d = Dot2(normals[k], vertices[k]);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return normals[best] * bestDistance;
}

void MinkowskiDifference::Build(const ConvexMesh& a, const ConvexMesh& b)
{
    vertices.clear();
    normals.clear();
    const size_t nA = a.vertices.size();
    const size_t nB = b.vertices.size();
    if (nA == 0 || nB == 0)
        return;
    const size_t total = nA + nB;
    vertices.reserve(total);
    normals.reserve(total);

    // Start B at its vertex furthest along the direction from A's first corner to A's centre.
    const Vector toCenter = a.center - a.vertices[0];
    size_t i = 0;
    // The difference reaches furthest along a direction where A does and B reaches furthest the
    // opposite way, so corner 0 of A is paired with B's extreme corner on the far side.
    size_t j = FurthestAlong(b, toCenter);
    referencePoint = a.center - b.center;

    for (size_t k = 0; k < total; ++k) {
        const Vector w = a.vertices[i] - b.vertices[j];
        vertices.push_back(w);
        // The next edge is the candidate turned least from the last normal. At the first step
        // there is none, so the direction from the difference's centre to the starting corner
        // stands in.
        const Vector r = k == 0 ? w - referencePoint : normals[k - 1];
        const float dA = Dot2(a.normals[i], r);
        // Negating B is a half turn, which keeps its corners clockwise, so the mirrored normals
        // still come in order.
        const Vector mirroredB = -b.normals[j];
        const float dB = Dot2(mirroredB, r);
        // After (-1, 0), candidates (0, 1) from A and (-1, 0) from B score 0 and 1, so B's
        // parallel edge goes first. Ties take B.
        if (dA > dB) {
            normals.push_back(a.normals[i]);
            i = Next(i, nA);
        } else {
            normals.push_back(mirroredB);
            j = Next(j, nB);
        }
    }
}

bool MinkowskiDifference::Overlaps(const ConvexMesh& a, const ConvexMesh& b, Vector& penetration)
{
    penetration = Vector();
    const size_t nA = a.vertices.size();
    const size_t nB = b.vertices.size();
    if (nA == 0 || nB == 0)
        return true;
    const size_t total = nA + nB;
    const Vector toCenter = a.center - a.vertices[0];
    size_t i = 0;
    size_t j = FurthestAlong(b, toCenter);
    const Vector referencePoint = a.center - b.center;
    Vector normal;
    Vector bestNormal;
    float bestDistance = 0.0f;
    for (size_t k = 0; k < total; ++k) {
        const Vector w = a.vertices[i] - b.vertices[j];
        const Vector r = k == 0 ? w - referencePoint : normal;
        const float dA = Dot2(a.normals[i], r);
        const Vector mirroredB = -b.normals[j];
        const float dB = Dot2(mirroredB, r);
        if (dA > dB) {
            normal = a.normals[i];
            i = Next(i, nA);
        } else {
            normal = mirroredB;
            j = Next(j, nB);
        }
        const float d = Dot2(normal, w);
        // One separating edge settles it, and penetration still holds the zero set at the top.
        if (d < 0.0f)
            return false;
        if (k == 0 || d < bestDistance) {
            bestDistance = d;
            bestNormal = normal;
        }
    }
    penetration = bestNormal * bestDistance;
    return true;
}

bool CircleMinkowskiDifference::OverlapsRounded(float r, const ConvexMesh& p, const Vector& q, Vector& penetration)
{
    penetration = Vector();
    const size_t n = p.vertices.size();
    bool inside = true;
    size_t best = 0;
    float bestDistance = 0.0f;
    // Each pass tests a pushed edge and the chord after it, but only pushed edges compete for the
    // smallest depth, as in RoundedPenetrationVector.
    for (size_t i = 0; inside && i < n; ++i) {
        const size_t next = Next(i, n);
        const Vector push = p.normals[i] * r;
        const float d = Dot2(p.normals[i], p.vertices[i] + push - q);
        // As ContainsOrigin: out only where a distance is below 0 (NaN counts as in).
        inside = !(d < 0.0f) && !(Dot2((p.normals[i] + p.normals[next]) * 0.5f, p.vertices[next] + push - q) < 0.0f);
        if (i == 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (inside) {
        if (n > 0)
            penetration = p.normals[best] * bestDistance;
        return true;
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t next = Next(i, n);
        const Vector push = p.normals[i] * r;
        const Vector chordEnd = p.vertices[next] + push - q;
        if (Dot2((p.normals[i] + p.normals[next]) * 0.5f, chordEnd) >= 0.0f)
            continue;
        // Beyond this corner's chord: the circle still holds the corner if it is within r of it.
        const Vector u = chordEnd - p.normals[i] * r;
        const float ux = -u.x;
        const float uy = -u.y;
        if (r * r >= ux * ux + uy * uy) {
            const float lengthSquared = u.x * u.x + u.y * u.y;
            // u runs from the circle's centre to the corner. For u = (3, 4) and r = 10 the factor
            // is 1 - 10 / 5 = -1, giving (-3, -4), whose length 5 is the overlap depth. A zero u
            // has no direction, so y is used.
            penetration = lengthSquared != 0.0f ? u * (1.0f - r / std::sqrt(lengthSquared)) : Vector(0.0f, r, 0.0f);
            return true;
        }
    }
    return false;
}

void CircleMinkowskiDifference::BuildRounded(float r, const ConvexMesh& p, const Vector& q)
{
    radius = r;
    vertices.clear();
    normals.clear();
    const size_t n = p.vertices.size();
    vertices.reserve(2 * n);
    normals.reserve(2 * n);
    referencePoint = p.center - q;
    for (size_t i = 0; i < n; ++i) {
        const size_t next = Next(i, n);
        const Vector push = p.normals[i] * r;
        vertices.push_back(p.vertices[i] + push - q);
        normals.push_back(p.normals[i]);
        vertices.push_back(p.vertices[next] + push - q);
        // Normals (0, 1) and (1, 0) give (0.5, 0.5), about 0.71 long: perpendicular to the chord,
        // but its dots serve only for their sign, not as distances.
        normals.push_back((p.normals[i] + p.normals[next]) * 0.5f);
    }
}

bool CircleMinkowskiDifference::ContainsOriginRounded(int& corner) const
{
    corner = -1;
    if (ContainsOrigin())
        return true;
    // The chords cut off the round corners, so a miss above can still be a hit between a chord and
    // its arc.
    for (size_t i = 1; i < vertices.size(); i += 2) {
        if (Dot2(normals[i], vertices[i]) >= 0.0f)
            continue;
        // Beyond this corner's chord: the circle still holds the corner if it is within r of it.
        const Vector cornerFromCenter = vertices[i] - normals[i - 1] * radius;
        const float ux = -cornerFromCenter.x;
        const float uy = -cornerFromCenter.y;
        if (radius * radius >= ux * ux + uy * uy) {
            corner = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

Vector CircleMinkowskiDifference::RoundedPenetrationVector(int corner) const
{
    if (corner < 0) {
        if (vertices.empty())
            return Vector();
        size_t best = 0;
        float bestDistance = Dot2(normals[0], vertices[0]);
        for (size_t e = 2; e < vertices.size(); e += 2) {
            const float d = Dot2(normals[e], vertices[e]);
            if (d < bestDistance) {
                bestDistance = d;
                best = e;
            }
        }
        return normals[best] * bestDistance;
    }
    // Undoes the push of the edge before the chord, leaving the corner relative to the circle's
    // centre. The corner index must come from the same build.
    const Vector u = vertices[corner] - normals[corner - 1] * radius;
    const float lengthSquared = u.x * u.x + u.y * u.y;
    if (lengthSquared != 0.0f)
        return u * (1.0f - radius / std::sqrt(lengthSquared));
    return {0.0f, radius, 0.0f};
}

MinkowskiDifference& SharedDifference()
{
    // Every caller gets this one instance, so results must be read before the next build
    // overwrites them.
    static MinkowskiDifference difference;
    return difference;
}

CircleMinkowskiDifference& SharedRoundedDifference()
{
    static CircleMinkowskiDifference difference;
    return difference;
}

}  // namespace GJK

Vector CircleSeparation(float R, const Vector& d)
{
    const float q = d.x * d.x + d.y * d.y;
    // The factor is negative while the circles overlap and positive once apart: d = (3, 4) with R
    // = 4 gives 0.2, so (0.6, 0.8), a gap of length 1.
    if (q != 0.0f)
        return d * (1.0f - R / std::sqrt(q));
    return {0.0f, R, 0.0f};
}

}  // namespace Tessark
