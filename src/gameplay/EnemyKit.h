#pragma once

#include "framework/Math.h"

struct GameObject;
class Animation;
class Collision;
class Transform;

// What a behaviour looks at every frame: its own Transform and Animation and the player's Transform.
struct EnemyView {
    Transform* self = nullptr;
    Transform* player = nullptr;
    Animation* animation = nullptr;
    float distanceSquared = 0.0f;  // between the two positions, in x and y

    // False when any part is missing (no player, a bare object): the behaviour then decides nothing.
    bool Take(GameObject* owner);
};

// Seconds of the last frame.
float FrameSeconds();

// (to - from) in x and y, made unit length unless it is zero.
Vector UnitTowards(const Vector& from, const Vector& to);
// Stands the object still; nothing without a Collision.
void StopMoving(GameObject* object);
void SetVelocity(GameObject* object, float x, float y);
// Starts the animation at its first cell unless it is already playing.
void PlayUnlessPlaying(Animation* animation, int index);
// The same for a hurt or death animation, which must run to its end: an attack's wind-up leaves the
// Animation frozen on its first cell, so the freeze is lifted and the new animation starts on a fresh clock.
void PlayToTheEnd(Animation* animation, int index);
// A dying enemy's body leaves the world: it no longer hurts, pushes or stops anything, while the object
// stays where it fell for its death animation and effects.
void ReleaseBody(GameObject* object);
// Plays a one-shot event of the object's Sound component by path.
void PlayEvent(GameObject* object, const char* path);

// Switches a wizard or sentinel to one of its sheets, with its texture, at the first cell of the animation.
void ShowSheet(GameObject* object, Animation* animation, int variant, int texture, int index);
// The rotation that turns a sprite drawn facing its local -y axis (quarterTurn -pi/2) or +y axis (+pi/2)
// towards the player; the rotation is left alone when there is no player.
void TurnToPlayer(Transform* self, float quarterTurn);
