// Gameplay's visual effects: one-shot sheets, the knight's muzzle flash and the ambient prop pass.
#include <cstdio>
#include <ctime>

#include <gtest/gtest.h>

#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "gameplay/Effects.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "ui/MenuState.h"

namespace {

// Each test starts with the archetypes loaded, an empty pool and no player, so nothing one test
// creates or points to reaches the next. The frame time is zero, so updates run here without any
// time passing.
class EffectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The table has to exist before the archetypes are loaded into it, and both steps come
        // before the first CreateObject.
        AllocateArchetypeTable();
        LoadArchetypes();
        ClearAllObjects();
        renderer.frameTimeMs = 0.0;
        gamePaused = false;
        PlayerObject = nullptr;
    }
    void TearDown() override
    {
        // Objects go first, while the table they were made from still exists; the player pointer
        // is cleared because its object is gone with the pool.
        ClearAllObjects();
        FreeArchetypeTable();
        PlayerObject = nullptr;
    }
};

TEST_F(EffectsTest, MuzzleFlashFollowsThePlayerWhileOtherEffectsStay)
{
    // A plain background object serves as the player here: the flash only needs PlayerObject to
    // point at something with a Transform.
    PlayerObject = CreateObject(ObjectType::BGO);
    Transform* player = PlayerObject->Find<Transform>();
    player->position = Vector(100, 200, 1);
    player->rotation = 1.5707964f;  // a quarter turn left: ahead is -x, the side is +y
    GameObject* flash = CreateVfx(PlayerObject, 58, 1.0f, 6, 10, 5120, 512);
    GameObject* impact = CreateVfx(PlayerObject, 59, 1.0f, 6, 4, 3072, 512);
    // Both effects were created at (100, 200). Moving the player afterwards separates the one that
    // follows from the one that stays.
    player->position = Vector(300, -100, 1);
    UpdateAllObjects();
    const Transform* t = flash->Find<Transform>();
    // With the player facing -x, the 100 ahead is taken from x, 300 - 100 = 200, and the 22.5 to
    // the side is added to y, -100 + 22.5 = -77.5. The flash is also turned a further quarter turn
    // from the player.
    EXPECT_NEAR(t->position.x, 300 - 100, 1e-3);
    EXPECT_NEAR(t->position.y, -100 + 22.5, 1e-3);
    EXPECT_NEAR(t->rotation, 1.5707964f + 1.5708f, 1e-5);
    // The impact keeps the x it was created with, 100, although the same update moved the flash.
    EXPECT_NEAR(impact->Find<Transform>()->position.x, 100.0f, 1e-3);

    // Without a player the flash stays where it is.
    PlayerObject = nullptr;
    UpdateAllObjects();
    EXPECT_NEAR(t->position.x, 200.0f, 1e-3);
}

TEST_F(EffectsTest, CreateVfxStartsOnOneRowOfTheSheet)
{
    Log::SetVerbose(true);  // reads progress lines
    GameObject* source = CreateObject(ObjectType::BGO);
    Transform* from = source->Find<Transform>();
    from->position = Vector(40, -60, 1);
    from->rotation = 0.5f;
    testing::internal::CaptureStdout();
    GameObject* effect = CreateVfx(source, 75, 2.0f, 14, 5, 7168, 512);
    GameObject* remains = CreateVfx(source, 72, 1.0f, 9, 1, 768, 256);
    // Pushes text still buffered by stdio into the capture before it is read back.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "creating vfx\ncreating vfx\n");

    const Transform* t = effect->Find<Transform>();
    EXPECT_EQ(t->position, from->position);
    // The effect takes the source's angle plus a quarter turn, 0.5 + 1.5708 = 2.0708, and the size
    // factor goes to x and y only.
    EXPECT_FLOAT_EQ(t->rotation, 0.5f + 1.5708f);
    EXPECT_EQ(t->scale, Vector(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(effect->textureId, TextureSlot::VfxExplosion);
    const Animation* a = effect->Find<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->animationSet, AnimationSet::Effect);
    EXPECT_EQ(a->frameCounts[0], 14);
    // A start cell is the first cell of a row. With 14 columns and 5 rows it can be 0, 14, 28, 42
    // or 56, so it divides by 14 and stays below 70.
    EXPECT_EQ(a->startCells[0] % 14, 0);
    EXPECT_LT(a->startCells[0], 14 * 5);

    // These remains differ from the explosion: they lie on layer 6 and stay unrotated even though
    // the source is turned by 0.5. Their single row leaves 0 as the one possible start cell.
    EXPECT_EQ(remains->layer, 6);
    EXPECT_EQ(remains->Find<Transform>()->rotation, 0.0f);
    EXPECT_FLOAT_EQ(remains->Find<Animation>()->frameDuration, 100.0f);
    EXPECT_EQ(remains->Find<Animation>()->startCells[0], 0);

    // The generator is reseeded with the time in seconds: effects of the same second share their row.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const int first = CreateVfx(source, 75, 2.0f, 14, 5, 7168, 512)->Find<Animation>()->startCells[0];
        const int second = CreateVfx(source, 75, 2.0f, 14, 5, 7168, 512)->Find<Animation>()->startCells[0];
        // An unchanged clock after both calls proves that they ran within one second and so with
        // the same seed; otherwise the comparison would mean nothing.
        if (std::time(nullptr) != before)
            continue;  // the second turned between the two; try again
        EXPECT_EQ(first, second);
        break;
    }

    // No rows at all is taken as one row instead of a division by zero.
    const GameObject* odd = CreateVfx(nullptr, 59, 1.0f, 6, 0, 3072, 512);
    // The null source is part of the check too: an effect can be created without an object to copy
    // its place from.
    EXPECT_EQ(odd->Find<Animation>()->startCells[0], 0);
}

TEST_F(EffectsTest, AmbientPassAnimatesOnlyTheProps)
{
    struct Case {
        int textureId, sheetWidth, cells;
        float scaleX;
    } cases[] = {{79, 2560, 46, 1.0f},        {80, 2560, 46, 1.0f},        {81, 2560, 91, 1.0f},
                 {202, 1950, 91, 1.0263158f}, {206, 1950, 91, 1.0263158f}, {207, 7960, 101, 0.9900498f},
                 {208, 7960, 101, 0.9900498f}};
    std::vector<GameObject*> props;
    for (const Case& c : cases) {
        GameObject* prop = CreateObject(ObjectType::BGO);
        prop->textureId = c.textureId;
        // Starting from a scale of one, the value read after the pass is the width correction
        // itself, and y has to come out unchanged.
        prop->Find<Transform>()->scale = Vector(1, 1, 0);
        props.push_back(prop);
    }
    GameObject* plain = CreateObject(ObjectType::BGO);
    // 82 follows directly after the prop ids 79 to 81, so a range check that is one too wide would
    // show up here.
    plain->textureId = 82;
    RunAmbientAnimationPass();
    for (size_t i = 0; i < props.size(); ++i) {
        const Case& c = cases[i];
        // A background object starts without an Animation, as the plain one shows at the end, so
        // finding one here means the pass added it.
        const Animation* a = props[i]->Find<Animation>();
        ASSERT_NE(a, nullptr) << c.textureId;
        EXPECT_EQ(a->animationSet, AnimationSet::Prop) << c.textureId;
        EXPECT_EQ(a->sheetWidth, c.sheetWidth) << c.textureId;
        // All nine entries hold the full cell count, so the prop has the same number of frames
        // whichever entry is played.
        EXPECT_EQ(a->frameCounts, std::vector<int>(9, c.cells)) << c.textureId;
        // The starting frame is not fixed, so only its range is checked: from 0 up to, but not
        // including, the number of cells.
        EXPECT_GE(a->currentFrame, 0);
        EXPECT_LT(a->currentFrame, c.cells);
        EXPECT_FLOAT_EQ(props[i]->Find<Transform>()->scale.x, c.scaleX) << c.textureId;
        EXPECT_FLOAT_EQ(props[i]->Find<Transform>()->scale.y, 1.0f) << c.textureId;
    }
    EXPECT_EQ(plain->Find<Animation>(), nullptr);
}

}  // namespace
