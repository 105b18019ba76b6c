// The build draws the pictures and renders the sounds anew on every machine, so a generator that
// depended on the clock, a thread's timing or an address would give every player different content.
// Each generator runs again into a scratch folder and must give exactly the files the build made.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/generated_content.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Generator {
    const char* name;
    std::string arguments;      // after the scratch folder
    const char* scratchFolder;  // where in the scratch folder the files land
    const char* builtFolder;    // the build's own output, from the game's working directory
};

void PrintTo(const Generator& g, std::ostream* out) { *out << g.name; }

class ContentDeterminism : public ::testing::TestWithParam<Generator> { };

TEST_P(ContentDeterminism, SecondRunGivesTheSameBytes)
{
    const Generator& g = GetParam();
    if (!fs::exists(std::string("./") + g.name) || !fs::exists(g.builtFolder))
        SKIP_UNLESS_CONTENT("the generators or their output are missing");
    const fs::path scratch =
        fs::temp_directory_path() / (std::string("vaelmark_") + g.name + "_" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string command =
        std::string("./") + g.name + " '" + scratch.string() + "'" + g.arguments + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch / g.scratchFolder)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), scratch / g.scratchFolder);
        const fs::path built = fs::path(g.builtFolder) / relative;
        ASSERT_TRUE(fs::exists(built)) << relative;
        EXPECT_TRUE(Contents(entry.path()) == Contents(built)) << relative << " differs between two runs";
        ++compared;
    }
    fs::remove_all(scratch);
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Generators, ContentDeterminism,
    ::testing::Values(Generator{"imagegen", "", "images", "../Quorlin/images"},
                      // A handful of sounds keeps the test short; they share every building block with the rest.
                      Generator{"soundgen", " sfx_menu_click sfx_explosion boss_wizard_warp_in music_splash", "",
                                "../Quorlin/music/Desktop/samples"},
                      // The level files and meshes are committed: a fresh run must give the bytes in the repository.
                      // The scratch folder has no archetypes; the levels take their blocks from the game's own.
                      Generator{"levelgen", " '../Quorlin/json files/Archetypes.json'", "json files",
                                "../Quorlin/json files"}),
    [](const ::testing::TestParamInfo<Generator>& info) { return std::string(info.param.name); });

}  // namespace
