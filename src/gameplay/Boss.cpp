/*
 * Drives the wizard's fight: every frame Decide picks a state from the distance to the player, a
 * few timers and the animation in play, and Act runs that state's operation. The animation is the
 * clock between the two: an operation starts a one-shot sheet, recognises it on later frames by
 * its animation number, and Decide moves on when the loop animation is back. Spells are armed when
 * their sheet starts and let go at a set frame of it. BossDead and WarpedIn are globals that
 * outlive the wizard, so ResetBossState has to clear them between fights.
 */
#include "gameplay/Boss.h"

#include <cmath>
#include <cstdlib>

#include "gameplay/Combat.h"
#include "gameplay/EnemyKit.h"
#include "gameplay/Hits.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/Function.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/Collision.h"
#include "physics/WorldQueries.h"
#include "render/Animation.h"

bool BossDead = false;
bool WarpedIn = false;

void ResetBossState()
{
    BossDead = false;
    WarpedIn = false;
}

namespace {

// Sheet variants and their textures.
constexpr int kFireballVariant = SheetVariant::WizardFireball;
constexpr int kHurtVariant = SheetVariant::WizardHurt;
constexpr int kWalkVariant = SheetVariant::WizardWalk;
constexpr int kWarpOutVariant = SheetVariant::WizardWarpOut;
constexpr int kWarpInVariant = SheetVariant::WizardWarpIn;
constexpr int kLightningVariant = SheetVariant::WizardLightning;
constexpr int kDeathVariant = SheetVariant::WizardDeath;
constexpr int kEntranceVariant = SheetVariant::WizardEntrance;
constexpr int kWalkTexture = TextureSlot::WizardWalkSheet;
constexpr int kFireballTexture = TextureSlot::WizardFireballSheet;
constexpr int kHurtTexture = TextureSlot::WizardHurtSheet;
constexpr int kWarpOutTexture = TextureSlot::WizardWarpOutSheet;
constexpr int kWarpInTexture = TextureSlot::WizardWarpInSheet;
constexpr int kLightningTexture = TextureSlot::WizardLightningSheet;
constexpr int kEntranceTexture = TextureSlot::WizardEntranceSheet;
constexpr int kDeathTexture = TextureSlot::WizardDeathSheet;
constexpr int kMove = kOnceAnimation;  // every variant but the walk loop plays as it

constexpr int kFireball = 1;
constexpr int kLightning = 2;

// Compared with squared distances, which saves a square root: a player 700 away gives 490000, past
// lightning and within fireball reach.
constexpr float kLightningRangeSquared = 250000.0f;  // 500 units
constexpr float kFireballRangeSquared = 1000000.0f;  // 1000
constexpr float kCloseRangeSquared = 160000.0f;      // 400
constexpr float kCloseTimeToWarp = 3.0f;
constexpr float kWarpDistance = 500.0f;

const char* const kHurtEvent = "event:/Boss/Wizard_Hurt";
const char* const kEntranceEvent = "event:/Boss/Wizard_Entrance";
const char* const kFireballEvent = "event:/Boss/Wizard_Fireball";
const char* const kLightningEvent = "event:/Boss/Wizard_Lightning";
const char* const kWarpOutEvent = "event:/Boss/Wizard_Warp_Out";
const char* const kWarpInEvent = "event:/Boss/Wizard_Warp_In";
const char* const kDeathEvent = "event:/Boss/Wizard_Death";
const char* const kShockwaveEvent = "event:/Boss/Wizard_Shockwave";

// The wizard's sheets face his local -y axis.
void FacePlayer(Transform* self) { TurnToPlayer(self, -1.570795f); }

void MoveEffectTo(GameObject* effect, const Vector& position)
{
    if (Transform* transform = effect ? effect->Find<Transform>() : nullptr)
        transform->position = position;
}

float BodyRadius(GameObject* object)
{
    const Collision* collision = object->Find<Collision>();
    return collision && collision->body ? collision->body->radius : 0.0f;
}

}  // namespace

GameObject* CastFireball(GameObject* wizard)
{
    const Transform* self = wizard->Find<Transform>();
    const Transform* player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    if (!self || !player)
        return nullptr;
    GameObject* fireball = CreateObject(ObjectType::EnemyBullet);
    if (!fireball)
        return nullptr;
    fireball->textureId = TextureSlot::WizardFireball;
    if (Transform* transform = fireball->Find<Transform>())
        transform->scale = Vector(2.5f, 3.7f, 0.0f);
    if (Collision* collision = fireball->Find<Collision>()) {
        collision->EnsureBody();
        collision->body->radius = 18.0f;
        collision->offset.x = -0.01f;
        collision->offset.y = 0.17f;
        collision->rot = 0.0f;
    }
    // From the staff: the local point (0.175, 2.15) x 50 of the reversed sprite.
    const float phi = self->rotation + 3.14159f;
    // With rotation 0 the half turn gives c = -1 and s near 0, so the fireball starts at about
    // (-8.75, -107.5) from his centre: ahead of him, since he faces -y.
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    const float x = self->position.x + 50.0f * (0.175f * c - 2.15f * s);
    const float y = self->position.y + 50.0f * (0.175f * s + 2.15f * c);
    const Vector aim = UnitTowards(Vector(x, y, 0.0f), player->position);
    LaunchProjectile(fireball, 500.0f, x, y, 1.0f, aim.x, aim.y, player->position.z - self->position.z);
    return fireball;
}

GameObject* CastLightning(GameObject* wizard)
{
    const Transform* self = wizard->Find<Transform>();
    if (!self)
        return nullptr;
    GameObject* bolt = CreateObject(ObjectType::EnemySword);
    if (!bolt)
        return nullptr;
    // The bolt outlives the cast, so it must not follow the wielder's sword animation.
    bolt->RemoveComponent(ComponentType::EnemySwing);
    if (Function* function = static_cast<Function*>(bolt->GetComponent(ComponentType::Function)))
        function->callback = FlashAndExpire;
    bolt->textureId = TextureSlot::WizardLightningBoltA;
    if (Collision* collision = bolt->Find<Collision>()) {
        SetPolygonCollider(*collision, "TriangleMesh");
        collision->offset.x = 0.075f;
        collision->offset.y = -0.15f;
        collision->scale = Vector(1.25f, 1.32f, 1.0f);
        collision->rot = 0.0f;
    }
    if (Transform* transform = bolt->Find<Transform>()) {
        transform->scale = Vector(1.75f, 7.5f, 0.0f);
        const float r = self->rotation;
        const float c = std::cos(r);
        const float s = std::sin(r);
        // Facing: his local -y axis in the world.
        Vector facing(-self->worldMatrix.m[0][1], -self->worldMatrix.m[1][1], 0.0f);
        // Scaling to length 1 takes the sprite's scale out, so 370 below is a distance in world
        // units.
        facing = UnitTowards(Vector(0.0f, 0.0f, 0.0f), facing);
        transform->position = self->position;
        // This is (-33, -33) in his own axes, turned by r, plus 370 units ahead. At r = 0, facing
        // (0, -1), the bolt is placed at (-33, -403) from him.
        transform->position.x += -33.0f * c + 33.0f * s + 370.0f * facing.x;
        transform->position.y += -33.0f * s - 33.0f * c + 370.0f * facing.y;
        transform->rotation = r;
    }
    return bolt;
}

void boss::Decide(int& state, AI& ai)
{
    const float dt = FrameSeconds();
    stateTimer += dt;
    attackTimer += dt;
    EnemyView view;
    // view.animation is used unchecked below, so a true result from Take has to mean that it is
    // set. A false one leaves the state as it was and the hurt sound waiting.
    if (!view.Take(ai.owner))
        return;
    const float d2 = view.distanceSquared;
    const Animation* animation = view.animation;
    switch (state) {
    case AIState::Rest: state = AIState::Move; break;
    case AIState::Move:
        if (attackTimer > attackCooldown) {
            if (d2 < kLightningRangeSquared) {
                state = AIState::Attack;
                attackKind = kLightning;
            } else if (d2 < kFireballRangeSquared) {
                state = AIState::Attack;
                attackKind = kFireball;
            }
        }
        // Comes after the spell choice and can override it. closeTimer is not cleared when the
        // player steps away, so two visits of 1.6 seconds within 400 add up to 3.2 and trigger the
        // teleport.
        if (d2 < kCloseRangeSquared) {
            closeTimer += dt;
            if (closeTimer > kCloseTimeToWarp)
                state = AIState::Warp;
        }
        break;
    case AIState::Attack:
    case AIState::Entrance:
        // Act starts the one-shot sheet in the same frame the state is entered, so finding the
        // loop on a later frame means that the sheet has ended, or never began because the player
        // is dead.
        if (animation->currentAnimation == kLoopAnimation)
            state = AIState::Rest;
        break;
    case AIState::Death: break;
    case AIState::Hurt:
        // Hurt is written from outside, perhaps while the walk loop is playing. The texture test
        // keeps the state until State4 has shown the hurt sheet; the loop test alone would end it
        // at once.
        if (animation->currentAnimation == kLoopAnimation && ai.owner->textureId == kHurtTexture)
            state = AIState::Rest;
        break;
    case AIState::Warp:
        if (animation->currentAnimation == kLoopAnimation) {
            // A teleport does not clear attackTimer, so a cast it put off, or one that came due
            // meanwhile, follows on landing as a fireball, whatever the distance.
            if (attackTimer > attackCooldown) {
                state = AIState::Attack;
                attackKind = kFireball;
            } else {
                state = AIState::Rest;
            }
        }
        break;
    case AIState::Dormant:
        if (d2 < wakeRange * wakeRange)
            state = AIState::Entrance;
        break;
    default: state = AIState::Rest; break;
    }
    if (hurt) {
        PlayEvent(ai.owner, kHurtEvent);
        hurt = false;
    }
}

void boss::Act(int state, GameObject* owner)
{
    // The base version stops at state 4, so the whole switch is repeated here to reach states 5 to
    // 7.
    switch (state) {
    case AIState::Rest: State0(owner); break;
    case AIState::Move: State1(owner); break;
    case AIState::Attack: State2(owner); break;
    case AIState::Death: State3(owner); break;
    case AIState::Hurt: State4(owner); break;
    case AIState::Entrance: State5(owner); break;
    case AIState::Warp: State6(owner); break;
    case AIState::Dormant: State7(owner); break;
    default: break;
    }
}

std::unique_ptr<AI_base> boss::Clone() const { return std::make_unique<boss>(*this); }

void boss::State0(GameObject* owner)
{
    StopMoving(owner);
    Animation* animation = owner->Find<Animation>();
    if (animation && animation->currentAnimation != kLoopAnimation)
        ShowSheet(owner, animation, kWalkVariant, kWalkTexture, kLoopAnimation);
}

void boss::State1(GameObject* owner)
{
    Animation* animation = owner->Find<Animation>();
    Transform* self = owner->Find<Transform>();
    const Transform* player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    if (!animation || !self || !player)
        return;
    owner->textureId = kWalkTexture;
    if (animation->variant != kWalkVariant)
        ShowSheet(owner, animation, kWalkVariant, kWalkTexture, kLoopAnimation);
    FacePlayer(self);
    const Vector u = UnitTowards(self->position, player->position);
    SetVelocity(owner, walkSpeed * u.x, walkSpeed * u.y);
}

void boss::State2(GameObject* owner)
{
    // Cleared on every attack frame, so the 4 second cooldown counts from the end of the cast.
    attackTimer = 0.0f;
    StopMoving(owner);
    Animation* animation = owner->Find<Animation>();
    Transform* self = owner->Find<Transform>();
    if (!animation || !self)
        return;
    if (attackKind == kFireball) {
        FacePlayer(self);
        // Only the first frame of the cast finds kMove not yet playing, so the sheet starts and
        // the spell is armed once.
        if (animation->currentAnimation != kMove) {
            ShowSheet(owner, animation, kFireballVariant, kFireballTexture, kMove);
            fireballArmed = true;
        }
        // Tested with > so that the cast still happens if cell 31 itself is never seen; the armed
        // flag keeps the later cells from casting again.
        if (fireballArmed && animation->currentFrame > 30) {
            PlayEvent(owner, kFireballEvent);
            fireballArmed = false;
            CastFireball(owner);
        }
    } else if (attackKind == kLightning) {
        // FacePlayer is not called in this branch: he keeps the direction he had when the cast
        // began, so the player can step out of the bolt's line, while a fireball is aimed at the
        // moment it leaves.
        if (animation->currentAnimation != kMove) {
            ShowSheet(owner, animation, kLightningVariant, kLightningTexture, kMove);
            PlayEvent(owner, kLightningEvent);
            lightningArmed = true;
        }
        if (lightningArmed && animation->currentFrame > 35) {
            lightningArmed = false;
            CastLightning(owner);
        }
    }
}

void boss::State3(GameObject* owner)
{
    ReleaseBody(owner);
    Animation* animation = owner->Find<Animation>();
    if (!animation)
        return;
    // The death begins once per wizard, even if an earlier level left the boss-dead flag set.
    if (!deathStarted) {
        deathStarted = true;
        PlayEvent(owner, kDeathEvent);
        PlayEvent(owner, kShockwaveEvent);
        BossDead = true;
        ShowSheet(owner, animation, kDeathVariant, kDeathTexture, kMove);
        portalPlaced = false;
    }
    CountKill();
    if (animation->currentAnimation == kMove && !portalPlaced && animation->currentFrame > 75) {
        portalPlaced = true;
        StartEffect(SwirlIn);
        if (const Transform* self = owner->Find<Transform>())
            MoveEffectTo(SwirlIn, self->position);
    }
    // The death sheet was started above with kMove, so the loop means it has ended. DestroyObject
    // stays last, because nothing may use the owner after it.
    if (animation->currentAnimation == kLoopAnimation)
        DestroyObject(owner);
}

void boss::State4(GameObject* owner)
{
    StopMoving(owner);
    Animation* animation = owner->Find<Animation>();
    // A hit in the middle of another one-shot sheet lets that sheet finish; the hurt sheet starts
    // once kMove is over.
    if (animation && animation->currentAnimation != kMove)
        ShowSheet(owner, animation, kHurtVariant, kHurtTexture, kMove);
}

void boss::State5(GameObject* owner)
{
    Animation* animation = owner->Find<Animation>();
    // kMove marks an entrance already under way. Without this return, each frame would restart the
    // sheet and create another barrier.
    if (!animation || animation->currentAnimation == kMove)
        return;
    ShowSheet(owner, animation, kEntranceVariant, kEntranceTexture, kMove);
    PlayEvent(owner, kEntranceEvent);
    // Seal the arena behind the player.
    GameObject* seal = CreateObject(ObjectType::BGOCollidable);
    if (!seal)
        return;
    seal->textureId = TextureSlot::ArenaSealBarrier;
    if (Transform* transform = seal->Find<Transform>()) {
        transform->position = Vector(920.0f, -40.0f, 1.0f);
        transform->scale = Vector(5.0f, 1.0f, 0.0f);
    }
}

void boss::State6(GameObject* owner)
{
    closeTimer = 0.0f;
    StopMoving(owner);
    Animation* animation = owner->Find<Animation>();
    Transform* self = owner->Find<Transform>();
    if (!animation || !self)
        return;
    if (animation->currentAnimation == kLoopAnimation) {
        StartEffect(SwirlIn);
        MoveEffectTo(SwirlIn, self->position);
        ShowSheet(owner, animation, kWarpOutVariant, kWarpOutTexture, kMove);
        PlayEvent(owner, kWarpOutEvent);
        WarpedIn = false;
        // Land short of the first obstacle in a random direction, by his radius and a tenth of the way.
        const float a = static_cast<float>(std::rand());
        // The random integer is used directly as radians: cos and sin wrap it to some direction on
        // the circle, and v reaches 500 units that way.
        const Vector v(kWarpDistance * std::cos(a), kWarpDistance * std::sin(a), 0.0f);
        const RayHit hit = CastRay(self->position, v);
        // With t = 0.5 and a radius of 50 the share is 0.45 - 0.1 = 0.35, a jump of 175 units; t =
        // 1 gives 0.8, or 400 units.
        const float share = 0.9f * hit.t - BodyRadius(owner) / kWarpDistance;
        warpOffset = Vector(v.x * share, v.y * share, 0.0f);
        StartEffect(SwirlOut);
        MoveEffectTo(SwirlOut, self->position + warpOffset);
    }
    // No call here selects the warp-in variant, so this waits until the animation has moved on to
    // it. WarpedIn then lets the offset be added once; a second pass would carry him past the spot
    // SwirlOut marks.
    if (animation->currentAnimation == kMove && animation->variant == kWarpInVariant && !WarpedIn) {
        WarpedIn = true;
        owner->textureId = kWarpInTexture;
        animation->Play(kMove);
        PlayEvent(owner, kWarpInEvent);
        self->position.x += warpOffset.x;
        self->position.y += warpOffset.y;
        self->position.z += warpOffset.z;
        StopEffect(SwirlIn);
        StopEffect(SwirlOut);
    }
}

void boss::State7(GameObject* owner)
{
    Animation* animation = owner->Find<Animation>();
    if (!animation)
        return;
    // Also when the object still wears another sheet, so the frozen pose is always the entrance's first cell.
    if (animation->currentAnimation != kLoopAnimation || animation->variant != kEntranceVariant) {
        ShowSheet(owner, animation, kEntranceVariant, kEntranceTexture, kLoopAnimation);
        // Stops the animation on the cell just shown; State5 starts the same variant again with
        // kMove when he wakes.
        animation->finished = true;
    }
}
