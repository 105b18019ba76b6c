#include <memory>
#include <vector>

#include "framework/Renderer.h"
#include "render_test_support.h"

#include "physics/Collision.h"
#include "render/Animation.h"
#include "render/FrameRedraw.h"
#include "render/SpriteBatch.h"

namespace {

// Cells of many colours, so that a quad drawn a pixel off, or a cell or a blend out of place, shows.
std::vector<Uint32> Speckle(int cells, uint32_t seed, bool opaque)
{
    std::vector<Uint32> colours;
    for (int i = 0; i < cells; ++i) {
        seed = seed * 22695477u + 1u;
        colours.push_back((seed & 0xFFFFFF00u) | (opaque ? 0xFFu : 64u + ((seed >> 24) % 192u)));
    }
    return colours;
}

class FrameRedrawTest : public RenderTest {
protected:
    // Slot 0 a translucent 4 x 4 sheet of 8-pixel cells, slot 1 an opaque speckle, slot 2 translucent.
    std::vector<std::string> Pictures() override
    {
        return {folder.WriteGrid("sheet.png", 4, 4, 8, Speckle(16, 7, false)),
                folder.WriteGrid("opaque.png", 16, 16, 2, Speckle(256, 11, true)),
                folder.WriteGrid("glass.png", 8, 8, 2, Speckle(64, 3, false))};
    }
    void TearDown() override
    {
        SetPresentByCopy(true);
        SetRedrawSaving(true);
        SetSpriteBatching(true);
        renderer.showColliders = false;
        RenderTest::TearDown();
    }

    GameObject* Sprite(int layer, int texture, float x, float y, float scaleX, float scaleY, float rotation,
                       Rgba tint = Rgba{})
    {
        GameObject* object = MakeSprite(layer, texture, x, y, 1.0f, tint);
        Transform* transform = object->Find<Transform>();
        transform->scale = Vector(scaleX, scaleY, 0.0f);
        transform->rotation = rotation;
        transform->Update();
        return object;
    }

    static void Move(GameObject* object, float dx, float dy)
    {
        Transform* transform = object->Find<Transform>();
        transform->position.x += dx;
        transform->position.y += dy;
        transform->Update();
    }

    // What a menu screen does from frame to frame: a backdrop, a sheet animating in a corner, a pointer
    // moving now and then, a picture fading out, quads coming and going in the middle of the list, an
    // outline, an opaque picture over the whole screen for a while, a quad moving beyond the screen, and
    // frames where nothing changes at all.
    struct Run {
        std::vector<std::vector<unsigned char>> frames;
        std::vector<FrameRedraw> outcomes;
    };
    Run Play(bool saving, bool batching, bool byCopy = true)
    {
        ClearAllObjects();
        SetRedrawSaving(saving);
        SetPresentByCopy(byCopy);
        SetSpriteBatching(batching);
        Sprite(1, 1, 0, 0, 20, 11.25f, 0);
        GameObject* sheet = Sprite(2, 0, -420, -160, 3, 3, 0);
        auto animation = std::make_unique<Animation>(12.0f, 32, 32, 8, 8);
        animation->startCells = {2};
        animation->frameCounts = {9};
        sheet->AddComponent(std::move(animation));
        Sprite(3, 2, 200, 100, 4, 2, 0.4f, Rgba{1, 0.6f, 0.8f, 0.7f});
        Sprite(3, -5, 260, 60, 1.5f, 1.5f, -0.3f);  // an id that binds nothing: the glass again
        GameObject* fading = Sprite(4, 2, -100, 200, 2, 2, 1.0f);
        fading->fadeDelay = 0.1f;
        fading->fadeTime = -0.2f;
        GameObject* outlined = Sprite(4, 0, 400, -250, 1, 1, 0);
        auto collision = std::make_unique<Collision>();
        collision->EnsureBody();
        outlined->AddComponent(std::move(collision));
        Sprite(5, 0, -600.5f, 300.5f, 1, 1, 0);  // edges through pixel centres: the fill rule decides
        GameObject* far = Sprite(5, 2, 3000, 0, 1, 1, 0);
        GameObject* pointer = Sprite(6, 2, 10, -30, 0.5f, 0.5f, 0, Rgba{1, 1, 1, 0.9f});
        GameObject* passing = nullptr;
        GameObject* cover = nullptr;
        Run run;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame % 4 == 1)
                Move(pointer, 13.7f, -5.3f);
            Move(far, 0.0f, 7.0f);
            if (frame == 5)
                passing = Sprite(3, 2, -250, -60, 3, 1, 0.2f, Rgba{0.5f, 1, 1, 0.5f});
            if (frame == 9 && passing)
                DestroyObject(passing);
            renderer.showColliders = frame >= 12 && frame < 15;
            if (frame == 17)
                cover = Sprite(4, 1, 0, 0, 21, 12, 0);
            if (frame == 21 && cover)
                DestroyObject(cover);
            Render();
            std::vector<unsigned char> pixels = ReadFrame(renderer.width, renderer.height);
            run.frames.push_back(std::move(pixels));
            run.outcomes.push_back(LastFrameRedraw());
            Present();
        }
        renderer.showColliders = false;
        return run;
    }
};

// Frames left undrawn and frames drawn in part read back as the frames drawn whole, to the bit: drawn in
// part into the back buffer and presented box by box, or into the kept framebuffer and copied; through
// the batch and quad by quad.
TEST_F(FrameRedrawTest, SavedFramesAreTheWholeFramesToTheBit)
{
    const Run whole = Play(false, true);
    struct Way {
        const char* name;
        bool batching, byCopy;
    };
    for (const Way& way : {Way{"batched, by copy", true, true}, Way{"quad by quad, by copy", false, true},
                           Way{"batched, kept frame", true, false}, Way{"quad by quad, kept frame", false, false}}) {
        SCOPED_TRACE(way.name);
        const Run saved = Play(true, way.batching, way.byCopy);
        ASSERT_EQ(saved.frames.size(), whole.frames.size());
        int skipped = 0, part = 0;
        for (size_t i = 0; i < whole.frames.size(); ++i) {
            EXPECT_TRUE(saved.frames[i] == whole.frames[i]) << "frame " << i;
            skipped += saved.outcomes[i] == FrameRedraw::Skipped;
            part += saved.outcomes[i] == FrameRedraw::Part;
        }
        // Both savings were taken, or equal pictures would prove little.
        EXPECT_GE(skipped, 5);
        EXPECT_GE(part, 4);
        EXPECT_EQ(saved.outcomes[0], FrameRedraw::Whole);
    }
    // Frames that differ: the sequence is not one picture over and over.
    EXPECT_FALSE(whole.frames[2] == whole.frames[29]);
    EXPECT_FALSE(whole.frames[11] == whole.frames[13]);
    EXPECT_FALSE(whole.frames[16] == whole.frames[18]);
}

// What makes the next frame draw whole although its list is the last one: the window asking, the draw
// pass's switches, a texture that samples differently.
TEST_F(FrameRedrawTest, AFrameTheScreenShowsIsDrawnAgainWhenAskedTo)
{
    Sprite(1, 1, 0, 0, 20, 11.25f, 0);
    Sprite(3, 0, 100, 0, 1, 1, 0);
    // The first frames after start-up are drawn whole while the window settles to its size.
    for (int frame = 0; frame < 20 && LastFrameRedraw() != FrameRedraw::Skipped; ++frame) {
        Render();
        Present();
    }
    ASSERT_EQ(LastFrameRedraw(), FrameRedraw::Skipped);
    struct Case {
        const char* name;
        void (*ask)();
        void (*undo)();
    };
    const Case cases[] = {
        {"window event", [] { renderer.redrawRequested = true; }, [] {}},
        {"request", [] { RequestFullRedraw(); }, [] {}},
        {"batching switched", [] { SetSpriteBatching(false); }, [] { SetSpriteBatching(true); }},
        {"pieces and covers switched", [] { SetSpriteFillSaving(false); }, [] { SetSpriteFillSaving(true); }},
        {"mip levels switched", [] { SetTextureMipmaps(false); }, [] { SetTextureMipmaps(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.ask();
        Render();
        EXPECT_EQ(LastFrameRedraw(), FrameRedraw::Whole);
        Present();
        c.undo();
        Render();
        Present();
        Render();
        EXPECT_EQ(LastFrameRedraw(), FrameRedraw::Skipped);
        Present();
    }
}

}  // namespace
