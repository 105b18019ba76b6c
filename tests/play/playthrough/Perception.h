// What the play-through bot may know of the game: what a player sees on the screen (the knight, the
// enemies and their state, pickups, the exit marker, the portal, buttons, the HUD's numbers) and the
// shape of the level, read from the world without calling into the game's rules.
#pragma once

#include <vector>

#include "framework/Math.h"

struct GameObject;

namespace playthrough {

struct Box {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool Contains(const Vector& p, float margin = 0.0f) const
    {
        return p.x >= minX - margin && p.x <= maxX + margin && p.y >= minY - margin && p.y <= maxY + margin;
    }
};

struct SeenEnemy {
    GameObject* object = nullptr;
    Vector position;
    int state = 0;      // the AI component's state: 3 is the death, 4 a hurt
    bool boss = false;  // the sentinel or the wizard
    bool dying = false;
};

// The knight's place; false when there is no knight.
bool PlayerPosition(Vector& out);
// The knight's current animation (3 sword, 5 shot, 7 death); -1 without one.
int PlayerAnimationIndex();
// Every object with an enemy behaviour, dying ones included.
std::vector<SeenEnemy> Enemies();
// Pickups lying in the world, and their picture (117 single shot, 119 spread shot).
struct SeenPickup {
    GameObject* object = nullptr;
    Vector position;
    int texture = 0;
};
std::vector<SeenPickup> Pickups();
// Enemy shots in flight, with their velocity (units per second).
struct SeenShot {
    Vector position;
    Vector velocity;
};
std::vector<SeenShot> EnemyShots();
// The enemy doors (laser gates the knight cannot pass): centre and the unit normal across the gate.
struct SeenDoor {
    Vector position;
    Vector normal;
};
std::vector<SeenDoor> EnemyDoors();
// The exit marker of the level, once it shows (its alpha above 0); false while hidden or absent.
bool ExitMarker(Vector& position, float& direction);
// The portal effect's object place, when the level has one.
bool PortalPosition(Vector& out);
// A shown UI element with this normal texture, or null.
GameObject* VisibleButton(int normalTexture);
// The element's centre in screen units (origin at the screen centre, y up).
Vector ElementScreenPoint(const GameObject* element);
// The number the six score digits show; -1 when there are none.
int ShownScore();
// The box round every wall, pillar and door of the level; false without any.
bool LevelBox(Box& out);
// Objects alive in the pool.
int LiveObjects();
// Obstacles the knight walks round: walls, furniture, doors and seals.
bool IsObstacle(const GameObject* object);

}  // namespace playthrough
