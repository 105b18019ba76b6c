/*
 * Steps sprite-sheet animations by elapsed frame time and works out which grid cell to show.
 * Advance adds the renderer's frame time to the accumulator, moves currentFrame on by at most one
 * cell, then applies the end rules of the animation set, which may switch animation, swap sheets,
 * freeze or destroy the owner. CurrentCell only reads that state. One hold flag is shared by all
 * animations.
 */
#include "render/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <imgui.h>

#include "framework/Input.h"
#include "framework/Renderer.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Cursor.h"

namespace {
const bool* holdFlag = nullptr;
}  // namespace

// Keeps the pointer, not the value: Advance reads the flag at each call, so it must outlive the
// animations.
void HoldAnimationsWhile(const bool* flag) { holdFlag = flag; }

namespace {

// The two lists are parallel, indexed by animation number. Player animation 5, for example, starts
// at cell 164 and has 6 cells, so it covers 164 to 169.
struct BuiltInLists {
    int set;
    std::vector<int> startCells;
    std::vector<int> frameCounts;
};

const BuiltInLists kBuiltInLists[] = {
    {AnimationSet::Player, {186, 186, 116, 170, 0, 164, 148, 16}, {1, 30, 31, 16, 16, 6, 16, 101}},
    {AnimationSet::Enemy, {0, 0, 63, 57, 57, 130, 41, 41}, {1, 41, 41, 16, 16, 25, 16, 16}},
    {AnimationSet::Still, {0}, {1}},
    {AnimationSet::Cursor, {0, 0, 20, 20}, {1, 13, 1, 6}},
};

// The wizard's and the sentinel's sheets, by variant: sheet, cell, the animation it plays and its cells.
struct VariantSheet {
    int sheetWidth, sheetHeight, frameWidth, frameHeight, animation, cells;
};

// The row number is the SheetVariant value, so the rows must stay in that order. Rows 3 and 11
// loop as animation 0; the others play as animation 8, whose end Advance handles.
const VariantSheet kVariantSheets[] = {
    {4096, 1024, 242, 244, 8, 61},  {4096, 1024, 229, 217, 8, 41},  {4096, 1024, 257, 222, 8, 31},
    {4096, 1024, 241, 199, 0, 61},  {4096, 1024, 239, 214, 8, 55},  {4096, 1024, 267, 255, 8, 46},
    {4096, 2048, 252, 225, 8, 71},  {3856, 5720, 482, 440, 8, 100}, {4096, 7776, 466, 479, 8, 121},
    {8100, 3150, 540, 450, 8, 101}, {8100, 4640, 540, 464, 8, 141}, {7854, 2310, 561, 462, 0, 61},
    {8025, 1296, 535, 432, 8, 31},
};
constexpr int kVariantCount = static_cast<int>(sizeof kVariantSheets / sizeof kVariantSheets[0]);

// Frames longer than this do not advance animations (a hitch or a loading pause).
constexpr double kLongFrameMs = 50.0;

}  // namespace

Animation::Animation() : Component(kType) { }

Animation::Animation(float framesPerSecond, int set, int sheetSize, int frameSize)
    : Component(kType), frameDuration(1000.0f / framesPerSecond), sheetWidth(sheetSize), sheetHeight(sheetSize),
      frameWidth(frameSize), frameHeight(frameSize), animationSet(set)
{
    for (const BuiltInLists& lists : kBuiltInLists) {
        if (lists.set == set) {
            startCells = lists.startCells;
            frameCounts = lists.frameCounts;
            return;
        }
    }
    // An unlisted set gets one animation of zero cells, which Advance does not step until the
    // lists are filled in.
    startCells = {0};
    frameCounts = {0};
}

Animation::Animation(float framesPerSecond, int width, int height, int cellWidth, int cellHeight)
    : Component(kType), startCells{0}, frameCounts{0}, frameDuration(1000.0f / framesPerSecond), sheetWidth(width),
      sheetHeight(height), frameWidth(cellWidth), frameHeight(cellHeight), animationSet(AnimationSet::Prop)
{ }

// The clock advances in the draw pass (Advance); effects that follow something carry their own component.
void Animation::Update() { }

std::unique_ptr<Component> Animation::Clone() const
{
    // The copy shares owner and deathOverlay with the original, so a copy meant for another object
    // needs its owner set anew.
    auto copy = std::make_unique<Animation>(*this);
    copy->owner = owner;
    return copy;
}

void Animation::DrawEditorPanel()
{
    if (ImGui::TreeNode("Animation")) {
        ImGui::Text("This may be changed in the future \n due to possible spine integration");
        ImGui::Text("I actually don't know what to put here");
        ImGui::TreePop();
    }
}

bool Animation::AtLastCell(int animation) const
{
    // The size test lets Advance ask about animation 8 when a set has only eight lists.
    return currentAnimation == animation && animation < static_cast<int>(frameCounts.size()) &&
           currentFrame == frameCounts[animation] - 1;
}

// Leaves accumulator and finished alone: time already gathered counts towards the next cell, and a
// frozen component stays frozen.
void Animation::SwitchTo(int animation)
{
    currentAnimation = animation;
    currentFrame = 0;
}

void Animation::Play(int animation) { SwitchTo(animation); }

// Runs at the end of animation 8 for sets other than Prop. currentFrame is zeroed here because
// SetVariant leaves it as it was.
void Animation::EndPropOrVariant()
{
    currentFrame = 0;
    // Must come before the range test below, which also matches 4 and would skip the warp-in.
    // Warp-in (5) then falls into that range, so the chain is 4, 5, 3.
    if (variant == SheetVariant::WizardWarpOut)
        SetVariant(SheetVariant::WizardWarpIn);
    else if (variant <= SheetVariant::WizardEntrance)
        SetVariant(SheetVariant::WizardWalk);
    else if (variant <= SheetVariant::SentinelHurt)
        SetVariant(SheetVariant::SentinelIdle);
}

void Animation::Advance()
{
    if (!HasLists() || finished || animationSet == AnimationSet::Still)
        return;
    if (holdFlag && *holdFlag && animationSet != AnimationSet::Cursor)
        return;
    // An animation index past the lists, or one without cells, has nothing to step through.
    const int count = currentAnimation >= 0 && currentAnimation < static_cast<int>(frameCounts.size())
                          ? frameCounts[currentAnimation]
                          : 0;
    if (count <= 0)
        return;
    const double dt = renderer.frameTimeMs;
    // A long frame is dropped before it reaches the accumulator, so the animation resumes where it
    // was. Exactly 50 ms still counts.
    if (dt > kLongFrameMs)
        return;
    accumulator += static_cast<float>(dt);
    if (!(accumulator > frameDuration))
        return;
    // Subtracting instead of zeroing keeps the remainder, so the average rate holds. At 33.3 ms a
    // cell, two 20 ms frames gather 40: one step, 6.7 left over.
    accumulator -= frameDuration;
    currentFrame = (currentFrame + 1) % count;

    if (animationSet == AnimationSet::Cursor) {
        if (AtLastCell(CursorAnimation::PointerClick))
            SwitchTo(CursorAnimation::Pointer);
        else if (AtLastCell(CursorAnimation::CrosshairClick))
            SwitchTo(CursorAnimation::Crosshair);
        return;
    }
    if (AtLastCell(kOnceAnimation)) {
        if (animationSet == AnimationSet::Prop) {
            // currentFrame stays at the last index, so CurrentCell now counts that offset from
            // startCells[0]. After SetLists both animations start at cell 0, and the last cell
            // stays in view.
            currentAnimation = 0;
            finished = true;
            return;
        }
        EndPropOrVariant();
    }
    // The end rules run in the same call as the step: a 16-cell sword animation returns to idle as
    // soon as currentFrame becomes 15.
    if (AtLastCell(CharacterAnimation::Sword) || AtLastCell(CharacterAnimation::Shot))
        SwitchTo(CharacterAnimation::Idle);
    if (animationSet == AnimationSet::Effect && AtLastCell(0))
        DestroyObject(owner);
    if (animationSet == AnimationSet::Player) {
        constexpr int kDeath = CharacterAnimation::Death;
        // With the built-in 101 cells the overlay starts fading at currentFrame 91 and the
        // animation freezes at 100. The size test keeps the index inside shorter lists.
        if (currentAnimation == kDeath && frameCounts.size() > kDeath && currentFrame == frameCounts[kDeath] - 10 &&
            deathOverlay)
            deathOverlay->fadeTime = 1.0f;
        if (AtLastCell(kDeath))
            finished = true;
        if (AtLastCell(CharacterAnimation::Hurt))
            SwitchTo(CharacterAnimation::Idle);
    }
    if (animationSet == AnimationSet::Enemy) {
        if (AtLastCell(CharacterAnimation::Hurt))
            SwitchTo(CharacterAnimation::Idle);
        if (AtLastCell(CharacterAnimation::Death))
            DestroyObject(owner);
    }
}

void Animation::SetLists(int count)
{
    startCells.assign(9, 0);
    frameCounts.assign(9, count);
}

void Animation::SetVariant(int newVariant)
{
    finished = false;
    startCells.assign(9, 0);
    frameCounts.assign(9, 0);
    variant = newVariant;
    // A value outside the table leaves nine empty animations and the old sheet and cell sizes, so
    // Advance has nothing to step.
    if (variant >= 0 && variant < kVariantCount) {
        const VariantSheet& sheet = kVariantSheets[variant];
        sheetWidth = sheet.sheetWidth;
        sheetHeight = sheet.sheetHeight;
        frameWidth = sheet.frameWidth;
        frameHeight = sheet.frameHeight;
        frameCounts[sheet.animation] = sheet.cells;
        startCells[sheet.animation] = 0;
        currentAnimation = sheet.animation;
    }
    // One world unit per sheet pixel: scale 1 covers 80 units, and the sheets were drawn for 2.5 per 200 pixels.
    if (Transform* transform = owner ? owner->Find<Transform>() : nullptr) {
        transform->scale.x = static_cast<float>(frameWidth) * 2.5f / 200.0f;
        transform->scale.y = static_cast<float>(frameHeight) * 2.5f / 200.0f;
        transform->scale.z = 0.0f;
    }
}

int Animation::CurrentCell() const
{
    if (frameWidth <= 0 || frameHeight <= 0 || sheetWidth <= 0 || sheetHeight <= 0)
        return -1;
    // Whole cells only. Variant 1 gives 4096 / 229 = 17 columns and 1024 / 217 = 4 rows, so 68
    // cells for its 41 frames.
    const int columns = sheetWidth / frameWidth;
    const int rows = sheetHeight / frameHeight;
    if (columns <= 0 || rows <= 0)
        return -1;
    if (currentAnimation < 0 || currentAnimation >= static_cast<int>(startCells.size()))
        return -1;
    // A cell past the grid would sample a neighbouring strip or wrap around: show the last real one.
    const int cell = startCells[currentAnimation] + currentFrame;
    return std::clamp(cell, 0, columns * rows - 1);
}
