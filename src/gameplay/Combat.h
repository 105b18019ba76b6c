#pragma once

#include "objects/Component.h"

struct GameObject;

// A component no file can set anything of still writes an empty block under its key, so that an object
// a level gives one to (the level files give enemies their "Target") keeps it through a save.
class MarkerComponent : public Component {
public:
    MarkerComponent(int componentType, const char* key) : Component(componentType), key_(key) { }
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;

private:
    const char* key_;
};

// An ordinary enemy's whole fight: chase the player, strike when close, shoot when far, back away from
// the body once the player is dead.
class Target : public MarkerComponent {
public:
    static constexpr int kType = ComponentType::Target;
    static constexpr int kDefaultAggroRange = 2000;

    int moveSpeed = 200;
    int aggroRange = kDefaultAggroRange;
    int leashRange = 5000;
    int distance = 0;         // to the player this frame, truncated towards zero
    float directionX = 0.0f;  // unit vector towards the player; (0, 0) when on top of him
    float directionY = 0.0f;
    bool chasing = false;
    float cooldownTimer = 0.0f;
    float windUpTimer = 0.0f;  // 0 while no attack winds up
    float cooldown = 1.0f;
    float windUp = 0.5f;
    bool meleePending = false;
    bool rangedPending = false;
    bool rangedReady = false;
    bool meleeReady = false;
    bool canMove = true;
    bool hasRanged = true;
    bool hasMelee = true;
    int ammo = 5;

    Target() : MarkerComponent(kType, "Target") { }
    void Update() override;
    std::unique_ptr<Component> Clone() const override;
    // The block carries the aggro range, and only when it is not the default: an enemy that should
    // wait until the knight comes near (the tutorial's brawlers) says how near.
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    // A missing "aggro range" keeps the one the component has; a negative one is reported and kept out.
    void ReadJson(const Json::Value& block) override;
};

// Marker of the player's bullets.
class Shooter : public MarkerComponent {
public:
    static constexpr int kType = ComponentType::Shooter;
    Shooter() : MarkerComponent(kType, "Shooter") { }
    void Update() override { }
    std::unique_ptr<Component> Clone() const override;
};

// Keeps the player's sword at his side while his sword animation plays.
class Swing : public MarkerComponent {
public:
    static constexpr int kType = ComponentType::Swing;
    Swing() : MarkerComponent(kType, "Swing") { }
    void Update() override;
    std::unique_ptr<Component> Clone() const override;
};

// A marker; nothing reads its value.
class Shield : public MarkerComponent {
public:
    static constexpr int kType = ComponentType::Shield;
    float value = 100.0f;
    Shield() : MarkerComponent(kType, "Block") { }
    void Update() override { }
    std::unique_ptr<Component> Clone() const override;
};

// The damage an enemy bullet does to the player.
class EnemyShooter : public MarkerComponent {
public:
    static constexpr int kType = ComponentType::EnemyShooter;
    int damage = 1;
    EnemyShooter() : MarkerComponent(kType, "EnemyShooter") { }
    void Update() override { }
    std::unique_ptr<Component> Clone() const override;
};

// An enemy's sword: it ends when its wielder's sword animation does, or when the wielder is gone.
class EnemySwing : public MarkerComponent {
public:
    static constexpr int kType = ComponentType::EnemySwing;
    GameObject* wielder = nullptr;
    EnemySwing() : MarkerComponent(kType, "EnemySwing") { }
    void Update() override;
    std::unique_ptr<Component> Clone() const override;
};

// Puts an enemy sword 50 units from its wielder towards the player and plays its sound.
void PlaceEnemySword(GameObject* sword);
// Creates an "Enemy Sword" for the wielder and places it; returns it (null when the pool is full).
GameObject* SwingEnemySword(GameObject* wielder);
// Target's enemy shot from the shooter's current rotation: an "Enemy Bullet" launched at the player at 1000
// units per second, with its sound and muzzle effect. Returns the bullet, or null with no player.
GameObject* FireTargetShot(GameObject* shooter);
// Places a freshly created player sword beside the knight and plays its sound (CreateObject's sword set-up).
void SetUpPlayerSword(GameObject* sword);
