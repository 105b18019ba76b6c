// The whole game played by a bot through the same input a person uses: from the first intro frame to
// the win screen and back to the new menu, and a second run that dies in the simple hallway and starts
// a new game. The run's pictures and summary go to build/artifacts for a person to look at.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/GameGlobals.h"
#include "framework/StateIds.h"
#include "play/playthrough/Run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using playthrough::Goal;
using playthrough::GameRun;
using playthrough::RunOptions;

constexpr int kStartButton = 45;       // the new menu's "start a new game"
constexpr int kScreenButton = 42;      // the one button of the death and win screens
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
        char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), nullptr};
        started_ = posix_spawn(&pid_, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
    }
    ~SecondRun()
    {
        if (started_ && !waited_)
            Wait();
        fs::remove(summary_);
    }
    // The second run's summary; empty when it failed.
    std::string Wait()
    {
        if (!started_)
            return {};
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return {};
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
    ~Record()
    {
        run.Finish();
        if (!write)
            return;
        fs::create_directories("../artifacts");
        playthrough::WriteContactSheet(run.shots(), 8, "../artifacts/playthrough.png");
        std::ofstream("../artifacts/playthrough.txt") << run.Summary();
    }
};

TEST(Playthrough, WholeGameFromTheIntroToTheWinScreenAndBackToTheNewMenu)
{
    const char* summaryOut = std::getenv(kSummaryOut);
    const bool copy = summaryOut != nullptr;
    // The copy proves that the same seed and the same play give the same summary.
    // VAELMARK_PLAYTHROUGH_ALONE skips the copy, for a quicker look at the record while working on the bot.
    std::unique_ptr<SecondRun> second;
    if (!copy && !std::getenv("VAELMARK_PLAYTHROUGH_ALONE"))
        second = std::make_unique<SecondRun>(
            "Playthrough.WholeGameFromTheIntroToTheWinScreenAndBackToTheNewMenu");

    RunOptions options;
    options.record = !copy;
    GameRun run(options);
    {
        Record record{run, !copy};
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.SkipIntro());
        ASSERT_TRUE(run.PressButton(kStartButton, StateId::Tutorial, "start"));
        EXPECT_EQ(Score, 0);
        ASSERT_TRUE(run.PlayLevel(StateId::Tutorial, Goal::Explore, StateId::SimpleHallway));
        EXPECT_EQ(run.levels().back().pickupsLeft, 0) << "both power-ups of the tutorial were to be taken";
        ASSERT_TRUE(run.PlayLevel(StateId::SimpleHallway, Goal::Clear, StateId::Reception));
        ASSERT_TRUE(run.PlayLevel(StateId::Reception, Goal::Clear, StateId::FinalHall));
        ASSERT_TRUE(run.PlayLevel(StateId::FinalHall, Goal::Duel, StateId::BossArena));
        ASSERT_TRUE(run.PlayLevel(StateId::BossArena, Goal::Duel, StateId::Win));
        EXPECT_TRUE(run.CheckScreenScore("win screen"));
        EXPECT_EQ(Score, run.scoreAtLevelEnd(StateId::BossArena)) << "the score changed between the arena and the win screen";
        EXPECT_GT(Score, 0);
        ASSERT_TRUE(run.PressButton(kScreenButton, StateId::Intro, "back to the menu"));
        EXPECT_NE(playthrough::VisibleButton(kStartButton), nullptr) << "the new menu shows its start button";
    }
    const std::vector<int> order = {StateId::Intro,     StateId::Tutorial,  StateId::SimpleHallway,
                                    StateId::Reception, StateId::FinalHall, StateId::BossArena,
                                    StateId::Win,       StateId::Intro};
    EXPECT_EQ(run.states(), order);
    EXPECT_TRUE(run.faults().empty()) << "the game reported faults:\n" << FaultList(run);
    const std::string summary = run.Summary();
    std::printf("%s", summary.c_str());
    if (copy) {
        std::ofstream(summaryOut) << summary;
        return;
    }
    if (second) {
        EXPECT_EQ(second->Wait(), summary) << "a second run with the same seed and input played differently";
    }
}

TEST(Playthrough, StandingStillInTheHallwayDiesAndANewGameStartsFromZero)
{
    RunOptions options;
    options.record = false;
    GameRun run(options);
    {
        Record record{run, false};
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.SkipIntro());
        ASSERT_TRUE(run.PressButton(kStartButton, StateId::Tutorial, "start"));
        ASSERT_TRUE(run.PlayLevel(StateId::Tutorial, Goal::Explore, StateId::SimpleHallway));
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
    const std::vector<int> order = {StateId::Intro, StateId::Tutorial, StateId::SimpleHallway, StateId::Death,
                                    StateId::Intro, StateId::Tutorial};
    EXPECT_EQ(run.states(), order);
    EXPECT_TRUE(run.faults().empty()) << "the game reported faults:\n" << FaultList(run);
}

}  // namespace
