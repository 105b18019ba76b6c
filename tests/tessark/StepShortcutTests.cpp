#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "TessarkTestSupport.h"

using namespace Tessark;
using namespace TessarkTest;

namespace {

// The game's kinds of body, in small: the player is solid with enemies, shots and walls; enemies with
// walls; shots with walls; a ghost only overlaps the player; nothing meets its own group.
enum Group { kPlayer, kEnemy, kShot, kWall, kGhost };

void RegisterSceneGroups()
{
    ClearCollisionGroups();
    for (const char* name : {"player", "enemy", "shot", "wall", "ghost"})
        RegisterCollisionGroup(name);
    SetInteraction(kPlayer, kEnemy, kSolid);
    SetInteraction(kPlayer, kShot, kSolid);
    SetInteraction(kPlayer, kWall, kSolid);
    SetInteraction(kEnemy, kWall, kSolid);
    SetInteraction(kShot, kWall, kSolid);
    SetInteraction(kPlayer, kGhost, kOverlap);
}

float Noise(unsigned& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
}

// The step meets partners in the tree's order, which depends on which Regions have split, and a Region
// never merges again: two runs are comparable when the tree's splits were the same when each began.
int SplitRegions(Region& region)
{
    int count = region.split ? 1 : 0;
    for (Region* child : region.Children())
        if (child)
            count += SplitRegions(*child);
    return count;
}

enum class Scene { Crowd, Level };

// One run of a scene: every contact report in order (reporting body, partner) and every position after
// each step, as bits.
struct SceneRun {
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<const PhysicsBody*, int> indexOf;
    std::vector<std::vector<int>> contacts;          // per step, pairs flattened
    std::vector<std::vector<std::uint32_t>> places;  // per step, x and y of every body
    int reports = 0;
    int groupChanges = 0;
    bool hooksChangeGroups = false;

    PhysicsBody& Add(int type, float x, float y, float size, float mass, int group, Vector velocity)
    {
        auto body = std::make_unique<PhysicsBody>(SquareMesh(), type, type == circle ? size : 0.0f, mass);
        PhysicsBody& b = *body;
        b.position = Vector(x, y, 0);
        b.matrix = ScaleAt(x, y, size);
        b.velocity = velocity;
        b.SetMask(group);
        indexOf[&b] = static_cast<int>(bodies.size());
        bodies.push_back(std::move(body));
        return b;
    }

    // A contact hook that changes groups mid-step: an enemy or ghost partner changes sides now and then,
    // and now and then enemies start or stop overlapping each other in the table.
    void Report(PhysicsBody& self, PhysicsBody& other)
    {
        contacts.back().push_back(indexOf[&self]);
        contacts.back().push_back(indexOf[&other]);
        ++reports;
        if (!hooksChangeGroups)
            return;
        if (reports % 7 == 0 && (other.mask == kEnemy || other.mask == kGhost)) {
            other.SetMask(other.mask == kEnemy ? kGhost : kEnemy);
            ++groupChanges;
        }
        if (reports % 53 == 0) {
            SetInteraction(kEnemy, kEnemy, InteractionOf(kEnemy, kEnemy) == kIgnore ? kOverlap : kIgnore);
            ++groupChanges;
        }
    }

    void Hook(const PhysicsBody* player)
    {
        for (const std::unique_ptr<PhysicsBody>& body : bodies) {
            PhysicsBody* b = body.get();
            const Matrix3 shape = b->matrix;
            const float speed = std::sqrt(b->velocity.x * b->velocity.x + b->velocity.y * b->velocity.y);
            const Vector home = b->position;
            b->preStep = [b, shape, speed, home, player] {
                b->matrix = shape;
                b->matrix.m[0][2] = b->position.x;
                b->matrix.m[1][2] = b->position.y;
                // Enemies close in on the player; everything else turns back when it strays from home.
                if (player && b != player && (b->mask == kEnemy || b->mask == kGhost) && speed > 0.0f) {
                    const Vector to = player->position - b->position;
                    const float d = std::sqrt(to.x * to.x + to.y * to.y);
                    b->velocity = d > 1e-3f ? to * (speed / d) : Vector();
                    return;
                }
                const Vector away = b->position - home;
                if (away.x * b->velocity.x > 0.0f && std::fabs(away.x) > 40.0f)
                    b->velocity.x = -b->velocity.x;
                if (away.y * b->velocity.y > 0.0f && std::fabs(away.y) > 40.0f)
                    b->velocity.y = -b->velocity.y;
            };
            b->onContact = [this, b](PhysicsBody& other, int, Vector) {
                Report(*b, other);
                return true;
            };
        }
    }

    // Walls round the floor and furniture on it, the player circling in the middle, 50 enemies closing
    // in on him, 200 shots crossing the floor.
    void BuildCrowd()
    {
        unsigned seed = 99;
        for (int i = 0; i < 24; ++i) {
            const float t = -450.0f + 900.0f * static_cast<float>(i) / 23.0f;
            Add(convexMesh, t, -350, 60, 0, kWall, Vector());
            Add(convexMesh, t, 350, 60, 0, kWall, Vector());
            Add(convexMesh, -450, t * 0.75f, 60, 0, kWall, Vector());
            Add(convexMesh, 450, t * 0.75f, 60, 0, kWall, Vector());
        }
        for (int i = 0; i < 12; ++i)
            Add(convexMesh, 700.0f * (Noise(seed) - 0.5f), 500.0f * (Noise(seed) - 0.5f), 40, 0, kWall, Vector());
        PhysicsBody& player = Add(circle, 120, 0, 55, 1, kPlayer, Vector(0, 60, 0));
        for (int i = 0; i < 50; ++i) {
            const float a = 0.61803f * static_cast<float>(i) * 6.2831853f;
            const float r = 250.0f + 30.0f * static_cast<float>(i % 10);
            Add(circle, r * std::cos(a), r * std::sin(a), 55, 1, kEnemy, Vector(150, 0, 0));
        }
        for (int i = 0; i < 200; ++i) {
            const float a = 6.2831853f * Noise(seed);
            Add(circle, 800.0f * (Noise(seed) - 0.5f), 600.0f * (Noise(seed) - 0.5f), 15, 0.01f, kShot,
                Vector(std::cos(a), std::sin(a), 0) * 300.0f);
        }
        Hook(&player);
    }

    // One body per 10 x 10 cell: a third wall squares, the rest enemy circles and squares and fast shots,
    // each roaming round its cell.
    void BuildLevel()
    {
        unsigned seed = 7;
        for (int i = 0; i < 900; ++i) {
            const float x = -150.0f + 10.0f * static_cast<float>(i % 30),
                        y = -150.0f + 10.0f * static_cast<float>(i / 30);
            const float kind = Noise(seed), a = 6.2831853f * Noise(seed);
            const Vector heading(std::cos(a), std::sin(a), 0);
            if (kind < 0.33f)
                Add(convexMesh, x, y, 9, 0, kWall, Vector());
            else if (kind < 0.73f)
                Add(circle, x, y, 3, 1, kEnemy, heading * 20.0f);
            else if (kind < 0.88f)
                Add(convexMesh, x, y, 5, 2, kEnemy, heading * 15.0f);
            else
                Add(circle, x, y, 1, 0.1f, kShot, heading * 150.0f);
        }
        Hook(nullptr);
    }

    void Play(Scene scene, bool changing, bool shortcuts, int steps)
    {
        RegisterSceneGroups();
        hooksChangeGroups = changing;
        scene == Scene::Crowd ? BuildCrowd() : BuildLevel();
        SetStepShortcuts(shortcuts);
        for (int s = 0; s < steps; ++s) {
            contacts.emplace_back();
            StepWorld(1.0f / 60.0f);
            places.emplace_back();
            for (const std::unique_ptr<PhysicsBody>& body : bodies) {
                places.back().push_back(Bits(body->position.x));
                places.back().push_back(Bits(body->position.y));
            }
        }
        SetStepShortcuts(true);
    }
};

}  // namespace

// The step's shortcuts (candidates of ignored groups passed over before the pair test, resting polygons
// kept, overlap answered before the difference is built) change nothing: whole runs of the crowd and of
// a level-like scene give the very contacts, in the same order, and the very positions as the plain
// step, also while contact hooks change groups and the table mid-step.
TEST(StepShortcuts, WholeRunsEqualThoseOfThePlainStep)
{
    struct Case {
        const char* name;
        Scene scene;
        bool changing;
        int steps;
    };
    const Case cases[] = {{"crowd", Scene::Crowd, false, 240},
                          {"crowd, groups changed by hooks", Scene::Crowd, true, 240},
                          {"level", Scene::Level, false, 120},
                          {"level, groups changed by hooks", Scene::Level, true, 120}};
    for (const Case& c : cases) {
        // A first run splits what the scene splits; the two compared runs then begin from the same tree.
        SceneRun().Play(c.scene, c.changing, false, c.steps);
        const int splits = SplitRegions(WorldTree);
        SceneRun plain;
        plain.Play(c.scene, c.changing, false, c.steps);
        plain.bodies.clear();
        ASSERT_EQ(SplitRegions(WorldTree), splits) << c.name;
        SceneRun fast;
        fast.Play(c.scene, c.changing, true, c.steps);
        fast.bodies.clear();
        // Something to compare: contacts all through the run, and group changes in the changing runs.
        EXPECT_GT(fast.reports, 20 * c.steps) << c.name;
        EXPECT_EQ(fast.groupChanges > 100, c.changing) << c.name;
        ASSERT_EQ(fast.contacts.size(), plain.contacts.size()) << c.name;
        for (size_t s = 0; s < fast.contacts.size(); ++s) {
            ASSERT_EQ(fast.contacts[s], plain.contacts[s]) << c.name << ", step " << s;
            ASSERT_EQ(fast.places[s], plain.places[s]) << c.name << ", step " << s;
        }
    }
    RegisterTestGroups();
}
