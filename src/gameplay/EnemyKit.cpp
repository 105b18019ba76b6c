/*
 * Supplies what enemy behaviours share from frame to frame: a snapshot of self, player and
 * distance, steering by unit vectors, animation switching, and taking a dead body out of the
 * physics. A behaviour fills an EnemyView first and acts only when Take succeeds. Most helpers
 * accept a missing object or component and then do nothing.
 */
#include "gameplay/EnemyKit.h"

#include <cmath>

#include "audio/Sound.h"
#include "framework/Renderer.h"
#include "gameplay/PlayState.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "render/Animation.h"

bool EnemyView::Take(GameObject* owner)
{
    self = owner ? owner->Find<Transform>() : nullptr;
    player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    animation = owner ? owner->Find<Animation>() : nullptr;
    if (!self || !player || !animation)
        return false;
    const float dx = player->position.x - self->position.x;
    const float dy = player->position.y - self->position.y;
    // Kept squared to save a root, so ranges must be squared before comparing: offsets of 300 and
    // 400 give 250000, which is 500 squared.
    distanceSquared = dx * dx + dy * dy;
    return true;
}

float FrameSeconds() { return static_cast<float>(renderer.frameTimeMs * 0.001); }

Vector UnitTowards(const Vector& from, const Vector& to)
{
    float x = to.x - from.x;
    float y = to.y - from.y;
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
    return Vector(x, y, 0.0f);
}

void SetVelocity(GameObject* object, float x, float y)
{
    if (Collision* collision = object ? object->Find<Collision>() : nullptr)
        collision->velocity = Vector(x, y, 0.0f);
}

void StopMoving(GameObject* object) { SetVelocity(object, 0.0f, 0.0f); }

void PlayUnlessPlaying(Animation* animation, int index)
{
    if (animation && animation->currentAnimation != index)
        animation->Play(index);
}

void PlayToTheEnd(Animation* animation, int index)
{
    if (!animation)
        return;
    // Cleared even when this animation is already current, so a frozen one resumes from its
    // present cell instead of restarting.
    animation->finished = false;
    if (animation->currentAnimation != index) {
        animation->accumulator = 0.0f;
        animation->Play(index);
    }
}

void ReleaseBody(GameObject* object)
{
    if (Collision* collision = object ? object->Find<Collision>() : nullptr) {
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        if (collision->body)
            collision->body->enabled = false;
    }
}

void PlayEvent(GameObject* object, const char* path)
{
    if (Sound* sound = object ? object->Find<Sound>() : nullptr)
        sound->Play_Sound(path, false);
}

void ShowSheet(GameObject* object, Animation* animation, int variant, int texture, int index)
{
    // Neither pointer is checked, so both must be valid.
    animation->SetVariant(variant);
    object->textureId = texture;
    animation->Play(index);
}

void TurnToPlayer(Transform* self, float quarterTurn)
{
    const Transform* player = PlayerObject ? PlayerObject->Find<Transform>() : nullptr;
    if (!self || !player)
        return;
    const Vector u = UnitTowards(self->position, player->position);
    // With the player straight to the right atan2 gives 0, so theta is 3.14159 and a quarterTurn
    // of -pi/2 yields about 1.57. Standing exactly on the player gives the same result.
    float theta = std::atan2(u.y, u.x) + 3.14159f;
    if (theta < 0.0f)
        theta += 6.28318f;
    self->rotation = theta + quarterTurn;
}
