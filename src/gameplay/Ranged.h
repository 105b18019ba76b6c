#pragma once

#include <memory>
#include <vector>

#include "framework/Math.h"
#include "gameplay/AI.h"

// What the ranged and the mixed enemy share: their timers and ranges, standing idle, the hurt and death
// animations, and the enemy shot. States: 0 idle, 1 chase, 2 attack, 3 dead, 4 hurt.
class gunner : public AI_base {
public:
    float stateTimer = 0.0f;   // grows every frame; nothing reads it
    float attackTimer = 0.0f;  // since the last attack started
    float attackCooldown = 1.0f;
    int ammo = 5;  // shots are possible while at least 1; nothing lowers it
    float moveSpeed = 200.0f;
    float aggroRange = 2000.0f;
    float leashRange = 5000.0f;
    int attackKind = 0;  // the mixed enemy: 0 sword, 1 shot

    void State0(GameObject* owner) override;
    void State3(GameObject* owner) override;
    void State4(GameObject* owner) override;

protected:
    // The part of decide both classes share; false when the frame decides nothing more.
    bool DecideCommon(int& state, AI& ai, float& distanceSquared);
    // The chase velocity towards a point, with the sprite turned along it.
    void WalkTowards(GameObject* owner, const Vector& from, const Vector& to) const;
};

// Chases along the navigation mesh (a fresh path every frame) and shoots from beyond 500 units.
class ranged : public gunner {
public:
    void Decide(int& state, AI& ai) override;
    std::unique_ptr<AI_base> Clone() const override;
    void State1(GameObject* owner) override;
    void State2(GameObject* owner) override;

private:
    std::vector<Vector> scratchPath_;  // reused storage; not part of the behaviour's state
};

// Chases along a path refreshed every three seconds, shoots from beyond 500 units when it sees the
// player, and strikes with a sword within 100.
class both : public gunner {
public:
    std::vector<Vector> path;
    int pathIndex = 0;
    float pathRefreshPeriod = 3.0f;
    float pathTimer = 0.0f;  // counts down; a new path is due at 0 or below

    void Decide(int& state, AI& ai) override;
    std::unique_ptr<AI_base> Clone() const override;
    void State1(GameObject* owner) override;
    void State2(GameObject* owner) override;
};

// An "Enemy Bullet" from the shooter towards the player, at 1000 units per second, with its sound and
// muzzle flash. The shooter turns to face the player first. Null when there is no player.
GameObject* FireEnemyShot(GameObject* shooter);
