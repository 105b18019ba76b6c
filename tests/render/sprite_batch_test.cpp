#include <algorithm>

#include "framework/Renderer.h"
#include "render_test_support.h"

#include "particles/ParticleEmitter.h"
#include "physics/Collision.h"
#include "render/Animation.h"
#include "render/SpriteBatch.h"
#include "tessark/PhysicsBody.h"

namespace {

// Stands in for a spawner's component: the draw pass only looks for it.
class SpawnerMarker : public Component {
public:
    SpawnerMarker() : Component(ComponentType::Spawner) { }
    void Update() override { }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SpawnerMarker>(); }
};

// The same numbers on every build of the scene.
class SceneRandom {
public:
    float Next(float low, float high)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    int Below(int n) { return static_cast<int>(Next(0.0f, static_cast<float>(n))) % n; }

private:
    uint32_t state_ = 12345u;
};

// Cells of many colours and alphas, small enough that linear filtering blends across their edges:
// a texture coordinate or a corner off by the least amount would show.
std::vector<Uint32> Speckle(int cells, uint32_t seed)
{
    std::vector<Uint32> colours;
    for (int i = 0; i < cells; ++i) {
        seed = seed * 22695477u + 1u;
        const Uint32 alpha = 64 + ((seed >> 24) % 192);
        colours.push_back((seed & 0xFFFFFF00u) | alpha);
    }
    return colours;
}

class SpriteBatchTest : public RenderTest {
protected:
    // Slot 0 a 4 x 4 sheet of 8-pixel cells, slot 1 a 2 x 2 sheet of 16-pixel cells, slot 2 a 16 x 16
    // speckle, slot 3 translucent white; slots 4 and 5 wholly opaque: a speckle and a 3 x 3 sheet; slot
    // 6 wholly clear (bright colour at alpha 0).
    std::vector<std::string> Pictures() override
    {
        return {folder.WriteGrid("sheet4.png", 4, 4, 8, Speckle(16, 7)),
                folder.WriteGrid("sheet2.png", 2, 2, 16, Speckle(4, 99)),
                folder.WriteGrid("speckle.png", 16, 16, 2, Speckle(256, 5)),
                folder.WriteSolid("glass.png", 0xFFFFFF80),
                folder.WriteGrid("opaque.png", 16, 16, 2, Opaque(Speckle(256, 11))),
                folder.WriteGrid("opaque_sheet.png", 3, 3, 8, Opaque(Speckle(9, 3))),
                folder.WriteSolid("clear.png", 0xFFC04000)};
    }
    static std::vector<Uint32> Opaque(std::vector<Uint32> colours)
    {
        for (Uint32& c : colours)
            c |= 0xFF;
        return colours;
    }
    void TearDown() override
    {
        SetSpriteBatching(true);
        SetSpriteCulling(true);
        renderer.showColliders = false;
        RenderTest::TearDown();
    }

    // Every layer from 0 to 7 in mixed pool order, runs of one texture and texture changes, ids that
    // bind nothing, rotations, uneven scales, tints, fades (some passing their limits this frame),
    // animation cells of two sheets, particle quads, spawner rectangles and collider outlines.
    void BuildScene()
    {
        ClearAllObjects();
        SceneRandom random;
        const int textureIds[] = {0, 0, 1, 2, 2, 2, 3, -5, 218, 1, 4, 4, 5, 5};
        int texture = 0;
        for (int i = 0; i < 300; ++i) {
            if (random.Below(3) == 0)
                texture = textureIds[random.Below(14)];
            // Alpha 1 (or above, clamped) over an opaque picture hides what is under it.
            const float alphas[] = {1.0f, 1.0f, 1.2f, random.Next(0.1f, 1.0f)};
            const Rgba tint{random.Next(0.2f, 1.0f), random.Next(0.2f, 1.0f), random.Next(0.2f, 1.0f),
                            alphas[random.Below(4)]};
            GameObject* object =
                MakeSprite(random.Below(8), texture, random.Next(-780, 780), random.Next(-430, 430), 1.0f, tint);
            Transform* transform = object->Find<Transform>();
            transform->scale = Vector(random.Next(0.1f, 2.5f), random.Next(0.1f, 2.5f), 0.0f);
            transform->rotation = random.Next(-3.2f, 3.2f);
            transform->Update();
            switch (random.Below(6)) {
            case 0: object->fadeTime = random.Next(-0.3f, 0.3f); break;
            case 1:
                object->fadeDelay = random.Next(0.0f, 0.02f);  // runs out during the frame, or not
                object->fadeTime = 0.5f;
                break;
            case 2:
                object->color.a = 1.49f;  // passes 1.5 and goes this frame
                object->fadeTime = 0.01f;
                break;
            default: break;
            }
            if (object->textureId == 0 || object->textureId == 1 || object->textureId == 5) {
                const int columns = object->textureId == 0 ? 4 : object->textureId == 1 ? 2 : 3;
                const int cell = object->textureId == 1 ? 16 : 8;
                auto animation = std::make_unique<Animation>(30.0f, columns * cell, columns * cell, cell, cell);
                animation->startCells = {random.Below(columns * columns)};
                animation->frameCounts = {1 + random.Below(4)};
                animation->currentFrame = random.Below(animation->frameCounts[0]);
                animation->accumulator = random.Next(0.0f, 33.0f);
                object->AddComponent(std::move(animation));
            }
            if (i % 29 == 0)
                AddEmitter(*object, random);
            if (i % 31 == 0)
                AddCollider(*object, i % 2 == 0);
            if (i % 37 == 0) {
                object->typeId = TypeIdOf(ObjectType::Spawner);
                object->AddComponent(std::make_unique<SpawnerMarker>());
            }
        }
    }

    // Live particles straight into the pool, so no update (and no random emission) is needed.
    static void AddEmitter(GameObject& object, SceneRandom& random)
    {
        auto emitter = std::make_unique<ParticleEmitter>(40.0f, 1.0f);
        emitter->textureId = random.Below(3) == 0 ? -1 : random.Below(6);
        for (Particle& p : emitter->particles) {
            p.life = random.Below(5) == 0 ? 0.0f : 1.0f;
            p.x = random.Next(-780, 780);
            p.y = random.Next(-430, 430);
            p.sx = random.Next(0.05f, 0.6f);
            p.sy = random.Next(0.05f, 0.6f);
            p.rotation = random.Next(-3.2f, 3.2f);
            p.r = random.Next(0, 1);
            p.g = random.Next(0, 1);
            p.b = random.Next(0, 1);
            p.a = random.Below(2) == 0 ? 1.0f : random.Next(0, 1);
        }
        object.AddComponent(std::move(emitter));
    }

    static void AddCollider(GameObject& object, bool square)
    {
        auto collision = std::make_unique<Collision>();
        collision->EnsureBody();
        if (!square) {
            collision->body->type = Tessark::circle;
            collision->body->radius = 45.0f;
            collision->body->position = object.Find<Transform>()->position;
        }
        object.AddComponent(std::move(collision));
    }

    struct Frame {
        std::vector<unsigned char> pixels;
        int drawCalls = 0;
        int lit = 0;  // pixels that are not black
        int red = 0;  // pixels of the outlines' plain red
        int opaqueQuads = 0;
    };

    Frame DrawScene(bool batching)
    {
        BuildScene();
        SetSpriteBatching(batching);
        Render();
        Frame frame;
        frame.drawCalls = SpriteDrawCalls();
        frame.opaqueQuads = OpaqueSpriteQuads();
        frame.pixels = ReadFrame(renderer.width, renderer.height);
        for (size_t i = 0; i < frame.pixels.size(); i += 4) {
            frame.lit += (frame.pixels[i] | frame.pixels[i + 1] | frame.pixels[i + 2]) != 0 ? 1 : 0;
            frame.red += frame.pixels[i] == 255 && frame.pixels[i + 1] == 0 && frame.pixels[i + 2] == 0 ? 1 : 0;
        }
        Present();
        return frame;
    }
};

TEST_F(SpriteBatchTest, BatchedPictureEqualsQuadByQuadPictureToTheBit)
{
    int plainRed = 0;
    for (const bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "with collider outlines" : "without outlines");
        renderer.showColliders = outlines;
        // A first frame quad by quad sets what unit 0 holds when the compared frames begin; each
        // compared frame then starts from what the other way of drawing left behind.
        DrawScene(false);
        const Frame batched = DrawScene(true);
        const Frame single = DrawScene(false);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        ASSERT_EQ(batched.pixels.size(), single.pixels.size());
        int firstX = -1, firstY = -1;
        EXPECT_EQ(DifferingPixels(single.pixels, batched.pixels, renderer.width, firstX, firstY), 0)
            << "first at (" << firstX << ", " << firstY << ")";
        // A scene that drew nothing would match trivially.
        EXPECT_GT(single.lit, renderer.width * renderer.height / 4);
        EXPECT_LT(batched.drawCalls, single.drawCalls / 2);
        // Opaque quads, drawn without blending, are in the picture.
        EXPECT_GT(batched.opaqueQuads, 30);
        EXPECT_EQ(single.opaqueQuads, 0);
        if (outlines) {
            EXPECT_GT(single.red, plainRed + 1000) << "the outlines are in the compared pictures";
        }
        plainRed = single.red;
    }
}

TEST_F(SpriteBatchTest, RunsOfOneTextureShareADrawCall)
{
    struct Case {
        const char* name;
        std::vector<int> textures;  // one sprite each, on one layer, in pool order
        int batchedCalls;
    };
    const Case cases[] = {
        {"one texture", std::vector<int>(50, 2), 1},
        {"alternating", {0, 1, 0, 1, 0, 1}, 6},
        {"runs", {0, 0, 0, 3, 3, 1, 1, 1, 1}, 3},
        {"ids that bind nothing join the run before them", {2, -5, 218, 2, 3, 100000}, 2},
        {"opaque pictures", {4, 4, 4, 5, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAllObjects();
        for (size_t i = 0; i < c.textures.size(); ++i)
            MakeSprite(3, c.textures[i], -700.0f + 20.0f * static_cast<float>(i), 0, 0.5f);
        SetSpriteBatching(true);
        Render();
        EXPECT_EQ(SpriteDrawCalls(), c.batchedCalls);
        Present();
        SetSpriteBatching(false);
        Render();
        EXPECT_EQ(SpriteDrawCalls(), static_cast<int>(c.textures.size()));
        Present();
    }
}

TEST_F(SpriteBatchTest, OpaqueSpriteHidesOnlyWhatCameBeforeIt)
{
    struct Case {
        const char* name;
        float coverAlpha;    // the opaque picture's tint alpha
        bool coverIsOpaque;  // its picture: slot 4 (opaque) or slot 2 (speckle with clear texels)
        bool greenShows;     // the green square drawn before it, seen through it
    };
    const Case cases[] = {
        {"opaque cover", 1.0f, true, false},
        {"fading cover", 0.5f, true, true},
        {"cover with clear texels", 1.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAllObjects();
        MakeSprite(2, 3, -300, 0, 0.5f, Rgba{0, 1, 0, 1});  // under, layer 2
        MakeSprite(1, 3, 300, 0, 0.5f, Rgba{0, 0, 1, 1});   // lower layer, later in the pool
        MakeSprite(3, c.coverIsOpaque ? 4 : 2, -300, 0, 1, Rgba{1, 1, 1, c.coverAlpha});
        MakeSprite(3, c.coverIsOpaque ? 4 : 2, 300, 0, 1, Rgba{1, 1, 1, c.coverAlpha});
        MakeSprite(4, 3, 300, 0, 0.5f, Rgba{1, 0, 0, 1});  // over, layer 4
        std::vector<unsigned char> pictures[2];
        for (const bool batching : {false, true}) {
            SetSpriteBatching(batching);
            Render();
            pictures[batching].resize(static_cast<size_t>(80 * 80 * 4));
            glReadPixels(800 - 300 - 40, 410, 80, 80, GL_RGBA, GL_UNSIGNED_BYTE, pictures[batching].data());
            const Pixel under = ReadWorldPixel(-300, 0);
            EXPECT_EQ(under.g > under.r + 30 && under.g > under.b + 30, c.greenShows) << under;
            if (batching) {
                EXPECT_EQ(OpaqueSpriteQuads(), c.coverAlpha >= 1.0f && c.coverIsOpaque ? 2 : 0);
            }
            const Pixel over = ReadWorldPixel(300, 0);
            // The over square is half-alpha red on the glass picture, over the cover.
            EXPECT_GT(over.r, 100) << over;
            Present();
        }
        EXPECT_EQ(pictures[0], pictures[1]);
    }
}

// Quads the batch leaves out change no pixel: the picture is the quad-by-quad one, which draws them all.
TEST_F(SpriteBatchTest, QuadsLeftOutChangeNoPixel)
{
    struct Sprite {
        int layer, texture;
        float x, y, scaleX, scaleY, rotation, alpha;
    };
    struct Case {
        const char* name;
        std::vector<Sprite> sprites;
        int culled;
    };
    // The screen spans -800..800 by -450..450; scale 1 is 80 units across.
    const std::vector<Sprite> background = {
        {1, 2, -200, 0, 2, 2, 0, 1}, {2, 3, 150, 100, 3, 1, 0.3f, 1}, {2, 0, 0, -200, 1, 1, 0, 0.8f}};
    std::vector<Sprite> covered = background;
    covered.push_back({3, 4, 0, 0, 21, 12, 0, 1});      // opaque, over the whole screen
    covered.push_back({4, 2, 100, 50, 2, 2, 0.5f, 1});  // drawn over it
    std::vector<Sprite> turned = background;
    turned.push_back({3, 4, 0, 0, 26, 26, 0.4f, 1});  // turned, still over every corner
    std::vector<Sprite> shortOfACorner = background;
    shortOfACorner.push_back({3, 4, 5, 0, 20, 11.25f, 0, 1});  // five units short on the left
    std::vector<Sprite> fading = background;
    fading.push_back({3, 4, 0, 0, 21, 12, 0, 0.99f});
    std::vector<Sprite> translucentCover = background;
    translucentCover.push_back({3, 2, 0, 0, 21, 12, 0, 1});
    const Case cases[] = {
        {"beyond each side",
         {{3, 2, -845, 0, 1, 1, 0, 1},
          {3, 2, 845, 0, 1, 1, 0, 1},
          {3, 2, 0, 495, 1, 1, 0, 1},
          {3, 2, 0, -495, 1, 1, 0, 1},
          {3, 2, 2000, 2000, 5, 5, 1, 1},
          {3, 3, 0, 0, 1, 1, 0, 1}},
         5},
        {"touching or crossing an edge",
         {{3, 2, -835, 0, 1, 1, 0, 1}, {3, 2, 0, 480, 1, 1, 0.7f, 1}, {3, 2, 850, 400, 1.5f, 1.5f, 0.78f, 1}},
         0},
        {"clear picture", {{3, 6, 0, 0, 4, 4, 0, 1}, {3, 6, 100, 0, 2, 2, 0, 0.5f}, {4, 3, 0, 0, 1, 1, 0, 1}}, 2},
        {"opaque quad over the whole screen", covered, 3},
        {"turned opaque quad over the whole screen", turned, 3},
        {"opaque quad short of a corner", shortOfACorner, 0},
        {"fading quad over the whole screen", fading, 0},
        {"translucent picture over the whole screen", translucentCover, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> pictures[2];
        for (const bool batching : {false, true}) {
            ClearAllObjects();
            for (const Sprite& s : c.sprites) {
                GameObject* object = MakeSprite(s.layer, s.texture, s.x, s.y, 1, Rgba{1, 1, 1, s.alpha});
                Transform* transform = object->Find<Transform>();
                transform->scale = Vector(s.scaleX, s.scaleY, 0);
                transform->rotation = s.rotation;
                transform->Update();
            }
            SetSpriteBatching(batching);
            Render();
            pictures[batching].resize(static_cast<size_t>(renderer.width) * renderer.height * 4);
            glReadPixels(0, 0, renderer.width, renderer.height, GL_RGBA, GL_UNSIGNED_BYTE, pictures[batching].data());
            if (batching) {
                EXPECT_EQ(CulledSpriteQuads(), c.culled);
            }
            Present();
        }
        EXPECT_TRUE(pictures[0] == pictures[1]);
        // Each case shows something, or equal pictures would prove nothing.
        EXPECT_TRUE(
            std::any_of(pictures[0].begin(), pictures[0].end(), [](unsigned char v) { return v != 0 && v != 255; }));
    }
    // Off, the batch draws every quad it is given.
    SetSpriteCulling(false);
    ClearAllObjects();
    MakeSprite(3, 2, 2000, 0, 1);
    MakeSprite(3, 6, 0, 0, 1);
    Render();
    EXPECT_EQ(CulledSpriteQuads(), 0);
    EXPECT_EQ(SpriteDrawCalls(), 2);
    Present();
}

TEST_F(SpriteBatchTest, OutlinesSplitTheBatchSoTheyStayOverTheirSprite)
{
    // Two overlapping squares on one layer: the first one's outline runs under the second sprite.
    GameObject* below = MakeSprite(3, 3, 0, 0, 1, Rgba{0, 1, 0, 1});
    AddCollider(*below, true);
    below->Find<Transform>()->Update();
    MakeSprite(3, 3, 60, 0, 1, Rgba{0, 0, 1, 1});
    renderer.showColliders = true;
    Render();
    EXPECT_EQ(SpriteDrawCalls(), 2);
    // The first square's right edge at x = 40 is covered by the second square, which is translucent
    // blue over red there.
    const Pixel edge = ReadWorldPixel(40, 20);
    EXPECT_GT(edge.b, 100) << edge;
    EXPECT_GT(edge.r, 60) << edge;
    // Its left edge is outlined in plain red.
    const Pixel left = ReadWorldPixel(-40, 20);
    EXPECT_GT(left.r, 200) << left;
    EXPECT_LT(left.b, 40) << left;
    Present();
}

TEST_F(SpriteBatchTest, WithoutASpriteProgramNothingIsDrawnEitherWay)
{
    MakeSprite(3, 3, 0, 0, 2, Rgba{1, 1, 1, 1});
    const unsigned int program = renderer.spriteProgram;
    renderer.spriteProgram = 0;
    for (const bool batching : {true, false}) {
        SetSpriteBatching(batching);
        Render();
        EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 0, 0)) << ReadWorldPixel(0, 0);
        EXPECT_EQ(SpriteDrawCalls(), 0);
        Present();
    }
    renderer.spriteProgram = program;
    SetSpriteBatching(true);
    Render();
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 128, 128, 128, 2)) << ReadWorldPixel(0, 0);
    Present();
}

}  // namespace
