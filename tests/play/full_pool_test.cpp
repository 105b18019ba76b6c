// A level with more objects than the pool holds: the file's objects stop short with one line, the
// level's own HUD and menus are all there, and play goes on with the pool full to the last record.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/StateIds.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "play_test_support.h"
#include "render/Cursor.h"
#include "ui/Hud.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"

namespace fs = std::filesystem;

namespace {

// A knight, then plain props on layer 0 (never drawn, so the frames stay quick), objectCount in all.
void WriteCrowdedLevel(const fs::path& file, int objectCount)
{
    std::ofstream out(file);
    out << "[{\"Archetype\": 0}";
    for (int i = 1; i < objectCount; ++i)
        out << ",\n{\"Archetype\": 8, \"Components\": {\"Object\": {\"layer\": 0}}}";
    out << "]\n";
}

int CountLevelProps()
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& o = Pool.records[i];
        if (o.typeId == TypeIdOf(ObjectType::BGO) && o.layer == 0)
            ++n;
    }
    return n;
}

// The game reads its levels through "../Quorlin/" from the working directory: a folder of our own
// stands in for the content while the tutorial starts, so its level file is the generated one.
class FullPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = fs::current_path();
        root = fs::path(testing::TempDir()) / ("full_pool_" + std::to_string(getpid()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "Quorlin" / "json files");
        SetLevelSeed(1u);
        driver.Start(StateId::MainMenu);
    }
    void TearDown() override
    {
        fs::current_path(home);
        driver.input.ReleaseAllKeys();
        UseClockLevelSeed();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    PlayDriver driver{25.0};
    fs::path home;
    fs::path root;
};

TEST_F(FullPool, ALevelAtThePoolsSizeAndOnePastItLoadsWithItsHudAndMenusAndPlays)
{
    for (const int total : {kPoolSize, kPoolSize + 1}) {
        SCOPED_TRACE(std::to_string(total) + " objects");
        WriteCrowdedLevel(root / "Quorlin" / "json files" / "tutoriallevel.json", total);
        fs::current_path(root / "bin");
        nextState = currentState == StateId::Tutorial ? StateId::Restart : StateId::Tutorial;
        StdoutCapture capture;
        driver.Frame();
        const std::string out = capture.End();
        fs::current_path(home);
        ASSERT_EQ(currentState, StateId::Tutorial);

        // The knight and the props, up to the records kept for the level's own objects.
        ASSERT_NE(PlayerObject, nullptr);
        const int loaded = CountLevelProps() + 1;
        EXPECT_EQ(loaded, kPoolSize - kLevelRecordReserve);
        const std::string report = "Level ../Quorlin/json files/tutoriallevel.json: the object pool is full; " +
                                   std::to_string(total - loaded) + " of its " + std::to_string(total) +
                                   " objects are left out\n";
        EXPECT_EQ(Count(out, report), 1) << out.substr(0, 2000);
        EXPECT_EQ(Count(out, "left out"), 1);

        EXPECT_NE(CursorObject, nullptr);
        EXPECT_NE(HealthFrame(), nullptr);
        for (int i = 0; i < 10; ++i)
            EXPECT_NE(HealthPip(i), nullptr) << "pip " << i;
        EXPECT_NE(PowerUpIcon(), nullptr);
        EXPECT_NE(PauseBackground(), nullptr);
        for (int i = 0; i < 7; ++i)
            EXPECT_NE(PauseButton(i), nullptr) << "pause button " << i;
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(OptionsElement(i), nullptr) << "options element " << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(ConfirmElement(i), nullptr) << "confirmation element " << i;

        // Every last record taken: swings and menus go on without any new object.
        StdoutCapture full;
        while (AllocateObject()) { }
        for (int i = 0; i < 3; ++i) {
            driver.Click(800, 300, SDL_BUTTON_LEFT);
            driver.Frames(4);
        }
        driver.TapKey(SDLK_ESCAPE);
        driver.Frames(2);
        EXPECT_TRUE(gamePaused);
        driver.TapKey(SDLK_ESCAPE);
        driver.Frames(10);
        EXPECT_FALSE(gamePaused);
        EXPECT_EQ(Count(full.End(), "Object pool full: 100000 objects in use\n"), 1);
        EXPECT_EQ(currentState, StateId::Tutorial);
        EXPECT_NE(PlayerObject, nullptr);
    }
}

}  // namespace
