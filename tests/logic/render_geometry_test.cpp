/*
 * Checks the unit polygons, the line segments built for outlines and the mapping from window
 * pixels to the logical screen, as plain arithmetic without a window. The outline functions append
 * to the caller's vector and pass their points through a 3x3 matrix, so a case that calls one
 * again clears the vector first. Registered meshes live in a global table, which is emptied before
 * the library is built because the indices depend on it.
 */
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "render/DebugLines.h"
#include "render/DrawFrame.h"
#include "render/MeshLibrary.h"

#include "tessark/ConvexMesh.h"

namespace {

// Compares x and y only, within 1e-4; z is ignored.
void ExpectPoint(const Vector& p, float x, float y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-4) << what;
    EXPECT_NEAR(p.y, y, 1e-4) << what;
}

TEST(MeshLibrary, SevenUnitPolygonsInIndexOrder)
{
    // Index i holds the polygon with i + 2 corners, so the line is 0 and the heptagon, with 7, is
    // 5.
    const char* names[kUnitPolygonCount] = {"LineMesh",    "TriangleMesh", "SquareMesh", "PentagonMesh",
                                            "HexagonMesh", "HeptagonMesh", "OctogonMesh"};
    for (int i = 0; i < kUnitPolygonCount; ++i) {
        EXPECT_STREQ(UnitPolygonName(i), names[i]);
        EXPECT_EQ(UnitPolygon(i).size(), static_cast<size_t>(i + 2)) << names[i];
        for (const Vector& v : UnitPolygon(i))
            EXPECT_EQ(v.z, 0.0f);
    }
    EXPECT_EQ(UnitPolygon(2)[1], Vector(0.5f, -0.5f, 0.0f));
    EXPECT_EQ(UnitPolygon(5)[2], Vector(0.487f, -0.111f, 0.0f));
    // An index outside the table on either side gives an empty polygon rather than a bad read.
    EXPECT_TRUE(UnitPolygon(7).empty());
    EXPECT_TRUE(UnitPolygon(-1).empty());
    // Clockwise with y up: every turn is to the right.
    for (int i = 1; i < kUnitPolygonCount; ++i) {
        // The line at index 0 is left out because it has no turn to measure.
        const auto& p = UnitPolygon(i);
        for (size_t k = 0; k < p.size(); ++k) {
            const Vector& a = p[k];
            const Vector& b = p[(k + 1) % p.size()];
            const Vector& c = p[(k + 2) % p.size()];
            // The cross product of two successive edges is negative for a right turn. For the
            // triangle, edges (0.433, -0.75) and (-0.866, 0) give 0.433 * 0 - (-0.75) * (-0.866),
            // about -0.65. The strict comparison also rejects three corners in a line.
            EXPECT_LT((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0.0f) << UnitPolygonName(i);
        }
    }
}

TEST(MeshLibrary, RegistersThePolygonsUnderTheirIndices)
{
    // Meshes left by another case would shift the indices that are checked here.
    Tessark::ClearMeshTable();
    BuildMeshLibrary();
    EXPECT_EQ(Tessark::FindMesh("SquareMesh"), 2);
    EXPECT_EQ(Tessark::FindMesh("OctogonMesh"), 6);
    ASSERT_EQ(Tessark::MeshCount(), kUnitPolygonCount);
    for (int i = 0; i < kUnitPolygonCount; ++i) {
        ASSERT_NE(Tessark::MeshAt(i), nullptr);
        const std::vector<Tessark::Vector>& registered = Tessark::MeshAt(i)->vertices;
        ASSERT_EQ(registered.size(), UnitPolygon(i).size()) << UnitPolygonName(i);
        for (size_t k = 0; k < registered.size(); ++k)
            ExpectPoint(registered[k], UnitPolygon(i)[k].x, UnitPolygon(i)[k].y, UnitPolygonName(i));
    }
}

TEST(Outlines, PolygonStartsWithTheClosingEdge)
{
    std::vector<LineSegment> lines;
    Matrix3 toNdc;
    toNdc.m[0][0] = 2.0f;
    // The corners have z 0, yet this translation must still reach them: the top corner's y goes
    // from 0.5 to 1.5. The outline therefore cannot multiply the stored z into the translation.
    toNdc.m[1][2] = 1.0f;
    AppendPolygonOutline(lines, UnitPolygon(1), toNdc);
    ASSERT_EQ(lines.size(), 3u);
    ExpectPoint(lines[0].a, -0.866f, 0.75f, "from the last corner");
    ExpectPoint(lines[0].b, 0.0f, 1.5f, "to the first");
    ExpectPoint(lines[1].a, 0.0f, 1.5f, "then on");
    ExpectPoint(lines[1].b, 0.866f, 0.75f, "to the second");
    ExpectPoint(lines[2].b, -0.866f, 0.75f, "and the third");
}

TEST(Outlines, CircleHasTwentyPointsFromTheTopTurningLeft)
{
    std::vector<LineSegment> lines;
    AppendCircleOutline(lines, Vector(10, 20, 1), 5.0f, Matrix3::Identity());
    ASSERT_EQ(lines.size(), 20u);
    ExpectPoint(lines[0].a, 10.0f, 25.0f, "top");
    ExpectPoint(lines[0].b, 10.0f - 5.0f * std::sin(0.314f), 20.0f + 5.0f * std::cos(0.314f), "second");
    ExpectPoint(lines[5].a, 10.0f - 5.0f * std::sin(1.57f), 20.0f + 5.0f * std::cos(1.57f), "quarter");
    // Each segment ends exactly where the next begins, and the last ends at the first, so the
    // outline has no gap.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].b, lines[(i + 1) % lines.size()].a) << i;
    // 20 steps of 0.314 stop short of a full turn, so the closing edge is a little longer.
    const float closing = std::hypot(lines[19].b.x - lines[19].a.x, lines[19].b.y - lines[19].a.y);
    // The 19 steps cover 5.966 of 6.283 radians, which leaves about 0.317 for the closing edge
    // against 0.314 for the others.
    const float step = std::hypot(lines[0].b.x - lines[0].a.x, lines[0].b.y - lines[0].a.y);
    EXPECT_GT(closing, step);
}

TEST(Outlines, BoxGoesRoundItsTwoCorners)
{
    std::vector<LineSegment> lines;
    Matrix3 toNdc;
    // The matrix halves both axes and then adds 1 to x, so corner (4, 2) lands on (3, 1).
    toNdc.m[0][0] = 0.5f;
    toNdc.m[1][1] = 0.5f;
    toNdc.m[0][2] = 1.0f;
    AppendBoxOutline(lines, Vector(0, 0, 1), Vector(4, 2, 1), toNdc);
    ASSERT_EQ(lines.size(), 4u);
    ExpectPoint(lines[0].a, 1, 0, "start");
    ExpectPoint(lines[0].b, 3, 0, "right");
    ExpectPoint(lines[1].b, 3, 1, "up");
    ExpectPoint(lines[2].b, 1, 1, "left");
    ExpectPoint(lines[3].b, 1, 0, "back");
}

// A stand-in for the physics quadtree with the members the outline reads.
struct FakeRegion {
    Vector center;
    Vector size;
    bool active = true;
    bool split = false;
    // Regions only point at their children, so the child objects must outlive the call that walks
    // them.
    std::array<const FakeRegion*, 4> children{};
    std::array<const FakeRegion*, 4> Children() const { return children; }
};

TEST(Outlines, QuadtreeDescendsOnlyIntoActiveSplitRegions)
{
    FakeRegion leaves[4];
    for (int i = 0; i < 4; ++i) {
        // Bit 1 of the index picks the side in x and bit 0 the side in y: 0 is (-1, -1), 1 is (-1,
        // 1), 2 is (1, -1).
        leaves[i].center = Vector(i & 2 ? 1.0f : -1.0f, i & 1 ? 1.0f : -1.0f, 0);
        // Size is the full width, so the leaf centred on -1 reaches from -2 to 0.
        leaves[i].size = Vector(2, 2, 0);
    }
    FakeRegion grandchild;
    grandchild.size = Vector(1, 1, 0);
    leaves[0].children = {&grandchild, &grandchild, &grandchild, &grandchild};  // not split: never visited
    FakeRegion root;
    root.size = Vector(4, 4, 0);
    root.children = {&leaves[0], &leaves[1], &leaves[2], &leaves[3]};

    std::vector<LineSegment> lines;
    AppendRegionOutlines(lines, root, Matrix3::Identity());
    EXPECT_EQ(lines.size(), 4u);
    ExpectPoint(lines[0].a, -2, -2, "root box");

    lines.clear();
    root.split = true;
    AppendRegionOutlines(lines, root, Matrix3::Identity());
    // Four segments for the root and four for each of its four children make 20. Visiting the
    // grandchildren would add 16 more.
    EXPECT_EQ(lines.size(), 20u);
    ExpectPoint(lines[4].a, -2, -2, "first child's corner");
    ExpectPoint(lines[4].b, 0, -2, "first child's edge");

    lines.clear();
    // The split flag stays set, so only the inactive state stops the descent; the root's own box
    // is still drawn.
    root.active = false;
    AppendRegionOutlines(lines, root, Matrix3::Identity());
    EXPECT_EQ(lines.size(), 4u);
}

TEST(MouseMapping, WindowPixelsToLogicalScreen)
{
    // The logical screen is 1600 x 900 with its origin in the middle and y up. For the 1200 x 400
    // window the factors are 1.333 and 2.25; the larger gives 600 * 2.25 - 800 = 550 and 450 - 200
    // * 2.25 = 0. A window of no size has to give the origin instead of dividing by zero.
    struct Case {
        const char* name;
        MouseWindow window;
        float x, y;
    } cases[] = {
        {"centre of a 1600 x 900 window", {800, 450, 1600, 900, false, 0, 0, 1600, 900}, 0, 0},
        {"top left corner", {0, 0, 1600, 900, false, 0, 0, 1600, 900}, -800, 450},
        {"bottom right corner", {1599, 899, 1600, 900, false, 0, 0, 1600, 900}, 799, -449},
        {"half-size window scales by two", {400, 225, 800, 450, false, 0, 0, 800, 450}, 0, 0},
        // The larger factor wins and the bars are not taken off: the window centre is not the screen's.
        {"wider window", {600, 200, 1200, 400, false, 0, 0, 711, 400}, 550, 0},
        {"full screen maps through the display", {1600, 900, 3200, 1800, true, 3200, 1800, 3200, 1800}, 0, 0},
        {"full screen on a wide display", {2560, 720, 2560, 720, true, 2560, 720, 1280, 720}, 800, -450},
        {"zero-sized window", {5, 5, 0, 0, false, 0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const Vector p = MouseToScreen(c.window);
        EXPECT_EQ(p.x, c.x) << c.name;
        EXPECT_EQ(p.y, c.y) << c.name;
        EXPECT_EQ(p.z, 1.0f) << c.name;
    }
}

}  // namespace
