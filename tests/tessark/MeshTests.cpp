/*
 * Checks the mesh table, the operations on placed meshes, and the overlap and separation answers
 * for polygons and circles. A mesh from the table is transformed into place, a difference is built
 * from two shapes, and the shapes overlap when it contains the origin; the penetration vector then
 * says how far to part them. Several tests build into the same shared difference objects, so each
 * Build must replace what the last one left. The final test holds the direct overlap functions to
 * the built difference, bit for bit.
 */
#include <array>
#include <cmath>
#include <cstdint>

#include "TessarkTestSupport.h"
#include "tessark/Minkowski.h"

using namespace Tessark;
using namespace TessarkTest;

namespace {

// A square of side scale centred on (x, y): at scale 1 its corners lie 0.5 from the centre on each
// axis.
ConvexMesh SquareAt(float x, float y, float scale = 1.0f)
{
    ConvexMesh mesh;
    TransformMesh(mesh, *MeshAt(SquareMesh()), ScaleAt(x, y, scale));
    return mesh;
}

// The length itself, not its square, measured in the plane: z is left out.
float Length2(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

TEST(MeshTable, LooksUpNamesAndRejectsUnknownIndices)
{
    const int square = SquareMesh();
    EXPECT_EQ(FindMesh("SquareMesh"), square);
    EXPECT_EQ(FindMesh("NoSuchMesh"), -1);
    EXPECT_EQ(MeshName(square), "SquareMesh");
    EXPECT_EQ(MeshName(-1), "");
    // MeshCount() is one past the last index, so together with -1 both ends of the valid range are
    // tried.
    EXPECT_EQ(MeshName(MeshCount()), "");
    EXPECT_EQ(MeshAt(-1), nullptr);
    EXPECT_EQ(MeshAt(MeshCount()), nullptr);
}

TEST(MeshTable, RegisteredPolygonHasUnitNormalsAndZOne)
{
    const ConvexMesh& square = *MeshAt(SquareMesh());
    ASSERT_EQ(square.vertices.size(), 4u);
    for (const Vector& v : square.vertices)
        EXPECT_EQ(v.z, 1.0f);
    // Vertices run clockwise from the top left, and normal i belongs to the edge from vertex i to
    // the next one. Reversing the winding would turn the normals inward.
    EXPECT_EQ(square.normals[0], Vector(0, 1, 0));   // top edge
    EXPECT_EQ(square.normals[1], Vector(1, 0, 0));   // right edge
    EXPECT_EQ(square.normals[2], Vector(0, -1, 0));  // bottom edge
    EXPECT_EQ(square.normals[3], Vector(-1, 0, 0));  // left edge
    // The squared distance from centre to corner: 0.5 * 0.5 + 0.5 * 0.5.
    EXPECT_FLOAT_EQ(square.radiusSquared, 0.5f);
}

TEST(MeshTable, RepeatedNamePointsAtTheNewEntry)
{
    const int first = RegisterMesh("RepeatTest", {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}});
    const int second = RegisterMesh("RepeatTest", {{0, 2, 0}, {2, 0, 0}, {0, 0, 0}});
    EXPECT_NE(first, second);
    EXPECT_EQ(FindMesh("RepeatTest"), second);
    // Only the name moves to the new entry; an index taken earlier still reads its own triangle,
    // whose first y is 1 and not 2.
    EXPECT_EQ(MeshAt(first)->vertices[0].y, 1.0f);
}

TEST(ConvexMeshOps, ZeroLengthEdgeGetsZeroNormal)
{
    ConvexMesh mesh;
    // The first two points coincide, so edge 0 has no direction; normalising it by its length
    // would divide by zero.
    TransformMesh(mesh, std::vector<Vector>{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, Matrix3::Identity());
    EXPECT_EQ(mesh.normals[0], Vector(0, 0, 0));
}

TEST(ConvexMeshOps, ContainsPointIncludesTheBoundary)
{
    const ConvexMesh square = SquareAt(0, 0);
    struct Case {
        Vector p;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{0.5f, 0}, true}, {{0.5f, 0.5f}, true}, {{0.51f, 0}, false}, {{0, -0.6f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ContainsPoint(square, c.p), c.inside) << c.p.x << "," << c.p.y;
    // A mesh without edges has nothing to put a point outside, so even a distant point counts as
    // contained.
    EXPECT_TRUE(ContainsPoint(ConvexMesh(), Vector(100, 100)));
}

TEST(ConvexMeshOps, TranslateMovesVerticesAndCentreOnly)
{
    ConvexMesh square = SquareAt(0, 0);
    TranslateMesh(square, Vector(2, 3, 0));
    // Vertex 0 starts at (-0.5, 0.5); the offset's z is 0, so the moved point keeps its z of 1.
    EXPECT_EQ(square.vertices[0], Vector(1.5f, 3.5f, 1));
    EXPECT_EQ(square.center, Vector(2, 3, 1));
    EXPECT_FLOAT_EQ(square.radiusSquared, 0.5f);
}

// Square A at the origin against square B at an offset.
TEST(MinkowskiDifferenceTest, SquareSeparations)
{
    struct Case {
        Vector offset;
        bool overlap;
        Vector penetration;  // A moves by -p, B by +p
    };
    // Unit squares overlap by 1 minus the offset on each axis. At (0.6, 0.8) that is 0.4 and 0.2,
    // so y is chosen; at (0.9, 1.2) x still overlaps by 0.1 but y has a gap of 0.2, and one gap is
    // enough to miss.
    const Case cases[] = {
        {{0.9f, 0}, true, {0.1f, 0}},                                     // 0.1 deep along x
        {{-0.9f, 0}, true, {-0.1f, 0}},                                   // the same from the other side
        {{0, 0.9f}, true, {0, 0.1f}},   {{0.6f, 0.8f}, true, {0, 0.2f}},  // the shallower axis wins
        {{1.0f, 0}, true, {0, 0}},                                        // exactly touching counts
        {{1.0f, 1.0f}, true, {0, 0}},                                     // corner to corner
        {{1.01f, 0}, false, {}},        {{0.9f, 1.2f}, false, {}},
    };
    const ConvexMesh a = SquareAt(0, 0);
    GJK::MinkowskiDifference& difference = GJK::SharedDifference();
    for (const Case& c : cases) {
        difference.Build(a, SquareAt(c.offset.x, c.offset.y));
        // Four edges from each square; parallel edges are not merged into one.
        EXPECT_EQ(difference.vertices.size(), 8u);
        ASSERT_EQ(difference.ContainsOrigin(), c.overlap) << c.offset.x << "," << c.offset.y;
        if (!c.overlap)
            continue;
        const Vector p = difference.PenetrationVector();
        EXPECT_NEAR(p.x, c.penetration.x, 1e-6) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(p.y, c.penetration.y, 1e-6) << c.offset.x << "," << c.offset.y;
    }
}

TEST(MinkowskiDifferenceTest, SeparationLeavesShapesTouching)
{
    ConvexMesh a = SquareAt(0, 0, 2);
    // Half sides 1 and 0.75 reach 1.75 together, so the overlap is 0.55 in x and 1.05 in y. The
    // shapes part along x, each taking half of the 0.55.
    ConvexMesh b = SquareAt(1.2f, 0.7f, 1.5f);
    GJK::MinkowskiDifference& difference = GJK::SharedDifference();
    difference.Build(a, b);
    ASSERT_TRUE(difference.ContainsOrigin());
    const Vector p = difference.PenetrationVector();
    EXPECT_GT(Length2(p), 0.0f);
    TranslateMesh(a, -(p * 0.5f));
    TranslateMesh(b, p * 0.5f);
    difference.Build(a, b);
    // Rounding may leave the origin a hair to either side of the edge, hence a tolerance on the
    // depth.
    EXPECT_NEAR(Length2(difference.PenetrationVector()), 0.0f, 1e-5);
}

TEST(MinkowskiDifferenceTest, EmptyMeshBuildsEmptyDifference)
{
    GJK::MinkowskiDifference& difference = GJK::SharedDifference();
    // The shared difference may still hold an earlier pair, so an empty result also shows that
    // Build clears it.
    difference.Build(SquareAt(0, 0), ConvexMesh());
    EXPECT_TRUE(difference.vertices.empty());
    EXPECT_EQ(difference.PenetrationVector(), Vector());
}

// A unit square at the origin against a circle of radius 0.5.
TEST(CircleMinkowskiDifferenceTest, RoundedSeparations)
{
    struct Case {
        Vector center;
        bool hit;
        bool cornerHit;
        Vector penetration;
    };
    // Corner (0.5, 0.5), centre 0.3 beyond it on both axes: pushed out to 0.5 from the corner.
    const float push = -0.3f * (1.0f - 0.5f / std::sqrt(0.18f));
    // The square grown by 0.5 has its corners cut by chords, here the line x + y = 1.5. Centre
    // (0.8, 0.8) sums to 1.6 and lies 0.424 from the corner, within the radius, so the corner
    // decides and push is about 0.054. Centre (0.9, 0.9) lies 0.566 away and misses.
    const Case cases[] = {
        {{0.9f, 0}, true, false, {0.1f, 0}},
        {{0, -0.9f}, true, false, {0, -0.1f}},
        {{1.0f, 0}, true, false, {0, 0}},  // touching
        {{1.01f, 0}, false, false, {}},
        {{0.75f, 0.75f}, true, false, {0, 0.25f}},  // on the corner chord: edges decide, first on ties
        {{0.8f, 0.8f}, true, true, {push, push}},   // beyond the chord, corner inside the circle
        {{0.9f, 0.9f}, false, false, {}},           // beyond the chord, corner outside
    };
    const ConvexMesh square = SquareAt(0, 0);
    GJK::CircleMinkowskiDifference& difference = GJK::SharedRoundedDifference();
    for (const Case& c : cases) {
        difference.BuildRounded(0.5f, square, c.center);
        EXPECT_EQ(difference.vertices.size(), 8u);
        // 99 is neither a miss nor a corner of this shape, so finding -1 after a miss proves the
        // call wrote it.
        int corner = 99;
        ASSERT_EQ(difference.ContainsOriginRounded(corner), c.hit) << c.center.x << "," << c.center.y;
        EXPECT_EQ(corner >= 0, c.cornerHit) << c.center.x << "," << c.center.y;
        if (!c.hit) {
            EXPECT_EQ(corner, -1);
            continue;
        }
        // The corner found by the containment test is handed back here: -1 means the edges decide,
        // an index means the push runs from that corner.
        const Vector p = difference.RoundedPenetrationVector(corner);
        EXPECT_NEAR(p.x, c.penetration.x, 1e-6) << c.center.x << "," << c.center.y;
        EXPECT_NEAR(p.y, c.penetration.y, 1e-6) << c.center.x << "," << c.center.y;
    }
}

TEST(CircleMinkowskiDifferenceTest, CornerHitPushesCircleAwayFromCorner)
{
    GJK::CircleMinkowskiDifference& difference = GJK::SharedRoundedDifference();
    // Offset (0.35, 0.2) from the corner is about 0.403 long, inside the radius, and unequal on
    // the two axes, so a push along the diagonal would be caught.
    const Vector center(0.85f, 0.7f);
    difference.BuildRounded(0.5f, SquareAt(0, 0), center);
    int corner = -1;
    ASSERT_TRUE(difference.ContainsOriginRounded(corner));
    ASSERT_GE(corner, 0);
    // The circle (second) moves by +p: straight away from the corner, to exactly r from it.
    const Vector moved = center + difference.RoundedPenetrationVector(corner);
    EXPECT_NEAR(Length2(moved - Vector(0.5f, 0.5f)), 0.5f, 1e-6);
    const Vector away = center - Vector(0.5f, 0.5f);
    const Vector push = moved - center;
    // A zero cross product makes the push parallel to the line from the corner; the positive dot
    // product below rules out the opposite direction.
    EXPECT_NEAR(away.x * push.y - away.y * push.x, 0.0f, 1e-7);
    EXPECT_GT(away.x * push.x + away.y * push.y, 0.0f);
}

TEST(CircleSeparationTest, PushesApartAlongTheCentreLine)
{
    struct Case {
        float R;
        Vector d;
        Vector expected;
    };
    // The result is as long as R minus the length of d and points against d: with R 2 and d (1, 0)
    // the centres are 1 short, giving (-1, 0). A zero d has no direction to divide out, so the
    // full R goes along y.
    const Case cases[] = {
        {2, {1, 0}, {-1, 0}},
        {2, {0, -1}, {0, 1}},
        {2, {2, 0}, {0, 0}},
        {3, {0, 0, 0}, {0, 3, 0}},  // coincident centres part along y
    };
    for (const Case& c : cases) {
        const Vector s = CircleSeparation(c.R, c.d);
        EXPECT_NEAR(s.x, c.expected.x, 1e-6);
        EXPECT_NEAR(s.y, c.expected.y, 1e-6);
    }
}

// The step asks Overlaps and OverlapsRounded instead of building the difference: they must answer what
// the built difference answers, separation included, to the bit. Squares and diamonds of many sizes and
// turns against each other and against circles, placed to miss, touch, reach a corner or overlap deeply.
TEST(MinkowskiDifferenceTest, OverlapTestsAnswerAsTheBuiltDifference)
{
    // Comparing bits tells 0 from -0, which float equality would not.
    auto bits = [](const Vector& v) { return std::array<std::uint32_t, 3>{Bits(v.x), Bits(v.y), Bits(v.z)}; };
    unsigned seed = 11;
    auto next = [&seed](float range) {
        // The top 24 bits over 2^24 give a fraction from 0 up to 1, which a float holds exactly;
        // next(20) therefore runs from -10 to 10. The fixed seed repeats the same sequence.
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * range;
    };
    GJK::MinkowskiDifference difference;
    GJK::CircleMinkowskiDifference rounded;
    int hits = 0, corners = 0, misses = 0;
    for (int c = 0; c < 4000; ++c) {
        // The steps of two and three bring up all four pairings of square and diamond within six
        // cases.
        const int meshA = c % 2 ? SquareMesh() : DiamondMesh(), meshB = c % 3 ? SquareMesh() : DiamondMesh();
        Matrix3 turnA = ScaleAt(next(20), next(20), 1.0f + std::fabs(next(10)));
        if (c % 4 == 0) {
            // Equal and opposite off-diagonal terms beside an equal diagonal make a rotation with
            // some extra scale, so the shape turns without shearing.
            turnA.m[0][1] = next(2);
            turnA.m[1][0] = -turnA.m[0][1];
        }
        // Every fifth on a grid of whole numbers: exact touching.
        const float step = c % 5 == 0 ? 1.0f : 0.0f;
        const Matrix3 placeB =
            step ? ScaleAt(std::round(next(6)), std::round(next(6)), 2) : ScaleAt(next(20), next(20), 3);
        ConvexMesh a, b;
        // Grid cases ignore turnA: a square of side 2 at the origin has its corners at whole
        // numbers, so edges can meet without rounding.
        TransformMesh(a, *MeshAt(meshA), step ? ScaleAt(0, 0, 2) : turnA);
        TransformMesh(b, *MeshAt(meshB), placeB);

        Vector p(9, 9, 9);
        const bool overlaps = GJK::MinkowskiDifference::Overlaps(a, b, p);
        difference.Build(a, b);
        ASSERT_EQ(overlaps, difference.ContainsOrigin()) << "case " << c;
        if (overlaps) {
            // p is compared only after a hit; what a miss leaves in it is not laid down here.
            EXPECT_EQ(bits(p), bits(difference.PenetrationVector())) << "case " << c;
        }

        const float r = step ? 1.0f : 0.5f + std::fabs(next(6));
        const Vector q = step ? Vector(std::round(next(8)), std::round(next(8)), 0) : Vector(next(24), next(24), 0);
        const bool roundHit = GJK::CircleMinkowskiDifference::OverlapsRounded(r, a, q, p);
        rounded.BuildRounded(r, a, q);
        int corner = -1;
        ASSERT_EQ(roundHit, rounded.ContainsOriginRounded(corner)) << "case " << c;
        if (roundHit) {
            EXPECT_EQ(bits(p), bits(rounded.RoundedPenetrationVector(corner))) << "case " << c;
        }
        // Each case adds two answers, one for the polygons and one for the circle, so hits and
        // misses together come to 8000.
        hits += overlaps + roundHit;
        corners += corner >= 0;
        misses += !overlaps + !roundHit;
    }
    // Every kind of answer was met often.
    EXPECT_GT(hits, 800);
    // Without these floors the loop could pass on misses alone. Corner hits get a lower one, as
    // they need a centre in the narrow strip between chord and arc.
    EXPECT_GT(corners, 30);
    EXPECT_GT(misses, 800);
}
