// A level of the designer's own, made and played in the editor run by the real loop: copy and paste
// through the system clipboard between two levels, Play (F5) letting the world run and Stop putting it
// back in its saved form, a baked mesh the droids walk, and a new level laid out, baked, played, saved
// under its own name and loaded again. Levels are read from and saved to a folder of the test's own.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
#include "engine/PlayDriver.h"
#include "framework/GameGlobals.h"
#include "framework/Input.h"
#include "framework/StateIds.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "physics/WorldQueries.h"
#include "support/game_world.h"
#include "support/text_file.h"
#include "tessark/NavMesh.h"

namespace fs = std::filesystem;

namespace {

const char* const kStart = R"([
  {"Archetype": 0, "Components": {"Name": "Knight", "Object": {"TexID": 1, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": 0}}}},
  {"Archetype": 9, "Components": {"Name": "Crate", "Object": {"TexID": 20, "layer": 2, "R": 0.5},
    "Transform": {"pos": {"x": -400, "y": 120}, "scale": {"x": 2, "y": 0.5}, "rot": 0.25},
    "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": 6, "Collider": "SquareMesh"}}},
  {"Archetype": 8, "Components": {"Name": "Rug", "Object": {"TexID": 30, "layer": 1},
    "Transform": {"pos": {"x": 300, "y": -200}}}}
])";

std::string SavedWorld()
{
    std::string text, why;
    EXPECT_TRUE(SavedFormOf(WorldObjects(), &text, &why)) << why;
    return text;
}

int Alive(int archetype)
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        n += Pool.records[i].typeId == TypeIdOf(archetype);
    return n;
}

class EditorLevelPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vaelmark_editor_level_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "start.json") << kStart;
        SetEditorLevelFolder(folder.string());
        SetPlayerLevelFolder(folder.string());
        demoOpen = false;
        driver.Start(StateId::Editor);
    }
    void TearDown() override
    {
        driver.Stop();
        demoOpen = true;
        PlayerInvulnerable = false;
        SetEditorLevelFolder("../Quorlin/json files/");
        SetPlayerLevelFolder("../Quorlin/json files/");
        fs::remove_all(folder);
    }
    void HoldCtrlAndTap(SDL_Keycode key)
    {
        driver.input.HoldKey(SDLK_LCTRL);
        driver.TapKey(key);
        driver.input.ReleaseKey(SDLK_LCTRL);
        driver.Frame();
    }
    // A shipped level, copied into the test's folder and loaded.
    bool LoadShipped(const char* level)
    {
        std::ofstream(folder / level, std::ios::binary) << ReadText(fs::path("../Quorlin/json files") / level);
        return LoadEditorLevel(level);
    }

    fs::path folder;
    PlayDriver driver;
};

TEST_F(EditorLevelPlay, CtrlCAndCtrlVCarryTheSelectionToAnotherLevelThroughTheClipboard)
{
    ASSERT_TRUE(LoadEditorLevel("start.json"));
    driver.Frame();
    SetSelection({Named("Crate"), Named("Rug")});
    HoldCtrlAndTap(SDLK_c);
    ASSERT_TRUE(SDL_HasClipboardText());
    char* copied = SDL_GetClipboardText();
    const std::string text = copied;
    SDL_free(copied);
    EXPECT_NE(text.find("\"Crate\""), std::string::npos);
    EXPECT_EQ(text.find("\"Knight\""), std::string::npos) << "only the selection";

    ASSERT_TRUE(LoadShipped("bosslevel.json"));
    const int before = NamedCount();
    driver.input.MoveMouse(1200, 300);
    driver.Frame();
    const Vector at = PointerWorld();
    HoldCtrlAndTap(SDLK_v);
    ASSERT_EQ(NamedCount(), before + 2);
    ASSERT_EQ(SelectedObjects().size(), 2u);
    GameObject* crate = SelectedObjects()[0];
    GameObject* rug = SelectedObjects()[1];
    // The two were 700 apart across and 320 up and down, their middle now under the pointer.
    EXPECT_NEAR(crate->Find<Transform>()->position.x, at.x - 350.0f, 0.01f);
    EXPECT_NEAR(rug->Find<Transform>()->position.y, at.y - 160.0f, 0.01f);
    EXPECT_FLOAT_EQ(crate->Find<Transform>()->rotation, 0.25f);
    HoldCtrlAndTap(SDLK_z);
    EXPECT_EQ(NamedCount(), before) << "one undo takes the paste back";

    SDL_SetClipboardText("the shopping list: eggs, milk");
    HoldCtrlAndTap(SDLK_v);
    EXPECT_EQ(NamedCount(), before);
    EXPECT_NE(EditorMessage().find("Nothing pasted"), std::string::npos) << EditorMessage();
}

TEST_F(EditorLevelPlay, F5PlaysTheLevelAndF5AgainPutsEveryObjectBackAsItWasSaved)
{
    ASSERT_TRUE(LoadShipped("reception.json"));
    driver.Frame();
    SetSelection({Named("Spawner North West")});
    ASSERT_FALSE(SelectedObjects().empty());
    DuplicateSelection();
    driver.Frame();
    const std::string before = SavedWorld();
    const int steps = UndoCount();
    const int enemies = Alive(ObjectType::Enemy);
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
    EXPECT_EQ(UndoCount(), steps);

    driver.TapKey(SDLK_F5);
    EXPECT_FALSE(EditorPlaying());
    EXPECT_TRUE(gamePaused);
    EXPECT_EQ(SavedWorld(), before);
    EXPECT_EQ(Alive(ObjectType::Enemy), enemies);
    ASSERT_EQ(UndoCount(), steps);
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

// The simple hallway's rooms open on the corridor through enemy doors. A droid spawned in the south room,
// below its door, walks up to the door along the mesh; straight at the knight at the corridor's west
// end it would set off west, into the room's wall.
TEST_F(EditorLevelPlay, DroidsWalkTheBakedMeshOfAShippedLevelOutOfTheirRoom)
{
    ASSERT_TRUE(LoadShipped("simplehallway.json"));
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
    auto droids = [] {
        std::vector<GameObject*> found;
        for (int i = 0; i < Pool.liveCount; ++i)
            if (Pool.records[i].typeId == TypeIdOf(ObjectType::Enemy))
                found.push_back(&Pool.records[i]);
        return found;
    };
    GameObject* south = nullptr;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            for (GameObject* droid : droids()) {
                const Collision* c = droid->Find<Collision>();
                if (droid->Find<Transform>()->position.y < -450.0f && c && std::hypot(c->velocity.x, c->velocity.y) > 1.0f)
                    south = droid;
            }
            return south != nullptr;
        },
        900));
    const Vector heading = south->Find<Collision>()->velocity;
    EXPECT_GT(heading.y, std::fabs(heading.x)) << "heading " << heading.x << ", " << heading.y << ": not for the door";
    const bool inTheCorridor = driver.RunUntil(
        [&] {
            for (GameObject* droid : droids())
                if (std::fabs(droid->Find<Transform>()->position.y) < 200.0f)
                    return true;
            return false;
        },
        1500);
    EXPECT_TRUE(inTheCorridor) << SpawnCount << " droids spawned, none reached the corridor";
}

// A designer's level from nothing: walls laid out by copy and paste, a spawner and enemies placed, the
// mesh baked, played and stopped, saved under its own name and loaded again with its mesh.
TEST_F(EditorLevelPlay, ANewLevelLaidOutBakedPlayedSavedAndLoadedAgain)
{
    AddPlainObject();
    driver.Frame();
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
    wall->Find<Transform>()->scale = Vector(1600 / 80.0f, 1, 0);
    SetSelection({wall});
    std::string why;
    const std::string horizontal = SelectionText(&why);
    ASSERT_FALSE(horizontal.empty()) << why;
    ASSERT_EQ(PasteText(horizontal, Vector(0, -440, 1), &why).size(), 1u) << why;
    for (float x : {-740.0f, 740.0f}) {
        const std::vector<GameObject*> side = PasteText(horizontal, Vector(x, 0, 1), &why);
        ASSERT_EQ(side.size(), 1u);
        side[0]->Find<Transform>()->rotation = 1.5707964f;
        side[0]->Find<Transform>()->scale.x = 960 / 80.0f;
    }
    GameObject* table = AddArchetypeObject(ObjectType::BGOCollidable);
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
    const std::string made = SavedWorld();

    PlayerInvulnerable = true;
    driver.TapKey(SDLK_F5);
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
    ASSERT_TRUE(LoadEditorLevel("start.json"));
    EXPECT_TRUE(Tessark::NavMeshData.triangles.empty()) << "start.json has no mesh";
    ASSERT_TRUE(LoadEditorLevel("my room.json"));
    EXPECT_EQ(SavedWorld(), made);
    EXPECT_NE(Tessark::FindNavTriangle(Vector(-500, 0, 0)), nullptr) << "its mesh came with it";
}

}  // namespace
