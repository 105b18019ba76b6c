/*
 * Builds a small world of two named objects and checks that edits to it can be undone and redone,
 * and that the editor's duplicate, pick, drag and grid tools work on it. A test changes the world
 * through the editor calls, steps back and forth with UndoStep and RedoStep, and compares either
 * single fields or the sorted text that World makes of the pool. The pool, the history, the
 * selection and the snap setting are shared by the whole process, so the fixture clears the first
 * two and tests that touch the others set them again. Removed objects leave the pool only at the
 * flush, which must run before the world is read.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/EditorHistory.h"
#include "editor/EditorTools.h"
#include "editor/EditorWindow.h"
#include "objects/Archetypes.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "ui/UI.h"

namespace {

// The world as the designer sees it: every named object with its fields and component blocks, in no
// particular record.
std::vector<std::string> World()
{
    std::vector<std::string> objects;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        // A freed record can still lie below liveCount with its typeId at -1, so the count alone
        // does not tell which records hold an object.
        if (object.typeId == -1 || !object.FindComponent(ComponentType::Name))
            continue;
        // The snapshot carries the component blocks as text keyed by component type, so a changed
        // component field shows up in the comparison without being named here.
        const ObjectSnapshot s = TakeSnapshot(object);
        // Of the colour only the first entry goes into the text. A test that edits another channel
        // has to check that field itself, as the one on color.g further down does.
        std::string text = s.name + "|" + std::to_string(s.typeId) + "|" + std::to_string(s.textureId) + "|" +
                           std::to_string(s.layer) + "|" + std::to_string(s.color[0]) + "|" + std::to_string(s.fadeIn);
        for (const auto& block : s.blocks)
            text += "|" + std::to_string(block.first) + block.second;
        objects.push_back(text);
    }
    // An object brought back by undo may land in another record, so pool order must not count.
    // Sorting makes two worlds equal when they hold the same objects in different places.
    std::sort(objects.begin(), objects.end());
    return objects;
}

// The result of Find is dereferenced unchecked, so the object must have a Transform.
Transform& TransformOf(GameObject* object) { return *object->Find<Transform>(); }

class EditorHistoryTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ClearAllObjects();
        ClearHistory();
        first = AddPlainObject();
        TransformOf(first).position = Vector(120.0f, -40.0f, 1.0f);
        second = AddPlainObject();
        static_cast<Name*>(second->GetComponent(ComponentType::Name))->Set("Second");
        // AddPlainObject is itself a step of the history, so the two calls above leave steps
        // behind. Clearing again lets a test count its own steps from zero.
        ClearHistory();
    }
    void TearDown() override
    {
        ClearHistory();
        ClearAllObjects();
    }
    // Undo and redo as the editor's Update runs them: the removals wait for the flush.
    bool UndoStep()
    {
        // The result is kept before the flush, so that the flush runs whether or not there was a
        // step to take back.
        const bool done = Undo();
        FlushDestroyedObjects();
        return done;
    }
    bool RedoStep()
    {
        const bool done = Redo();
        FlushDestroyedObjects();
        return done;
    }
    // A field edit the way a panel makes it.
    static void PanelEdit(GameObject* object, const std::function<void(GameObject&)>& edit)
    {
        // The edit must lie between Begin and End, which see the object before and after it.
        // Passing false to CloseEditsWhenIdle says that no widget is held, and this turns the
        // pending change into one finished step.
        BeginPanelEdit(object);
        edit(*object);
        EndPanelEdit(object);
        CloseEditsWhenIdle(false);
    }

    // Both point into the pool and hold only until their record is freed. SetUp assigns them anew,
    // so code that runs after a reset must read them from the fixture again.
    GameObject* first = nullptr;
    GameObject* second = nullptr;
};

TEST_F(EditorHistoryTest, EveryKindOfStepIsTakenBackAndDoneAgain)
{
    using Act = std::function<void(EditorHistoryTest&)>;
    // What prepare does is forgotten by the history before act runs. The act must make exactly one
    // step, and a change that World can see.
    struct Case {
        const char* what;
        Act prepare;
        Act act;
    };
    const Act nothing = [](EditorHistoryTest&) {};
    const Case cases[] = {
        {"add object", nothing, [](EditorHistoryTest&) { AddPlainObject(); }},
        {"remove object", nothing, [](EditorHistoryTest& t) { RemoveEditorObject(t.first); }},
        {"add component", nothing, [](EditorHistoryTest& t) { AddEditorComponent(t.first, ComponentType::Collision); }},
        {"remove component", [](EditorHistoryTest& t) { AddEditorComponent(t.second, ComponentType::Collision); },
         [](EditorHistoryTest& t) { RemoveEditorComponent(t.second, ComponentType::Collision); }},
        {"texture and layer", nothing,
         [](EditorHistoryTest& t) {
             PanelEdit(t.first, [](GameObject& o) {
                 o.textureId = 57;
                 o.layer = 4;
             });
         }},
        {"colour and fade", nothing,
         [](EditorHistoryTest& t) {
             PanelEdit(t.second, [](GameObject& o) {
                 o.color.r = 0.25f;
                 o.fadeIn = true;
             });
         }},
        {"transform", nothing,
         [](EditorHistoryTest& t) {
             PanelEdit(t.first, [](GameObject& o) {
                 o.Find<Transform>()->position.x = 333.5f;
                 o.Find<Transform>()->rotation = 1.25f;
             });
         }},
        {"name", nothing,
         [](EditorHistoryTest& t) { PanelEdit(t.second, [](GameObject& o) { o.Find<Name>()->Set("Renamed"); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's own SetUp has already run once, so the world is torn down and built again
        // by hand to give each case a fresh start. The lambdas take the fixture as an argument
        // because first and second change here.
        TearDown();
        SetUp();
        c.prepare(*this);
        // Drops the steps made by prepare. In "remove component" the Collision was added by a step
        // of its own, which would otherwise make the count below 2.
        ClearHistory();
        const std::vector<std::string> before = World();
        c.act(*this);
        // The act may have removed an object, and the removal must be carried out before the world
        // is read as "after".
        FlushDestroyedObjects();
        const std::vector<std::string> after = World();
        // Guards the checks that follow: if the act left no trace in the text, the comparisons
        // after undo would hold even if undo did nothing.
        ASSERT_NE(after, before);
        ASSERT_EQ(UndoCount(), 1);
        ASSERT_TRUE(UndoStep());
        EXPECT_EQ(World(), before);
        EXPECT_EQ(UndoCount(), 0);
        ASSERT_TRUE(RedoStep());
        EXPECT_EQ(World(), after);
        // Redo has to leave the step ready to be undone again. For an added or removed object this
        // means that the history still finds it after it has gone and come back.
        ASSERT_TRUE(UndoStep());
        EXPECT_EQ(World(), before) << "a second undo after a redo";
    }
}

TEST_F(EditorHistoryTest, AHundredAndFiftyStepsGoBackToTheStartAndTheOldestFallOffPastTheDepth)
{
    const std::vector<std::string> start = World();
    // Each edit sets the texture to its own number, so 150 steps lead from the starting value to
    // 150. The count checked next also requires kHistoryDepth to be at least 150.
    for (int i = 1; i <= 150; ++i)
        PanelEdit(first, [i](GameObject& o) { o.textureId = i; });
    EXPECT_EQ(UndoCount(), 150);
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(UndoStep()) << i;
    // With the history empty, undo reports false and must leave the world as it is.
    EXPECT_FALSE(UndoStep());
    EXPECT_EQ(World(), start);
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(RedoStep()) << i;
    EXPECT_EQ(first->textureId, 150);

    // The textures run from 1001 up, with fifty more edits than the history holds, so the steps
    // for i = 1 to 50 fall off. The oldest step left is i = 51, and undoing it gives back the 1050
    // set by i = 50.
    for (int i = 1; i <= kHistoryDepth + 50; ++i)
        PanelEdit(first, [i](GameObject& o) { o.textureId = 1000 + i; });
    EXPECT_EQ(UndoCount(), kHistoryDepth);
    while (UndoStep()) { }
    EXPECT_EQ(first->textureId, 1050) << "the fifty oldest steps are gone";
}

TEST_F(EditorHistoryTest, ANewStepForgetsWhatCouldBeRedone)
{
    PanelEdit(first, [](GameObject& o) { o.layer = 3; });
    PanelEdit(first, [](GameObject& o) { o.layer = 5; });
    // Layer goes 3, 5 and back to 3. The edit to 6 then starts from 3, so undoing it must give 3,
    // and the step to 5 can no longer be reached.
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(RedoCount(), 1);
    PanelEdit(first, [](GameObject& o) { o.layer = 6; });
    EXPECT_EQ(RedoCount(), 0);
    EXPECT_FALSE(RedoStep());
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(first->layer, 3);
}

TEST_F(EditorHistoryTest, ADragOverManyFramesIsOneStepClosedWhenTheWidgetIsLetGo)
{
    // Ten frames of 5 units move the object from 120 to 170. Passing true says that the widget is
    // still held, so the frames gather in one open edit, and a single undo goes the whole way back
    // to 120.
    for (int frame = 1; frame <= 10; ++frame) {
        BeginPanelEdit(first);
        TransformOf(first).position.x += 5.0f;
        EndPanelEdit(first);
        CloseEditsWhenIdle(true);
    }
    EXPECT_EQ(UndoCount(), 0) << "still held";
    CloseEditsWhenIdle(false);
    EXPECT_EQ(UndoCount(), 1);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(TransformOf(first).position.x, 120.0f);
    // Frames whose panels change nothing record nothing.
    BeginPanelEdit(second);
    EndPanelEdit(second);
    CloseEditsWhenIdle(false);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(EditorHistoryTest, UndoingARemovalBringsTheObjectBackWithItsComponentsAndLaterStepsFollowIt)
{
    AddEditorComponent(first, ComponentType::Collision);
    Collision* collision = first->Find<Collision>();
    // These fields are set without a panel edit and so make no step of their own. Only the
    // snapshot taken by the removal can bring them back, which the comparison with "whole" then
    // proves.
    collision->offset = Vector(0.5f, -0.25f, 1.0f);
    collision->EnsureBody();
    collision->body->mass = 3.0f;
    PanelEdit(first, [](GameObject& o) {
        o.textureId = 42;
        o.color.a = 0.5f;
    });
    const std::vector<std::string> whole = World();
    RemoveEditorObject(first);
    FlushDestroyedObjects();
    // The freed record goes to the next new object, so the removed one must come back elsewhere.
    GameObject* squatter = AllocateObject();
    squatter->GetComponent(ComponentType::Name);
    static_cast<Name*>(squatter->GetComponent(ComponentType::Name))->Set("Squatter");
    // The rest of the test depends on the record being used again. If the pool gave out another
    // one, undo could put the object back in its old place and nothing would be shown.
    ASSERT_EQ(squatter, first);
    // 0 is neither the 42 of the edit nor the -1 from before it, so a texture step that hit this
    // record by mistake would be seen.
    squatter->textureId = 0;

    ASSERT_TRUE(UndoStep());
    std::vector<std::string> expected = whole;
    std::vector<std::string> now = World();
    // World's texts begin with the object's name, so rfind with position 0 is a test for that
    // prefix. Taking the squatter out leaves what the world held before the removal.
    now.erase(std::remove_if(now.begin(), now.end(), [](const std::string& s) { return s.rfind("Squatter", 0) == 0; }),
              now.end());
    EXPECT_EQ(now, expected);
    // The texture step now acts on the object in its new record and leaves the squatter alone.
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(squatter->textureId, 0) << "untouched";
    bool found = false;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const Name* name = Pool.records[i].Find<Name>();
        // The pointer in first now leads to the squatter, so the returned object is looked up by
        // its default name and its Collision. Its texture must be -1 again, the value before the
        // edit to 42.
        if (name && std::string(name->name) == "Object" && Pool.records[i].FindComponent(ComponentType::Collision)) {
            EXPECT_EQ(Pool.records[i].textureId, -1);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(EditorHistoryTest, StepsOfAnObjectTheGameRemovedAreSkipped)
{
    PanelEdit(second, [](GameObject& o) { o.layer = 2; });
    PanelEdit(first, [](GameObject& o) { o.layer = 5; });
    DestroyObject(first);  // the world removed it, not the designer
    FlushDestroyedObjects();
    // The newest step belongs to the destroyed object. One call must pass over it and take back
    // the older step on second, from layer 2 to 1, instead of failing or using up the call on
    // nothing.
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(second->layer, 1) << "the first step the history can still take back";
    // The freed record must stay free: undo may neither write to it nor bring back an object that
    // the designer did not remove.
    EXPECT_EQ(first->typeId, -1);
}

TEST_F(EditorHistoryTest, UndoLeavesWhatTheWorldMovedSinceTheEdit)
{
    // Undo has to put back what the edit changed and no more. Restoring the whole object as it was
    // before the edit would return green to 1 but also pull the position from 999 back to 120.
    PanelEdit(first, [](GameObject& o) { o.color.g = 0.0f; });
    TransformOf(first).position.x = 999.0f;  // the physics step moved it
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(first->color.g, 1.0f);
    EXPECT_EQ(TransformOf(first).position.x, 999.0f);
}

// Duplicate, picking and dragging.
class EditorToolsTest : public EditorHistoryTest { };

TEST_F(EditorToolsTest, DuplicateKeepsTheComponentsOneGridStepAway)
{
    AddEditorComponent(first, ComponentType::Collision);
    first->Find<Collision>()->scale = Vector(0.5f, 2.0f, 0.0f);
    // Adds one more component type, so that the comparison of type lists below covers more than
    // the name, place and collision.
    first->GetComponent(ComponentType::Animation);
    first->textureId = 12;
    first->layer = 4;
    // From here on only the duplication may count as a step.
    ClearHistory();
    GameObject* copy = DuplicateObject(first);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, first);
    EXPECT_STREQ(copy->Find<Name>()->name, "Object");
    EXPECT_EQ(copy->textureId, 12);
    EXPECT_EQ(copy->layer, 4);
    std::vector<int> types, copyTypes;
    for (const auto& entry : *first->components)
        types.push_back(entry.first);
    for (const auto& entry : *copy->components)
        copyTypes.push_back(entry.first);
    EXPECT_EQ(copyTypes, types);
    EXPECT_EQ(copy->Find<Collision>()->scale.y, 2.0f);
    // The copy must own its components. Shared ones would pass the value checks above, yet later
    // edits to one object would change the other.
    EXPECT_NE(copy->Find<Collision>(), first->Find<Collision>());
    EXPECT_EQ(TransformOf(copy).position.x, 120.0f + kGridStep);
    EXPECT_EQ(TransformOf(copy).position.y, -40.0f + kGridStep);
    // Duplicating nothing gives null and adds no step, as the count of 1 just below also shows.
    EXPECT_EQ(DuplicateObject(nullptr), nullptr);

    ASSERT_EQ(UndoCount(), 1);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(copy->typeId, -1) << "undo takes the copy away";
}

TEST_F(EditorToolsTest, ThePointPicksTheObjectWhoseDrawnSpriteIsOnTop)
{
    // A sprite spans 40 units per scale unit to each side. first: 120,-40 on layer 1 (80..160, -80..0);
    // second: 0,0 on layer 1 (-40..40); top: 60,0 on layer 5, scale 1.5 x 2 (0..120, -80..80).
    GameObject* top = AddPlainObject();
    top->layer = 5;
    TransformOf(top).position = Vector(60.0f, 0.0f, 1.0f);
    TransformOf(top).scale = Vector(1.5f, 2.0f, 0.0f);
    GameObject* hidden = AddPlainObject();
    hidden->layer = 0;  // not drawn
    // A switched-off UI element over everything is not drawn either.
    GameObject* element = AddPlainObject();
    element->typeId = TypeIdOf(ObjectType::UIElement);
    element->layer = 6;
    // Scale 10 reaches 400 units to each side of the origin and so covers each point in the table.
    // If the hidden element were not passed over, it would be picked even where null is expected.
    TransformOf(element).scale = Vector(10.0f, 10.0f, 0.0f);
    element->AddComponent(std::make_unique<UI>());
    element->Find<UI>()->visible = false;
    struct Case {
        Vector point;
        GameObject* expected;
    };
    const Case cases[] = {
        {Vector(-30.0f, 0.0f, 1.0f), second},   // only the second covers it
        {Vector(20.0f, 10.0f, 1.0f), top},      // second and top: the higher layer
        {Vector(100.0f, -40.0f, 1.0f), top},    // first and top
        {Vector(140.0f, -40.0f, 1.0f), first},  // only the first
        {Vector(60.0f, 75.0f, 1.0f), top},      // the tall one
        {Vector(160.0f, 0.0f, 1.0f), first},    // on the first's corner
        // Inside twice the sprite, outside the sprite.
        {Vector(190.0f, -40.0f, 1.0f), nullptr},
        {Vector(-70.0f, 0.0f, 1.0f), nullptr},
        {Vector(60.0f, 150.0f, 1.0f), nullptr},
        {Vector(300.0f, 300.0f, 1.0f), nullptr},
    };
    // The sprites overlap on purpose. At (20, 10) both second, on layer 1, and top, on layer 5,
    // cover the point, and the higher layer wins.
    for (const Case& c : cases)
        EXPECT_EQ(ObjectAt(c.point), c.expected) << c.point.x << ", " << c.point.y;
    // Rotated a quarter turn, the tall sprite lies flat: -20..140 across, -60..60 up.
    TransformOf(top).rotation = 1.5707964f;
    // The same object was hit at (60, 75) before the turn. Now it reaches only 60 up, while (130,
    // 20) and (-15, 50) lie 70 and 75 sideways from its middle, within the 80 it spans across.
    EXPECT_EQ(ObjectAt(Vector(60.0f, 70.0f, 1.0f)), nullptr);
    EXPECT_EQ(ObjectAt(Vector(130.0f, 20.0f, 1.0f)), top);
    EXPECT_EQ(ObjectAt(Vector(-15.0f, 50.0f, 1.0f)), top);
    // Switched on, the element is drawn over them all.
    element->Find<UI>()->visible = true;
    EXPECT_EQ(ObjectAt(Vector(-30.0f, 0.0f, 1.0f)), element);
}

TEST_F(EditorToolsTest, DraggingMovesTheObjectAsOneStepAndSnapsWhenAsked)
{
    struct Case {
        bool snap;
        Vector expected;
    };
    // The press at (130, -30) is 10 right of and 10 above the centre, and the drag keeps that
    // offset. Letting go at (167, 1) puts the centre at (157, -9), and the nearest grid point to
    // that is (160, 0).
    const Case cases[] = {{false, Vector(157.0f, -9.0f, 1.0f)}, {true, Vector(160.0f, 0.0f, 1.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snap ? "snapped" : "free");
        TransformOf(first).position = Vector(120.0f, -40.0f, 1.0f);
        ClearHistory();
        snapToGrid = c.snap;
        // A press is the change from button up to button down, so the pointer is first shown with
        // the button up. It also ends whatever the previous case left behind.
        WorldPointer(Vector(130.0f, -30.0f, 1.0f), false, false);
        WorldPointer(Vector(130.0f, -30.0f, 1.0f), true, false);  // press 10 units off the centre
        EXPECT_EQ(SelectedObject(), first);
        WorldPointer(Vector(150.0f, -10.0f, 1.0f), true, false);
        // The last move arrives together with the release and still counts: stopping at the point
        // before would leave the free case at x 140 and not 157.
        WorldPointer(Vector(167.0f, 1.0f, 1.0f), false, false);  // let go
        EXPECT_EQ(TransformOf(first).position.x, c.expected.x);
        EXPECT_EQ(TransformOf(first).position.y, c.expected.y);
        EXPECT_EQ(UndoCount(), 1);
        // Moving on without the button moves nothing.
        WorldPointer(Vector(500.0f, 500.0f, 1.0f), false, false);
        EXPECT_EQ(TransformOf(first).position.x, c.expected.x);
        ASSERT_TRUE(UndoStep());
        EXPECT_EQ(TransformOf(first).position.x, 120.0f);
    }
    snapToGrid = false;
    // A press the GUI takes is not for the world.
    SelectObject(nullptr);
    // The last argument says that the GUI has the pointer. Press, move and release then neither
    // select the object under the point nor move it.
    WorldPointer(Vector(130.0f, -30.0f, 1.0f), true, true);
    WorldPointer(Vector(300.0f, -30.0f, 1.0f), true, true);
    WorldPointer(Vector(300.0f, -30.0f, 1.0f), false, true);
    EXPECT_EQ(SelectedObject(), nullptr);
    EXPECT_EQ(TransformOf(first).position.x, 120.0f);
}

TEST(EditorGrid, SnapsToTheNearestFortyUnitPoint)
{
    const struct {
        float in, out;
    } cases[] = {{0.0f, 0.0f}, {19.9f, 0.0f}, {20.1f, 40.0f}, {-20.1f, -40.0f}, {-59.0f, -40.0f}, {1000.0f, 1000.0f}};
    for (const auto& c : cases) {
        // The y value is the negated input, so each row is tried with both signs. For 0 the
        // expected -0.0f still compares equal to 0.0f.
        const Vector snapped = SnapToGrid(Vector(c.in, -c.in, 1.0f));
        EXPECT_EQ(snapped.x, c.out) << c.in;
        EXPECT_EQ(snapped.y, -c.out) << c.in;
        EXPECT_EQ(snapped.z, 1.0f);
    }
}

}  // namespace
