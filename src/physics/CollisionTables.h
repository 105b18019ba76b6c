#pragma once

#include <array>
#include <vector>

#include "tessark/PhysicsBody.h"

struct GameObject;
class Collision;

// The twelve collision groups, in registration order; a body's mask is one of these or -1.
namespace CollisionGroup {
enum : int {
    Player = 0,
    Enemy,
    Bullet,
    Sword,
    EnemyBullet,
    EnemySword,
    BGOCollidable,
    UI,
    Pickups,
    NoPlayersAllowed,
    Boss,
    Table,
    Count
};
}

// Which group pairs ignore each other (0), only overlap (1) or are solid (2); [group][group].
extern const std::vector<std::vector<int>>& CollisionMatrix;

// Registers the twelve names and writes the matrix; a second call starts again from nothing.
void RegisterCollisionGroups();
// True for -1 and the twelve group indices: the only masks the tables can be asked about.
bool IsValidMask(int mask);

// A contact handler receives (own object, other object).
using ContactHandler = void (*)(GameObject* own, GameObject* other);

// The gameplay functions contacts lead to. Gameplay fills them in at start-up; a null one is skipped,
// so until then contacts call nothing.
struct GameplayContactFunctions {
    ContactHandler OnTouchHurtsPlayer = nullptr;
    ContactHandler OnBulletHitsEnemy = nullptr;        // (bullet, enemy)
    ContactHandler OnSwordHitsEnemy = nullptr;         // (sword, enemy)
    ContactHandler OnEnemyBulletHitsPlayer = nullptr;  // (bullet, player)
    ContactHandler OnBulletHitsWall = nullptr;         // (bullet, wall)
    ContactHandler OnEnemyBulletHitsWall = nullptr;    // (bullet, wall)
    ContactHandler OnPickup = nullptr;                 // (player, pickup)
    ContactHandler OnSwordHitsBoss = nullptr;          // (sword, boss)
    ContactHandler OnBulletHitsBoss = nullptr;         // (boss, bullet)
};
extern GameplayContactFunctions ContactFunctions;

// [own group][other group]: each cell calls its gameplay function with the objects in that function's
// fixed order (swapping them where the cell sees the pair from the other side). Null: no handler.
using ContactHandlerGrid = std::array<std::array<ContactHandler, CollisionGroup::Count>, CollisionGroup::Count>;
extern const ContactHandlerGrid ContactHandlerTable;

// Does nothing: the pairs that push each other apart without any gameplay.
void IgnoreContact(GameObject* own, GameObject* other);

// The contact hook of every Collision body: runs the handler of the two bodies' groups. Always true.
bool DispatchContact(const Collision& own, const Tessark::PhysicsBody& other);
