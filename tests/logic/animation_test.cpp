/*
 * Checks how sprite sheet animations step through their cells, what happens when one ends, and how
 * their lists, sheet sizes and scale are set up. Most animations are attached to pool objects,
 * because an ending can queue the owner for removal and a change of sheet can resize its
 * Transform. Advance takes its time from the global renderer.frameTimeMs and also looks at
 * gamePaused, so a test sets these first, calls Advance, and then compares currentAnimation,
 * currentFrame and finished. The fixture resets the globals and empties the pool around every
 * test.
 */
#include <algorithm>
#include <cstdio>
#include <ctime>

#include <gtest/gtest.h>

#include "framework/Input.h"
#include "framework/Renderer.h"
#include "gameplay/Effects.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/ComponentFactory.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "ui/MenuState.h"

namespace {

class AnimationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The table has to exist before LoadArchetypes can fill it. The pool is cleared after
        // loading, so a test starts without live objects.
        AllocateArchetypeTable();
        LoadArchetypes();  // typed templates, so every new object takes a record of its own
        ClearAllObjects();
        // With a frame time of zero no animation moves until a test sets a time of its own.
        renderer.frameTimeMs = 0.0;
        gamePaused = false;
        PlayerObject = nullptr;
    }
    void TearDown() override
    {
        // Objects go before the archetype table, the reverse of the order in which they were set
        // up. PlayerObject is then reset so that it does not point at a cleared record in the next
        // test.
        ClearAllObjects();
        FreeArchetypeTable();
        gamePaused = false;
        PlayerObject = nullptr;
    }

    // A pool object carrying the animation; the animation is returned.
    Animation* Attach(std::unique_ptr<Animation> animation)
    {
        // The object owns the animation after AddComponent, so the returned pointer is good until
        // the pool is cleared. Adding it also gives the animation its owner, which the removal
        // check in EndOfAnimationRules reads.
        GameObject* object = CreateObject(ObjectType::BGO);
        object->AddComponent(std::move(animation));
        return object->Find<Animation>();
    }

    static bool Queued(const GameObject* object)
    {
        // Removal is delayed: an animation that ends its object puts it on the kill list, and the
        // object can still be read afterwards. Looking for it there is how a test sees the
        // request.
        for (const GameObject* queued : Pool.killList)
            if (queued == object)
                return true;
        return false;
    }
};

// One step that crosses a cell boundary.
void Step(Animation& animation)
{
    // Starting from an empty accumulator, half a millisecond over the duration crosses exactly one
    // boundary. At 30 cells a second this is about 33.8 ms, below the 50 ms above which Advance
    // ignores a frame. An animation with cells longer than 49.5 ms would therefore not move by
    // this helper.
    renderer.frameTimeMs = animation.frameDuration + 0.5;
    animation.accumulator = 0.0f;
    animation.Advance();
}

// One row of the end rules. finished and destroyed are separate results: a frozen animation stays
// on its last cell with its object alive, while a destroyed one has its object queued and finished
// left false.
struct AdvanceCase {
    const char* name;
    int set;
    int variant;
    int animation;  // playing before the step
    int fromLast;   // cells before the last one where the step starts
    int expectAnimation;
    int expectFrame;
    bool expectFinished;
    bool expectDestroyed;
};

TEST_F(AnimationTest, EndOfAnimationRules)
{
    // Each case starts one cell before the last cell of the playing animation (or on its only cell) and takes one step.
    const AdvanceCase cases[] = {
        {"cursor click returns to the pointer", 17, 0, 1, 1, 0, 0, false, false},
        {"cursor crosshair click returns to the crosshair", 17, 0, 3, 1, 2, 0, false, false},
        {"cursor idle loops on its one cell", 17, 0, 0, 1, 0, 0, false, false},
        {"player sword returns to idle", 1, 0, 3, 1, 0, 0, false, false},
        {"player shot returns to idle", 1, 0, 5, 1, 0, 0, false, false},
        {"player hurt returns to idle", 1, 0, 6, 1, 0, 0, false, false},
        {"player death freezes on its last cell", 1, 0, 7, 1, 7, 100, true, false},
        {"player walk loops", 1, 0, 1, 1, 1, 29, false, false},
        {"enemy hurt returns to idle", 2, 0, 6, 1, 0, 0, false, false},
        {"enemy death removes the enemy on its last cell", 2, 0, 7, 1, 7, 15, false, true},
        {"enemy sword returns to idle", 2, 0, 3, 1, 0, 0, false, false},
        {"effect removes itself on its last cell", 12, 0, 0, 1, 0, 5, false, true},
        {"prop plays 8 once and freezes on 0", 9, 0, 8, 1, 0, 28, true, false},
        {"prop loop 0 goes on", 9, 0, 0, 1, 0, 28, false, false},
        {"warp out goes on with the warp in", 20, 4, 8, 1, 8, 0, false, false},
        {"wizard cast returns to the walk loop", 20, 1, 8, 1, 0, 0, false, false},
        {"sentinel attack returns to its idle loop", 20, 9, 8, 1, 0, 0, false, false},
        {"sentinel hurt returns to its idle loop", 20, 12, 8, 1, 0, 0, false, false},
    };
    for (const AdvanceCase& c : cases) {
        ClearAllObjects();
        Animation* a = nullptr;
        // Each set gets its cell lists in a different way. Set 20 takes them from SetVariant, an
        // effect starts with a count of 0 and is given 6 here, a prop gets 29 through SetLists,
        // and the remaining sets are filled in by the constructor.
        if (c.set == 20) {
            a = Attach(std::make_unique<Animation>(30.0f, 1, 4096, 256));
            a->animationSet = 20;
            a->SetVariant(c.variant);
        } else if (c.set == 12) {
            a = Attach(std::make_unique<Animation>(30.0f, 12, 768, 256));
            a->frameCounts[0] = 6;
        } else if (c.set == 9) {
            a = Attach(std::make_unique<Animation>(30.0f, 1280, 384, 128, 128));
            a->SetLists(29);
        } else {
            a = Attach(std::make_unique<Animation>(30.0f, c.set, 5120, 256));
        }
        a->currentAnimation = c.animation;
        // The step then lands on the last cell, which is where the end rules apply. Player death
        // has 101 cells, so it starts on 101 - 1 - 1 = 99 and freezes on 100. For the one-cell
        // cursor idle the sum is -1, and max raises it to 0.
        a->currentFrame = std::max(0, a->frameCounts[c.animation] - 1 - c.fromLast);
        Step(*a);
        EXPECT_EQ(a->currentAnimation, c.expectAnimation) << c.name;
        // A looping animation is still on its last cell after this step, as with the player's walk
        // on 29 of 30 cells. One that returns to idle has already left that cell and shows frame
        // 0.
        EXPECT_EQ(a->currentFrame, c.expectFrame) << c.name;
        EXPECT_EQ(a->finished, c.expectFinished) << c.name;
        EXPECT_EQ(Queued(a->owner), c.expectDestroyed) << c.name;
    }
}

TEST_F(AnimationTest, VariantEndsSwitchTheSheet)
{
    // variant is the sheet that plays out and the next fields describe the one that must follow
    // it. Variant 4 leads into another single run on animation 8, and the others lead into a loop
    // on animation 0.
    struct Case {
        int variant, nextVariant, nextAnimation, nextCells;
    } cases[] = {{4, 5, 8, 46}, {1, 3, 0, 61}, {7, 3, 0, 61}, {8, 3, 0, 61}, {10, 11, 0, 61}, {12, 11, 0, 61}};
    for (const Case& c : cases) {
        Animation* a = Attach(std::make_unique<Animation>());
        a->SetVariant(c.variant);
        // Two below the count is the cell before the last, so a single step reaches the end and
        // triggers the change.
        a->currentFrame = a->frameCounts[8] - 2;
        Step(*a);
        EXPECT_EQ(a->variant, c.nextVariant) << c.variant;
        EXPECT_EQ(a->currentAnimation, c.nextAnimation) << c.variant;
        // The count must come from the new sheet. If the lists of the old one were kept, the
        // frames would run over the wrong number of cells.
        EXPECT_EQ(a->frameCounts[c.nextAnimation], c.nextCells) << c.variant;
        EXPECT_EQ(a->currentFrame, 0) << c.variant;
    }
}

TEST_F(AnimationTest, PlayerDeathStartsTheOverlayNineCellsBeforeItsEnd)
{
    GameObject* overlay = CreateObject(ObjectType::BGO);
    ASSERT_TRUE(overlay);
    Animation* a = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Player, 5120, 256));
    a->deathOverlay = overlay;
    a->Play(7);
    // The start is cell 89. The first step goes to 90 and must leave the overlay alone; the second
    // reaches 91, nine cells before the last cell, 100.
    a->currentFrame = 101 - 12;
    Step(*a);
    EXPECT_EQ(overlay->fadeTime, 0.0f);
    Step(*a);  // frame 91 = 101 - 10
    EXPECT_EQ(a->currentFrame, 91);
    EXPECT_EQ(overlay->fadeTime, 1.0f);
    // Setting the fade back to zero makes a second start visible when the next step moves on to
    // cell 92.
    overlay->fadeTime = 0.0f;
    Step(*a);
    EXPECT_EQ(overlay->fadeTime, 0.0f) << "once, at that cell";
    // The same cell of an enemy's death starts nothing.
    Animation* enemy = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Enemy, 5120, 256));
    enemy->deathOverlay = overlay;
    enemy->Play(7);
    // The enemy's death has 16 cells, so the step goes from 5 to 6 = 16 - 10, the same distance
    // from the end that starts the fade for the player. The difference in outcome comes from the
    // set alone.
    enemy->currentFrame = 16 - 11;
    Step(*enemy);
    EXPECT_EQ(overlay->fadeTime, 0.0f);
}

TEST_F(AnimationTest, StepsNeedTheFullFrameDurationAndNoLongFrames)
{
    Animation* a = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Player, 5120, 256));
    a->Play(1);
    // The time left over is carried on. After 48 ms, 48 - 33.3 = 14.7 ms remain, and the 60 ms
    // frame adds nothing. With 50 ms the sum is 64.7, which gives one cell and leaves 31.3. Then
    // 1.0 makes 32.3, still too little, and 1.5 makes 33.8, which passes the next boundary.
    struct Case {
        double frameMs;
        int expectFrame;
    } frames[] = {
        {16.0, 0}, {16.0, 0}, {16.0, 1},  // 48 ms passes one 33.3 ms cell
        {60.0, 1},                        // longer than 50 ms: ignored
        {50.0, 2},                        // 50 ms itself still counts, but for one cell only
        {1.0, 2},  {1.5, 3},
    };
    for (const auto& f : frames) {
        renderer.frameTimeMs = f.frameMs;
        a->Advance();
        EXPECT_EQ(a->currentFrame, f.expectFrame) << f.frameMs;
    }
}

TEST_F(AnimationTest, WhatNeverAdvances)
{
    // At 40 ms a normal animation at this rate would move one cell, so a frame that stays put is
    // due to the animation and not to the time.
    renderer.frameTimeMs = 40.0;
    Animation* still = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Still, 1024, 256));
    still->currentFrame = 7;
    Animation* frozen = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Enemy, 5120, 256));
    frozen->Play(3);
    frozen->finished = true;
    Animation* empty = Attach(std::make_unique<Animation>());
    Animation* noCells = Attach(std::make_unique<Animation>(30.0f, 640, 640, 64, 64));  // set 9, one empty animation
    Animation* pastTheLists = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Cursor, 640, 64));
    // The cursor lists have four entries, 0 to 3, so index 12 must be caught before the lists are
    // read.
    pastTheLists->currentAnimation = 12;
    for (Animation* a : {still, frozen, empty, noCells, pastTheLists})
        a->Advance();
    EXPECT_EQ(still->currentFrame, 7);
    EXPECT_EQ(frozen->currentFrame, 0);
    EXPECT_EQ(empty->currentFrame, 0);
    EXPECT_EQ(noCells->currentFrame, 0);
    EXPECT_EQ(pastTheLists->currentFrame, 0);
    // An animation without cells does not collect time either, so it would not jump ahead if it
    // were given cells later.
    EXPECT_EQ(noCells->accumulator, 0.0f);
}

TEST_F(AnimationTest, OnlyTheCursorAnimatesWhilePaused)
{
    renderer.frameTimeMs = 40.0;
    gamePaused = true;
    // Both animations get the same rate, the same time and animation 1, which leaves the set as
    // the reason why just the cursor moves.
    Animation* cursor = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Cursor, 640, 64));
    cursor->Play(1);
    Animation* player = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Player, 5120, 256));
    player->Play(1);
    cursor->Advance();
    player->Advance();
    EXPECT_EQ(cursor->currentFrame, 1);
    EXPECT_EQ(player->currentFrame, 0);
}

TEST_F(AnimationTest, ConstructorsBuildTheSetsLists)
{
    const Animation player(30.0f, AnimationSet::Player, 5120, 256);
    // startCells and frameCounts run side by side and are indexed by the animation number, so for
    // each set they must have the same length. Player animation 7, for example, starts at cell 16
    // and has 101 cells.
    EXPECT_EQ(player.startCells, (std::vector<int>{186, 186, 116, 170, 0, 164, 148, 16}));
    EXPECT_EQ(player.frameCounts, (std::vector<int>{1, 30, 31, 16, 16, 6, 16, 101}));
    const Animation enemy(30.0f, AnimationSet::Enemy, 5120, 256);
    EXPECT_EQ(enemy.startCells, (std::vector<int>{0, 0, 63, 57, 57, 130, 41, 41}));
    EXPECT_EQ(enemy.frameCounts, (std::vector<int>{1, 41, 41, 16, 16, 25, 16, 16}));
    const Animation cursor(30.0f, AnimationSet::Cursor, 640, 64);
    EXPECT_EQ(cursor.startCells, (std::vector<int>{0, 0, 20, 20}));
    EXPECT_EQ(cursor.frameCounts, (std::vector<int>{1, 13, 1, 6}));
    const Animation still(30.0f, AnimationSet::Still, 1024, 256);
    EXPECT_EQ(still.frameCounts, (std::vector<int>{1}));
    const Animation effect(10.0f, AnimationSet::Effect, 768, 256);
    EXPECT_EQ(effect.startCells, (std::vector<int>{0}));
    // The constructor cannot know how many cells an effect has, so it leaves a count of zero, and
    // whoever makes the effect sets it.
    EXPECT_EQ(effect.frameCounts, (std::vector<int>{0}));
    // The duration is in milliseconds per cell: 1000 / 10 = 100.
    EXPECT_FLOAT_EQ(effect.frameDuration, 100.0f);
    EXPECT_EQ(effect.sheetHeight, 768);
    EXPECT_EQ(effect.frameWidth, 256);

    // With five arguments there is no set number. The sheet and the cell each get their own width
    // and height, and the set becomes Prop. The four-argument form takes one size for both sides
    // of the sheet and one for the cell.
    const Animation prop(30.0f, 1950, 1900, 195, 190);
    EXPECT_EQ(prop.animationSet, AnimationSet::Prop);
    EXPECT_EQ(prop.sheetWidth, 1950);
    EXPECT_EQ(prop.sheetHeight, 1900);
    EXPECT_EQ(prop.frameHeight, 190);

    const std::unique_ptr<Component> made = CreateComponent(ComponentType::Animation);
    ASSERT_NE(made, nullptr);
    const auto* byDefault = static_cast<const Animation*>(made.get());
    // The factory's animation has no lists until they are filled in, a state that Advance has to
    // accept; WhatNeverAdvances covers it.
    EXPECT_TRUE(byDefault->startCells.empty());
    EXPECT_NEAR(byDefault->frameDuration, 33.333f, 1e-3);
    EXPECT_EQ(byDefault->animationSet, 0);
}

TEST_F(AnimationTest, CloneCopiesListsAndCounters)
{
    Animation* a = Attach(std::make_unique<Animation>(30.0f, AnimationSet::Enemy, 5120, 256));
    // Play comes first, and the counters are changed after it so that the copy is compared against
    // a run in progress. A clone goes on from the same cell with the same time left over, not from
    // the start.
    a->Play(5);
    a->currentFrame = 4;
    a->accumulator = 12.5f;
    a->variant = 3;
    a->finished = true;
    const std::unique_ptr<Component> copy = a->Clone();
    const auto* b = static_cast<const Animation*>(copy.get());
    EXPECT_EQ(b->type, ComponentType::Animation);
    EXPECT_EQ(b->startCells, a->startCells);
    EXPECT_EQ(b->frameCounts, a->frameCounts);
    EXPECT_EQ(b->currentAnimation, 5);
    EXPECT_EQ(b->currentFrame, 4);
    EXPECT_EQ(b->accumulator, 12.5f);
    EXPECT_EQ(b->variant, 3);
    EXPECT_TRUE(b->finished);
    EXPECT_EQ(b->sheetWidth, 5120);
}

TEST_F(AnimationTest, SetVariantFitsTheSheetAndTheScale)
{
    GameObject* boss = CreateObject(ObjectType::BGO);
    boss->AddComponent(std::make_unique<Animation>());
    Animation* a = boss->Find<Animation>();
    // A frozen animation would not step, so changing the sheet has to clear this flag for the new
    // one to play.
    a->finished = true;
    a->SetVariant(SheetVariant::WizardDeath);
    EXPECT_FALSE(a->finished);
    EXPECT_EQ(a->sheetWidth, 3856);
    EXPECT_EQ(a->sheetHeight, 5720);
    EXPECT_EQ(a->frameWidth, 482);
    EXPECT_EQ(a->frameHeight, 440);
    EXPECT_EQ(a->currentAnimation, kOnceAnimation);
    // A sheet that plays once has its cells at index 8 and zeros elsewhere. The sheet has 3856 /
    // 482 = 8 columns and 5720 / 440 = 13 rows, room for 104 cells, of which 100 are used.
    EXPECT_EQ(a->frameCounts, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 100}));
    const Transform* t = boss->Find<Transform>();
    // The scale follows the cell size, so sheets with different cells keep their proportions: 482
    // * 2.5 / 200 = 6.025 wide and 440 * 2.5 / 200 = 5.5 high.
    EXPECT_FLOAT_EQ(t->scale.x, 482 * 2.5f / 200.0f);
    EXPECT_FLOAT_EQ(t->scale.y, 440 * 2.5f / 200.0f);
    EXPECT_EQ(t->scale.z, 0.0f);

    a->SetVariant(SheetVariant::SentinelIdle);
    // A looping sheet uses index 0, and the count that the sheet before it had at index 8 must be
    // gone.
    EXPECT_EQ(a->currentAnimation, kLoopAnimation);
    EXPECT_EQ(a->frameCounts[0], 61);
    EXPECT_EQ(a->frameCounts[8], 0);

    // An unknown variant clears the lists and keeps the sheet.
    a->SetVariant(40);
    EXPECT_EQ(a->variant, 40);
    // This is the cell width of the SentinelIdle sheet set above, which shows that the unknown
    // variant did not touch the sheet.
    EXPECT_EQ(a->frameWidth, 561);
    EXPECT_EQ(a->frameCounts, std::vector<int>(9, 0));
    renderer.frameTimeMs = 40.0;
    a->Advance();  // nothing to step through, and no division by a zero cell count
    EXPECT_EQ(a->currentFrame, 0);
}

TEST_F(AnimationTest, CurrentCellStaysOnTheSheet)
{
    Animation a(30.0f, AnimationSet::Still, 64, 32);  // 2 x 2 cells
    // The four cells are numbered 0 to 3. Frames beyond them are held at 3 and negative ones at 0,
    // so drawing does not pick a cell outside the sheet.
    struct Case {
        int frame, cell;
    } cases[] = {{0, 0}, {3, 3}, {4, 3}, {1000, 3}, {-5, 0}};
    for (const Case& c : cases) {
        a.currentFrame = c.frame;
        EXPECT_EQ(a.CurrentCell(), c.cell) << c.frame;
    }
    Animation noGrid(30.0f, AnimationSet::Still, 64, 0);
    // A cell size of zero must be caught before the sheet is divided by it, and -1 tells the
    // caller that there is no cell.
    EXPECT_EQ(noGrid.CurrentCell(), -1);
    Animation wideCell(30.0f, 32, 32, 64, 16);  // a cell wider than its sheet
    // Here 32 / 64 gives zero columns, so there is again no cell, although the height alone would
    // allow two rows.
    EXPECT_EQ(wideCell.CurrentCell(), -1);
}

TEST_F(AnimationTest, PlayerAndEnemyArchetypesComeAnimated)
{
    // The flag is set first so that the check at the end shows that creating the player clears it.
    PlayerDead = true;
    GameObject* player = CreateObject(ObjectType::Player);
    GameObject* enemy = CreateObject(ObjectType::Enemy);
    GameObject* bullet = CreateObject(ObjectType::Bullet);
    ASSERT_NE(player->Find<Animation>(), nullptr);
    ASSERT_NE(enemy->Find<Animation>(), nullptr);
    EXPECT_EQ(player->Find<Animation>()->animationSet, AnimationSet::Player);
    EXPECT_EQ(enemy->Find<Animation>()->animationSet, AnimationSet::Enemy);
    EXPECT_EQ(player->Find<Animation>()->sheetWidth, 5120);
    EXPECT_EQ(enemy->Find<Animation>()->frameHeight, 256);
    EXPECT_EQ(bullet->Find<Animation>(), nullptr);
    EXPECT_FALSE(PlayerDead);
}

}  // namespace

namespace {

TEST_F(AnimationTest, CursorGetsItsOwnAnimationPlayingTheGivenOne)
{
    // The fixture does not reset this global, so the test clears it before use and again at the
    // end, since TearDown clears the pool.
    CursorObject = nullptr;
    CreateCursor(CursorAnimation::Crosshair);
    ASSERT_NE(CursorObject, nullptr);
    const Animation* a = CursorObject->Find<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->animationSet, AnimationSet::Cursor);
    EXPECT_EQ(a->sheetWidth, 640);
    EXPECT_EQ(a->frameWidth, 64);
    // The cursor must start in the animation it was asked for and not in its idle animation.
    EXPECT_EQ(a->currentAnimation, CursorAnimation::Crosshair);
    EXPECT_EQ(CursorObject->textureId, TextureSlot::CursorSheet);
    EXPECT_EQ(CursorObject->layer, 6);
    CursorObject = nullptr;
}

}  // namespace
