#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tessark {

// How two bodies of two groups meet.
enum Interaction : int { kIgnore = 0, kOverlap = 1, kSolid = 2 };

// Named groups with a square table of interactions; a group's index is its registration position.
struct CollisionGroups {
    std::vector<std::string> names;
    std::map<std::string, int> indexOfName;
    std::vector<std::vector<int>> matrix;  // matrix[a][b]: one of Interaction; written through the functions below
    // Counts every change of the table and of any body's group (PhysicsBody::SetMask): a step watches it
    // to know when what it learnt of the groups no longer holds.
    std::uint64_t changes = 0;
};

extern CollisionGroups Groups;

// Appends a group (its row and column start at kIgnore) and returns its index.
int RegisterCollisionGroup(const std::string& name);
// The index of a group, or -1 when no group has that name.
int FindCollisionGroup(const std::string& name);
// The group's name, or "" for an index outside the table.
std::string CollisionGroupName(int index);
int CollisionGroupCount();
// Writes both cells of the pair; indices outside the table are ignored.
void SetInteraction(int a, int b, int value);
// The interaction of two masks. -1, or any index without a row, means "no group": solid with everything.
int InteractionOf(int maskA, int maskB);
// Forgets every group (tests and tools only).
void ClearCollisionGroups();

}  // namespace Tessark
