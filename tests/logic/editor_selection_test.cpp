// Many objects at once: shift+click, the box, the group move, Delete and Ctrl+D on the selection, and
// copy and paste of level-file text between two levels, each one step of the history; pasted text is
// anyone's, so what is no level fragment, or too much of one, adds nothing.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorPlay.h"
#include "editor/EditorSaves.h"
#include "editor/EditorSelection.h"
#include "editor/EditorTools.h"
#include "editor/EditorWindow.h"
#include "editor_gui_driver.h"
#include "framework/Input.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/JsonRead.h"
#include "objects/LevelFile.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/CollisionTables.h"
#include "physics/World.h"
#include "render/MeshLibrary.h"
#include "support/game_world.h"
#include "tessark/ConvexMesh.h"
#include "ui/MenuState.h"

namespace {

// Two small levels: a room of two walls and a rug, and a yard with a crate.
const char* const kRoom = R"([
  {"Archetype": 9, "Components": {"Name": "North Wall", "Object": {"TexID": 20, "layer": 2, "R": 0.5},
    "Transform": {"pos": {"x": 0, "y": 400}, "scale": {"x": 10, "y": 1}, "rot": 0},
    "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": 6, "Collider": "SquareMesh"}}},
  {"Archetype": 9, "Components": {"Name": "West Wall", "Object": {"TexID": 20, "layer": 2},
    "Transform": {"pos": {"x": -400, "y": 0}, "scale": {"x": 1, "y": 10}, "rot": 0.25},
    "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": 6, "Collider": "SquareMesh"}}},
  {"Archetype": 8, "Components": {"Name": "Rug", "Object": {"TexID": 30, "layer": 1, "G": 0.25},
    "Transform": {"pos": {"x": 300, "y": -200}, "scale": {"x": 2, "y": 1.5}}}}
])";
// The crate stands far from the points where the tests paste, so it does not get in the way of the
// pasted objects.
const char* const kYard = R"([
  {"Archetype": 8, "Components": {"Name": "Crate", "Object": {"TexID": 31, "layer": 2},
    "Transform": {"pos": {"x": 5000, "y": 5000}}}}
])";

Transform& TransformOf(GameObject* object) { return *object->Find<Transform>(); }

// An object's blocks but its Transform's, and its fields: what a copy must carry over unchanged.
std::string AllButPlace(const GameObject& object)
{
    // The snapshot is a separate value, so erasing its Transform block leaves the object itself as
    // it was.
    ObjectSnapshot s = TakeSnapshot(object);
    s.blocks.erase(ComponentType::Transform);
    // Two colour entries go in because the room sets R on one object and G on another. A copy that
    // lost either would then differ.
    std::string text = s.name + "|" + std::to_string(s.typeId) + "|" + std::to_string(s.textureId) + "|" +
                       std::to_string(s.layer) + "|" + std::to_string(s.color[0]) + std::to_string(s.color[1]);
    for (const auto& block : s.blocks)
        text += "|" + std::to_string(block.first) + block.second;
    return text;
}

class EditorSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The levels refer to archetypes by number, so the table has to be ready before a test
        // loads one. TearDown frees it only after the objects are gone.
        ReadyGameArchetypes();
        ResetEditorTools();
        snapToGrid = false;
    }
    void TearDown() override
    {
        ResetEditorTools();
        ClearAllObjects();
        FreeArchetypeTable();
        snapToGrid = false;
    }
    // A level's objects in place of the world, as loading one leaves it: no history.
    static void LoadText(const char* text)
    {
        // The old world goes first, so that the text's objects are the only ones. The history is
        // cleared last, so a test's steps count from zero and undo cannot reach into the world
        // before.
        ClearAllObjects();
        Json::Value level;
        std::string errors;
        ASSERT_TRUE(JsonRead::ParseText(text, level, errors)) << errors;
        LoadLevelObjects(level, "test");
        ClearHistory();
    }
    static void Press(const Vector& at, bool shift = false)
    {
        // The tool sees a press as the change from up to down, so the pointer comes to the point
        // with the button up first. Skipping that could turn the press into part of an earlier
        // drag.
        WorldPointer(at, false, false, shift);
        WorldPointer(at, true, false, shift);
    }
    static void Release(const Vector& at, bool shift = false) { WorldPointer(at, false, false, shift); }
    static void Click(const Vector& at, bool shift = false)
    {
        Press(at, shift);
        Release(at, shift);
    }
    static bool UndoStep()
    {
        // The removals that undo asks for are carried out by the flush, so the world may be
        // counted as soon as this returns.
        const bool done = Undo();
        FlushDestroyedObjects();
        return done;
    }
    static bool RedoStep()
    {
        const bool done = Redo();
        FlushDestroyedObjects();
        return done;
    }
};

TEST_F(EditorSelectionTest, ShiftClickAddsAndRemovesAndAPlainClickSelectsOneAlone)
{
    LoadText(kRoom);
    GameObject* wall = Named("North Wall");
    GameObject* rug = Named("Rug");
    // The north wall's middle. The rug's middle at (300, -200) is used in the same way below, and
    // the two sprites do not overlap, so each click has one possible target.
    Click(Vector(0, 400, 1));
    EXPECT_EQ(SelectedObjects(), std::vector<GameObject*>{wall});
    Click(Vector(300, -200, 1), true);
    // The selection keeps the order in which objects were added, and the comparison depends on it.
    // The last one in is what SelectedObject returns.
    EXPECT_EQ(SelectedObjects(), (std::vector<GameObject*>{wall, rug}));
    EXPECT_EQ(SelectedObject(), rug) << "the last added is the primary";
    Click(Vector(0, 400, 1), true);
    EXPECT_EQ(SelectedObjects(), std::vector<GameObject*>{rug}) << "a second shift+click takes it out";
    Click(Vector(0, 400, 1), true);
    // The selection is rug and wall again, and the plain click lands on the rug. Dropping the
    // others at this point would make it impossible to drag a group by one of its members.
    Click(Vector(300, -200, 1));
    EXPECT_EQ(SelectedObjects().size(), 2u) << "a plain press on a member keeps the selection for a drag";
    Click(Vector(2000, 2000, 1));
    EXPECT_TRUE(SelectedObjects().empty()) << "a click on empty ground clears it";
    EXPECT_EQ(UndoCount(), 0) << "selecting is no step";
}

TEST_F(EditorSelectionTest, TheBoxSelectsEverySpriteItTouchesTurnedOrNot)
{
    LoadText(kRoom);
    GameObject* north = Named("North Wall");
    GameObject* west = Named("West Wall");
    GameObject* rug = Named("Rug");
    // The west wall is 80 x 800 at (-400, 0), turned a quarter radian anticlockwise: its right side runs
    // from about (-460, 398) down to (-262, -378), so the top right of its box is empty floor.
    struct Case {
        Vector from, to;
        std::vector<GameObject*> chosen;
    };
    // In the first row, at heights 300 to 350, the wall's right side is near x -440, well left of
    // the drawn box. In the second it reaches about x -272 at height -340, just inside a box that
    // starts at -275. Unturned, the wall would end at -360 and miss it.
    const Case cases[] = {
        {Vector(-275, 300, 1), Vector(-265, 350, 1), {}},        // inside its box, beside the wall
        {Vector(-250, -300, 1), Vector(-275, -340, 1), {west}},  // its leaning foot alone
        {Vector(1000, -600, 1), Vector(370, -150, 1), {rug}},    // the rug's corner, dragged up and left
        {Vector(-600, 500, 1), Vector(500, -500, 1), {north, west, rug}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + ", " + std::to_string(c.from.y));
        Press(c.from);
        // The button is still down here, so the box exists and can be read. The release that
        // follows makes the selection and ends the box.
        WorldPointer(c.to, true, false);
        Vector a, b;
        ASSERT_TRUE(SelectionBox(&a, &b)) << "the box is drawn while the button is held";
        Release(c.to);
        EXPECT_FALSE(SelectionBox(&a, &b));
        // Objects caught by one box come in the order the level holds them, whichever way the box
        // was dragged.
        EXPECT_EQ(SelectedObjects(), c.chosen);
    }
    // With shift the box adds to what is selected.
    SetSelection({north});
    Press(Vector(370, -150, 1), true);
    Release(Vector(1000, -600, 1), true);
    EXPECT_EQ(SelectedObjects(), (std::vector<GameObject*>{north, rug}));
}

TEST_F(EditorSelectionTest, DraggingAMemberMovesTheGroupSnappingOnlyTheDraggedOneAsOneStep)
{
    LoadText(kRoom);
    GameObject* north = Named("North Wall");
    GameObject* rug = Named("Rug");
    // Puts the rug off the grid on purpose, so that snapping each member on its own would show: it
    // would land on a multiple of 40 and not on 433.
    TransformOf(rug).position = Vector(313, -207, 1);
    SetSelection({north, rug});
    snapToGrid = true;
    Press(Vector(10, 400, 1));
    WorldPointer(Vector(60, 350, 1), true, false);
    WorldPointer(Vector(117, 291, 1), true, false);
    Release(Vector(117, 291, 1));
    // The wall, grabbed 10 to the right of its middle, lands on the grid point nearest 107, 291.
    EXPECT_EQ(TransformOf(north).position.x, 120.0f);
    EXPECT_EQ(TransformOf(north).position.y, 280.0f);
    // The snapped wall moved from (0, 400) to (120, 280), which is 120 right and 120 down. The rug
    // gets the same move, from (313, -207) to (433, -327).
    EXPECT_EQ(TransformOf(rug).position.x, 433.0f) << "the rug keeps its offset, off the grid";
    EXPECT_EQ(TransformOf(rug).position.y, -327.0f);
    EXPECT_EQ(UndoCount(), 1);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(TransformOf(north).position.x, 0.0f);
    EXPECT_EQ(TransformOf(north).position.y, 400.0f);
    EXPECT_EQ(TransformOf(rug).position.x, 313.0f);
    EXPECT_EQ(TransformOf(rug).position.y, -207.0f);
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(TransformOf(rug).position.x, 433.0f);
    EXPECT_EQ(TransformOf(north).position.x, 120.0f);
}

TEST_F(EditorSelectionTest, DeleteAndDuplicateActOnTheWholeSelectionAsOneStepEach)
{
    LoadText(kRoom);
    GameObject* north = Named("North Wall");
    GameObject* rug = Named("Rug");
    // Taken before the duplication, so the copy is compared with the original as it was.
    const std::string northForm = AllButPlace(*north);
    SetSelection({north, rug});

    DuplicateSelection();
    ASSERT_EQ(NamedCount(), 5);
    const std::vector<GameObject*> copies = SelectedObjects();
    ASSERT_EQ(copies.size(), 2u) << "the copies are the selection";
    EXPECT_TRUE(std::find(copies.begin(), copies.end(), north) == copies.end());
    EXPECT_EQ(AllButPlace(*copies[0]), northForm);
    // Each copy stands one grid step of 40 away on both axes: the wall's x goes from 0 to 40 and
    // the rug's y from -200 to -160. The copies keep the order of the selection.
    EXPECT_EQ(TransformOf(copies[0]).position.x, 40.0f);
    EXPECT_EQ(TransformOf(copies[1]).position.y, -160.0f);
    EXPECT_EQ(UndoCount(), 1);

    // The copies are selected after the duplication, so this removes them and leaves the originals
    // alone.
    DeleteSelection();
    FlushDestroyedObjects();
    EXPECT_EQ(NamedCount(), 3) << "the copies went";
    EXPECT_TRUE(SelectedObjects().empty());
    EXPECT_EQ(UndoCount(), 2);
    SetSelection({north, rug, Named("West Wall")});
    DeleteSelection();
    FlushDestroyedObjects();
    EXPECT_EQ(NamedCount(), 0);

    // Restored objects may lie in other records than before, so from here on the test counts
    // objects and no longer uses the old pointers.
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(NamedCount(), 3) << "one undo brings all three back";
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(NamedCount(), 5) << "and the next the two copies";
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(NamedCount(), 3);
    // Duplicating, deleting the copies and deleting the three originals made three steps, and all
    // of them have now been taken back.
    EXPECT_FALSE(UndoStep());
}

TEST_F(EditorSelectionTest, AFragmentCopiedFromOneLevelPastesIntoAnotherAtThePointAsOneStep)
{
    LoadText(kRoom);
    const std::string northForm = AllButPlace(*Named("North Wall"));
    const std::string rugForm = AllButPlace(*Named("Rug"));
    // Selected in the reverse of the level's order, so that the checks on made[0] and made[1] show
    // that the text follows the level and not the selection.
    SetSelection({Named("Rug"), Named("North Wall")});
    std::string why;
    const std::string text = SelectionText(&why);
    ASSERT_FALSE(text.empty()) << why;

    // The room is gone after this, and pointers into it with it. All that the paste can use is the
    // text.
    LoadText(kYard);
    GameObject* crate = Named("Crate");
    const std::vector<GameObject*> made = PasteText(text, Vector(1000, 1000, 1), &why);
    ASSERT_EQ(made.size(), 2u) << why;
    EXPECT_EQ(SelectedObjects(), made) << "the pasted objects are the selection";
    // In the order the level held them, with their middle (150, 100) at the point.
    EXPECT_EQ(AllButPlace(*made[0]), northForm);
    EXPECT_EQ(AllButPlace(*made[1]), rugForm);
    // The middle is that of the positions (0, 400) and (300, -200), not of the sprites' outlines.
    // Moving (150, 100) to (1000, 1000) adds 850 and 900, so the wall lands on (850, 1300) and the
    // rug on (1150, 700).
    EXPECT_EQ(TransformOf(made[0]).position.x, 850.0f);
    EXPECT_EQ(TransformOf(made[0]).position.y, 1300.0f);
    EXPECT_EQ(TransformOf(made[1]).position.x, 1150.0f);
    EXPECT_EQ(TransformOf(made[1]).position.y, 700.0f);
    EXPECT_EQ(TransformOf(made[1]).scale.x, 2.0f);
    EXPECT_EQ(NamedCount(), 3);
    EXPECT_EQ(UndoCount(), 1);
    ASSERT_TRUE(UndoStep());
    EXPECT_EQ(NamedCount(), 1);
    // The crate keeps its record: undoing a paste removes the pasted objects and does not rebuild
    // the rest of the world.
    EXPECT_EQ(Named("Crate"), crate);

    // Snapping puts the middle on the grid.
    snapToGrid = true;
    // The middle would be at (1013, 987) and snaps to (1000, 1000). The objects therefore land
    // exactly where the first paste put them, though the pointer was elsewhere.
    const std::vector<GameObject*> snapped = PasteText(text, Vector(1013, 987, 1), &why);
    ASSERT_EQ(snapped.size(), 2u);
    EXPECT_EQ(TransformOf(snapped[0]).position.x, 850.0f);
    EXPECT_EQ(TransformOf(snapped[0]).position.y, 1300.0f);
}

TEST_F(EditorSelectionTest, TextThatIsNoFragmentOrTooMuchOfOnePastesNothingAndSaysWhy)
{
    LoadText(kYard);
    std::string huge = "[";
    // The <= makes one object more than the paste accepts. Each entry would be valid by itself, so
    // only the number can be the reason for refusing.
    for (int i = 0; i <= kMostPastedObjects; ++i)
        huge += std::string(i ? "," : "") + "{\"Components\": {}}";
    huge += "]";
    // The brackets match, so only their depth is wrong. A parser that called itself for each level
    // without a limit could run out of stack here.
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    // The name alone is as long as the whole text may be, so the text around it takes it past the
    // limit while the JSON stays well formed.
    const std::string tooLong = "[{\"Components\": {\"Name\": \"" + std::string(kMostPastedBytes, 'x') + "\"}}]";
    // The entry followed by 7 matters most: its first object is good, and still nothing of it may
    // be added.
    const std::string notes[] = {"",
                                 "hello",
                                 "{}",
                                 "[]",
                                 "[1, 2]",
                                 "[{\"Archetype\": 8}]",
                                 "[{\"Components\": 3}]",
                                 "[{\"Components\": {}}, 7]",
                                 "[{\"Components\": {",
                                 nested,
                                 huge,
                                 tooLong};
    for (const std::string& text : notes) {
        SCOPED_TRACE(text.substr(0, 40));
        // A new string for each text, so a reason left by the previous one cannot pass for this
        // one's.
        std::string why;
        EXPECT_TRUE(PasteText(text, Vector(0, 0, 1), &why).empty());
        EXPECT_FALSE(why.empty());
        // Only the yard's crate may be there. An object made before the fault was noticed would
        // show up here.
        EXPECT_EQ(NamedCount(), 1);
        EXPECT_EQ(UndoCount(), 0);
    }
}

// Mutated fragments, as a fuzzer would make them: whatever the bytes, the paste either adds objects as one
// step or nothing, and the world stays whole.
TEST_F(EditorSelectionTest, MangledFragmentsNeverBreakThePaste)
{
    LoadText(kRoom);
    SetSelection({Named("North Wall"), Named("West Wall"), Named("Rug")});
    std::string why;
    const std::string text = SelectionText(&why);
    ASSERT_FALSE(text.empty());
    // A fixed seed gives the same texts on each run of the same build, so a failure can be
    // repeated.
    std::mt19937 random(7);
    int pasted = 0;
    for (int round = 0; round < 300; ++round) {
        std::string mangled = text;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < changes; ++k) {
            // The remainder needs a text that is not empty, and the check at the end of the loop
            // body sees to that by putting a single bracket back.
            const size_t at = random() % mangled.size();
            switch (random() % 3) {
            // The three kinds of damage are a byte overwritten with any value, up to 20 bytes cut
            // out, and up to 39 bytes copied in from elsewhere in the text. A cut that runs past
            // the end simply stops there.
            case 0: mangled[at] = static_cast<char>(random() % 256); break;
            case 1: mangled.erase(at, 1 + random() % 20); break;
            default: mangled.insert(at, mangled.substr(random() % mangled.size(), random() % 40)); break;
            }
            if (mangled.empty())
                mangled = "[";
        }
        const int before = UndoCount();
        const std::vector<GameObject*> made = PasteText(mangled, Vector(0, 0, 1), &why);
        // However many objects a paste adds, they are one step together. A refused text must not
        // leave an empty step behind.
        EXPECT_EQ(UndoCount(), before + (made.empty() ? 0 : 1));
        pasted += !made.empty();
        FlushDestroyedObjects();
    }
    // Both outcomes must occur, or the loop would have tested only the accepting or only the
    // refusing path.
    EXPECT_GT(pasted, 0) << "some mangled texts are still fragments";
    EXPECT_LT(pasted, 300) << "and some are not";
}

// "New Level" and "Play", clicked in the window.
class EditorLevelButtons : public EditorSelectionTest {
protected:
    void TearDown() override
    {
        // Play has to end while the objects and the archetype table still exist, since stopping
        // puts the saved world back. The base class frees both afterwards.
        StopEditorPlay();
        ResetEditorSaves();
        EditorSelectionTest::TearDown();
    }
    EditorGuiDriver gui;
};

TEST_F(EditorLevelButtons, NewLevelAsksAboutUnsavedWorkThenLeavesTheKnightAlone)
{
    LoadText(kRoom);
    // Gives the world a file name, so that the empty name checked later shows that "New Level"
    // dropped it.
    SetCurrentLevelFile("room.json");
    SetSelection({Named("Rug")});
    // The deletion is the unsaved work that makes the question appear. It also leaves two of the
    // room's three objects to be counted behind the dialog.
    DeleteSelection();
    FlushDestroyedObjects();
    ASSERT_TRUE(HasUnsavedChanges());
    gui.Frame();
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("New Level")));
    ASSERT_TRUE(SaveDialogOpen()) << "the question comes first";
    EXPECT_EQ(NamedCount(), 2) << "nothing is gone yet";
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Discard")));
    FlushDestroyedObjects();
    EXPECT_FALSE(SaveDialogOpen());
    // The player is the one named object left, and both PlayerObject and the typeId check say so.
    ASSERT_EQ(NamedCount(), 1);
    ASSERT_NE(PlayerObject, nullptr);
    EXPECT_EQ(PlayerObject->typeId, TypeIdOf(ObjectType::Player));
    EXPECT_EQ(CurrentLevelFile(), "") << "a new level has no file yet";
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(HasUnsavedChanges());

    // With nothing to lose it goes straight on.
    ASSERT_TRUE(gui.Click(EditorGuiDriver::WindowId("New Level")));
    EXPECT_FALSE(SaveDialogOpen());
    FlushDestroyedObjects();
    EXPECT_EQ(NamedCount(), 1);
}

TEST_F(EditorLevelButtons, PlayRunsTheWorldOutsideTheHistoryAndStopPutsBackItsSavedForm)
{
    LoadText(kRoom);
    // Set before play, so that the test can see it switched off while the world runs and put back
    // on Stop.
    gamePaused = true;
    SetSelection({Named("Rug")});
    // Leaves one step in the history and four objects in the world. Undoing that step after play
    // is the proof that the history outlives it.
    DuplicateSelection();
    std::string before;
    std::string why;
    ASSERT_TRUE(SavedFormOf(WorldObjects(), &before, &why)) << why;
    const int steps = UndoCount();
    gui.Frame();
    // ImGui makes the id only from what follows "###", so the button keeps its id when its label
    // changes from Play to Stop, and the same value serves for both clicks.
    const ImGuiID playStop = EditorGuiDriver::WindowId("Play###PlayStop");
    ASSERT_TRUE(gui.Click(playStop));
    ASSERT_TRUE(EditorPlaying());
    EXPECT_FALSE(gamePaused) << "the world runs";
    EXPECT_TRUE(gui.DrawnText().find("Stop") != std::string::npos) << "the button says Stop";

    // What the game and the designer do meanwhile: objects moved, removed and added.
    TransformOf(Named("North Wall")).position.x = 900.0f;
    // The removal and the addition below are steps when made outside play. Here they must leave
    // the count as it was.
    RemoveEditorObject(Named("West Wall"));
    AddPlainObject();
    UpdateAllObjects();
    FlushDestroyedObjects();
    EXPECT_EQ(UndoCount(), steps) << "nothing of play is a step";
    EXPECT_FALSE(SaveEditorLevelAs("played.json")) << "a playing level is not saved";

    ASSERT_TRUE(gui.Click(playStop));
    EXPECT_FALSE(EditorPlaying());
    EXPECT_TRUE(gamePaused) << "paused as it was";
    std::string after;
    ASSERT_TRUE(SavedFormOf(WorldObjects(), &after, &why));
    // The worlds are compared as they would be saved. This is why the objects may come back in
    // other records, and why the move to 900 and the removed and added objects must all be gone.
    EXPECT_EQ(after, before);
    EXPECT_EQ(UndoCount(), steps);
    // The history follows the objects into their new records: the duplicate is undone.
    ASSERT_TRUE(UndoStep());
    // Four objects less the duplicated rug. The redo after it brings the count back to four.
    EXPECT_EQ(NamedCount(), 3);
    ASSERT_TRUE(RedoStep());
    EXPECT_EQ(NamedCount(), 4);
}

}  // namespace
