// Props, pickups and effects drawn close to their edges: linear filtering pulls the neighbouring cell
// (or, for a still, the opposite edge, as textures repeat) into every sample near the border, so each
// cell keeps its outer 2 pixels fully transparent.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

#include "support/generated_content.h"

namespace {

const char* kListPath = "../Quorlin/json files/texture_paths.txt";

struct MarginCase {
    int id;
    // The grid as the game's code knows it; a still is one cell the size of the picture.
    int sheetW, sheetH, cellW, cellH;
    int cells;
};

const MarginCase kCases[] = {
    {99, 1, 1, 1, 1, 1},               // server rack, still
    {7, 1, 1, 1, 1, 1},                // sword stroke
    {25, 1, 1, 1, 1, 1},               // arena wall
    {26, 1, 1, 1, 1, 1},               // short wall plate
    {27, 1, 1, 1, 1, 1},               // corner post
    {96, 1, 1, 1, 1, 1},               // office chair
    {100, 1, 1, 1, 1, 1},              // hallway pillar
    {113, 1, 1, 1, 1, 1},              // water cooler
    {114, 1, 1, 1, 1, 1},              // bench
    {115, 1, 1, 1, 1, 1},              // filing cabinet
    {116, 1, 1, 1, 1, 1},              // tablet dock
    {123, 1, 1, 1, 1, 1},              // final-hall pillar
    {125, 1, 1, 1, 1, 1},              // arena crystals
    {126, 1, 1, 1, 1, 1},              // arena rubble
    {84, 1, 1, 1, 1, 1},               // move sign
    {86, 1, 1, 1, 1, 1},               // aim sign
    {95, 1, 1, 1, 1, 1},               // conference table
    {112, 1, 1, 1, 1, 1},              // scorch mark
    {117, 1, 1, 1, 1, 1},              // single-shot pickup
    {119, 1, 1, 1, 1, 1},              // spread-shot pickup
    {149, 1, 1, 1, 1, 1},              // lightning bolt, frame A
    {150, 1, 1, 1, 1, 1},              // lightning bolt, frame B
    {204, 1950, 1900, 195, 190, 91},   // floor fan
    {205, 1950, 1900, 195, 190, 91},   // fountain
    {206, 1950, 1900, 195, 190, 91},   // charging pod
    {202, 1950, 1900, 195, 190, 91},   // palm
    {203, 1950, 1900, 195, 190, 91},   // fern
    {79, 2560, 2560, 256, 256, 46},    // console
    {80, 2560, 2560, 256, 256, 46},    // server rack
    {81, 2560, 2560, 256, 256, 91},    // hologram projector
    {207, 7960, 2412, 398, 402, 101},  // holo table
    {208, 7960, 2412, 398, 402, 101},  // energy pylon
};

void PrintTo(const MarginCase& c, std::ostream* os) { *os << "slot " << c.id; }

std::string listLine(int id)
{
    std::ifstream in(kListPath);
    std::string line;
    for (int i = 0; i <= id && std::getline(in, line); ++i) { }
    return line;
}

struct CellReport {
    int edgePixels = 0;   // non-transparent pixels that touch the 2-pixel border band
    int drawnPixels = 0;  // non-transparent pixels anywhere in the cell
};

CellReport inspectCell(const SDL_Surface* img, double x0, double y0, double x1, double y1)
{
    CellReport r;
    const int px0 = static_cast<int>(std::floor(x0)), py0 = static_cast<int>(std::floor(y0));
    const int px1 = std::min(img->w, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(img->h, static_cast<int>(std::ceil(y1)));
    const auto* pixels = static_cast<const unsigned char*>(img->pixels);
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x) {
            if (pixels[static_cast<size_t>(y) * img->pitch + x * 4 + 3] == 0)
                continue;
            ++r.drawnPixels;
            // A pixel touches the band if any part of it lies within 2 pixels of a cell edge.
            if (x < x0 + 2 || x + 1 > x1 - 2 || y < y0 + 2 || y + 1 > y1 - 2)
                ++r.edgePixels;
        }
    return r;
}

// The slot's picture as RGBA32, or null with a note of why.
SDL_Surface* loadRgba(const std::string& path, std::string& why)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        why = path + ": " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!img)
        why = path + ": " + SDL_GetError();
    return img;
}

class PictureMargin : public ::testing::TestWithParam<MarginCase> { };

TEST_P(PictureMargin, EveryCellKeepsItsBorderTransparent)
{
    const MarginCase& c = GetParam();
    const std::string path = listLine(c.id);
    if (path.empty())
        SKIP_UNLESS_CONTENT(std::string("no texture list at ") + kListPath);
    std::string why;
    SDL_Surface* img = loadRgba(path, why);
    ASSERT_NE(img, nullptr) << why;
    ASSERT_EQ(img->format->BytesPerPixel, 4);

    const double kx = static_cast<double>(img->w) / c.sheetW, ky = static_cast<double>(img->h) / c.sheetH;
    const int columns = c.sheetW / c.cellW;
    int emptyCells = 0, touchingCells = 0;
    std::string firstTouching;
    for (int n = 0; n < c.cells; ++n) {
        const int col = n % columns, row = n / columns;
        const double x0 = col * c.cellW * kx, y0 = row * c.cellH * ky;
        const CellReport r = inspectCell(img, x0, y0, x0 + c.cellW * kx, y0 + c.cellH * ky);
        emptyCells += r.drawnPixels == 0;
        if (r.edgePixels > 0 && touchingCells++ == 0)
            firstTouching = "cell " + std::to_string(n) + " with " + std::to_string(r.edgePixels) + " pixels";
    }
    // An empty cell would pass for the wrong reason.
    EXPECT_EQ(emptyCells, 0) << path;
    EXPECT_EQ(touchingCells, 0) << path << ": cells drawing within 2 pixels of their edge, first " << firstTouching;
    SDL_FreeSurface(img);
}

INSTANTIATE_TEST_SUITE_P(Slots, PictureMargin, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MarginCase>& info) {
                             return "Slot" + std::to_string(info.param.id);
                         });

// The console and the server rack are square box bodies in the levels (130 to 150 units): the object
// must fill its cell, or the knight bumps into empty floor around it.
TEST(PictureFill, BoxPropsFillTheirCells)
{
    const MarginCase cases[] = {{79, 2560, 2560, 256, 256, 46}, {80, 2560, 2560, 256, 256, 46}};
    for (const MarginCase& c : cases) {
        const std::string path = listLine(c.id);
        if (path.empty())
            SKIP_UNLESS_CONTENT(std::string("no texture list at ") + kListPath);
        std::string why;
        SDL_Surface* img = loadRgba(path, why);
        ASSERT_NE(img, nullptr) << why;
        const double cw = static_cast<double>(img->w) * c.cellW / c.sheetW,
                     ch = static_cast<double>(img->h) * c.cellH / c.sheetH;
        const int columns = c.sheetW / c.cellW;
        const auto* pixels = static_cast<const unsigned char*>(img->pixels);
        for (int n = 0; n < c.cells; ++n) {
            const int x0 = static_cast<int>(std::ceil((n % columns) * cw)),
                      y0 = static_cast<int>(std::ceil((n / columns) * ch));
            const int x1 = static_cast<int>((n % columns + 1) * cw), y1 = static_cast<int>((n / columns + 1) * ch);
            int left = x1, right = x0, top = y1, bottom = y0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (pixels[static_cast<size_t>(y) * img->pitch + x * 4 + 3] > 128) {
                        left = std::min(left, x), right = std::max(right, x + 1);
                        top = std::min(top, y), bottom = std::max(bottom, y + 1);
                    }
            EXPECT_GE(right - left, 0.85 * cw) << "slot " << c.id << " cell " << n << " across";
            EXPECT_GE(bottom - top, 0.85 * ch) << "slot " << c.id << " cell " << n << " down";
        }
        SDL_FreeSurface(img);
    }
}

}  // namespace
