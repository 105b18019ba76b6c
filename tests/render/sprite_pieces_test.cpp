#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/Renderer.h"
#include "render/Animation.h"
#include "render/FrameRedraw.h"
#include "render/SpriteBatch.h"
#include "render_test_support.h"

namespace {

// A PNG of w x h pixels, each given as 0xRRGGBBAA.
std::string WritePicture(const TempFolder& folder, const std::string& name, int w, int h,
                         const std::function<Uint32(int, int)>& rgba)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 c = rgba(x, y);
            Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = static_cast<Uint8>(c >> 24);
            p[1] = static_cast<Uint8>(c >> 16);
            p[2] = static_cast<Uint8>(c >> 8);
            p[3] = static_cast<Uint8>(c);
        }
    const std::string path = folder.File(name);
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// A colour of its own at every texel, so a sample taken a hair away from where it should be shows.
Uint32 Speckle(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    return h & 0xFFFFFF00u;
}

// A round pool: opaque within 0.4 of the half-size, fading out to clear at 0.7, clear in the corners.
Uint32 Pool(int x, int y, int size)
{
    const double half = size / 2.0;
    const double d = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
    const int alpha = d < 0.4 ? 255 : d > 0.7 ? 0 : static_cast<int>(255.0 * (0.7 - d) / 0.3);
    return Speckle(x, y) | static_cast<Uint32>(alpha);
}

// Dark at the edges, clear in the middle: the damage vignette's shape.
Uint32 Vignette(int x, int y, int w, int h)
{
    const double dx = std::fabs(x + 0.5 - w / 2.0) / (w / 2.0), dy = std::fabs(y + 0.5 - h / 2.0) / (h / 2.0);
    const double d = std::max(dx, dy);
    const int alpha = d < 0.6 ? 0 : static_cast<int>(220.0 * (d - 0.6) / 0.4);
    return (Speckle(x, y) & 0x3F3F3F00u) | static_cast<Uint32>(alpha);
}

struct Sprite {
    int layer, texture;
    float x, y, scaleX, scaleY, rotation;
    Rgba color;
    int cell = -1;  // a cell of the 2 x 2 sheet (slot 3), or the whole picture
};

class SpritePiecesTest : public RenderTest {
protected:
    // Slot 0 an opaque speckle (the floor), 1 the pool, 2 a large pool (drawn minified), 3 a 2 x 2
    // sheet of pools, 4 the vignette, 5 a large picture clear on the left, opaque on the right: minified,
    // the mip levels' texels next to the edge mix both halves.
    std::vector<std::string> Pictures() override
    {
        return {WritePicture(folder, "floor.png", 64, 64, [](int x, int y) { return Speckle(x, y) | 0xFF; }),
                WritePicture(folder, "pool.png", 128, 128, [](int x, int y) { return Pool(x, y, 128); }),
                WritePicture(folder, "large_pool.png", 1024, 1024, [](int x, int y) { return Pool(x, y, 1024); }),
                WritePicture(folder, "sheet.png", 256, 256, [](int x, int y) { return Pool(x % 128, y % 128, 128); }),
                WritePicture(folder, "vignette.png", 200, 120, [](int x, int y) { return Vignette(x, y, 200, 120); }),
                WritePicture(folder, "half.png", 1024, 1024,
                             [](int x, int y) { return x < 512 ? Speckle(x, y) : Speckle(x, y) | 0xFF; })};
    }
    void TearDown() override
    {
        SetSpriteBatching(true);
        SetSpriteFillSaving(true);
        SetRedrawSaving(true);
        SetPresentByCopy(true);
        RenderTest::TearDown();
    }

    struct Frame {
        std::vector<unsigned char> pixels;
        int split = 0, hidden = 0, opaque = 0;
    };

    static GameObject* Place(const Sprite& s)
    {
        GameObject* object = MakeSprite(s.layer, s.texture, s.x, s.y, 1.0f, s.color);
        Transform* transform = object->Find<Transform>();
        transform->scale = Vector(s.scaleX, s.scaleY, 0.0f);
        transform->rotation = s.rotation;
        transform->Update();
        if (s.cell >= 0) {
            auto animation = std::make_unique<Animation>(30.0f, 256, 256, 128, 128);
            animation->startCells = {s.cell};
            animation->frameCounts = {1};
            object->AddComponent(std::move(animation));
        }
        return object;
    }

    Frame Draw(const std::vector<Sprite>& sprites, bool batching, bool saving)
    {
        ClearAllObjects();
        for (const Sprite& s : sprites)
            Place(s);
        SetSpriteBatching(batching);
        SetSpriteFillSaving(saving);
        Render();
        Frame frame;
        frame.split = SplitSpriteQuads();
        frame.hidden = HiddenSpriteQuads();
        frame.opaque = OpaqueSpriteQuads();
        frame.pixels = ReadFrame(renderer.width, renderer.height);
        Present();
        return frame;
    }

    static int Differing(const Frame& a, const Frame& b, int& firstX, int& firstY)
    {
        return DifferingPixels(a.pixels, b.pixels, renderer.width, firstX, firstY);
    }
};

// The sharp-edged picture (slot 5) minified by 2 to 6 at many positions: pieces fall at every place
// along the edge, where the texels filtering reads run furthest.
std::vector<Sprite> MinifiedEdges()
{
    std::vector<Sprite> sprites;
    for (int i = 0; i < 24; ++i) {
        const float scale = 2.1f + 0.27f * static_cast<float>(i % 6) + 0.013f * static_cast<float>(i);
        sprites.push_back({2, 5, -650.0f + 260.0f * static_cast<float>(i % 6) + 0.37f * static_cast<float>(i),
                           -330.0f + 220.0f * static_cast<float>(i / 6) + 0.21f * static_cast<float>(i), scale, scale,
                           0, Rgba{1, 1, 1, 1}});
    }
    return sprites;
}

// Quads drawn in pieces, and quads cut or left out under opaque ones, give the very picture the whole
// quads give, drawn quad by quad: magnified, minified (with mip levels), at fractional positions, flipped,
// turned, tinted, faded, as sheet cells, and stacked.
TEST_F(SpritePiecesTest, PiecesAndCoversKeepThePictureToTheBit)
{
    const Rgba white{1, 1, 1, 1};
    // The floor: overlapping opaque tiles over the whole screen, some at fractional positions; the
    // third lies wholly under the fourth.
    const std::vector<Sprite> floor = {{1, 0, -400.3f, 0.6f, 10.2f, 11.5f, 0, white},
                                       {1, 0, 390.25f, -10.5f, 10.7f, 11.9f, 0, white},
                                       {1, 0, 10, 200, 2, 1, 0, white},
                                       {1, 0, 10.5f, 200.75f, 6.1f, 3.3f, 0, white}};
    struct Case {
        const char* name;
        std::vector<Sprite> sprites;
        bool split;   // some quad is drawn in pieces
        bool hidden;  // some quad is left out under opaque ones
    };
    std::vector<Case> cases = {
        {"magnified pools",
         {{1, 1, -300.4f, 50.3f, 5.3f, 5.3f, 0, white}, {2, 1, 251.6f, -81.2f, 7.1f, 4.2f, 0, white}},
         true,
         false},
        {"tinted, faded and flipped",
         {{2, 1, -250, 0, -6.0f, 6.0f, 0, Rgba{0.4f, 0.9f, 0.6f, 1}},
          {2, 1, 250.5f, 0.5f, 6.0f, -5.5f, 0, Rgba{1, 1, 1, 0.55f}},
          {3, 1, 0, 100, 4.4f, 4.4f, 0, Rgba{1.0f, 0.5f, 0.2f, 1.2f}}},
         true,
         false},
        {"turned", {{2, 1, 0, 0, 6, 6, 0.3f, white}, {2, 1, 300, 0, 5, 5, 3.14159265f, white}}, false, false},
        {"minified",
         {{2, 2, -200.5f, 30.25f, 4.1f, 3.9f, 0, white}, {2, 2, 300, -100, 2.7f, 2.7f, 0, white}},
         true,
         false},
        {"minified edges", MinifiedEdges(), true, false},
        {"sheet cells",
         {{2, 3, -300, 0, 5, 5, 0, white, 0}, {2, 3, 0, 0.5f, 5, 5, 0, white, 1}, {2, 3, 300.5f, 0, 5, 5, 0, white, 3}},
         true,
         false},
        {"vignette beyond the screen, hurt",
         {{2, 1, 0, 0, 4, 4, 0, white}, {4, 4, 0, 0, 28.0f, 18.0f, 0, Rgba{1, 1, 1, 0.6f}}},
         true,
         false},
    };
    // Each case again over the floor, whose tiles and the pools' opaque middles hide what is under them.
    for (size_t i = 0, n = cases.size(); i < n; ++i) {
        Case over = cases[i];
        over.sprites.insert(over.sprites.begin(), floor.begin(), floor.end());
        over.hidden = true;
        cases.push_back(over);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.name) + (i >= cases.size() / 2 ? ", over the floor" : ""));
        const Frame single = Draw(c.sprites, false, true);
        const Frame whole = Draw(c.sprites, true, false);
        const Frame saving = Draw(c.sprites, true, true);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        int x = -1, y = -1;
        EXPECT_EQ(Differing(single, saving, x, y), 0) << "first at (" << x << ", " << y << ")";
        EXPECT_EQ(Differing(single, whole, x, y), 0) << "first at (" << x << ", " << y << ")";
        EXPECT_EQ(saving.split > 0, c.split);
        EXPECT_EQ(saving.hidden > 0, c.hidden);
        EXPECT_EQ(whole.split + whole.hidden, 0);
        // Something was drawn, or equal pictures would prove nothing.
        EXPECT_TRUE(std::any_of(single.pixels.begin(), single.pixels.end(), [](unsigned char v) { return v > 16; }));
    }
}

// What an opaque quad cuts from the quads before it and what it leaves, and that the cut ones still
// show where it does not cover them.
TEST_F(SpritePiecesTest, OpaqueQuadsCutOnlyWhatTheySurelyCover)
{
    const Rgba white{1, 1, 1, 1};
    struct Case {
        const char* name;
        Sprite cover;
        int hidden;
    };
    const Case cases[] = {
        {"over both", {3, 0, 0, 0, 12, 6, 0, white}, 2},
        {"over both, beyond the last pixel centres by a quarter", {3, 0, -130.25f, 0, 6.75f, 6, 0, white}, 2},
        {"edge through the last pixel centres", {3, 0, -130.5f, 0, 6.75f, 6, 0, white}, 1},
        {"short of the last pixel centres by a tenth", {3, 0, -130.6f, 0, 6.75f, 6, 0, white}, 1},
        {"faded", {3, 0, 0, 0, 12, 6, 0, Rgba{1, 1, 1, 0.99f}}, 0},
        {"turned", {3, 0, 0, 0, 14, 8, 0.01f, white}, 0},
        {"a pool's opaque middle", {3, 1, 0, 0, 20, 20, 0, white}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two quads under the cover, 80 units square: the right one's last pixel centres lie at x = 139.5.
        const std::vector<Sprite> sprites = {
            {2, 0, -100, 0, 1, 1, 0, Rgba{0, 1, 0, 1}}, {2, 0, 100, 0, 1, 1, 0, Rgba{0, 0, 1, 1}}, c.cover};
        const Frame single = Draw(sprites, false, true);
        const Frame saving = Draw(sprites, true, true);
        int x = -1, y = -1;
        EXPECT_EQ(Differing(single, saving, x, y), 0) << "first at (" << x << ", " << y << ")";
        EXPECT_EQ(saving.hidden, c.hidden);
    }
}

}  // namespace

// Frames drawn again in part, with quads in pieces and cut by opaque ones across the edges of the boxes
// drawn again, read back as the frames drawn whole, to the bit: presented box by box from the back
// buffer, and drawn upside down into the kept framebuffer.
TEST_F(SpritePiecesTest, FramesDrawnInPartKeepPiecesAndCoversToTheBit)
{
    const Rgba white{1, 1, 1, 1};
    const auto play = [&](bool redrawSaving, bool byCopy, std::vector<FrameRedraw>& outcomes) {
        ClearAllObjects();
        SetRedrawSaving(redrawSaving);
        SetPresentByCopy(byCopy);
        // Still: the floor, pools large enough to be drawn in pieces (one minified, one a sheet cell) and
        // the vignette over the whole screen. Moving: a small glass pool and a small opaque tile that
        // cross the large pools' pieces and the floor's covers, and a large pool moved now and then.
        for (const Sprite& s : std::vector<Sprite>{{1, 0, -400.3f, 0.6f, 10.2f, 11.5f, 0, white},
                                                   {1, 0, 390.25f, -10.5f, 10.7f, 11.9f, 0, white},
                                                   {2, 1, -300.4f, 50.3f, 5.3f, 5.3f, 0, white},
                                                   {2, 2, 300, -100, 2.7f, 2.7f, 0, white},
                                                   {2, 3, 0, 200.5f, 4, 4, 0, white, 1},
                                                   {4, 4, 0, 0, 28.0f, 18.0f, 0, Rgba{1, 1, 1, 0.6f}}})
            Place(s);
        GameObject* glass = Place({3, 1, -560, 140, 1.2f, 1.2f, 0, Rgba{1, 1, 1, 0.8f}});
        GameObject* tile = Place({3, 0, 520, 60, 1, 1, 0, white});
        GameObject* large = Place({2, 1, -100, -250, 3.5f, 3.5f, 0, white});
        std::vector<std::vector<unsigned char>> frames;
        for (int frame = 0; frame < 36; ++frame) {
            const auto move = [](GameObject* object, float dx, float dy) {
                Transform* transform = object->Find<Transform>();
                transform->position.x += dx;
                transform->position.y += dy;
                transform->Update();
            };
            move(glass, 23.3f, -7.1f);
            move(tile, -17.7f, -9.3f);
            if (frame % 5 == 2)
                move(large, 31.25f, 12.5f);
            Render();
            frames.push_back(ReadFrame(renderer.width, renderer.height));
            outcomes.push_back(LastFrameRedraw());
            Present();
        }
        return frames;
    };
    std::vector<FrameRedraw> unused;
    const auto whole = play(false, true, unused);
    for (const bool byCopy : {true, false}) {
        SCOPED_TRACE(byCopy ? "presented box by box" : "through the kept framebuffer");
        std::vector<FrameRedraw> outcomes;
        const auto saved = play(true, byCopy, outcomes);
        ASSERT_EQ(saved.size(), whole.size());
        int part = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            int x = -1, y = -1;
            EXPECT_EQ(DifferingPixels(whole[i], saved[i], renderer.width, x, y), 0)
                << "frame " << i << ", first at (" << x << ", " << y << ")";
            part += outcomes[i] == FrameRedraw::Part;
        }
        // Drawn in part most of the time, or equal pictures would prove little.
        EXPECT_GE(part, 15);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
