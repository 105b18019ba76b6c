#pragma once

// The world as a test sets it up and reads it: the game's archetypes ready without start-up, and its
// named objects found by name or counted.
#include <string>

#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "physics/World.h"
#include "render/MeshLibrary.h"
#include "tessark/ConvexMesh.h"

// As start-up leaves the world before a level loads: the meshes, the collision groups and the game's
// archetype file; the pool empty.
inline void ReadyGameArchetypes()
{
    if (Tessark::FindMesh("SquareMesh") < 0)
        BuildMeshLibrary();
    BuildCollisionTables();
    FreeArchetypeTable();
    AllocateArchetypeTable();
    LoadArchetypes();
    ClearAllObjects();
}

// The live object of that name (the first in record order), or null.
inline GameObject* Named(const std::string& name)
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        const Name* n = Pool.records[i].Find<Name>();
        if (n && Pool.records[i].typeId != -1 && name == n->name)
            return &Pool.records[i];
    }
    return nullptr;
}

// Live objects with a Name: what the editor lists and a save writes.
inline int NamedCount()
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        n += Pool.records[i].typeId != -1 && Pool.records[i].FindComponent(ComponentType::Name);
    return n;
}
