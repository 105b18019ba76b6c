#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "framework/Log.h"
#include "editor/EditorLevels.h"
#include "editor/EditorWindow.h"
#include "objects/ObjectPool.h"

namespace fs = std::filesystem;

namespace {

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
    } cases[] = {
        {"the temporary file's name is taken by a folder", folder, true, true},
        {"the folder is missing", folder / "missing", false, false},
        {"the folder is a read-only file system", "/proc/self", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetEditorLevelFolder(c.folder.string());
        if (c.oldFile)
            std::ofstream(c.folder / "output.json") << old;
        if (c.blockTemporary)
            fs::create_directories(c.folder / "output.json.part");
        Log::FlushRepeats(); // each case's failure is a report of its own, not a repeat of the last
        testing::internal::CaptureStdout();
        const bool saved = SaveEditorLevel();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(saved);
        EXPECT_NE(out.find("failed to export\n"), std::string::npos) << out;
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
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SaveEditorLevel());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Saving the map to " + folder.string() + "/output.json\nDone Saving\n"), std::string::npos) << out;
    EXPECT_NE(Read(folder / "output.json").find("\"Object\""), std::string::npos);
}

TEST(EditorLevelFolder, AlwaysEndsInASlash)
{
    SetEditorLevelFolder("some/where");
    EXPECT_EQ(EditorLevelFolder(), "some/where/");
    SetEditorLevelFolder("../Quorlin/json files/");
    EXPECT_EQ(EditorLevelFolder(), "../Quorlin/json files/");
}

}  // namespace
