#include "ui/Hud.h"

#include "framework/GameGlobals.h"
#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "ui/UI.h"

namespace {

constexpr int kPipCount = 10;
constexpr int kWholePip = 8;   // animation 8 breaks the pip once, animation 0 is the broken pip
constexpr int kBrokenPip = 0;
constexpr int kBlankDigit = 10;

ElementHandle healthFrame;
ElementHandle healthPips[kPipCount];
ElementHandle damageOverlay;
float overlayBaseScale[2] = {0.0f, 0.0f};
ElementHandle powerUpIcon;
ElementHandle ammoDigits[2];
int powerUpKind = 0;

// A plain HUD piece at a fixed screen place (x, y), moved by the camera like every UI element.
GameObject* CreateHudPiece(float x, float y, float scaleX, float scaleY, int texture)
{
    GameObject* object = CreateObject(ObjectType::UIElement);
    if (!object)
        return nullptr;
    Transform* transform = object->Get<Transform>();
    transform->scale.x = scaleX;
    transform->scale.y = scaleY;
    transform->position.x = x + renderer.camera.position.x;
    transform->position.y = y + renderer.camera.position.y;
    if (UI* ui = object->Get<UI>())
        ui->offset = Vector(x, y, transform->position.z);
    object->textureId = texture;
    ShowDrawFlags(object);
    return object;
}

// A point with w 1, a scale with w 0, and the offset's w to match.
void SetHomogeneous(GameObject* object)
{
    if (!object)
        return;
    Transform* transform = object->Get<Transform>();
    transform->position.z = 1.0f;
    transform->scale.z = 0.0f;
    if (UI* ui = object->Find<UI>())
        ui->offset.z = 1.0f;
}

Animation* AnimationOf(GameObject* object) { return object ? object->Find<Animation>() : nullptr; }

}  // namespace

void CreateHealthHud()
{
    const float halfWidth = renderer.width * 0.5f;
    const float halfHeight = renderer.height * 0.5f;
    healthFrame = CreateHudPiece(-(halfWidth - 8.0f * 80.0f * 0.5f), halfHeight - 2.0f * 80.0f * 0.5f, 8.0f, 2.0f, 65);

    for (int i = 0; i < kPipCount; ++i) {
        GameObject* pip = CreateHudPiece(47.5f * i - (halfWidth - 77.0f - 37.5f), halfHeight - 40.0f - 37.5f,
                                         0.75f, 0.75f, 64);
        healthPips[i] = pip;
        if (!pip)
            continue;
        auto animation = std::make_unique<Animation>(30.0f, 1280, 384, 128, 128);
        animation->SetLists(29);
        animation->currentAnimation = kWholePip;
        animation->currentFrame = 0;
        animation->finished = true;
        pip->AddComponent(std::move(animation));
    }

    overlayBaseScale[0] = static_cast<float>(renderer.width / 80);
    overlayBaseScale[1] = static_cast<float>(renderer.height / 70);
    damageOverlay = CreateHudPiece(0.0f, 0.0f, overlayBaseScale[0], overlayBaseScale[1], 129);
    if (damageOverlay)
        damageOverlay->layer = 4;
}

void CreatePowerUpHud()
{
    powerUpIcon = CreateHudPiece(-700.0f, -350.0f, 2.0f, 2.0f, 117);
    if (powerUpIcon) {
        SetHomogeneous(powerUpIcon);
        powerUpIcon->layer = 5;
        powerUpIcon->color.a = 1.0f;
        if (powerUpKind == 2)
            powerUpIcon->textureId = 119;
        else if (powerUpKind == 0 || PowerUpAmmo <= 0)
            powerUpIcon->color.a = 0.0f;
    }

    const float digitX[2] = {-670.0f, -650.0f};
    for (int i = 0; i < 2; ++i) {
        GameObject* digit = CreateHudPiece(digitX[i], -390.0f, 0.3f, 0.3f, 66);
        ammoDigits[i] = digit;
        if (!digit)
            continue;
        SetHomogeneous(digit);
        digit->layer = 5;
        auto animation = std::make_unique<Animation>(30.0f, AnimationSet::Still, 1024, 256);
        animation->currentFrame = kBlankDigit;
        digit->AddComponent(std::move(animation));
    }
}

void UpdateHealthHud()
{
    const int h = PlayerHealth;
    for (int i = 0; i < kPipCount && i < h; ++i) {
        Animation* animation = AnimationOf(healthPips[i]);
        if (animation && animation->currentAnimation == kBrokenPip) {
            animation->currentFrame = 0;
            animation->finished = true;
            animation->currentAnimation = kWholePip;
        }
    }
    for (int i = kPipCount - 1; i >= 0 && i >= h; --i) {
        Animation* animation = AnimationOf(healthPips[i]);
        if (animation && animation->currentAnimation == kWholePip)
            animation->finished = false;
    }
    if (damageOverlay) {
        // Health outside 0 to 10 would push the alpha past the draw pass's fade limits, which
        // destroy the object under the HUD's pointer.
        const float share = (h < 0 ? 0 : h > kPipCount ? kPipCount : h) / 10.0f;
        damageOverlay->color.a = 1.0f - share;
        if (Transform* transform = damageOverlay->Find<Transform>()) {
            transform->scale.x = overlayBaseScale[0] * (1.0f + share);
            transform->scale.y = overlayBaseScale[1] * (1.0f + share);
            transform->scale.z = 0.0f;
        }
    }
}

void UpdatePowerUpDigits()
{
    const int a = PowerUpAmmo;
    if (a == 0 && powerUpIcon)
        powerUpIcon->color.a = 0.0f;
    if (Animation* tens = AnimationOf(ammoDigits[0]))
        tens->currentFrame = a > 9 ? a / 10 : kBlankDigit;
    if (Animation* units = AnimationOf(ammoDigits[1]))
        units->currentFrame = a == 0 ? kBlankDigit : a % 10;
}

void SetPowerUpIcon(int kind)
{
    if (!powerUpIcon)
        return;
    switch (kind) {
    case 0:
        powerUpIcon->color.a = 0.0f;
        break;
    case 1:
        powerUpIcon->textureId = 117;
        powerUpIcon->color.a = 1.0f;
        break;
    case 2:
        powerUpIcon->textureId = 119;
        powerUpIcon->color.a = 1.0f;
        break;
    default:
        return;
    }
    powerUpKind = kind;
}

void ForgetHud()
{
    healthFrame = nullptr;
    for (ElementHandle& pip : healthPips)
        pip = nullptr;
    damageOverlay = nullptr;
    powerUpIcon = nullptr;
    ammoDigits[0] = nullptr;
    ammoDigits[1] = nullptr;
}

GameObject* HealthPip(int index) { return index >= 0 && index < kPipCount ? healthPips[index].Held() : nullptr; }
GameObject* HealthFrame() { return healthFrame; }
GameObject* DamageOverlay() { return damageOverlay; }
GameObject* PowerUpIcon() { return powerUpIcon; }
GameObject* AmmoDigit(int index) { return index >= 0 && index < 2 ? ammoDigits[index].Held() : nullptr; }
int PowerUpKind() { return powerUpKind; }
