/*
 * Keeps one global table of named groups and the interaction of each pair. Registration grows the
 * square matrix, SetInteraction fills it symmetrically, and lookups read it; table edits also
 * raise the change count.
 */
#include "CollisionGroups.h"

namespace Tessark {

CollisionGroups Groups;

namespace {

bool IsGroup(int index) { return index >= 0 && index < static_cast<int>(Groups.names.size()); }

}  // namespace

int RegisterCollisionGroup(const std::string& name)
{
    ++Groups.changes;
    Groups.names.push_back(name);
    const int count = static_cast<int>(Groups.names.size());
    // A repeated name gets a new index and the name now finds that one; the older group keeps its
    // row.
    Groups.indexOfName[name] = count - 1;
    Groups.matrix.emplace_back();
    // Resizing keeps the cells already set: a third group widens two rows from 2 to 3 cells and
    // fills the new row with three kIgnore.
    for (std::vector<int>& row : Groups.matrix)
        row.resize(count, kIgnore);
    return count - 1;
}

int FindCollisionGroup(const std::string& name)
{
    const auto found = Groups.indexOfName.find(name);
    return found == Groups.indexOfName.end() ? -1 : found->second;
}

std::string CollisionGroupName(int index) { return IsGroup(index) ? Groups.names[index] : std::string(); }

int CollisionGroupCount() { return static_cast<int>(Groups.names.size()); }

void SetInteraction(int a, int b, int value)
{
    if (!IsGroup(a) || !IsGroup(b))
        return;
    ++Groups.changes;
    Groups.matrix[a][b] = value;
    Groups.matrix[b][a] = value;
}

int InteractionOf(int maskA, int maskB)
{
    if (!IsGroup(maskA) || !IsGroup(maskB))
        return kSolid;
    return Groups.matrix[maskA][maskB];
}

void ClearCollisionGroups()
{
    // The count goes on rising instead of restarting, so a remembered value cannot match again
    // after a clear.
    ++Groups.changes;
    Groups.names.clear();
    Groups.indexOfName.clear();
    Groups.matrix.clear();
}

}  // namespace Tessark
