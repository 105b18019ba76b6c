// The editor's question before unsaved work is lost, its "Save As...", and the names it takes, through
// the window as a designer clicks it. Levels live in a folder of the test's own.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorSaves.h"
#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "editor_gui_driver.h"
#include "framework/StateIds.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "support/text_file.h"

namespace fs = std::filesystem;

namespace {

// Each level holds one object under a name of its own, so a look for "Crate" or "Barrel" tells
// which of the two is loaded.
const char* const kStart = R"([{"Archetype": -1, "Components": {"Name": "Crate"}}])";
const char* const kOther = R"([{"Archetype": -1, "Components": {"Name": "Barrel"}}])";

int NamedCount()
{
    // Each condition adds 1 or 0. Freed records with typeId -1 do not count, even if they still
    // lie in the range.
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        n += Pool.records[i].typeId != -1 && Pool.records[i].FindComponent(ComponentType::Name);
    return n;
}

bool Holds(const char* name)
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        // A match needs both a Name component and a live record, so an object that was removed is
        // not reported as still there.
        const Name* n = Pool.records[i].Find<Name>();
        if (n && Pool.records[i].typeId != -1 && std::string(n->name) == name)
            return true;
    }
    return false;
}

class EditorSavesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test programs that run side by side out of each other's folder.
        // The folder is removed first in case an earlier run with the same number left one.
        folder = fs::temp_directory_path() / ("vaelmark_editor_saves_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "start.json") << kStart;
        std::ofstream(folder / "other.json") << kOther;
        SetEditorLevelFolder(folder.string());
        SetPlayerLevelFolder(folder.string());
        editorOpen = true;
        // Comes last because it loads start.json, which needs the files written and the level
        // folder set.
        Fresh();
    }
    void TearDown() override
    {
        ClearAllObjects();
        ResetEditorSaves();
        ClearHistory();
        // Takes back a leave or quit that a test asked for, so that the request does not reach the
        // next test.
        nextState = currentState;
        SetEditorLevelFolder("../Quorlin/json files/");
        SetPlayerLevelFolder("../Quorlin/json files/");
        fs::remove_all(folder);
    }
    // start.json loaded, the question closed, no state requested.
    void Fresh()
    {
        ResetEditorSaves();
        // The "Save" answers overwrite start.json, so it is written afresh before each load.
        // Otherwise later cases would start with the added object already in the file.
        std::ofstream(folder / "start.json") << kStart;
        // A failed ASSERT returns from Fresh only, and the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(LoadEditorLevel("start.json"));
        nextState = currentState;
        gui.Frames(2);
    }
    static std::string TopPopupName()
    {
        // With no popup open the pointer is null. An empty name stands for that, so tests can
        // check for "no popup" with the same comparison.
        ImGuiWindow* popup = EditorGuiDriver::TopPopup();
        return popup ? popup->Name : "";
    }
    // Types into the field that has the keyboard.
    void Type(const char* text)
    {
        // The characters only enter the input queue and reach the field in the frame that follows.
        // Without a field that has the keyboard they go nowhere.
        ImGui::GetIO().AddInputCharactersUTF8(text);
        gui.Frame();
    }

    fs::path folder;
    EditorGuiDriver gui;
};

TEST_F(EditorSavesTest, LeavingLoadingOrQuittingWithUnsavedWorkAsksFirst)
{
    enum Action { Leave, Load, Quit };
    const struct {
        const char* what;
        Action action;
        const char* answer;  // "" when there is nothing to save
    } cases[] = {
        {"leave, nothing changed", Leave, ""}, {"load, nothing changed", Load, ""},
        {"quit, nothing changed", Quit, ""},   {"leave, Cancel", Leave, "Cancel"},
        {"leave, Discard", Leave, "Discard"},  {"leave, Save", Leave, "Save"},
        {"load, Cancel", Load, "Cancel"},      {"load, Discard", Load, "Discard"},
        {"load, Save", Load, "Save"},          {"quit, Cancel", Quit, "Cancel"},
        {"quit, Discard", Quit, "Discard"},    {"quit, Save", Quit, "Save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        const std::string answer = c.answer;
        if (!answer.empty()) {
            // The added object is the unsaved work. Its name, "Object", is also what the check at
            // the end of the loop looks for in the saved file.
            AddPlainObject();
            EXPECT_TRUE(HasUnsavedChanges());
        }
        if (c.action == Leave)
            RequestEditorLeave();
        else if (c.action == Load)
            RequestEditorLoad("other.json");
        else
            RequestEditorQuit();
        gui.Frames(2);
        if (!answer.empty()) {
            ASSERT_EQ(TopPopupName(), "Unsaved Changes");
            EXPECT_EQ(nextState, currentState) << "nothing happens before the answer";
            EXPECT_TRUE(Holds("Crate"));
            ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId(c.answer)));
            gui.Frames(2);
            EXPECT_EQ(TopPopupName(), "") << "the question is gone after the answer";
        } else {
            EXPECT_EQ(TopPopupName(), "") << "nothing to lose, nothing to ask";
        }
        const bool goesOn = answer != "Cancel";
        // Cancel and loading leave the state alone, leaving leads to Intro and quitting to Quit.
        // The || binds tighter than the ?:, so "load, Save" stays at currentState just as "quit,
        // Cancel" does.
        const int expectedState = !goesOn || c.action == Load ? currentState
                                  : c.action == Leave         ? StateId::Intro
                                                              : StateId::Quit;
        EXPECT_EQ(nextState, expectedState);
        if (c.action == Load) {
            EXPECT_EQ(Holds("Barrel"), goesOn);
        }
        if (answer == "Cancel") {
            EXPECT_TRUE(HasUnsavedChanges()) << "the work is still there, and still unsaved";
            // The loaded crate and the object added above must both still be there after Cancel.
            EXPECT_EQ(NamedCount(), 2);
        }
        // kStart does not contain this text, so finding it proves that the changed world was
        // written to start.json. With Discard, or with nothing changed, the file must stay as it
        // was.
        const bool saved = ReadText(folder / "start.json").find("\"Object\"") != std::string::npos;
        EXPECT_EQ(saved, answer == "Save") << "only \"Save\" writes the level to its own file";
    }
}

TEST_F(EditorSavesTest, SaveAsWritesANamedLevelIntoTheFolderAndRefusesBadNames)
{
    // A world that came from no file: the name field starts empty.
    ResetEditorSaves();
    AddPlainObject();
    const ImGuiID saveAs = EditorGuiDriver::WindowId("Save As...");
    // One name leads out of the folder, one is empty, and one belongs to the archetype file and
    // may not be taken by a level.
    for (const char* typed : {"../outside", "", "Archetypes"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(gui.Click(saveAs));
        gui.Frames(2);
        ASSERT_EQ(TopPopupName(), "Save As");
        Type(typed);
        ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Save")));
        EXPECT_EQ(TopPopupName(), "Save As") << "a refused name keeps the dialog open";
        ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Cancel")));
        gui.Frame();
        EXPECT_EQ(TopPopupName(), "");
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "outside.json"));
    // The two entries are start.json and other.json from SetUp, so a third would be something
    // written by a refused name.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "nothing was written";
    EXPECT_TRUE(HasUnsavedChanges());

    ASSERT_TRUE(gui.Click(saveAs));
    gui.Frames(2);
    Type("my level");
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Save")));
    gui.Frames(2);
    EXPECT_EQ(TopPopupName(), "");
    ASSERT_TRUE(fs::exists(folder / "my level.json"));
    EXPECT_NE(ReadText(folder / "my level.json").find("\"Name\": \"Object\""), std::string::npos);
    EXPECT_EQ(ReadText(folder / "start.json"), kStart) << "the level it came from is untouched";
    // Saving under a name also makes that file the current one, so later plain saves go there and
    // no longer to the old level.
    EXPECT_EQ(CurrentLevelFile(), "my level.json") << "Ctrl+S now saves there";
    EXPECT_FALSE(HasUnsavedChanges());
    EXPECT_EQ(EditorMessage(), "Saved my level.json");
}

TEST_F(EditorSavesTest, SaveInTheQuestionNamesANewWorldFirstThenGoesOn)
{
    // Without a file to save to, "Save" in the question cannot write at once and opens the name
    // dialog. The wish to leave has to outlast that second dialog and be carried out once the file
    // exists.
    ResetEditorSaves();
    AddPlainObject();
    RequestEditorLeave();
    gui.Frames(2);
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Save")));
    gui.Frames(2);
    ASSERT_EQ(TopPopupName(), "Save As");
    EXPECT_EQ(nextState, currentState);
    Type("new hall");
    ASSERT_TRUE(gui.Click(EditorGuiDriver::PopupItemId("Save")));
    EXPECT_TRUE(fs::exists(folder / "new hall.json"));
    EXPECT_EQ(nextState, StateId::Intro) << "saved, the editor is left as asked";
}

TEST(EditorLevelNames, NamesAreCheckedBeforeAnythingIsWritten)
{
    // One accented letter takes two bytes in UTF-8. A hundred of them make 200 bytes and are still
    // accepted while 101 are refused, so the limit of 100 counts characters and not bytes.
    const std::string e = "\xC3\xA9";
    std::string hundredAccents;
    for (int i = 0; i < 100; ++i)
        hundredAccents += e;
    const struct {
        std::string typed;
        std::string file;  // empty: refused
    } cases[] = {
        {"hall", "hall.json"},
        {"hall.json", "hall.json"},
        {"my hall 2", "my hall 2.json"},
        {".json", ".json.json"},
        {"..", "...json"},
        {std::string(100, 'a'), std::string(100, 'a') + ".json"},
        {hundredAccents, hundredAccents + ".json"},
        {std::string(101, 'a'), ""},
        {hundredAccents + e, ""},
        {"", ""},
        {"../hall", ""},
        {"/tmp/hall", ""},
        {"sub/hall", ""},
        {"..\\hall", ""},
        {"tab\there", ""},
        {"Archetypes.json", ""},
        {"Archetypes", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts out filled, so an accepted name passes only if the check empties it.
        std::string why = "unset";
        EXPECT_EQ(CheckedLevelFileName(c.typed, &why), c.file);
        EXPECT_EQ(why.empty(), !c.file.empty()) << why;
    }
}

TEST(EditorUnsavedMark, TheHistoryTellsWhetherTheWorldIsAsSaved)
{
    // There is no fixture here, so the test clears the shared pool and history itself, now and
    // again at its end.
    ClearAllObjects();
    ClearHistory();
    EXPECT_FALSE(HasUnsavedChanges());
    GameObject* object = AddPlainObject();
    EXPECT_TRUE(HasUnsavedChanges());
    ASSERT_TRUE(Undo());
    EXPECT_FALSE(HasUnsavedChanges()) << "undone back to the loaded world";
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(HasUnsavedChanges());
    // Moves the saved point to the present step. From then on both undoing below it and adding
    // above it count as a change, and coming back to it does not.
    MarkSaved();
    EXPECT_FALSE(HasUnsavedChanges());
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(HasUnsavedChanges()) << "undone past the save";
    ASSERT_TRUE(Redo());
    EXPECT_FALSE(HasUnsavedChanges()) << "redone back to the save";

    // A panel edit counts while it is held, before it becomes a step.
    object = AddPlainObject();
    MarkSaved();
    BeginPanelEdit(object);
    object->textureId = 7;
    EndPanelEdit(object);
    EXPECT_TRUE(HasUnsavedChanges());
    CloseEditsWhenIdle(false);
    EXPECT_TRUE(HasUnsavedChanges());

    // Past the depth of the history the oldest steps are dropped; undoing all the rest is still a change.
    MarkSaved();
    // Five steps more than the history holds are added after the save. Undoing all that remain
    // still leaves five added objects, so the saved point cannot be reached and the world must
    // count as changed.
    for (int i = 0; i < kHistoryDepth + 5; ++i)
        AddPlainObject();
    while (Undo()) { }
    EXPECT_TRUE(HasUnsavedChanges());
    ClearAllObjects();
    ClearHistory();
}

}  // namespace
