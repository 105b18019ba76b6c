// Hits in the real loop at every moment of an enemy's life: a brawler struck during the wind-up, the
// swing or the recovery of its attacks, and enemies of every kind whose bodies go harmless once dying.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "enemy_support.h"
#include "framework/Input.h"
#include "gameplay/AI.h"
#include "gameplay/Boss.h"
#include "gameplay/Combat.h"
#include "gameplay/Hits.h"
#include "gameplay/Ranged.h"
#include "gameplay/Sentinel.h"
#include "physics/CollisionTables.h"
#include "render/Animation.h"

using namespace enemy_test;

namespace {

// A moment of the brawler's attacks, told by what its Target and Animation show.
struct Moment {
    const char* label;
    float distance;  // from the knight, along x: within 100 it strikes, from 500 on it shoots
    std::function<bool(const Target&, const Animation&)> reached;
};

const Moment kMoments[] = {
    {"sword wind-up, first frame", 90.0f,
     [](const Target& t, const Animation&) { return t.meleePending && t.windUpTimer < 0.05f; }},
    {"sword wind-up, halfway", 90.0f,
     [](const Target& t, const Animation&) { return t.meleePending && t.windUpTimer >= 0.25f; }},
    {"sword wind-up, last frame", 90.0f,
     [](const Target& t, const Animation&) { return t.meleePending && t.windUpTimer > 0.45f; }},
    {"swing, first cells", 90.0f,
     [](const Target& t, const Animation& a) {
         return !t.meleePending && !t.meleeReady && a.currentAnimation == CharacterAnimation::Sword &&
                a.currentFrame < 3;
     }},
    {"swing, last cells", 90.0f,
     [](const Target& t, const Animation& a) {
         return !t.meleePending && !t.meleeReady && a.currentAnimation == CharacterAnimation::Sword &&
                a.currentFrame >= 12;
     }},
    {"recovery after the swing", 90.0f,
     [](const Target& t, const Animation& a) {
         return Log().count[ObjectType::EnemySword] > 0 && !t.meleePending && !t.meleeReady &&
                a.currentAnimation != CharacterAnimation::Sword;
     }},
    {"shot wind-up, halfway", 1000.0f,
     [](const Target& t, const Animation&) { return t.rangedPending && t.windUpTimer >= 0.25f; }},
    {"shot, just fired", 1000.0f,
     [](const Target& t, const Animation& a) {
         return Log().count[ObjectType::EnemyBullet] > 0 && !t.rangedPending &&
                a.currentAnimation == CharacterAnimation::Shot;
     }},
};

// An enemy of each kind for the dying case.
struct DyingCase {
    const char* label;
    std::function<std::unique_ptr<AI_base>()> behaviour;  // none: a brawler
    int state;                                            // the behaviour's state before the blow
    bool boss;                                            // in the "boss" group, hit through the boss handler
};

const DyingCase kDying[] = {
    {"brawler", nullptr, 0, false},
    {"droid", [] { return std::make_unique<both>(); }, 1, false},
    {"guard", [] { return std::make_unique<ranged>(); }, 1, false},
    {"sentinel", [] { return std::make_unique<sentinal>(); }, 0, true},
    {"wizard",
     [] {
         auto wizard = std::make_unique<boss>();
         wizard->walkSpeed = 0.0f;
         wizard->attackCooldown = 1000.0f;
         return wizard;
     },
     1, true},
};

class EnemyHits : public EnemyArena {
protected:
    // A brawler: Target fights, the Custom behaviour is hurt and dies.
    static GameObject* PlaceBrawler(float x, float y)
    {
        GameObject* brawler = PlaceEnemy(x, y, std::make_unique<custom>(), 0);
        brawler->AddComponent(std::make_unique<Target>());
        return brawler;
    }

    // A player's sword blow; a lethal one finds the health already spent.
    static void Strike(GameObject* enemy, bool lethal)
    {
        if (lethal)
            enemy->Find<AI>()->behaviour->health = 0;
        OnSwordHitsEnemy(PlayerObject, enemy);
    }

    // One case each, so that a failed check ends only its own case.
    void StrikeAt(const Moment& m, bool lethal)
    {
        FreshWorld();
        PlacePlayer(0.0f, 0.0f);
        GameObject* brawler = PlaceBrawler(m.distance, 0.0f);
        AI* ai = brawler->Find<AI>();
        const Target& target = *brawler->Find<Target>();
        const Animation& anim = *brawler->Find<Animation>();
        ASSERT_TRUE(driver.RunUntil([&] { return m.reached(target, anim); }, 200));

        Strike(brawler, lethal);
        driver.Frame();
        if (lethal) {
            EXPECT_EQ(ai->state, AIState::Death);
            EXPECT_EQ(anim.currentAnimation, CharacterAnimation::Death);
            // The death animation (16 cells at 30 a second) plays out and removes the brawler.
            ASSERT_TRUE(driver.RunUntil([&] { return brawler->typeId == -1; }, 40));
            EXPECT_EQ(KillCount, 1);
            return;
        }
        EXPECT_EQ(ai->state, AIState::Hurt);
        EXPECT_EQ(anim.currentAnimation, CharacterAnimation::Hurt);
        EXPECT_FALSE(anim.finished);
        // The knight steps back to where the brawler only walks. Once the hurt animation has ended it
        // comes after him and attacks again, each sword or shot with its own animation: nothing is left
        // over from the attack the blow broke off.
        const Vector at = PositionOf(brawler);
        PlayerObject->Find<Transform>()->position = Vector(at.x - 300.0f, at.y, 1.0f);
        ASSERT_TRUE(driver.RunUntil(
            [&] { return ai->state == AIState::Rest && anim.currentAnimation != CharacterAnimation::Hurt; }, 40));
        int attacks = 0;
        for (int frame = 0; frame < 120; ++frame) {
            const int swords = Log().count[ObjectType::EnemySword];
            const int shots = Log().count[ObjectType::EnemyBullet];
            driver.Frame();
            if (Log().count[ObjectType::EnemySword] > swords) {
                EXPECT_EQ(anim.currentAnimation, CharacterAnimation::Sword) << "a sword after " << frame << " frames";
                ++attacks;
            }
            if (Log().count[ObjectType::EnemyBullet] > shots) {
                EXPECT_EQ(anim.currentAnimation, CharacterAnimation::Shot) << "a shot after " << frame << " frames";
                ++attacks;
            }
        }
        EXPECT_GT(attacks, 0);

        // A second blow hurts it again.
        ASSERT_EQ(ai->state, AIState::Rest);
        const int health = ai->behaviour->health;
        Strike(brawler, false);
        driver.Frame();
        EXPECT_EQ(ai->state, AIState::Hurt);
        EXPECT_EQ(ai->behaviour->health, health - 2);
        EXPECT_TRUE(driver.RunUntil([&] { return ai->state == AIState::Rest; }, 40));
    }

    // Killed beside the knight, who then stands inside its body until it is gone.
    void DieBeside(const DyingCase& c)
    {
        FreshWorld();
        ResetBossState();
        PlacePlayer(0.0f, 0.0f);
        GameObject* enemy = c.behaviour ? PlaceEnemy(150.0f, 0.0f, c.behaviour(), c.state) : PlaceBrawler(150.0f, 0.0f);
        if (c.boss)
            enemy->Find<Collision>()->body->SetMask(CollisionGroup::Boss);
        AI* ai = enemy->Find<AI>();
        driver.Frame();

        ai->behaviour->health = 0;
        if (c.boss) {
            ai->behaviour->hitLock = false;
            OnSwordHitsBoss(PlayerObject, enemy);
        } else {
            OnSwordHitsEnemy(PlayerObject, enemy);
        }
        ASSERT_EQ(ai->state, AIState::Death);
        driver.Frame();

        const Vector at = PositionOf(enemy) + Vector(20.0f, 0.0f, 0.0f);
        PlayerObject->Find<Transform>()->position = at;
        int frames = 0;
        for (; frames < 400 && enemy->typeId != -1; ++frames) {
            driver.Frame();
            ASSERT_EQ(PlayerHealth, 10) << "hurt after " << frames << " frames";
            ASSERT_EQ(PositionOf(PlayerObject), at) << "pushed after " << frames << " frames";
        }
        EXPECT_EQ(enemy->typeId, -1) << "the death plays out and removes the enemy";
        EXPECT_GT(frames, 5) << "the death is seen";
        EXPECT_EQ(KillCount, 1);
    }
};

TEST_F(EnemyHits, ABrawlerStruckAtAnyMomentOfItsAttackIsHurtAndRecoversOrDiesAndGoes)
{
    for (const Moment& m : kMoments) {
        for (const bool lethal : {false, true}) {
            SCOPED_TRACE(std::string(m.label) + (lethal ? ", killing blow" : ", hurting blow"));
            StrikeAt(m, lethal);
        }
    }
}

TEST_F(EnemyHits, ADyingEnemyOfEveryKindNeitherHurtsNorBlocksTheKnight)
{
    PlayerInvulnerable = false;
    for (const DyingCase& c : kDying) {
        SCOPED_TRACE(c.label);
        DieBeside(c);
    }
}

}  // namespace
