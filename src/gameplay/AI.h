#pragma once

#include <memory>

#include "objects/Component.h"

struct GameObject;
class AI;

// The behaviour kinds an "AI" block can name; Unknown is any other text and creates no behaviour.
namespace AIKind {
enum : int {
    Melee = 0,
    Ranged = 1,
    Mixed = 2,
    Boss = 3,
    Custom = 4,
    Unknown = 5,
};
}

// The behaviour states (the AI component's state). Each behaviour gives the first three its own meaning
// (melee: stationary, moving, shooting; the boss: reset, chase, attack; the sentinel: guard and attack);
// Death and Hurt are written by the contact handlers, and only the boss has the last three.
namespace AIState {
enum : int { Rest = 0, Move = 1, Attack = 2, Death = 3, Hurt = 4, Entrance = 5, Warp = 6, Dormant = 7 };
}

// What every enemy behaviour shares. The state number itself lives in the AI component, because the
// contact handlers write it: Death when a hit kills, Hurt when a hit hurts.
class AI_base {
public:
    float hitTimer = 1.0f;      // seconds since the last hit, restarted every second
    bool hitLock = false;       // a "boss" body ignores further hits while set
    int health = 3;             // hits left: a bullet takes 1, a sword 2
    bool killUncounted = true;  // cleared once the death is in KillCount
    bool hurt = false;          // a non-lethal hit on a "boss" body; its behaviour plays the sound and clears it

    virtual ~AI_base();

    // Picks this frame's state; may read and write the component.
    virtual void Decide(int& state, AI& ai) = 0;
    // Runs the operation of the state (0 to 4); any other state does nothing.
    virtual void Act(int state, GameObject* owner);
    virtual std::unique_ptr<AI_base> Clone() const = 0;
    virtual void State0(GameObject* owner) = 0;
    virtual void State1(GameObject* owner) = 0;
    virtual void State2(GameObject* owner) = 0;
    // Death: counts the kill once.
    virtual void State3(GameObject* owner);
    virtual void State4(GameObject* owner);

protected:
    // KillCount goes up the first time only.
    void CountKill();
};

// Gives an object a behaviour, made from the kind its file block names.
class AI : public Component {
public:
    static constexpr int kType = ComponentType::AI;

    int state = 0;
    int kind = AIKind::Melee;
    std::unique_ptr<AI_base> behaviour;
    bool killPaid = false;  // the killing hit's score, drop and LiveEnemyCount are paid once per enemy

    AI() : Component(kType) { }
    ~AI() override;

    // The hit clock, then decide, then (while the player lives) act. Without a behaviour it does nothing.
    void Update() override;
    std::unique_ptr<Component> Clone() const override;
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    void DrawEditorPanel() override;
    // Replaces any behaviour the component already had.
    void ReadJson(const Json::Value& block) override;

    // Installs a behaviour made in code (the final hall's sentinel has no kind name).
    void SetBehaviour(std::unique_ptr<AI_base> made);
};

// A simple patrol: stands two seconds, walks five along x, turns back. It never dies.
class melee : public AI_base {
public:
    float patrolTimer = 0.0f;
    int patrolDirection = 1;

    void Decide(int& state, AI& ai) override;
    std::unique_ptr<AI_base> Clone() const override;
    void State0(GameObject* owner) override;
    void State1(GameObject* owner) override;
    void State2(GameObject* owner) override;
};

// The shared base alone, for "Custom": another component (such as Target) moves and fights, this one
// lets the enemy be hurt (animation 6, standing still, back to 0 when it ends) and die (animation 7, kill counted).
class custom : public AI_base {
public:
    bool hurtStarted = false;

    void Decide(int& state, AI& ai) override;
    std::unique_ptr<AI_base> Clone() const override;
    void State0(GameObject* owner) override;
    void State1(GameObject* owner) override;
    void State2(GameObject* owner) override;
    void State3(GameObject* owner) override;
    void State4(GameObject* owner) override;
};

using BehaviourMaker = std::unique_ptr<AI_base> (*)();

// The maker an "AI" block of that kind uses; a second registration of a kind replaces the first.
// Melee and Custom are registered with the gameplay components; the other kinds by their own files.
void RegisterBehaviour(int kind, std::unique_ptr<AI_base> (*make)());
// A new behaviour of that kind, or null when none is registered (always for Unknown).
std::unique_ptr<AI_base> CreateBehaviour(int kind);

// "Melee" .. "Custom" for 0 to 4, "ERROR" otherwise; and back (any other text gives Unknown).
const char* AIKindName(int kind);
int AIKindFromName(const char* name);

// The facing rotation of a sprite whose up axis points along (dx, dy): atan2, wrapped to [0, 2pi), less a quarter turn.
float FacingRotation(float dx, float dy);
