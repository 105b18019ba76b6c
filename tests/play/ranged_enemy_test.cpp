// The ranged and the mixed enemy in the real loop: when they shoot, strike or only walk, and the path
// round a wall.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "enemy_support.h"
#include "framework/Input.h"
#include "gameplay/AI.h"
#include "gameplay/Ranged.h"
#include "render/Animation.h"

using namespace enemy_test;

namespace {

enum class Obstacle { None, Wall, Circle };

struct AttackCase {
    const char* label;
    bool mixed;         // `both`; otherwise `ranged`
    float distance;     // from the enemy to the player, along x
    Obstacle obstacle;  // halfway between them
    int state;          // expected after the decision
    int bullets;        // enemy shots made
    int swords;         // enemy swords made
};

const AttackCase kAttackCases[] = {
    {"mixed, far, clear line: shoots", true, 700.0f, Obstacle::None, 2, 1, 0},
    {"mixed, far, polygon wall: holds fire", true, 700.0f, Obstacle::Wall, 1, 0, 0},
    {"mixed, far, circle body: shoots past it", true, 700.0f, Obstacle::Circle, 2, 1, 0},
    {"mixed, between 100 and 500: only walks", true, 300.0f, Obstacle::None, 1, 0, 0},
    {"mixed, within 100: strikes", true, 80.0f, Obstacle::None, 2, 0, 1},
    {"mixed, beyond the leash: still fires that frame", true, 5200.0f, Obstacle::None, 2, 1, 0},
    {"ranged, far: shoots through anything", false, 700.0f, Obstacle::Wall, 2, 1, 0},
    {"ranged, within 500: only walks", false, 300.0f, Obstacle::None, 1, 0, 0},
    {"ranged, beyond the leash: still fires that frame", false, 5200.0f, Obstacle::None, 2, 1, 0},
};

class RangedEnemies : public EnemyArena { };

TEST_F(RangedEnemies, AttackDecisionsFollowRangeAndLineOfSight)
{
    for (const AttackCase& c : kAttackCases) {
        SCOPED_TRACE(c.label);
        FreshWorld();
        PlacePlayer(0.0f, 0.0f);
        const float x = -c.distance;
        if (c.obstacle == Obstacle::Wall)
            PlaceWall(x / 2, 0.0f, 1.0f, 2.0f);
        if (c.obstacle == Obstacle::Circle) {
            // The same wall body made round.
            Collision* post = PlaceWall(x / 2, 0.0f, 1.0f, 1.0f)->Find<Collision>();
            post->body->type = 0;
            post->body->radius = 40.0f;
        }
        std::unique_ptr<AI_base> made;
        if (c.mixed)
            made = std::make_unique<both>();
        else
            made = std::make_unique<ranged>();
        GameObject* enemy = PlaceEnemy(x, 0.0f, std::move(made), 1);
        // One frame to put every body in place and start the chase, then the cooldown is over.
        driver.Frame();
        Log().Reset();
        gunner* behaviour = Behaviour<gunner>(enemy);
        ASSERT_NE(behaviour, nullptr);
        behaviour->attackTimer = 5.0f;
        enemy->Find<AI>()->state = AIState::Move;
        driver.Frame();
        EXPECT_EQ(enemy->Find<AI>()->state, c.state);
        EXPECT_EQ(Log().count[ObjectType::EnemyBullet], c.bullets);
        EXPECT_EQ(Log().count[ObjectType::EnemySword], c.swords);
        if (c.bullets == 1) {
            // The shot leaves towards the player at 1000 units per second.
            GameObject* bullet = Log().last[ObjectType::EnemyBullet];
            const Vector v = VelocityOf(bullet);
            EXPECT_NEAR(Length(v.x, v.y), 1000.0f, 1.0f);
            EXPECT_GT(v.x, 0.0f);
            EXPECT_EQ(enemy->Find<Animation>()->currentAnimation, CharacterAnimation::Shot);
            EXPECT_LT(behaviour->attackTimer, 0.1f);
        }
        if (c.swords == 1) {
            EXPECT_EQ(enemy->Find<Animation>()->currentAnimation, CharacterAnimation::Sword);
        }
    }
}

TEST_F(RangedEnemies, OneShotPerAttackAndBackToIdleWhenTheAnimationEnds)
{
    PlacePlayer(0.0f, 0.0f);
    GameObject* enemy = PlaceEnemy(-700.0f, 0.0f, std::make_unique<ranged>(), 1);
    driver.Frame();
    Log().Reset();
    Behaviour<gunner>(enemy)->attackTimer = 5.0f;
    ASSERT_TRUE(driver.RunUntil([&] { return enemy->Find<AI>()->state == AIState::Attack; }, 5));
    ASSERT_TRUE(driver.RunUntil([&] { return enemy->Find<AI>()->state == AIState::Rest; }, 100));
    EXPECT_EQ(Log().count[ObjectType::EnemyBullet], 1);
    // Standing still while it shoots.
    EXPECT_EQ(VelocityOf(enemy).x, 0.0f);
    EXPECT_EQ(VelocityOf(enemy).y, 0.0f);
}

// A floor of eight triangles round a square hole where the wall stands.
void BuildRingMesh(float outer, float holeX, float holeY)
{
    const std::vector<Vector> v = {
        Vector(-outer, -outer, 0), Vector(-outer, outer, 0), Vector(outer, outer, 0), Vector(outer, -outer, 0),
        Vector(-holeX, -holeY, 0), Vector(-holeX, holeY, 0), Vector(holeX, holeY, 0), Vector(holeX, -holeY, 0),
    };
    std::vector<std::vector<int>> triangles;
    auto add = [&](int a, int b, int c) {
        const float area = (v[b].x - v[a].x) * (v[c].y - v[a].y) - (v[b].y - v[a].y) * (v[c].x - v[a].x);
        if (area > 0.0f)
            std::swap(b, c);  // clockwise with y up
        triangles.push_back({a, b, c});
    };
    for (int k = 0; k < 4; ++k) {
        const int o0 = k, o1 = (k + 1) % 4, i0 = 4 + k, i1 = 4 + (k + 1) % 4;
        add(o0, o1, i1);
        add(o0, i1, i0);
    }
    BuildLevelNavMesh(v, triangles);
}

TEST_F(RangedEnemies, RangedEnemyWalksItsPathRoundAWall)
{
    BuildRingMesh(450.0f, 80.0f, 250.0f);
    // The path finder itself goes round the hole.
    const std::vector<Vector> path = FindPathTo(Vector(-350, 0, 0), Vector(350, 0, 0));
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), Vector(350, 0, 0));
    bool byACorner = false;
    for (const Vector& p : path)
        byACorner = byACorner || (std::fabs(p.x) <= 81.0f && std::fabs(p.y) >= 249.0f);
    EXPECT_TRUE(byACorner);

    PlaceWall(0.0f, 0.0f, 1.0f, 5.0f);  // 80 x 400, inside the hole
    PlacePlayer(350.0f, 0.0f);
    GameObject* enemy = PlaceEnemy(-350.0f, 0.0f, std::make_unique<ranged>(), 0);
    Behaviour<gunner>(enemy)->ammo = 0;  // only the walk

    driver.Frames(3);
    // Heading for a corner of the wall, not straight at the player.
    const Vector first = VelocityOf(enemy);
    EXPECT_NEAR(Length(first.x, first.y), 200.0f, 0.5f);
    EXPECT_GT(std::fabs(first.y), 50.0f);

    float widestY = 0.0f;
    const bool arrived = driver.RunUntil(
        [&] {
            const Vector p = PositionOf(enemy);
            if (std::fabs(p.x) < 40.0f)
                widestY = std::max(widestY, std::fabs(p.y));
            return p.x > 150.0f;
        },
        400);
    EXPECT_TRUE(arrived) << "stopped at " << PositionOf(enemy).x << ", " << PositionOf(enemy).y;
    EXPECT_GT(widestY, 200.0f);  // it went over or under the wall, not through it
    EXPECT_EQ(Log().count[ObjectType::EnemyBullet], 0);
}

TEST_F(RangedEnemies, WithoutANavigationMeshTheyWalkStraightAtThePlayer)
{
    PlacePlayer(300.0f, 400.0f);
    GameObject* rangedEnemy = PlaceEnemy(0.0f, 0.0f, std::make_unique<ranged>(), 1);
    GameObject* mixedEnemy = PlaceEnemy(0.0f, 800.0f, std::make_unique<both>(), 1);
    driver.Frame();
    const Vector r = VelocityOf(rangedEnemy);
    EXPECT_NEAR(r.x, 120.0f, 0.5f);
    EXPECT_NEAR(r.y, 160.0f, 0.5f);
    const Vector m = VelocityOf(mixedEnemy);
    EXPECT_NEAR(m.x, 120.0f, 0.5f);
    EXPECT_NEAR(m.y, -160.0f, 0.5f);
    // The sprite follows the velocity: atan2 wrapped, less a quarter turn.
    EXPECT_NEAR(PositionOf(rangedEnemy).x, 0.0f, 10.0f);
    EXPECT_NEAR(rangedEnemy->Find<Transform>()->rotation, std::atan2(160.0f, 120.0f) - 1.570795f, 1e-4f);
}

TEST_F(RangedEnemies, HurtAndDeathPlayTheirAnimationsAndTheKillCountsOnce)
{
    PlacePlayer(0.0f, 0.0f);
    GameObject* enemy = PlaceEnemy(-300.0f, 0.0f, std::make_unique<both>(), 1);
    driver.Frame();
    // A hit while walking (an idle enemy's hurt ends at once: its animation is already 0).
    enemy->Find<AI>()->state = AIState::Hurt;
    driver.Frame();
    EXPECT_EQ(enemy->Find<Animation>()->currentAnimation, CharacterAnimation::Hurt);
    EXPECT_EQ(VelocityOf(enemy).x, 0.0f);
    ASSERT_TRUE(driver.RunUntil([&] { return enemy->Find<AI>()->state == AIState::Rest; }, 100));

    enemy->Find<AI>()->state = AIState::Death;
    driver.Frame();
    EXPECT_EQ(enemy->Find<Animation>()->currentAnimation, CharacterAnimation::Death);
    EXPECT_EQ(KillCount, 1);
    // The death animation ends by removing the enemy; the kill stays counted once.
    ASSERT_TRUE(driver.RunUntil([&] { return enemy->typeId == -1; }, 100));
    EXPECT_EQ(KillCount, 1);
}

TEST_F(RangedEnemies, ClonesCarryEveryField)
{
    auto original = std::make_unique<ranged>();
    original->attackTimer = 0.75f;
    original->ammo = 2;
    original->health = 1;
    original->moveSpeed = 150.0f;
    original->killUncounted = false;
    AI ai;
    ai.kind = AIKind::Ranged;
    ai.state = AIState::Hurt;
    ai.SetBehaviour(std::move(original));
    const std::unique_ptr<Component> copy = ai.Clone();
    const AI* copied = static_cast<const AI*>(copy.get());
    EXPECT_EQ(copied->state, AIState::Hurt);
    const auto* r = dynamic_cast<const ranged*>(copied->behaviour.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->attackTimer, 0.75f);
    EXPECT_EQ(r->ammo, 2);
    EXPECT_EQ(r->health, 1);
    EXPECT_EQ(r->moveSpeed, 150.0f);
    EXPECT_FALSE(r->killUncounted);

    both mixed;
    mixed.path = {Vector(1, 2, 0), Vector(3, 4, 0)};
    mixed.pathIndex = 1;
    mixed.pathTimer = 2.5f;
    const std::unique_ptr<AI_base> mixedCopy = mixed.Clone();
    const auto* m = dynamic_cast<const both*>(mixedCopy.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->path, mixed.path);
    EXPECT_EQ(m->pathIndex, 1);
    EXPECT_EQ(m->pathTimer, 2.5f);
}

TEST_F(RangedEnemies, KindsReadFromABlockMakeTheirBehaviours)
{
    const struct {
        const char* name;
        bool isRanged, isMixed;
    } cases[] = {{"Ranged", true, false}, {"Mixed", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AI ai;
        Json::Value block;
        block["type"] = c.name;
        ai.ReadJson(block);
        EXPECT_EQ(dynamic_cast<ranged*>(ai.behaviour.get()) != nullptr, c.isRanged);
        EXPECT_EQ(dynamic_cast<both*>(ai.behaviour.get()) != nullptr, c.isMixed);
    }
    // Spawned copies of the archetype's enemy are not inert.
    GameObject* enemy = CreateObject(ObjectType::Enemy);
    EXPECT_NE(Behaviour<both>(enemy), nullptr);
}

}  // namespace

namespace {

class WorldRays : public EnemyArena { };

TEST_F(WorldRays, RaysLookPastBodiesThatBelongToNoObject)
{
    GameObject* near = PlaceWall(-200.0f, 0.0f, 1.0f, 1.0f);
    GameObject* far = PlaceWall(200.0f, 0.0f, 1.0f, 1.0f);
    driver.Frame();
    const Vector from(-500.0f, 0.0f, 1.0f);
    const Vector along(1000.0f, 0.0f, 0.0f);
    RayHit hit = CastRay(from, along);
    EXPECT_EQ(hit.object, near);
    EXPECT_TRUE(hit.polygon);
    EXPECT_NEAR(hit.t, 0.26f, 0.01f);  // the near wall's face at -240

    // A body that belongs to no object (an archetype's template) does not stop the ray.
    Tessark::PhysicsBody* body = near->Find<Collision>()->body.get();
    body->owner = nullptr;
    hit = CastRay(from, along);
    EXPECT_EQ(hit.object, far);
    EXPECT_TRUE(body->enabled) << "switched back on";
    body->owner = near;

    hit = CastRay(Vector(-500.0f, 300.0f, 1.0f), along);
    EXPECT_FALSE(hit.hitBody);
    EXPECT_EQ(hit.t, 1.0f);
    EXPECT_EQ(hit.edge, -1);
}

}  // namespace

namespace {

// The game's own archetypes: the droid's shot reaches the knight and hurts him, and his sword kills it.
class GameArchetypeEnemies : public EnemyArena {
protected:
    GameArchetypeEnemies() { useTestArchetypes = false; }
};

TEST_F(GameArchetypeEnemies, TheDroidShootsTheKnightFromAfar)
{
    PlayerInvulnerable = false;
    GameObject* player = PlacePlayer(0.0f, 0.0f);
    GameObject* enemy = Place(ObjectType::Enemy, -700.0f, 0.0f);
    ASSERT_NE(Behaviour<both>(enemy), nullptr) << "the archetype's enemy is the mixed droid";
    const int before = PlayerHealth;
    driver.Frame();
    Behaviour<both>(enemy)->attackTimer = 5.0f;
    ASSERT_TRUE(driver.RunUntil([&] { return Log().count[ObjectType::EnemyBullet] > 0; }, 10));
    // 1000 units per second over about 600: well within a second.
    ASSERT_TRUE(driver.RunUntil([&] { return PlayerHealth < before; }, 60));
    EXPECT_FALSE(PlayerDead);
    (void)player;
}

}  // namespace
