/*
 * Decides which collision groups meet and which gameplay function hears of a contact.
 * RegisterCollisionGroups hands the names and pair interactions to the physics library, while a
 * constant grid, indexed by own group and then other group, holds the handlers. DispatchContact
 * picks the cell for two bodies and calls it. The gameplay cells are small wrappers that look into
 * ContactFunctions at call time, so a function set there later still takes effect and an empty one
 * is skipped.
 */
#include "physics/CollisionTables.h"

#include "physics/Collision.h"
#include "tessark/CollisionGroups.h"

const std::vector<std::vector<int>>& CollisionMatrix = Tessark::Groups.matrix;
GameplayContactFunctions ContactFunctions;

namespace {

// The order must follow the CollisionGroup constants, because registration passes only the name
// while SetInteraction and the handler grid use the constants as indexes.
const char* const kGroupNames[CollisionGroup::Count] = {
    "player", "enemy",   "bullet",           "sword", "enemybullet", "enemysword", "BGO_collidable",
    "UI",     "Pickups", "NoPlayersAllowed", "boss",  "Table"};

struct GroupPair {
    int a, b, interaction;
};

// Each pair once; the matrix is symmetric.
const GroupPair kInteractions[] = {
    {CollisionGroup::Player, CollisionGroup::Enemy, Tessark::kSolid},
    {CollisionGroup::Player, CollisionGroup::EnemyBullet, Tessark::kSolid},
    {CollisionGroup::Player, CollisionGroup::EnemySword, Tessark::kOverlap},
    {CollisionGroup::Player, CollisionGroup::BGOCollidable, Tessark::kSolid},
    {CollisionGroup::Player, CollisionGroup::Pickups, Tessark::kOverlap},
    {CollisionGroup::Player, CollisionGroup::NoPlayersAllowed, Tessark::kSolid},
    {CollisionGroup::Player, CollisionGroup::Boss, Tessark::kSolid},
    {CollisionGroup::Player, CollisionGroup::Table, Tessark::kSolid},
    {CollisionGroup::Enemy, CollisionGroup::Bullet, Tessark::kOverlap},
    {CollisionGroup::Enemy, CollisionGroup::Sword, Tessark::kOverlap},
    {CollisionGroup::Enemy, CollisionGroup::BGOCollidable, Tessark::kSolid},
    {CollisionGroup::Enemy, CollisionGroup::Table, Tessark::kSolid},
    {CollisionGroup::Bullet, CollisionGroup::BGOCollidable, Tessark::kSolid},
    {CollisionGroup::Bullet, CollisionGroup::NoPlayersAllowed, Tessark::kSolid},
    {CollisionGroup::Bullet, CollisionGroup::Boss, Tessark::kOverlap},
    {CollisionGroup::Sword, CollisionGroup::Boss, Tessark::kOverlap},
    {CollisionGroup::EnemyBullet, CollisionGroup::BGOCollidable, Tessark::kSolid},
    {CollisionGroup::Boss, CollisionGroup::BGOCollidable, Tessark::kSolid},
};

using HandlerField = ContactHandler GameplayContactFunctions::*;

// Taking the field as a template argument makes each instance a plain function that fits a grid
// cell and still reads ContactFunctions at every call.
template <HandlerField field>
void Direct(GameObject* own, GameObject* other)
{
    if (ContactHandler handler = ContactFunctions.*field)
        handler(own, other);
}

// The cell sees the pair from the other side: hand the function its objects in its own order.
template <HandlerField field>
void Swapped(GameObject* own, GameObject* other)
{
    if (ContactHandler handler = ContactFunctions.*field)
        handler(other, own);
}

constexpr ContactHandlerGrid BuildHandlerGrid()
{
    using namespace CollisionGroup;
    using F = GameplayContactFunctions;
    // Cells not assigned below stay null, and DispatchContact does nothing for them.
    ContactHandlerGrid grid{};
    grid[Player][Enemy] = &Direct<&F::OnTouchHurtsPlayer>;
    // Both directions are Direct, so the function can get the player as either argument and must
    // tell them apart itself.
    grid[Enemy][Player] = &Direct<&F::OnTouchHurtsPlayer>;
    grid[Player][EnemySword] = &Direct<&F::OnTouchHurtsPlayer>;
    grid[EnemySword][Player] = &Direct<&F::OnTouchHurtsPlayer>;
    grid[Player][Boss] = &Direct<&F::OnTouchHurtsPlayer>;
    grid[Boss][Player] = &Direct<&F::OnTouchHurtsPlayer>;
    grid[Bullet][Enemy] = &Direct<&F::OnBulletHitsEnemy>;
    // With the enemy as own and the bullet as other, Swapped still calls the function with
    // (bullet, enemy), as the cell above does.
    grid[Enemy][Bullet] = &Swapped<&F::OnBulletHitsEnemy>;
    grid[Sword][Enemy] = &Direct<&F::OnSwordHitsEnemy>;
    grid[Enemy][Sword] = &Swapped<&F::OnSwordHitsEnemy>;
    grid[EnemyBullet][Player] = &Direct<&F::OnEnemyBulletHitsPlayer>;
    grid[Player][EnemyBullet] = &Swapped<&F::OnEnemyBulletHitsPlayer>;
    grid[Bullet][BGOCollidable] = &Direct<&F::OnBulletHitsWall>;
    grid[BGOCollidable][Bullet] = &Swapped<&F::OnBulletHitsWall>;
    grid[EnemyBullet][BGOCollidable] = &Direct<&F::OnEnemyBulletHitsWall>;
    grid[BGOCollidable][EnemyBullet] = &Swapped<&F::OnEnemyBulletHitsWall>;
    grid[Player][Pickups] = &Direct<&F::OnPickup>;
    grid[Pickups][Player] = &Swapped<&F::OnPickup>;
    grid[Sword][Boss] = &Direct<&F::OnSwordHitsBoss>;
    grid[Boss][Sword] = &Swapped<&F::OnSwordHitsBoss>;
    // Here the boss comes first: both cells pass (boss, bullet), whereas the sword function above
    // gets (sword, boss).
    grid[Boss][Bullet] = &Direct<&F::OnBulletHitsBoss>;
    grid[Bullet][Boss] = &Swapped<&F::OnBulletHitsBoss>;
    for (int walker : {Player, Enemy, Boss}) {
        grid[walker][BGOCollidable] = &IgnoreContact;
        grid[BGOCollidable][walker] = &IgnoreContact;
    }
    // kInteractions pairs Table with Player and Enemy but not with Boss, so only these two appear.
    for (int walker : {Player, Enemy}) {
        grid[walker][Table] = &IgnoreContact;
        grid[Table][walker] = &IgnoreContact;
    }
    return grid;
}

}  // namespace

void IgnoreContact(GameObject*, GameObject*) { }

const ContactHandlerGrid ContactHandlerTable = BuildHandlerGrid();

void RegisterCollisionGroups()
{
    // Clearing first keeps a second call from adding the names twice, and the names go in before
    // the pairs that refer to them.
    Tessark::ClearCollisionGroups();
    for (const char* name : kGroupNames)
        Tessark::RegisterCollisionGroup(name);
    for (const GroupPair& pair : kInteractions)
        Tessark::SetInteraction(pair.a, pair.b, pair.interaction);
}

// -1 means no group and passes, so a valid mask is not yet an index; DispatchContact turns -1 away
// separately.
bool IsValidMask(int mask) { return mask >= -1 && mask < CollisionGroup::Count; }

bool DispatchContact(const Collision& own, const Tessark::PhysicsBody& other)
{
    if (!own.body)
        return true;
    const int ownMask = own.body->mask;
    const int otherMask = other.mask;
    if (ownMask == -1 || otherMask == -1)
        return true;
    // Masks are checked when read; a value typed in elsewhere still never indexes outside the table.
    if (!IsValidMask(ownMask) || !IsValidMask(otherMask))
        return true;
    const ContactHandler handler = ContactHandlerTable[ownMask][otherMask];
    // A null cell or a body without an owner skips the call, and the result is true either way.
    if (handler && own.owner && other.owner)
        handler(own.owner, other.owner);
    return true;
}
