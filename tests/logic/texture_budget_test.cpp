// The generated pictures against what the game spends on them: the decoded size of the whole
// texture table, the sharpness of the pictures a player watches longest (world units per texel,
// measured from how the game draws them), and the bosses' cells keeping their light off the cell
// borders that linear filtering would bleed into the neighbour.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "support/generated_content.h"
#include "support/png_size.h"

namespace {

const char* kListPath = "../Quorlin/json files/texture_paths.txt";
constexpr uint64_t kBudgetBytes = 512ull * 1024 * 1024;

// The boss sheets by the variant that shows them.
struct BossSheet {
    int variant, textureId;
};
const BossSheet kBossSheets[] = {
    {1, 139}, {2, 141}, {3, 140}, {4, 142},  {5, 143},  {6, 144},
    {7, 159}, {8, 146}, {9, 160}, {10, 161}, {11, 163}, {12, 162},
};

// What the brief for the boss art allows, in world units per texel.
double AllowedDensity(int textureId)
{
    switch (textureId) {
    case 142:
    case 143: return 8.0 / 3;  // warps: seen for a second or two, given way to the budget
    case 159: return 8.0 / 3;  // death: played once
    case 161: return 2.5;      // beam: the sentinel's rarer attack
    case 162: return 3.0;      // hurt: its ratio allows a third or two thirds only
    default: return 2.0;
    }
}

class TextureBudget : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(kListPath);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        if (lines.empty())
            SKIP_UNLESS_CONTENT(std::string("no texture list at ") + kListPath);
        AllocateArchetypeTable();
        LoadArchetypes();
        ClearAllObjects();
    }
    void TearDown() override
    {
        ClearAllObjects();
        FreeArchetypeTable();
    }
    PngSize sizeOf(int id) const { return id < static_cast<int>(lines.size()) ? readPngSize(lines[id]) : PngSize{}; }

    // The animation of a boss object switched to the variant, as the behaviours switch it.
    Animation* variantOn(GameObject* object, int variant)
    {
        Animation* a = object->Find<Animation>();
        a->SetVariant(variant);
        return a;
    }

    std::vector<std::string> lines;
};

TEST_F(TextureBudget, DecodedTableFitsTheBudget)
{
    ASSERT_EQ(lines.size(), 218u);
    uint64_t bytes = 0;
    for (int id = 0; id < 218; ++id) {
        const PngSize s = sizeOf(id);
        ASSERT_TRUE(s.ok) << "slot " << id;
        bytes += 4ull * s.w * s.h;
    }
    EXPECT_LE(bytes, kBudgetBytes) << "decoded RGBA: " << bytes / 1048576.0 << " MiB";
}

TEST_F(TextureBudget, BossSheetsAreSharpAtTheSizeTheGameDrawsThem)
{
    GameObject* boss = CreateObject(ObjectType::BGO);
    boss->AddComponent(std::make_unique<Animation>());
    for (const BossSheet& b : kBossSheets) {
        Animation* a = variantOn(boss, b.variant);
        const Transform* t = boss->Find<Transform>();
        const PngSize s = sizeOf(b.textureId);
        ASSERT_TRUE(s.ok) << "slot " << b.textureId;
        // A cell covers scale x 80 units and takes cell / sheet of the picture's texels.
        const double cellTexelsX = double(a->frameWidth) * s.w / a->sheetWidth;
        const double cellTexelsY = double(a->frameHeight) * s.h / a->sheetHeight;
        const double unitsPerTexelX = t->scale.x * 80.0 / cellTexelsX;
        const double unitsPerTexelY = t->scale.y * 80.0 / cellTexelsY;
        EXPECT_LE(unitsPerTexelX, AllowedDensity(b.textureId) + 1e-4) << "slot " << b.textureId << " across";
        EXPECT_LE(unitsPerTexelY, AllowedDensity(b.textureId) + 1e-4) << "slot " << b.textureId << " down";
    }
}

TEST_F(TextureBudget, TitleEmblemArenaFloorAndExplosionAreSharp)
{
    // Drawn sizes in world units, as the title screen (a 5 x 5 backdrop showing one cell of a
    // 10 x 10 sheet), the boss arena (a 100 x 50 backdrop) and an enemy's death (160 x 160 units, one
    // cell of a 14 x 14 sheet) place them.
    struct Drawn {
        int id;
        double unitsW, unitsH;
        int columns, rows;
        double allowed;
    } cases[] = {{62, 400, 400, 10, 10, 2.0}, {216, 8000, 4000, 1, 1, 4.0}, {75, 160, 160, 14, 14, 2.0}};
    for (const Drawn& d : cases) {
        const PngSize s = sizeOf(d.id);
        ASSERT_TRUE(s.ok) << "slot " << d.id;
        EXPECT_LE(d.unitsW / (double(s.w) / d.columns), d.allowed + 1e-9) << "slot " << d.id;
        EXPECT_LE(d.unitsH / (double(s.h) / d.rows), d.allowed + 1e-9) << "slot " << d.id;
    }
}

// Pixels with any light within three pixels of a cell's edge: the 2-pixel margin, and the first
// pixel inside it, where a glow cut off by the cell's clip would show as a hard edge.
int LitBorderPixels(const SDL_Surface* img, double x0, double y0, double cw, double ch)
{
    const auto* px = static_cast<const uint8_t*>(img->pixels);
    auto alpha = [&](int x, int y) { return px[y * img->pitch + x * 4 + 3]; };
    const int left = static_cast<int>(std::floor(x0)), right = std::min(img->w, static_cast<int>(std::ceil(x0 + cw)));
    const int top = static_cast<int>(std::floor(y0)), bottom = std::min(img->h, static_cast<int>(std::ceil(y0 + ch)));
    const double band = 3;
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const bool nearEdge = x < x0 + band || x + 1 > x0 + cw - band || y < y0 + band || y + 1 > y0 + ch - band;
            if (nearEdge && alpha(x, y) != 0)
                ++lit;
        }
    return lit;
}

TEST_F(TextureBudget, BossCellsKeepTheirBordersClear)
{
    GameObject* boss = CreateObject(ObjectType::BGO);
    boss->AddComponent(std::make_unique<Animation>());
    for (const BossSheet& b : kBossSheets) {
        Animation* a = variantOn(boss, b.variant);
        const int cells = a->frameCounts[a->currentAnimation];
        SDL_Surface* loaded = IMG_Load(lines[b.textureId].c_str());
        ASSERT_NE(loaded, nullptr) << lines[b.textureId];
        SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(img, nullptr);
        const int columns = a->sheetWidth / a->frameWidth;
        const double cw = double(a->frameWidth) * img->w / a->sheetWidth;
        const double ch = double(a->frameHeight) * img->h / a->sheetHeight;
        int litCells = 0, emptyCells = 0;
        for (int n = 0; n < cells; ++n) {
            const int lit = LitBorderPixels(img, (n % columns) * cw, (n / columns) * ch, cw, ch);
            if (lit > 0) {
                ++litCells;
                ADD_FAILURE() << "slot " << b.textureId << " cell " << n << ": " << lit << " lit pixels on its border";
            }
            // The figure itself must be there: a sheet left blank would pass the border check.
            const auto* px = static_cast<const uint8_t*>(img->pixels);
            const int cx = static_cast<int>((n % columns) * cw + cw / 2),
                      cy = static_cast<int>((n / columns) * ch + ch / 2);
            if (px[cy * img->pitch + cx * 4 + 3] == 0)
                ++emptyCells;
        }
        // Only the ends of the warps and the death show nothing at the cell centre.
        EXPECT_LE(emptyCells, cells / 3) << "slot " << b.textureId;
        EXPECT_EQ(litCells, 0) << "slot " << b.textureId;
        SDL_FreeSurface(img);
    }
}

}  // namespace
