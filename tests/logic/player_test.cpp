// The player's damage, recovery, death, power-ups and shots, stepped without the window.
#include <cmath>

#include "framework/Input.h"
#include "gameplay/AI.h"
#include "gameplay/Hits.h"
#include "gameplay_test_support.h"
#include "objects/TextureSlots.h"
#include "physics/Collision.h"
#include "render/Animation.h"

namespace {

// Puts a new knight into the prepared world for each case. The cases set the globals that the
// player code reads, step it with PlayerUpdate or a single call, and then look at health,
// animation and the objects created.
class PlayerTest : public GameplayTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the knight is created in the world it prepares.
        GameplayTest::SetUp();
        MakePlayer();
    }
    // Goes through PlayerObject each time, so it follows a knight made later in the case; it must
    // not be called while PlayerObject is null.
    static Animation* Anim() { return PlayerObject->Find<Animation>(); }
    static void Updates(int n)
    {
        for (int i = 0; i < n; ++i)
            PlayerUpdate();
    }
};

TEST_F(PlayerTest, AHitStartsTheHurtLockAndTheLockRefusesEverythingElse)
{
    // The lock is set inside the first call, not at the next update, so the second hit is already
    // refused: 10 - 3 = 7, not 5.
    DamagePlayer(3);
    DamagePlayer(2);  // the same frame
    EXPECT_EQ(PlayerHealth, 7);
    EXPECT_TRUE(PlayerHurtLock);
    EXPECT_EQ(Anim()->currentAnimation, CharacterAnimation::Hurt);
    // Walk is put in by hand so that a refused hit which restarted Hurt would be noticed.
    Anim()->currentAnimation = CharacterAnimation::Walk;
    DamagePlayer(1);  // during the lock: no animation change either
    EXPECT_EQ(Anim()->currentAnimation, CharacterAnimation::Walk);
    EXPECT_EQ(PlayerHealth, 7);

    // The flicker alternates the alpha every frame, and the lock ends after half a second.
    Updates(1);
    EXPECT_EQ(PlayerObject->color.a, 0.0f);
    Updates(1);
    EXPECT_EQ(PlayerObject->color.a, 1.0f);
    // This makes 31 updates in all. Odd updates of the flicker give alpha 0, so the 1 found below
    // shows that the flicker has ended and left the knight visible.
    Updates(29);
    EXPECT_FALSE(PlayerHurtLock);
    EXPECT_EQ(PlayerObject->color.a, 1.0f);
    DamagePlayer(1);
    EXPECT_EQ(PlayerHealth, 6);
}

TEST_F(PlayerTest, NoDamageWhenDeadOrInvulnerableOrWithoutAPlayer)
{
    struct Case {
        const char* name;
        bool dead, invulnerable, noPlayer;
    } cases[] = {{"dead", true, false, false}, {"invulnerable", false, true, false}, {"no player", false, false, true}};
    // Kept because the last case sets PlayerObject to null. Each row writes all three conditions,
    // so nothing carries over from the row before.
    GameObject* knight = PlayerObject;
    for (const Case& c : cases) {
        PlayerDead = c.dead;
        PlayerInvulnerable = c.invulnerable;
        PlayerObject = c.noPlayer ? nullptr : knight;
        DamagePlayer(4);
        EXPECT_EQ(PlayerHealth, 10) << c.name;
        EXPECT_FALSE(PlayerHurtLock) << c.name;
    }
    PlayerObject = nullptr;
    PlayerAutopilotStep();  // nothing to steer: nothing happens
    PlayerControlStep();
    PlayerUpdate();
}

TEST_F(PlayerTest, RecoversAPointEveryFourSecondsAfterTheLastHit)
{
    // Quarter-second steps add up without rounding: 16 of them make exactly 4.0 s and the 17th
    // makes 4.25 s, which is what separates "past" from "reached".
    renderer.frameTimeMs = 250.0;
    DamagePlayer(2);
    Updates(16);  // exactly 4.0 s: not past it
    EXPECT_EQ(PlayerHealth, 8);
    Updates(1);
    EXPECT_EQ(PlayerHealth, 9);
    Updates(10);
    // The lock is lifted by hand so that the next hit is taken whatever time it has left.
    PlayerHurtLock = false;
    DamagePlayer(1);  // a hit resets the clock
    // Had the hit not reset the clock, 10 + 16 = 26 steps, or 6.5 s, would have brought a point
    // back by now.
    Updates(16);
    EXPECT_EQ(PlayerHealth, 8);
    Updates(1);
    EXPECT_EQ(PlayerHealth, 9);
    // Long enough for three more points, which would give 12 without the cap.
    Updates(17 * 3);
    EXPECT_EQ(PlayerHealth, 10);  // capped
}

TEST_F(PlayerTest, DiesOnceIntoSlowMotionAndTheOverlayThenTheDeathScreen)
{
    DamagePlayer(25);
    // DamagePlayer does not clamp, 10 - 25 = -15; the next PlayerUpdate notices the death and sets
    // health to 0.
    EXPECT_EQ(PlayerHealth, -15);
    Updates(1);
    EXPECT_EQ(PlayerHealth, 0);
    EXPECT_TRUE(PlayerDead);
    EXPECT_EQ(Anim()->currentAnimation, CharacterAnimation::Death);
    EXPECT_EQ(slowMotionTimer, 10.0f);
    ASSERT_NE(DeathOverlayObject, nullptr);
    EXPECT_EQ(DeathOverlayObject->textureId, TextureSlot::Black);
    EXPECT_EQ(DeathOverlayObject->layer, 5);
    EXPECT_EQ(DeathOverlayObject->color.a, 0.0f);
    EXPECT_EQ(DeathOverlayObject->Find<Transform>()->scale, Vector(200.0f, 110.25f, 0.0f));
    // Remembered so that a second overlay would show up as a different pointer.
    GameObject* overlay = DeathOverlayObject;

    // Dead: no aiming, no moving, no damage, no second overlay, no recovery.
    const float rotation = PlayerObject->Find<Transform>()->rotation;
    // The mouse is moved away and a velocity is set so that aiming or moving while dead would
    // leave a trace.
    renderer.mouseWorld = Vector(500.0f, 500.0f, 1.0f);
    PlayerObject->Find<Collision>()->velocity = Vector(300.0f, 0.0f, 0.0f);
    PlayerControlStep();
    Updates(600);
    EXPECT_EQ(PlayerObject->Find<Transform>()->rotation, rotation);
    EXPECT_EQ(PlayerObject->Find<Collision>()->velocity, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(DeathOverlayObject, overlay);
    EXPECT_EQ(PlayerHealth, 0);
    EXPECT_EQ(nextState, StateId::Tutorial);

    // The death animation's tenth-last cell starts the fade; past 0.9 the death screen is asked for.
    Anim()->currentFrame = Anim()->frameCounts[7] - 11;
    // With n cells the tenth-last has index n - 10. The frame is set to n - 11, so the single
    // Advance below steps onto it and triggers the fade.
    renderer.frameTimeMs = 40.0;
    Anim()->accumulator = 0.0f;
    Anim()->Advance();
    EXPECT_EQ(overlay->fadeTime, 1.0f);
    // Alpha is set past the 0.9 limit directly instead of waiting for the fade to get there.
    overlay->color.a = 0.95f;
    Updates(1);
    EXPECT_EQ(nextState, StateId::Death);

    // A new knight starts clean.
    MakePlayer();
    EXPECT_FALSE(PlayerDead);
    EXPECT_EQ(DeathOverlayObject, nullptr);
}

TEST_F(PlayerTest, AimsTheSpriteUpAxisAtTheMouse)
{
    PlayerObject->Find<Transform>()->position = Vector(100.0f, 100.0f, 1.0f);
    // Rotation 0 faces +y and positive angles turn left. A mouse at (300, 100) is 200 to the right
    // of the knight, a quarter turn clockwise, so -1.570795. Straight down is expected as plus pi,
    // not minus pi.
    struct Case {
        float mx, my, rotation;
    } cases[] = {{100, 300, 0.0f}, {300, 100, -1.570795f}, {100, -100, 3.14159f}, {-100, 100, 1.570795f}};
    for (const Case& c : cases) {
        renderer.mouseWorld = Vector(c.mx, c.my, 1.0f);
        PlayerUpdate();
        EXPECT_NEAR(PlayerObject->Find<Transform>()->rotation, c.rotation, 1e-4) << c.mx << "," << c.my;
    }
}

TEST_F(PlayerTest, PowerUpsFireOnlyWithAmmoAndNotDuringTheSwordOrDeath)
{
    renderer.mouseWorld = Vector(0.0f, 500.0f, 1.0f);
    using namespace CharacterAnimation;
    // A spread shot makes five bullets but costs one round. Refused rows must leave ammo and
    // animation as they were.
    struct Case {
        const char* name;
        int weapon, ammo, animation;
        int expectBullets, expectAmmo, expectAnimation;
    } cases[] = {
        {"single", PowerUp::SingleShot, 3, Idle, 1, 2, Shot},
        {"spread", PowerUp::SpreadShot, 3, Walk, 5, 2, Shot},
        {"no weapon", PowerUp::None, 3, Idle, 0, 3, Idle},
        {"no ammo", PowerUp::SingleShot, 0, Walk, 0, 0, Walk},
        {"during the sword", PowerUp::SingleShot, 3, Sword, 0, 3, Sword},
        {"dying", PowerUp::SingleShot, 3, Death, 0, 3, Death},
    };
    for (const Case& c : cases) {
        // Bullets from earlier rows are still live, so each row counts only the difference.
        const int before = CountLive(ObjectType::Bullet);
        PowerUpWeapon = c.weapon;
        PowerUpAmmo = c.ammo;
        Anim()->currentAnimation = c.animation;
        UsePowerUp(Anim());
        EXPECT_EQ(CountLive(ObjectType::Bullet) - before, c.expectBullets) << c.name;
        EXPECT_EQ(PowerUpAmmo, c.expectAmmo) << c.name;
        EXPECT_EQ(Anim()->currentAnimation, c.expectAnimation) << c.name;
    }
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxPlayerMuzzleFlash), 2);  // one muzzle flash per firing
}

TEST_F(PlayerTest, SingleShotLeavesTheRightHandTowardsTheMouse)
{
    PlayerObject->Find<Transform>()->position = Vector(0.0f, 0.0f, 1.0f);
    renderer.mouseWorld = Vector(0.0f, 400.0f, 1.0f);
    FireSingleShot();
    GameObject* bullet = nullptr;
    // Stored type ids are one higher than the ObjectType value, hence the + 1.
    for (int i = 0; i < Pool.liveCount; ++i)
        if (Pool.records[i].typeId == ObjectType::Bullet + 1)
            bullet = &Pool.records[i];
    ASSERT_NE(bullet, nullptr);
    // Facing +y, the local point (25, -25) lies 25 ahead and 25 to the right.
    EXPECT_NEAR(bullet->Find<Transform>()->position.x, 25.0f, 1e-3);
    EXPECT_NEAR(bullet->Find<Transform>()->position.y, 25.0f, 1e-3);
    EXPECT_NEAR(bullet->Find<Collision>()->velocity.y, 2000.0f, 1e-2);
    EXPECT_NEAR(bullet->Find<Collision>()->velocity.x, 0.0f, 1e-2);
}

TEST_F(PlayerTest, SpreadShotIsAFanFromFifteenLeftToNineRight)
{
    // Aiming along +x makes each bullet's angle equal to its offset from the aim.
    renderer.mouseWorld = Vector(1000.0f, 0.0f, 1.0f);
    FireSpreadShot();
    std::vector<float> angles;
    for (int i = 0; i < Pool.liveCount; ++i)
        if (Pool.records[i].typeId == ObjectType::Bullet + 1) {
            const Vector v = Pool.records[i].Find<Collision>()->velocity;
            angles.push_back(std::atan2(v.y, v.x) * 180.0f / 3.14159265f);
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 2000.0f, 0.1f);
            EXPECT_EQ(v.z, 0.0f);
        }
    ASSERT_EQ(angles.size(), 5u);
    // Neighbours are 6 degrees apart, so the middle bullet flies at 3 degrees and the fan leans
    // left. The order also matters: bullets are read in pool order, leftmost first.
    const float expected[] = {15, 9, 3, -3, -9};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(angles[i], expected[i], 1e-3) << i;
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxPlayerMuzzleFlash), 1);
}

TEST_F(PlayerTest, AutopilotActsOnlyWhenSwitchedOn)
{
    renderer.frameTimeMs = 100.0;
    // Three seconds of steps with the autopilot off must leave no trace.
    for (int i = 0; i < 30; ++i)
        PlayerAutopilotStep();
    EXPECT_EQ(PlayerObject->Find<Collision>()->velocity, Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(CountLive(ObjectType::Sword), 0);

    PlayerAutopilot = true;
    PowerUpWeapon = PowerUp::SingleShot;
    // Latched over the whole run, since moving and attacking need not fall in the same step.
    bool moved = false, acted = false;
    for (int i = 0; i < 200; ++i) {
        PlayerAutopilotStep();
        const Vector v = PlayerObject->Find<Collision>()->velocity;
        moved = moved || std::fabs(v.x) == 500.0f || std::fabs(v.y) == 500.0f;
        acted = acted || CountLive(ObjectType::Sword) > 0 || CountLive(ObjectType::Bullet) > 0;
        // Nothing here plays animations to their end, so a sword or shot would otherwise stay
        // current and could hold back later actions.
        Anim()->currentAnimation = CharacterAnimation::Idle;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(acted);
}

}  // namespace
