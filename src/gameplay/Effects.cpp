#include "gameplay/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>

#include "framework/Log.h"
#include "framework/Math.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/Function.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"

GameObject* DeathOverlayObject = nullptr;

namespace {

constexpr int kPlayerMuzzleFlashTexture = TextureSlot::VfxPlayerMuzzleFlash;
constexpr float kQuarterTurn = 1.5708f;

// The knight's muzzle flash stays 22.5 units to his side and 100 ahead, in his own frame, while it plays.
void FollowPlayerMuzzle(GameObject* flash)
{
    if (!flash || !PlayerObject)
        return;
    const Transform* player = PlayerObject->Find<Transform>();
    Transform* own = flash->Find<Transform>();
    if (!player || !own)
        return;
    const float r = player->rotation;
    own->rotation = r + kQuarterTurn;
    own->position.x = player->position.x + (std::cos(r) * 0.45f - std::sin(r) * 2.0f) * 50.0f;
    own->position.y = player->position.y + (std::sin(r) * 0.45f + std::cos(r) * 2.0f) * 50.0f;
}

struct AmbientProp {
    int firstTexture, lastTexture;
    int sheetWidth, sheetHeight, frameWidth, frameHeight;
    int cells;
    float widthFactor;  // stretches the square scale of a level file to the cell's shape
};

const AmbientProp kAmbientProps[] = {
    {TextureSlot::PropConsoleAnim, TextureSlot::PropServerRackAnim, 2560, 2560, 256, 256, 46, 1.0f},
    {TextureSlot::PropHologramAnim, TextureSlot::PropHologramAnim, 2560, 2560, 256, 256, 91, 1.0f},
    {TextureSlot::PropPalmAnim, TextureSlot::PropChargingPodAnim, 1950, 1900, 195, 190, 91, 1.0263158f},
    {TextureSlot::PropHoloTableAnim, TextureSlot::PropEnergyPylonAnim, 7960, 2412, 398, 402, 101, 0.9900498f},
};

const AmbientProp* AmbientPropFor(int textureId)
{
    for (const AmbientProp& prop : kAmbientProps)
        if (textureId >= prop.firstTexture && textureId <= prop.lastTexture)
            return &prop;
    return nullptr;
}

}  // namespace

GameObject* CreateVfx(GameObject* source, int textureId, float scale, int frames, int rows, int sheetSize,
                      int frameSize)
{
    Log::Verbose("creating vfx\n");
    GameObject* effect = CreateObject(ObjectType::VFX);
    if (!effect)
        return nullptr;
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

    // The row comes from the time in seconds, so effects started in the same second share it. A generator of
    // its own: reseeding the shared one here would tie every drop and choice made after an effect to the clock.
    std::minstd_rand rowGenerator(static_cast<unsigned>(std::time(nullptr)));
    const int rowCount = std::max(rows, 1);
    animation->startCells[0] = std::max(frames, rows) * static_cast<int>(rowGenerator() % rowCount);
    animation->frameCounts[0] = frames;

    // The remains effects stand upright over everything, at a slower pace.
    if (textureId == TextureSlot::VfxRemainsShot || textureId == TextureSlot::VfxRemainsSlash) {
        transform->rotation = 0.0f;
        effect->layer = 6;
        animation->frameDuration = 100.0f;
    }
    if (textureId == kPlayerMuzzleFlashTexture)
        effect->AddComponent(std::make_unique<Function>(FollowPlayerMuzzle, ComponentType::Function));
    return effect;
}

void RunAmbientAnimationPass()
{
    for (int i = 0; i < Pool.liveCount; ++i)
        AnimateAmbientProp(Pool.records[i]);
}

void AnimateAmbientProp(GameObject& object)
{
    // A free record keeps the texture of its last object; it has nothing to animate.
    const AmbientProp* prop = object.typeId == -1 ? nullptr : AmbientPropFor(object.textureId);
    if (!prop)
        return;
    auto animation =
        std::make_unique<Animation>(30.0f, prop->sheetWidth, prop->sheetHeight, prop->frameWidth, prop->frameHeight);
    animation->SetLists(prop->cells);
    animation->currentFrame = std::rand() % prop->cells;
    object.AddComponent(std::move(animation));
    if (prop->widthFactor != 1.0f)
        if (Transform* transform = object.Find<Transform>())
            transform->scale.x *= prop->widthFactor;
}

float AmbientWidthFactor(int textureId)
{
    const AmbientProp* prop = AmbientPropFor(textureId);
    return prop ? prop->widthFactor : 1.0f;
}
