// The final hall's sentinel in the real loop: its rhythm of beams and bolts, where they fly, the return
// to its spot, the hurt variant and the death that counts only when it has played out.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "enemy_support.h"
#include "gameplay/AI.h"
#include "gameplay/Boss.h"
#include "gameplay/Combat.h"
#include "gameplay/Sentinel.h"
#include "objects/TextureSlots.h"
#include "render/Animation.h"

using namespace enemy_test;

namespace {

class SentinelFight : public EnemyArena {
protected:
    void SetUp() override
    {
        EnemyArena::SetUp();
        ResetBossState();
        PlacePlayer(0.0f, 600.0f, false);
        sentinel = PlaceEnemy(0.0f, 0.0f, std::make_unique<sentinal>(), 0);
        ai = sentinel->Find<AI>();
        behaviour = Behaviour<sentinal>(sentinel);
        ASSERT_NE(behaviour, nullptr);
    }

    int State() const { return ai->state; }
    Animation* Anim() const { return sentinel->Find<Animation>(); }

    GameObject* sentinel = nullptr;
    AI* ai = nullptr;
    sentinal* behaviour = nullptr;
};

TEST_F(SentinelFight, GuardsFacingThePlayerInItsIdleLoop)
{
    driver.Frames(2);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Anim()->variant, SheetVariant::SentinelIdle);
    EXPECT_EQ(sentinel->textureId, TextureSlot::SentinelIdleSheet);
    // Its sheet faces local +y: with the player straight up the sentinel's rotation is a whole turn.
    const float r = sentinel->Find<Transform>()->rotation;
    EXPECT_NEAR(std::cos(r), 1.0f, 1e-3f);
    EXPECT_NEAR(std::sin(r), 0.0f, 1e-3f);
    EXPECT_EQ(behaviour->health, 15);
}

TEST_F(SentinelFight, BeamThenTwoBoltsThenTheBeamAgain)
{
    // The first attack comes a little over four seconds in and is the charged beam.
    int frames = 0;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            ++frames;
            return State() == 2;
        },
        220));
    EXPECT_GT(frames * kFrameMs, 4000.0);
    EXPECT_LT(frames * kFrameMs, 4200.0);
    EXPECT_EQ(behaviour->attackKind, 2);
    EXPECT_EQ(Anim()->variant, SheetVariant::SentinelBeam);
    EXPECT_EQ(sentinel->textureId, TextureSlot::SentinelBeamSheet);

    // The player steps aside during the charge; the beam still flies where the sentinel faced.
    PlayerObject->Find<Transform>()->position = Vector(600.0f, 0.0f, 1.0f);
    ASSERT_TRUE(driver.RunUntil([&] { return Log().count[ObjectType::EnemyBullet] == 1; }, 200));
    GameObject* beam = Log().last[ObjectType::EnemyBullet];
    EXPECT_EQ(beam->textureId, TextureSlot::SentinelChargedBeam);
    EXPECT_EQ(beam->Find<Collision>()->body->radius, 38.0f);
    ASSERT_NE(beam->Find<EnemyShooter>(), nullptr);
    EXPECT_EQ(beam->Find<EnemyShooter>()->damage, 3);
    const Vector v = VelocityOf(beam);
    EXPECT_NEAR(v.x, 0.0f, 1.0f);
    EXPECT_NEAR(v.y, 1700.0f, 1.0f);
    EXPECT_GT(Anim()->currentFrame, 75);

    // Pushed off its spot during the attack, it is put back where the attack began.
    sentinel->Find<Transform>()->position = Vector(35.0f, -20.0f, 1.0f);
    ASSERT_TRUE(driver.RunUntil([&] { return State() == 0; }, 200));
    EXPECT_NEAR(PositionOf(sentinel).x, 0.0f, 0.01f);
    EXPECT_NEAR(PositionOf(sentinel).y, 0.0f, 0.01f);

    std::vector<int> kinds = {behaviour->attackKind};
    for (int attack = 0; attack < 3; ++attack) {
        behaviour->attackTimer = 3.9f;  // shorten the wait; the rhythm is what is tested
        ASSERT_TRUE(driver.RunUntil([&] { return State() == 2; }, 40));
        kinds.push_back(behaviour->attackKind);
        const int before = Log().count[ObjectType::EnemyBullet];
        ASSERT_TRUE(driver.RunUntil([&] { return State() == 0; }, 300));
        EXPECT_EQ(Log().count[ObjectType::EnemyBullet], before + 1) << "one projectile per attack";
        if (behaviour->attackKind == 1) {
            // A light bolt: aimed at the player where he is now, at 1000 units per second.
            GameObject* bolt = Log().last[ObjectType::EnemyBullet];
            EXPECT_EQ(bolt->Find<Collision>()->body->radius, 18.0f);
            EXPECT_EQ(bolt->Find<EnemyShooter>()->damage, 2);
            const Vector bv = VelocityOf(bolt);
            EXPECT_NEAR(Length(bv.x, bv.y), 1000.0f, 1.0f);
            EXPECT_GT(bv.x, 900.0f);
        }
    }
    EXPECT_EQ(kinds, (std::vector<int>{2, 1, 1, 2}));
}

TEST_F(SentinelFight, HurtPlaysItsVariantAndReturnsToGuard)
{
    driver.Frame();
    behaviour->hurt = true;
    ai->state = AIState::Hurt;
    driver.Frame();
    EXPECT_EQ(Anim()->variant, SheetVariant::SentinelHurt);
    EXPECT_EQ(sentinel->textureId, TextureSlot::SentinelHurtSheet);
    EXPECT_FALSE(behaviour->hurt);  // the sound played once
    ASSERT_TRUE(driver.RunUntil([&] { return State() == 0; }, 100));
    EXPECT_EQ(Anim()->variant, SheetVariant::SentinelIdle);
    EXPECT_EQ(sentinel->textureId, TextureSlot::SentinelIdleSheet);
}

TEST_F(SentinelFight, DeathCountsOnlyWhenItsVariantHasPlayed)
{
    const struct {
        const char* label;
        bool flagLeftSet;  // an earlier fight left the boss-dead flag set
    } cases[] = {{"fresh", false}, {"flag left set", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreshWorld();
        PlacePlayer(0.0f, 600.0f, false);
        BossDead = c.flagLeftSet;
        sentinel = PlaceEnemy(0.0f, 0.0f, std::make_unique<sentinal>(), 0);
        ai = sentinel->Find<AI>();
        driver.Frame();
        ai->state = AIState::Death;
        driver.Frame();
        EXPECT_TRUE(BossDead);
        EXPECT_EQ(Anim()->variant, SheetVariant::SentinelHurt);
        EXPECT_EQ(Anim()->currentAnimation, kOnceAnimation);
        driver.Frames(10);
        EXPECT_EQ(KillCount, 0);
        EXPECT_NE(sentinel->typeId, -1);
        ASSERT_TRUE(driver.RunUntil([&] { return sentinel->typeId == -1; }, 100));
        EXPECT_EQ(KillCount, 1);
    }
}

}  // namespace
