/*
 * Plays a user at the editor window with simulated clicks, typing and drawn frames, then checks
 * what that did to the object pool, the undo history, the camera and the level files. The editor,
 * pool and renderer are global state, so a base fixture puts them back to a known start before
 * each test, and two derived fixtures add an archetype table or a temporary level folder. Objects
 * are followed by their index in the pool, from which the ids of their tree nodes are built. A
 * test draws a frame before it looks for items, since items have a place on screen only once
 * drawn. Deleting an object is a queued step that takes effect at a flush.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorState.h"
#include "editor/EditorTools.h"
#include "editor/EditorWindow.h"
#include "editor_gui_driver.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "ui/MenuState.h"

namespace fs = std::filesystem;

namespace {

// Counts matches that do not overlap, since the search goes on behind each match: "aa" is found
// twice in "aaaa". The text looked for must not be empty, or the position would never advance and
// the loop would not end.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The driver is a member, so googletest builds a new one with each test's fixture, before SetUp
// runs, and destroys it after TearDown. What the tests share is the global state that SetUp
// resets.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllObjects();
        // No selection, open request, filter or history is left by an earlier test.
        ResetEditorTools();
        // The window must be open to be drawn, and the two flags start false because the options
        // test clicks their boxes and expects the first click to give true.
        editorOpen = true;
        gamePaused = false;
        renderer.showColliders = false;
    }
    void TearDown() override { ClearAllObjects(); }

    // Opens the "Objects" header with a click on it.
    void OpenObjectList() { ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Objects"))); }

    // Gives the pool indices, in rising order, of the records that have a Name component. Records
    // without one are passed over, which lets a test fill the pool with bare objects and still see
    // just the ones it asks about.
    std::vector<int> NamedRecords() const
    {
        std::vector<int> found;
        for (int i = 0; i < Pool.liveCount; ++i) {
            if (Pool.records[i].FindComponent(ComponentType::Name))
                found.push_back(i);
        }
        return found;
    }

    EditorGuiDriver gui;
};

TEST_F(EditorWindowTest, AddObjectTwiceGivesTwoObjectsThatOpenIndependently)
{
    // The first frame draws the window, so that the button has a position to click.
    gui.Frame();
    const ImGuiID add = EditorGuiDriver::WindowId("Add Object");
    ASSERT_TRUE(gui.Click(add));
    ASSERT_TRUE(gui.Click(add));

    const std::vector<int> records = NamedRecords();
    ASSERT_EQ(records.size(), 2u);
    // These are the values of a plain object, whichever click made it: type 0, layer 1, no texture
    // (-1), and a Transform beside its Name.
    for (int index : records) {
        const GameObject& object = Pool.records[index];
        EXPECT_STREQ(object.Find<Name>()->name, "Object");
        EXPECT_EQ(object.typeId, 0);
        EXPECT_EQ(object.layer, 1);
        EXPECT_EQ(object.textureId, -1);
        EXPECT_NE(object.FindComponent(ComponentType::Transform), nullptr);
    }

    OpenObjectList();
    // Both objects are called "Object", so the node ids come from the record index. The clicks
    // below open the second, open the first, then close the second, and after each the other node
    // must be as it was.
    const ImGuiID first = EditorGuiDriver::RecordNodeId(records[0]);
    const ImGuiID second = EditorGuiDriver::RecordNodeId(records[1]);
    ASSERT_TRUE(gui.Click(second));
    EXPECT_TRUE(EditorGuiDriver::NodeOpen(second));
    EXPECT_FALSE(EditorGuiDriver::NodeOpen(first)) << "equal names must not share one tree node";
    ASSERT_TRUE(gui.Click(first));
    EXPECT_TRUE(EditorGuiDriver::NodeOpen(first));
    EXPECT_TRUE(EditorGuiDriver::NodeOpen(second));
    ASSERT_TRUE(gui.Click(second));
    EXPECT_TRUE(EditorGuiDriver::NodeOpen(first));
    EXPECT_FALSE(EditorGuiDriver::NodeOpen(second));
    // Each open node carries its own controls.
    ImVec2 at;
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::RecordItemId(records[0], "Add Component"), &at));
    // A closed tree node submits none of its children, so the second record's button is not in the
    // frame to be found.
    EXPECT_FALSE(gui.Locate(EditorGuiDriver::RecordItemId(records[1], "Add Component"), &at));
}

// "Add Object" takes the pool's last record, and past it makes nothing: no object, no step to undo,
// one line, and the window goes on.
TEST_F(EditorWindowTest, AddObjectFillsThePoolToItsLastRecordAndThenMakesNothing)
{
    // Leaves one record free. The fillers lose their components, so NamedRecords skips them and
    // returns just the object made by the click.
    for (int i = 0; i < kPoolSize - 1; ++i)
        AllocateObject()->DeleteAllComponents();
    gui.Frame();
    const ImGuiID add = EditorGuiDriver::WindowId("Add Object");
    // The count is compared with this starting value, so the test does not depend on whether
    // filling the pool recorded anything.
    const int steps = UndoCount();
    ASSERT_TRUE(gui.Click(add));
    // The braces make a vector of one element, the pool's last index: 99999 for the 100000 records
    // named in the message below.
    EXPECT_EQ(NamedRecords(), std::vector<int>{kPoolSize - 1});
    EXPECT_EQ(UndoCount(), steps + 1);

    // Two clicks on a full pool are captured together, and the expected text has one line, so the
    // second refusal must be silent.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(gui.Click(add));
    ASSERT_TRUE(gui.Click(add));
    // Pushes out what stdio still buffers, so the message is in the captured output before it is
    // read.
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Object pool full: 100000 objects in use\n");
    EXPECT_EQ(NamedRecords(), std::vector<int>{kPoolSize - 1});
    EXPECT_EQ(UndoCount(), steps + 1);
    // The other two ways of adding an object must also return null on a full pool. They run after
    // the capture has ended, so nothing they print is compared.
    EXPECT_EQ(AddArchetypeObject(ObjectType::Enemy), nullptr);
    EXPECT_EQ(DuplicateObject(&Pool.records[kPoolSize - 1]), nullptr);
    gui.Frame();

    // Undoing a removal needs a record; with none free the step cannot be taken back.
    RemoveEditorObject(&Pool.records[kPoolSize - 1]);
    // The flush frees the removed object's record and the allocation after it takes that record at
    // once. The pool is full again when Undo needs a place for the object, so Undo returns false.
    FlushDestroyedObjects();
    ASSERT_NE(AllocateObject(), nullptr);
    EXPECT_FALSE(Undo());
    gui.Frame();
}

TEST_F(EditorWindowTest, RemoveObjectLeavesTheListAfterTheFlush)
{
    GameObject* keep = AddPlainObject();
    GameObject* doomed = AddPlainObject();
    static_cast<Name*>(doomed->GetComponent(ComponentType::Name))->Set("Doomed");
    // Records lie in one array, so the distance from its start is the index. It is worked out
    // here, while both objects are certainly live.
    const int doomedIndex = static_cast<int>(doomed - Pool.records);
    const int keepIndex = static_cast<int>(keep - Pool.records);
    gui.Frame();
    OpenObjectList();
    const ImGuiID node = EditorGuiDriver::RecordNodeId(doomedIndex);
    ASSERT_TRUE(gui.Click(node));
    // Button 1 is ImGui's right mouse button; it brings up the node's popup, where "Remove Object"
    // is found.
    ASSERT_TRUE(gui.Click(node, 1)) << "right-click on the open node";
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Remove Object")));

    ImVec2 at;
    EXPECT_TRUE(gui.Locate(node, &at)) << "queued objects stay listed until the flush";
    // The node must disappear in the first frame after the flush, not at the click on "Remove
    // Object".
    FlushDestroyedObjects();
    gui.Frame();
    EXPECT_FALSE(gui.Locate(node, &at));
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::RecordNodeId(keepIndex), &at));
    // The survivor is still found at its old index, so removing a neighbour does not move records.
    // Indices and pointers held elsewhere rely on that.
    EXPECT_EQ(NamedRecords(), std::vector<int>{keepIndex});
}

TEST_F(EditorWindowTest, ComponentListsOfferEveryTypeToAddAndNeverNameOrTransformToRemove)
{
    GameObject* object = AddPlainObject();
    // GetComponent creates a component the object lacks, while FindComponent just looks. With the
    // Name and Transform of a plain object, these two calls bring the count to the four checked
    // below.
    object->GetComponent(ComponentType::Animation);
    object->GetComponent(ComponentType::Function);
    // Kept to show later that choosing Animation again leaves this same component in place, rather
    // than replacing it with a new one.
    const Component* animation = object->FindComponent(ComponentType::Animation);
    const int index = static_cast<int>(object - Pool.records);
    gui.Frame();
    OpenObjectList();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::RecordNodeId(index)));

    ASSERT_TRUE(gui.Click(EditorGuiDriver::RecordItemId(index, "Add Component")));
    ImVec2 at;
    // Runs over the enum from Name to Function, both included, so types the object already has
    // must be offered too.
    for (int type = ComponentType::Name; type <= ComponentType::Function; ++type)
        EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId(ComponentEditorName(type), type), &at)) << type;
    // Choosing a type the object has changes nothing.
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Animation", ComponentType::Animation)));
    EXPECT_EQ(object->FindComponent(ComponentType::Animation), animation);
    EXPECT_EQ(object->components->size(), 4u);

    gui.ClickAt(ImVec2(1100, 880));  // outside: closes any popup
    ASSERT_TRUE(gui.Click(EditorGuiDriver::RecordItemId(index, "Add Component")));
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Collision", ComponentType::Collision)));
    EXPECT_NE(object->FindComponent(ComponentType::Collision), nullptr);

    gui.ClickAt(ImVec2(1100, 880));
    ASSERT_TRUE(gui.Click(EditorGuiDriver::RecordItemId(index, "Remove Component")));
    // Name and Transform are absent although the object has both: the list needs a Name and the
    // editor a position for every plain object tested here.
    EXPECT_FALSE(gui.Locate(EditorGuiDriver::PopupItemId("Name", ComponentType::Name), &at));
    EXPECT_FALSE(gui.Locate(EditorGuiDriver::PopupItemId("Transform", ComponentType::Transform), &at));
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId("Collision", ComponentType::Collision), &at));
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId("FUNC", ComponentType::Function), &at));
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Animation", ComponentType::Animation)));
    EXPECT_EQ(object->FindComponent(ComponentType::Animation), nullptr);
    EXPECT_EQ(EditorGuiDriver::TopPopup(), nullptr) << "the remove list closes after a choice";
    EXPECT_NE(object->FindComponent(ComponentType::Name), nullptr);
    EXPECT_NE(object->FindComponent(ComponentType::Transform), nullptr);
}

TEST_F(EditorWindowTest, EditsThroughTheWindowAreOneStepEachAndMoveToCentresTheCamera)
{
    GameObject* object = AddPlainObject();
    object->Find<Transform>()->position = Vector(240.0f, -120.0f, 1.0f);
    // Drops the step recorded when the object was added, so the counts below start from zero.
    ClearHistory();
    const int index = static_cast<int>(object - Pool.records);
    gui.Frame();
    OpenObjectList();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::RecordNodeId(index)));

    ASSERT_TRUE(gui.Click(EditorGuiDriver::RecordItemId(index, "Add Component")));
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Collision", ComponentType::Collision)));
    // Idle frames after the click must not record the same change again.
    gui.Frames(2);
    EXPECT_EQ(UndoCount(), 1) << "one step for one added component";

    // TexID's "+" button, inside the "Object Info" node.
    const ImGuiID info = EditorGuiDriver::RecordItemId(index, "Object Info");
    ASSERT_TRUE(gui.Click(info));
    // Rebuilds the id as ImGui does, each level's hash seeding the next: the info node, then the
    // field's label, then the button inside the field. A size of 0 means the string ends at its
    // terminator.
    const ImGuiID plus = ImHashStr("+", 0, ImHashStr("TexID", 0, info));
    ASSERT_TRUE(gui.Click(plus));
    ASSERT_TRUE(gui.Click(plus));
    gui.Frames(2);
    // Two clicks take the texture from -1 to 0 to 1. Each is a step of its own, so with the added
    // component there are three.
    EXPECT_EQ(object->textureId, 1);
    EXPECT_EQ(UndoCount(), 3);

    // Steps come back newest first: texture 1 to 0, 0 to -1, then the component goes. A fourth
    // Undo finds nothing and returns false, and the first Redo restores the component.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(object->textureId, 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(object->textureId, -1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(object->FindComponent(ComponentType::Collision), nullptr);
    EXPECT_FALSE(Undo());
    ASSERT_TRUE(Redo());
    EXPECT_NE(object->FindComponent(ComponentType::Collision), nullptr);

    // Puts the camera away from the object, so that reaching 240, -120 can only come from "Move
    // to".
    renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(gui.Click(EditorGuiDriver::RecordItemId(index, "Move to")));
    EXPECT_EQ(renderer.camera.position.x, 240.0f);
    EXPECT_EQ(renderer.camera.position.y, -120.0f);
    EXPECT_EQ(renderer.camera.position.z, 1.0f);
}

TEST_F(EditorWindowTest, AnObjectClickedInTheWorldOpensInTheList)
{
    AddPlainObject();
    GameObject* target = AddPlainObject();
    target->Find<Transform>()->position = Vector(1000.0f, 1000.0f, 1.0f);
    const int index = static_cast<int>(target - Pool.records);
    gui.Frame();
    EXPECT_FALSE(EditorGuiDriver::NodeOpen(EditorGuiDriver::WindowId("Objects")));
    // Button up, down and up at one point make a click without a drag. The point is 10 units off
    // the object's centre on both axes, so an object that snapped to the pointer would end at x
    // 1010, not 1000.
    WorldPointer(Vector(1010.0f, 990.0f, 1.0f), false, false);
    WorldPointer(Vector(1010.0f, 990.0f, 1.0f), true, false);
    WorldPointer(Vector(1010.0f, 990.0f, 1.0f), false, false);
    // The pick leaves a request to open the object, which the window carries out as it is drawn.
    gui.Frames(2);
    EXPECT_TRUE(EditorGuiDriver::NodeOpen(EditorGuiDriver::WindowId("Objects")));
    EXPECT_TRUE(EditorGuiDriver::NodeOpen(EditorGuiDriver::RecordNodeId(index)));
    // The object added just before sits in the preceding record; its node must stay closed.
    EXPECT_FALSE(EditorGuiDriver::NodeOpen(EditorGuiDriver::RecordNodeId(index - 1)));
    EXPECT_EQ(SelectedObject(), target);
    EXPECT_EQ(target->Find<Transform>()->position.x, 1000.0f) << "a click without a move moves nothing";
    EXPECT_EQ(UndoCount(), 2) << "the two additions, and no step for the click";
}

TEST_F(EditorWindowTest, OptionsBindTheFlagsAndTheQuestionMarkExplainsTheList)
{
    gui.Frame();
    // The check boxes exist in the frame only while this header is open.
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Options")));
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Game Paused")));
    EXPECT_TRUE(gamePaused);
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Show Colliders")));
    EXPECT_TRUE(renderer.showColliders);
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Game Paused")));
    EXPECT_FALSE(gamePaused);

    // The "(?)" sits on the header's line, right of its label.
    ImVec2 header;
    ASSERT_TRUE(gui.Locate(EditorGuiDriver::WindowId("Objects"), &header));
    bool shown = false;
    // Located at its top edge; the label runs a little lower.
    const float y = header.y + ImGui::GetFrameHeight() / 2;
    // Walks the pointer right in steps of 4 pixels, as the mark's exact place depends on the
    // label's width. The limit of 400 ends the search if no tooltip appears.
    for (float x = header.x; x < 400 && !shown; x += 4) {
        gui.MoveTo(ImVec2(x, y));
        // ImGui gives its first tooltip window this name. The lookup returns null until a tooltip
        // has been shown and keeps finding the window after it has gone, so Active is checked as
        // well.
        ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
        shown = tooltip && tooltip->Active;
    }
    EXPECT_TRUE(shown) << "hovering the (?) shows the tooltip";
}

TEST_F(EditorWindowTest, CloseBoxHidesTheWindowForGood)
{
    // ImGui knows a window by name only after it has been begun once; without this frame the
    // lookup gives null and the next use of it would crash.
    gui.Frame();
    ImGuiWindow* window = ImGui::FindWindowByName("Editor");
    // "#CLOSE" is the id ImGui gives the close button in a window's title bar.
    ASSERT_TRUE(gui.Click(window->GetID("#CLOSE")));
    EXPECT_FALSE(editorOpen);
    gui.Frames(2);
    // ImGui keeps its record of a window that is no longer drawn, so the lookup still succeeds and
    // Active tells that it is hidden.
    EXPECT_FALSE(ImGui::FindWindowByName("Editor")->Active);
}

// Adds a loaded archetype table to the base fixture, for tests that make objects from archetypes
// or read their names.
class EditorArchetypeTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        // Any table already there is released first, so the allocation starts from none; loading
        // then fills the new table.
        FreeArchetypeTable();
        AllocateArchetypeTable();
        LoadArchetypes();
    }
    void TearDown() override
    {
        // Objects are cleared while the archetype table still exists, and the table is freed last.
        EditorWindowTest::TearDown();
        FreeArchetypeTable();
    }
};

TEST_F(EditorArchetypeTest, AddArchetypeListsTheFifteenNamesAndMakesTheChosenOne)
{
    gui.Frame();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Add Archetype")));
    ImVec2 at;
    // The index is part of the popup item's id along with the name, so the order of the table
    // matters here.
    for (int i = 0; i < kArchetypeCount; ++i) {
        const char* name = ArchetypeTable[i].Find<Name>()->name;
        EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId(name, i), &at)) << name;
    }
    const char* chosen = ArchetypeTable[ObjectType::Enemy].Find<Name>()->name;
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId(chosen, ObjectType::Enemy)));
    EXPECT_EQ(EditorGuiDriver::TopPopup(), nullptr) << "the list closes after a choice";
    const std::vector<int> records = NamedRecords();
    ASSERT_EQ(records.size(), 1u);
    // The new object is compared with its table entry rather than with fixed values, so editing
    // the archetype data does not break the test.
    const GameObject& made = Pool.records[records[0]];
    EXPECT_STREQ(made.Find<Name>()->name, chosen);
    EXPECT_EQ(made.typeId, ArchetypeTable[ObjectType::Enemy].typeId);
    EXPECT_EQ(made.textureId, ArchetypeTable[ObjectType::Enemy].textureId);
}

TEST_F(EditorArchetypeTest, TheListShowsEachArchetypeAndItsFilterFindsByNameOrArchetype)
{
    std::vector<int> walls, decals;
    for (int i = 0; i < 3; ++i) {
        GameObject* wall = AddArchetypeObject(ObjectType::BGOCollidable);
        static_cast<Name*>(wall->GetComponent(ComponentType::Name))->Set("Wall Panel");
        // Walls stand at x 2000 and decals at -2000, leaving the plain object alone at the origin
        // for the world click at the end.
        wall->Find<Transform>()->position = Vector(2000.0f, 0.0f, 1.0f);
        walls.push_back(static_cast<int>(wall - Pool.records));
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* decal = AddArchetypeObject(ObjectType::BGO);
        static_cast<Name*>(decal->GetComponent(ComponentType::Name))->Set("Decal");
        decal->Find<Transform>()->position = Vector(-2000.0f, 0.0f, 1.0f);
        decals.push_back(static_cast<int>(decal - Pool.records));
    }
    const int plain = static_cast<int>(AddPlainObject() - Pool.records);
    gui.Frame();
    OpenObjectList();
    const std::string text = gui.DrawnText();
    const std::string wallArchetype = ArchetypeTable[ObjectType::BGOCollidable].Find<Name>()->name;
    const std::string decalArchetype = ArchetypeTable[ObjectType::BGO].Find<Name>()->name;
    // The whole label is counted, with two spaces before the bracket, so a renamed object must
    // still show the archetype it was made from.
    EXPECT_EQ(Count(text, "Wall Panel  [" + wallArchetype + "]"), 3) << text;
    EXPECT_EQ(Count(text, "Decal  [" + decalArchetype + "]"), 2) << text;
    EXPECT_EQ(Count(text, "Object  [no archetype]"), 1) << text;

    const ImGuiID filter = EditorGuiDriver::WindowId("Filter");
    auto listed = [&](int index) {
        ImVec2 at;
        return gui.Locate(EditorGuiDriver::RecordNodeId(index), &at);
    };
    // Each case names the records that stay listed, and the loop checks the rest as hidden. For
    // "decal" the two decals are in the list, so they must be found, while the three walls and the
    // plain object must not.
    const struct {
        std::string typed;
        std::vector<int> shown;
    } cases[] = {
        {"decal", decals},                                        // by name, in any case
        {wallArchetype.substr(4, 5), walls},                      // by a part of the archetype
        {"-bgo", {plain}},                                        // leaving an archetype out
        {"panel,object", {walls[0], walls[1], walls[2], plain}},  // either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gui.ClickAt(ImVec2(1100, 880));  // the field lets go, so it takes the cleared text
        ClearObjectListFilter();
        ASSERT_TRUE(gui.Type(filter, c.typed));
        for (int index : walls)
            EXPECT_EQ(listed(index), std::count(c.shown.begin(), c.shown.end(), index) == 1) << index;
        for (int index : decals)
            EXPECT_EQ(listed(index), std::count(c.shown.begin(), c.shown.end(), index) == 1) << index;
        EXPECT_EQ(listed(plain), std::count(c.shown.begin(), c.shown.end(), plain) == 1);
    }

    // An object picked in the world that the filter hides is shown, open.
    gui.ClickAt(ImVec2(1100, 880));
    ClearObjectListFilter();
    ASSERT_TRUE(gui.Type(filter, "decal"));
    gui.ClickAt(ImVec2(1100, 880));  // the field lets go of the keyboard
    // A press and release at the origin picks the plain object, which the filter "decal" keeps out
    // of the list at that moment.
    WorldPointer(Vector(0.0f, 0.0f, 1.0f), true, false);
    WorldPointer(Vector(0.0f, 0.0f, 1.0f), false, false);
    gui.Frames(2);
    EXPECT_EQ(SelectedObject(), &Pool.records[plain]);
    EXPECT_TRUE(EditorGuiDriver::NodeOpen(EditorGuiDriver::RecordNodeId(plain)));
    EXPECT_TRUE(listed(plain));
    EXPECT_TRUE(listed(walls[0])) << "the filter is cleared";
}

// The level list reads a folder of its own, so nothing is written into the content folder.
class EditorLevelListTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        // The process id in the name keeps test runs going on at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("vaelmark_editor_list_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // All four files hold the same empty array, so Archetypes.json can be left out only for
        // its name and notes.txt only for its extension. Each temporary stream closes at the end
        // of its statement, so the files are complete before they are listed.
        for (const char* name : {"Archetypes.json", "alpha.json", "beta.json", "notes.txt"})
            std::ofstream(folder_ / name) << "[]";
        // JSON, but no level: an emitter's settings, a list of numbers, a broken text.
        std::ofstream(folder_ / "new_particle.json") << R"({"Particle Emitter": {"count": 10}})";
        std::ofstream(folder_ / "numbers.json") << "[1, 2]";
        std::ofstream(folder_ / "broken.json") << "[{";
        // Both settings point at one folder, so saved levels appear without the player's mark
        // unless a test sets the folders apart.
        SetEditorLevelFolder(folder_.string());
        SetPlayerLevelFolder(folder_.string());
    }
    void TearDown() override
    {
        EditorWindowTest::TearDown();
        // The folder settings are global and outlive the fixture, so they are set back before the
        // temporary folder is deleted.
        SetEditorLevelFolder("../Quorlin/json files/");
        SetPlayerLevelFolder("../Quorlin/json files/");
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

TEST_F(EditorLevelListTest, LoadLevelListsTheLevelsButNotTheArchetypesAndShowsASavedLevel)
{
    gui.Frame();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Load Level")));
    ImVec2 at;
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId("alpha.json"), &at));
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId("beta.json"), &at));
    EXPECT_FALSE(gui.Locate(EditorGuiDriver::PopupItemId("Archetypes.json"), &at));
    EXPECT_FALSE(gui.Locate(EditorGuiDriver::PopupItemId("notes.txt"), &at));
    // Nothing has been saved yet. The same name must be there at the second opening below, so the
    // list has to be read anew.
    EXPECT_FALSE(gui.Locate(EditorGuiDriver::PopupItemId("output.json"), &at));
    for (const char* notALevel : {"new_particle.json", "numbers.json", "broken.json"})
        EXPECT_FALSE(gui.Locate(EditorGuiDriver::PopupItemId(notALevel), &at)) << notALevel;

    gui.ClickAt(ImVec2(1100, 880));
    AddPlainObject();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Save Level")));
    ASSERT_TRUE(fs::exists(folder_ / "output.json"));
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Load Level")));
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("output.json")));
    EXPECT_EQ(EditorGuiDriver::TopPopup(), nullptr) << "the list closes after a choice";
    // The object added above is still in the pool when its saved copy is loaded. A load that added
    // to the pool would give two records here.
    const std::vector<int> records = NamedRecords();
    ASSERT_EQ(records.size(), 1u) << "the pool holds the loaded level alone";
    EXPECT_STREQ(Pool.records[records[0]].Find<Name>()->name, "Object");
}

// With the player's own folder beside the game's: the editor saves there, lists both and marks the
// player's, and a game level saved under its name loads the player's copy from then on.
TEST_F(EditorLevelListTest, ThePlayersLevelsAreListedMarkedAndSavedApart)
{
    // The folder is named but not created, because the save has to make it.
    const fs::path player = folder_ / "player";
    SetPlayerLevelFolder(player.string());
    gui.Frame();
    AddPlainObject();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Save Level")));
    EXPECT_TRUE(fs::exists(player / "output.json")) << "the player's folder, made by the save";
    EXPECT_FALSE(fs::exists(folder_ / "output.json")) << "never the game's folder";
    // Gives the two folders different levels under one name: an empty array in the game's and one
    // object in the player's. The number of records after loading then tells which was read.
    ASSERT_TRUE(SaveEditorLevelAs("alpha.json"));
    std::ifstream game(folder_ / "alpha.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(game), {}), "[]") << "the game's level is untouched";

    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Load Level")));
    ImVec2 at;
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId("beta.json"), &at));
    // The mark is part of the label and so of the item's id; the plain name does not find a
    // player's level.
    EXPECT_TRUE(gui.Locate(EditorGuiDriver::PopupItemId("output.json  (yours)"), &at));
    EXPECT_FALSE(gui.Locate(EditorGuiDriver::PopupItemId("alpha.json"), &at)) << "listed once, as the player's";
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("alpha.json  (yours)")));
    const std::vector<int> records = NamedRecords();
    ASSERT_EQ(records.size(), 1u) << "the player's copy loaded, not the game's empty level";
    EXPECT_STREQ(Pool.records[records[0]].Find<Name>()->name, "Object");
}

TEST_F(EditorLevelListTest, AFolderThatCannotBeListedOffersNothing)
{
    // Neither folder exists, and the listing must come back empty instead of failing.
    SetEditorLevelFolder((folder_ / "missing").string());
    SetPlayerLevelFolder((folder_ / "missing").string());
    EXPECT_TRUE(LevelFileChoices().empty());
    gui.Frame();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("Load Level")));
    // The popup still opens with no levels to offer.
    ASSERT_NE(EditorGuiDriver::TopPopup(), nullptr);
    SetEditorLevelFolder(folder_.string());
    SetPlayerLevelFolder(folder_.string());
    std::vector<std::string> names = LevelFileChoices();
    // A directory is listed in no fixed order, so the names are sorted before comparing. Both
    // settings name the same folder again, yet each level must appear once.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha.json", "beta.json"}));
}

}  // namespace
