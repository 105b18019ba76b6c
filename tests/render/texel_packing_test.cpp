// Pictures kept in a smaller texture format (one or two 8-bit channels and a swizzle) must draw the
// frame their RGBA upload draws, to the bit: magnified, minified through their mip levels, rotated,
// tinted, batched and quad by quad.
#include <algorithm>

#include "framework/Renderer.h"
#include "render_test_support.h"

#include "render/SpriteBatch.h"

namespace {

// Cells whose alpha (and, with grey, whose level) changes from cell to cell, small enough that linear
// filtering and the mip levels blend across every edge.
std::vector<Uint32> Cells(int count, Uint32 rgb, bool greyLevels, bool alphas, Uint32 alpha = 0xFF)
{
    std::vector<Uint32> cells;
    uint32_t seed = 77u + rgb + (greyLevels ? 1u : 0u) + (alphas ? 2u : 0u);
    for (int i = 0; i < count; ++i) {
        seed = seed * 22695477u + 1u;
        const Uint32 level = (seed >> 16) & 0xFF;
        const Uint32 colour = greyLevels ? (level << 24 | level << 16 | level << 8) : rgb;
        cells.push_back(colour | (alphas ? (seed >> 8) & 0xFF : alpha));
    }
    return cells;
}

struct Picture {
    const char* name;
    int columns, rows, cellSize;
    std::vector<Uint32> cells;
    GLint packedFormat;  // the internal format it is kept in
};

std::vector<Picture> PackablePictures()
{
    return {
        {"white_alpha", 32, 32, 2, Cells(1024, 0xFFFFFF00, false, true), GL_R8},
        {"black_alpha", 13, 11, 3, Cells(143, 0x00000000, false, true), GL_R8},
        {"magenta_alpha", 7, 5, 1, Cells(35, 0xFF00FF00, false, true), GL_R8},
        {"grey", 32, 32, 2, Cells(1024, 0, true, false), GL_R8},
        {"grey_clear", 5, 9, 3, Cells(45, 0, true, false, 0x00), GL_R8},
        {"grey_alpha", 33, 31, 2, Cells(1023, 0, true, true), GL_RG8},
        {"grey_half_alpha", 16, 16, 2, Cells(256, 0, true, false, 0x80), GL_RG8},
        // Not packable: a colour of its own with alpha, and one colour channel at neither end.
        {"colour", 16, 16, 2, Cells(256, 0x30C05000, false, true), GL_RGBA},
        {"orange_alpha", 16, 16, 2, Cells(256, 0xFF800000, false, true), GL_RGBA},
    };
}

class TexelPackingTest : public RenderTest {
protected:
    std::vector<std::string> Pictures() override
    {
        std::vector<std::string> paths;
        for (const Picture& p : PackablePictures())
            paths.push_back(folder.WriteGrid(std::string(p.name) + ".png", p.columns, p.rows, p.cellSize, p.cells));
        return paths;
    }
    void TearDown() override
    {
        SetTexelPacking(true);
        SetSpriteBatching(true);
        RenderTest::TearDown();
    }

    GLint InternalFormat(int slot)
    {
        glBindTexture(GL_TEXTURE_2D, SlotTexture(slot));
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        return format;
    }

    // Every picture on a grey ground, each at its size and larger, shrunk well below it, turned, and
    // tinted, over and under each other.
    std::vector<unsigned char> DrawPictures(bool batching)
    {
        ClearAllObjects();
        GameObject* ground =
            MakeSprite(1, static_cast<int>(PackablePictures().size()) - 1, 0, 0, 25.0f, Rgba{0.5f, 0.5f, 0.5f, 1.0f});
        ground->Find<Transform>()->Update();
        const int count = static_cast<int>(PackablePictures().size());
        for (int slot = 0; slot < count; ++slot) {
            const float x = -720.0f + 160.0f * static_cast<float>(slot);
            const float scales[] = {2.2f, 0.9f, 0.15f, 0.07f};
            for (int i = 0; i < 4; ++i) {
                const Rgba tint = i == 3 ? Rgba{0.9f, 0.4f, 0.7f, 0.8f} : Rgba{};
                GameObject* sprite =
                    MakeSprite(2 + i % 2, slot, x, 300.0f - 190.0f * static_cast<float>(i), scales[i], tint);
                Transform* t = sprite->Find<Transform>();
                t->rotation = 0.3f * static_cast<float>(slot + i);
                t->Update();
            }
        }
        SetSpriteBatching(batching);
        Render();
        std::vector<unsigned char> pixels = ReadFrame(renderer.width, renderer.height);
        Present();
        return pixels;
    }
};

int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int differing = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        differing += std::equal(&a[i], &a[i] + 4, &b[i]) ? 0 : 1;
    return differing;
}

TEST_F(TexelPackingTest, PackedPicturesDrawTheirRgbaFrameToTheBit)
{
    const std::vector<Picture> pictures = PackablePictures();
    for (size_t slot = 0; slot < pictures.size(); ++slot)
        EXPECT_EQ(InternalFormat(static_cast<int>(slot)), pictures[slot].packedFormat) << pictures[slot].name;
    // The first frames make the mip levels of the shrunk pictures; the compared ones sample them.
    DrawPictures(true);
    const std::vector<unsigned char> packedBatched = DrawPictures(true);
    const std::vector<unsigned char> packedSingle = DrawPictures(false);

    SetTexelPacking(false);
    LoadTextureList();
    for (size_t slot = 0; slot < pictures.size(); ++slot)
        EXPECT_EQ(InternalFormat(static_cast<int>(slot)), GL_RGBA) << pictures[slot].name;
    DrawPictures(true);
    const std::vector<unsigned char> rgbaBatched = DrawPictures(true);
    const std::vector<unsigned char> rgbaSingle = DrawPictures(false);

    EXPECT_EQ(DifferingPixels(packedBatched, rgbaBatched), 0);
    EXPECT_EQ(DifferingPixels(packedSingle, rgbaSingle), 0);
    // A frame that drew nothing of the pictures would match trivially: the grey ground alone differs.
    const std::vector<unsigned char> groundOnly = [&] {
        ClearAllObjects();
        MakeSprite(1, static_cast<int>(pictures.size()) - 1, 0, 0, 25.0f, Rgba{0.5f, 0.5f, 0.5f, 1.0f});
        Render();
        std::vector<unsigned char> pixels(static_cast<size_t>(renderer.width) * renderer.height * 4);
        glReadPixels(0, 0, renderer.width, renderer.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Present();
        return pixels;
    }();
    EXPECT_GT(DifferingPixels(rgbaBatched, groundOnly), 100000);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
