#include "objects/ObjectPool.h"

#include "framework/Check.h"
#include "framework/Log.h"
#include "objects/Archetypes.h"
#include "objects/TextureSlots.h"

ObjectPool Pool;

namespace {

[[maybe_unused]] bool InPool(const GameObject* object)
{
    return object >= Pool.records && object < Pool.records + kPoolSize;
}

// Only a free record below the high-water mark is handed out.
GameObject* TakeRecord(int index)
{
    VAELMARK_CHECK(index >= 0 && index < Pool.liveCount && Pool.liveCount <= kPoolSize);
    GameObject* record = &Pool.records[index];
    VAELMARK_CHECK(record->typeId == -1);
    record->typeId = 0;
    return record;
}

// Said once each time the pool fills, not for every object refused while it stays full.
bool fullReported = false;

std::vector<CreateObjectHook>& CreateObjectHooks()
{
    static std::vector<CreateObjectHook> hooks;
    return hooks;
}

std::vector<GameObject**>& WatchedPointers()
{
    static std::vector<GameObject**> pointers;
    return pointers;
}

}  // namespace

void AddCreateObjectHook(CreateObjectHook hook)
{
    if (hook)
        CreateObjectHooks().push_back(hook);
}

GameObject* AllocateObject()
{
    if (Pool.liveCount == 0) {
        Pool.liveCount = 1;
        if (Pool.records[0].typeId == -1)
            return TakeRecord(0);
    }
    for (int i = 0; i < Pool.liveCount; ++i) {
        if (Pool.records[i].typeId == -1)
            return TakeRecord(i);
    }
    if (Pool.liveCount < kPoolSize)
        return TakeRecord(Pool.liveCount++);

    if (!fullReported) {
        Log::Error("Object pool full: %d objects in use\n", kPoolSize);
        fullReported = true;
    }
    return nullptr;
}

int RecordsLeft() { return kPoolSize - Pool.liveCount; }

GameObject* CreateObject(int archetypeIndex)
{
    GameObject* object = AllocateObject();
    if (!object)
        return nullptr;
    object->textureId = TextureSlot::BlankTransparent;
    object->layer = 0;
    object->color = Rgba{};
    object->fadeTime = 0.0f;
    object->fadeDelay = 0.0f;
    if (archetypeIndex < 0 || archetypeIndex >= kArchetypeCount || !ArchetypeTable) {
        // No template to copy: a plain object with only the defaults.
        object->DeleteAllComponents();
        object->GetComponent(ComponentType::Name);
        object->GetComponent(ComponentType::Transform);
        return object;
    }
    object->CopyFromArchetype(ArchetypeTable[archetypeIndex]);
    // A template the archetype file never filled still carries the free-record mark; a live object must not.
    if (object->typeId < 0)
        object->typeId = 0;
    for (CreateObjectHook hook : CreateObjectHooks())
        hook(archetypeIndex, object);
    return object;
}

void ClearOnFree(GameObject** pointer) { WatchedPointers().push_back(pointer); }

void DestroyObject(GameObject* object)
{
    VAELMARK_CHECK(!object || InPool(object));
    if (object)
        Pool.killList.push_back(object);
}

void FlushDestroyedObjects()
{
    // Index loop: a component's destructor may queue more objects while this runs.
    for (size_t i = 0; i < Pool.killList.size(); ++i) {
        GameObject* object = Pool.killList[i];
        VAELMARK_CHECK(InPool(object) && object - Pool.records < Pool.liveCount);
        for (GameObject** pointer : WatchedPointers()) {
            if (*pointer == object)
                *pointer = nullptr;
        }
        object->typeId = -1;
        object->DeleteAllComponents();
        object->ClearDrawFlags();
    }
    Pool.killList.clear();
}

void ClearAllObjects()
{
    for (int i = 0; i < Pool.liveCount; ++i)
        DestroyObject(&Pool.records[i]);
    FlushDestroyedObjects();
    Pool.liveCount = 0;
    fullReported = false;
#if VAELMARK_CHECKS_ON
    // Every record is free again, and none keeps what it asked of the draw pass.
    for (const GameObject& record : Pool.records)
        VAELMARK_CHECK(record.typeId == -1 && !record.drawHidden && !record.drawOnTop);
#endif
}

void UpdateAllObjects()
{
    VAELMARK_CHECK(Pool.liveCount >= 0 && Pool.liveCount <= kPoolSize);
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        if (object.typeId == -1)
            continue;
        // Walk by key so components added during the walk are visited when their type is higher,
        // and a component removed during the walk is not touched again.
        int key = -1;
        for (;;) {
            auto it = object.components->upper_bound(key);
            if (it == object.components->end())
                break;
            key = it->first;
            it->second->Update();
            if (object.typeId == -1)
                break;
        }
    }
    FlushDestroyedObjects();
}
