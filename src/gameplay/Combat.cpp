/*
 * Makes enemies chase, strike and shoot, and handles the swords that they and the knight swing.
 * Target measures the distance to the player each frame, holds an attack's first pose while it
 * winds up, and only then has the helpers at the end create the sword or bullet. A swung sword
 * lives as long as its wielder's sword animation, so that animation has to be set before the sword
 * is created. While a Custom behaviour has the enemy hurt or dying, Target stands aside.
 */
#include "gameplay/Combat.h"

#include <cmath>
#include <ostream>
#include <string>

#include <json/json.h>

#include "audio/Sound.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/AI.h"
#include "gameplay/Effects.h"
#include "gameplay/Hits.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/JsonRead.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"

namespace {

// An enemy backs away from a dead knight within kBackOffRange, strikes within kStrikeReach and shoots
// from kShotRange on.
constexpr int kBackOffRange = 200;
constexpr int kStrikeReach = 100;
constexpr int kShotRange = 500;

float FrameSeconds() { return static_cast<float>(renderer.frameTimeMs * 0.001); }

void SetAnimation(Animation& animation, int index)
{
    animation.currentAnimation = index;
    animation.currentFrame = 0;
}

// (x, y) scaled to length 1; a zero vector stays zero.
void Normalise(float& x, float& y)
{
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
}

void PlaySound(GameObject* object)
{
    if (Sound* sound = object ? object->Find<Sound>() : nullptr)
        sound->Play_Sound();
}

// A Custom enemy's behaviour owns it while it is hurt or dying; Target waits.
bool HeldByBehaviour(const GameObject* owner)
{
    const AI* ai = owner->Find<AI>();
    // A behaviour must exist: without one AI::Update returns at once, so no behaviour would move
    // the state on from Hurt and Target would keep waiting.
    return ai && ai->behaviour && (ai->state == AIState::Death || ai->state == AIState::Hurt);
}

}  // namespace

// ---- Target ----

void Target::Update()
{
    Animation* anim = owner ? owner->Find<Animation>() : nullptr;
    Transform* own = owner ? owner->Find<Transform>() : nullptr;
    const Transform* player = PlayerTransform();
    if (!anim || !own || !player)
        return;
    if (anim->currentAnimation == CharacterAnimation::Death)
        return;
    if (HeldByBehaviour(owner)) {
        // A hit breaks off the attack that was winding up: no strike or shot is left to go off later.
        meleePending = false;
        rangedPending = false;
        windUpTimer = 0.0f;
        canMove = true;
        return;
    }
    // Cleared every frame before the shot test, so the cooldown block further down, which sets it
    // again, never lets an enemy shoot in this level.
    if (currentState == StateId::SimpleHallway)
        rangedReady = false;

    const float dt = FrameSeconds();
    cooldownTimer += dt;
    // 0 means that no wind-up is running. An attack adds the first dt itself when it begins, and
    // from then on this line carries the timer.
    if (windUpTimer > 0.0f)
        windUpTimer += dt;

    directionX = player->position.x - own->position.x;
    directionY = player->position.y - own->position.y;
    // Cut to whole units: 100.9 becomes 100 and still counts as within strike reach.
    distance = static_cast<int>(std::sqrt(directionX * directionX + directionY * directionY));
    Normalise(directionX, directionY);
    const float step = static_cast<float>(moveSpeed) * dt;

    const Animation* playerAnim = PlayerAnimation();
    if (playerAnim && playerAnim->currentAnimation == CharacterAnimation::Death) {
        // At 200 units or more Idle is set again each frame, which holds it on frame 0. The return
        // below keeps any attack from starting or going off against a dead knight.
        if (distance < kBackOffRange) {
            if (anim->currentAnimation != CharacterAnimation::Walk)
                SetAnimation(*anim, CharacterAnimation::Walk);
            own->position.x -= directionX * step;
            own->position.y -= directionY * step;
        } else {
            SetAnimation(*anim, CharacterAnimation::Idle);
        }
        return;
    }

    // A chase starts within aggroRange but ends only beyond leashRange, so a distance between the
    // two leaves chasing as it was and the enemy does not flicker in and out of it.
    if (chasing && distance <= leashRange) {
        if (anim->currentAnimation != CharacterAnimation::Sword && anim->currentAnimation != CharacterAnimation::Shot &&
            canMove) {
            own->position.x += directionX * step;
            own->position.y += directionY * step;
        }
        if (distance <= kStrikeReach && anim->currentAnimation != CharacterAnimation::Sword && meleeReady && hasMelee) {
            canMove = false;
            SetAnimation(*anim, CharacterAnimation::Sword);
            // With the frame at 0 and finished set, the pose is held through the wind-up; clearing
            // finished at the strike lets the swing play.
            anim->finished = true;
            meleePending = true;
            // Only one attack may be pending, since both share windUpTimer.
            rangedPending = false;
            windUpTimer += dt;
        } else if (distance >= kShotRange && anim->currentAnimation != CharacterAnimation::Shot && rangedReady &&
                   hasRanged) {
            canMove = false;
            SetAnimation(*anim, CharacterAnimation::Shot);
            anim->finished = true;
            rangedPending = true;
            meleePending = false;
            windUpTimer += dt;
        }
    } else if (distance > leashRange) {
        chasing = false;
        SetAnimation(*anim, CharacterAnimation::Idle);
    } else if (!chasing && distance <= aggroRange) {
        chasing = true;
        SetAnimation(*anim, CharacterAnimation::Walk);
    }

    // Runs on its own clock, not from the last attack, so an enemy can be ready again anywhere
    // from almost at once to a full cooldown after a strike.
    if (cooldownTimer >= cooldown) {
        meleeReady = true;
        rangedReady = true;
        cooldownTimer = 0.0f;
    }

    if (windUpTimer > windUp && meleePending) {
        SwingEnemySword(owner);
        anim->finished = false;
        meleeReady = false;
        canMove = true;
        windUpTimer = 0.0f;
        meleePending = false;
    } else if (anim->currentAnimation == CharacterAnimation::Idle && !meleePending) {
        SetAnimation(*anim, CharacterAnimation::Walk);
    }

    if (windUpTimer > windUp && rangedPending) {
        FireTargetShot(owner);
        anim->finished = false;
        if (ammo > 0) {
            --ammo;
            rangedReady = false;
        } else {
            hasRanged = false;
        }
        windUpTimer = 0.0f;
        rangedPending = false;
        canMove = true;
        return;
    }
    if (anim->currentAnimation == CharacterAnimation::Idle && !rangedPending)
        SetAnimation(*anim, CharacterAnimation::Walk);
}

void MarkerComponent::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    const char* nl = newlines ? "\n" : "";
    const char* indent = tabs ? "\t\t\t" : "";
    // The key alone carries the information, so the block stays empty. The leading comma means it
    // can only follow another member of the object.
    out << "," << nl << indent << "\"" << key_ << "\": {" << nl << indent << "}";
}

std::unique_ptr<Component> Target::Clone() const
{
    auto copy = std::make_unique<Target>(*this);
    copy->owner = owner;
    return copy;
}

void Target::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    const char* nl = newlines ? "\n" : "";
    auto t = [tabs](int n) { return tabs ? std::string(n, '\t') : std::string(); };
    out << "," << nl << t(3) << "\"Target\": {" << nl;
    // Written only when it differs from the default; ReadJson keeps the value already there when
    // the key is absent.
    if (aggroRange != kDefaultAggroRange)
        out << t(4) << "\"aggro range\": " << aggroRange << nl;
    out << t(3) << "}";
}

void Target::ReadJson(const Json::Value& block)
{
    // Tested as a double before the conversion, since 2147483647 is the largest 32-bit int: 3e9
    // would not fit. A rejected value leaves the current range in place.
    if (JsonRead::OutOfRange(block, "aggro range", 0.0, 2147483647.0)) {
        Log::Error("\"Target\": \"aggro range\" %g is not a distance; %d used\n",
                   JsonRead::Double(block, "aggro range", 0.0), aggroRange);
        return;
    }
    aggroRange = JsonRead::Int(block, "aggro range", aggroRange);
}

// ---- markers ----

std::unique_ptr<Component> Shooter::Clone() const
{
    auto copy = std::make_unique<Shooter>();
    copy->owner = owner;
    return copy;
}

std::unique_ptr<Component> Shield::Clone() const
{
    auto copy = std::make_unique<Shield>();
    copy->owner = owner;
    return copy;
}

std::unique_ptr<Component> EnemyShooter::Clone() const
{
    auto copy = std::make_unique<EnemyShooter>();
    copy->damage = damage;
    copy->owner = owner;
    return copy;
}

// ---- the player's sword ----

namespace {

// The sword's place beside the knight, towards the mouse; false with no player.
bool PlaceBesidePlayer(GameObject* sword, bool turn)
{
    const Transform* player = PlayerTransform();
    Transform* own = sword ? sword->Find<Transform>() : nullptr;
    if (!player || !own)
        return false;
    const Vector aim = AimPoint();
    float x = aim.x - player->position.x;
    float y = aim.y - player->position.y;
    Normalise(x, y);
    // The sword lies 50 units from the knight towards the mouse: a knight at (100, 100) and an aim
    // at (100, 400) put it at (100, 150). With the mouse exactly on him it lies on his centre.
    own->position.x = player->position.x + 50.0f * x;
    own->position.y = player->position.y + 50.0f * y;
    if (turn)
        own->rotation = player->rotation;
    return true;
}

}  // namespace

void Swing::Update()
{
    if (!PlaceBesidePlayer(owner, true))
        return;
    // The knight must already be in his sword animation by the sword's first update, or the sword
    // goes at once.
    const Animation* anim = PlayerAnimation();
    if (!anim || anim->currentAnimation != CharacterAnimation::Sword)
        DestroyObject(owner);
}

std::unique_ptr<Component> Swing::Clone() const
{
    auto copy = std::make_unique<Swing>();
    copy->owner = owner;
    return copy;
}

void SetUpPlayerSword(GameObject* sword)
{
    PlaceBesidePlayer(sword, false);
    PlaySound(sword);
}

// ---- enemy swords and shots ----

void EnemySwing::Update()
{
    // The wielder's record may already be freed (or handed to another object): a free record, a missing
    // Animation or any animation but the sword's ends the sword.
    const Animation* anim = wielder && wielder->typeId != -1 ? wielder->Find<Animation>() : nullptr;
    if (!anim || anim->currentAnimation != CharacterAnimation::Sword) {
        wielder = nullptr;
        DestroyObject(owner);
    }
}

std::unique_ptr<Component> EnemySwing::Clone() const
{
    auto copy = std::make_unique<EnemySwing>();
    copy->wielder = wielder;
    copy->owner = owner;
    return copy;
}

void PlaceEnemySword(GameObject* sword)
{
    const EnemySwing* swing = sword ? sword->Find<EnemySwing>() : nullptr;
    const Transform* from = swing && swing->wielder ? swing->wielder->Find<Transform>() : nullptr;
    Transform* own = sword ? sword->Find<Transform>() : nullptr;
    if (!from || !own)
        return;
    // Stays (0, 0) without a player, which puts the sword on the wielder itself.
    float x = 0.0f, y = 0.0f;
    if (const Transform* player = PlayerTransform()) {
        x = player->position.x - from->position.x;
        y = player->position.y - from->position.y;
        Normalise(x, y);
    }
    own->position.x = from->position.x + 50.0f * x;
    own->position.y = from->position.y + 50.0f * y;
    own->position.z = from->position.z;
    PlaySound(sword);
}

GameObject* SwingEnemySword(GameObject* wielder)
{
    GameObject* sword = CreateObject(ObjectType::EnemySword);
    if (!sword)
        return nullptr;
    if (auto* swing = static_cast<EnemySwing*>(sword->GetComponent(ComponentType::EnemySwing))) {
        // Set before placing, because PlaceEnemySword starts from the wielder's position and
        // returns early without one.
        swing->wielder = wielder;
        PlaceEnemySword(sword);
    }
    return sword;
}

GameObject* FireTargetShot(GameObject* shooter)
{
    const Transform* player = PlayerTransform();
    const Transform* own = shooter ? shooter->Find<Transform>() : nullptr;
    if (!player || !own)
        return nullptr;
    GameObject* bullet = CreateObject(ObjectType::EnemyBullet);
    if (!bullet)
        return nullptr;
    const float r = own->rotation;
    // The local point (1, 2) x 50 turned by r: at r = 0 the bullet starts at (50, 100) from the
    // shooter, and after a quarter turn at (-100, 50).
    const float sx = own->position.x + 50.0f * (std::cos(r) - 2.0f * std::sin(r));
    const float sy = own->position.y + 50.0f * (std::sin(r) + 2.0f * std::cos(r));
    // Aimed from the bullet's starting point and not the shooter's centre, so its line runs
    // through the player.
    float dx = player->position.x - sx;
    float dy = player->position.y - sy;
    Normalise(dx, dy);
    const float dz = player->position.z - own->position.z;
    LaunchProjectile(bullet, 1000.0f, sx, sy, 1.0f, dx, dy, dz);
    PlaySound(bullet);
    CreateVfx(bullet, TextureSlot::VfxEnemyMuzzleFlash, 1.0f, 7, 5, 3585, 512);
    return bullet;
}
