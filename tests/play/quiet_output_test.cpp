// What the game prints at the default report level: nothing during play, no error line on any normal path
// in or out of a state, and a damaged bank's errors counted once a second instead of flooding.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/StateIds.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "play_test_support.h"

namespace {

constexpr double kFrameMs = 25.0;
constexpr int kFramesPerSecond = 40;
constexpr unsigned kSeed = 20270104u;

// The fixed progress lines of start-up, state changes and shut-down.
bool IsProgressLine(const std::string& line)
{
    static const std::set<std::string> fixed = {"System:Initialize", "GSM:Initialize", "GSM:MainLoop", "GSM:Update",
                                                "System:Exit"};
    return fixed.count(line) || line.rfind("Next Level: ", 0) == 0;
}

// Every line of the text that is not a fixed progress line.
std::string OtherLines(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, other;
    while (std::getline(lines, line))
        if (!IsProgressLine(line))
            other += line + "\n";
    return other;
}

// The repeat window follows game time, so a run's counts do not depend on the machine's speed.
double GameSeconds() { return gameClock; }

class QuietOutput : public testing::Test {
protected:
    void SetUp() override
    {
        Log::SetVerbose(false);
        Log::SetClock(GameSeconds);
        SetLevelSeed(kSeed);
        savedInvulnerable = PlayerInvulnerable;
        PlayerInvulnerable = true;  // the knight outlives the test, so the level keeps running
    }
    void TearDown() override
    {
        PlayerInvulnerable = savedInvulnerable;
        Log::SetClock(nullptr);
    }

    bool savedInvulnerable = false;
};

// A level left to itself for some seconds: enemies walk their paths, shoot and strike, effects run.
TEST_F(QuietOutput, ALevelPrintsNothingWhileNothingGoesWrong)
{
    const int levels[] = {StateId::Tutorial, StateId::SimpleHallway, StateId::Reception, StateId::FinalHall,
                          StateId::BossArena};
    for (int level : levels) {
        PlayDriver driver(kFrameMs);
        driver.Start(level);
        driver.Frames(2);
        StdoutCapture out;
        driver.Frames(4 * kFramesPerSecond);
        const std::string text = out.End();
        EXPECT_EQ(currentState, level);
        EXPECT_EQ(text, "") << "level " << level;
        driver.Stop();
    }
}

// Entering and leaving states on the ordinary paths, and quitting from each, prints only progress lines.
TEST_F(QuietOutput, EnteringLeavingAndQuittingEveryStatePrintNoErrorLine)
{
    struct Case {
        const char* what;
        int first;
        SDL_Keycode keys[3];
    };
    const Case cases[] = {
        {"quit from the intro pictures", StateId::Intro, {}},
        {"quit from the new menu", StateId::Intro, {SDLK_SPACE}},
        {"into the editor before the menu music and back", StateId::Intro, {SDLK_e, SDLK_ESCAPE}},
        {"into the editor from the new menu and back", StateId::Intro, {SDLK_SPACE, SDLK_e, SDLK_ESCAPE}},
        {"quit from the editor", StateId::Editor, {}},
        {"quit from the notes scene", StateId::NotesTest, {}},
        {"quit from the main menu", StateId::MainMenu, {}},
        {"quit from the death screen", StateId::Death, {}},
        {"quit from the win screen", StateId::Win, {}},
        {"quit from the tutorial", StateId::Tutorial, {}},
        {"quit from the simple hallway", StateId::SimpleHallway, {}},
        {"quit from the reception", StateId::Reception, {}},
        {"quit from the final hall", StateId::FinalHall, {}},
        {"quit from the boss arena", StateId::BossArena, {}},
        {"quit from a paused level", StateId::SimpleHallway, {SDLK_ESCAPE}},
    };
    for (const Case& c : cases) {
        StdoutCapture out;
        {
            PlayDriver driver(kFrameMs);
            driver.Start(c.first);
            driver.Frames(5);
            for (SDL_Keycode key : c.keys) {
                if (key == 0)
                    break;
                driver.TapKey(key);
                driver.Frames(5);
            }
            driver.Stop();
        }
        EXPECT_EQ(OtherLines(out.End()), "") << c.what;
    }
}

// The game's content in a scratch folder, with the effects bank an empty file.
class ZeroByteEffectsBank : public QuietOutput {
protected:
    void SetUp() override
    {
        QuietOutput::SetUp();
        char cwd[PATH_MAX];
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        previousDirectory = cwd;
        char pattern[] = "/tmp/vaelmark-bank-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        root = pattern;
        namespace fs = std::filesystem;
        const fs::path content = fs::canonical(previousDirectory + "/../Quorlin");
        const fs::path desktop = root + "/Quorlin/music/Desktop";
        fs::create_directories(root + "/bin");
        fs::create_directories(desktop);
        for (const fs::directory_entry& entry : fs::directory_iterator(content))
            if (entry.path().filename() != "music")
                fs::create_symlink(entry.path(), fs::path(root) / "Quorlin" / entry.path().filename());
        for (const fs::directory_entry& entry : fs::directory_iterator(content / "music/Desktop"))
            if (entry.path().filename() != "SFX.bank")
                fs::create_symlink(entry.path(), desktop / entry.path().filename());
        std::ofstream(desktop / "SFX.bank");
        ASSERT_EQ(0, chdir((root + "/bin").c_str()));
    }

    void TearDown() override
    {
        if (chdir(previousDirectory.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << previousDirectory;
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        QuietOutput::TearDown();
    }

    std::string previousDirectory, root;
};

TEST_F(ZeroByteEffectsBank, EachErrorOfALevelIsSaidOnce)
{
    constexpr int kSeconds = 10;
    StdoutCapture out;
    {
        PlayDriver driver(kFrameMs);
        driver.Start(StateId::SimpleHallway);
        driver.Frames(kSeconds * kFramesPerSecond);
        driver.Stop();
    }
    const std::string text = out.End();
    EXPECT_NE(text.find("load sfx bank error"), std::string::npos) << "the bank's own failure is reported";
    // Each report (an audio error is a pair of lines) comes once: the bank's failure, and each event it
    // lacked when a sound first looks it up. Playing, copying or unloading those sounds says nothing
    // more, so there is nothing left to count as a repeat.
    std::istringstream lines(text);
    std::string line, second;
    std::map<std::string, int> seen;
    int counts = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("FMOD error! ", 0) == 0 && std::getline(lines, second))
            line += "\n" + second;
        if (line.find(" (repeated ") != std::string::npos)
            ++counts;
        else if (!IsProgressLine(line))
            ++seen[line];
    }
    EXPECT_GT(seen.size(), 1u) << "the missing events are named";
    for (const auto& entry : seen)
        EXPECT_EQ(entry.second, 1) << entry.first;
    EXPECT_EQ(counts, 0) << text;
}

}  // namespace
