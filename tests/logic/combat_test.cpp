// Target's chase and strike, the enemy's sword and shot, and the player's sword.
#include <cmath>
#include <sstream>
#include <string>

#include "gameplay/AI.h"
#include "gameplay/Combat.h"
#include "gameplay_test_support.h"
#include "json_test_support.h"
#include "objects/TextureSlots.h"
#include "physics/Collision.h"
#include "render/Animation.h"

namespace {

// Every test starts with a player at the origin and calls the components' Update methods itself,
// with no game loop in between. Nothing advances unless a test advances it, so frame counts can be
// turned into exact times and distances at 60 updates per second.
class CombatTest : public GameplayTest {
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        // With the player at the origin, the x or y given to Fighter is also the enemy's starting
        // distance.
        MakePlayer(0.0f, 0.0f);
    }

    // A plain enemy body with the enemy animations and a Target, at (x, y).
    GameObject* Fighter(float x, float y)
    {
        GameObject* enemy = At(ObjectType::BGO, x, y);
        enemy->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Enemy, 5120, 256));
        enemy->AddComponent(std::make_unique<Target>());
        return enemy;
    }
    static Target* TargetOf(GameObject* o) { return o->Find<Target>(); }
    static Animation* AnimOf(GameObject* o) { return o->Find<Animation>(); }

    // The frame as far as these components care: their updates, then the draw pass's animation clock.
    static void Frame(GameObject* enemy)
    {
        // Target goes first, so an attack it starts gets its first tick of the animation clock in
        // the same frame.
        TargetOf(enemy)->Update();
        AnimOf(enemy)->Advance();
    }
};

TEST_F(CombatTest, AttacksStartByTheTruncatedDistance)
{
    struct Case {
        // The fraction is dropped before the limits are tested: 100.9 counts as 100 and still
        // strikes, while 101.0 does not; 499.9 counts as 499 and walks on, while 500.0 shoots.
        // Between the two limits neither attack starts, even with both ready.
        float distance;
        int expectAnimation;  // 3 strike, 5 shot, 1 walk on
    } cases[] = {{100.9f, 3}, {101.0f, 1}, {300.0f, 1}, {499.9f, 1}, {500.0f, 5}, {4000.0f, 5}};
    for (const Case& c : cases) {
        GameObject* enemy = Fighter(c.distance, 0.0f);
        Target* t = TargetOf(enemy);
        // Set by hand because 4000 lies beyond the range at which a chase begins, though within
        // the range that keeps one going.
        t->chasing = true;
        t->meleeReady = true;
        t->rangedReady = true;
        AnimOf(enemy)->currentAnimation = CharacterAnimation::Walk;
        t->Update();
        // The stored distance is the one measured before this update's step. From 101.0 the step
        // ends near 97.67, within striking range, yet the value stays 101 and no strike starts
        // until a later update.
        EXPECT_EQ(t->distance, static_cast<int>(c.distance)) << c.distance;
        EXPECT_EQ(AnimOf(enemy)->currentAnimation, c.expectAnimation) << c.distance;
        const bool attacking = c.expectAnimation != 1;
        // The flag is expected to be true from the start of an attack, and the strike test below
        // expects it to be false once the sword is out, so don't read it as "the attack is over".
        EXPECT_EQ(AnimOf(enemy)->finished, attacking) << c.distance;
        EXPECT_EQ(t->canMove, !attacking) << c.distance;
        EXPECT_EQ(t->meleePending, c.expectAnimation == 3) << c.distance;
        EXPECT_EQ(t->rangedPending, c.expectAnimation == 5) << c.distance;
        EXPECT_EQ(t->windUpTimer > 0.0f, attacking) << c.distance;
        // It walked towards the player before deciding: 200 units per second.
        EXPECT_NEAR(enemy->Find<Transform>()->position.x, c.distance - 200.0f / 60.0f, 1e-3) << c.distance;
        DestroyObject(enemy);
    }
}

TEST_F(CombatTest, ChasesFromTheAggroRangeAndGivesUpPastTheLeash)
{
    struct Case {
        float distance;
        // Both limits are inclusive, and beyond 2000 the outcome depends on the earlier state: an
        // idle enemy at 2001 stays idle, while one already chasing keeps on as far as 5000.
        bool chasingBefore, chasingAfter;
    } cases[] = {{2000.0f, false, true}, {2001.0f, false, false}, {5000.0f, true, true}, {5001.0f, true, false}};
    for (const Case& c : cases) {
        GameObject* enemy = Fighter(0.0f, c.distance);
        TargetOf(enemy)->chasing = c.chasingBefore;
        TargetOf(enemy)->Update();
        EXPECT_EQ(TargetOf(enemy)->chasing, c.chasingAfter) << c.distance;
        // Neither attacking nor fleeing: the walk animation, also when standing out of range.
        EXPECT_EQ(AnimOf(enemy)->currentAnimation, CharacterAnimation::Walk) << c.distance;
        DestroyObject(enemy);
    }
}

TEST_F(CombatTest, FiresAmmoPlusOneShotsThenOnlyUsesItsSword)
{
    GameObject* enemy = Fighter(1000.0f, 0.0f);
    Target* t = TargetOf(enemy);
    // At 200 units per second it would otherwise need only 2.5 seconds of walking to come from
    // 1000 to under 500, where it no longer shoots.
    t->moveSpeed = 0;  // keep the distance
    // Fifteen seconds of frames. No flag is set by hand here, so Target has to start the chase and
    // ready its own weapon between shots.
    for (int i = 0; i < 60 * 15; ++i)
        Frame(enemy);
    // Only the enemy is updated in the loop, so no bullet gets an update that could end it, and
    // the live count equals the shots fired.
    EXPECT_EQ(CountLive(ObjectType::EnemyBullet), 6);
    // Ammo stops at 0 even though one more shot leaves than it counts, so hasRanged is what tells
    // that the shooting is over.
    EXPECT_FALSE(t->hasRanged);
    EXPECT_TRUE(t->hasMelee);
    EXPECT_EQ(t->ammo, 0);

    // Brought close, it still strikes.
    enemy->Find<Transform>()->position = Vector(80.0f, 0.0f, 1.0f);
    for (int i = 0; i < 90; ++i)
        Frame(enemy);
    // The kill list is added so that a sword already queued for destruction still counts.
    EXPECT_GE(CountLive(ObjectType::EnemySword) + static_cast<int>(Pool.killList.size()), 1);
}

TEST_F(CombatTest, NeverShootsInTheSimpleHallway)
{
    currentState = StateId::SimpleHallway;
    GameObject* enemy = Fighter(1000.0f, 0.0f);
    TargetOf(enemy)->moveSpeed = 0;
    for (int i = 0; i < 60 * 5; ++i)
        Frame(enemy);
    EXPECT_EQ(CountLive(ObjectType::EnemyBullet), 0);
    // The hallway holds the shot back without taking the weapon away, unlike running out of ammo.
    EXPECT_TRUE(TargetOf(enemy)->hasRanged);
}

TEST_F(CombatTest, StrikeWindsUpThenMakesASwordTowardsThePlayer)
{
    GameObject* enemy = Fighter(60.0f, 0.0f);
    Target* t = TargetOf(enemy);
    t->chasing = true;
    t->meleeReady = true;
    t->Update();
    ASSERT_TRUE(t->meleePending);
    // The update that starts the strike already counts towards the wind-up, so 1 + 28 updates make
    // 29/60, about 0.483 s.
    for (int i = 0; i < 28; ++i)
        t->Update();  // 29 frames of wind-up: short of 0.5 s
    EXPECT_EQ(CountLive(ObjectType::EnemySword), 0);
    // Just one step was taken, in the update that began the strike; canMove is false from then on.
    EXPECT_EQ(enemy->Find<Transform>()->position.x, 60.0f - 200.0f / 60.0f);  // standing since the start
    // Thirty steps of 1/60 s may add up to slightly under or over 0.5, so the sword may come on
    // the 30th or the 31st update. The loop stops as soon as it exists, so the checks below see
    // the state right after the strike.
    for (int i = 0; i < 2 && CountLive(ObjectType::EnemySword) == 0; ++i)
        t->Update();
    ASSERT_EQ(CountLive(ObjectType::EnemySword), 1);
    EXPECT_FALSE(AnimOf(enemy)->finished);
    EXPECT_FALSE(t->meleePending);
    EXPECT_FALSE(t->meleeReady);
    EXPECT_TRUE(t->canMove);
    EXPECT_EQ(t->windUpTimer, 0.0f);

    GameObject* sword = nullptr;
    // A record holds its type as the ObjectType value plus one, hence the offset in the
    // comparison.
    for (int i = 0; i < Pool.liveCount; ++i)
        if (Pool.records[i].typeId == ObjectType::EnemySword + 1)
            sword = &Pool.records[i];
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->Find<EnemySwing>()->wielder, enemy);
    // 50 from the wielder towards the player.
    EXPECT_NEAR(sword->Find<Transform>()->position.x, enemy->Find<Transform>()->position.x - 50.0f, 1e-3);

    sword->Find<EnemySwing>()->Update();
    EXPECT_FALSE(Queued(sword));
    // The swing has no timer in play here: it lasts until its wielder's current animation is no
    // longer the strike.
    AnimOf(enemy)->currentAnimation = CharacterAnimation::Idle;
    sword->Find<EnemySwing>()->Update();
    EXPECT_TRUE(Queued(sword));
}

TEST_F(CombatTest, EnemySwordEndsWhenItsWielderIsGone)
{
    struct Case {
        const char* name;
        void (*lose)(GameObject* wielder);
    } cases[] = {
        {"destroyed and flushed",
         [](GameObject* w) {
             // The flush matters: by the time the sword updates, its wielder is gone from the
             // pool, and the sword has to notice that rather than follow an old pointer.
             DestroyObject(w);
             FlushDestroyedObjects();
         }},
        {"without an Animation", [](GameObject* w) { w->RemoveComponent(ComponentType::Animation); }},
    };
    for (const Case& c : cases) {
        GameObject* enemy = Fighter(60.0f, 0.0f);
        AnimOf(enemy)->currentAnimation = CharacterAnimation::Sword;
        GameObject* sword = SwingEnemySword(enemy);
        ASSERT_NE(sword, nullptr);
        c.lose(enemy);
        sword->Find<EnemySwing>()->Update();
        EXPECT_TRUE(Queued(sword)) << c.name;
        // The pointer is cleared as well as the sword queued, so nothing can reach the lost
        // wielder through it afterwards.
        EXPECT_EQ(sword->Find<EnemySwing>()->wielder, nullptr) << c.name;
        FlushDestroyedObjects();
    }
    // A sword that never had a wielder ends as well.
    GameObject* stray = CreateObject(ObjectType::EnemySword);
    stray->Find<EnemySwing>()->Update();
    EXPECT_TRUE(Queued(stray));
}

TEST_F(CombatTest, AfterThePlayersDeathNearEnemiesBackAwayAndOthersIdle)
{
    // The player object still exists; its Death animation alone is what the enemies react to.
    PlayerObject->Find<Animation>()->currentAnimation = CharacterAnimation::Death;
    GameObject* near = Fighter(150.0f, 0.0f);
    GameObject* far = Fighter(300.0f, 0.0f);
    for (GameObject* e : {near, far}) {
        TargetOf(e)->chasing = true;
        TargetOf(e)->meleeReady = TargetOf(e)->rangedReady = true;
    }
    // At 200 units per second the 50 units from 150 to the edge at 200 would take 15 frames, which
    // leaves plenty for the near enemy to settle into idle.
    for (int i = 0; i < 60; ++i) {
        TargetOf(near)->Update();
        TargetOf(far)->Update();
    }
    EXPECT_GE(near->Find<Transform>()->position.x, 199.0f);
    EXPECT_EQ(AnimOf(near)->currentAnimation, CharacterAnimation::Idle);  // out of 200 now: it stands
    EXPECT_EQ(far->Find<Transform>()->position.x, 300.0f);
    EXPECT_EQ(AnimOf(far)->currentAnimation, CharacterAnimation::Idle);
    EXPECT_EQ(CountLive(ObjectType::EnemyBullet) + CountLive(ObjectType::EnemySword), 0);
}

TEST_F(CombatTest, StandingOnThePlayerGivesNoDirectionAndNoMove)
{
    GameObject* enemy = Fighter(0.0f, 0.0f);
    TargetOf(enemy)->chasing = true;
    TargetOf(enemy)->Update();
    // Dividing by a zero distance would give NaN, which equals nothing, so these comparisons would
    // catch it.
    EXPECT_EQ(TargetOf(enemy)->directionX, 0.0f);
    EXPECT_EQ(TargetOf(enemy)->directionY, 0.0f);
    EXPECT_EQ(enemy->Find<Transform>()->position, Vector(0.0f, 0.0f, 1.0f));
}

TEST_F(CombatTest, WithoutAPlayerNothingMovesOrEnds)
{
    GameObject* enemy = Fighter(100.0f, 0.0f);
    GameObject* sword = CreateObject(ObjectType::Sword);
    // Cleared only after the sword is made, since its set-up places it relative to the player.
    PlayerObject = nullptr;
    TargetOf(enemy)->chasing = true;
    TargetOf(enemy)->Update();
    sword->Find<Swing>()->Update();
    EXPECT_EQ(enemy->Find<Transform>()->position.x, 100.0f);
    // Unlike an enemy's sword without a wielder, the player's sword stays when there is no player.
    EXPECT_FALSE(Queued(sword));
    EXPECT_EQ(FireTargetShot(enemy), nullptr);
}

TEST_F(CombatTest, PlayerSwordSitsBesideTheKnightWhileHisSwordAnimationPlays)
{
    Transform* player = PlayerObject->Find<Transform>();
    player->position = Vector(100.0f, 100.0f, 1.0f);
    player->rotation = 0.7f;
    // Straight up from the player, so 50 units towards the mouse gives (100, 150).
    renderer.mouseWorld = Vector(100.0f, 400.0f, 1.0f);
    PlayerObject->Find<Animation>()->currentAnimation = CharacterAnimation::Sword;
    GameObject* sword = CreateObject(ObjectType::Sword);  // the set-up places it without turning it
    const Transform* t = sword->Find<Transform>();
    EXPECT_NEAR(t->position.x, 100.0f, 1e-3);
    EXPECT_NEAR(t->position.y, 150.0f, 1e-3);
    EXPECT_EQ(t->rotation, 0.0f);

    renderer.mouseWorld = Vector(500.0f, 100.0f, 1.0f);
    // The update places the sword again from the current mouse position, now to the right, and
    // this time also takes over the player's rotation.
    sword->Find<Swing>()->Update();
    EXPECT_NEAR(t->position.x, 150.0f, 1e-3);
    EXPECT_NEAR(t->position.y, 100.0f, 1e-3);
    EXPECT_EQ(t->rotation, 0.7f);
    EXPECT_FALSE(Queued(sword));
    PlayerObject->Find<Animation>()->currentAnimation = CharacterAnimation::Idle;
    sword->Find<Swing>()->Update();
    EXPECT_TRUE(Queued(sword));
}

TEST_F(CombatTest, TargetShotLeavesFromTheLocalPointTowardsThePlayer)
{
    GameObject* enemy = Fighter(0.0f, -1000.0f);
    // Differs from the player's 1 so that the z part of the velocity is not zero.
    enemy->Find<Transform>()->position.z = 0.5f;
    GameObject* bullet = FireTargetShot(enemy);
    ASSERT_NE(bullet, nullptr);
    const Transform* t = bullet->Find<Transform>();
    // The muzzle is offset by (50, 100) from the enemy, and the aim is taken from there: (0, 0)
    // less (50, -900) gives (-50, 900).
    EXPECT_NEAR(t->position.x, 50.0f, 1e-3);
    EXPECT_NEAR(t->position.y, -900.0f, 1e-3);
    EXPECT_EQ(t->position.z, 1.0f);
    const Vector v = bullet->Find<Collision>()->velocity;
    // The length uses x and y alone, about 901.4, giving a velocity near (-55.5, 998.5). The z
    // difference of 0.5 is scaled by the speed without being divided by that length.
    const float len = std::sqrt(50.0f * 50.0f + 900.0f * 900.0f);
    EXPECT_NEAR(v.x, -50.0f / len * 1000.0f, 1e-2);
    EXPECT_NEAR(v.y, 900.0f / len * 1000.0f, 1e-2);
    EXPECT_NEAR(v.z, 0.5f * 1000.0f, 1e-2);  // the player's w less the shooter's
    EXPECT_NEAR(t->rotation, FacingRotation(-50.0f, 900.0f), 1e-4);
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxEnemyMuzzleFlash), 1);  // its muzzle effect
}

TEST_F(CombatTest, TargetBlockCarriesAnAggroRangeOnlyWhenItIsNotTheDefault)
{
    struct Case {
        const char* block;
        int aggroRange;  // after reading over a fresh Target
        // A value of the wrong type is passed over silently, while a number that is negative or
        // too large for an int is reported; both leave the range as it was. Zero is accepted.
        bool reported;   // one line says the value was refused
    } cases[] = {
        {"{}", 2000, false},
        {R"({"aggro range": 400})", 400, false},
        {R"({"aggro range": 0})", 0, false},
        {R"({"aggro range": "near"})", 2000, false},
        {R"({"aggro range": -5})", 2000, true},
        {R"({"aggro range": 1e12})", 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Target t;
        StdoutCapture capture;
        t.ReadJson(ParseJson(c.block));
        const std::string printed = capture.End();
        EXPECT_EQ(t.aggroRange, c.aggroRange);
        EXPECT_EQ(Count(printed, "\"aggro range\""), c.reported ? 1 : 0) << printed;

        // Written as the level saver writes it, and read back to the same range.
        std::ostringstream out;
        t.WriteJson(out, true, true);
        const std::string expected =
            c.aggroRange == 2000
                ? ",\n\t\t\t\"Target\": {\n\t\t\t}"
                : ",\n\t\t\t\"Target\": {\n\t\t\t\t\"aggro range\": " + std::to_string(c.aggroRange) + "\n\t\t\t}";
        EXPECT_EQ(out.str(), expected);
        Target back;
        // The block starts with a comma because it follows other output; dropping that and adding
        // braces makes it a complete JSON object.
        back.ReadJson(ParseJson("{" + out.str().substr(1) + "}")["Target"]);
        EXPECT_EQ(back.aggroRange, c.aggroRange);
    }
    // Without the flags the block is one line; reading a block without the key keeps what was there.
    Target plain;
    plain.aggroRange = 700;
    std::ostringstream flat;
    plain.WriteJson(flat, false, false);
    EXPECT_EQ(flat.str(), ",\"Target\": {\"aggro range\": 700}");
    // Since the default is left out on writing, reading such a block over a changed Target does
    // not bring 2000 back; that takes a fresh Target.
    plain.ReadJson(ParseJson("{}"));
    EXPECT_EQ(plain.aggroRange, 700);
}

TEST_F(CombatTest, ClonesCopyTheirFields)
{
    Target t;
    t.ammo = 2;
    t.chasing = true;
    t.cooldownTimer = 0.3f;
    auto copy = t.Clone();
    EXPECT_EQ(static_cast<Target*>(copy.get())->ammo, 2);
    EXPECT_TRUE(static_cast<Target*>(copy.get())->chasing);
    EXPECT_EQ(static_cast<Target*>(copy.get())->cooldownTimer, 0.3f);
    EnemyShooter shooter;
    shooter.damage = 3;
    EXPECT_EQ(static_cast<EnemyShooter*>(shooter.Clone().get())->damage, 3);
    Shield shield;
    shield.value = 5.0f;
    // Shield is the exception here: its clone starts at 100 whatever the source holds.
    EXPECT_EQ(static_cast<Shield*>(shield.Clone().get())->value, 100.0f);
    EnemySwing swing;
    GameObject wielder;
    swing.wielder = &wielder;
    // The clone points at the same wielder; the object itself is not duplicated.
    EXPECT_EQ(static_cast<EnemySwing*>(swing.Clone().get())->wielder, &wielder);
    // The archetypes carry them under their file keys.
    EXPECT_NE(ArchetypeTable[ObjectType::Sword].Find<Swing>(), nullptr);
    EXPECT_NE(ArchetypeTable[ObjectType::EnemySword].Find<EnemySwing>(), nullptr);
    EXPECT_NE(ArchetypeTable[ObjectType::EnemyBullet].Find<EnemyShooter>(), nullptr);
    EXPECT_NE(ArchetypeTable[ObjectType::Bullet].Find<Shooter>(), nullptr);
    EXPECT_NE(ArchetypeTable[ObjectType::Shield].Find<Shield>(), nullptr);
}

}  // namespace
