#pragma once

#include "framework/Math.h"
#include "ui/Hud.h"

struct GameObject;
class Animation;
class Transform;

// Set by a hit; further damage is ignored until it clears half a second later.
extern bool PlayerHurtLock;
// Set by the final hall and the boss arena during their endings: the knight stands still.
extern bool PlayerFrozen;

// The player's parts, or null when there is no player (the editor after removing him, tests).
Transform* PlayerTransform();
Animation* PlayerAnimation();
// The player's position; false (and out untouched) when there is no player or he has no Transform.
bool PlayerPosition(Vector& out);

// Where the knight aims: the pointer, or while the pad is in charge a point kPadAimReach in front of
// him in the right stick's direction (the last one held once the stick is let go).
Vector AimPoint();
constexpr float kPadAimReach = 300.0f;

// The three player steps of a level frame, in this order after the component pass.
void PlayerAutopilotStep();
void PlayerControlStep();
void PlayerUpdate();

void DamagePlayer(int amount);
void UsePowerUp(Animation* animation);
void FireSingleShot();
void FireSpreadShot();

// Back to a fresh knight's timers and locks (a level's start).
void ResetPlayerState();
