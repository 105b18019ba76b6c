#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>

#include <gtest/gtest.h>

#include "TessarkTestSupport.h"

using namespace Tessark;
using namespace TessarkTest;

namespace {

// Every body of the list stands in the tree exactly once, in the Region its Node names, and the tree
// holds nothing else. Entries are compared as pointers before anything is read through them, so a
// stale entry is reported instead of being read after its body was freed.
void ExpectTreeHoldsEachBodyOnce(const char* when)
{
    std::set<const Node*> live;
    for (PhysicsBody* body : BodyList) {
        ASSERT_NE(body, nullptr) << when;
        live.insert(body->node.get());
    }
    std::map<const Node*, int> seen;
    std::function<void(Region&)> walk = [&](Region& region) {
        for (Node* node : region.entries) {
            if (!live.count(node)) {
                ADD_FAILURE() << when << ": the tree holds an entry of no live body";
                continue;
            }
            ++seen[node];
            EXPECT_EQ(node->region, &region) << when;
        }
        for (Region* child : region.Children())
            if (child)
                walk(*child);
    };
    walk(WorldTree);
    for (const Node* node : live)
        EXPECT_EQ(seen[node], 1) << when;
}

enum class Hook { PreStep, OnContact, PostStep };
enum class Act {
    Make,        // the first call makes a body, which lives on after the step
    MakeAndEnd,  // the first call makes a body, the second ends it
    EndOther,    // the first call ends a body that is not part of the pair
};

const char* HookName(Hook hook)
{
    return hook == Hook::PreStep ? "preStep" : hook == Hook::OnContact ? "onContact" : "postStep";
}

}  // namespace

// The library promises that hooks may make bodies and end bodies other than the pair being reported.
// New bodies join the tree once, when the step is over; ended ones leave it for good.
TEST(StepHooks, BodiesMadeAndEndedFromEveryHook)
{
    RegisterTestGroups();
    struct Case {
        Hook hook;
        Act act;
    };
    const Case cases[] = {
        {Hook::PreStep, Act::Make},   {Hook::PreStep, Act::MakeAndEnd},   {Hook::PreStep, Act::EndOther},
        {Hook::OnContact, Act::Make}, {Hook::OnContact, Act::MakeAndEnd}, {Hook::OnContact, Act::EndOther},
        {Hook::PostStep, Act::Make},  {Hook::PostStep, Act::MakeAndEnd},  {Hook::PostStep, Act::EndOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HookName(c.hook) + std::string(c.act == Act::Make         ? " makes"
                                                    : c.act == Act::MakeAndEnd ? " makes and ends"
                                                                               : " ends another"));
        const size_t before = BodyList.size();
        World world;
        PhysicsBody& a = world.Circle(0, 0, 1, 1);
        world.Circle(1, 0, 1, 1);  // touching a, so that a's onContact runs
        std::unique_ptr<PhysicsBody> other = std::make_unique<PhysicsBody>(SquareMesh(), circle, 1.0f, 1.0f);
        other->position = Vector(100, 100, 0);
        other->preStep = [] {};
        std::unique_ptr<PhysicsBody> made;
        int calls = 0;
        auto act = [&] {
            ++calls;
            if (c.act == Act::EndOther) {
                if (calls == 1)
                    other.reset();
                return;
            }
            if (calls == 1) {
                made = std::make_unique<PhysicsBody>(SquareMesh(), circle, 2.0f, 1.0f);
                made->position = Vector(-40, 30, 0);
                PhysicsBody* m = made.get();
                made->preStep = [m] {
                    m->matrix.m[0][2] = m->position.x;
                    m->matrix.m[1][2] = m->position.y;
                };
            } else if (calls == 2 && c.act == Act::MakeAndEnd) {
                made.reset();
            }
        };
        if (c.hook == Hook::PreStep) {
            const PhysicsBody::Hook base = a.preStep;
            a.preStep = [base, &act] {
                base();
                act();
            };
        } else if (c.hook == Hook::OnContact) {
            a.onContact = [&act](PhysicsBody&, int, Vector) {
                act();
                return true;
            };
        } else {
            a.postStep = act;
        }

        world.Step(0.1f);
        ExpectTreeHoldsEachBodyOnce("after the first step");
        world.Step(0.1f);
        ExpectTreeHoldsEachBodyOnce("after the second step");
        EXPECT_GE(calls, 2);
        if (c.act == Act::Make) {
            ASSERT_NE(made, nullptr);
            // Boxed by the prepare pass of the steps since: the tree has it where its box is.
            ASSERT_NE(made->node->region, nullptr);
            EXPECT_EQ(made->node->center, Vector(-40, 30, 0));
            made.reset();
            ExpectTreeHoldsEachBodyOnce("after the made body was ended");
        } else if (c.act == Act::MakeAndEnd) {
            EXPECT_EQ(made, nullptr);
        } else {
            EXPECT_EQ(other, nullptr);
        }
        a.preStep = nullptr;
        a.onContact = nullptr;
        a.postStep = nullptr;
        world.Step(0.1f);  // reads every entry the tree still holds
        ExpectTreeHoldsEachBodyOnce("after a step over what is left");
        other.reset();
        made.reset();
        world.bodies.clear();
        EXPECT_EQ(BodyList.size(), before);
    }
}

// A body ended by a contact hook in the middle of a query is not met by the rest of that query, nor by
// any later one of the step. Its memory is cleared once it has ended, to what a live body touching
// everything would look like, so that a step that still reached it would report the contact.
TEST(StepHooks, BodyEndedMidQueryIsMetNoMore)
{
    RegisterTestGroups();
    World world;
    PhysicsBody& querying = world.Circle(0, 0, 1, 1);
    world.Circle(0.5f, 0, 1, 1);  // met first: its contact ends the third
    alignas(PhysicsBody) unsigned char storage[sizeof(PhysicsBody)];
    PhysicsBody* ended = new (storage) PhysicsBody(SquareMesh(), circle, 1.0f, 1.0f);
    ended->position = Vector(-0.5f, 0, 0);
    ended->preStep = [] {};
    bool alive = true;
    int metAfterItsEnd = 0;
    querying.onContact = [&](PhysicsBody& other, int, Vector) {
        if (&other == reinterpret_cast<PhysicsBody*>(storage)) {
            metAfterItsEnd += !alive;
        } else if (alive) {
            ended->~PhysicsBody();
            alive = false;
            std::memset(storage, 0, sizeof storage);
            PhysicsBody* cleared = reinterpret_cast<PhysicsBody*>(storage);
            cleared->enabled = true;
            cleared->touchable = true;
        }
        return true;
    };
    world.Step(0.1f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(metAfterItsEnd, 0);
    querying.onContact = nullptr;
}
