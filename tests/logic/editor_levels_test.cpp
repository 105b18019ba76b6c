#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "editor/EditorLevels.h"
#include "editor/EditorSaves.h"
#include "editor/EditorWindow.h"
#include "framework/Log.h"
#include "objects/ObjectPool.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so absence is tested with fs::exists
// instead.
std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EditorSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("vaelmark_editor_save_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ClearAllObjects();
        AddPlainObject();
    }
    void TearDown() override
    {
        ClearAllObjects();
        SetEditorLevelFolder("../Quorlin/json files/");
        SetPlayerLevelFolder("../Quorlin/json files/");
        fs::remove_all(folder);
    }
    fs::path folder;
};

// Running as root, permission bits do not stop a write; what cannot be written is made so by the file
// system itself.
TEST_F(EditorSaveTest, ASaveThatCannotBeWrittenSaysSoAndLeavesTheOldFileWhole)
{
    const std::string old = "[\n\t{ \"Archetype\": 8 }\n]";
    const struct {
        const char* what;
        fs::path folder;
        bool oldFile;
        bool blockTemporary;
        const char* reason;  // the system's own words
    } cases[] = {
        {"the temporary file's name is taken by a folder", folder, true, true, "Is a directory"},
        {"the folder cannot be made (a file has its name)", folder / "plain" / "levels", false, false,
         "Not a directory"},
        {"the folder is a read-only file system", "/proc/self", false, false, "No such file or directory"},
    };
    std::ofstream(folder / "plain") << "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetEditorLevelFolder(c.folder.string());
        SetPlayerLevelFolder(c.folder.string());
        if (c.oldFile)
            std::ofstream(c.folder / "output.json") << old;
        if (c.blockTemporary)
            fs::create_directories(c.folder / "output.json.part");
        Log::FlushRepeats();  // each case's failure is a report of its own, not a repeat of the last
        testing::internal::CaptureStdout();
        const bool saved = SaveEditorLevel();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(saved);
        const std::string line =
            "failed to export: cannot create " + (c.folder / "output.json.part").string() + ": " + c.reason + "\n";
        EXPECT_NE(out.find(line), std::string::npos) << out;
        EXPECT_EQ(EditorMessage(), line.substr(0, line.size() - 1)) << "the editor window says it too";
        EXPECT_EQ(out.find("Done Saving"), std::string::npos) << out;
        if (c.oldFile)
            EXPECT_EQ(Read(c.folder / "output.json"), old) << "the old level is untouched";
        else
            EXPECT_FALSE(fs::exists(c.folder / "output.json"));
        if (c.blockTemporary)
            fs::remove(c.folder / "output.json.part");
    }
    // With the way clear the same save goes through and replaces the old file.
    SetEditorLevelFolder(folder.string());
    SetPlayerLevelFolder(folder.string());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SaveEditorLevel());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Saving the map to " + folder.string() + "/output.json\nDone Saving\n"), std::string::npos)
        << out;
    EXPECT_NE(Read(folder / "output.json").find("\"Object\""), std::string::npos);
}

// A level chosen in the folder is read only when it lies there: not through "../", not through a link
// in the folder to a file elsewhere.
TEST_F(EditorSaveTest, ALevelOutsideTheLevelFolderIsNotRead)
{
    const fs::path levels = folder / "levels";
    fs::create_directories(levels);
    const std::string level = R"([{"Archetype": 8, "Components": {"Name": "Prop"}}])";
    std::ofstream(levels / "inside.json") << level;
    std::ofstream(folder / "outside.json") << level;
    // A link laid in the folder is followed; "../" through one leads to the parent of its target.
    fs::create_symlink(folder / "outside.json", levels / "link.json");
    fs::create_directories(folder / "elsewhere");
    fs::create_directory_symlink(folder / "elsewhere", levels / "outward");
    SetEditorLevelFolder(levels.string());
    SetPlayerLevelFolder(levels.string());
    const struct {
        const char* name;
        bool read;
    } cases[] = {{"inside.json", true},
                 {"../outside.json", false},
                 {"link.json", true},
                 {"outward/../outside.json", false},
                 {"./inside.json", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = EditorLevelFolder() + c.name;
        testing::internal::CaptureStdout();
        StartEditorLevel(path);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(Pool.liveCount, c.read ? 1 : 0);
        const std::string refusal =
            "Level " + path + " lies outside the level folder " + EditorLevelFolder() + "; it is not read\n";
        EXPECT_EQ(out, c.read ? "" : refusal);
    }
    // Loading by a name that leads out keeps the world.
    StartEditorLevel(EditorLevelFolder() + "inside.json");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadEditorLevel("outward/../outside.json"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Pool.liveCount, 1);
    EXPECT_NE(out.find("lies outside the level folder"), std::string::npos) << out;
}

TEST(EditorLevelFolder, AlwaysEndsInASlash)
{
    SetEditorLevelFolder("some/where");
    EXPECT_EQ(EditorLevelFolder(), "some/where/");
    SetEditorLevelFolder("../Quorlin/json files/");
    EXPECT_EQ(EditorLevelFolder(), "../Quorlin/json files/");
}

}  // namespace
