// The path search checked against the plain reference search on the game's own navigation meshes and
// on floors that stretch its cost buckets, over many start and goal pairs.
#include <algorithm>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReferencePathSearch.h"
#include "tessark/NavMesh.h"

using namespace Tessark;

namespace {

// The level content sits beside the tests in the source tree.
std::string ContentFolder()
{
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../Quorlin/json files/";
}

struct Box {
    float lowX = std::numeric_limits<float>::max(), lowY = lowX;
    float highX = -lowX, highY = -lowX;
};

Box MeshBox()
{
    Box box;
    for (const NavTriangle& t : NavMeshData.triangles)
        for (const Vector& v : t.vertices) {
            box.lowX = std::min(box.lowX, v.x), box.highX = std::max(box.highX, v.x);
            box.lowY = std::min(box.lowY, v.y), box.highY = std::max(box.highY, v.y);
        }
    return box;
}

class Random {
public:
    explicit Random(unsigned seed) : state_(seed) { }
    float Unit()
    {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<float>((state_ >> 8) % 100000) / 100000.0f;
    }

private:
    unsigned state_;
};

Vector Centre(const NavTriangle& t) { return (t.vertices[0] + t.vertices[1] + t.vertices[2]) * (1.0f / 3.0f); }

// Start and goal points of three kinds: anywhere in the mesh's box (some off the mesh), triangle
// centres (the longest walks included, corner to corner), and points near a corner of a triangle, where
// portals of several edges meet and costs tie.
std::vector<Vector> SamplePoints(int count, unsigned seed)
{
    const Box box = MeshBox();
    const auto& triangles = NavMeshData.triangles;
    Random random(seed);
    std::vector<Vector> points;
    for (int i = 0; i < count; ++i) {
        const NavTriangle& t =
            triangles[static_cast<size_t>(random.Unit() * static_cast<float>(triangles.size())) % triangles.size()];
        switch (i % 3) {
        case 0:
            points.emplace_back(box.lowX + random.Unit() * (box.highX - box.lowX),
                                box.lowY + random.Unit() * (box.highY - box.lowY));
            break;
        case 1: points.push_back(Centre(t)); break;
        default: {
            const Vector& corner = t.vertices[i % 2];
            points.push_back(corner + (Centre(t) - corner) * (0.02f + 0.1f * random.Unit()));
        }
        }
    }
    return points;
}

// Every ordered pair of the points; returns how many pairs really searched (more than the goal alone).
int CompareAllPairs(const std::vector<Vector>& points, const std::string& name)
{
    int searched = 0, differing = 0, identical = 0;
    std::vector<Vector> path;
    for (const Vector& start : points)
        for (const Vector& goal : points) {
            const std::vector<Vector> expected = TessarkTest::WholeGraphPath(start, goal);
            FindPath(start, goal, path);
            searched += expected.size() > 1;
            identical += expected.size() > 1 && path == expected;
            if (!TessarkTest::SameRouteTiesAside(start, path, expected) && ++differing <= 5)
                ADD_FAILURE() << name << ": " << start.x << "," << start.y << " -> " << goal.x << "," << goal.y
                              << " gives " << path.size() << " waypoints, the reference " << expected.size() << "; "
                              << TessarkTest::RouteLength(start, path) << " long against "
                              << TessarkTest::RouteLength(start, expected);
        }
    EXPECT_EQ(differing, 0) << name;
    std::cout << name << ": " << identical << " of " << searched << " the very same waypoints\n";
    return searched;
}

}  // namespace

TEST(NavMeshLevels, EveryLevelMeshGivesTheReferencePaths)
{
    const char* const files[] = {"simplehallway_navmesh.txt", "reception_navmesh.txt", "navmesh_hallway.txt"};
    unsigned seed = 5;
    for (const char* file : files) {
        LoadNavMesh(ContentFolder() + file);
        ASSERT_GT(NavMeshData.triangles.size(), 100u) << file;
        const std::vector<Vector> points = SamplePoints(75, seed++);
        const int searched = CompareAllPairs(points, file);
        EXPECT_GT(searched, static_cast<int>(points.size() * points.size() / 3)) << file;

        // The corners of the mesh's box, each taken to the nearest triangle centre: the longest walks.
        const Box box = MeshBox();
        std::vector<Vector> corners;
        for (const Vector& c : {Vector(box.lowX, box.lowY), Vector(box.highX, box.highY), Vector(box.lowX, box.highY),
                                Vector(box.highX, box.lowY)}) {
            Vector nearest;
            float best = std::numeric_limits<float>::max();
            for (const NavTriangle& t : NavMeshData.triangles) {
                const Vector m = Centre(t);
                const float d = (m.x - c.x) * (m.x - c.x) + (m.y - c.y) * (m.y - c.y);
                if (d < best)
                    best = d, nearest = m;
            }
            corners.push_back(nearest);
        }
        EXPECT_EQ(CompareAllPairs(corners, std::string(file) + " corners"), 12) << file;
    }
}

TEST(NavMeshLevels, SearchesKeepGivingTheReferenceAcrossMeshChanges)
{
    // A large mesh, a small one and the large one again: storage kept from a bigger search, and cost
    // buckets sized for another mesh, must not leak into the next.
    const std::string reception = ContentFolder() + "reception_navmesh.txt";
    const std::string hallway = ContentFolder() + "simplehallway_navmesh.txt";
    for (const std::string& file : {reception, hallway, reception}) {
        LoadNavMesh(file);
        ASSERT_FALSE(NavMeshData.triangles.empty()) << file;
        CompareAllPairs(SamplePoints(24, 99), file);
    }
}

namespace {

// A serpentine corridor: rows of cells, each row open to the next at alternating ends, so that walks are
// many times longer than the mesh's width and height together and their costs run past the last bucket.
void BuildSerpentine(int columns, int rows, float cellWidth, float cellHeight)
{
    std::vector<Vector> vertices;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            vertices.emplace_back(cellWidth * static_cast<float>(x), cellHeight * static_cast<float>(y));
    // Row y's top edge is shared with row y + 1 only at one end cell: a wall row of no triangles between
    // would need its own vertices, so the rows are instead cut off from each other by leaving out the
    // cells of every odd row except its end cell.
    std::vector<NavCorners> triangles;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const bool wallRow = y % 2 == 1;
            const int opening = (y / 2) % 2 == 0 ? columns - 1 : 0;
            if (wallRow && x != opening)
                continue;
            const int a = y * (columns + 1) + x, b = (y + 1) * (columns + 1) + x;
            triangles.push_back({a, b, b + 1});
            triangles.push_back({a, b + 1, a + 1});
        }
    BuildNavMesh(vertices, triangles, 0.0f);
}

}  // namespace

TEST(NavMeshLevels, WalksLongerThanTheBucketRangeGiveTheReferencePaths)
{
    struct Case {
        const char* name;
        int columns, rows;
        float width, height;
    };
    const Case cases[] = {
        {"long thin rows", 30, 21, 10.0f, 1.0f},
        {"cells three times wider than high", 20, 31, 10.0f, 3.0f},
    };
    for (const Case& c : cases) {
        BuildSerpentine(c.columns, c.rows, c.width, c.height);
        Random random(3);
        std::vector<Vector> points;
        for (int i = 0; i < 30; ++i) {
            // Only the open rows: even ones.
            const int row = 2 * static_cast<int>(random.Unit() * static_cast<float>((c.rows + 1) / 2));
            points.emplace_back(random.Unit() * c.width * static_cast<float>(c.columns),
                                c.height * (static_cast<float>(row) + 0.1f + 0.8f * random.Unit()));
        }
        // Both ends of the corridor, off the cells' diagonals: the longest walk of all.
        points.emplace_back(c.width * 0.3f, c.height * 0.6f);
        points.emplace_back(c.width * (static_cast<float>(c.columns) - 0.3f),
                            c.height * (static_cast<float>(c.rows) - 0.6f));
        EXPECT_GT(CompareAllPairs(points, c.name), 500) << c.name;
        const std::vector<Vector> longest = FindPath(points[points.size() - 2], points.back());
        float length = 0.0f;
        for (size_t i = 1; i < longest.size(); ++i)
            length += std::hypot(longest[i].x - longest[i - 1].x, longest[i].y - longest[i - 1].y);
        const float span = c.width * static_cast<float>(c.columns) + c.height * static_cast<float>(c.rows);
        EXPECT_GT(length, 4.0f * span) << c.name << ": the walk should outrun the buckets";
    }
}
