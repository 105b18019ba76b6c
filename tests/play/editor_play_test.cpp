// The object editor run by the real loop: its state, the camera keys, the pause box, the shortcuts, a
// level loaded, edited, saved and loaded back, the designer's work kept through every way out, and a
// level of the designer's own made, baked and played.
// Levels are read from and saved to a folder of the test's own, never into the content folder.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorNavigation.h"
#include "editor/EditorPlay.h"
#include "editor/EditorSaves.h"
#include "editor/EditorSelection.h"
#include "editor/EditorState.h"
#include "editor/EditorView.h"
#include "editor/EditorWindow.h"
#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "gameplay/AI.h"
#include "gameplay/Effects.h"
#include "gameplay/PlayState.h"
#include "gameplay/Ranged.h"
#include "objects/Archetypes.h"
#include "objects/Function.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "physics/WorldQueries.h"
#include "play_test_support.h"
#include "support/text_file.h"
#include "tessark/NavMesh.h"
#include "ui/MenuState.h"

namespace fs = std::filesystem;

namespace {

// The level each test finds as start.json: a knight, a wall and a rug, so a load gives three named
// objects. The wall differs from a plain object in scale, rotation, colour and collision, which
// gives the round trips something to lose. The copy and paste test depends on the positions of the
// wall and the rug.
const char* const kLevel = R"([
  {"Archetype": 0, "Components": {"Name": "Knight", "Object": {"TexID": 1, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": 0}}}},
  {"Archetype": 9, "Components": {"Name": "Wall", "Object": {"TexID": 20, "layer": 2, "R": 0.5},
    "Transform": {"pos": {"x": -400, "y": 120}, "scale": {"x": 2, "y": 0.5}, "rot": 0.25},
    "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": -1, "Collider": "SquareMesh"}}},
  {"Archetype": 8, "Components": {"Name": "Rug", "Object": {"TexID": 30, "layer": 1},
    "Transform": {"pos": {"x": 300, "y": -200}}}}
])";

// Every named object (but one named leftOut) with its fields and blocks, sorted, so two worlds compare
// whatever their records.
std::vector<std::string> World(const std::string& leftOut = "")
{
    std::vector<std::string> objects;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& object = Pool.records[i];
        // A record whose typeId is -1 has been removed but may still sit within liveCount, so it
        // is skipped here as in the other scans of the pool. Objects without a Name component are
        // left out as well.
        if (object.typeId == -1 || !object.FindComponent(ComponentType::Name))
            continue;
        const ObjectSnapshot s = TakeSnapshot(object);
        if (!leftOut.empty() && s.name == leftOut)
            continue;
        std::string text =
            s.name + "|" + std::to_string(s.typeId) + "|" + std::to_string(s.textureId) + "|" + std::to_string(s.layer);
        // std::to_string writes six decimals, so two colours that differ by less than that compare
        // as equal.
        for (float c : s.color)
            text += "|" + std::to_string(c);
        for (const auto& block : s.blocks)
            text += "|" + std::to_string(block.first) + block.second;
        objects.push_back(text);
    }
    // A load or an undo may put the same objects into other records, so the order of the pool must
    // not count. Duplicates stay in the list, and a doubled object therefore shows up as a
    // difference.
    std::sort(objects.begin(), objects.end());
    return objects;
}

// Returns the first match in pool order, or nullptr when no live object has the name. The result
// points into the pool, so look the object up again after a load, an undo or a redo instead of
// keeping the old pointer.
GameObject* Named(const char* name)
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        const Name* n = Pool.records[i].Find<Name>();
        if (n && Pool.records[i].typeId != -1 && std::string(n->name) == name)
            return &Pool.records[i];
    }
    return nullptr;
}

// Adds one for each record that is both in use and named, by the same test as World(), so both
// agree on what counts as an object of the level.
int NamedCount()
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        n += Pool.records[i].typeId != -1 && Pool.records[i].FindComponent(ComponentType::Name);
    return n;
}

// Where two texts part, as the line number and both lines; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string left, right;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(x, left));
        const bool moreToo = static_cast<bool>(std::getline(y, right));
        // std::getline drops the line ending, so "a" and "a" followed by a newline give equal
        // lines throughout. The comparison of the whole texts catches that case, and it is
        // reported as a difference at the ends.
        if (!more && !moreToo)
            return a == b ? "" : "the ends of the files";
        if (more != moreToo || left != right)
            return "line " + std::to_string(line) + ": \"" + left + "\" against \"" + right + "\"";
    }
}

// The whole world as the text the editor would save, used to compare the world before and after a
// run. A failed conversion is reported with its reason but does not stop the test, so the caller
// still gets whatever text there is.
std::string SavedWorld()
{
    std::string text, why;
    EXPECT_TRUE(SavedFormOf(WorldObjects(), &text, &why)) << why;
    return text;
}

// Takes an ObjectType value, not a typeId: TypeIdOf translates it before the records are compared.
int Alive(int archetype)
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        n += Pool.records[i].typeId == TypeIdOf(archetype);
    return n;
}

// Saves over the file the level came from by passing its own name to the save-as call, so no key
// press or dialog is involved.
bool SaveToCurrentFileNow() { return SaveEditorLevelAs(CurrentLevelFile()); }

// Looks for the exact file name, extension included, in the choices the editor offers. The list is
// fetched anew on each call, so a file saved a moment ago can be found.
bool Listed(const std::string& name)
{
    const std::vector<std::string> names = LevelFileChoices();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Gives each test a running editor and a scratch folder holding start.json. The level folders and
// PlayerInvulnerable are globals that outlive the fixture, so TearDown has to set them back for
// whatever runs next in the same process.
class EditorPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process share the path, which is why it is emptied first.
        folder = fs::temp_directory_path() / ("vaelmark_editor_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the editor starts.
        std::ofstream(folder / "start.json") << kLevel;
        // Both folders are redirected before the driver starts, so the editor already works in the
        // scratch folder in its first frame.
        SetEditorLevelFolder(folder.string());
        SetPlayerLevelFolder(folder.string());
        driver.Start(StateId::Editor);
    }
    void TearDown() override
    {
        // The driver stops before the folders are switched back and the scratch folder is deleted,
        // so no frame runs against a folder that is gone.
        driver.Stop();
        PlayerInvulnerable = false;
        SetEditorLevelFolder("../Quorlin/json files/");
        SetPlayerLevelFolder("../Quorlin/json files/");
        fs::remove_all(folder);
    }
    // Ctrl goes down before the key and comes up after it, so the tap is seen with Ctrl held. The
    // last frame lets the release take effect, otherwise a plain key tapped next could still count
    // as a shortcut.
    void HoldCtrlAndTap(SDL_Keycode key)
    {
        driver.input.HoldKey(SDLK_LCTRL);
        driver.TapKey(key);
        driver.input.ReleaseKey(SDLK_LCTRL);
        driver.Frame();
    }
    // A shipped level, copied into the test's folder and loaded.
    bool LoadEditorLevelFrom(const char* level)
    {
        // Copied in binary so the bytes stay exactly the shipped ones, and saves made by the test
        // land on the copy. The source path is relative, so the tests must be run from a directory
        // where it resolves.
        std::ofstream(folder / level, std::ios::binary) << ReadText(fs::path("../Quorlin/json files") / level);
        return LoadEditorLevel(level);
    }

    fs::path folder;
    PlayDriver driver;
};

// Walks through the editor's whole life: start, leaving with Escape, and coming back from the
// intro. The world is untouched when Escape is pressed, so no question about unsaved work gets in
// the way.
TEST_F(EditorPlay, StartsWithAPlayerUnderTheWindowAndLeavesForTheIntroOnEscape)
{
    ASSERT_EQ(currentState, StateId::Editor);
    EXPECT_TRUE(editorMode);
    ASSERT_NE(PlayerObject, nullptr);
    EXPECT_EQ(PlayerObject->typeId, ArchetypeTable[ObjectType::Player].typeId);
    EXPECT_EQ(NamedCount(), 1);
    const int framesBefore = ImGui::GetFrameCount();
    driver.Frames(3);
    EXPECT_EQ(ImGui::GetFrameCount(), framesBefore + 3) << "one GUI frame per editor frame";
    ImGuiWindow* window = ImGui::FindWindowByName("Editor");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Active);
    ImGuiWindow* demo = ImGui::FindWindowByName("Dear ImGui Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(demo->Active);

    // Moved off the origin first, so the checks after Escape show that leaving resets the camera
    // and not merely that it never moved.
    renderer.camera.position = Vector(500.0f, 300.0f, 1.0f);
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_EQ(currentState, StateId::Intro);
    EXPECT_FALSE(editorMode);
    EXPECT_EQ(renderer.camera.position.x, 0.0f);
    EXPECT_EQ(renderer.camera.position.y, 0.0f);
    EXPECT_EQ(renderer.camera.position.z, 1.0f);
    EXPECT_EQ(PlayerObject, nullptr) << "the pool was cleared with the player in it";

    // "e" on the intro comes back in, and the knight lives there: health from a death elsewhere (or
    // the 0 of a fresh start) must not kill him into the death screen.
    PlayerHealth = 0;
    driver.Frames(2);
    driver.TapKey(SDLK_e);
    EXPECT_EQ(currentState, StateId::Editor);
    EXPECT_TRUE(editorMode);
    EXPECT_NE(PlayerObject, nullptr);
    // A knight dying of zero health would take some frames to reach the death screen, so the state
    // is checked after 120 frames and not at once.
    driver.Frames(120);
    EXPECT_EQ(currentState, StateId::Editor);
    EXPECT_FALSE(PlayerDead);
}

// Runs inside the editor's GUI frame (objects update between the window and the draw): a text field
// that holds the keyboard.
void TypingField(GameObject*)
{
    // Static because ImGui edits the caller's buffer and the text has to last from one frame to
    // the next. With 16 bytes the field holds 15 characters and the terminator.
    static char text[16] = "";
    ImGui::Begin("Typing");
    // Gives the focus to the widget that follows, so it has to stand before InputText. Repeated on
    // each update, it keeps the field holding the keyboard for as long as the typist lives.
    ImGui::SetKeyboardFocusHere();
    ImGui::InputText("field", text, sizeof text);
    ImGui::End();
}

TEST_F(EditorPlay, EscapeInATextFieldStaysInTheEditor)
{
    // Objects are not updated while the game is paused, so without this the field would not be
    // drawn and WantTextInput would stay false.
    gamePaused = false;  // the typist's field is drawn by its object's update
    GameObject* typist = AddPlainObject();
    typist->AddComponent(std::make_unique<Function>(TypingField, ComponentType::Function));
    driver.Frames(3);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_EQ(currentState, StateId::Editor);
    RemoveEditorObject(typist);
    // The typist was the test's tool, not the designer's work: nothing to ask about on leaving.
    MarkSaved();
    // The removal takes effect in a later frame, and ImGui then needs a frame without the field to
    // let go of the keyboard. Only after that does Escape reach the editor again.
    driver.Frames(3);
    ASSERT_FALSE(ImGui::GetIO().WantTextInput);
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_EQ(currentState, StateId::Intro);
}

// Checks the pan against a model of it: the speed starts at 200, grows by one percent per frame
// held, truncated to a whole number, and falls back to 200 once the key is up.
TEST_F(EditorPlay, PanSpeedGrowsWhileAnArrowIsHeldAndHomeRecentres)
{
    driver.Frame();
    EXPECT_EQ(panSpeed, 200);
    const float startX = renderer.camera.position.x;
    driver.input.HoldKey(SDLK_RIGHT);
    double expected = 0.0;
    int speed = 200;
    for (int frame = 0; frame < 60; ++frame) {
        driver.Frame();
        // The speed grows before it is applied, so the first frame already moves at 202.
        // Truncation makes the step 2 per frame from 200 to 300, which takes 50 frames, then 3 per
        // frame for the last 10: 200 + 100 + 30 = 330.
        speed = static_cast<int>(speed * 1.01);
        expected += renderer.frameTimeMs * 0.001 * speed;
    }
    EXPECT_EQ(panSpeed, 330);
    EXPECT_NEAR(renderer.camera.position.x - startX, expected, 0.05);
    EXPECT_EQ(renderer.camera.position.y, 0.0f);
    driver.input.ReleaseKey(SDLK_RIGHT);
    driver.Frame();
    EXPECT_EQ(panSpeed, 200);

    const struct {
        SDL_Keycode key;
        float dx, dy;
    } keys[] = {{SDLK_UP, 0, 1}, {SDLK_DOWN, 0, -1}, {SDLK_LEFT, -1, 0}};
    for (const auto& k : keys) {
        const Vector before = renderer.camera.position;
        driver.input.HoldKey(k.key);
        driver.Frame();
        driver.input.ReleaseKey(k.key);
        // One frame of holding moves at the first raised speed, 200 * 1.01 = 202 units a second,
        // scaled by the frame time in seconds.
        const float s = static_cast<float>(renderer.frameTimeMs * 0.001 * 202);
        EXPECT_NEAR(renderer.camera.position.x - before.x, k.dx * s, 1e-3f) << k.key;
        EXPECT_NEAR(renderer.camera.position.y - before.y, k.dy * s, 1e-3f) << k.key;
        // A frame with no arrow down resets the speed to 200. Without it the next key would start
        // from 202 and the expected distance would be wrong.
        driver.Frame();
    }
    driver.TapKey(SDLK_HOME);
    EXPECT_EQ(renderer.camera.position.x, 0.0f);
    EXPECT_EQ(renderer.camera.position.y, 0.0f);
    EXPECT_EQ(renderer.camera.position.z, 1.0f);
}

// Kept at file scope because CountTick receives nothing but the object. The tests of the pause
// compare readings of it to see whether updates ran.
int ticks = 0;
void CountTick(GameObject*) { ++ticks; }

TEST_F(EditorPlay, GamePausedStopsObjectsAndPhysicsWhileTheWindowGoesOn)
{
    gamePaused = false;
    LoadEditorLevel("start.json");
    GameObject* ball = AddArchetypeObject(ObjectType::BGO);
    ball->Find<Transform>()->position = Vector(600.0f, 400.0f, 1.0f);
    Collision* collision = static_cast<Collision*>(ball->GetComponent(ComponentType::Collision));
    // The body has to exist before its shape, radius and mass are set through the pointer below.
    collision->EnsureBody();
    collision->body->type = Tessark::circle;
    collision->body->radius = 20.0f;
    collision->body->mass = 1.0f;
    ball->AddComponent(std::make_unique<Function>(CountTick, ComponentType::Function));
    driver.Frames(2);
    // Set once and not again, so the movement after the pause also shows that pausing keeps the
    // velocity. Moving left, the ball's x falls, hence the less-than checks.
    collision->velocity = Vector(-60.0f, 0.0f, 0.0f);
    const float x0 = ball->Find<Transform>()->position.x;
    driver.Frames(10);
    const float x1 = ball->Find<Transform>()->position.x;
    EXPECT_LT(x1, x0 - 5.0f) << "unpaused, the body moves the object";
    EXPECT_GT(ticks, 5);

    gamePaused = true;
    // The baselines are read after one paused frame, so an update still belonging to the change of
    // state cannot be mistaken for movement during the pause.
    driver.Frame();
    const int ticksPaused = ticks;
    const float x2 = ball->Find<Transform>()->position.x;
    const int guiFrames = ImGui::GetFrameCount();
    driver.Frames(10);
    EXPECT_EQ(ball->Find<Transform>()->position.x, x2);
    EXPECT_EQ(ticks, ticksPaused);
    EXPECT_EQ(ImGui::GetFrameCount(), guiFrames + 10);
    // The window and its actions stay usable.
    GameObject* added = AddPlainObject();
    driver.Frame();
    EXPECT_EQ(Named("Object"), added);

    gamePaused = false;
    driver.Frames(5);
    EXPECT_LT(ball->Find<Transform>()->position.x, x2);
}

// Removal happens in two steps: the request leaves the record live, and the next frame's flush
// frees it and clears PlayerObject. Code that runs in between still sees the player.
TEST_F(EditorPlay, RemovingThePlayerClearsPlayerObjectAndTheWorldGoesOn)
{
    driver.Frame();
    GameObject* player = PlayerObject;
    ASSERT_NE(player, nullptr);
    RemoveEditorObject(player);
    EXPECT_EQ(PlayerObject, player) << "still live until the flush";
    driver.Frame();
    EXPECT_EQ(PlayerObject, nullptr);
    // The old pointer can still be read because the record belongs to the pool; the freed record
    // is marked with typeId -1.
    EXPECT_EQ(player->typeId, -1);
    driver.Frames(5);
    EXPECT_EQ(currentState, StateId::Editor);
    // Undo brings the player back, and it is the player again.
    EXPECT_TRUE(Undo());
    EXPECT_NE(PlayerObject, nullptr);
    EXPECT_EQ(PlayerObject->typeId, ArchetypeTable[ObjectType::Player].typeId);
}

// Changes a bit of everything the file stores, from plain fields to components, then saves, loads
// and compares the two worlds as sorted text.
TEST_F(EditorPlay, ALevelLoadedEditedSavedAndLoadedBackIsTheSame)
{
    gamePaused = true;  // nothing but the designer moves the objects
    LoadEditorLevel("start.json");
    driver.Frame();
    ASSERT_EQ(NamedCount(), 3);
    ASSERT_NE(PlayerObject, nullptr);
    EXPECT_STREQ(PlayerObject->Find<Name>()->name, "Knight");

    GameObject* wall = Named("Wall");
    GameObject* rug = Named("Rug");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(rug, nullptr);
    wall->textureId = 21;
    wall->layer = 4;
    wall->color = Rgba{0.25f, 0.5f, 0.75f, 1.0f};
    wall->Find<Transform>()->position = Vector(-440.0f, 160.0f, 1.0f);
    AddEditorComponent(rug, ComponentType::Collision);
    GameObject* added = AddArchetypeObject(ObjectType::BGO);
    // A removal survives the file only for a component the archetype does not bring back on load
    // (a wall's archetype carries its body), so the removed body is one added here.
    AddEditorComponent(added, ComponentType::Collision);
    RemoveEditorComponent(added, ComponentType::Collision);
    added->Find<Transform>()->position = Vector(80.0f, 40.0f, 1.0f);
    added->Find<Transform>()->scale = Vector(1.5f, 0.25f, 0.0f);
    // The quotes in the name have to be escaped in the JSON, so this checks that they survive both
    // writing and reading.
    static_cast<Name*>(added->GetComponent(ComponentType::Name))->Set("Added \"quoted\" name");
    driver.Frame();
    // Taken after a frame, so additions and removals that wait for the flush are already part of
    // the world being compared.
    const std::vector<std::string> edited = World();

    EXPECT_FALSE(Listed("output.json"));
    StdoutCapture capture;
    // Saving without giving a name writes output.json, although the level was loaded from
    // start.json. The file must be absent from the list before this and present after it.
    EXPECT_TRUE(SaveEditorLevel());
    const std::string out = capture.End();
    EXPECT_NE(out.find("Done Saving\n"), std::string::npos) << out;
    EXPECT_TRUE(Listed("output.json")) << "the list shows the saved level";
    // A leftover .part file would mean that the save did not finish putting its output in place.
    EXPECT_FALSE(fs::exists(folder / "output.json.part"));

    LoadEditorLevel("output.json");
    driver.Frame();
    EXPECT_EQ(World(), edited);
    ASSERT_NE(PlayerObject, nullptr);
    EXPECT_STREQ(PlayerObject->Find<Name>()->name, "Knight");
    EXPECT_NE(Named("Wall")->FindComponent(ComponentType::Collision), nullptr);
    EXPECT_EQ(Named("Added \"quoted\" name")->FindComponent(ComponentType::Collision), nullptr);
    EXPECT_NE(Named("Rug")->FindComponent(ComponentType::Collision), nullptr);
}

TEST_F(EditorPlay, AFileThatIsNoLevelLeavesTheWorldAsItWasAndSaysWhy)
{
    // The text stops after 19 characters, in the middle of an object, so the parser reports column
    // 20, one past the end. The other two files are valid JSON but not a list of objects, and
    // gone.json is deliberately not created.
    std::ofstream(folder / "broken.json") << "[ {\"Archetype\": 0, ";
    std::ofstream(folder / "new_particle.json") << R"({"Particle Emitter": {"count": 10}})";
    std::ofstream(folder / "numbers.json") << "[1, 2]";
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"broken.json", "not valid JSON: * Line 1, Column 20"},
        {"gone.json", "No such file or directory"},
        {"new_particle.json", "not a list of objects"},
        {"numbers.json", "an element of its list is not an object"},
    };
    LoadEditorLevel("start.json");
    driver.Frame();
    ASSERT_EQ(NamedCount(), 3);
    GameObject* player = PlayerObject;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        StdoutCapture capture;
        EXPECT_FALSE(LoadEditorLevel(c.file));
        const std::string out = capture.End();
        // Holds the message up to the reason and leaves the bracket open, because the parser may
        // add more after it. The rfind calls with position 0 test whether the output starts with
        // this text.
        const std::string line = std::string(c.file) + " is not a level (" + c.why;
        EXPECT_EQ(out.rfind(line, 0), 0u) << out;
        EXPECT_EQ(Count(out, "\n"), 1) << "one line: " << out;
        EXPECT_EQ(EditorMessage().rfind(line, 0), 0u) << EditorMessage();
        EXPECT_EQ(NamedCount(), 3) << "the world is kept";
        EXPECT_EQ(PlayerObject, player);
        // A failed load must not change the current file either, or the next Ctrl+S would write
        // this world over the file that could not be read.
        EXPECT_EQ(CurrentLevelFile(), "start.json");
        driver.Frames(3);
        EXPECT_EQ(currentState, StateId::Editor);
    }
}

TEST_F(EditorPlay, ShortcutsUndoRedoAndDuplicateFromTheKeyboard)
{
    gamePaused = true;
    driver.Frame();
    GameObject* object = AddPlainObject();
    object->Find<Transform>()->position = Vector(40.0f, 80.0f, 1.0f);
    driver.Frame();
    ASSERT_EQ(NamedCount(), 2);

    HoldCtrlAndTap(SDLK_z);
    EXPECT_EQ(NamedCount(), 1) << "Ctrl+Z took the new object back";
    HoldCtrlAndTap(SDLK_y);
    EXPECT_EQ(NamedCount(), 2) << "Ctrl+Y brought it again";
    // Looked up again because the redo made the object anew, and the pointer from before the undo
    // may no longer be its record.
    GameObject* back = Named("Object");
    ASSERT_NE(back, nullptr);

    SelectObject(back);
    HoldCtrlAndTap(SDLK_d);
    ASSERT_EQ(NamedCount(), 3);
    GameObject* copy = nullptr;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const Name* n = Pool.records[i].Find<Name>();
        // The copy keeps the name "Object", so it can be told from the original only by being a
        // different record.
        if (n && &Pool.records[i] != back && Pool.records[i].typeId != -1 && std::string(n->name) == "Object")
            copy = &Pool.records[i];
    }
    ASSERT_NE(copy, nullptr);
    // The duplicate is shifted by 40 on both axes. The comparison is relative to the original, so
    // an original at (40, 80) would have its copy at (80, 120).
    EXPECT_EQ(copy->Find<Transform>()->position.x, back->Find<Transform>()->position.x + 40.0f);
    EXPECT_EQ(copy->Find<Transform>()->position.y, back->Find<Transform>()->position.y + 40.0f);

    // Without Ctrl the letters do nothing.
    driver.TapKey(SDLK_z);
    driver.TapKey(SDLK_d);
    EXPECT_EQ(NamedCount(), 3);
}

// The shipped levels are in the editor's saved form: opening one and saving it again, ten times over,
// gives the shipped file's bytes every time.
TEST_F(EditorPlay, TheGamesLevelsLoadAndSaveToTheSameBytesTenTimes)
{
    ASSERT_TRUE(gamePaused) << "the editor starts with the world standing still";
    for (const char* level :
         {"tutoriallevel.json", "simplehallway.json", "reception.json", "finalHall.json", "bosslevel.json"}) {
        SCOPED_TRACE(level);
        const std::string original = ReadText(fs::path("../Quorlin/json files") / level);
        ASSERT_FALSE(original.empty());
        std::ofstream(folder / level, std::ios::binary) << original;
        // Each round loads what the round before it saved, so a rounding error too small to see in
        // one save would build up and show in a later round.
        for (int round = 1; round <= 10; ++round) {
            ASSERT_TRUE(LoadEditorLevel(level));
            driver.Frame();
            ASSERT_TRUE(SaveToCurrentFileNow());
            ASSERT_EQ(FirstDifference(ReadText(folder / level), original), "") << "round " << round;
        }
    }
}

// A designer's day: load, edit (a widened prop resized among the edits), save under a new name, quit,
// come back and load it: everything is as it was left, and the level it came from is untouched.
TEST_F(EditorPlay, ALevelEditedSavedUnderANewNameAndLoadedAfterAQuitIsAsItWasLeft)
{
    const std::string original = ReadText("../Quorlin/json files/reception.json");
    std::ofstream(folder / "reception.json", std::ios::binary) << original;
    ASSERT_TRUE(LoadEditorLevel("reception.json"));
    driver.Frame();
    GameObject* prop = nullptr;
    GameObject* wall = nullptr;
    // Picks the first object whose texture has a width factor other than 1 and the first with a
    // collision component, so the test does not depend on names in the shipped level.
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        if (object.typeId == -1 || !object.FindComponent(ComponentType::Name))
            continue;
        if (!prop && AmbientWidthFactor(object.textureId) != 1.0f)
            prop = &object;
        if (!wall && object.FindComponent(ComponentType::Collision))
            wall = &object;
    }
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(wall, nullptr);
    // The snapshot has to be taken before the fields are changed, as RecordEdit needs the earlier
    // state to make the undo step. The wall below follows the same order.
    const ObjectSnapshot propBefore = TakeSnapshot(*prop);
    prop->Find<Transform>()->scale.x = 3.0f;
    static_cast<Name*>(prop->GetComponent(ComponentType::Name))->Set("Resized prop");
    RecordEdit(prop, propBefore);
    const ObjectSnapshot wallBefore = TakeSnapshot(*wall);
    wall->Find<Transform>()->position.x += 120.0f;
    wall->color = Rgba{0.25f, 0.5f, 0.75f, 1.0f};
    RecordEdit(wall, wallBefore);
    static_cast<Name*>(AddPlainObject()->GetComponent(ComponentType::Name))->Set("Stool");
    driver.Frame();
    // The resized prop is left out here and in the comparison after loading, since its scale is
    // checked on its own with a tolerance of 1e-4, while World() compares text exactly.
    const std::vector<std::string> edited = World("Resized prop");

    // Ctrl+S on a level that came from a file saves there; "Save As..." gives it a new one.
    HoldCtrlAndTap(SDLK_s);
    EXPECT_FALSE(SaveDialogOpen());
    EXPECT_NE(ReadText(folder / "reception.json"), original);
    // Ctrl+S has just written the edits into this file. Its shipped bytes are put back so the last
    // check can show that saving under the new name leaves it alone.
    std::ofstream(folder / "reception.json", std::ios::binary) << original;
    ASSERT_TRUE(SaveEditorLevelAs("my reception.json"));
    EXPECT_EQ(EditorMessage(), "Saved my reception.json");
    SetCurrentLevelFile("my reception.json");
    EXPECT_FALSE(HasUnsavedChanges());

    driver.TapKey(SDLK_ESCAPE);
    ASSERT_EQ(currentState, StateId::Intro) << "saved work leaves without a question";
    driver.Frames(2);
    driver.TapKey(SDLK_e);
    ASSERT_EQ(currentState, StateId::Editor);
    ASSERT_TRUE(LoadEditorLevel("my reception.json"));
    driver.Frame();
    EXPECT_EQ(World("Resized prop"), edited);
    GameObject* resized = Named("Resized prop");
    ASSERT_NE(resized, nullptr);
    EXPECT_NEAR(resized->Find<Transform>()->scale.x, 3.0f, 1e-4f) << "shown as the designer left it";
    EXPECT_EQ(ReadText(folder / "reception.json"), original);
}

// Both ways out, Escape and the window's close request, must raise the question while there are
// unsaved changes, and neither may end the editor before it is answered.
TEST_F(EditorPlay, UnsavedWorkIsNeverLostToEscapeOrTheWindowsCloseBox)
{
    ASSERT_TRUE(LoadEditorLevelFrom("reception.json"));
    AddPlainObject();
    driver.Frame();
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_EQ(currentState, StateId::Editor);
    EXPECT_TRUE(SaveDialogOpen());
    ImGuiWindow* question = ImGui::FindWindowByName("Unsaved Changes");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->Active);
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(SaveDialogOpen()) << "Escape over the question is its Cancel";
    EXPECT_EQ(currentState, StateId::Editor);

    driver.input.PushQuit();
    // The close request travels through the event queue, so it needs frames to be handled before
    // the driver can be asked whether it still runs.
    driver.Frames(2);
    EXPECT_TRUE(driver.running());
    EXPECT_EQ(currentState, StateId::Editor);
    EXPECT_TRUE(SaveDialogOpen());
    CancelSaveDialogs();
    driver.Frames(2);
    EXPECT_TRUE(driver.running());

    // Saving clears the unsaved changes, so the same close request that was held up above now ends
    // the loop.
    ASSERT_TRUE(SaveEditorLevelAs("reception.json"));
    driver.input.PushQuit();
    driver.Frames(2);
    EXPECT_FALSE(driver.running()) << "with nothing to lose the window closes at once";
}

TEST_F(EditorPlay, CtrlSOnANewWorldAsksForAName)
{
    AddPlainObject();
    HoldCtrlAndTap(SDLK_s);
    EXPECT_TRUE(SaveDialogOpen());
    ImGuiWindow* dialog = ImGui::FindWindowByName("Save As");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Active);
    // Counts the entries of the folder: one means the dialog has opened without a file being
    // written before a name is given.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "start.json alone";
}

// A quick tap: the S goes down and Ctrl comes up within one frame. The save still happens.
TEST_F(EditorPlay, CtrlSTappedWithinOneFrameSaves)
{
    ASSERT_TRUE(LoadEditorLevelFrom("reception.json"));
    driver.Frame();
    AddPlainObject();
    ASSERT_TRUE(HasUnsavedChanges());
    // Ctrl gets a frame of its own, then S down, S up and Ctrl up are queued together for the next
    // one. By the end of that frame no key is down, so the shortcut has to be recognised from the
    // events and not from the keys still held.
    driver.input.HoldKey(SDLK_LCTRL);
    driver.Frame();
    driver.input.HoldKey(SDLK_s);
    driver.input.ReleaseKey(SDLK_s);
    driver.input.ReleaseKey(SDLK_LCTRL);
    driver.Frame();
    driver.Frame();
    EXPECT_FALSE(SaveDialogOpen());
    EXPECT_FALSE(HasUnsavedChanges()) << EditorMessage();
}

TEST_F(EditorPlay, TheKnightsDeathInTheEditorStopsTheWorldAndKeepsTheLevel)
{
    ASSERT_TRUE(LoadEditorLevelFrom("reception.json"));
    driver.Frame();
    const int objects = NamedCount();
    gamePaused = false;
    // Zero health with the world running is what sets off the death. The editor must answer by
    // pausing within three frames and restoring the health to 10, without setting PlayerDead.
    PlayerHealth = 0;
    ASSERT_TRUE(driver.RunUntil([] { return gamePaused; }, 3));
    EXPECT_NE(EditorMessage().find("The knight fell"), std::string::npos);
    // Long past the death screen's cue, had he died.
    driver.Frames(600);
    EXPECT_EQ(currentState, StateId::Editor);
    EXPECT_TRUE(gamePaused);
    EXPECT_FALSE(PlayerDead);
    EXPECT_EQ(PlayerHealth, 10);
    EXPECT_EQ(NamedCount(), objects) << "the level is all there";
}

// A level of the designer's own: copy and paste through the system clipboard between two levels, Play
// (F5) letting the world run and Stop putting it back in its saved form, a baked mesh the droids walk,
// and a new level laid out, baked, played, saved under its own name and loaded again.

TEST_F(EditorPlay, CtrlCAndCtrlVCarryTheSelectionToAnotherLevelThroughTheClipboard)
{
    ASSERT_TRUE(LoadEditorLevel("start.json"));
    driver.Frame();
    SetSelection({Named("Wall"), Named("Rug")});
    HoldCtrlAndTap(SDLK_c);
    ASSERT_TRUE(SDL_HasClipboardText());
    char* copied = SDL_GetClipboardText();
    // SDL hands over memory the caller must free, so the text is copied into a string before
    // SDL_free.
    const std::string text = copied;
    SDL_free(copied);
    EXPECT_NE(text.find("\"Wall\""), std::string::npos);
    EXPECT_EQ(text.find("\"Knight\""), std::string::npos) << "only the selection";

    ASSERT_TRUE(LoadEditorLevelFrom("bosslevel.json"));
    const int before = NamedCount();
    driver.input.MoveMouse(1200, 300);
    driver.Frame();
    // Read after the frame that handles the mouse move and before the paste, so it is the world
    // position the paste will use.
    const Vector at = PointerWorld();
    HoldCtrlAndTap(SDLK_v);
    ASSERT_EQ(NamedCount(), before + 2);
    ASSERT_EQ(SelectedObjects().size(), 2u);
    // The pasted objects become the selection, in the order they were copied. The wall at (-400,
    // 120) and the rug at (300, -200) have their middle at (-50, -40), so the wall lands 350 left
    // of the pointer and the rug 160 below it.
    GameObject* crate = SelectedObjects()[0];  // the wall
    GameObject* rug = SelectedObjects()[1];
    // The two were 700 apart across and 320 up and down, their middle now under the pointer.
    EXPECT_NEAR(crate->Find<Transform>()->position.x, at.x - 350.0f, 0.01f);
    EXPECT_NEAR(rug->Find<Transform>()->position.y, at.y - 160.0f, 0.01f);
    EXPECT_FLOAT_EQ(crate->Find<Transform>()->rotation, 0.25f);
    HoldCtrlAndTap(SDLK_z);
    EXPECT_EQ(NamedCount(), before) << "one undo takes the paste back";

    // Text that is not a level must leave the world alone and give a message, since the clipboard
    // may hold anything another program put there.
    SDL_SetClipboardText("the shopping list: eggs, milk");
    HoldCtrlAndTap(SDLK_v);
    EXPECT_EQ(NamedCount(), before);
    EXPECT_NE(EditorMessage().find("Nothing pasted"), std::string::npos) << EditorMessage();
}

TEST_F(EditorPlay, F5PlaysTheLevelAndF5AgainPutsEveryObjectBackAsItWasSaved)
{
    ASSERT_TRUE(LoadEditorLevelFrom("reception.json"));
    driver.Frame();
    SetSelection({Named("Spawner North West")});
    ASSERT_FALSE(SelectedObjects().empty());
    // Leaves an unsaved object and an undo step behind before Play, so the test can show that Stop
    // restores both the edited world and its history, not just the file on disk.
    DuplicateSelection();
    driver.Frame();
    const std::string before = SavedWorld();
    const int steps = UndoCount();
    const int enemies = Alive(ObjectType::Enemy);
    // The knight's death would pause the world and break the run, so he is protected before the
    // spawners start.
    PlayerInvulnerable = true;

    driver.TapKey(SDLK_F5);
    ASSERT_TRUE(EditorPlaying());
    EXPECT_FALSE(gamePaused);
    EXPECT_GT(Tessark::NavMeshData.triangles.size(), 100u) << "the reception's own mesh came with it";
    // The spawners spawn and the knight's keys are his: Delete and Ctrl+Z belong to the game now.
    ASSERT_TRUE(driver.RunUntil([&] { return Alive(ObjectType::Enemy) > enemies; }, 600));
    driver.input.HoldKey(SDLK_d);
    driver.Frames(20);
    driver.input.ReleaseKey(SDLK_d);
    driver.TapKey(SDLK_DELETE);
    HoldCtrlAndTap(SDLK_z);
    EXPECT_TRUE(EditorPlaying());
    EXPECT_NE(SavedWorld(), before) << "the world ran";
    // Ctrl+Z was pressed during play, so an unchanged count shows that the editor did not take the
    // key for itself.
    EXPECT_EQ(UndoCount(), steps);

    driver.TapKey(SDLK_F5);
    EXPECT_FALSE(EditorPlaying());
    EXPECT_TRUE(gamePaused);
    EXPECT_EQ(SavedWorld(), before);
    EXPECT_EQ(Alive(ObjectType::Enemy), enemies);
    ASSERT_EQ(UndoCount(), steps);
    // The restored objects may sit in other records than before Play, so this undo also checks
    // that the history still finds the duplicate. The original spawner must remain.
    HoldCtrlAndTap(SDLK_z);
    EXPECT_EQ(Named("Spawner North West") != nullptr, true);
    EXPECT_EQ(UndoCount(), steps - 1) << "the duplicate is undone on the restored world";

    // Escape while playing stops, and leaves the editor only when pressed again.
    driver.TapKey(SDLK_F5);
    driver.Frames(5);
    driver.TapKey(SDLK_ESCAPE);
    EXPECT_FALSE(EditorPlaying());
    EXPECT_EQ(currentState, StateId::Editor);
}

// The simple hallway's rooms open on the corridor through doors. A droid placed in the north-west room,
// with the knight at the corridor's west end, chases him along the mesh: its path leads through the
// room's door (straight at him it would cross the room's wall), and it walks out of the room.
TEST_F(EditorPlay, DroidsWalkTheBakedMeshOfAShippedLevelOutOfTheirRoom)
{
    ASSERT_TRUE(LoadEditorLevelFrom("simplehallway.json"));
    GameObject* placed = AddArchetypeObject(ObjectType::Enemy);
    ASSERT_NE(placed, nullptr);
    placed->Find<Transform>()->position = Vector(-550, 600, 1);
    driver.Frame();
    // Has to come before the bake: with the shipped mesh emptied, the triangles checked and walked
    // below can come from the bake alone.
    BuildLevelNavMesh({}, {});  // not the level's own mesh: only the bake's
    ASSERT_TRUE(BakeEditorNavigation());
    const fs::path baked = folder / "simplehallway_navmesh.txt";
    ASSERT_TRUE(fs::exists(baked)) << "written beside the level";
    std::vector<Tessark::Vector> vertices;
    std::vector<Tessark::NavCorners> triangles;
    ASSERT_TRUE(Tessark::ReadNavMeshFile(baked.string(), vertices, triangles));
    EXPECT_EQ(triangles.size(), Tessark::NavMeshData.triangles.size()) << "the mesh in use is the one written";
    PlayerInvulnerable = true;
    driver.TapKey(SDLK_F5);
    ASSERT_TRUE(EditorPlaying());
    ASSERT_NE(PlayerObject, nullptr);
    // Moved after F5, so the change belongs to the running world and not to the level that Stop
    // would restore.
    PlayerObject->Find<Transform>()->position = Vector(-850, -100, 1);
    // The droid of the north-west room once it sets out after the knight.
    GameObject* droid = nullptr;
    // Keeps the first droid that qualifies and stops looking once it is set. The cast gives null
    // for an enemy with another kind of behaviour, and the limit of y above 420 leaves out droids
    // outside the room.
    const auto chasing = [&] {
        for (int i = 0; i < Pool.liveCount && !droid; ++i) {
            GameObject& o = Pool.records[i];
            const AI* ai = o.typeId == TypeIdOf(ObjectType::Enemy) ? o.Find<AI>() : nullptr;
            const both* mind = ai ? dynamic_cast<const both*>(ai->behaviour.get()) : nullptr;
            if (mind && ai->state == 1 && !mind->path.empty() && o.Find<Transform>()->position.y > 420.0f)
                droid = &o;
        }
        return droid != nullptr;
    };
    ASSERT_TRUE(driver.RunUntil(chasing, 900)) << "no droid of the room set out";
    // A copy, because the behaviour may replace its path while the world runs on.
    const std::vector<Vector> path = dynamic_cast<const both*>(droid->Find<AI>()->behaviour.get())->path;
    bool throughTheDoor = false;
    for (const Vector& p : path)
        throughTheDoor = throughTheDoor || (p.x > -640.0f && p.x < -300.0f && p.y > 250.0f && p.y < 410.0f);
    EXPECT_TRUE(throughTheDoor) << path.size() << " waypoints, none in the door";
    // Succeeds once the droid is below y 250, the lower edge of the doorway box. A record freed in
    // the meantime, with typeId -1, also ends the wait, since its position would no longer mean
    // anything.
    EXPECT_TRUE(
        driver.RunUntil([&] { return droid->typeId == -1 || droid->Find<Transform>()->position.y < 250.0f; }, 600))
        << "it stayed in the room at " << droid->Find<Transform>()->position.x << ", "
        << droid->Find<Transform>()->position.y;
}

// A designer's level from nothing: walls laid out by copy and paste, a spawner and enemies placed, the
// mesh baked, played and stopped, saved under its own name and loaded again with its mesh.
TEST_F(EditorPlay, ANewLevelLaidOutBakedPlayedSavedAndLoadedAgain)
{
    AddPlainObject();
    driver.Frame();
    // The object just added is unsaved work, so the first request opens the question instead of a
    // new level. After the cancel, clearing the history leaves nothing unsaved, and the second
    // request goes through at once.
    RequestEditorNewLevel();
    ASSERT_TRUE(SaveDialogOpen());
    CancelSaveDialogs();
    ClearHistory();
    RequestEditorNewLevel();
    driver.Frame();
    ASSERT_EQ(NamedCount(), 1) << "the knight alone";
    GameObject* knight = PlayerObject;
    ASSERT_NE(knight, nullptr);
    knight->Find<Transform>()->position = Vector(-500, 0, 1);

    // One wall, then its copies pasted round a room 1400 by 800.
    GameObject* wall = AddArchetypeObject(ObjectType::BGOCollidable);
    ASSERT_NE(wall, nullptr);
    wall->Find<Transform>()->position = Vector(0, 440, 1);
    // Dividing by 80 turns a length into a scale: 1600 / 80 = 20 along the wall and 1, or 80
    // units, across it. Centred at y 440 and -440, the two walls have their inner faces at 400 and
    // -400, which gives the height of 800.
    wall->Find<Transform>()->scale = Vector(1600 / 80.0f, 1, 0);
    SetSelection({wall});
    std::string why;
    const std::string horizontal = SelectionText(&why);
    ASSERT_FALSE(horizontal.empty()) << why;
    ASSERT_EQ(PasteText(horizontal, Vector(0, -440, 1), &why).size(), 1u) << why;
    for (float x : {-740.0f, 740.0f}) {
        const std::vector<GameObject*> side = PasteText(horizontal, Vector(x, 0, 1), &why);
        ASSERT_EQ(side.size(), 1u);
        // A quarter turn makes the wall's long side run up and down, so scale.x now sets its
        // height: 960 / 80 = 12. At x -740 and 740 the inner faces lie at -700 and 700, and the
        // ends at 480 close the corners.
        side[0]->Find<Transform>()->rotation = 1.5707964f;
        side[0]->Find<Transform>()->scale.x = 960 / 80.0f;
    }
    GameObject* table = AddArchetypeObject(ObjectType::BGOCollidable);
    // Scale 3 makes the table 240 across, standing at the origin on the straight line between the
    // knight's side and the droids'. This is the obstacle the baked mesh has to lead round.
    table->Find<Transform>()->position = Vector(0, 0, 1);
    table->Find<Transform>()->scale = Vector(3, 3, 0);
    GameObject* spawner = AddArchetypeObject(ObjectType::Spawner);
    spawner->Find<Transform>()->position = Vector(400, -100, 1);
    for (float y : {-250.0f, 250.0f}) {
        GameObject* droid = AddArchetypeObject(ObjectType::Enemy);
        droid->Find<Transform>()->position = Vector(550, y, 1);
    }
    driver.Frame();
    ASSERT_TRUE(BakeEditorNavigation()) << EditorMessage();
    EXPECT_NE(Tessark::FindNavTriangle(Vector(-500, 0, 0)), nullptr);
    EXPECT_NE(Tessark::FindNavTriangle(Vector(550, 250, 0)), nullptr);
    EXPECT_EQ(Tessark::FindNavTriangle(Vector(0, 0, 0)), nullptr) << "the table is cut out";
    // The state to compare with both after Stop and after the final load, taken once the level is
    // complete and baked.
    const std::string made = SavedWorld();

    PlayerInvulnerable = true;
    driver.TapKey(SDLK_F5);
    // PlayerObject is read again after F5 rather than through the knight pointer from before. The
    // placed droids start about 1079 from here and the spawner about 906, so coming within 500
    // means crossing to the knight's half of the room.
    const Vector start = PlayerObject->Find<Transform>()->position;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            for (int i = 0; i < Pool.liveCount; ++i) {
                const GameObject& o = Pool.records[i];
                const Transform* t = o.typeId == TypeIdOf(ObjectType::Enemy) ? o.Find<Transform>() : nullptr;
                if (t && std::hypot(t->position.x - start.x, t->position.y - start.y) < 500.0f)
                    return true;
            }
            return false;
        },
        1200))
        << "the droids came round the table for the knight";
    driver.TapKey(SDLK_F5);
    EXPECT_EQ(SavedWorld(), made);

    ASSERT_TRUE(SaveEditorLevelAs("my room.json"));
    EXPECT_TRUE(fs::exists(folder / "my room_navmesh.txt")) << "the mesh baked before the level had a name";
    // Loading a level without a mesh in between empties the one in memory, so the triangle found
    // at the end must have come from the saved mesh file.
    ASSERT_TRUE(LoadEditorLevel("start.json"));
    EXPECT_TRUE(Tessark::NavMeshData.triangles.empty()) << "start.json has no mesh";
    ASSERT_TRUE(LoadEditorLevel("my room.json"));
    EXPECT_EQ(SavedWorld(), made);
    EXPECT_NE(Tessark::FindNavTriangle(Vector(-500, 0, 0)), nullptr) << "its mesh came with it";
}

}  // namespace
