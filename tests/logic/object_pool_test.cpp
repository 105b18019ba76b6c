/*
 * Checks the life cycle of records in the global object pool, then the component map that each
 * record carries, and last the table of component names. Destruction takes two steps:
 * DestroyObject queues a record and FlushDestroyedObjects, or the end of UpdateAllObjects, frees
 * it. A typeId of -1 marks a free record and 0 a freshly allocated one. The pool tests share the
 * one Pool, so their fixture clears it around each test and they can rely on allocation starting
 * at record 0. The map tests use GameObjects on the stack and leave the pool alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/Archetypes.h"
#include "objects/ComponentFactory.h"
#include "objects/Function.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"

namespace {

// Counts Update calls and can run an action during its own update.
class Probe : public Component {
public:
    explicit Probe(int type, int* counter) : Component(type), counter_(counter) { }
    void Update() override
    {
        ++*counter_;
        if (onUpdate)
            onUpdate(this);
    }
    // The clone shares the counter, so updates of both add up in one place, but it starts without
    // the onUpdate action.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Probe>(type, counter_); }
    // A plain function pointer, so a lambda assigned here cannot capture; whatever it needs must
    // be static or reachable through the Probe.
    void (*onUpdate)(Probe*) = nullptr;

private:
    int* counter_;
};

// Sets a flag when it is deleted.
class Tracked : public Component {
public:
    Tracked(int type, bool* deleted) : Component(type), deleted_(deleted) { }
    // Writes through a borrowed pointer, so the flag must still exist when the component dies.
    ~Tracked() override { *deleted_ = true; }
    void Update() override { }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Tracked>(type, deleted_); }

private:
    bool* deleted_;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllObjects(); }
    // Components left in the pool may point at locals of the test body, which are gone by now, so
    // they must go before another test runs an update.
    void TearDown() override { ClearAllObjects(); }
};

TEST_F(ObjectPoolTest, FreedRecordIsHandedOutAgain)
{
    GameObject* first = AllocateObject();
    EXPECT_EQ(first, &Pool.records[0]);
    EXPECT_EQ(first->typeId, 0);
    GameObject* second = AllocateObject();
    EXPECT_EQ(second, &Pool.records[1]);
    EXPECT_EQ(Pool.liveCount, 2);

    DestroyObject(first);
    EXPECT_EQ(first->typeId, 0) << "destruction waits for the flush";
    FlushDestroyedObjects();
    EXPECT_EQ(first->typeId, -1);
    EXPECT_TRUE(first->components->empty());

    // The second record is still live, so this is the lowest free slot again; liveCount went from
    // 2 to 1 at the flush and returns to 2.
    EXPECT_EQ(AllocateObject(), first);
    EXPECT_EQ(Pool.liveCount, 2);
}

// The pool keeps the pointers for the whole run, so the ones given here must outlive the test.
GameObject* watchedA = nullptr;
GameObject* watchedB = nullptr;

TEST_F(ObjectPoolTest, PointersGivenToClearOnFreeDropOnlyTheirFreedRecord)
{
    // The static initialiser runs once per process, so repeating the test does not register the
    // same addresses again.
    static const bool registered = (ClearOnFree(&watchedA), ClearOnFree(&watchedB), true);
    ASSERT_TRUE(registered);
    watchedA = AllocateObject();
    watchedB = AllocateObject();
    // A separate copy to compare with, since the pool may write null into watchedB itself.
    GameObject* b = watchedB;

    DestroyObject(watchedA);
    EXPECT_NE(watchedA, nullptr) << "queued is not freed";
    FlushDestroyedObjects();
    EXPECT_EQ(watchedA, nullptr);
    EXPECT_EQ(watchedB, b) << "a live record keeps its pointer";

    ClearAllObjects();
    EXPECT_EQ(watchedB, nullptr) << "a clear frees every record";
}

TEST_F(ObjectPoolTest, ObjectQueuedTwiceIsCleanedOnce)
{
    GameObject* object = AllocateObject();
    bool deleted = false;
    object->AddComponent(std::make_unique<Tracked>(ComponentType::Target, &deleted));
    DestroyObject(object);
    // Either the queue or the flush may absorb the repeat; the test asks just that the flush ends
    // with an empty queue and a free record.
    DestroyObject(object);
    FlushDestroyedObjects();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(Pool.killList.empty());
    EXPECT_EQ(object->typeId, -1);
}

TEST_F(ObjectPoolTest, ClearLeavesEveryRecordFree)
{
    for (int i = 0; i < 5; ++i)
        AllocateObject();
    ClearAllObjects();
    EXPECT_EQ(Pool.liveCount, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Pool.records[i].typeId, -1);
        EXPECT_TRUE(Pool.records[i].components->empty());
    }
    // A record freed by the flush comes back with an empty map, not the constructor's Name and Transform.
    GameObject* again = AllocateObject();
    EXPECT_EQ(again, &Pool.records[0]);
    EXPECT_EQ(again->FindComponent(ComponentType::Transform), nullptr);
}

// Every record can be handed out; past the last one creation fails with null, said once until the
// pool is cleared, and no record is disturbed.
TEST_F(ObjectPoolTest, FullPoolRefusesWithNullAndOneLine)
{
    // The second round shows that a clear restores the allocation order and lets the message be
    // printed again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Mismatches are summed and checked once, so a broken pool gives one failure instead of
        // one for each record.
        int misplaced = 0;
        for (int i = 0; i < kPoolSize; ++i)
            misplaced += AllocateObject() != &Pool.records[i];
        EXPECT_EQ(misplaced, 0);
        EXPECT_EQ(RecordsLeft(), 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(AllocateObject(), nullptr);
        EXPECT_EQ(CreateObject(ObjectType::BGO), nullptr);
        EXPECT_EQ(CreateObject(-1), nullptr);
        // Pushes out text still held in the C buffer, so that the capture sees it.
        fflush(stdout);
        // Three refused creations, one line. The size is spelled out here, so this text has to
        // follow a change of kPoolSize.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Object pool full: 100000 objects in use\n");
        int disturbed = 0;
        for (int i = 0; i < kPoolSize; ++i)
            disturbed += Pool.records[i].typeId != 0;
        EXPECT_EQ(disturbed, 0);
        // A freed record is found again at once.
        DestroyObject(&Pool.records[kPoolSize / 2]);
        FlushDestroyedObjects();
        // The pool is otherwise full, so the record just freed is the one possible answer.
        EXPECT_EQ(AllocateObject(), &Pool.records[kPoolSize / 2]);
        ClearAllObjects();
        EXPECT_EQ(RecordsLeft(), kPoolSize);
    }
}

TEST_F(ObjectPoolTest, UpdateVisitsComponentsInTypeOrderAndObjectsMadeDuringThePass)
{
    // Static so that the lambdas below can reach it without a capture; it outlives a run, hence
    // the clear.
    static std::vector<int> order;
    order.clear();
    int count = 0;
    GameObject* object = AllocateObject();
    object->DeleteAllComponents();
    // Added before the Sound probe although its type is higher, so insertion order and type order
    // disagree.
    auto late = std::make_unique<Probe>(ComponentType::AI, &count);
    late->onUpdate = [](Probe*) { order.push_back(ComponentType::AI); };
    auto early = std::make_unique<Probe>(ComponentType::Sound, &count);
    // The first update adds a higher component to its own object and makes a new object.
    early->onUpdate = [](Probe* self) {
        order.push_back(ComponentType::Sound);
        // Without this check, each further update would replace the Spawner probe and allocate
        // another child.
        if (self->owner->FindComponent(ComponentType::Spawner))
            return;
        // Outlives this call, as the new probes keep its address, and keeps their updates out of
        // count.
        static int childCount = 0;
        auto added = std::make_unique<Probe>(ComponentType::Spawner, &childCount);
        added->onUpdate = [](Probe*) { order.push_back(ComponentType::Spawner); };
        self->owner->AddComponent(std::move(added));
        GameObject* child = AllocateObject();
        child->DeleteAllComponents();
        auto childProbe = std::make_unique<Probe>(ComponentType::Target, &childCount);
        childProbe->onUpdate = [](Probe*) { order.push_back(-1); };
        child->AddComponent(std::move(childProbe));
    };
    object->AddComponent(std::move(late));
    object->AddComponent(std::move(early));

    UpdateAllObjects();
    // Sound runs first and inserts Spawner, which lies between it and AI and so is visited next.
    // The child sits in a later record, so the same pass reaches it last and logs -1.
    EXPECT_EQ(order, (std::vector<int>{ComponentType::Sound, ComponentType::Spawner, ComponentType::AI, -1}));
    EXPECT_EQ(count, 2);
}

TEST_F(ObjectPoolTest, UpdateSkipsFreeRecordsAndFlushesAtTheEnd)
{
    int count = 0;
    GameObject* a = AllocateObject();
    GameObject* b = AllocateObject();
    a->AddComponent(std::make_unique<Probe>(ComponentType::Target, &count));
    b->AddComponent(std::make_unique<Probe>(ComponentType::Target, &count));
    DestroyObject(a);
    FlushDestroyedObjects();
    DestroyObject(b);  // still updated this pass, freed at its end
    UpdateAllObjects();
    // The probe of a was deleted by the flush, so the single count comes from b, which was queued
    // but not yet freed.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(b->typeId, -1);
}

TEST(ComponentMap, GetAddRemove)
{
    GameObject object;
    Component* name = object.GetComponent(ComponentType::Name);
    EXPECT_EQ(object.GetComponent(ComponentType::Name), name) << "a present type is returned, not made again";
    EXPECT_EQ(object.components->size(), 2u);

    bool oldDeleted = false;
    object.AddComponent(std::make_unique<Tracked>(ComponentType::Target, &oldDeleted));
    bool newDeleted = false;
    auto replacement = std::make_unique<Tracked>(ComponentType::Target, &newDeleted);
    // Taken before the move hands over ownership; it may be compared with until the component is
    // removed below.
    Tracked* raw = replacement.get();
    object.AddComponent(std::move(replacement));
    EXPECT_TRUE(oldDeleted);
    EXPECT_FALSE(newDeleted);
    EXPECT_EQ(object.FindComponent(ComponentType::Target), raw);
    EXPECT_EQ(raw->owner, &object);

    // The object is declared before the flags and so is destroyed after them; both Tracked
    // components must be gone before the test ends.
    object.RemoveComponent(ComponentType::Target);
    EXPECT_TRUE(newDeleted);
    EXPECT_EQ(object.FindComponent(ComponentType::Target), nullptr);
    object.RemoveComponent(ComponentType::Target);  // absent: nothing happens
    EXPECT_EQ(object.components->size(), 2u);
}

// The map is made on first sight, from whichever side looks first: it holds a Name and a Transform of the record.
TEST(ComponentMap, AFreshRecordHoldsANameAndATransformOfItsOwn)
{
    // Const, so the lookup has to produce the map even on an object that cannot be modified.
    const GameObject looked;
    const Component* name = looked.FindComponent(ComponentType::Name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->owner, &looked);
    GameObject walked;
    std::vector<int> types;
    for (const auto& entry : *walked.components) {
        types.push_back(entry.first);
        EXPECT_EQ(entry.second->owner, &walked);
    }
    EXPECT_EQ(types, (std::vector<int>{ComponentType::Name, ComponentType::Transform}));
}

TEST(ComponentMap, FactoryFunctionKeepsTypeZeroUnderKeySixteen)
{
    GameObject object;
    Component* function = object.GetComponent(ComponentType::Function);
    ASSERT_NE(function, nullptr);
    // The map key is 16 while the component itself says 0, so code that goes from a component back
    // to its map entry cannot rely on its type field.
    EXPECT_EQ(function->type, ComponentType::Base);
    EXPECT_STREQ(ComponentEditorName(function->type), "Base");
    EXPECT_EQ(object.FindComponent(ComponentType::Function), function);
    EXPECT_EQ(CreateComponent(0), nullptr);
    EXPECT_EQ(CreateComponent(17), nullptr);
}

TEST(ComponentMap, CopyFromArchetypeClonesComponentsAndObjectFields)
{
    GameObject source;
    source.typeId = 3;
    source.textureId = 12;
    source.layer = 4;
    source.color = {0.5f, 0.25f, 1.0f, 0.75f};
    source.fadeIn = true;
    source.fadeTime = 2.0f;
    source.Get<Name>()->Set("Template");
    source.Get<Transform>()->position.x = 7.0f;

    GameObject copy;
    // Differs from the source's 2.0, so a copied value would show.
    copy.fadeTime = -1.0f;
    copy.CopyFromArchetype(source);
    EXPECT_EQ(copy.typeId, 3);
    EXPECT_EQ(copy.textureId, 12);
    EXPECT_EQ(copy.layer, 4);
    EXPECT_FLOAT_EQ(copy.color.g, 0.25f);
    EXPECT_TRUE(copy.fadeIn);
    EXPECT_FLOAT_EQ(copy.fadeTime, -1.0f) << "fade time is not copied";
    ASSERT_NE(copy.Find<Transform>(), source.Find<Transform>());
    EXPECT_FLOAT_EQ(copy.Find<Transform>()->position.x, 7.0f);
    // A clone must be bound to its new object; an owner carried over would still point at source.
    EXPECT_EQ(copy.Find<Transform>()->owner, &copy);
    EXPECT_STREQ(copy.Find<Name>()->name, "Template");
}

TEST(ComponentNames, EditorNamesAndUnknownIds)
{
    // Ids 14 and 15 lie below a named type yet get the same fallback text as -3 and 99, so a range
    // check alone would not do.
    const std::pair<int, const char*> cases[] = {
        {0, "Base"},
        {9, "Shield"},
        {11, "Spawner"},
        {12, "Enemy Shooter"},
        {13, "Enemy Swing"},
        {14, "Unkown Component: Contact Dorrin"},
        {15, "Unkown Component: Contact Dorrin"},
        {16, "FUNC"},
        {-3, "Unkown Component: Contact Dorrin"},
        {99, "Unkown Component: Contact Dorrin"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ComponentEditorName(c.first), c.second) << "type " << c.first;
}

}  // namespace
