#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ReferencePathSearch.h"
#include "tessark/NavMesh.h"

using namespace Tessark;

namespace {

// The square 0..10 cut along its diagonal: triangle 0 above it, triangle 1 below, both clockwise.
const std::vector<Vector> kSquareVertices = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const std::vector<NavCorners> kSquareTriangles = {{0, 1, 2}, {0, 2, 3}};

// A corridor of eight triangles along x from 0 to 40, 10 high.
void BuildCorridor()
{
    std::vector<Vector> vertices;
    for (int i = 0; i <= 4; ++i) {
        vertices.emplace_back(10.0f * i, 0.0f);   // 2i: bottom
        vertices.emplace_back(10.0f * i, 10.0f);  // 2i + 1: top
    }
    std::vector<NavCorners> triangles;
    for (int i = 0; i < 4; ++i) {
        const int b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * i + 2, t1 = 2 * i + 3;
        triangles.push_back({b0, t0, t1});
        triangles.push_back({b0, t1, b1});
    }
    BuildNavMesh(vertices, triangles, 0.0f);
}

std::string WriteTemp(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

std::string CaptureLoad(const std::string& path)
{
    ::testing::internal::CaptureStdout();
    LoadNavMesh(path);
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(NavMeshBuild, SharedEdgeGetsThreePortalsSeenFromBothSides)
{
    BuildNavMesh(kSquareVertices, kSquareTriangles, 0.0f);
    ASSERT_EQ(NavMeshData.triangles.size(), 2u);
    ASSERT_EQ(NavMeshData.portals.size(), 3u);
    NavTriangle& upper = NavMeshData.triangles[0];
    NavTriangle& lower = NavMeshData.triangles[1];
    // The diagonal is edge 2 (corner 2 to corner 0) of the upper and edge 0 of the lower triangle.
    EXPECT_EQ(upper.neighbors[2], &lower);
    EXPECT_EQ(lower.neighbors[0], &upper);
    EXPECT_EQ(upper.neighbors[0], nullptr);
    const Vector expected[3] = {{0, 0}, {5, 5}, {10, 10}};  // slot 0 lies at the edge's end corner
    for (int slot = 0; slot < 3; ++slot) {
        NavPortal* portal = upper.portals[2][slot];
        ASSERT_NE(portal, nullptr);
        EXPECT_EQ(portal->index, slot);
        EXPECT_EQ(portal->position, expected[slot]);
        EXPECT_EQ(lower.portals[0][2 - slot], portal);  // the other side runs the other way
        EXPECT_EQ(portal->firstTriangle, &upper);
        EXPECT_EQ(portal->secondTriangle, &lower);
    }
}

TEST(NavMeshBuild, ClearanceMovesEndSlotsInwards)
{
    BuildNavMesh({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {{0, 1, 3}, {1, 2, 3}}, 2.0f);
    ASSERT_EQ(NavMeshData.portals.size(), 3u);
    // Shared edge: corner 1 to corner 2 of triangle 0, from (0, 10) to (10, 0).
    const Vector p0 = NavMeshData.portals[0].position;
    const Vector p2 = NavMeshData.portals[2].position;
    const float t = 2.0f / std::sqrt(200.0f);
    EXPECT_NEAR(p0.x, 10.0f * (1 - t), 1e-5);  // clearance 2 from the end corner (10, 0)
    EXPECT_NEAR(p0.y, 10.0f * t, 1e-5);
    EXPECT_NEAR(p2.x, 10.0f * t, 1e-5);
    EXPECT_NEAR(NavMeshData.portals[1].position.x, 5.0f, 1e-5);
}

TEST(NavMeshBuild, LinksHoldDistancesToTheOtherEdgesPortals)
{
    BuildCorridor();
    const NavTriangle& second = NavMeshData.triangles[1];  // corners (0,0), (10,10), (10,0): portals on edges 0 and 1
    const NavLink& link = second.links[0][1][0];           // from the diagonal's midpoint to edge 1, slot 0
    EXPECT_EQ(link.edge, 1);
    EXPECT_EQ(link.slot, 0);
    ASSERT_NE(second.portals[1][0], nullptr);
    const Vector a = second.portals[0][1]->position, b = second.portals[1][0]->position;
    EXPECT_FLOAT_EQ(link.distance, std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)));
    EXPECT_EQ(second.links[0][1][3].edge, 2);  // edge 2 has no neighbour
    EXPECT_EQ(second.links[0][1][3].distance, -1.0f);
    EXPECT_EQ(second.portals[2][0], nullptr);
}

TEST(NavMeshSearch, TriangleContainmentExcludesEdgesAndCounterClockwise)
{
    BuildNavMesh({{0, 0}, {0, 10}, {10, 10}, {20, 0}, {20, 10}}, {{0, 1, 2}, {3, 4, 2}}, 0.0f);
    struct Case {
        Vector p;
        int triangle;  // -1 for none
    };
    const Case cases[] = {
        {{1, 8}, 0},   {{0, 5}, -1},  // on an edge
        {{5, 5}, -1},                 // on the diagonal edge
        {{-1, 5}, -1},                // outside
        {{17, 5}, -1},                // inside the counter-clockwise triangle
    };
    for (const Case& c : cases) {
        NavTriangle* found = FindNavTriangle(c.p);
        EXPECT_EQ(found, c.triangle < 0 ? nullptr : &NavMeshData.triangles[c.triangle]) << c.p.x << "," << c.p.y;
    }
}

TEST(NavMeshSearch, PathAcrossOneEdgeTakesTheCheapestPortal)
{
    BuildNavMesh(kSquareVertices, kSquareTriangles, 0.0f);
    struct Case {
        Vector start, goal, via;
    };
    const Case cases[] = {
        {{1, 8}, {8, 1}, {5, 5}},        // midpoint: 5 + 5
        {{0.5f, 3}, {3, 0.5f}, {0, 0}},  // near the lower corner
        {{7, 9.5f}, {9.5f, 7}, {10, 10}},
    };
    for (const Case& c : cases) {
        const std::vector<Vector> path = FindPath(c.start, c.goal);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_EQ(path[0], c.via) << c.start.x << "," << c.start.y;
        EXPECT_EQ(path[1], c.goal);
    }
}

TEST(NavMeshSearch, NoPathGivesTheGoalAlone)
{
    // Two triangles that share only a corner, and a third on its own.
    BuildNavMesh({{0, 0}, {0, 10}, {10, 10}, {20, 20}, {20, 10}, {50, 0}, {50, 10}, {60, 10}},
                 {{0, 1, 2}, {2, 3, 4}, {5, 6, 7}}, 0.0f);
    struct Case {
        Vector start, goal;
    };
    const Case cases[] = {
        {{1, 8}, {18, 15}},                       // goal triangle not reachable
        {{1, 8}, {52, 8}},    {{-5, 0}, {1, 8}},  // start outside every triangle
        {{1, 8}, {100, 100}},                     // goal outside
        {{1, 8}, {2, 7}},                         // same triangle
        {{0, 5}, {2, 7}},                         // start on an edge
    };
    for (const Case& c : cases) {
        const std::vector<Vector> path = FindPath(c.start, c.goal);
        ASSERT_EQ(path.size(), 1u) << c.start.x << "," << c.goal.x;
        EXPECT_EQ(path[0], c.goal);
    }
}

TEST(NavMeshSearch, CorridorPathCrossesEveryInnerEdge)
{
    BuildCorridor();
    const Vector start(1, 5), goal(39, 5);
    std::vector<Vector> path;
    FindPath(start, goal, path);
    // Seven inner edges, one waypoint each, then the goal; straight along y 5 through the midpoints of
    // the vertical edges and the diagonals.
    ASSERT_EQ(path.size(), 8u);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        EXPECT_GT(path[i].x, i == 0 ? start.x : path[i - 1].x);
        EXPECT_FLOAT_EQ(path[i].y, 5.0f);
    }
    EXPECT_EQ(path.back(), goal);
    // Asking again gives the same answer from reused storage.
    std::vector<Vector> again;
    FindPath(start, goal, again);
    EXPECT_EQ(again, path);
}

TEST(NavMeshFile, ReadsEveryRecordUpToTheEnd)
{
    const std::string text = "0,0; 0,10;\n10,10 ;10,0|\n0,1,2;\n0,2,3;\n";
    std::istringstream in(text);
    std::vector<Vector> vertices;
    std::vector<NavCorners> triangles;
    ReadNavMesh(in, vertices, triangles);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[2], Vector(10, 10, 0));
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[1], (NavCorners{0, 2, 3}));

    const std::string out = CaptureLoad(WriteTemp("square_navmesh.txt", text));
    EXPECT_EQ(out, "");
    EXPECT_EQ(NavMeshData.triangles.size(), 2u);
    EXPECT_EQ(NavMeshData.portals.size(), 3u);
}

TEST(NavMeshFile, BadRecordsAreReportedAndLeftOut)
{
    struct Case {
        const char* text;
        size_t triangles;
        bool reported;
    };
    const Case cases[] = {
        {"0,0;0,10;10,10;10,0|0,1,2;0,2,9;", 1, true},        // corner 9 names no vertex
        {"0,0;0,10;10,10;10,0|0,1,2;0,-1,3;0,2,3", 2, true},  // a negative index; the last record needs no terminator
        {"0,0;0,10;10,10;10,0|0,1,2;0,x,3;0,2,3;", 1, true},  // malformed: reading stops there
        {"0,0;0,10;10,x;10,0|0,1,2;", 0, true},               // a broken vertex: no triangles follow
        {"0,0;0,10;10,10;10,0", 0, false},                    // vertices only: the last one lacks its terminator
        {"", 0, false},
    };
    for (const Case& c : cases) {
        const std::string out = CaptureLoad(WriteTemp("bad_navmesh.txt", c.text));
        EXPECT_EQ(NavMeshData.triangles.size(), c.triangles) << c.text;
        EXPECT_EQ(!out.empty(), c.reported) << c.text << " printed " << out;
        EXPECT_LE(std::count(out.begin(), out.end(), '\n'), 1) << c.text;
    }
}

TEST(NavMeshFile, MissingFileGivesAnEmptyMesh)
{
    BuildNavMesh(kSquareVertices, kSquareTriangles, 0.0f);
    const std::string out = CaptureLoad(::testing::TempDir() + "no_such_navmesh.txt");
    EXPECT_NE(out.find("no_such_navmesh.txt"), std::string::npos);
    EXPECT_TRUE(NavMeshData.triangles.empty());
    EXPECT_EQ(FindNavTriangle(Vector(1, 8)), nullptr);
    EXPECT_EQ(FindPath(Vector(1, 8), Vector(8, 1)).size(), 1u);
}

namespace {

// A floor of columns x rows square cells with scattered holes, so paths bend and alternatives compete;
// jitter moves each inner vertex by up to that much, so portal lengths differ by less than the open
// list's tolerance instead of being equal.
// Appends the floor's vertices and triangles, shifted right by offsetX.
void AddHoledFloor(int columns, int rows, float cell, float jitter, float offsetX, std::vector<Vector>& vertices,
                   std::vector<NavCorners>& triangles)
{
    const int base = static_cast<int>(vertices.size());
    unsigned seed = 11;
    auto wobble = [&seed, jitter]() {
        seed = seed * 1103515245u + 12345u;
        return (static_cast<float>((seed >> 8) % 2001) / 1000.0f - 1.0f) * jitter;
    };
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            const bool inner = x > 0 && y > 0 && x < columns && y < rows;
            const float dx = inner ? wobble() : 0.0f, dy = inner ? wobble() : 0.0f;
            vertices.emplace_back(offsetX + cell * static_cast<float>(x) + dx, cell * static_cast<float>(y) + dy);
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            if ((x * 7 + y * 13) % 9 == 0 && x % (columns - 1) != 0)
                continue;
            const int a = base + y * (columns + 1) + x, b = base + (y + 1) * (columns + 1) + x;
            triangles.push_back({a, b, b + 1});
            triangles.push_back({a, b + 1, a + 1});
        }
}

void BuildHoledFloor(int columns, int rows, float cell, float clearance, float jitter)
{
    std::vector<Vector> vertices;
    std::vector<NavCorners> triangles;
    AddHoledFloor(columns, rows, cell, jitter, 0.0f, vertices, triangles);
    BuildNavMesh(vertices, triangles, clearance);
}

// Two holed floors of 10-unit cells, the second shifted right by offsetX.
void BuildTwoFloors(int columns, int rows, int secondColumns, int secondRows, float offsetX)
{
    std::vector<Vector> vertices;
    std::vector<NavCorners> triangles;
    AddHoledFloor(columns, rows, 10.0f, 0.0f, 0.0f, vertices, triangles);
    AddHoledFloor(secondColumns, secondRows, 10.0f, 0.0f, offsetX, vertices, triangles);
    BuildNavMesh(vertices, triangles, 0.0f);
}

// Figures spread evenly between low and high, the same from the same seed.
struct Uniform {
    unsigned seed;
    float operator()(float low, float high)
    {
        seed = seed * 1103515245u + 12345u;
        return low + static_cast<float>((seed >> 8) % 10000) / 10000.0f * (high - low);
    }
};

}  // namespace

TEST(NavMeshSearch, StoppingEarlyFindsTheReferenceRoute)
{
    struct Case {
        const char* name;
        int columns, rows;
        float cell, clearance, jitter;
    };
    const Case cases[] = {
        {"clearance", 16, 10, 10.0f, 1.5f, 0.0f},
        {"no clearance: many equal portal lengths", 16, 10, 10.0f, 0.0f, 0.0f},
        {"large floor", 40, 24, 10.0f, 0.0f, 0.0f},
        {"near ties inside the tolerance", 24, 16, 10.0f, 0.5f, 0.0004f},
        // Cells so small that whole stretches of the open list lie within the tolerance of each other.
        {"tiny cells", 20, 12, 0.0015f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        BuildHoledFloor(c.columns, c.rows, c.cell, c.clearance, c.jitter);
        const float width = c.cell * static_cast<float>(c.columns), height = c.cell * static_cast<float>(c.rows);
        unsigned seed = 7;
        auto next = [&seed](float range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) % 10000) / 10000.0f * range;
        };
        int compared = 0, identical = 0;
        for (int i = 0; i < 150; ++i) {
            const Vector start(next(width), next(height)), goal(next(width), next(height));
            const std::vector<Vector> expected = TessarkTest::WholeGraphPath(start, goal);
            const std::vector<Vector> path = FindPath(start, goal);
            EXPECT_TRUE(TessarkTest::SameRouteTiesAside(start, path, expected))
                << c.name << ": " << start.x << "," << start.y << " -> " << goal.x << "," << goal.y << ", "
                << TessarkTest::RouteLength(start, path) << " against " << TessarkTest::RouteLength(start, expected);
            compared += expected.size() > 1;
            identical += expected.size() > 1 && path == expected;
        }
        EXPECT_GT(compared, 75) << c.name;  // most pairs really searched
        std::cout << c.name << ": " << identical << " of " << compared << " the very same waypoints\n";
    }
}

// Two floors that share no edge, the second far larger than the first: the search's bounds are measured
// over the portals, so a floor out of their reach must still find its own routes and none to the other.
TEST(NavMeshSearch, SeparateFloorsKeepTheirOwnRoutes)
{
    BuildTwoFloors(6, 4, 20, 12, 100.0f);
    Uniform next{5};
    int within = 0, across = 0;
    for (int i = 0; i < 120; ++i) {
        // Start and goal each on either floor.
        const bool startFirst = i % 2 == 0, goalFirst = i % 3 == 0;
        const Vector start = startFirst ? Vector(next(0, 60), next(0, 40)) : Vector(next(100, 300), next(0, 120));
        const Vector goal = goalFirst ? Vector(next(0, 60), next(0, 40)) : Vector(next(100, 300), next(0, 120));
        const std::vector<Vector> expected = TessarkTest::WholeGraphPath(start, goal);
        const std::vector<Vector> path = FindPath(start, goal);
        EXPECT_TRUE(TessarkTest::SameRouteTiesAside(start, path, expected))
            << start.x << "," << start.y << " -> " << goal.x << "," << goal.y;
        if (startFirst != goalFirst) {
            EXPECT_EQ(path.size(), 1u) << start.x << "," << start.y << " -> " << goal.x << "," << goal.y;
            across += FindNavTriangle(start) && FindNavTriangle(goal);
        } else {
            within += expected.size() > 1;
        }
    }
    EXPECT_GT(within, 40);  // routes really searched on both floors
    EXPECT_GT(across, 30);
}

// Two floors laid over one another in part, as a bridge over a hall would be: a point where they overlap
// lies in a triangle of each, and the search must start and end in the one FindNavTriangle gives. Points on
// the triangles' box lines (the floors' cell lines) are taken too.
TEST(NavMeshSearch, OverlappingFloorsStartWhereFindNavTriangleSays)
{
    BuildTwoFloors(8, 5, 8, 5, 35.0f);
    Uniform next{3};
    auto point = [&next](int i) {
        // Every third point on a cell line in x.
        return Vector(i % 3 == 0 ? 5.0f * std::floor(next(0, 23)) : next(0, 115), next(0, 50));
    };
    int overlapping = 0, routed = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector start = point(i), goal = point(i + 1);
        overlapping += start.x > 35.0f && start.x < 80.0f && FindNavTriangle(start);
        const std::vector<Vector> expected = TessarkTest::WholeGraphPath(start, goal);
        const std::vector<Vector> path = FindPath(start, goal);
        EXPECT_TRUE(TessarkTest::SameRouteTiesAside(start, path, expected))
            << start.x << "," << start.y << " -> " << goal.x << "," << goal.y << ": " << path.size() << " against "
            << expected.size() << " waypoints";
        routed += expected.size() > 1;
    }
    EXPECT_GT(overlapping, 40);
    EXPECT_GT(routed, 60);
}

// Corners that are not numbers, or so far out that the floor's size overflows a float: the grid the search
// finds its ends in must neither read out of range nor lose the triangles that are fine.
TEST(NavMeshSearch, CornersNotNumbersOrAtTheFloatLimitsStillSearch)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), far = 3e38f;
    struct Case {
        const char* name;
        Vector odd;
    };
    for (const Case& c : {Case{"not a number", Vector(nan, 5)}, Case{"at the float limit", Vector(far, -far)}}) {
        SCOPED_TRACE(c.name);
        std::vector<Vector> vertices;
        std::vector<NavCorners> triangles;
        AddHoledFloor(6, 4, 10.0f, 0.0f, 0.0f, vertices, triangles);
        vertices.push_back(c.odd);
        const int odd = static_cast<int>(vertices.size()) - 1;
        // A triangle of the odd corner hanging off the floor's left side, and one of it alone.
        triangles.push_back({0, odd, 7});
        triangles.push_back({odd, odd, odd});
        BuildNavMesh(vertices, triangles, 0.0f);
        Uniform next{9};
        int routed = 0;
        for (int i = 0; i < 40; ++i) {
            const Vector start(next(0, 60), next(0, 40)), goal(next(0, 60), next(0, 40));
            const std::vector<Vector> expected = TessarkTest::WholeGraphPath(start, goal);
            EXPECT_TRUE(TessarkTest::SameRouteTiesAside(start, FindPath(start, goal), expected));
            routed += expected.size() > 1;
        }
        EXPECT_GT(routed, 20);
        EXPECT_EQ(FindPath(c.odd, Vector(30, 20)).size(), 1u);
    }
}

namespace {

// A navigation file in the game's format from vertex and triangle lists.
std::string NavFileText(const std::vector<Vector>& vertices, const std::vector<NavCorners>& triangles)
{
    std::ostringstream text;
    for (size_t i = 0; i < vertices.size(); ++i)
        text << vertices[i].x << "," << vertices[i].y << (i + 1 < vertices.size() ? ";\n" : "|\n");
    for (const NavCorners& t : triangles)
        text << t[0] << "," << t[1] << "," << t[2] << ";\n";
    return text.str();
}

// Triangles 0 and 1 on the edge from (0, 0) to (0, 10), from opposite sides and reaching farther than the
// rest, then more on the same edge from alternating sides: every one past the first two would pair with
// every one on the other side.
std::string CrowdedEdgeFile(int count)
{
    std::vector<Vector> vertices = {{0, 0}, {0, 10}};
    std::vector<NavCorners> triangles;
    for (int k = 0; k < count; ++k) {
        const float reach = k < 2 ? 8.0f : 5.0f + 0.001f * static_cast<float>(k);
        const bool right = k % 2 == 0;
        vertices.emplace_back(right ? reach : -reach, 5.0f);
        const int apex = static_cast<int>(vertices.size()) - 1;
        triangles.push_back(right ? NavCorners{0, 1, apex} : NavCorners{1, 0, apex});
    }
    return NavFileText(vertices, triangles);
}

// The square's two triangles, listed again and again from every starting corner.
std::string RepeatedTrianglesFile(int copies)
{
    std::vector<NavCorners> triangles;
    for (int c = 0; c < copies; ++c)
        for (const NavCorners& t : kSquareTriangles) {
            const int turn = c % 3;
            triangles.push_back({t[static_cast<size_t>(turn)], t[static_cast<size_t>((turn + 1) % 3)],
                                 t[static_cast<size_t>((turn + 2) % 3)]});
        }
    return NavFileText(kSquareVertices, triangles);
}

// A disc of count thin triangles around vertex 0: every spoke is shared by two neighbours, and vertex 0
// by all of them.
std::string FanFile(int count)
{
    std::vector<Vector> vertices = {{0, 0}};
    std::vector<NavCorners> triangles;
    for (int k = 0; k < count; ++k) {
        const double angle = 2.0 * 3.14159265358979 * k / count;
        vertices.emplace_back(static_cast<float>(400.0 * std::cos(angle)), static_cast<float>(400.0 * std::sin(angle)));
    }
    for (int k = 0; k < count; ++k)
        triangles.push_back({0, 1 + (k + 1) % count, 1 + k});
    return NavFileText(vertices, triangles);
}

}  // namespace

// Bad files that could make portals for every pair of triangles on an edge (gigabytes from a few
// kilobytes) or work in the square of a vertex's triangle count: the portal count shows what was built.
TEST(NavMeshFile, CrowdedEdgesAndRepeatedTrianglesStayBounded)
{
    struct Case {
        const char* name;
        std::string text;
        size_t triangles, portals;
        const char* line;  // the one line the file is reported with, or null for none
    };
    const Case cases[] = {
        {"4000 triangles on one edge", CrowdedEdgeFile(4000), 4000, 3, "already shared by two triangles"},
        {"the square listed 1000 times", RepeatedTrianglesFile(1000), 2, 3, "repeat an earlier triangle"},
        {"a vertex in 5000 triangles", FanFile(5000), 5000, 3 * 5000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = CaptureLoad(WriteTemp("crowded_navmesh.txt", c.text));
        EXPECT_EQ(NavMeshData.triangles.size(), c.triangles);
        EXPECT_EQ(NavMeshData.portals.size(), c.portals);
        if (c.line) {
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        } else {
            EXPECT_EQ(out, "");
        }
        // Every link goes both ways, and every portal sits in both of its triangles.
        for (const NavTriangle& t : NavMeshData.triangles)
            for (int e = 0; e < 3; ++e)
                if (const NavTriangle* across = t.neighbors[e]) {
                    const bool back = std::any_of(std::begin(across->neighbors), std::end(across->neighbors),
                                                  [&t](const NavTriangle* n) { return n == &t; });
                    EXPECT_TRUE(back) << "triangle " << t.index << " edge " << e;
                }
        for (const NavPortal& p : NavMeshData.portals) {
            EXPECT_EQ(p.firstTriangle->portals[p.firstEdge][p.firstSlot], &p);
            EXPECT_EQ(p.secondTriangle->portals[p.secondEdge][p.secondSlot], &p);
        }
    }

    // What is linked still carries paths: across the crowded edge between its first two triangles, and
    // half way round the fan.
    CaptureLoad(WriteTemp("crowded_navmesh.txt", CrowdedEdgeFile(50)));
    const std::vector<Vector> across = FindPath(Vector(6.5f, 5.0f), Vector(-6.5f, 5.0f));
    ASSERT_EQ(across.size(), 2u);
    EXPECT_EQ(across[0].x, 0.0f);
    CaptureLoad(WriteTemp("crowded_navmesh.txt", FanFile(40)));
    const Vector start(300, 10), goal(-300, -10);
    const std::vector<Vector> round = FindPath(start, goal);
    ASSERT_GT(round.size(), 1u);
    EXPECT_TRUE(TessarkTest::SameRouteTiesAside(start, round, TessarkTest::WholeGraphPath(start, goal)));
}

// A triangle listed the other way round is not a repeat: it contains no point and links no neighbour
// that runs the same way, but it stays in the list, as the file's indices count it.
TEST(NavMeshBuild, ReversedCopyIsNotARepeat)
{
    ::testing::internal::CaptureStdout();
    BuildNavMesh(kSquareVertices, {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}}, 0.0f);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("repeat"), std::string::npos) << out;
    ASSERT_EQ(NavMeshData.triangles.size(), 3u);
    EXPECT_EQ(FindNavTriangle(Vector(1, 8)), &NavMeshData.triangles[0]);
    EXPECT_EQ(NavMeshData.triangles[0].neighbors[2], &NavMeshData.triangles[1]);
    const std::vector<Vector> path = FindPath(Vector(1, 8), Vector(8, 1));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], Vector(5, 5));
}
