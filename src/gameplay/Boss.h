#pragma once

#include <memory>

#include "framework/Math.h"
#include "gameplay/AI.h"

// Set when the wizard or the sentinel dies; the boss arena's ending waits for it. Levels clear it
// (with ResetBossState) when the final hall and the boss arena start.
extern bool BossDead;
// The wizard has landed from the current teleport.
extern bool WarpedIn;
void ResetBossState();

// The wizard: dormant until the player comes near, then an entrance that seals the arena, a walk at
// the player with lightning (within 500) and fireballs (within 1000), a teleport when the player stays
// close, and a death that opens the portal.
// States: 0 reset, 1 chase, 2 attack, 3 death, 4 hurt, 5 entrance, 6 warp, 7 dormant.
class boss : public AI_base {
public:
    float stateTimer = 0.0f;   // grows every frame; nothing reads it
    float attackTimer = 0.0f;  // since the last attack; held at 0 while attacking
    float closeTimer = 0.0f;   // time spent with the player within 400, in all
    bool lightningArmed = false;
    bool fireballArmed = false;
    float attackCooldown = 4.0f;
    float walkSpeed = 200.0f;
    float wakeRange = 300.0f;
    int attackKind = 1;  // 1 fireball, 2 lightning
    bool portalPlaced = false;
    Vector warpOffset{0.0f, 0.0f, 0.0f};
    bool deathStarted = false;  // the death variant has begun (once per wizard)

    boss() { health = 60; }

    void Decide(int& state, AI& ai) override;
    // States 0 to 7; any other does nothing.
    void Act(int state, GameObject* owner) override;
    std::unique_ptr<AI_base> Clone() const override;
    void State0(GameObject* owner) override;
    void State1(GameObject* owner) override;
    void State2(GameObject* owner) override;
    void State3(GameObject* owner) override;
    void State4(GameObject* owner) override;
    void State5(GameObject* owner);
    void State6(GameObject* owner);
    void State7(GameObject* owner);
};

// The wizard's spells, from his current place and facing; each returns the object it made.
GameObject* CastFireball(GameObject* wizard);
GameObject* CastLightning(GameObject* wizard);
