/*
 * Reads the running game's object pool and turns it into small answers that a scripted player can
 * act on: where things are, how they move and which screen elements show. The queries walk
 * Pool.records up to Pool.liveCount, drop empty slots and objects of another kind, then copy the
 * needed component values into a result. Positions are copies taken at the time of the call.
 * Returned object pointers lead into the pool itself, where a slot's content can change as the
 * game runs on.
 */
#include <algorithm>
#include <cmath>

#include "gameplay/AI.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/Collision.h"
#include "play/playthrough/Perception.h"
#include "render/Animation.h"
#include "ui/ScoreDisplay.h"
#include "ui/UI.h"

namespace playthrough {

namespace {

constexpr int kExitMarkerTexture = 127;
// The AI::state value at which Enemies() marks an enemy as dying; GameRun counts deaths from that
// mark.
constexpr int kDeathState = 3;

// A typeId of -1 marks an empty slot. Such slots can lie below Pool.liveCount, so the loops test
// for them instead of relying on the count.
bool Live(const GameObject& object) { return object.typeId != -1; }

}  // namespace

// Returns false and leaves out untouched when there is no live player or it has no Transform.
bool PlayerPosition(Vector& out)
{
    const Transform* transform = PlayerObject && Live(*PlayerObject) ? PlayerObject->Find<Transform>() : nullptr;
    if (!transform)
        return false;
    out = transform->position;
    return true;
}

int PlayerAnimationIndex()
{
    const Animation* animation = PlayerObject && Live(*PlayerObject) ? PlayerObject->Find<Animation>() : nullptr;
    return animation ? animation->currentAnimation : -1;
}

// The boss is listed as an enemy and told apart by its flag. Dying enemies stay in the list too,
// so a caller that wants living ones must check dying.
std::vector<SeenEnemy> Enemies()
{
    std::vector<SeenEnemy> seen;
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        if (!Live(object))
            continue;
        const bool boss = object.typeId == TypeIdOf(ObjectType::Boss);
        if (object.typeId != TypeIdOf(ObjectType::Enemy) && !boss)
            continue;
        const AI* ai = object.Find<AI>();
        const Transform* transform = object.Find<Transform>();
        // An enemy with no behaviour set, or lacking either component, is left out, so the reads
        // below need no further tests.
        if (!ai || !ai->behaviour || !transform)
            continue;
        SeenEnemy enemy;
        enemy.object = &object;
        enemy.position = transform->position;
        enemy.state = ai->state;
        enemy.boss = boss;
        enemy.dying = ai->state == kDeathState;
        seen.push_back(enemy);
    }
    return seen;
}

std::vector<SeenPickup> Pickups()
{
    std::vector<SeenPickup> seen;
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        if (!Live(object) || object.typeId != TypeIdOf(ObjectType::PickUp))
            continue;
        if (const Transform* transform = object.Find<Transform>())
            seen.push_back({&object, transform->position, object.textureId});
    }
    return seen;
}

std::vector<SeenShot> EnemyShots()
{
    std::vector<SeenShot> seen;
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        if (!Live(object) || object.typeId != TypeIdOf(ObjectType::EnemyBullet))
            continue;
        const Transform* transform = object.Find<Transform>();
        const Collision* collision = object.Find<Collision>();
        if (transform && collision)
            seen.push_back({transform->position, collision->velocity});
    }
    return seen;
}

// Doors are obstacles that carry the gate texture. The second vector is the object's own y axis
// turned by its rotation: 0 gives (0, 1), a quarter turn gives (-1, 0).
std::vector<SeenDoor> EnemyDoors()
{
    constexpr int kLaserGate = 32;
    std::vector<SeenDoor> doors;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        if (IsObstacle(&object) && object.textureId == kLaserGate)
            if (const Transform* transform = object.Find<Transform>())
                doors.push_back(
                    {transform->position, Vector(-std::sin(transform->rotation), std::cos(transform->rotation), 0.0f)});
    }
    return doors;
}

bool ExitMarker(Vector& position, float& direction)
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        if (!Live(object) || object.typeId != TypeIdOf(ObjectType::BGO) || object.textureId != kExitMarkerTexture)
            continue;
        const Transform* transform = object.Find<Transform>();
        // The first live marker settles the answer: if it is fully transparent the result is
        // false, and later slots are not looked at.
        if (!transform || object.color.a <= 0.0f)
            return false;
        position = transform->position;
        direction = transform->rotation;
        return true;
    }
    return false;
}

bool PortalPosition(Vector& out)
{
    const Transform* transform = SwirlIn && Live(*SwirlIn) ? SwirlIn->Find<Transform>() : nullptr;
    if (!transform)
        return false;
    out = transform->position;
    return true;
}

// Buttons are told apart by their normalTexture, and the lowest slot wins if several match. Look
// the button up again after further frames rather than keep the pointer.
GameObject* VisibleButton(int normalTexture)
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        if (!Live(object))
            continue;
        const UI* ui = object.Find<UI>();
        if (ui && ui->visible && ui->normalTexture == normalTexture)
            return &object;
    }
    return nullptr;
}

// A null element, or one without a UI component, gives the point (0, 0), so check the element
// first where that matters.
Vector ElementScreenPoint(const GameObject* element)
{
    const UI* ui = element ? element->Find<UI>() : nullptr;
    return ui ? Vector(ui->offset.x, ui->offset.y, 1.0f) : Vector(0.0f, 0.0f, 1.0f);
}

// Rebuilds the number from six digit objects, most significant first, taking the animation frame
// as the digit. Frames 0, 0, 1, 2, 5, 0 build up as 0, 0, 1, 12, 125, 1250. One missing digit
// makes the whole result -1.
int ShownScore()
{
    int value = 0;
    for (int k = 0; k < 6; ++k) {
        const GameObject* digit = ScoreDigit(k);
        const Animation* animation = digit && Live(*digit) ? digit->Find<Animation>() : nullptr;
        if (!animation)
            return -1;
        value = value * 10 + animation->currentFrame;
    }
    return value;
}

bool IsObstacle(const GameObject* object)
{
    return object && Live(*object) && object->typeId == TypeIdOf(ObjectType::BGOCollidable);
}

// Bounds the obstacles in one axis-aligned box. Returns false and leaves out untouched when no
// obstacle has a Transform.
bool LevelBox(Box& out)
{
    bool any = false;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        if (!IsObstacle(&object))
            continue;
        const Transform* transform = object.Find<Transform>();
        if (!transform)
            continue;
        // The turned rectangle's extent along each axis (one scale unit is 80 world units).
        const float hx = 40.0f * std::fabs(transform->scale.x);
        const float hy = 40.0f * std::fabs(transform->scale.y);
        // With scale (2, 1) and a quarter turn, hx is 80 and hy is 40, and the extents come out as
        // ex 40 and ey 80. The absolute values keep mirrored scales and any angle from giving a
        // negative extent.
        const float c = std::fabs(std::cos(transform->rotation));
        const float s = std::fabs(std::sin(transform->rotation));
        const float ex = c * hx + s * hy;
        const float ey = s * hx + c * hy;
        const Vector& p = transform->position;
        // The first obstacle replaces whatever the caller passed in; otherwise old values in out
        // would widen the box.
        if (!any) {
            out = {p.x - ex, p.y - ey, p.x + ex, p.y + ey};
            any = true;
        }
        out.minX = std::min(out.minX, p.x - ex);
        out.minY = std::min(out.minY, p.y - ey);
        out.maxX = std::max(out.maxX, p.x + ex);
        out.maxY = std::max(out.maxY, p.y + ey);
    }
    return any;
}

int LiveObjects()
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        n += Live(Pool.records[i]) ? 1 : 0;
    return n;
}

}  // namespace playthrough
