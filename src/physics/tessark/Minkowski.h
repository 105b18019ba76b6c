#pragma once

#include <vector>

#include "ConvexMesh.h"
#include "Vector.h"

namespace Tessark {
namespace GJK {

// A convex polygon built from two shapes; it holds the origin exactly when the shapes overlap.
class Collider {
public:
    std::vector<Vector> vertices;
    std::vector<Vector> normals;  // normals[k] is the outward normal of the edge from vertex k to k + 1
    Vector referencePoint;

    virtual void Build(const ConvexMesh& a, const ConvexMesh& b) = 0;

    // Touching (a zero distance) counts as containing; an empty polygon contains the origin.
    bool ContainsOrigin() const;
    // The smallest move of the first shape (by -p) and the second (by +p) that leaves them touching.
    Vector PenetrationVector() const;

protected:
    ~Collider() = default;
};

// A - B, built in one merge of the two edge sequences ordered by normal direction.
class MinkowskiDifference : public Collider {
public:
    // The rounded difference derives from this one.
    virtual ~MinkowskiDifference() = default;
    void Build(const ConvexMesh& a, const ConvexMesh& b) override;
    // What Build then ContainsOrigin would answer and, on a hit, PenetrationVector into penetration: in
    // the same arithmetic, without storing the polygon, and stopping at the first edge that leaves the
    // origin out.
    static bool Overlaps(const ConvexMesh& a, const ConvexMesh& b, Vector& penetration);
};

// Polygon P grown by a circle of radius r, seen from the circle's centre q.
class CircleMinkowskiDifference : public MinkowskiDifference {
public:
    float radius = 0.0f;

    // Even entries are P's edges pushed out by r; odd entries are chords across the grown corners.
    void BuildRounded(float r, const ConvexMesh& p, const Vector& q);
    // hit, and the odd index of the corner chord when the circle overlaps only a corner (-1 otherwise).
    bool ContainsOriginRounded(int& corner) const;
    // What BuildRounded then ContainsOriginRounded would answer and, on a hit, RoundedPenetrationVector
    // into penetration: in the same arithmetic, without storing the polygon.
    static bool OverlapsRounded(float r, const ConvexMesh& p, const Vector& q, Vector& penetration);
    Vector RoundedPenetrationVector(int corner) const;
};

// Shared instances for the step and the queries: their arrays keep their storage between tests.
MinkowskiDifference& SharedDifference();
CircleMinkowskiDifference& SharedRoundedDifference();

}  // namespace GJK

// Separation for two circles with radius sum R and centre difference d = second - first.
// Coincident centres are pushed apart along y.
Vector CircleSeparation(float R, const Vector& d);

}  // namespace Tessark
