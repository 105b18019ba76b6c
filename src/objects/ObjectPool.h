#pragma once

#include <vector>

#include "objects/GameObject.h"

constexpr int kPoolSize = 100000;

// Every game object lives here; nothing else allocates one except the archetype table.
struct ObjectPool {
    int liveCount = 0;  // high-water mark: records at or past it have never been handed out since the last clear
    std::vector<GameObject*> killList;  // queued for the next flush
    GameObject records[kPoolSize];
};

extern ObjectPool Pool;

// A free record, marked taken (typeId 0) but otherwise as it was left; null when all kPoolSize
// records are taken (said in one line until the pool is cleared). Every caller checks.
GameObject* AllocateObject();
// A pool record copied from archetype archetypeIndex, then handed to every create-object hook in the
// order they were added (the physics layer wakes the body, gameplay adds an archetype's extras);
// null when the pool is full.
GameObject* CreateObject(int archetypeIndex);
// Records never handed out since the last clear: room that AllocateObject is sure to find (freed
// records below the high-water mark come on top).
int RecordsLeft();
using CreateObjectHook = void (*)(int archetypeIndex, GameObject* object);
void AddCreateObjectHook(CreateObjectHook hook);
// Queues the object; it stays live and drawable until the next flush.
void DestroyObject(GameObject* object);
// Frees the queued records, and nulls every pointer given to ClearOnFree that names one of them.
void FlushDestroyedObjects();
void ClearAllObjects();
// For a pointer a higher layer keeps to one object across frames (the player): the flush sets it to
// null when the record it names is freed, so it never names a free or reused record.
void ClearOnFree(GameObject** pointer);
// Every live object's components, in ascending type order, then the flush.
void UpdateAllObjects();
