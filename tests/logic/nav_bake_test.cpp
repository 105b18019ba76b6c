// The navigation bake on small levels built here: a room with a pillar, whose path from one side to the
// other goes round the pillar; a room with a gap in its wall and a world without walls, which enclose no
// floor; the shapes an editor can give a body (a turned hexagon, a circle) kept clear by an enemy's radius.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "gameplay/PlayState.h"
#include "navbake/NavBake.h"
#include "objects/Archetypes.h"
#include "objects/JsonRead.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "physics/CollisionTables.h"
#include "physics/World.h"
#include "physics/WorldQueries.h"
#include "render/MeshLibrary.h"
#include "support/game_world.h"
#include "tessark/ConvexMesh.h"
#include "tessark/NavMesh.h"

namespace {

// One object of a level text: a wall-group body on the named mesh, or a circle in the table group.
std::string Body(float x, float y, float w, float h, float rot = 0.0f, const char* mesh = "SquareMesh")
{
    std::ostringstream out;
    out << R"({"Archetype": 9, "Components": {"Name": "Wall", "Object": {"TexID": 20, "layer": 2},)"
        << R"("Transform": {"pos": {"x": )" << x << R"(, "y": )" << y << R"(}, "scale": {"x": )" << w / 80
        << R"(, "y": )" << h / 80 << R"(}, "rot": )" << rot << "},"
        << R"("Collision": {"enabled": true, "type": 1, "mass": 0, "mask": 6, "Collider": ")" << mesh << R"("}}})";
    return out.str();
}
std::string Post(float x, float y, float radius)
{
    std::ostringstream out;
    out << R"({"Archetype": 9, "Components": {"Name": "Post", "Object": {"TexID": 20, "layer": 2},)"
        << R"("Transform": {"pos": {"x": )" << x << R"(, "y": )" << y << "}},"
        << R"("Collision": {"enabled": true, "type": 0, "mass": 0, "mask": 11, "radius": )" << radius << "}}}";
    return out.str();
}
std::string Knight(float x, float y)
{
    std::ostringstream out;
    out << R"({"Archetype": 0, "Components": {"Name": "Knight", "Transform": {"pos": {"x": )" << x << R"(, "y": )" << y
        << "}}}}";
    return out.str();
}

// The room's inner faces at x -800..800 and y -400..400, its walls 80 thick.
std::vector<std::string> Room(float gap = 0.0f)
{
    std::vector<std::string> room{Body(0, 440, 1680, 80), Body(-840, 0, 80, 960), Body(840, 0, 80, 960)};
    if (gap > 0.0f) {
        const float piece = (1680 - gap) / 2;
        room.push_back(Body(-840 + piece / 2, -440, piece, 80));
        room.push_back(Body(840 - piece / 2, -440, piece, 80));
    } else {
        room.push_back(Body(0, -440, 1680, 80));
    }
    return room;
}

float ToSegment(const Tessark::Vector& p, const Vector& a, const Vector& b)
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(a.x + t * ex - p.x, a.y + t * ey - p.y);
}

class NavBakeTest : public ::testing::Test {
protected:
    void SetUp() override { ReadyGameArchetypes(); }
    void TearDown() override
    {
        ClearAllObjects();
        FreeArchetypeTable();
        BuildLevelNavMesh({}, {});
    }
    // The objects as a level, baked; the mesh, when one comes of it, loaded.
    std::string Bake(const std::vector<std::string>& objects)
    {
        std::string text = "[";
        for (size_t i = 0; i < objects.size(); ++i)
            text += (i ? "," : "") + objects[i];
        text += "]";
        Json::Value level;
        std::string errors;
        EXPECT_TRUE(JsonRead::ParseText(text, level, errors)) << errors;
        ClearAllObjects();
        LoadLevelObjects(level, "test");
        error.clear();
        const std::string mesh = BakeNavMesh(NavBakeInputFromWorld(), &error);
        std::istringstream in(mesh);
        std::vector<Tessark::Vector> vertices;
        std::vector<Tessark::NavCorners> triangles;
        Tessark::ReadNavMesh(in, vertices, triangles);
        corners = vertices;
        Tessark::BuildNavMesh(vertices, triangles, 0.0f);
        ForgetPathField();
        return mesh;
    }
    // The least distance from any corner of the mesh to the point.
    float NearestCorner(float x, float y) const
    {
        float nearest = 1e9f;
        for (const Tessark::Vector& v : corners)
            nearest = std::min(nearest, std::hypot(v.x - x, v.y - y));
        return nearest;
    }
    std::string error;
    std::vector<Tessark::Vector> corners;
};

TEST_F(NavBakeTest, ThePathAcrossARoomGoesRoundItsPillar)
{
    std::vector<std::string> level = Room();
    level.push_back(Body(0, 0, 200, 200));  // the pillar
    level.push_back(Knight(-600, 0));
    ASSERT_FALSE(Bake(level).empty()) << error;
    ASSERT_NE(Tessark::FindNavTriangle(Vector(-600, 0, 0)), nullptr);
    ASSERT_NE(Tessark::FindNavTriangle(Vector(600, 0, 0)), nullptr);
    EXPECT_EQ(Tessark::FindNavTriangle(Vector(0, 0, 0)), nullptr) << "the pillar is cut out";
    EXPECT_EQ(Tessark::FindNavTriangle(Vector(0, 150, 0)), nullptr) << "grown by an enemy's radius";
    EXPECT_NE(Tessark::FindNavTriangle(Vector(0, 250, 0)), nullptr) << "with room to pass beside it";
    EXPECT_EQ(Tessark::FindNavTriangle(Vector(-760, 0, 0)), nullptr) << "the walls are kept back from too";
    EXPECT_EQ(Tessark::FindNavTriangle(Vector(-1000, 0, 0)), nullptr) << "nothing outside the walls";

    const std::vector<Vector> path = FindPathTo(Vector(-600, 0, 0), Vector(600, 0, 0));
    ASSERT_GE(path.size(), 2u) << "not straight through the pillar";
    bool round = false;
    for (const Vector& p : path)
        round = round || (std::fabs(p.x) < 120.0f && std::fabs(p.y) >= 160.0f);
    EXPECT_TRUE(round);
    // No leg of the path crosses the pillar's square.
    Vector from(-600, 0, 0);
    for (const Vector& to : path) {
        for (int i = 0; i <= 50; ++i) {
            const float t = i / 50.0f;
            const float x = from.x + (to.x - from.x) * t, y = from.y + (to.y - from.y) * t;
            EXPECT_FALSE(std::fabs(x) < 100.0f && std::fabs(y) < 100.0f) << "through the pillar at " << x << ", " << y;
        }
        from = to;
    }
}

TEST_F(NavBakeTest, WallsThatEncloseNoFloorGiveNoMeshAndSayWhy)
{
    EXPECT_TRUE(Bake({Knight(0, 0)}).empty());
    EXPECT_EQ(error, "the level has no walls to enclose a floor");
    // A gap wide enough for an enemy lets the outside in: the room encloses nothing.
    std::vector<std::string> open = Room(400.0f);
    open.push_back(Knight(0, 0));
    EXPECT_TRUE(Bake(open).empty());
    EXPECT_EQ(error, "the walls enclose no floor an enemy fits on");
    // One narrower than an enemy is closed by the walls' growth.
    std::vector<std::string> narrow = Room(100.0f);
    narrow.push_back(Knight(0, 0));
    EXPECT_FALSE(Bake(narrow).empty()) << error;
}

TEST_F(NavBakeTest, OnlyTheFloorThatHoldsTheKnightIsKept)
{
    // A closed cell in the corner of the room is floor the walls enclose but nobody can reach.
    std::vector<std::string> level = Room();
    level.push_back(Body(500, 200, 40, 400));
    level.push_back(Body(650, 0, 340, 40));
    level.push_back(Knight(-600, 0));
    ASSERT_FALSE(Bake(level).empty()) << error;
    EXPECT_NE(Tessark::FindNavTriangle(Vector(-600, 0, 0)), nullptr);
    EXPECT_EQ(Tessark::FindNavTriangle(Vector(650, 200, 0)), nullptr) << "behind the cell's walls";
    // Without a knight or an enemy every enclosed floor stays.
    level.pop_back();
    ASSERT_FALSE(Bake(level).empty()) << error;
    EXPECT_NE(Tessark::FindNavTriangle(Vector(-600, 0, 0)), nullptr);
    EXPECT_NE(Tessark::FindNavTriangle(Vector(650, 200, 0)), nullptr);
}

TEST_F(NavBakeTest, TurnedPolygonsAndCirclesAreKeptClearByAnEnemysRadius)
{
    std::vector<std::string> level = Room();
    level.push_back(Body(-300, 0, 240, 240, 0.4f, "HexagonMesh"));
    level.push_back(Post(350, 0, 70));
    level.push_back(Knight(0, 300));
    ASSERT_FALSE(Bake(level).empty()) << error;
    // The hexagon as its body lies: the unit hexagon's corners, 240 across, turned 0.4 radians.
    std::vector<Vector> hexagon;
    for (const Tessark::Vector& v : Tessark::MeshAt(Tessark::FindMesh("HexagonMesh"))->vertices) {
        const float x = v.x * 240, y = v.y * 240;
        hexagon.push_back(
            Vector(-300 + x * std::cos(0.4f) - y * std::sin(0.4f), x * std::sin(0.4f) + y * std::cos(0.4f)));
    }
    float nearestToHexagon = 1e9f;
    for (const Tessark::Vector& c : corners)
        for (size_t k = 0; k < hexagon.size(); ++k)
            nearestToHexagon = std::min(nearestToHexagon, ToSegment(c, hexagon[k], hexagon[(k + 1) % hexagon.size()]));
    EXPECT_GE(nearestToHexagon, kNavEnemyRadius);
    EXPECT_LT(nearestToHexagon, kNavEnemyRadius + 3 * kNavCell) << "but not much more";
    EXPECT_GE(NearestCorner(350, 0), 70.0f + kNavEnemyRadius);
    EXPECT_LT(NearestCorner(350, 0), 70.0f + kNavEnemyRadius + 3 * kNavCell) << "but not much more";
    EXPECT_NE(Tessark::FindNavTriangle(Vector(0, 0, 0)), nullptr) << "the floor between them is kept";
}

}  // namespace
