/*
 * Runs a stationary turret that alternates between guarding and firing. Decide times the attacks
 * and picks the shot, and the State methods show the matching sheet and release the projectile
 * partway through it. Every attack, hurt and death sheet plays in the same once-only animation,
 * and the return to the loop animation tells Decide or State3 that it has finished. For this to
 * work, the State method must run after Decide has changed the state and before Decide runs again.
 * SentinelHome and BossDead are globals that outlive a single sentinel.
 */
#include "gameplay/Sentinel.h"

#include <cmath>
#include <cstdio>

#include "framework/Log.h"
#include "gameplay/Boss.h"
#include "gameplay/Combat.h"
#include "gameplay/EnemyKit.h"
#include "gameplay/Hits.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "render/Animation.h"

Vector SentinelHome{0.0f, 0.0f, 0.0f};

namespace {

constexpr int kBoltVariant = SheetVariant::SentinelBolt;
constexpr int kBeamVariant = SheetVariant::SentinelBeam;
constexpr int kIdleVariant = SheetVariant::SentinelIdle;
constexpr int kHurtVariant = SheetVariant::SentinelHurt;
constexpr int kBoltTexture = TextureSlot::SentinelLightBoltSheet;
constexpr int kBeamTexture = TextureSlot::SentinelBeamSheet;
constexpr int kIdleTexture = TextureSlot::SentinelIdleSheet;
constexpr int kHurtTexture = TextureSlot::SentinelHurtSheet;
// Bolt, beam and hurt sheets share this one index, so a test against kMove says that some sheet is
// running, not which one.
constexpr int kMove = kOnceAnimation;

constexpr int kLightBolt = 1;
constexpr int kChargedBeam = 2;

const char* const kLightEvent = "event:/SFX/Sentinal_Light";
const char* const kChargeEvent = "event:/SFX/Sentinal_Chargeup";
const char* const kHurtEvent = "event:/SFX/Sentinal_Hurt";
const char* const kDeathEvent = "event:/SFX/Sentinal_Death";

// The sentinel's sheets face its local +y axis.
void FacePlayer(Transform* self) { TurnToPlayer(self, 1.570795f); }

// The muzzle: the local point (1.05, -2) x 50 of the reversed sprite.
Vector MuzzlePoint(const Transform& self)
{
    // The half turn flips both axes. At rotation 0, c is -1 and s is about 0, which puts the
    // muzzle at about (-52.5, 100) from the centre, on the +y side the sheets face.
    const float phi = self.rotation + 3.14159f;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    return Vector(self.position.x + 50.0f * (1.05f * c + 2.0f * s), self.position.y + 50.0f * (1.05f * s - 2.0f * c),
                  0.0f);
}

GameObject* MakeShot(float scaleX, float scaleY, int damage, float radius)
{
    GameObject* shot = CreateObject(ObjectType::EnemyBullet);
    if (!shot)
        return nullptr;
    if (Transform* transform = shot->Find<Transform>())
        transform->scale = Vector(scaleX, scaleY, 0.0f);
    if (EnemyShooter* shooter = shot->Get<EnemyShooter>())
        shooter->damage = damage;
    if (Collision* collision = shot->Find<Collision>()) {
        // The body has to exist before its radius can be written on the next line.
        collision->EnsureBody();
        collision->body->radius = radius;
    }
    return shot;
}

}  // namespace

GameObject* FireLightBolt(GameObject* sentinel)
{
    const Transform* self = sentinel->Find<Transform>();
    const Transform* player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    if (!self || !player)
        return nullptr;
    GameObject* bolt = MakeShot(1.5f, 1.5f, 2, 18.0f);
    if (!bolt)
        return nullptr;
    if (Collision* collision = bolt->Find<Collision>()) {
        collision->offset.x = -0.01f;
        collision->offset.y = 0.17f;
        collision->rot = 0.0f;
    }
    const Vector from = MuzzlePoint(*self);
    // The aim is taken at the moment of release, from the muzzle to where the player is then.
    const Vector aim = UnitTowards(from, player->position);
    LaunchProjectile(bolt, 1000.0f, from.x, from.y, 1.0f, aim.x, aim.y, player->position.z - self->position.z);
    return bolt;
}

// Needs no player: the beam follows the sentinel's own facing. That is read from the second column
// of the world matrix, and UnitTowards from the origin reduces it to a direction.
GameObject* FireChargedBeam(GameObject* sentinel)
{
    const Transform* self = sentinel->Find<Transform>();
    if (!self)
        return nullptr;
    GameObject* beam = MakeShot(2.0f, 1.0f, 3, 38.0f);
    if (!beam)
        return nullptr;
    beam->textureId = TextureSlot::SentinelChargedBeam;
    // Where the sentinel faced when the charge began: its local +y axis, which the charge does not turn.
    const Vector facing =
        UnitTowards(Vector(0.0f, 0.0f, 0.0f), Vector(self->worldMatrix.m[0][1], self->worldMatrix.m[1][1], 0.0f));
    const Vector from = MuzzlePoint(*self);
    LaunchProjectile(beam, 1700.0f, from.x, from.y, 1.0f, facing.x, facing.y, 0.0f);
    // Adds a quarter turn to the rotation as LaunchProjectile leaves it, so this stays after the
    // launch.
    if (Transform* transform = beam->Find<Transform>())
        transform->rotation += 1.57079f;
    return beam;
}

void sentinal::Decide(int& state, AI& ai)
{
    const float dt = FrameSeconds();
    stateTimer += dt;
    attackTimer += dt;
    EnemyView view;
    if (!view.Take(ai.owner))
        return;
    switch (state) {
    case AIState::Rest:
        // Refreshed on every resting frame, including the one that starts an attack, so the
        // position restored afterwards is the last one held on guard.
        SentinelHome = view.self->position;
        if (attackTimer > attackCooldown) {
            state = AIState::Attack;
            // The counter is read before it grows: 0 gives the beam, 1 and 2 give bolts, 3 gives
            // the beam again.
            attackKind = attackCounter % 3 == 0 ? kChargedBeam : kLightBolt;
            ++attackCounter;
        }
        break;
    case AIState::Attack:
        // On the frame that starts an attack the loop animation is still showing. State2 must
        // replace it before the next Decide, or the attack would end here without firing.
        if (view.animation->currentAnimation == kLoopAnimation) {
            view.self->position = SentinelHome;
            state = AIState::Rest;
        }
        break;
    // Decide offers no way out of death; State3 finishes it by destroying the object.
    case AIState::Death: break;
    case AIState::Hurt:
        if (view.animation->currentAnimation == kLoopAnimation) {
            Log::Verbose("asdf\n");
            // With the flag still up, the hurt sheet has yet to be shown for this hit. Staying in
            // the state lets State4 start it, instead of dropping back to guard at once.
            if (!hurt) {
                ShowSheet(ai.owner, view.animation, kIdleVariant, kIdleTexture, kLoopAnimation);
                state = AIState::Rest;
            }
        }
        break;
    default: state = AIState::Rest; break;
    }
    // Comes after the switch because the Hurt case must see the flag before it is cleared. The
    // sound plays in any state, so a hit can be heard during an attack without interrupting it.
    if (hurt) {
        PlayEvent(ai.owner, kHurtEvent);
        hurt = false;
    }
}

std::unique_ptr<AI_base> sentinal::Clone() const { return std::make_unique<sentinal>(*this); }

void sentinal::State0(GameObject* owner)
{
    StopMoving(owner);
    Transform* self = owner->Find<Transform>();
    Animation* animation = owner->Find<Animation>();
    if (self)
        FacePlayer(self);
    owner->textureId = kIdleTexture;
    // Also when the object still wears another sheet (a fresh "Enemy" turned sentinel).
    if (animation && (animation->currentAnimation != kLoopAnimation || animation->variant != kIdleVariant))
        ShowSheet(owner, animation, kIdleVariant, kIdleTexture, kLoopAnimation);
}

void sentinal::State1(GameObject*) { }

void sentinal::State2(GameObject* owner)
{
    // Held at 0 for the whole attack, so the four seconds count from its end, not its start.
    attackTimer = 0.0f;
    StopMoving(owner);
    Transform* self = owner->Find<Transform>();
    Animation* animation = owner->Find<Animation>();
    if (!self || !animation)
        return;
    if (attackKind == kLightBolt) {
        FacePlayer(self);
        if (animation->currentAnimation != kMove) {
            ShowSheet(owner, animation, kBoltVariant, kBoltTexture, kMove);
            PlayEvent(owner, kLightEvent);
            fired = false;
        }
        // Greater-than together with the flag fires exactly once even if frames are skipped: a
        // jump from 49 to 52 still releases the bolt.
        if (!fired && animation->currentFrame > 50) {
            fired = true;
            FireLightBolt(owner);
        }
    } else if (attackKind == kChargedBeam) {
        // Unlike the bolt, this branch never turns the sentinel, so the beam leaves in the
        // direction held since the charge began.
        if (animation->currentAnimation != kMove) {
            ShowSheet(owner, animation, kBeamVariant, kBeamTexture, kMove);
            PlayEvent(owner, kChargeEvent);
            fired = false;
        }
        if (!fired && animation->currentFrame > 75) {
            fired = true;
            FireChargedBeam(owner);
        }
    }
}

void sentinal::State3(GameObject* owner)
{
    ReleaseBody(owner);
    Animation* animation = owner->Find<Animation>();
    if (!animation)
        return;
    // The death begins once per sentinel, even if an earlier run left the boss-dead flag set.
    if (!deathStarted) {
        deathStarted = true;
        BossDead = true;
        PlayEvent(owner, kDeathEvent);
        ShowSheet(owner, animation, kHurtVariant, kHurtTexture, kMove);
    }
    // The kill counts only once the death has played out.
    if (animation->currentAnimation == kLoopAnimation) {
        DestroyObject(owner);
        CountKill();
    }
}

void sentinal::State4(GameObject* owner)
{
    StopMoving(owner);
    Animation* animation = owner->Find<Animation>();
    // A once-only sheet that is already running, an attack's included, is not cut short or
    // restarted.
    if (animation && animation->currentAnimation != kMove) {
        ShowSheet(owner, animation, kHurtVariant, kHurtTexture, kMove);
        hurt = false;
    }
}
