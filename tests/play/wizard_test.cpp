// The wizard in the real loop: dormant until the player comes near, the entrance that seals the arena,
// lightning within 500 and fireballs within 1000, the teleport after three seconds close, and the death
// that opens the portal.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "enemy_support.h"
#include "gameplay/AI.h"
#include "gameplay/Boss.h"
#include "gameplay/Combat.h"
#include "objects/Function.h"
#include "objects/TextureSlots.h"
#include "render/Animation.h"

using namespace enemy_test;

namespace {

class WizardFight : public EnemyArena {
protected:
    void SetUp() override
    {
        EnemyArena::SetUp();
        ResetBossState();
    }

    // The wizard at the origin in the given state, the player at (x, y) without a body (nothing for rays to hit).
    void Begin(int state, float playerX, float playerY)
    {
        PlacePlayer(playerX, playerY, false);
        wizard = PlaceEnemy(0.0f, 0.0f, std::make_unique<boss>(), state);
        ai = wizard->Find<AI>();
        wiz = Behaviour<boss>(wizard);
        ASSERT_NE(wiz, nullptr);
    }

    void MovePlayer(float x, float y) { PlayerObject->Find<Transform>()->position = Vector(x, y, 1.0f); }
    Animation* Anim() const { return wizard->Find<Animation>(); }

    // A stand-in for the portal and the warp target: an object whose place can be watched.
    static GameObject* EffectStandIn() { return Place(ObjectType::BGO, 5000.0f, 5000.0f); }

    GameObject* wizard = nullptr;
    AI* ai = nullptr;
    boss* wiz = nullptr;
};

TEST_F(WizardFight, DormantUntilThePlayerComesWithin300ThenTheEntranceSealsTheArena)
{
    Begin(7, 0.0f, 600.0f);
    driver.Frames(40);
    EXPECT_EQ(ai->state, AIState::Dormant);
    EXPECT_EQ(Anim()->variant, SheetVariant::WizardEntrance);
    EXPECT_EQ(wizard->textureId, TextureSlot::WizardEntranceSheet);
    EXPECT_EQ(Anim()->currentAnimation, kLoopAnimation);
    EXPECT_EQ(Anim()->currentFrame, 0);
    EXPECT_TRUE(Anim()->finished);
    EXPECT_EQ(wiz->health, 60);

    MovePlayer(0.0f, 250.0f);
    driver.Frame();
    EXPECT_EQ(ai->state, AIState::Entrance);
    EXPECT_EQ(Anim()->currentAnimation, kOnceAnimation);
    EXPECT_FALSE(Anim()->finished);
    ASSERT_EQ(Log().count[ObjectType::BGOCollidable], 1);
    GameObject* seal = Log().last[ObjectType::BGOCollidable];
    EXPECT_EQ(seal->textureId, TextureSlot::ArenaSealBarrier);
    EXPECT_EQ(PositionOf(seal), Vector(920.0f, -40.0f, 1.0f));
    EXPECT_EQ(seal->Find<Transform>()->scale, Vector(5.0f, 1.0f, 0.0f));

    // 121 cells at 30 a second; then he walks at the player.
    ASSERT_TRUE(driver.RunUntil([&] { return ai->state == AIState::Move; }, 200));
    EXPECT_EQ(Log().count[ObjectType::BGOCollidable], 1) << "sealed once";
    EXPECT_EQ(Anim()->variant, SheetVariant::WizardWalk);
    EXPECT_EQ(wizard->textureId, TextureSlot::WizardWalkSheet);
    const Vector v = VelocityOf(wizard);
    EXPECT_NEAR(v.x, 0.0f, 1.0f);
    EXPECT_NEAR(v.y, 200.0f, 1.0f);
    // The cooldown ran out long ago and the player is within 500: lightning next.
    driver.Frame();
    EXPECT_EQ(ai->state, AIState::Attack);
    EXPECT_EQ(wiz->attackKind, 2);
}

struct SpellCase {
    const char* label;
    float distance;
    int kind;
};

const SpellCase kSpells[] = {
    {"450 away: lightning", 450.0f, 2},
    {"800 away: fireball", 800.0f, 1},
    {"1200 away: no spell", 1200.0f, 0},
};

TEST_F(WizardFight, SpellsByDistanceOnceTheCooldownHasPassed)
{
    for (const SpellCase& c : kSpells) {
        SCOPED_TRACE(c.label);
        FreshWorld();
        Begin(1, 0.0f, -c.distance);
        wiz->walkSpeed = 0.0f;  // hold the distance
        driver.Frame();         // one chase frame to face the player
        wiz->attackTimer = 4.5f;
        driver.Frame();
        if (c.kind == 0) {
            EXPECT_EQ(ai->state, AIState::Move);
            continue;
        }
        EXPECT_EQ(ai->state, AIState::Attack);
        EXPECT_EQ(wiz->attackKind, c.kind);
        EXPECT_LT(wiz->attackTimer, 0.1f);
        if (c.kind == 2) {
            EXPECT_EQ(Anim()->variant, SheetVariant::WizardLightning);
            EXPECT_EQ(wizard->textureId, TextureSlot::WizardLightningSheet);
            ASSERT_TRUE(driver.RunUntil([&] { return Log().count[ObjectType::EnemySword] == 1; }, 100));
            GameObject* bolt = Log().last[ObjectType::EnemySword];
            EXPECT_EQ(bolt->Find<EnemySwing>(), nullptr) << "the bolt outlives the cast";
            const Function* flash = static_cast<const Function*>(bolt->FindComponent(ComponentType::Function));
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->callback, &FlashAndExpire);
            EXPECT_EQ(bolt->Find<Collision>()->body->type, 1);
            // 370 units along his facing, which points at the player, plus the hand's offset.
            const Vector p = PositionOf(bolt);
            EXPECT_NEAR(p.x, 0.0f, 50.0f);
            EXPECT_NEAR(p.y, -370.0f, 50.0f);
            EXPECT_GT(Anim()->currentFrame, 35);
            // It flickers for a second and is gone.
            ASSERT_TRUE(driver.RunUntil([&] { return bolt->typeId == -1; }, 60));
        } else {
            EXPECT_EQ(Anim()->variant, SheetVariant::WizardFireball);
            EXPECT_EQ(wizard->textureId, TextureSlot::WizardFireballSheet);
            ASSERT_TRUE(driver.RunUntil([&] { return Log().count[ObjectType::EnemyBullet] == 1; }, 100));
            GameObject* fireball = Log().last[ObjectType::EnemyBullet];
            EXPECT_EQ(fireball->textureId, TextureSlot::WizardFireball);
            EXPECT_EQ(fireball->Find<Collision>()->body->radius, 18.0f);
            const Vector v = VelocityOf(fireball);
            EXPECT_NEAR(Length(v.x, v.y), 500.0f, 1.0f);
            EXPECT_LT(v.y, -450.0f);
        }
        // Back to the walk when the cast ends; the cooldown counts from there.
        ASSERT_TRUE(driver.RunUntil([&] { return ai->state == AIState::Move; }, 200));
        EXPECT_LT(wiz->attackTimer, 0.2f);
    }
}

struct WarpCase {
    const char* label;
    bool walled;    // a box of walls 150 units round him
    bool standIns;  // portal and warp target objects exist
};

const WarpCase kWarps[] = {
    {"open floor, no effects", false, false},
    {"walled in, with effects", true, true},
};

TEST_F(WizardFight, WarpsAfterThreeSecondsCloseAndLandsShortOfWalls)
{
    for (const WarpCase& c : kWarps) {
        SCOPED_TRACE(c.label);
        FreshWorld();
        if (c.walled) {
            PlaceWall(-150.0f, 0.0f, 0.5f, 5.0f);
            PlaceWall(150.0f, 0.0f, 0.5f, 5.0f);
            PlaceWall(0.0f, 150.0f, 5.0f, 0.5f);
            PlaceWall(0.0f, -150.0f, 5.0f, 0.5f);
        }
        if (c.standIns) {
            SwirlIn = EffectStandIn();
            SwirlOut = EffectStandIn();
        }
        Begin(1, 0.0f, 100.0f);
        wiz->walkSpeed = 0.0f;
        wiz->attackCooldown = 1000.0f;  // no spells in the way
        driver.Frame();                 // bodies in place

        // Three seconds in all within 400, not in a row: two seconds close, one away, one more close.
        driver.Frames(80);
        EXPECT_EQ(ai->state, AIState::Move);
        EXPECT_NEAR(wiz->closeTimer, 2.0f, 0.05f);
        MovePlayer(0.0f, 120.0f + 500.0f);
        driver.Frames(40);
        EXPECT_EQ(ai->state, AIState::Move);
        EXPECT_NEAR(wiz->closeTimer, 2.0f, 0.05f) << "kept while the player is away";
        MovePlayer(0.0f, 100.0f);
        ASSERT_TRUE(driver.RunUntil([&] { return ai->state == AIState::Warp; }, 50));
        EXPECT_NEAR(wiz->closeTimer, 0.0f, 1e-6f);
        EXPECT_EQ(Anim()->variant, SheetVariant::WizardWarpOut);
        EXPECT_EQ(wizard->textureId, TextureSlot::WizardWarpOutSheet);
        EXPECT_FALSE(WarpedIn);

        const Vector start = PositionOf(wizard);
        const Vector offset = wiz->warpOffset;
        const float reach = Length(offset.x, offset.y);
        const float radius = wizard->Find<Collision>()->body->radius;
        if (c.walled) {
            EXPECT_LT(reach, 130.0f);  // the walls' inner faces are 130 away at the nearest
        } else {
            EXPECT_NEAR(reach, 450.0f - radius, 0.5f);
        }
        if (c.standIns) {
            EXPECT_EQ(PositionOf(SwirlIn).x, start.x);
            EXPECT_NEAR(PositionOf(SwirlOut).x, start.x + offset.x, 1e-3f);
            EXPECT_NEAR(PositionOf(SwirlOut).y, start.y + offset.y, 1e-3f);
        }

        ASSERT_TRUE(driver.RunUntil([&] { return WarpedIn; }, 200));
        EXPECT_EQ(Anim()->variant, SheetVariant::WizardWarpIn);
        EXPECT_EQ(wizard->textureId, TextureSlot::WizardWarpInSheet);
        driver.Frame();
        EXPECT_NEAR(PositionOf(wizard).x, start.x + offset.x, 1.0f);
        EXPECT_NEAR(PositionOf(wizard).y, start.y + offset.y, 1.0f);
        // Without the cooldown passed he returns to the walk.
        ASSERT_TRUE(driver.RunUntil([&] { return ai->state == AIState::Move; }, 200));
    }
}

struct DeathCase {
    const char* label;
    bool portal;       // the portal object exists
    bool flagLeftSet;  // an earlier fight left the boss-dead flag set
};

const DeathCase kDeaths[] = {
    {"with the portal", true, false},
    {"no portal object", false, false},
    {"flag left set by the sentinel", true, true},
};

TEST_F(WizardFight, DeathCountsOncePlacesThePortalAndRemovesHim)
{
    for (const DeathCase& c : kDeaths) {
        SCOPED_TRACE(c.label);
        FreshWorld();
        if (c.portal)
            SwirlIn = EffectStandIn();
        BossDead = c.flagLeftSet;
        Begin(1, 0.0f, 900.0f);
        wiz->walkSpeed = 0.0f;
        wiz->attackCooldown = 1000.0f;
        driver.Frame();
        wizard->Find<Transform>()->position = Vector(120.0f, -80.0f, 1.0f);
        wiz->health = 0;
        ai->state = AIState::Death;
        driver.Frame();
        EXPECT_TRUE(BossDead);
        EXPECT_EQ(KillCount, 1);
        EXPECT_EQ(Anim()->variant, SheetVariant::WizardDeath);
        EXPECT_EQ(wizard->textureId, TextureSlot::WizardDeathSheet);
        EXPECT_EQ(Anim()->currentAnimation, kOnceAnimation);
        ASSERT_TRUE(driver.RunUntil([&] { return Anim()->currentFrame > 75; }, 200));
        driver.Frame();
        if (c.portal) {
            EXPECT_NEAR(PositionOf(SwirlIn).x, 120.0f, 1.0f);
            EXPECT_NEAR(PositionOf(SwirlIn).y, -80.0f, 1.0f);
        }
        ASSERT_TRUE(driver.RunUntil([&] { return wizard->typeId == -1; }, 100));
        EXPECT_EQ(KillCount, 1);
    }
}

TEST_F(WizardFight, ABossBlockMakesAWizardReadyToFight)
{
    AI block;
    Json::Value value;
    value["type"] = "Boss";
    block.ReadJson(value);
    const boss* made = dynamic_cast<const boss*>(block.behaviour.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->health, 60);
    EXPECT_EQ(block.state, AIState::Rest);

    boss original;
    original.closeTimer = 1.5f;
    original.warpOffset = Vector(3, 4, 0);
    original.portalPlaced = true;
    const std::unique_ptr<AI_base> copy = original.Clone();
    const boss* cloned = dynamic_cast<const boss*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->closeTimer, 1.5f);
    EXPECT_EQ(cloned->warpOffset, Vector(3, 4, 0));
    EXPECT_TRUE(cloned->portalPlaced);
}

}  // namespace
