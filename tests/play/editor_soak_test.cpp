// The editor and the notes scene as a person reaches them, from the first screen, for the sanitizer
// build to watch: every level loaded into the editor, an object added, dragged with the mouse,
// duplicated and taken back with the keys, the level saved and the save loaded, then out to the notes
// scene and its restart. Short enough for the ordinary suite too. Levels are copied to a folder of the
// test's own, so nothing is saved into the content folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <imgui.h>
#include <json/json.h>

#include "editor/EditorLevels.h"
#include "editor/EditorState.h"
#include "editor/EditorWindow.h"
#include "engine/NotesTest.h"
#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "play_test_support.h"
#include "ui/MenuState.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDragX = 120, kDragY = 60;  // the drag, in pixels (and world units: the window is 1600 x 900)

bool IsLevel(const std::string& path)
{
    std::ifstream in(path);
    Json::Value root;
    std::string errors;
    return Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors) && root.isArray();
}

int NamedCount()
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        n += Pool.records[i].typeId != -1 && Pool.records[i].FindComponent(ComponentType::Name);
    return n;
}

class EditorSoak : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vaelmark_editor_soak_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        SetEditorLevelFolder("../Quorlin/json files/");
        SetPlayerLevelFolder("../Quorlin/json files/");
        // The levels only: a saved emitter ("new_particle.json") may sit beside them.
        for (const std::string& name : LevelFileChoices())
            if (IsLevel("../Quorlin/json files/" + name))
                fs::copy_file("../Quorlin/json files/" + name, folder / name);
        SetEditorLevelFolder(folder.string());
        SetPlayerLevelFolder(folder.string());
    }
    void TearDown() override
    {
        driver.input.ReleaseAllKeys();
        driver.Stop();
        SetEditorLevelFolder("../Quorlin/json files/");
        SetPlayerLevelFolder("../Quorlin/json files/");
        fs::remove_all(folder);
    }
    void CtrlTap(SDL_Keycode key)
    {
        driver.input.HoldKey(SDLK_LCTRL);
        driver.TapKey(key);
        driver.input.ReleaseKey(SDLK_LCTRL);
        driver.Frame();
    }
    // A window pixel over the world, clear of the editor's windows (wherever "imgui.ini" put them).
    bool FindClearPixel()
    {
        const int corners[][2] = {{1400, 760}, {1400, 140}, {900, 760}, {900, 140}, {500, 860}};
        for (const auto& corner : corners) {
            driver.input.MoveMouse(corner[0], corner[1]);
            driver.Frames(2);
            if (!ImGui::GetIO().WantCaptureMouse) {
                pressX = corner[0];
                pressY = corner[1];
                return true;
            }
        }
        return false;
    }
    // Adds an object under the press point, on top of whatever the level has there, and drags it.
    GameObject* AddAndDrag()
    {
        driver.input.MoveMouse(pressX, pressY);
        driver.Frame();
        GameObject* object = AddPlainObject();
        object->layer = 6;
        Transform* transform = object->Find<Transform>();
        transform->position.x = renderer.mouseWorld.x;
        transform->position.y = renderer.mouseWorld.y;
        driver.Frame();
        start = transform->position;
        driver.input.HoldButton(SDL_BUTTON_LEFT);
        driver.Frame();
        for (int step = 1; step <= 4; ++step) {
            driver.input.MoveMouse(pressX + kDragX * step / 4, pressY + kDragY * step / 4);
            driver.Frame();
        }
        driver.input.ReleaseButton(SDL_BUTTON_LEFT);
        driver.Frames(2);
        return object;
    }

    fs::path folder;
    PlayDriver driver;
    Vector start{0.0f, 0.0f, 0.0f};
    int pressX = 0, pressY = 0;
};

TEST_F(EditorSoak, EveryLevelEditedInTheEditorThenTheNotesScene)
{
    const std::vector<std::string> levels = LevelFileChoices();
    ASSERT_GE(levels.size(), 5u) << "the game's five levels";

    driver.Start(StateId::Intro);
    driver.Frames(2);
    driver.TapKey(SDLK_e);
    ASSERT_EQ(currentState, StateId::Editor);
    gamePaused = true;  // only the designer moves the objects
    demoOpen = false;   // the demonstration window's close box
    ASSERT_TRUE(FindClearPixel());

    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        LoadEditorLevel(level.c_str());
        driver.Frames(3);
        const int loaded = NamedCount();
        ASSERT_GT(loaded, 0);

        GameObject* added = AddAndDrag();
        ASSERT_EQ(NamedCount(), loaded + 1);
        EXPECT_NEAR(added->Find<Transform>()->position.x - start.x, kDragX, 1.0f);
        EXPECT_NEAR(added->Find<Transform>()->position.y - start.y, -kDragY, 1.0f);
        EXPECT_EQ(SelectedObject(), added) << "the press selected it";

        CtrlTap(SDLK_d);
        EXPECT_EQ(NamedCount(), loaded + 2);
        CtrlTap(SDLK_z);
        EXPECT_EQ(NamedCount(), loaded + 1) << "the duplicate taken back";
        CtrlTap(SDLK_z);
        // Undo puts the object's blocks back into fresh components: look the Transform up again.
        EXPECT_EQ(added->Find<Transform>()->position.x, start.x) << "the drag taken back";
        EXPECT_EQ(added->Find<Transform>()->position.y, start.y);

        StdoutCapture capture;
        EXPECT_TRUE(SaveEditorLevel());
        const std::string out = capture.End();
        EXPECT_NE(out.find("Done Saving\n"), std::string::npos) << out;
        LoadEditorLevel("output.json");
        driver.Frames(3);
        EXPECT_EQ(NamedCount(), loaded + 1);
        EXPECT_EQ(currentState, StateId::Editor);
    }
    gamePaused = false;
    driver.Frames(10);  // the last level's world running under the window

    driver.TapKey(SDLK_ESCAPE);
    ASSERT_EQ(currentState, StateId::Intro);
    driver.Frames(2);
    driver.TapKey(SDLK_t);
    ASSERT_EQ(currentState, StateId::NotesTest);
    driver.Frames(30);
    driver.TapKey(SDLK_r);
    EXPECT_EQ(currentState, StateId::NotesTest);
    EXPECT_EQ(Notes.size(), 1u);
    driver.Frames(30);
    driver.input.HoldKey(SDLK_ESCAPE);
    EXPECT_FALSE(driver.Frame()) << "Escape in the notes scene ends the game";
}

}  // namespace
