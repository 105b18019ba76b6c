// The generated texture list: 218 lines, every line a readable PNG, and every picture the
// renderer samples by fractions (sheets, full-screen and overlay pictures) in the exact
// proportions the code's numbers assume.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/generated_content.h"
#include "support/png_size.h"

namespace {

// Relative to the working directory, like the picture paths inside the list.
const char* kListPath = "../Quorlin/json files/texture_paths.txt";

// A missing file gives an empty vector, not an error. A line's zero-based position is its slot
// number, so a blank line in the middle still takes up a slot.
std::vector<std::string> readList()
{
    std::vector<std::string> lines;
    std::ifstream in(kListPath);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Width : height each picture must have: the sheet sizes the animation code uses, and the
// rectangles the full-screen pictures and overlays are stretched over.
struct Proportion {
    int id;
    // Only the ratio counts, not the pixel size: 5120 by 5120 accepts any square picture.
    uint32_t w, h;
};
const Proportion kProportions[] = {
    {1, 5120, 5120},   {5, 5120, 5120},   {6, 5120, 5120},   {58, 5120, 5120},  {59, 3072, 3072},  {62, 2560, 2560},
    {64, 1280, 384},   {66, 1024, 1024},  {72, 768, 768},    {73, 768, 768},    {75, 7168, 7168},  {76, 640, 640},
    {77, 3072, 3072},  {78, 3585, 3585},  {79, 2560, 2560},  {80, 2560, 2560},  {81, 2560, 2560},  {139, 4096, 1024},
    {140, 4096, 1024}, {141, 4096, 1024}, {142, 4096, 1024}, {143, 4096, 1024}, {144, 4096, 2048}, {146, 4096, 7776},
    {159, 3856, 5720}, {160, 8100, 3150}, {161, 8100, 4640}, {162, 8025, 1296}, {163, 7854, 2310}, {202, 1950, 1900},
    {203, 1950, 1900}, {204, 1950, 1900}, {205, 1950, 1900}, {206, 1950, 1900}, {207, 7960, 2412}, {208, 7960, 2412},
    {60, 16, 9},       {61, 16, 9},       {67, 16, 9},       {68, 16, 9},       {69, 16, 9},       {70, 16, 9},
    {74, 16, 9},       {196, 16, 9},      {197, 16, 9},      {198, 16, 9},      {209, 16, 9},      {213, 16, 9},
    {71, 5, 3},        {129, 5, 3},       {57, 9, 5},        {149, 7, 30},      {154, 25, 37},     {65, 4, 1},
    {3, 4, 1},
};

class TextureList : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so the loading-screen test also depends on the list
    // being there, though it never reads a line of it.
    void SetUp() override
    {
        lines = readList();
        if (lines.empty())
            SKIP_UNLESS_CONTENT(std::string("no texture list at ") + kListPath);
    }
    std::vector<std::string> lines;
};

TEST_F(TextureList, HasOneReadablePngPerSlot)
{
    ASSERT_EQ(lines.size(), 218u);
    for (size_t id = 0; id < lines.size(); ++id) {
        // The path must begin with this folder; a match further along doesn't count.
        EXPECT_EQ(lines[id].rfind("../Quorlin/images/", 0), 0u) << "slot " << id << ": " << lines[id];
        PngSize s = readPngSize(lines[id]);
        EXPECT_TRUE(s.ok && s.w > 0 && s.h > 0) << "slot " << id << " does not name a PNG: " << lines[id];
    }
}

TEST_F(TextureList, PicturesKeepTheProportionsTheCodeSamples)
{
    // Must stop the test on failure, because the table's slot numbers index the list unchecked.
    ASSERT_EQ(lines.size(), 218u);
    for (const Proportion& p : kProportions) {
        PngSize s = readPngSize(lines[p.id]);
        ASSERT_TRUE(s.ok) << "slot " << p.id;
        // Cross-multiplying compares the ratios exactly, without rounding: 1920x1080 against 16:9
        // gives 17280 on both sides. In 64 bits the products of two 32-bit sizes can't overflow.
        EXPECT_EQ(uint64_t(s.w) * p.h, uint64_t(s.h) * p.w)
            << "slot " << p.id << " is " << s.w << "x" << s.h << ", needs " << p.w << ":" << p.h;
    }
}

TEST_F(TextureList, LoadingScreenPicturesExist)
{
    // These two are checked by fixed path and need not appear in the list.
    for (const char* path : {"../Quorlin/images/assets/screens/load.png", "../Quorlin/images/assets/screens/dot.png"})
        EXPECT_TRUE(readPngSize(path).ok) << path;
}

}  // namespace
