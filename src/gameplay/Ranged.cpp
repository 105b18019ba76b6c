/*
 * Drives two kinds of shooting enemy on top of shared gunner code. For each enemy, Decide turns
 * the distance to the player, a cooldown and the animation now playing into a state number and an
 * attackKind, and the State methods act on those by moving, turning, animating and attacking. The
 * animation is also the return signal: an attack or hurt state lasts until Decide sees the idle
 * animation again. Both kinds chase along waypoints from FindPathTo and release bullets through
 * FireEnemyShot, which can be called on its own.
 */
#include "gameplay/Ranged.h"

#include <cmath>
#include <cstdio>

#include "audio/Sound.h"
#include "framework/Log.h"
#include "gameplay/Combat.h"
#include "gameplay/Effects.h"
#include "gameplay/EnemyKit.h"
#include "gameplay/Hits.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "physics/WorldQueries.h"
#include "render/Animation.h"

namespace {

// Enemy animation set indices.
constexpr int kIdle = CharacterAnimation::Idle;
constexpr int kWalk = CharacterAnimation::Walk;
constexpr int kSword = CharacterAnimation::Sword;
constexpr int kShot = CharacterAnimation::Shot;
constexpr int kHurt = CharacterAnimation::Hurt;
constexpr int kDeath = CharacterAnimation::Death;

constexpr float kShotSpeed = 1000.0f;
// Ranges are stored squared so they compare directly with a squared distance, without a square
// root: 500 * 500 = 250000.
constexpr float kShotRangeSquared = 250000.0f;    // shots only from beyond 500 units
constexpr float kSwordRangeSquared = 10000.0f;    // the sword within 100
constexpr float kWaypointReachedSquared = 25.0f;  // the mixed enemy's waypoints count as reached within 5
constexpr float kWaypointSkipSquared = 5.0f;      // the ranged enemy looks past waypoints nearer than sqrt 5

}  // namespace

GameObject* FireEnemyShot(GameObject* shooter)
{
    Transform* self = shooter ? shooter->Find<Transform>() : nullptr;
    const Transform* player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    if (!self || !player)
        return nullptr;
    // Created only after both transforms are known, so an early return leaves no stray bullet
    // behind. The shooter is not turned if creation fails.
    GameObject* bullet = CreateObject(ObjectType::EnemyBullet);
    if (!bullet)
        return nullptr;

    const float r = FacingRotation(player->position.x - self->position.x, player->position.y - self->position.y);
    self->rotation = r;
    // The muzzle sits at the local point (50, 100) of the turned sprite.
    const float c = std::cos(r);
    const float s = std::sin(r);
    // This is (50, 100) rotated by r and added to the centre. At r = 0 the muzzle is 50 right and
    // 100 along +y; at a quarter turn (c = 0, s = 1) it is at (-100, 50).
    const float spawnX = self->position.x + 50.0f * (c - 2.0f * s);
    const float spawnY = self->position.y + 50.0f * (s + 2.0f * c);
    // Aimed from the muzzle, not the centre, so the flight line runs through the player. It
    // therefore differs slightly from the sprite's rotation, which was taken from the centre.
    const Vector aim = UnitTowards(Vector(spawnX, spawnY, 0.0f), player->position);

    LaunchProjectile(bullet, kShotSpeed, spawnX, spawnY, 1.0f, aim.x, aim.y, player->position.z - self->position.z);
    if (Sound* sound = bullet->Find<Sound>())
        sound->Play_Sound();
    CreateVfx(bullet, TextureSlot::VfxEnemyMuzzleFlash, 1.0f, 7, 5, 3585, 512);
    return bullet;
}

// Both timers advance before the view is taken, so a cooldown keeps running on frames that return
// false. distanceSquared is written only once the view succeeds.
bool gunner::DecideCommon(int& state, AI& ai, float& distanceSquared)
{
    const float dt = FrameSeconds();
    stateTimer += dt;
    attackTimer += dt;
    EnemyView view;
    if (!view.Take(ai.owner))
        return false;
    distanceSquared = view.distanceSquared;
    // The death animation overrides whatever state was stored, so a dying enemy cannot go on
    // chasing or attacking.
    if (view.animation->currentAnimation == kDeath && state != AIState::Death)
        state = AIState::Death;
    // Only 0 to 4 are valid. Anything else becomes Rest, and the false return puts off the next
    // decision until the following call.
    if (state > 4 || state < 0) {
        state = AIState::Rest;
        return false;
    }
    return true;
}

void gunner::WalkTowards(GameObject* owner, const Vector& from, const Vector& to) const
{
    const Vector u = UnitTowards(from, to);
    // A direction of (0.6, 0.8) at the default speed of 200 gives a velocity of (120, 160).
    const float vx = moveSpeed * u.x;
    const float vy = moveSpeed * u.y;
    SetVelocity(owner, vx, vy);
    if (Transform* transform = owner->Find<Transform>())
        transform->rotation = FacingRotation(vx, vy);
}

void gunner::State0(GameObject* owner)
{
    StopMoving(owner);
    PlayUnlessPlaying(owner->Find<Animation>(), kIdle);
}

void gunner::State3(GameObject* owner)
{
    ReleaseBody(owner);
    PlayToTheEnd(owner->Find<Animation>(), kDeath);
    CountKill();
}

// Nothing here ends the hurt state; Decide does that when it finds the idle animation.
void gunner::State4(GameObject* owner)
{
    StopMoving(owner);
    PlayToTheEnd(owner->Find<Animation>(), kHurt);
}

// --- ranged ---

void ranged::Decide(int& state, AI& ai)
{
    float d2 = 0.0f;
    if (!DecideCommon(state, ai, d2))
        return;
    const Animation* animation = ai.owner->Find<Animation>();
    switch (state) {
    case AIState::Rest:
        // The chase starts inside 2000 but is given up only beyond 5000. At 3000 a resting enemy
        // stays put while a chasing one carries on, so it does not flicker between the two at one
        // border.
        if (d2 < aggroRange * aggroRange)
            state = AIState::Move;
        break;
    case AIState::Move:
        if (d2 > leashRange * leashRange)
            state = AIState::Rest;
        // A chase that ends at the leash may still fire in the same frame.
        if (ammo >= 1 && d2 > kShotRangeSquared && attackTimer > attackCooldown) {
            state = AIState::Attack;
            attackKind = 0;
            // Reset as the attack starts, so the cooldown includes the time the attack animation
            // takes.
            attackTimer = 0.0f;
        }
        break;
    case AIState::Attack:
    case AIState::Hurt:
        if (animation->currentAnimation == kIdle)
            state = AIState::Rest;
        break;
    default: break;
    }
}

std::unique_ptr<AI_base> ranged::Clone() const
{
    auto copy = std::make_unique<ranged>(*this);
    // State1 refills the path before reading it, so the clone loses nothing by starting with an
    // empty one.
    copy->scratchPath_.clear();
    return copy;
}

void ranged::State1(GameObject* owner)
{
    PlayUnlessPlaying(owner->Find<Animation>(), kWalk);
    const Transform* self = owner->Find<Transform>();
    const Transform* player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    if (!self || !player)
        return;
    FindPathTo(self->position, player->position, scratchPath_);
    // The path always ends with the goal; skip waypoints the enemy is already standing on.
    size_t next = 0;
    auto tooClose = [&](size_t i) {
        const float dx = scratchPath_[i].x - self->position.x;
        const float dy = scratchPath_[i].y - self->position.y;
        return dx * dx + dy * dy < kWaypointSkipSquared;
    };
    // Testing next + 1 keeps the last waypoint, the goal, from being skipped, and also stops an
    // empty path from being indexed. An offset of (1, 1) gives 2 and is skipped; (1, 2) gives
    // exactly 5 and is kept.
    while (next + 1 < scratchPath_.size() && tooClose(next))
        ++next;
    const Vector to = scratchPath_.empty() ? self->position : scratchPath_[next];
    WalkTowards(owner, self->position, to);
}

void ranged::State2(GameObject* owner)
{
    StopMoving(owner);
    Animation* animation = owner->Find<Animation>();
    // The running shot animation is what limits an attack to one bullet. Decide must see idle and
    // leave the attack state before this runs again, or a second bullet would follow.
    if (!animation || animation->currentAnimation == kShot || attackKind != 0)
        return;
    animation->Play(kShot);
    FireEnemyShot(owner);
}

// --- both ---

void both::Decide(int& state, AI& ai)
{
    // Counts down in every state, not just the chase, so a chase resumed after a long pause starts
    // with a new path.
    pathTimer -= FrameSeconds();
    float d2 = 0.0f;
    if (!DecideCommon(state, ai, d2))
        return;
    const Animation* animation = ai.owner->Find<Animation>();
    switch (state) {
    case AIState::Rest:
        if (d2 < aggroRange * aggroRange)
            state = AIState::Move;
        break;
    case AIState::Move: {
        if (d2 > leashRange * leashRange)
            state = AIState::Rest;
        // Sword and shot cannot both start in one frame: their ranges do not overlap. Between 100
        // and 500 units neither does, and the enemy keeps closing in.
        if (d2 <= kSwordRangeSquared && attackTimer > attackCooldown) {
            state = AIState::Attack;
            attackKind = 0;
            attackTimer = 0.0f;
        }
        // The ray only matters when a shot could start, and it changes nothing, so it is cast only then.
        if (ammo >= 1 && d2 > kShotRangeSquared && attackTimer > attackCooldown) {
            const Transform* self = ai.owner->Find<Transform>();
            const Transform* player = PlayerObject->Find<Transform>();
            const RayHit hit = CastRay(self->position, player->position - self->position);
            // An edge of -1 or the player himself counts as a clear view. Any other object leaves
            // the cooldown expired, so the ray is cast again on the next chasing frame.
            if (hit.edge == -1 || hit.object == PlayerObject) {
                state = AIState::Attack;
                attackKind = 1;
                attackTimer = 0.0f;
            }
        }
        break;
    }
    case AIState::Attack:
    case AIState::Hurt:
        if (animation->currentAnimation == kIdle)
            state = AIState::Rest;
        break;
    default: break;
    }
}

// Copies path, pathIndex and pathTimer together, so the index still fits the path it belongs to.
std::unique_ptr<AI_base> both::Clone() const { return std::make_unique<both>(*this); }

void both::State1(GameObject* owner)
{
    PlayUnlessPlaying(owner->Find<Animation>(), kWalk);
    Transform* self = owner->Find<Transform>();
    const Transform* player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    if (!self || !player)
        return;
    // The timer starts at 0, so the first chase finds a path at once. An empty result is retried
    // on the next call, because index 0 already equals the size.
    if (pathTimer <= 0.0f || pathIndex >= static_cast<int>(path.size())) {
        pathTimer = pathRefreshPeriod;
        FindPathTo(self->position, player->position, path);
        pathIndex = 0;
    }
    auto reached = [&](int i) {
        const float dx = path[i].x - self->position.x;
        const float dy = path[i].y - self->position.y;
        return dx * dx + dy * dy <= kWaypointReachedSquared;
    };
    // The bound is tested before the waypoint is read. Several close points can be passed in one
    // call; an offset of (3, 4) gives 25 and counts as reached.
    while (pathIndex < static_cast<int>(path.size()) && reached(pathIndex)) {
        Log::Verbose("close\n");
        ++pathIndex;
    }
    if (pathIndex < static_cast<int>(path.size()))
        WalkTowards(owner, self->position, path[pathIndex]);
    else
        self->rotation = -1.570795f;
}

void both::State2(GameObject* owner)
{
    StopMoving(owner);
    Animation* animation = owner->Find<Animation>();
    if (!animation)
        return;
    if (attackKind == 1) {
        // Play and the attack run together, once per attack; later calls find the animation
        // already running.
        if (animation->currentAnimation != kShot) {
            animation->Play(kShot);
            FireEnemyShot(owner);
        }
    } else if (attackKind == 0) {
        if (animation->currentAnimation != kSword) {
            animation->Play(kSword);
            SwingEnemySword(owner);
        }
    }
}
