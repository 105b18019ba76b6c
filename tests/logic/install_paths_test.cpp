// Where an installed game finds its content, where it writes the player's files, its stored options and
// its command line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/EditorLevels.h"
#include "engine/CommandLine.h"
#include "framework/ContentPath.h"
#include "framework/PlayerFolders.h"
#include "objects/ObjectPool.h"
#include "objects/SafeFile.h"
#include "objects/Settings.h"

namespace fs = std::filesystem;

namespace {

const char* const kLevel = R"([{"Name": {"name": "crate"}, "Transform": {"position": [1, 2, 0]}}])";

class TempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("vaelmark_install_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        SetContentFolder("../Quorlin/");
        fs::remove_all(root);
    }
    // A folder that counts as content.
    std::string Content(const std::string& name)
    {
        fs::create_directories(root / name / "json files");
        std::ofstream(root / name / "json files" / "Archetypes.json") << "[]";
        return (root / name).string() + "/";
    }
    fs::path root;
};

TEST(ContentPath, GamePathsNameTheFoundFolder)
{
    const struct {
        const char* folder;
        const char* path;
        const char* expected;
    } cases[] = {
        {"../Quorlin/", "../Quorlin/json files/reception.json", "../Quorlin/json files/reception.json"},
        {"/usr/share/vaelmark/", "../Quorlin/json files/reception.json",
         "/usr/share/vaelmark/json files/reception.json"},
        {"/usr/share/vaelmark", "../Quorlin//music/Desktop/SFX.bank", "/usr/share/vaelmark/music/Desktop/SFX.bank"},
        {"/usr/share/vaelmark/", "levels/mine.json", "levels/mine.json"},
        {"/usr/share/vaelmark/", "../Quorlinx/a.png", "../Quorlinx/a.png"},
        {"/usr/share/vaelmark/", "", ""},
    };
    for (const auto& c : cases) {
        SetContentFolder(c.folder);
        EXPECT_EQ(ContentPath(c.path), c.expected) << c.folder << " " << c.path;
    }
    // A content line climbing out of the folder still lies outside it.
    SetContentFolder("/usr/share/vaelmark/");
    EXPECT_FALSE(InsideContentFolder(ContentPath("../Quorlin/../../etc/passwd")));
    SetContentFolder("../Quorlin/");
}

TEST_F(TempFolder, TheContentFolderIsFoundInOrder)
{
    const std::string flag = Content("flag");
    const std::string environment = Content("environment");
    const std::string installed = Content("prefix/share/vaelmark");
    fs::create_directories(root / "prefix" / "bin");
    const std::string program = (root / "prefix" / "bin").string();
    const std::string empty = (root / "empty").string();
    fs::create_directories(empty);
    const struct {
        ContentSearch search;
        std::string found;
    } cases[] = {
        {{flag, environment, program}, flag},
        {{"", environment, program}, environment},
        {{"", "", program}, fs::path(installed).lexically_normal().string()},
        // A folder named outright is never passed over for another.
        {{empty, environment, program}, ""},
        {{"", empty, program}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindContentFolder(c.search), c.found) << c.search.dataFlag << "|" << c.search.dataEnvironment;
    }
    EXPECT_EQ(ContentFolderCandidates({"", "", program}),
              (std::vector<std::string>{program + "/../share/vaelmark/", program + "/../Quorlin/", "../Quorlin/"}));
    EXPECT_EQ(ContentFolderCandidates({empty, "", program}), std::vector<std::string>{empty + "/"});
}

TEST(PlayerFolders, FollowTheBaseDirectoryRule)
{
    const struct {
        const char* variable;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/vaelmark/"},
        {"/x/data/", "/home/p", "/x/data/vaelmark/"},
        {nullptr, "/home/p", "/home/p/.local/share/vaelmark/"},
        {"", "/home/p", "/home/p/.local/share/vaelmark/"},
        {"relative/data", "/home/p", "/home/p/.local/share/vaelmark/"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerFolderFrom(c.variable, c.home, ".local/share"), c.expected)
            << (c.variable ? c.variable : "unset");
}

TEST_F(TempFolder, AWriteMakesItsFolderOrSaysWhyNot)
{
    const std::string nested = (root / "a" / "b" / "settings.json").string();
    std::string why;
    ASSERT_TRUE(WriteFileReplacing(nested, "{}", &why)) << why;
    EXPECT_TRUE(fs::is_regular_file(nested));
    // A file where a folder should be: refused, with the reason.
    std::ofstream(root / "plain") << "x";
    EXPECT_FALSE(WriteFileReplacing((root / "plain" / "x.json").string(), "{}", &why));
    EXPECT_NE(why.find("plain"), std::string::npos) << why;
}

TEST_F(TempFolder, SettingsComeBackAndDamagedOnesGiveTheDefaults)
{
    const std::string file = (root / "config" / "settings.json").string();
    Settings changed;
    changed.musicMuted = true;
    changed.fullscreen = false;
    changed.musicVolume = 40;
    changed.effectsVolume = 0;
    std::string why;
    ASSERT_TRUE(WriteSettings(file, changed, &why)) << why;
    const Settings read = ReadSettings(file);
    EXPECT_TRUE(read.musicMuted);
    EXPECT_FALSE(read.allMuted);
    EXPECT_FALSE(read.fullscreen);
    EXPECT_EQ(read.musicVolume, 40);
    EXPECT_EQ(read.effectsVolume, 0);

    // A file from before the volumes: its options, and both volumes full.
    std::ofstream(file, std::ios::trunc) << "{\"musicMuted\": true, \"allMuted\": false, \"fullscreen\": false}";
    const Settings older = ReadSettings(file);
    EXPECT_TRUE(older.musicMuted);
    EXPECT_EQ(older.musicVolume, 100);
    EXPECT_EQ(older.effectsVolume, 100);

    const struct {
        const char* text;
        const char* reason;
    } damaged[] = {
        {"{\"musicMuted\": tru", "not valid JSON"},
        {"[true, false]", "not a JSON object"},
        {"{\"fullscreen\": \"no\"}", "\"fullscreen\" is not true or false"},
        {"", "not valid JSON"},
        {"{\"musicVolume\": 120}", "\"musicVolume\" is not a whole number from 0 to 100"},
        {"{\"effectsVolume\": 5.5}", "\"effectsVolume\" is not a whole number from 0 to 100"},
    };
    for (const auto& d : damaged) {
        std::ofstream(file, std::ios::trunc) << d.text;
        testing::internal::CaptureStdout();
        const Settings fallback = ReadSettings(file);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(fallback.musicMuted) << d.text;
        EXPECT_FALSE(fallback.allMuted) << d.text;
        EXPECT_TRUE(fallback.fullscreen) << d.text;
        EXPECT_EQ(fallback.musicVolume, 100) << d.text;
        EXPECT_EQ(fallback.effectsVolume, 100) << d.text;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << d.text << out;
        EXPECT_NE(out.find(d.reason), std::string::npos) << out;
    }
    // No file yet: the defaults, and nothing to say.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ReadSettings((root / "none.json").string()).fullscreen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TempFolder, TheEditorSavesIntoThePlayersFolderAndListsBoth)
{
    const fs::path game = root / "game";
    const fs::path player = root / "player";
    fs::create_directories(game);
    std::ofstream(game / "reception.json") << kLevel;
    std::ofstream(game / "hall.json") << kLevel;
    SetEditorLevelFolder(game.string());
    SetPlayerLevelFolder(player.string());

    ClearAllObjects();
    StartEditorLevel(LevelFilePath("reception.json"));
    ASSERT_EQ(Pool.liveCount, 1);
    EXPECT_FALSE(IsPlayerLevel("reception.json"));
    // A game level saved under its own name goes to the player's folder, made for it.
    ASSERT_TRUE(SaveEditorLevelAs("reception.json"));
    ASSERT_TRUE(SaveEditorLevelAs("mine.json"));
    EXPECT_TRUE(fs::is_regular_file(player / "reception.json"));
    EXPECT_TRUE(fs::is_regular_file(player / "mine.json"));
    EXPECT_FALSE(fs::exists(game / "mine.json"));
    EXPECT_EQ(LevelFilePath("reception.json"), (player / "reception.json").string());
    EXPECT_EQ(LevelFilePath("hall.json"), (game / "hall.json").string());
    EXPECT_TRUE(IsPlayerLevel("mine.json"));

    std::vector<std::string> names = LevelFileChoices();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"hall.json", "mine.json", "reception.json"}));
    ClearAllObjects();
}

TEST(CommandLine, ReadsEveryFlag)
{
    const struct {
        std::vector<const char*> args;
        bool help, version, uncapped, verbose;
        int fullscreen;
        std::string data, error;
    } cases[] = {
        {{}, false, false, false, false, -1, "", ""},
        {{"--help"}, true, false, false, false, -1, "", ""},
        {{"--version"}, false, true, false, false, -1, "", ""},
        {{"--uncapped", "--verbose"}, false, false, true, true, -1, "", ""},
        {{"--fullscreen"}, false, false, false, false, 1, "", ""},
        {{"--fullscreen", "--windowed"}, false, false, false, false, 0, "", ""},
        {{"--data", "/opt/v"}, false, false, false, false, -1, "/opt/v", ""},
        {{"--data=/opt/v"}, false, false, false, false, -1, "/opt/v", ""},
        {{"--data"}, false, false, false, false, -1, "", "--data needs a folder"},
        {{"--data="}, false, false, false, false, -1, "", "--data needs a folder"},
        {{"--bogus", "--help"}, false, false, false, false, -1, "", "unknown option --bogus"},
        {{"play"}, false, false, false, false, -1, "", "unknown option play"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"vaelmark"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.help, c.help) << label;
        EXPECT_EQ(line.version, c.version) << label;
        EXPECT_EQ(line.uncapped, c.uncapped) << label;
        EXPECT_EQ(line.verbose, c.verbose) << label;
        EXPECT_EQ(line.fullscreen, c.fullscreen) << label;
        EXPECT_EQ(line.data, c.data) << label;
        EXPECT_EQ(line.error, c.error) << label;
    }
    const std::string usage = UsageText("vaelmark", "/usr/share/vaelmark/", "/d/vaelmark/", "/c/vaelmark/");
    for (const char* flag : {"--data DIR", "--fullscreen", "--windowed", "--uncapped", "--verbose", "--version",
                             "--help", "/usr/share/vaelmark/", "/d/vaelmark/", "/c/vaelmark/"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
