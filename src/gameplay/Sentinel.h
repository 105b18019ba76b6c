#pragma once

#include <memory>

#include "framework/Math.h"
#include "gameplay/AI.h"

// Where the sentinel stood when its last attack began; it is put back there when the attack ends.
extern Vector SentinelHome;

// The final hall's turret: it faces the player and every four seconds fires a charged beam, then two
// light bolts, then the beam again. States: 0 guard, 2 attack, 3 death, 4 hurt (1 is left at once).
class sentinal : public AI_base {
public:
    float stateTimer = 0.0f;   // grows every frame; nothing reads it
    float attackTimer = 0.0f;  // since the last attack; held at 0 while attacking
    bool fired = false;        // the current attack has released its projectile
    int attackCounter = 0;
    float attackCooldown = 4.0f;
    int attackKind = 2;         // 1 light bolt, 2 charged beam
    bool deathStarted = false;  // the death variant has begun (once per sentinel)

    sentinal() { health = 15; }

    void Decide(int& state, AI& ai) override;
    std::unique_ptr<AI_base> Clone() const override;
    void State0(GameObject* owner) override;
    void State1(GameObject* owner) override;
    void State2(GameObject* owner) override;
    void State3(GameObject* owner) override;
    void State4(GameObject* owner) override;
};

// The sentinel's two shots, from its current place and facing; each returns the bullet it made.
GameObject* FireLightBolt(GameObject* sentinel);
GameObject* FireChargedBeam(GameObject* sentinel);
