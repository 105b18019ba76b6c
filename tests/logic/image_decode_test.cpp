// Picture decoding for the texture table: libpng straight into RGBA must give the bytes SDL_image
// and a conversion to RGBA gave, for every PNG layout; damaged files give one line and no pixels; the
// threaded queue hands every picture over in list order, whatever order the workers finish in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include "render/ImageDecode.h"
#include "render/ImageDecodeQueue.h"

namespace {

class Folder {
public:
    Folder()
    {
        char name[] = "/tmp/vaelmark_decode_XXXXXX";
        const char* made = mkdtemp(name);
        path_ = made ? made : "/tmp";
    }
    ~Folder()
    {
        if (path_ != "/tmp" && std::system(("rm -rf '" + path_ + "'").c_str()) != 0)
            std::printf("could not remove %s\n", path_.c_str());
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Layout {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    int transparent;    // -1 none; for palettes the number of entries with alpha below 255
    bool partialAlpha;  // palette alpha entries other than 0
};

int Channels(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // palette index
    }
}

// The file's sample at (x, y), channel c: a pattern that changes every sample, with the transparent
// key on every seventh diagonal so keyed pixels are in every picture that has a key.
int Sample(const Layout& layout, int x, int y, int c)
{
    const int maxSample = (1 << layout.bitDepth) - 1;
    if ((x + y) % 7 == 0 && layout.transparent >= 0 && layout.colorType != PNG_COLOR_TYPE_PALETTE)
        return layout.transparent & maxSample;
    return (x * 37 + y * 91 + c * 53 + x * y) % (maxSample + 1);
}

// A width x height picture of the layout, written by libpng.
void WritePng(const std::string& path, const Layout& layout, int width, int height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int maxSample = (1 << layout.bitDepth) - 1;
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(static_cast<size_t>(maxSample) + 1);
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = png_color{static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                                   static_cast<png_byte>(i * 91)};
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (layout.transparent > 0) {
            std::vector<png_byte> alpha(static_cast<size_t>(layout.transparent));
            for (size_t i = 0; i < alpha.size(); ++i)
                alpha[i] = layout.partialAlpha ? static_cast<png_byte>(i * 60) : (i == 0 ? 0 : 255);
            png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
        }
    } else if (layout.transparent >= 0) {
        png_color_16 key{};
        key.gray = key.red = key.green = key.blue = static_cast<png_uint_16>(layout.transparent & maxSample);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    if (layout.bitDepth < 8)
        png_set_packing(png);
    if (layout.bitDepth == 16)
        png_set_swap(png);  // rows below are little-endian 16-bit samples
    const int channels = Channels(layout.colorType);
    const int sampleBytes = layout.bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> pixels(static_cast<size_t>(width) * height * channels * sampleBytes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                const int value = Sample(layout, x, y, c);
                const size_t at = ((static_cast<size_t>(y) * width + x) * channels + c) * sampleBytes;
                pixels[at] = static_cast<png_byte>(value & 0xFF);
                if (sampleBytes == 2)
                    pixels[at + 1] = static_cast<png_byte>(value >> 8);
            }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * width * channels * sampleBytes;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The reference decode: SDL_image's surface converted to RGBA, rows packed.
std::vector<unsigned char> SdlImageRgba(const std::string& path, int& width, int& height)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    width = rgba->w;
    height = rgba->h;
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(rgba);
    return bytes;
}

std::vector<unsigned char> Bytes(const DecodedImage& image)
{
    return std::vector<unsigned char>(image.pixels.get(), image.pixels.get() + image.bytes());
}

// Odd sizes, so a row is never a multiple of eight bytes and a pass of the interlace is short.
constexpr int kWidth = 13;
constexpr int kHeight = 11;

TEST(ImageDecode, EveryPngLayoutGivesTheBytesSdlImageGave)
{
    const Layout layouts[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, -1, false},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, -1, false},
        {"gray8", PNG_COLOR_TYPE_GRAY, 8, false, -1, false},
        {"gray_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, -1, false},
        {"gray1", PNG_COLOR_TYPE_GRAY, 1, false, -1, false},
        {"gray4", PNG_COLOR_TYPE_GRAY, 4, false, -1, false},
        {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, -1, false},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, -1, false},
        {"palette2_one_clear_entry", PNG_COLOR_TYPE_PALETTE, 2, false, 3, false},
        {"palette8_translucent_entries", PNG_COLOR_TYPE_PALETTE, 8, false, 5, true},
        {"rgb8_transparent_colour", PNG_COLOR_TYPE_RGB, 8, false, 40, false},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, -1, false},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, -1, false},
        {"gray16", PNG_COLOR_TYPE_GRAY, 16, false, -1, false},
        {"gray_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, -1, false},
        {"rgba8_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, -1, false},
        {"rgb8_interlaced", PNG_COLOR_TYPE_RGB, 8, true, -1, false},
        {"palette8_interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, -1, false},
    };
    Folder folder;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string path = folder.File(std::string(layout.name) + ".png");
        WritePng(path, layout, kWidth, kHeight);
        int width = 0, height = 0;
        const std::vector<unsigned char> expected = SdlImageRgba(path, width, height);
        ASSERT_FALSE(expected.empty()) << IMG_GetError();
        const DecodedImage image = DecodeImage(path);
        ASSERT_TRUE(image.ok()) << image.error;
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(Bytes(image), expected);
        bool opaque = true, clear = true;
        for (size_t i = 3; i < expected.size(); i += 4) {
            opaque = opaque && expected[i] == 255;
            clear = clear && expected[i] == 0;
        }
        EXPECT_EQ(image.opaque, opaque);
        EXPECT_EQ(image.clear, clear);
    }
}

// What the draw pass learns of a picture while it is decoded: every alpha 255, every alpha 0, or
// neither, down to a single pixel in the last row, in PNG and in the formats SDL_image reads.
TEST(ImageDecode, OpacityIsLearntWhileDecoding)
{
    struct Case {
        const char* name;
        Uint8 alpha;   // every pixel's
        int oddAlpha;  // -1 none; else the bottom-right pixel's
        bool bmp;
        bool opaque, clear;
    };
    const Case cases[] = {
        {"opaque", 255, -1, false, true, false},
        {"clear", 0, -1, false, false, true},
        {"one pixel short of opaque", 255, 254, false, false, false},
        {"one pixel not clear", 0, 1, false, false, false},
        {"half alpha", 128, -1, false, false, false},
        {"opaque bitmap", 255, -1, true, true, false},
        {"clear bitmap", 0, -1, true, false, true},
        {"bitmap one pixel short of opaque", 255, 0, true, false, false},
    };
    Folder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, c.alpha));
        if (c.oddAlpha >= 0) {
            const SDL_Rect corner{36, 28, 1, 1};
            SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 200, 100, 50, static_cast<Uint8>(c.oddAlpha)));
        }
        const std::string path = folder.File(std::string(c.name) + (c.bmp ? ".bmp" : ".png"));
        ASSERT_EQ(c.bmp ? SDL_SaveBMP(surface, path.c_str()) : IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        const DecodedImage image = DecodeImage(path);
        ASSERT_TRUE(image.ok()) << image.error;
        EXPECT_EQ(image.opaque, c.opaque);
        EXPECT_EQ(image.clear, c.clear);
    }
    const DecodedImage missing = DecodeImage(folder.File("missing.png"));
    EXPECT_FALSE(missing.opaque);
    EXPECT_FALSE(missing.clear);
}

// The same per cell of a coarse grid, down to one pixel in a cell the picture's edge cuts short.
TEST(ImageDecode, CellOpacityIsLearntWhileDecoding)
{
    // 100 x 70 pixels: cells of 8, the last column 4 wide and the last row 6 tall. Half alpha all over
    // but for an opaque block (cells 0-5 x 0-3) and a clear one (cells 7-12 x 5-8), each with one pixel
    // off in its last cell.
    const auto alphaAt = [](int x, int y) -> Uint8 {
        if (x < 48 && y < 32)
            return x == 47 && y == 31 ? 254 : 255;
        if (x >= 56 && y >= 40)
            return x == 99 && y == 69 ? 1 : 0;
        return 128;
    };
    const auto expected = [](int c, int r) {
        if (c < 6 && r < 4)
            return c == 5 && r == 3 ? AlphaCells::Mixed : AlphaCells::Opaque;
        if (c >= 7 && r >= 5)
            return c == 12 && r == 8 ? AlphaCells::Mixed : AlphaCells::Clear;
        return AlphaCells::Mixed;
    };
    Folder folder;
    for (const bool bmp : {false, true}) {
        SCOPED_TRACE(bmp ? "bitmap" : "PNG");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 70, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 100; ++x) {
                const SDL_Rect pixel{x, y, 1, 1};
                SDL_FillRect(surface, &pixel, SDL_MapRGBA(surface->format, 90, 60, 30, alphaAt(x, y)));
            }
        const std::string path = folder.File(bmp ? "cells.bmp" : "cells.png");
        ASSERT_EQ(bmp ? SDL_SaveBMP(surface, path.c_str()) : IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        const DecodedImage image = DecodeImage(path);
        ASSERT_TRUE(image.ok()) << image.error;
        ASSERT_EQ(image.cells.cellSize, 8);
        ASSERT_EQ(image.cells.columns, 13);
        ASSERT_EQ(image.cells.rows, 9);
        ASSERT_EQ(image.cells.kinds.size(), 13u * 9u);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 13; ++c)
                EXPECT_EQ(image.cells.kinds[static_cast<size_t>(r) * 13 + c], expected(c, r)) << c << ", " << r;
    }
    // A picture wholly opaque says so as a whole; its cells would say nothing more.
    const std::string white = folder.File("white.png");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(surface, white.c_str()), 0);
    SDL_FreeSurface(surface);
    const DecodedImage image = DecodeImage(white);
    EXPECT_TRUE(image.opaque);
    EXPECT_TRUE(image.cells.empty());
    // Large pictures keep to 64 cells along the longer side.
    EXPECT_EQ(AlphaCellSize(4000, 4000), 63);
    EXPECT_EQ(AlphaCellSize(1600, 900), 25);
    EXPECT_EQ(AlphaCellSize(16, 16), 8);
}

// What a picture's texels share decides its layout, down to one texel in the last row, and the packed
// texels give back every RGBA byte the picture decoded to.
TEST(ImageDecode, EachPictureIsPackedInTheSmallestLayoutThatKeepsEveryTexel)
{
    struct Case {
        const char* name;
        Uint32 rgba;    // every pixel's
        int varied;     // 0 none, else the channel (1 red .. 4 alpha) whose value the bottom-right pixel changes
        int greyOther;  // -1 none, else the bottom-right pixel's grey level
        TexelLayout layout;
    };
    const Case cases[] = {
        {"white, alpha varies", 0xFFFFFF80, 4, -1, TexelLayout::Alpha},
        {"black, alpha varies", 0x00000080, 4, -1, TexelLayout::Alpha},
        {"cyan, alpha varies", 0x00FFFF20, 4, -1, TexelLayout::Alpha},
        {"solid yellow", 0xFFFF00FF, 0, -1, TexelLayout::Alpha},
        {"orange, alpha varies", 0xFF800080, 4, -1, TexelLayout::Rgba},
        {"white, one texel's red differs", 0xFFFFFF80, 1, -1, TexelLayout::Rgba},
        {"opaque grey levels", 0x404040FF, 0, 0x90, TexelLayout::Grey},
        {"grey, alpha varies", 0x80808040, 4, 0x20, TexelLayout::GreyAlpha},
        {"solid grey", 0x606060FF, 0, -1, TexelLayout::Grey},
        {"clear grey", 0x60606000, 0, -1, TexelLayout::Grey},
        {"grey at half alpha", 0x60606080, 0, -1, TexelLayout::GreyAlpha},
        {"solid colour", 0x30C050FF, 0, -1, TexelLayout::Rgba},
    };
    Folder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        const auto channel = [&](int shift) { return static_cast<Uint8>((c.rgba >> shift) & 0xFF); };
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, channel(24), channel(16), channel(8), channel(0)));
        Uint8 odd[4] = {channel(24), channel(16), channel(8), channel(0)};
        if (c.varied > 0)
            odd[c.varied - 1] = static_cast<Uint8>(odd[c.varied - 1] ^ 0x11);
        if (c.greyOther >= 0)
            odd[0] = odd[1] = odd[2] = static_cast<Uint8>(c.greyOther);
        const SDL_Rect corner{36, 28, 1, 1};
        SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, odd[0], odd[1], odd[2], odd[3]));
        const std::string path = folder.File("picture.png");
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);

        DecodedImage image = DecodeImage(path);
        ASSERT_TRUE(image.ok()) << image.error;
        const std::vector<unsigned char> rgba = Bytes(image);
        EXPECT_EQ(SmallestLayout(image), c.layout);
        PackTexels(image);
        EXPECT_EQ(image.layout, c.layout);
        EXPECT_EQ(image.bytes(), static_cast<size_t>(37 * 29 * TexelBytes(c.layout)));
        const PixelBuffer unpacked = UnpackedTexels(image);
        ASSERT_NE(unpacked, nullptr);
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), unpacked.get()));
    }
}

// A transparent grey or 16-bit colour is where SDL_image's result was wrong (it does not match the
// file), so these are checked against the file's own samples: keyed pixels clear, the rest opaque.
TEST(ImageDecode, TransparentGreyAndDeepColoursBecomeClearPixels)
{
    const Layout layouts[] = {
        {"gray8_transparent", PNG_COLOR_TYPE_GRAY, 8, false, 40, false},
        {"rgb16_transparent", PNG_COLOR_TYPE_RGB, 16, false, 0x1234, false},
    };
    Folder folder;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string path = folder.File(std::string(layout.name) + ".png");
        WritePng(path, layout, kWidth, kHeight);
        const DecodedImage image = DecodeImage(path);
        ASSERT_TRUE(image.ok()) << image.error;
        const int channels = Channels(layout.colorType);
        int keyedPixels = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = image.pixels.get() + (static_cast<size_t>(y) * kWidth + x) * 4;
                bool keyed = true;
                for (int c = 0; c < channels; ++c)
                    keyed = keyed && Sample(layout, x, y, c) == layout.transparent;
                keyedPixels += keyed;
                ASSERT_EQ(p[3], keyed ? 0 : 255) << x << ", " << y;
                // Colour kept, cut to 8 bits by its high byte.
                EXPECT_EQ(p[0], Sample(layout, x, y, 0) >> (layout.bitDepth - 8)) << x << ", " << y;
            }
        EXPECT_GT(keyedPixels, 10);
    }
}

TEST(ImageDecode, DamagedFilesGiveOneLineNamingTheFileAndNoPixels)
{
    Folder folder;
    const Layout rgba{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, -1, false};
    const std::string good = folder.File("good.png");
    WritePng(good, rgba, 64, 64);
    const std::string bytes = ReadFile(good);
    std::string wideHeader = bytes;
    // IHDR width (bytes 16-19) made 100000: past the largest texture, refused before any allocation.
    wideHeader[16] = 0;
    wideHeader[17] = 0x01;
    wideHeader[18] = static_cast<char>(0x86);
    wideHeader[19] = static_cast<char>(0xA0);
    std::string badData = bytes;
    badData[bytes.size() / 2] = static_cast<char>(badData[bytes.size() / 2] ^ 0x5A);

    struct Case {
        const char* name;
        std::string path;
        bool namesFile;
    };
    const Case cases[] = {
        {"missing", folder.File("missing.png"), true},
        {"blank line", "", false},
        {"a folder", folder.File(""), true},
        {"not a picture", folder.Write("notes.png", "this is not a picture\n"), true},
        {"empty file", folder.Write("empty.png", ""), true},
        {"cut in the header", folder.Write("header.png", bytes.substr(0, 20)), true},
        {"cut in the pixels", folder.Write("cut.png", bytes.substr(0, bytes.size() / 2)), true},
        {"damaged pixel data", folder.Write("crc.png", badData), true},
        {"absurd width", folder.Write("wide.png", wideHeader), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedImage image = DecodeImage(c.path);
        EXPECT_FALSE(image.ok());
        EXPECT_EQ(image.bytes(), 0u);
        ASSERT_FALSE(image.error.empty());
        EXPECT_EQ(image.error.find('\n'), std::string::npos) << image.error;
        if (c.namesFile) {
            EXPECT_NE(image.error.find(c.path), std::string::npos) << image.error;
        }
    }
    EXPECT_TRUE(DecodeImage(good).ok());
}

// Pictures of many sizes (large ones first, so later ones finish sooner), some missing, through
// queues of several shapes: each hands over exactly what decoding the file alone gives, in order.
TEST(ImageDecodeQueue, HandsEveryPictureOverInListOrder)
{
    Folder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 24; ++i) {
        if (i % 7 == 3) {
            paths.push_back(folder.File("missing" + std::to_string(i) + ".png"));
            continue;
        }
        const int side = i < 4 ? 300 - i * 20 : 4 + i;
        paths.push_back(folder.File("p" + std::to_string(i) + ".png"));
        WritePng(paths.back(), Layout{"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, -1, false}, side, side / 2 + i);
    }
    std::vector<std::vector<unsigned char>> expected;
    for (const std::string& path : paths) {
        const DecodedImage image = DecodeImage(path);
        expected.push_back(image.ok() ? Bytes(image) : std::vector<unsigned char>());
    }

    struct Shape {
        int workers;
        size_t budget;
    };
    // No workers; workers with room for everything; a budget smaller than the first picture alone,
    // so each waits for the one before it; room for a few.
    const Shape shapes[] = {{0, 1u << 30}, {4, 1u << 30}, {3, 1000}, {4, 200000}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE("workers " + std::to_string(shape.workers) + ", budget " + std::to_string(shape.budget));
        ImageDecodeQueue queue(paths, shape.workers, shape.budget);
        size_t largest = 0;
        for (size_t i = 0; i < paths.size(); ++i) {
            DecodedImage image = queue.Take(i);
            EXPECT_EQ(image.ok(), !expected[i].empty()) << i << ": " << image.error;
            if (image.ok())
                EXPECT_EQ(Bytes(image), expected[i]) << i;
            else
                EXPECT_NE(image.error.find(paths[i]), std::string::npos) << image.error;
            largest = std::max(largest, image.bytes());
        }
        EXPECT_LE(queue.peakHeldBytes(), shape.budget + largest);
        EXPECT_FALSE(queue.Take(paths.size()).ok());
    }
}

// Behind the frames the consumer takes only what is ready, in no set order: a queue whose every picture
// is larger than its budget still hands them all over, one held at a time, and smaller files go first.
TEST(ImageDecodeQueue, WhatIsReadyKeepsComingWhenEveryPictureIsOverTheBudget)
{
    Folder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(folder.File("p" + std::to_string(i) + ".png"));
        const int side = 120 - 15 * i;  // the first file the largest
        WritePng(paths.back(), Layout{"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, -1, false}, side, side);
    }
    ImageDecodeQueue queue(paths, 1, 1);
    std::vector<size_t> order;
    while (order.size() < paths.size()) {
        size_t index = 0;
        DecodedImage image;
        if (!queue.TakeAnyReady(index, image)) {
            std::this_thread::yield();
            continue;
        }
        EXPECT_TRUE(image.ok()) << image.error;
        EXPECT_EQ(image.width, 120 - 15 * static_cast<int>(index));
        order.push_back(index);
    }
    // One held at a time, smallest first; only the first file not yet taken (the largest) may join the
    // one held, so the last two come in either order.
    ASSERT_EQ(order.size(), paths.size());
    EXPECT_EQ(std::vector<size_t>(order.begin(), order.begin() + 4), (std::vector<size_t>{5, 4, 3, 2}));
    EXPECT_EQ(std::set<size_t>(order.begin() + 4, order.end()), (std::set<size_t>{0, 1}));
    EXPECT_LE(queue.peakHeldBytes(), size_t{120} * 120 * 4 + size_t{105} * 105 * 4);
    EXPECT_FALSE(queue.Take(3).ok()) << "each picture is handed over once";
}

// Leaving start-up early abandons the work: a picture being decoded stops at the cancel flag, and a
// queue dropped while its workers are mid-picture, with none or some taken, neither hangs nor leaks
// (the sanitizer build checks the latter).
TEST(ImageDecodeQueue, DroppingItAbandonsThePicturesInWork)
{
    Folder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(folder.File("big" + std::to_string(i) + ".png"));
        WritePng(paths.back(), Layout{"rgb", PNG_COLOR_TYPE_RGB, 8, false, -1, false}, 800, 800);
    }
    const std::atomic<bool> cancelled{true};
    const DecodedImage stopped = ImageFile(paths[0]).Decode(&cancelled);
    EXPECT_FALSE(stopped.ok());
    EXPECT_NE(stopped.error.find(paths[0]), std::string::npos);
    for (size_t taken : {size_t{0}, size_t{2}}) {
        ImageDecodeQueue queue(paths, 3, size_t{4} << 20);
        for (size_t i = 0; i < taken; ++i)
            EXPECT_TRUE(queue.Take(i).ok());
    }
}

TEST(ImageDecodeQueue, WorkerCountStaysSmallButParallel)
{
    EXPECT_GE(ImageDecodeWorkers(), 2);
    EXPECT_LE(ImageDecodeWorkers(), 8);
    SetImageDecodeWorkers(5);
    EXPECT_EQ(ImageDecodeWorkers(), 5);
    SetImageDecodeWorkers(0);
    EXPECT_GE(ImageDecodeWorkers(), 2);
}

}  // namespace
