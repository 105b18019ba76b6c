// Playability of the five shipped levels, checked on the files themselves through the game's loaders and
// its physics: walls that hold, exits that can be reached, and navigation meshes that enemies can use.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include "gameplay/PlayState.h"
#include "navbake/NavBake.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/JsonRead.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "physics/CollisionTables.h"
#include "physics/World.h"
#include "render/MeshLibrary.h"
#include "tessark/ConvexMesh.h"
#include "tessark/NavMesh.h"
#include "tessark/PhysicsBody.h"

namespace {

// The checks work on the physics library's own records.
using Tessark::Vector;

const std::string kFolder = "../Quorlin/json files/";
constexpr float kEnemyRadius = 60.0f;      // what the meshes keep back from walls
constexpr float kEnemyBodyRadius = 55.0f;  // the droid's circle in the archetype file

// One row of kLevels and the parameter of both test suites. Copying a row copies only the
// pointers, which is fine because they point at string literals.
struct LevelCase {
    const char* name;
    const char* file;
    const char* mesh;  // empty: no navigation mesh
    float startX, startY;
    float goalX, goalY;  // where the level is left: past the exit by its fade distance, or the portal
};

// Starts and exits as the level states fix them.
const LevelCase kLevels[] = {
    {"Tutorial", "tutoriallevel.json", "", 0, 500, 0, -1201},
    {"SimpleHallway", "simplehallway.json", "simplehallway_navmesh.txt", -750, 0, 1101, 0},
    {"Reception", "reception.json", "reception_navmesh.txt", -1200, -800, 570, 1001},
    {"FinalHall", "finalHall.json", "navmesh_hallway.txt", -750, 0, 700, 0},
    {"BossArena", "bosslevel.json", "", 920, -350, 890, 700},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct instead of the level's name.
void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.name; }

// Gives each parameterised test its suffix. GoogleTest wants these suffixes unique within a suite
// and made of letters, digits and underscores, so new rows in kLevels must follow that.
std::string LevelName(const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; }

// A collider of the level's architecture, in world units.
struct Blocker {
    // Taken from the body's mask. Free and Bounds compare it with the collision groups to choose
    // which blockers count.
    int group = -1;
    bool circle = false;
    Vector centre;
    float radius = 0;
    std::vector<Vector> corners;  // polygon, in the mesh's own order
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Projects p on the line through a and b, clamps the foot to the segment and measures from there;
// z is ignored. With a (0, 0), b (10, 0) and p (13, 4), t is 1.3, clamped to 1, so the foot is
// (10, 0) and the distance 5.
float DistanceToSegment(const Vector& p, const Vector& a, const Vector& b)
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float length2 = ex * ex + ey * ey;
    // A segment of no length would divide by zero, so t stays 0 and the result is the distance to
    // a.
    float t = length2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = a.x + t * ex - p.x, dy = a.y + t * ey - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Distance from a point to the blocker's shape, 0 inside it.
float Distance(const Blocker& b, const Vector& p)
{
    if (b.circle)
        return std::max(0.0f, std::hypot(p.x - b.centre.x, p.y - b.centre.y) - b.radius);
    bool inside = true;
    float nearest = 3.4e38f;
    const size_t n = b.corners.size();
    float sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector& a = b.corners[i];
        const Vector& c = b.corners[(i + 1) % n];
        const float cross = (c.x - a.x) * (p.y - a.y) - (c.y - a.y) * (p.x - a.x);
        if (cross != 0) {
            if (sign == 0)
                sign = cross > 0 ? 1.0f : -1.0f;
            else if ((cross > 0 ? 1.0f : -1.0f) != sign)
                inside = false;
        }
        nearest = std::min(nearest, DistanceToSegment(p, a, c));
    }
    return inside ? 0.0f : nearest;
}

class LevelFixture {
public:
    explicit LevelFixture(const LevelCase& level)
    {
        if (Tessark::FindMesh("SquareMesh") < 0)
            BuildMeshLibrary();
        BuildCollisionTables();
        FreeArchetypeTable();
        AllocateArchetypeTable();
        LoadArchetypes();
        ClearAllObjects();
        LiveEnemyCount = 0;
        PlayerObject = nullptr;
        ReadJsonFile(kFolder + level.file);
        document = JsonDocument;
        TakeIntoPlay(LoadLevel(kFolder + level.file));
        // Only the architecture takes part: characters and pickups keep still and out of the way.
        for (int i = 0; i < Pool.liveCount; ++i) {
            GameObject& object = Pool.records[i];
            if (object.typeId < 0)
                continue;
            Collision* collision = object.Find<Collision>();
            if (!collision || !collision->body)
                continue;
            if (!IsArchitecture(collision->body->mask)) {
                collision->body->enabled = false;
                continue;
            }
            object.Find<Transform>()->Update();
            collision->Update();
        }
        StepWorld(1.0f / 60.0f);  // places every body and builds its world polygon
        for (int i = 0; i < Pool.liveCount; ++i) {
            GameObject& object = Pool.records[i];
            if (object.typeId < 0)
                continue;
            Collision* collision = object.Find<Collision>();
            if (!collision || !collision->body || !collision->body->enabled)
                continue;
            const Tessark::PhysicsBody& body = *collision->body;
            Blocker b;
            b.group = body.mask;
            b.circle = body.type == Tessark::circle;
            b.centre = body.position;
            b.radius = body.radius;
            if (b.circle) {
                b.minX = body.position.x - body.radius;
                b.maxX = body.position.x + body.radius;
                b.minY = body.position.y - body.radius;
                b.maxY = body.position.y + body.radius;
            } else {
                b.corners = body.worldMesh.vertices;
                b.minX = b.minY = 3.4e38f;
                b.maxX = b.maxY = -3.4e38f;
                for (const Vector& v : b.corners) {
                    b.minX = std::min(b.minX, v.x);
                    b.maxX = std::max(b.maxX, v.x);
                    b.minY = std::min(b.minY, v.y);
                    b.maxY = std::max(b.maxY, v.y);
                }
            }
            blockers.push_back(b);
        }
    }
    ~LevelFixture()
    {
        ClearAllObjects();
        FreeArchetypeTable();
    }

    // Decides which bodies stay enabled and become blockers: walls, the barriers closed to
    // players, and tables.
    static bool IsArchitecture(int mask)
    {
        return mask == CollisionGroup::BGOCollidable || mask == CollisionGroup::NoPlayersAllowed ||
               mask == CollisionGroup::Table;
    }

    // The level's outer box: the extent of its walls.
    void Bounds(float& minX, float& minY, float& maxX, float& maxY) const
    {
        minX = minY = 3.4e38f;
        maxX = maxY = -3.4e38f;
        for (const Blocker& b : blockers) {
            if (b.group != CollisionGroup::BGOCollidable)
                continue;
            minX = std::min(minX, b.minX);
            minY = std::min(minY, b.minY);
            maxX = std::max(maxX, b.maxX);
            maxY = std::max(maxY, b.maxY);
        }
    }

    // True when a circle of the radius there touches nothing of the given groups.
    bool Free(const Vector& p, float radius, const std::set<int>& groups) const
    {
        for (const Blocker& b : blockers) {
            if (!groups.count(b.group))
                continue;
            if (p.x + radius < b.minX || p.x - radius > b.maxX || p.y + radius < b.minY || p.y - radius > b.maxY)
                continue;
            if (Distance(b, p) < radius)
                return false;
        }
        return true;
    }

    // Elements of the file by archetype.
    std::vector<Json::Value> Elements(int archetype) const
    {
        std::vector<Json::Value> found;
        for (const Json::Value& e : document)
            if (JsonRead::Int(e, "Archetype", 0) == archetype)
                found.push_back(e);
        return found;
    }

    // For a spawner this is the low corner of its rectangle, not the centre, which is why callers
    // add Size to it. JsonCpp reads a missing coordinate as 0.
    static Vector Position(const Json::Value& element)
    {
        const Json::Value& pos = element["Components"]["Transform"]["pos"];
        return Vector(pos["x"].asFloat(), pos["y"].asFloat(), 0.0f);
    }
    // Turns the file's scale into world units: a scale of 5 by 1 gives 400 by 80.
    static Vector Size(const Json::Value& element)
    {
        const Json::Value& scale = element["Components"]["Transform"]["scale"];
        return Vector(scale["x"].asFloat() * 80.0f, scale["y"].asFloat() * 80.0f, 0.0f);
    }

    float PlayerRadius() const
    {
        if (PlayerObject)
            if (const Collision* c = PlayerObject->Find<Collision>())
                if (c->body && c->body->type == Tessark::circle && c->body->radius > 0)
                    return c->body->radius;
        return 50.0f;
    }

    // Keeps the order of the file, which lets the save test match element i with the i-th piece of
    // text.
    Json::Value document;
    std::vector<Blocker> blockers;
};

class LevelPlay : public ::testing::TestWithParam<LevelCase> { };

// Compares two sources: the elements counted in the file and the player object the loader made
// from them. The assertions come first because the later lines use the array and dereference
// PlayerObject.
TEST_P(LevelPlay, FileHoldsOnePlayerAtItsStartAndNamedObjects)
{
    const LevelCase& level = GetParam();
    LevelFixture fixture(level);
    ASSERT_TRUE(fixture.document.isArray()) << level.file;
    ASSERT_NE(PlayerObject, nullptr);
    EXPECT_EQ(fixture.Elements(ObjectType::Player).size(), 1u);
    const Vector start = PlayerObject->Find<Transform>()->position;
    EXPECT_FLOAT_EQ(start.x, level.startX);
    EXPECT_FLOAT_EQ(start.y, level.startY);
    for (const Json::Value& e : fixture.document) {
        const std::string name = e["Components"]["Name"].asString();
        EXPECT_FALSE(name.empty());
        EXPECT_LT(name.size(), 50u);
    }
    // Every spawner makes droids and has a period.
    for (const Json::Value& s : fixture.Elements(ObjectType::Spawner)) {
        EXPECT_GT(s["Components"]["ComponentSpawner"]["rate"].asFloat(), 0.0f);
        EXPECT_EQ(s["Components"]["ComponentSpawner"]["enemy arch"].asInt(), ObjectType::Enemy);
    }
    EXPECT_GT(fixture.blockers.size(), 4u) << "a level without walls";
}

TEST_P(LevelPlay, FastBodiesFiredAtTheWallsStayInside)
{
    const LevelCase& level = GetParam();
    LevelFixture fixture(level);
    float minX, minY, maxX, maxY;
    fixture.Bounds(minX, minY, maxX, maxY);

    // From the start, from every spawn rectangle and every placed enemy, in 48 directions, as the knight
    // (stopped by walls, enemy doors and furniture), as his bullets (walls and doors) and as enemies (walls
    // and furniture), at a bullet's speed.
    std::vector<Vector> origins{Vector(level.startX, level.startY, 0)};
    for (const Json::Value& s : fixture.Elements(ObjectType::Spawner))
        origins.push_back(LevelFixture::Position(s) + LevelFixture::Size(s) * 0.5f);
    for (const Json::Value& e : fixture.Elements(ObjectType::Enemy))
        origins.push_back(LevelFixture::Position(e));

    std::vector<std::unique_ptr<Tessark::PhysicsBody>> probes;
    for (const Vector& origin : origins)
        for (int group : {CollisionGroup::Player, CollisionGroup::Bullet, CollisionGroup::Enemy})
            for (int k = 0; k < 48; ++k) {
                auto probe = std::make_unique<Tessark::PhysicsBody>("SquareMesh", Tessark::circle, 10.0f, 1.0f);
                probe->SetMask(group);
                probe->position = origin;
                const float angle = 6.2831853f * (k + 0.5f) / 48;
                probe->velocity = Vector(std::cos(angle) * 2000.0f, std::sin(angle) * 2000.0f, 0);
                probe->preStep = [] {};  // touchable, keeping its own place and speed
                probes.push_back(std::move(probe));
            }
    for (int step = 0; step < 180; ++step)
        StepWorld(1.0f / 60.0f);

    int escaped = 0;
    for (const auto& probe : probes) {
        const Vector& p = probe->position;
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) {
            if (escaped++ < 5)
                ADD_FAILURE() << "a body of group " << probe->mask << " left through (" << p.x << ", " << p.y << ")";
        }
    }
    EXPECT_EQ(escaped, 0) << " of " << probes.size() << " bodies left " << level.name;
}

// The files are written in the editor's own save format: the floors, walls, props and doors (whose every
// component comes from the file) save back to exactly their text. Characters, spawners and pickups take
// components from the archetype file as well, so their saved text may carry more.
TEST_P(LevelPlay, ArchitectureSavesBackToItsOwnText)
{
    const LevelCase& level = GetParam();
    LevelFixture fixture(level);
    std::ifstream in(kFolder + level.file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ostringstream saved;
    WriteLevel(saved);
    auto split = [](const std::string& all) {
        std::vector<std::string> chunks;
        size_t from = 2;  // past "[\n"
        while (from < all.size()) {
            size_t to = all.find(",\n\n", from);
            if (to == std::string::npos)
                to = all.size() - 2;  // before "\n]"
            chunks.push_back(all.substr(from, to - from));
            from = to + 3;
        }
        return chunks;
    };
    const std::vector<std::string> original = split(text);
    const std::vector<std::string> again = split(saved.str());
    ASSERT_EQ(original.size(), fixture.document.size());
    ASSERT_EQ(again.size(), original.size());
    int compared = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        const int archetype = fixture.document[static_cast<int>(i)]["Archetype"].asInt();
        // A brawler keeps its Target block, with the aggro range it waits with.
        const size_t target = original[i].find("\t\t\t\"Target\": {");
        if (target != std::string::npos) {
            const std::string block = original[i].substr(target, original[i].find('}', target) + 1 - target);
            EXPECT_NE(again[i].find(block), std::string::npos) << "object " << i << " lost " << block;
        }
        if (archetype != ObjectType::BGO && archetype != ObjectType::BGOCollidable)
            continue;
        EXPECT_EQ(again[i], original[i]) << "object " << i;
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

// Breadth-first over a grid of knight-sized places that touch nothing solid to the knight.
TEST_P(LevelPlay, TheKnightCanWalkFromTheStartToTheWayOut)
{
    const LevelCase& level = GetParam();
    LevelFixture fixture(level);
    const std::set<int> solid{CollisionGroup::BGOCollidable, CollisionGroup::NoPlayersAllowed, CollisionGroup::Table};
    const float radius = fixture.PlayerRadius();
    const float cell = 20.0f;
    float minX, minY, maxX, maxY;
    fixture.Bounds(minX, minY, maxX, maxY);
    const int columns = static_cast<int>((maxX - minX) / cell) + 1;
    const int rows = static_cast<int>((maxY - minY) / cell) + 1;
    auto place = [&](int i, int j) { return Vector(minX + i * cell, minY + j * cell, 0); };
    auto cellOf = [&](float x, float y) {
        return std::make_pair(static_cast<int>(std::lround((x - minX) / cell)),
                              static_cast<int>(std::lround((y - minY) / cell)));
    };
    const Vector start(level.startX, level.startY, 0);
    const Vector goal(level.goalX, level.goalY, 0);
    ASSERT_TRUE(fixture.Free(start, radius, solid)) << "the knight starts inside something";
    ASSERT_TRUE(fixture.Free(goal, radius, solid)) << "the way out is blocked";

    std::vector<char> seen(static_cast<size_t>(columns) * rows, 0);
    std::queue<std::pair<int, int>> open;
    const auto first = cellOf(start.x, start.y);
    const auto last = cellOf(goal.x, goal.y);
    open.push(first);
    seen[first.second * columns + first.first] = 1;
    bool reached = false;
    while (!open.empty() && !reached) {
        const auto [i, j] = open.front();
        open.pop();
        const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int ni = i + di[k], nj = j + dj[k];
            if (ni < 0 || nj < 0 || ni >= columns || nj >= rows || seen[nj * columns + ni])
                continue;
            seen[nj * columns + ni] = 1;
            if (!fixture.Free(place(ni, nj), radius, solid))
                continue;
            if (ni == last.first && nj == last.second)
                reached = true;
            open.push({ni, nj});
        }
    }
    EXPECT_TRUE(reached) << level.name << ": no way from the start to (" << goal.x << ", " << goal.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlay, ::testing::ValuesIn(kLevels), LevelName);

// What the camera of each level state shows. The camera stands at p x player + q x offset + m x mouse,
// and the mouse's world point is the camera plus the pointer's place on the screen, so the camera is
// (p x player + q x offset + m x pointer) / (1 - m).
struct LevelView {
    const char* file;
    float p, q, m;
    float offsetX, offsetY;
    bool codeFloor;  // the boss arena's 8000 x 4000 floor at (89, -141), laid by the level state
};

const LevelView kViews[] = {
    {"tutoriallevel.json", 0.5f, 0.2f, 0.3f, 0, 0, false}, {"simplehallway.json", 0.3f, 0.5f, 0.2f, 0, 0, false},
    {"reception.json", 0.5f, 0.2f, 0.3f, 0, 0, false},     {"finalHall.json", 0.3f, 0.5f, 0.2f, 0, 0, false},
    {"bosslevel.json", 0.7f, 1.0f, 0.2f, 89, 70, true},
};
constexpr float kViewW = 1600, kViewH = 900;

struct Box {
    float x0, y0, x1, y1;
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class LevelFrame : public ::testing::TestWithParam<LevelCase> {
protected:
    void SetUp() override
    {
        for (const LevelView& v : kViews)
            if (std::string(v.file) == GetParam().file)
                view = v;
        ASSERT_NE(view.file, nullptr);
        ASSERT_TRUE(ReadJsonFile(kFolder + GetParam().file));
        document = JsonDocument;
        ASSERT_TRUE(document.isArray());
    }
    static Box Rectangle(const Json::Value& e)
    {
        const Vector at = LevelFixture::Position(e), size = LevelFixture::Size(e);
        return {at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2};
    }
    std::vector<Json::Value> Named(const std::string& name) const
    {
        std::vector<Json::Value> found;
        for (const Json::Value& e : document)
            if (e["Components"]["Name"].asString() == name)
                found.push_back(e);
        return found;
    }
    // The camera's place for a player at (x, y) and the pointer at (sx, sy) from the screen's middle.
    Vector Camera(float x, float y, float sx, float sy) const
    {
        return Vector((view.p * x + view.q * view.offsetX + view.m * sx) / (1 - view.m),
                      (view.p * y + view.q * view.offsetY + view.m * sy) / (1 - view.m), 0);
    }
    LevelView view{};
    Json::Value document;
};

// With the pointer in the middle, the knight at his start, every placed enemy and every corner of every
// spawn rectangle stand at least a fifth of the view's width and height from its edges.
TEST_P(LevelFrame, StartsSpawnsAndEnemiesStandWellInsideTheView)
{
    std::vector<std::pair<std::string, Vector>> places;
    for (const Json::Value& e : document) {
        const int archetype = JsonRead::Int(e, "Archetype", -1);
        const std::string name = e["Components"]["Name"].asString();
        const Vector at = LevelFixture::Position(e);
        if (archetype == ObjectType::Player || archetype == ObjectType::Enemy)
            places.push_back({name, at});
        if (archetype == ObjectType::Spawner) {
            const Vector size = LevelFixture::Size(e);
            for (float fx : {0.0f, 1.0f})
                for (float fy : {0.0f, 1.0f})
                    places.push_back({name, Vector(at.x + fx * size.x, at.y + fy * size.y, 0)});
        }
    }
    ASSERT_FALSE(places.empty());
    for (const auto& [name, at] : places) {
        const Vector camera = Camera(at.x, at.y, 0, 0);
        const float sx = at.x - camera.x, sy = at.y - camera.y;
        EXPECT_LE(std::fabs(sx), 0.3f * kViewW) << name << " at (" << at.x << ", " << at.y << ")";
        EXPECT_LE(std::fabs(sy), 0.3f * kViewH) << name << " at (" << at.x << ", " << at.y << ")";
    }
}

// Wherever the knight stands on the level's floor and wherever he aims, every point of the view lies on a
// floor tile or the backdrop: no frame shows the empty screen beyond the walls.
TEST_P(LevelFrame, NoViewTheKnightCanReachShowsEmptyBackground)
{
    std::vector<Box> covers;
    for (const Json::Value& e : Named("Backdrop"))
        covers.push_back(Rectangle(e));
    std::vector<Box> floors;
    for (const Json::Value& e : Named("Floor"))
        floors.push_back(Rectangle(e));
    covers.insert(covers.end(), floors.begin(), floors.end());
    if (view.codeFloor) {
        // The level state lays the floor: the knight's centre stays half a wall and his own radius inside
        // the walls' centre lines.
        covers.push_back({89 - 4000, -141 - 2000, 89 + 4000, -141 + 2000});
        Box walls{3.4e38f, 3.4e38f, -3.4e38f, -3.4e38f};
        for (const Json::Value& e : Named("Wall Panel")) {
            const Vector at = LevelFixture::Position(e);
            walls = {std::min(walls.x0, at.x), std::min(walls.y0, at.y), std::max(walls.x1, at.x),
                     std::max(walls.y1, at.y)};
        }
        const float keep = 80 + 50;
        floors.push_back({walls.x0 + keep, walls.y0 + keep, walls.x1 - keep, walls.y1 - keep});
    }
    ASSERT_FALSE(floors.empty());
    int bare = 0;
    for (const Box& f : floors) {
        const Vector low = Camera(f.x0, f.y0, -kViewW / 2, -kViewH / 2);
        const Vector high = Camera(f.x1, f.y1, kViewW / 2, kViewH / 2);
        const Box seen{low.x - kViewW / 2, low.y - kViewH / 2, high.x + kViewW / 2, high.y + kViewH / 2};
        for (float x = seen.x0; x <= seen.x1 + 1; x += 40)
            for (float y = seen.y0; y <= seen.y1 + 1; y += 40) {
                const float px = std::min(x, seen.x1), py = std::min(y, seen.y1);
                const bool covered =
                    std::any_of(covers.begin(), covers.end(), [&](const Box& b) { return b.Holds(px, py); });
                if (!covered && bare++ < 3)
                    ADD_FAILURE() << "(" << px << ", " << py << ") is bare, seen from the floor at ("
                                  << (f.x0 + f.x1) / 2 << ", " << (f.y0 + f.y1) / 2 << ")";
            }
    }
    EXPECT_EQ(bare, 0) << GetParam().name;
}

// The width and height of a generated picture, from its PNG header; 0 x 0 when it cannot be read.
std::pair<int, int> PictureSize(int texture)
{
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03d_", texture);
    const std::string folder = "../Quorlin/images/textures/";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        auto word = [&](int at) {
            return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
        };
        if (in)
            return {word(16), word(20)};
    }
    return {0, 0};
}

// Every wall piece shows its picture at the picture's own proportions, stretched or squeezed by a tenth
// at most.
TEST_P(LevelFrame, WallPanelsKeepTheirPicturesProportions)
{
    std::map<int, float> aspects;
    const std::vector<Json::Value> panels = Named("Wall Panel");
    ASSERT_FALSE(panels.empty());
    for (const Json::Value& e : panels) {
        const int texture = e["Components"]["Object"]["TexID"].asInt();
        if (!aspects.count(texture)) {
            const auto [w, h] = PictureSize(texture);
            ASSERT_GT(w * h, 0) << "no picture " << texture;
            aspects[texture] = static_cast<float>(w) / h;
        }
        const Vector size = LevelFixture::Size(e);
        const float stretch = size.x / size.y / aspects[texture];
        const Vector at = LevelFixture::Position(e);
        EXPECT_NEAR(stretch, 1.0f, 0.1f) << "picture " << texture << " at (" << at.x << ", " << at.y << "), " << size.x
                                         << " x " << size.y;
    }
}

// The animated props stay sharp at the size each level draws them: no more than two world units per
// texel of their cell, the figure the boss art is held to. The small props' cells are 195 x 190 of
// their sheet and the code widens them by that ratio.
TEST_P(LevelFrame, AnimatedPropsAreSharpAtTheirDrawnSize)
{
    struct Grid {
        int texture, columns, rows;
        float widen;
    };
    const Grid grids[] = {{79, 10, 10, 1.0f},          {80, 10, 10, 1.0f},          {81, 10, 10, 1.0f},
                          {202, 10, 10, 195.0f / 190}, {203, 10, 10, 195.0f / 190}, {204, 10, 10, 195.0f / 190},
                          {205, 10, 10, 195.0f / 190}, {206, 10, 10, 195.0f / 190}};
    for (const Json::Value& e : document)
        for (const Grid& g : grids) {
            if (e["Components"]["Object"]["TexID"].asInt() != g.texture)
                continue;
            const auto [w, h] = PictureSize(g.texture);
            ASSERT_GT(w * h, 0) << "no picture " << g.texture;
            const Vector size = LevelFixture::Size(e), at = LevelFixture::Position(e);
            EXPECT_LE(size.x * g.widen / (float(w) / g.columns), 2.0f)
                << "picture " << g.texture << " at (" << at.x << ", " << at.y << ") across";
            EXPECT_LE(size.y / (float(h) / g.rows), 2.0f)
                << "picture " << g.texture << " at (" << at.x << ", " << at.y << ") down";
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFrame, ::testing::ValuesIn(kLevels), LevelName);

// The wizard's seal is 400 x 80 at (920, -40): the gate it closes must be exactly that wide.
TEST(BossArenaGate, OpeningIsExactlyTheSealsWidth)
{
    // Index 4 is the BossArena row, so this test depends on the order of kLevels.
    LevelFixture fixture(kLevels[4]);
    const std::set<int> walls{CollisionGroup::BGOCollidable};
    // The seal reaches from 720 to 1120. The outer probes stand 2 units inside those edges and
    // must be free, while the next loop's stand 2 units outside and must hit wall.
    for (float x : {722.0f, 800.0f, 920.0f, 1040.0f, 1118.0f})
        EXPECT_TRUE(fixture.Free(Vector(x, -40, 0), 1.0f, walls)) << "the opening is narrower at x " << x;
    for (float x : {718.0f, 1122.0f})
        EXPECT_FALSE(fixture.Free(Vector(x, -40, 0), 1.0f, walls)) << "the opening is wider at x " << x;
}

// Each meshed level's shipped mesh, and the mesh the editor bakes from the level's objects alone.
struct MeshCase {
    LevelCase level;
    bool baked;
};

void PrintTo(const MeshCase& mesh, std::ostream* out) { *out << mesh.level.name << (mesh.baked ? " baked" : ""); }

std::string MeshName(const ::testing::TestParamInfo<MeshCase>& info)
{
    return std::string(info.param.level.name) + (info.param.baked ? "Baked" : "Shipped");
}

std::vector<MeshCase> MeshedLevels()
{
    std::vector<MeshCase> meshed;
    for (const LevelCase& level : kLevels)
        if (*level.mesh)
            for (bool baked : {false, true})
                meshed.push_back({level, baked});
    return meshed;
}

class LevelMesh : public ::testing::TestWithParam<MeshCase> {
protected:
    void SetUp() override
    {
        std::string path = kFolder + Level().mesh;
        if (GetParam().baked) {
            path = (std::filesystem::temp_directory_path() /
                    ("vaelmark_baked_" + std::to_string(::getpid()) + "_navmesh.txt"))
                       .string();
            baked = path;
            std::string error;
            std::string text;
            {
                LevelFixture world(Level());
                text = BakeNavMesh(NavBakeInputFromWorld(), &error);
            }
            ASSERT_FALSE(text.empty()) << error;
            std::ofstream(path, std::ios::binary) << text;
        }
        std::vector<Tessark::NavCorners> triangles;
        ASSERT_TRUE(Tessark::ReadNavMeshFile(path, vertices, triangles));
        corners = triangles;
        Tessark::LoadNavMesh(path);
        ASSERT_EQ(Tessark::NavMeshData.triangles.size(), corners.size()) << "triangles were left out";
        ASSERT_FALSE(corners.empty());
    }
    void TearDown() override
    {
        if (!baked.empty())
            std::filesystem::remove(baked);
    }
    const LevelCase& Level() const { return GetParam().level; }
    static Vector Centroid(const Tessark::NavTriangle& t)
    {
        return (t.vertices[0] + t.vertices[1] + t.vertices[2]) * (1.0f / 3.0f);
    }
    std::vector<Vector> vertices;
    std::vector<Tessark::NavCorners> corners;
    std::string baked;
};

TEST_P(LevelMesh, TrianglesAreClockwiseAndMeetAlongWholeEdges)
{
    std::map<std::pair<int, int>, int> edges;  // directed edge -> uses
    for (const Tessark::NavCorners& t : corners) {
        const Vector& a = vertices[t[0]];
        const Vector& b = vertices[t[1]];
        const Vector& c = vertices[t[2]];
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        EXPECT_LT(area, 0.0f) << "triangle " << t[0] << "," << t[1] << "," << t[2] << " is not clockwise";
        for (int k = 0; k < 3; ++k)
            ++edges[{t[k], t[(k + 1) % 3]}];
    }
    for (const auto& [edge, uses] : edges)
        EXPECT_EQ(uses, 1) << "edge " << edge.first << "-" << edge.second;

    // No corner may sit inside another triangle's edge: neighbours share both ends of an edge.
    for (size_t v = 0; v < vertices.size(); ++v)
        for (const auto& [edge, uses] : edges) {
            if (static_cast<int>(v) == edge.first || static_cast<int>(v) == edge.second)
                continue;
            const Vector& a = vertices[edge.first];
            const Vector& b = vertices[edge.second];
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            const float along = ((vertices[v].x - a.x) * (b.x - a.x) + (vertices[v].y - a.y) * (b.y - a.y)) / length;
            if (along <= 0.01f || along >= length - 0.01f)
                continue;
            EXPECT_GT(DistanceToSegment(vertices[v], a, b), 0.01f)
                << "corner " << v << " lies on edge " << edge.first << "-" << edge.second;
        }

    // One piece: every triangle can be reached from the first across shared edges.
    std::vector<char> seen(Tessark::NavMeshData.triangles.size(), 0);
    std::vector<const Tessark::NavTriangle*> stack{&Tessark::NavMeshData.triangles[0]};
    seen[0] = 1;
    while (!stack.empty()) {
        const Tessark::NavTriangle* t = stack.back();
        stack.pop_back();
        for (const Tessark::NavTriangle* n : t->neighbors)
            if (n && !seen[n->index]) {
                seen[n->index] = 1;
                stack.push_back(n);
            }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size())) << "the mesh falls apart";
}

// Paths run from corner to corner of the mesh and along its edges: an enemy body that must reach a corner
// nearer a post than its own radius stays wedged against the post.
TEST_P(LevelMesh, KeepsAnEnemysRadiusFromWallsAndFurniture)
{
    LevelFixture fixture(Level());
    const std::set<int> blocking{CollisionGroup::BGOCollidable, CollisionGroup::Table};
    int tooClose = 0;
    for (const Vector& v : vertices)
        if (!fixture.Free(v, kEnemyRadius, blocking) && tooClose++ < 5)
            ADD_FAILURE() << "corner (" << v.x << ", " << v.y << ") is too close to a wall";
    EXPECT_EQ(tooClose, 0);

    // The outline is made of the edges that only one triangle uses.
    std::set<std::pair<int, int>> edges;
    for (const Tessark::NavCorners& t : corners)
        for (int k = 0; k < 3; ++k)
            edges.insert({t[k], t[(k + 1) % 3]});
    int outline = 0, nearEdges = 0;
    for (const auto& [a, b] : edges) {
        if (edges.count({b, a}))
            continue;
        ++outline;
        const Vector& p = vertices[a];
        const Vector& q = vertices[b];
        const int samples = static_cast<int>(std::hypot(q.x - p.x, q.y - p.y) / 2.0f) + 1;
        for (int i = 0; i <= samples; ++i) {
            const Vector at = p + (q - p) * (static_cast<float>(i) / samples);
            if (!fixture.Free(at, kEnemyBodyRadius, blocking)) {
                if (nearEdges++ < 5)
                    ADD_FAILURE() << "edge (" << p.x << ", " << p.y << ") - (" << q.x << ", " << q.y
                                  << ") passes within an enemy's body of a wall at (" << at.x << ", " << at.y << ")";
                break;
            }
        }
    }
    EXPECT_GT(outline, 3);
    EXPECT_EQ(nearEdges, 0);
}

TEST_P(LevelMesh, CoversEverySpawnRectangleAndPlacedEnemy)
{
    LevelFixture fixture(Level());
    const auto spawners = fixture.Elements(ObjectType::Spawner);
    EXPECT_FALSE(spawners.empty());
    for (const Json::Value& s : spawners) {
        const Vector corner = LevelFixture::Position(s);
        const Vector size = LevelFixture::Size(s);
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                // The edges of the rectangle itself, a hair inside, are where spawns may land.
                const Vector p(corner.x + 0.5f + (size.x - 1.0f) * i / 8, corner.y + 0.5f + (size.y - 1.0f) * j / 8, 0);
                EXPECT_NE(Tessark::FindNavTriangle(p), nullptr)
                    << s["Components"]["Name"].asString() << ": (" << p.x << ", " << p.y << ") is off the mesh";
            }
    }
    for (const Json::Value& e : fixture.Elements(ObjectType::Enemy)) {
        const Vector p = LevelFixture::Position(e);
        EXPECT_NE(Tessark::FindNavTriangle(p), nullptr) << "enemy at (" << p.x << ", " << p.y << ") is off the mesh";
    }
}

TEST_P(LevelMesh, FindPathJoinsAnyTwoPlacesOfTheMesh)
{
    const auto& triangles = Tessark::NavMeshData.triangles;
    const size_t n = triangles.size();
    int checked = 0;
    // Samples pairs rather than trying them all: every third triangle is a start, with up to seven
    // goals spread over the rest. With 50 triangles the step is 8, which gives 17 starts of 7
    // goals, or 119 paths.
    for (size_t i = 0; i < n; i += 3)
        for (size_t step = 1; step < n; step += n / 7 + 1) {
            const size_t j = (i + step) % n;
            const Vector start = Centroid(triangles[i]);
            const Vector goal = Centroid(triangles[j]);
            const std::vector<Vector> path = Tessark::FindPath(start, goal);
            // Has to stop the test, because back() on an empty vector is undefined.
            ASSERT_FALSE(path.empty());
            EXPECT_FLOAT_EQ(path.back().x, goal.x);
            EXPECT_FLOAT_EQ(path.back().y, goal.y);
            // A path that leaves its triangle passes at least one portal before the goal.
            if (i != j) {
                EXPECT_GE(path.size(), 2u) << "no way from triangle " << i << " to " << j;
            }
            ++checked;
        }
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelMesh, ::testing::ValuesIn(MeshedLevels()), MeshName);

}  // namespace
