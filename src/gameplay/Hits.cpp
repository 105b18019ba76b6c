/*
 * Turns physics contacts into game results: damage, deaths, score, drops, sounds and effects.
 * RegisterContactHandlers puts the handlers into ContactFunctions, and each contact then arrives
 * as a pair of objects whose order depends on the handler. Hits on enemies and bosses pass through
 * LiveAI, then HitEnemy or HitBoss, which change health and AI state. For ordinary enemies the
 * returned HitResult tells the handler whether to pay out the kill. The handlers share the score,
 * the live enemy count and the power-up state with the rest of the game.
 */
#include "gameplay/Hits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/Sound.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "gameplay/AI.h"
#include "gameplay/Combat.h"
#include "gameplay/Effects.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/Collision.h"
#include "physics/CollisionTables.h"
#include "ui/Hud.h"

namespace {

constexpr int kBossTypeId = ObjectType::Boss + 1;

void PlaySound(GameObject* object)
{
    if (Sound* sound = object ? object->Find<Sound>() : nullptr)
        sound->Play_Sound();
}

// The enemy's AI when it has a behaviour to take the hit.
AI* LiveAI(GameObject* object)
{
    AI* ai = object ? object->Find<AI>() : nullptr;
    return ai && ai->behaviour ? ai : nullptr;
}

Vector PositionOf(const GameObject* object)
{
    const Transform* transform = object ? object->Find<Transform>() : nullptr;
    // An object without a Transform counts as standing at the origin, so callers need no check of
    // their own.
    return transform ? transform->position : Vector(0.0f, 0.0f, 1.0f);
}

// Six frames and four rows make CreateVfx start at cell 0, 6, 12 or 18, one row of the 3072 sheet
// holding six cells of 512.
void BulletImpact(GameObject* bullet) { CreateVfx(bullet, TextureSlot::VfxBulletImpact, 1.0f, 6, 4, 3072, 512); }

void DropPickup(GameObject* enemy, int textureId)
{
    GameObject* pickup = CreateObject(ObjectType::PickUp);
    if (!pickup)
        return;
    // The texture is more than looks: OnPickup reads it to decide which weapon the player gets.
    pickup->textureId = textureId;
    if (Transform* transform = pickup->Find<Transform>())
        transform->position = PositionOf(enemy);
}

// About half of all kills explode: the parity of the frame length in hundredths of a millisecond decides.
void MaybeExplode(GameObject* enemy)
{
    // A frame of 16.665 ms truncates to 1666, which is even and explodes; 16.675 ms gives 1667 and
    // does not.
    if (static_cast<long long>(renderer.frameTimeMs * 100.0) % 2 != 0)
        return;
    if (Sound* sound = enemy->Find<Sound>())
        sound->Play_Sound("event:/SFX/Explosion", false);
    CreateVfx(enemy, TextureSlot::VfxExplosion, 2.0f, 14, 5, 7168, 512);
}

enum class HitResult { None, Hurt, Killed };

// Shared by the bullet and the sword on an ordinary enemy. The kill pays out once per enemy: one whose
// behaviour left state 3 (a melee patrol goes straight back to 0) is not killed again by later hits.
HitResult HitEnemy(AI& ai, GameObject* enemy, int damage)
{
    AI_base& behaviour = *ai.behaviour;
    // Health is tested before the damage comes off, so the hit that empties it still only hurts
    // and the next one kills. With health 3 and sword damage 2 it goes 3, 1, -1, and the third hit
    // returns Killed. While health is left, a hit during the hurt state costs nothing.
    if (behaviour.health > 0) {
        if (ai.state == AIState::Hurt)
            return HitResult::None;
        ai.state = AIState::Hurt;
        behaviour.health -= damage;
        PlaySound(enemy);
        return HitResult::Hurt;
    }
    if (ai.state == AIState::Death || ai.killPaid)
        return HitResult::None;
    ai.state = AIState::Death;
    ai.killPaid = true;
    return HitResult::Killed;
}

// The boss handlers from the hit lock on; damage 1 for a bullet, 2 for the sword.
void HitBoss(AI& ai, int damage)
{
    AI_base& behaviour = *ai.behaviour;
    // As with ordinary enemies, the blow that empties the health does not kill; a later one,
    // landing once hitLock is off, sets Death. An entrance shields him only while he has health
    // left.
    if (behaviour.health > 0) {
        if (behaviour.hitLock || ai.state == AIState::Entrance)
            return;
        behaviour.hurt = true;
        // Only standing or chasing does a hit send him into his hurt state; mid-spell, mid-warp or dormant
        // he takes the damage and goes on.
        using namespace AIState;
        const int s = ai.state;
        if (s != Attack && s != Death && s != Hurt && s != Warp && s != Dormant)
            ai.state = Hurt;
    } else {
        if (ai.state == AIState::Death || behaviour.hitLock)
            return;
        ai.state = AIState::Death;
    }
    // Reached only by hits that counted. The lock makes further contacts bounce off until it is
    // cleared outside this function, and the timer restarts from zero with each counted hit.
    behaviour.hitLock = true;
    behaviour.health -= damage;
    behaviour.hitTimer = 0.0f;
}

bool Queued(const GameObject* object)
{
    for (const GameObject* queued : Pool.killList)
        if (queued == object)
            return true;
    return false;
}

}  // namespace

void LaunchProjectile(GameObject* object, float speed, float x, float y, float w, float dx, float dy, float dz)
{
    if (!object)
        return;
    if (Transform* transform = object->Find<Transform>()) {
        transform->position = Vector(x, y, w);
        transform->rotation = FacingRotation(dx, dy);
    }
    // The direction is scaled as given, so it must be unit length for speed to be the real speed:
    // (0.6, 0.8, 0) at 1000 gives (600, 800, 0).
    if (Collision* collision = object->Find<Collision>())
        collision->velocity = Vector(dx * speed, dy * speed, dz * speed);
}

void OnTouchHurtsPlayer(GameObject*, GameObject*) { DamagePlayer(1); }

void OnEnemyBulletHitsPlayer(GameObject* bullet, GameObject*)
{
    // A bullet without its damage hurts nobody, but it still ends.
    if (const EnemyShooter* shooter = bullet->Find<EnemyShooter>())
        DamagePlayer(shooter->damage);
    CreateVfx(bullet, TextureSlot::VfxEnemyBulletImpact, 1.0f, 6, 3, 3072, 512);
    DestroyObject(bullet);
}

void OnBulletHitsEnemy(GameObject* bullet, GameObject* enemy)
{
    // Without a behaviour to take the hit the handler leaves at once, and the bullet is not
    // destroyed here.
    AI* ai = LiveAI(enemy);
    if (!ai)
        return;
    const Vector at = PositionOf(enemy);
    if (ParticleEmitter* sparks = BurstAt(ExplosionSparks, at.x, at.y)) {
        Vector v(0.0f, 0.0f, 0.0f);
        // The physics body's velocity is preferred over the component's own when there is a body.
        // The sparks then point along the bullet's flight.
        if (const Collision* collision = bullet->Find<Collision>())
            v = collision->body ? Vector(collision->body->velocity) : collision->velocity;
        SetEmitterDirection(sparks, std::atan2(v.y, v.x));
    }
    // The impact effect still reads the bullet's Transform after this call, so the order relies on
    // destroyed objects staying readable until the kill list is worked off. The bullet ends even
    // when HitEnemy ignores the hit.
    DestroyObject(bullet);
    BulletImpact(bullet);

    if (HitEnemy(*ai, enemy, 1) != HitResult::Killed)
        return;
    // HitEnemy plays the sound only for a hurt, so the kill plays it here.
    PlaySound(enemy);
    Score += 50;
    // Roughly half the kills drop something, and a third of those drops are spread shots: about 1
    // in 6 kills gives spread and 1 in 3 gives single.
    if (std::rand() % 2 == 0)
        DropPickup(enemy, std::rand() % 3 == 2 ? TextureSlot::PickupSpreadShot : TextureSlot::PickupSingleShot);
    MaybeExplode(enemy);
    CreateVfx(enemy, TextureSlot::VfxRemainsShot, 1.0f, 9, 1, 768, 256);
    --LiveEnemyCount;
}

void OnSwordHitsEnemy(GameObject* sword, GameObject* enemy)
{
    AI* ai = LiveAI(enemy);
    if (!ai)
        return;
    const Vector at = PositionOf(enemy);
    // The sparks fly from the sword towards the enemy, since the line between the two positions
    // stands in for a flight direction: a sword at (0, 0) and an enemy at (50, 50) give pi/4.
    if (ParticleEmitter* sparks = BurstAt(ExplosionSparks, at.x, at.y)) {
        const Vector from = PositionOf(sword);
        SetEmitterDirection(sparks, std::atan2(at.y - from.y, at.x - from.x));
    }
    if (HitEnemy(*ai, enemy, 2) != HitResult::Killed)
        return;
    CreateVfx(enemy, TextureSlot::VfxRemainsSlash, 1.0f, 9, 1, 768, 256);
    PlaySound(enemy);
    Score += 75;
    // Unlike a bullet kill, the two pickups are equally likely here, about 1 in 4 kills each.
    if (std::rand() % 2 == 0)
        DropPickup(enemy, std::rand() % 2 == 0 ? TextureSlot::PickupSingleShot : TextureSlot::PickupSpreadShot);
    if (enemy->typeId != kBossTypeId)
        MaybeExplode(enemy);
    --LiveEnemyCount;
}

// The boss comes first here, while the sword handler below gets him second; swapping the two would
// look for the AI on the bullet. The bullet is used up even when the hit lock or his entrance
// makes HitBoss ignore it.
void OnBulletHitsBoss(GameObject* boss, GameObject* bullet)
{
    AI* ai = LiveAI(boss);
    if (!ai)
        return;
    DestroyObject(bullet);
    BulletImpact(bullet);
    HitBoss(*ai, 1);
}

void OnSwordHitsBoss(GameObject*, GameObject* boss)
{
    if (AI* ai = LiveAI(boss))
        HitBoss(*ai, 2);
}

void OnBulletHitsWall(GameObject* bullet, GameObject*)
{
    // Only bullets that carry a sound end on walls.
    Sound* sound = bullet->Find<Sound>();
    if (!sound)
        return;
    sound->Play_Sound();
    // Five rows here, so the effect can start at cell 0, 6, 12, 18 or 24.
    CreateVfx(bullet, TextureSlot::VfxBulletImpact, 1.0f, 6, 5, 3072, 512);
    DestroyObject(bullet);
}

void OnEnemyBulletHitsWall(GameObject* bullet, GameObject*)
{
    Sound* sound = bullet->Find<Sound>();
    if (!sound)
        return;
    sound->Play_Sound();
    CreateVfx(bullet, TextureSlot::VfxEnemyBulletImpact, 1.0f, 6, 3, 3072, 512);
    DestroyObject(bullet);
}

void OnPickup(GameObject*, GameObject* pickup)
{
    // Each touch arrives from both bodies; the first call takes it.
    if (Queued(pickup))
        return;
    Log::Verbose("picked up powerup\n");
    const Vector at = PositionOf(pickup);
    BurstAt(PowerupBurst, at.x, at.y);
    PlaySound(pickup);
    if (pickup->textureId == TextureSlot::PickupSpreadShot) {
        // Ammo is set, not added: a pickup taken with 7 shots left gives 10, not 17.
        PowerUpAmmo = 10;
        SetPowerUpIcon(PowerUp::SpreadShot);
        PowerUpWeapon = PowerUp::SpreadShot;
    } else {
        // Every texture other than the spread shot's lands here and counts as a single shot.
        PowerUpAmmo = 20;
        SetPowerUpIcon(PowerUp::SingleShot);
        PowerUpWeapon = PowerUp::SingleShot;
    }
    DestroyObject(pickup);
}

void RegisterContactHandlers()
{
    // Plain assignments, so calling this again changes nothing.
    ContactFunctions.OnTouchHurtsPlayer = OnTouchHurtsPlayer;
    ContactFunctions.OnBulletHitsEnemy = OnBulletHitsEnemy;
    ContactFunctions.OnSwordHitsEnemy = OnSwordHitsEnemy;
    ContactFunctions.OnEnemyBulletHitsPlayer = OnEnemyBulletHitsPlayer;
    ContactFunctions.OnBulletHitsWall = OnBulletHitsWall;
    ContactFunctions.OnEnemyBulletHitsWall = OnEnemyBulletHitsWall;
    ContactFunctions.OnPickup = OnPickup;
    ContactFunctions.OnSwordHitsBoss = OnSwordHitsBoss;
    ContactFunctions.OnBulletHitsBoss = OnBulletHitsBoss;
}
