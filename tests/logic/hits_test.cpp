// Projectiles and the contact handlers: damage, kills paid once, bosses' hit lock, walls and pickups.
#include <cmath>
#include <cstdlib>

#include "framework/Log.h"
#include "gameplay/AI.h"
#include "gameplay/Combat.h"
#include "gameplay/Hits.h"
#include "gameplay_test_support.h"
#include "objects/TextureSlots.h"
#include "physics/Collision.h"
#include "physics/CollisionTables.h"
#include "physics/World.h"
#include "tessark/WorldQueries.h"

namespace {

// The contact handlers are called directly with a pair of objects, so a test decides which bodies
// touch, in which order and how often. Results are read from the enemy's AI state and health, the
// kill list and the score globals.
class HitsTest : public GameplayTest {
protected:
    // An archetype enemy with a behaviour of the given kind.
    GameObject* Enemy(std::unique_ptr<AI_base> behaviour, float x = 300.0f, float y = 0.0f)
    {
        GameObject* enemy = At(ObjectType::Enemy, x, y);
        // The behaviour is moved in, so the AI component owns it from here on; tests reach it
        // through the component afterwards.
        enemy->Get<AI>()->SetBehaviour(std::move(behaviour));
        return enemy;
    }
    // A bullet that hits is queued for destruction, so tests make a new one for each shot.
    GameObject* Bullet() { return At(ObjectType::Bullet, 0.0f, 0.0f); }
    static AI* AIOf(GameObject* o) { return o->Find<AI>(); }
};

TEST_F(HitsTest, LaunchPlacesTurnsAndSpeedsTheProjectile)
{
    GameObject* bullet = Bullet();
    // The direction is (0, -1, 0.5) and the speed 2000. Each component is multiplied by the speed,
    // which gives the velocity (0, -2000, 1000) expected below.
    LaunchProjectile(bullet, 2000.0f, 10.0f, 20.0f, 1.0f, 0.0f, -1.0f, 0.5f);
    const Transform* t = bullet->Find<Transform>();
    EXPECT_EQ(t->position, Vector(10.0f, 20.0f, 1.0f));
    // For straight down, atan2(-1, 0) is -1.570796; with a full turn added it is 4.712389. Less a
    // quarter turn, the projectile ends up at about 3.1416.
    EXPECT_NEAR(t->rotation, 4.712389f - 1.570795f, 1e-4);  // straight down: atan2 wraps, not atan
    EXPECT_EQ(bullet->Find<Collision>()->velocity, Vector(0.0f, -2000.0f, 1000.0f));
    LaunchProjectile(nullptr, 1.0f, 0, 0, 0, 1, 0, 0);  // nothing to launch: nothing happens
}

TEST_F(HitsTest, BulletsHurtThenKillOnTheHitThatFindsNoHealth)
{
    GameObject* enemy = Enemy(std::make_unique<custom>());
    AI* ai = AIOf(enemy);
    // Counts the one enemy as alive, so the kill at the end must bring this to exactly 0.
    LiveEnemyCount = 1;
    for (int hit = 1; hit <= 3; ++hit) {
        GameObject* bullet = Bullet();
        OnBulletHitsEnemy(bullet, enemy);
        EXPECT_TRUE(Queued(bullet)) << hit;
        EXPECT_EQ(ai->state, AIState::Hurt) << hit;
        // The behaviour starts with 3 health, so the three hits leave 2, 1 and 0. Reaching 0 does
        // not kill: the state is still Hurt after the third hit.
        EXPECT_EQ(ai->behaviour->health, 3 - hit) << hit;
        // A hurt enemy with health left takes no bullet damage, but the bullet still ends.
        if (hit < 3) {
            // The enemy is still in its Hurt state from the first bullet. The extra shot is
            // skipped after the third hit because no health is left then.
            GameObject* second = Bullet();
            OnBulletHitsEnemy(second, enemy);
            EXPECT_TRUE(Queued(second));
            EXPECT_EQ(ai->behaviour->health, 3 - hit) << hit;
        }
        ai->state = AIState::Rest;  // the hurt animation ended
    }
    EXPECT_EQ(Score, 0);
    // Three bullets that did damage and two that met a hurt enemy make five impacts: a bullet
    // leaves its effect even when it takes no health.
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxBulletImpact), 5);
    OnBulletHitsEnemy(Bullet(), enemy);  // the fourth bullet kills
    EXPECT_EQ(ai->state, AIState::Death);
    // A bullet kill pays 50. The sword kills in the next test pay 75 each.
    EXPECT_EQ(Score, 50);
    EXPECT_EQ(LiveEnemyCount, 0);
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxRemainsShot), 1);  // the remains
    // Whether a power-up drops is left to chance, so only the upper limit of one is certain.
    EXPECT_LE(CountLive(ObjectType::PickUp), 1);
}

TEST_F(HitsTest, AKillPaysOnceEvenWhenTheBehaviourLeavesItsDeathState)
{
    // A melee enemy at no health goes back to patrolling after each killing hit.
    GameObject* patrol = Enemy(std::make_unique<melee>());
    GameObject* dying = Enemy(std::make_unique<custom>(), -300.0f);
    // Both enemies start at 0 health, so the first hit on each is already the killing one.
    AIOf(patrol)->behaviour->health = 0;
    AIOf(dying)->behaviour->health = 0;
    LiveEnemyCount = 2;
    for (int i = 0; i < 5; ++i) {
        OnSwordHitsEnemy(At(ObjectType::Sword, 0, 0), patrol);
        OnBulletHitsEnemy(Bullet(), patrol);
        OnSwordHitsEnemy(At(ObjectType::Sword, 0, 0), dying);
        // Leaving the death state by hand means the state no longer tells that this enemy was
        // killed. A payout that relied on the state alone would be repeated in each of the five
        // rounds.
        AIOf(patrol)->state = AIState::Rest;
    }
    // One sword kill for each enemy. The bullets that hit the patrolling enemy afterwards add
    // nothing, and the live count stops at 0 instead of going negative.
    EXPECT_EQ(Score, 75 + 75);
    EXPECT_EQ(LiveEnemyCount, 0);
    EXPECT_LE(CountLive(ObjectType::PickUp), 2);
    // The remains match the weapon that killed: two from the sword and none from the later
    // bullets.
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxRemainsSlash), 2);  // one sword-kill remains each
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxRemainsShot), 0);
}

TEST_F(HitsTest, SwordTakesTwoAndStaysAndStrikesAgainAfterTheHurt)
{
    GameObject* enemy = Enemy(std::make_unique<custom>());
    enemy->Get<AI>()->behaviour->health = 5;
    GameObject* sword = At(ObjectType::Sword, 0, 0);
    // The first strike takes 5 to 3 and leaves the enemy hurt. The repeated contact finds that
    // state and takes nothing.
    OnSwordHitsEnemy(sword, enemy);
    OnSwordHitsEnemy(sword, enemy);  // the same touch from the other body
    EXPECT_EQ(AIOf(enemy)->behaviour->health, 3);
    // Unlike a bullet, the sword is not used up by a hit and leaves no bullet impact.
    EXPECT_FALSE(Queued(sword));
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxBulletImpact), 0);
    AIOf(enemy)->state = AIState::Rest;
    // With the hurt over, the same sword counts again: 3 - 2 = 1.
    OnSwordHitsEnemy(sword, enemy);
    EXPECT_EQ(AIOf(enemy)->behaviour->health, 1);
}

TEST_F(HitsTest, DropsAreEvenChancesOfTheTwoPowerUps)
{
    int drops = 0, spread = 0, single = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        GameObject* enemy = Enemy(std::make_unique<custom>(), 120.0f, 40.0f);
        AIOf(enemy)->behaviour->health = 0;
        // Pickups from earlier rounds stay in the pool for the checks below, so a drop is seen as
        // the difference in the count.
        const int before = CountLive(ObjectType::PickUp);
        // Seeding right before the kill makes each round repeatable with the same C library.
        std::srand(seed);
        OnSwordHitsEnemy(At(ObjectType::Sword, 0, 0), enemy);
        drops += CountLive(ObjectType::PickUp) - before;
        FlushDestroyedObjects();
        // The dead enemy is removed by hand, and the flush makes the removal take effect before
        // the next round.
        DestroyObject(enemy);
        FlushDestroyedObjects();
    }
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& o = Pool.records[i];
        // The typeId is one above the archetype index.
        if (o.typeId != ObjectType::PickUp + 1)
            continue;
        // Drops appear where the enemy stood, which is why it was placed away from the origin.
        EXPECT_EQ(o.Find<Transform>()->position, Vector(120.0f, 40.0f, 1.0f));
        // A comparison adds 1 when it is true and 0 otherwise, so this counts the pickups with
        // that picture.
        spread += o.textureId == TextureSlot::PickupSpreadShot;
        single += o.textureId == TextureSlot::PickupSingleShot;
    }
    // The limits are wide because rand gives different sequences on different C libraries: 11 to
    // 49 drops out of 60 pass.
    EXPECT_GT(drops, 10);
    EXPECT_LT(drops, 50);
    // Each drop must show one of the two known pictures; a third kind would make the sum fall
    // short.
    EXPECT_EQ(spread + single, drops);
    EXPECT_GT(spread, 0);
    EXPECT_GT(single, 0);
}

TEST_F(HitsTest, EnemiesWithoutABehaviourAreNotHit)
{
    GameObject* enemy = At(ObjectType::Enemy, 0, 0);
    // This enemy has an AI component but no behaviour, so there is no health to take. The bare
    // object further down has no AI component at all.
    enemy->Get<AI>()->SetBehaviour(nullptr);
    GameObject* bullet = Bullet();
    OnBulletHitsEnemy(bullet, enemy);
    OnSwordHitsEnemy(At(ObjectType::Sword, 0, 0), enemy);
    // The handler gives up before it ends the bullet, so the bullet flies on.
    EXPECT_FALSE(Queued(bullet));
    GameObject* bare = At(ObjectType::BGO, 0, 0);
    OnBulletHitsEnemy(bullet, bare);
    // The argument order differs: the bullet handler takes the boss first, the sword handler takes
    // the weapon first.
    OnBulletHitsBoss(bare, bullet);
    OnSwordHitsBoss(bullet, bare);
    EXPECT_FALSE(Queued(bullet));
    EXPECT_EQ(Score, 0);
}

TEST_F(HitsTest, BossesTakeAtMostOneHitWhileLocked)
{
    GameObject* boss = Enemy(std::make_unique<custom>());
    AI* ai = AIOf(boss);
    ai->behaviour->health = 60;
    OnBulletHitsBoss(boss, Bullet());
    // The second bullet finds the lock set by the first, so health goes from 60 to 59 and no
    // further.
    OnBulletHitsBoss(boss, Bullet());
    EXPECT_EQ(ai->behaviour->health, 59);
    EXPECT_TRUE(ai->behaviour->hitLock);
    EXPECT_TRUE(ai->behaviour->hurt);
    EXPECT_EQ(ai->state, AIState::Hurt);
    EXPECT_EQ(ai->behaviour->hitTimer, 0.0f);
    // Only the lock is lifted; the state is still Hurt. The sword then takes two, 59 to 57, so for
    // a boss the lock and not the Hurt state decides whether a hit counts.
    ai->behaviour->hitLock = false;
    OnSwordHitsBoss(At(ObjectType::Sword, 0, 0), boss);
    EXPECT_EQ(ai->behaviour->health, 57);

    // States that a hurt does not interrupt, and the entrance, which takes nothing.
    struct Case {
        // States 0, 1 and 8 turn into 4, the hurt. States 2, 6 and 7 lose the same one health but
        // carry on with what they were doing. State 5 keeps both its state and its 57 health.
        int state, expectState, expectHealth;
    } cases[] = {{0, 4, 56}, {1, 4, 56}, {2, 2, 56}, {6, 6, 56}, {7, 7, 56}, {8, 4, 56}, {5, 5, 57}};
    for (const Case& c : cases) {
        // Health and lock are set again for each case, since the hit before has changed them.
        ai->behaviour->health = 57;
        ai->behaviour->hitLock = false;
        ai->state = c.state;
        OnBulletHitsBoss(boss, Bullet());
        EXPECT_EQ(ai->state, c.expectState) << c.state;
        EXPECT_EQ(ai->behaviour->health, c.expectHealth) << c.state;
    }
    // At 0 the next unlocked hit kills; the boss handlers never score.
    ai->behaviour->health = 0;
    ai->behaviour->hitLock = false;
    ai->state = AIState::Move;
    OnSwordHitsBoss(At(ObjectType::Sword, 0, 0), boss);
    EXPECT_EQ(ai->state, AIState::Death);
    EXPECT_EQ(Score, 0);
}

TEST_F(HitsTest, EnemyBulletsHurtThePlayerAndAlwaysEnd)
{
    MakePlayer();
    struct Case {
        const char* name;
        bool hurtLock, shooter;
        int expectHealth;
    } cases[] = {
        {"hit", false, true, 8}, {"during the hurt lock", true, true, 10}, {"without its damage", false, false, 10}};
    for (const Case& c : cases) {
        PlayerHealth = 10;
        // Set for every case, so a lock left behind by an earlier hit cannot decide a later one.
        PlayerHurtLock = c.hurtLock;
        GameObject* bullet = At(ObjectType::EnemyBullet, 0, 0);
        // The damage is carried by the bullet's EnemyShooter component: 10 - 2 = 8. With the
        // component removed there is nothing to subtract, and health stays at 10.
        bullet->Find<EnemyShooter>()->damage = 2;
        if (!c.shooter)
            bullet->RemoveComponent(ComponentType::EnemyShooter);
        OnEnemyBulletHitsPlayer(bullet, PlayerObject);
        EXPECT_EQ(PlayerHealth, c.expectHealth) << c.name;
        EXPECT_TRUE(Queued(bullet)) << c.name;
    }
    // One impact for each of the three cases, including the two that did no damage.
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxEnemyBulletImpact), 3);
}

TEST_F(HitsTest, WallsEndOnlyBulletsThatCarryASound)
{
    GameObject* wall = At(ObjectType::BGOCollidable, 0, 0);
    GameObject* bullet = Bullet();
    GameObject* enemyBullet = At(ObjectType::EnemyBullet, 0, 0);
    GameObject* silent = Bullet();
    // The wall handler acts only on a bullet with a Sound component. Without one it neither ends
    // the bullet nor creates an impact, so the counts below stay at one each.
    silent->RemoveComponent(ComponentType::Sound);
    OnBulletHitsWall(bullet, wall);
    OnEnemyBulletHitsWall(enemyBullet, wall);
    OnBulletHitsWall(silent, wall);
    EXPECT_TRUE(Queued(bullet));
    EXPECT_TRUE(Queued(enemyBullet));
    EXPECT_FALSE(Queued(silent));
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxBulletImpact), 1);
    EXPECT_EQ(CountLiveTexture(TextureSlot::VfxEnemyBulletImpact), 1);
}

TEST_F(HitsTest, PickupsGrantTheirWeaponOnce)
{
    Log::SetVerbose(true);  // reads progress lines
    MakePlayer();
    struct Case {
        int textureId, weapon, ammo;
    } cases[] = {{TextureSlot::PickupSingleShot, PowerUp::SingleShot, 20},
                 {TextureSlot::PickupSpreadShot, PowerUp::SpreadShot, 10},
                 {5, PowerUp::SingleShot, 20}};  // any other picture gives the single shot
    for (const Case& c : cases) {
        DestroyObject(At(ObjectType::BGO, 0, 0));  // other objects already queued change nothing
        GameObject* pickup = At(ObjectType::PickUp, 0, 0);
        pickup->textureId = c.textureId;
        // Some ammo is left over on purpose: the pickup replaces it, so the single shot gives 20
        // and not 23.
        PowerUpAmmo = 3;
        StdoutCapture capture;
        OnPickup(PlayerObject, pickup);
        EXPECT_EQ(PowerUpWeapon, c.weapon) << c.textureId;
        EXPECT_EQ(PowerUpAmmo, c.ammo) << c.textureId;
        EXPECT_TRUE(Queued(pickup));
        // Lowered to 1 so that a second grant would be visible. The pickup is already queued by
        // now, and the repeated contact must leave the ammo alone.
        PowerUpAmmo = 1;
        OnPickup(PlayerObject, pickup);  // the same touch from the other body
        EXPECT_EQ(PowerUpAmmo, 1) << c.textureId;
        // The capture spans both contacts, so a single progress line shows that the second one
        // returned early.
        EXPECT_EQ(Count(capture.End(), "picked up powerup\n"), 1);
    }
}

TEST_F(HitsTest, ContactFunctionsAreTheHandlers)
{
    // Collisions reach the handlers through this table of function pointers, so an entry that
    // points to the wrong handler would go unnoticed by tests that call the handlers directly.
    EXPECT_EQ(ContactFunctions.OnTouchHurtsPlayer, &OnTouchHurtsPlayer);
    EXPECT_EQ(ContactFunctions.OnBulletHitsEnemy, &OnBulletHitsEnemy);
    EXPECT_EQ(ContactFunctions.OnSwordHitsEnemy, &OnSwordHitsEnemy);
    EXPECT_EQ(ContactFunctions.OnEnemyBulletHitsPlayer, &OnEnemyBulletHitsPlayer);
    EXPECT_EQ(ContactFunctions.OnBulletHitsWall, &OnBulletHitsWall);
    EXPECT_EQ(ContactFunctions.OnEnemyBulletHitsWall, &OnEnemyBulletHitsWall);
    EXPECT_EQ(ContactFunctions.OnPickup, &OnPickup);
    EXPECT_EQ(ContactFunctions.OnSwordHitsBoss, &OnSwordHitsBoss);
    EXPECT_EQ(ContactFunctions.OnBulletHitsBoss, &OnBulletHitsBoss);
    // And the archetypes' bodies sit in the groups that lead to them; a template's own body stays out of
    // the world (it would stand at the origin), the objects made from it take part.
    struct Case {
        int archetype, group;
    } cases[] = {{ObjectType::Player, CollisionGroup::Player},
                 {ObjectType::Enemy, CollisionGroup::Enemy},
                 {ObjectType::Bullet, CollisionGroup::Bullet},
                 {ObjectType::Sword, CollisionGroup::Sword},
                 {ObjectType::EnemyBullet, CollisionGroup::EnemyBullet},
                 {ObjectType::EnemySword, CollisionGroup::EnemySword},
                 {ObjectType::BGOCollidable, CollisionGroup::BGOCollidable},
                 {ObjectType::PickUp, CollisionGroup::Pickups},
                 {ObjectType::Boss, CollisionGroup::Boss}};
    for (const Case& c : cases) {
        // Reads the template in the archetype table itself; the object made from it is looked at
        // further down.
        const Collision* collision = ArchetypeTable[c.archetype].Find<Collision>();
        ASSERT_NE(collision, nullptr) << c.archetype;
        ASSERT_NE(collision->body, nullptr) << c.archetype;
        EXPECT_EQ(collision->body->mask, c.group) << c.archetype;
        EXPECT_FALSE(collision->body->enabled) << c.archetype;
        // Template and object must agree on the group, and only the enabled flag differs between
        // them.
        const Collision* made = CreateObject(c.archetype)->Find<Collision>();
        ASSERT_NE(made, nullptr) << c.archetype;
        EXPECT_TRUE(made->body->enabled) << c.archetype;
        EXPECT_EQ(made->body->mask, c.group) << c.archetype;
    }
}

TEST_F(HitsTest, TemplateBodiesStandInNobodysWay)
{
    // Every template with a body sits at the origin; a shot straight through it must find nothing there.
    const Tessark::RaycastHit hit =
        Tessark::Raycast(Tessark::Vector(-500.0f, 0.0f, 0.0f), Tessark::Vector(1000.0f, 0.0f, 0.0f));
    EXPECT_EQ(hit.body, nullptr);
    // No position is set, so the pickup stands where its template does, right in the ray's way.
    CreateObject(ObjectType::PickUp);
    // A body made now joins the broad phase with the next step.
    for (int frame = 0; frame < 2; ++frame) {
        // Objects are updated before the world steps, so the physics works with their current
        // state.
        UpdateAllObjects();
        StepWorld(1.0f / 60.0f);
    }
    const Tessark::RaycastHit blocked =
        Tessark::Raycast(Tessark::Vector(-500.0f, 0.0f, 0.0f), Tessark::Vector(1000.0f, 0.0f, 0.0f));
    EXPECT_NE(blocked.body, nullptr) << "an object made from the same template does block it";
}

}  // namespace
