// The game's path query (one backward search per goal, shared by every enemy chasing it) against the
// mesh's own forward search: the same routes, by length, on floors with walls cut out of them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/WorldQueries.h"
#include "tessark/NavMesh.h"

namespace {

// The reference answer from the mesh library, copied point by point into the game's own vector
// type so that both routes can be measured alike.
std::vector<Vector> MeshPath(const Vector& start, const Vector& goal)
{
    const std::vector<Tessark::Vector> path = Tessark::FindPath(start, goal);
    return std::vector<Vector>(path.begin(), path.end());
}

// A floor of columns x rows cells, two clockwise triangles each, with cells left out as wall blocks.
void BuildFloor(int columns, int rows, unsigned holes)
{
    // Cells are square and the floor is 1000 wide, from x = -500 to 500, starting at y = -300 and
    // growing upwards with the rows.
    const float cell = 1000.0f / static_cast<float>(columns);
    std::vector<Vector> vertices;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x)
            vertices.emplace_back(-500.0f + cell * static_cast<float>(x), -300.0f + cell * static_cast<float>(y), 0.0f);
    // Vertices are stored row by row with columns + 1 in each, so on 12 columns the vertex (0, 1)
    // has index 13.
    auto at = [columns](int x, int y) { return y * (columns + 1) + x; };
    std::vector<std::vector<int>> triangles;
    unsigned noise = holes;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // A fixed generator that relies on unsigned wrap-around, so a given seed cuts the same
            // holes on each run. The seed doubles as the switch: 0 leaves the floor whole, and
            // otherwise about one cell in six is dropped.
            noise = noise * 1664525u + 1013904223u;
            if (holes != 0 && (noise >> 24) % 6 == 0)
                continue;
            // Both triangles use the diagonal from (x, y) to (x + 1, y + 1); with different
            // diagonals they would overlap instead of filling the cell.
            triangles.push_back({at(x, y), at(x, y + 1), at(x + 1, y + 1)});
            triangles.push_back({at(x, y), at(x + 1, y + 1), at(x + 1, y)});
        }
    BuildLevelNavMesh(vertices, triangles);
}

// A path does not contain its start, so the first leg is measured from there. A path of just the
// goal gives the straight distance.
float RouteLength(const Vector& start, const std::vector<Vector>& path)
{
    float length = 0.0f;
    Vector at = start;
    for (const Vector& p : path) {
        length += std::sqrt((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y));
        at = p;
    }
    return length;
}

TEST(SharedPathSearch, FindsRoutesAsShortAsTheMeshSearch)
{
    const struct {
        int columns;
        unsigned holes;
    } floors[] = {{12, 0}, {12, 7}, {22, 3}, {40, 11}};
    for (const auto& floor : floors) {
        SCOPED_TRACE(floor.columns);
        BuildFloor(floor.columns, floor.columns * 3 / 5, floor.holes);
        unsigned noise = 12345u;
        auto next = [&noise](float low, float high) {
            noise = noise * 1664525u + 1013904223u;
            // Drops the low 8 bits and divides the remaining 24 by 2^24, giving a fraction from 0
            // up to but not including 1.
            return low + (high - low) * static_cast<float>(noise >> 8) / 16777216.0f;
        };
        int routes = 0, sameFirst = 0;
        std::vector<Vector> mine;
        for (int goalIndex = 0; goalIndex < 6; ++goalIndex) {
            // The range goes 20 units past the floor's sides, and points can also fall into holes,
            // so queries off the mesh are compared too.
            const Vector goal(next(-520, 520), next(-320, 320), 0);
            // Forty starts in a row share a goal, which is the case the single backward search is
            // meant to serve.
            for (int i = 0; i < 40; ++i) {
                const Vector start(next(-520, 520), next(-320, 320), 0);
                const std::vector<Vector> reference = MeshPath(start, goal);
                FindPathTo(start, goal, mine);
                ASSERT_FALSE(mine.empty());
                EXPECT_EQ(mine.back(), goal);
                // A lone point, the goal itself, is an answer without waypoints; both searches
                // must agree on when to give it.
                EXPECT_EQ(mine.size() == 1, reference.size() == 1) << "a route found by one search only";
                if (reference.size() > 1 && mine.size() > 1) {
                    ++routes;
                    const float want = RouteLength(start, reference);
                    EXPECT_NEAR(RouteLength(start, mine), want, 1e-3f * want + 1e-3f);
                    sameFirst += mine.front() == reference.front();
                }
            }
        }
        // Guards against passing on empty comparisons: of the 240 queries per floor, more than 60
        // must have real routes.
        EXPECT_GT(routes, 60);
        // Ties aside, the very same waypoints.
        EXPECT_GT(sameFirst, routes * 3 / 4);
    }
}

TEST(SharedPathSearch, ANewMeshIsNotAnsweredFromTheOldOne)
{
    BuildFloor(12, 7, 0);
    const Vector start(-455, -262, 0);
    const Vector goal(450, 250, 0);
    // This first query leaves behind whatever is kept for the goal. The same start and goal are
    // asked again after the rebuild, so a stale answer would show.
    const std::vector<Vector> open = FindPathTo(start, goal);
    ASSERT_GT(open.size(), 1u);
    BuildFloor(12, 7, 5);
    const std::vector<Vector> walled = FindPathTo(start, goal);
    const std::vector<Vector> reference = MeshPath(start, goal);
    EXPECT_EQ(walled.size() == 1, reference.size() == 1);
    EXPECT_NEAR(RouteLength(start, walled), RouteLength(start, reference), 1e-2f);
    // Without a mesh (an unreadable file): straight at the goal.
    testing::internal::CaptureStdout();
    // A failed load must also drop the mesh built above, or the next query would still return the
    // walled route. The output is captured to check that the message names the file.
    LoadLevelNavMesh("../Quorlin/json files/no_such_navmesh.txt");
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("no_such_navmesh.txt"), std::string::npos);
    EXPECT_EQ(FindPathTo(start, goal), std::vector<Vector>{goal});
    BuildLevelNavMesh({}, {});
    EXPECT_EQ(FindPathTo(start, goal), std::vector<Vector>{goal});
}

}  // namespace
