#include "render/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <imgui.h>

#include "framework/GameGlobals.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"

GameObject* DeathOverlayObject = nullptr;

namespace {

constexpr int kVfxArchetype = 11;
constexpr int kPlayerMuzzleFlashTexture = 58;
constexpr float kQuarterTurn = 1.5708f;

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

Animation::Animation() : Component(kType) {}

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
    startCells = {0};
    frameCounts = {0};
}

Animation::Animation(float framesPerSecond, int sheetWidth_, int sheetHeight_, int frameWidth_, int frameHeight_)
    : Component(kType), startCells{0}, frameCounts{0}, frameDuration(1000.0f / framesPerSecond),
      sheetWidth(sheetWidth_), sheetHeight(sheetHeight_), frameWidth(frameWidth_), frameHeight(frameHeight_),
      animationSet(AnimationSet::Prop)
{
}

void Animation::Update()
{
    if (!HasLists() || !owner || owner->textureId != kPlayerMuzzleFlashTexture || !PlayerObject)
        return;
    const Transform* player = PlayerObject->Find<Transform>();
    Transform* own = owner->Find<Transform>();
    if (!player || !own)
        return;
    // 22.5 units to the side and 100 ahead, in the player's own frame.
    const float r = player->rotation;
    own->rotation = r + kQuarterTurn;
    own->position.x = player->position.x + (std::cos(r) * 0.45f - std::sin(r) * 2.0f) * 50.0f;
    own->position.y = player->position.y + (std::sin(r) * 0.45f + std::cos(r) * 2.0f) * 50.0f;
}

std::unique_ptr<Component> Animation::Clone() const
{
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
    return currentAnimation == animation && animation < static_cast<int>(frameCounts.size()) &&
           currentFrame == frameCounts[animation] - 1;
}

void Animation::SwitchTo(int animation)
{
    currentAnimation = animation;
    currentFrame = 0;
}

void Animation::Play(int animation) { SwitchTo(animation); }

void Animation::EndPropOrVariant()
{
    currentFrame = 0;
    if (variant == 4)
        SetVariant(5);
    else if (variant <= 8)
        SetVariant(3);
    else if (variant <= 12)
        SetVariant(11);
}

void Animation::Advance()
{
    if (!HasLists() || finished || animationSet == AnimationSet::Still)
        return;
    if (gamePaused && animationSet != AnimationSet::Cursor)
        return;
    // An animation index past the lists, or one without cells, has nothing to step through.
    const int count = currentAnimation >= 0 && currentAnimation < static_cast<int>(frameCounts.size())
                          ? frameCounts[currentAnimation]
                          : 0;
    if (count <= 0)
        return;
    const double dt = renderer.frameTimeMs;
    if (dt > kLongFrameMs)
        return;
    accumulator += static_cast<float>(dt);
    if (!(accumulator > frameDuration))
        return;
    accumulator -= frameDuration;
    currentFrame = (currentFrame + 1) % count;

    if (animationSet == AnimationSet::Cursor) {
        if (AtLastCell(1))
            SwitchTo(0);
        else if (AtLastCell(3))
            SwitchTo(2);
        return;
    }
    if (AtLastCell(8)) {
        if (animationSet == AnimationSet::Prop) {
            currentAnimation = 0;
            finished = true;
            return;
        }
        EndPropOrVariant();
    }
    if (AtLastCell(3) || AtLastCell(5))
        SwitchTo(0);
    if (animationSet == AnimationSet::Effect && AtLastCell(0))
        DestroyObject(owner);
    if (animationSet == AnimationSet::Player) {
        if (currentAnimation == 7 && frameCounts.size() > 7 && currentFrame == frameCounts[7] - 10 &&
            DeathOverlayObject)
            DeathOverlayObject->fadeTime = 1.0f;
        if (AtLastCell(7))
            finished = true;
        if (AtLastCell(6))
            SwitchTo(0);
    }
    if (animationSet == AnimationSet::Enemy) {
        if (AtLastCell(6))
            SwitchTo(0);
        if (AtLastCell(7))
            DestroyObject(owner);
    }
}

void Animation::SetLists(int count)
{
    startCells.assign(9, 0);
    frameCounts.assign(9, count);
}

void Animation::SetVariant(int variant_)
{
    finished = false;
    startCells.assign(9, 0);
    frameCounts.assign(9, 0);
    variant = variant_;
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

GameObject* CreateVfx(GameObject* source, int textureId, float scale, int frames, int rows, int sheetSize,
                      int frameSize)
{
    std::printf("creating vfx\n");
    GameObject* effect = CreateObject(kVfxArchetype);
    Transform* transform = effect->Get<Transform>();
    const Transform* from = source ? source->Find<Transform>() : nullptr;
    if (from && from != transform) {
        transform->position = from->position;
        transform->scale = from->scale;
        transform->rotation = from->rotation;
    }
    transform->rotation += kQuarterTurn;
    transform->scale = Vector(scale, scale, 0.0f);

    effect->textureId = textureId;
    effect->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Effect, sheetSize, frameSize));
    Animation* animation = effect->Find<Animation>();

    // Reseeded with the time in seconds, so effects started in the same second share their row.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int rowCount = std::max(rows, 1);
    animation->startCells[0] = std::max(frames, rows) * (std::rand() % rowCount);
    animation->frameCounts[0] = frames;

    // The remains effects stand upright over everything, at a slower pace.
    if (textureId == 72 || textureId == 73) {
        transform->rotation = 0.0f;
        effect->layer = 6;
        animation->frameDuration = 100.0f;
    }
    return effect;
}

namespace {

struct AmbientProp {
    int firstTexture, lastTexture;
    int sheetWidth, sheetHeight, frameWidth, frameHeight;
    int cells;
    float widthFactor;  // stretches the square scale of a level file to the cell's shape
};

const AmbientProp kAmbientProps[] = {
    {79, 80, 2560, 2560, 256, 256, 46, 1.0f},
    {81, 81, 2560, 2560, 256, 256, 91, 1.0f},
    {202, 206, 1950, 1900, 195, 190, 91, 1.0263158f},
    {207, 208, 7960, 2412, 398, 402, 101, 0.9900498f},
};

const AmbientProp* AmbientPropFor(int textureId)
{
    for (const AmbientProp& prop : kAmbientProps)
        if (textureId >= prop.firstTexture && textureId <= prop.lastTexture)
            return &prop;
    return nullptr;
}

}  // namespace

void RunAmbientAnimationPass()
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        // A free record keeps the texture of its last object; it has nothing to animate.
        const AmbientProp* prop = object.typeId == -1 ? nullptr : AmbientPropFor(object.textureId);
        if (!prop)
            continue;
        auto animation = std::make_unique<Animation>(30.0f, prop->sheetWidth, prop->sheetHeight, prop->frameWidth,
                                                     prop->frameHeight);
        animation->SetLists(prop->cells);
        animation->currentFrame = std::rand() % prop->cells;
        object.AddComponent(std::move(animation));
        if (prop->widthFactor != 1.0f)
            if (Transform* transform = object.Find<Transform>())
                transform->scale.x *= prop->widthFactor;
    }
}
