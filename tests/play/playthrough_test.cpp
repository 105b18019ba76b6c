// The game played by a bot through the same input a person uses, from the first intro frame: the opening
// levels, the final hall and the boss arena to the win screen and back to the new menu, the whole game in
// one run, and a run that dies in the simple hallway and starts a new game. Each run is played twice, in
// two processes, and must give the same summary. The pictures and summaries of the opening run and of the
// final-hall run go to build/artifacts (playthrough.png, playthrough_final_hall.png) for a person to look at.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
#include "play/playthrough/Run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using playthrough::GameRun;
using playthrough::Goal;
using playthrough::RunOptions;

constexpr int kStartButton = 45;   // the new menu's "start a new game"
constexpr int kScreenButton = 42;  // the one button of the death and win screens
const char* const kSummaryOut = "VAELMARK_PLAYTHROUGH_SUMMARY";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A second copy of the same run in another process, started at once so both play side by side.
class SecondRun {
public:
    explicit SecondRun(const std::string& test)
    {
        summary_ = fs::temp_directory_path() / ("vaelmark_playthrough_" + std::to_string(::getpid()) + ".txt");
        const std::string filter = "--gtest_filter=" + test;
        const std::string out = std::string(kSummaryOut) + "=" + summary_.string();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back(out);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), disabled.data(), nullptr};
        started_ = posix_spawn(&pid_, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
    }
    ~SecondRun()
    {
        bool passed = false;
        if (started_ && !waited_)
            Wait(passed);
        fs::remove(summary_);
    }
    // The second run's summary (empty when it wrote none); passed tells whether all its checks held.
    std::string Wait(bool& passed)
    {
        passed = false;
        if (!started_)
            return {};
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return ReadFile(summary_);
    }

private:
    fs::path summary_;
    pid_t pid_ = 0;
    bool started_ = false;
    bool waited_ = false;
};

std::string FaultList(const GameRun& run)
{
    std::string text;
    for (const std::string& line : run.faults())
        text += "  " + line + "\n";
    return text;
}

// Writes the pictures and the summary of however far the run got, also when a stage failed.
struct Record {
    GameRun& run;
    bool write;
    std::string name = "playthrough";
    ~Record()
    {
        run.Finish();
        if (!write)
            return;
        fs::create_directories("../artifacts");
        playthrough::WriteContactSheet(run.shots(), 8, "../artifacts/" + name + ".png");
        std::ofstream("../artifacts/" + name + ".txt") << run.Summary();
    }
};

// The second copy of a run, in its own process: it plays without pictures and leaves its summary in the
// file the first copy names.
const char* SummaryOut() { return std::getenv(kSummaryOut); }

// Starts the copy that proves the same seed and the same play give the same summary, unless this is the
// copy (or VAELMARK_PLAYTHROUGH_ALONE asks for a quicker single run while working on the bot).
std::unique_ptr<SecondRun> StartSecondRun(const std::string& test)
{
    if (SummaryOut() || std::getenv("VAELMARK_PLAYTHROUGH_ALONE"))
        return nullptr;
    return std::make_unique<SecondRun>(test);
}

// The end of every play-through: the game's output held no fault, and the copy played the same.
void CheckOutputAndSameness(GameRun& run, SecondRun* second)
{
    EXPECT_TRUE(run.faults().empty()) << "the game reported faults:\n" << FaultList(run);
    const std::string summary = run.Summary();
    std::fprintf(stderr, "%s", summary.c_str());
    if (SummaryOut()) {
        std::ofstream(SummaryOut()) << summary;
        return;
    }
    if (second) {
        bool passed = false;
        EXPECT_EQ(second->Wait(passed), summary) << "a second run with the same seed and input played differently";
        EXPECT_TRUE(passed) << "the second run failed its checks";
    }
}

RunOptions Options()
{
    RunOptions options;
    options.record = SummaryOut() == nullptr;
    return options;
}

// Skip the intro with a click, start a new game from the new menu.
bool StartNewGame(GameRun& run)
{
    if (!run.Start() || !run.SkipIntro() || !run.PressButton(kStartButton, StateId::Tutorial, "start"))
        return false;
    EXPECT_EQ(Score, 0) << "a new game starts with no score";
    return true;
}

// Walk, take both power-ups and leave by the exit.
bool PlayTutorial(GameRun& run)
{
    if (!run.PlayLevel(StateId::Tutorial, Goal::Explore, StateId::SimpleHallway))
        return false;
    EXPECT_EQ(run.levels().back().pickupsLeft, 0) << "both power-ups of the tutorial were to be taken";
    return true;
}

TEST(Playthrough, FromTheIntroThroughTheTutorialAndTheSimpleHallway)
{
    const auto second = StartSecondRun("Playthrough.FromTheIntroThroughTheTutorialAndTheSimpleHallway");
    GameRun run(Options());
    {
        Record record{run, Options().record};
        ASSERT_TRUE(StartNewGame(run));
        ASSERT_TRUE(PlayTutorial(run));
        ASSERT_TRUE(run.PlayLevel(StateId::SimpleHallway, Goal::Clear, StateId::Reception));
        EXPECT_GT(Score, 0);
    }
    const std::vector<int> order = {StateId::Intro, StateId::Tutorial, StateId::SimpleHallway, StateId::Reception};
    EXPECT_EQ(run.states(), order);
    CheckOutputAndSameness(run, second.get());
}

// The whole game, from the first intro frame to the win screen and back to the new menu.
TEST(Playthrough, WholeGameFromTheIntroToTheWinScreenAndBackToTheNewMenu)
{
    const auto second = StartSecondRun("Playthrough.WholeGameFromTheIntroToTheWinScreenAndBackToTheNewMenu");
    GameRun run(Options());
    {
        Record record{run, Options().record};
        ASSERT_TRUE(StartNewGame(run));
        ASSERT_TRUE(PlayTutorial(run));
        ASSERT_TRUE(run.PlayLevel(StateId::SimpleHallway, Goal::Clear, StateId::Reception));
        ASSERT_TRUE(run.PlayLevel(StateId::Reception, Goal::Clear, StateId::FinalHall));
        ASSERT_TRUE(run.PlayLevel(StateId::FinalHall, Goal::Duel, StateId::BossArena));
        ASSERT_TRUE(run.PlayLevel(StateId::BossArena, Goal::Duel, StateId::Win));
        EXPECT_TRUE(run.CheckScreenScore("win screen"));
        EXPECT_EQ(Score, run.scoreAtLevelEnd(StateId::BossArena))
            << "the score changed between the arena and the win screen";
        EXPECT_GT(Score, 0);
        ASSERT_TRUE(run.PressButton(kScreenButton, StateId::Intro, "back to the menu"));
        EXPECT_NE(playthrough::VisibleButton(kStartButton), nullptr) << "the new menu shows its start button";
    }
    const std::vector<int> order = {StateId::Intro,     StateId::Tutorial,  StateId::SimpleHallway, StateId::Reception,
                                    StateId::FinalHall, StateId::BossArena, StateId::Win,           StateId::Intro};
    EXPECT_EQ(run.states(), order);
    CheckOutputAndSameness(run, second.get());
}

// The levels after the reception, reached with the developer key that jumps to the final hall.
TEST(Playthrough, FromTheFinalHallThroughTheBossArenaToTheWinScreen)
{
    const auto second = StartSecondRun("Playthrough.FromTheFinalHallThroughTheBossArenaToTheWinScreen");
    GameRun run(Options());
    {
        Record record{run, Options().record, "playthrough_final_hall"};
        ASSERT_TRUE(StartNewGame(run));
        ASSERT_TRUE(run.TapKey(SDLK_3, StateId::FinalHall));
        ASSERT_TRUE(run.PlayLevel(StateId::FinalHall, Goal::Duel, StateId::BossArena));
        ASSERT_TRUE(run.PlayLevel(StateId::BossArena, Goal::Duel, StateId::Win));
        EXPECT_TRUE(run.CheckScreenScore("win screen"));
        EXPECT_EQ(Score, run.scoreAtLevelEnd(StateId::BossArena));
        ASSERT_TRUE(run.PressButton(kScreenButton, StateId::Intro, "back to the menu"));
        EXPECT_NE(playthrough::VisibleButton(kStartButton), nullptr) << "the new menu shows its start button";
    }
    const std::vector<int> order = {StateId::Intro,     StateId::Tutorial, StateId::FinalHall,
                                    StateId::BossArena, StateId::Win,      StateId::Intro};
    EXPECT_EQ(run.states(), order);
    CheckOutputAndSameness(run, second.get());
}

TEST(Playthrough, StandingStillInTheHallwayDiesAndANewGameStartsFromZero)
{
    RunOptions options;
    options.record = false;
    GameRun run(options);
    {
        Record record{run, false};
        ASSERT_TRUE(StartNewGame(run));
        ASSERT_TRUE(PlayTutorial(run));
        ASSERT_TRUE(run.PlayLevel(StateId::SimpleHallway, Goal::Still, StateId::Death));
        EXPECT_TRUE(PlayerDead);
        const int scoreAtDeath = Score;
        EXPECT_GT(scoreAtDeath, 0) << "the tutorial's brawlers were to be beaten before the hallway";
        EXPECT_TRUE(run.CheckScreenScore("death screen"));
        ASSERT_TRUE(run.PressButton(kScreenButton, StateId::Intro, "back to the menu"));
        ASSERT_TRUE(run.PressButton(kStartButton, StateId::Tutorial, "start"));
        EXPECT_EQ(Score, 0) << "a new game after a death with " << scoreAtDeath << " points";
        EXPECT_EQ(PlayerHealth, 10);
    }
    const std::vector<int> order = {StateId::Intro, StateId::Tutorial, StateId::SimpleHallway,
                                    StateId::Death, StateId::Intro,    StateId::Tutorial};
    EXPECT_EQ(run.states(), order);
    EXPECT_TRUE(run.faults().empty()) << "the game reported faults:\n" << FaultList(run);
}

}  // namespace
