#pragma once

#include "objects/Component.h"

struct GameObject;

// Turns an object into an enemy source: every `rate` seconds it makes an object of its archetype at a
// random point of the rectangle that starts at its position and spans its scale, until the level has
// spawned its kill quota. It waits while more than 50 counted enemies are alive.
class Spawner : public Component {
public:
    static constexpr int kType = ComponentType::Spawner;
    static constexpr int kMaxLiveEnemies = 50;

    bool enabled = true;
    float timer = 0.0f;  // seconds since the last spawn; keeps growing while spawning is blocked
    float rate = 0.1f;   // seconds between spawns
    int enemyArchetype = 1;

    Spawner() : Component(kType) { }
    // The owner loses the spawn area outline.
    ~Spawner() override;

    // Hands the draw pass the spawn area outline (ShowSpawnArea), then spawns.
    void Update() override;
    // Same rate and archetype, enabled again, timer 0.
    std::unique_ptr<Component> Clone() const override;
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    void DrawEditorPanel() override;
    // "rate" (0 when missing) and "enemy arch" (1 when missing); enabled and the timer are not stored.
    void ReadJson(const Json::Value& block) override;
};

// Writes the spawn area outline a "Spawner" record with a Spawner component shows among the colliders.
void ShowSpawnArea(GameObject* object);
// CreateObject's hook: a fresh spawner's outline is there before its first Update.
void MarkCreatedSpawner(int archetypeIndex, GameObject* object);
