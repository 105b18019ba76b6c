/*
 * Builds and refreshes the level's overlay: a framed row of ten health pips, a damage picture over
 * the screen, and a power-up icon with a two-digit ammo count. The create functions store their
 * pieces in the handles below, and the later calls change those pieces' look in place, skipping a
 * piece that is missing. The icon's alpha doubles as the record of whether a weapon is shown, and
 * the digits and their plate follow it. The weapon kind outlives the pieces, so a HUD built later
 * starts from the last one set.
 */
#include "ui/Hud.h"

#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "ui/UI.h"

namespace {

constexpr int kPipCount = 10;
constexpr int kWholePip = 8;  // animation 8 breaks the pip once, animation 0 is the broken pip
constexpr int kBrokenPip = 0;
constexpr int kBlankDigit = 10;
constexpr int kPlainWhite = TextureSlot::FlashWhite;  // a plain white picture, tinted
constexpr float kAmmoX = -640.0f, kAmmoY = -392.0f;   // the tens digit's centre
constexpr float kAmmoPlateAlpha = 0.85f;

ElementHandle healthFrame;
ElementHandle healthPips[kPipCount];
ElementHandle damageOverlay;
// The overlay's scale at health 0; UpdateHealthHud stretches it from here, up to double at full
// health.
float overlayBaseScale[2] = {0.0f, 0.0f};
ElementHandle powerUpIcon;
ElementHandle ammoDigits[2];
ElementHandle ammoPlate;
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
    // The offset keeps the place on screen without the camera's position, which is added only to
    // the starting position.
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

// Gives null both for a missing piece and for one without an animation, so callers need a single
// test.
Animation* AnimationOf(GameObject* object) { return object ? object->Find<Animation>() : nullptr; }

}  // namespace

void CreateHealthHud()
{
    const float halfWidth = renderer.width * 0.5f;
    const float halfHeight = renderer.height * 0.5f;
    // A scale of 1 is 80 units, so the frame is 640 by 160 and its centre lies 320 in from the
    // left edge and 80 below the top, which sets it flush in the corner.
    healthFrame = CreateHudPiece(-(halfWidth - 8.0f * 80.0f * 0.5f), halfHeight - 2.0f * 80.0f * 0.5f, 8.0f, 2.0f,
                                 TextureSlot::HudHealthFrame);

    for (int i = 0; i < kPipCount; ++i) {
        // Each pip is 60 units wide but they stand 47.5 apart, so neighbouring pictures overlap by
        // 12.5.
        GameObject* pip = CreateHudPiece(47.5f * i - (halfWidth - 77.0f - 37.5f), halfHeight - 40.0f - 37.5f, 0.75f,
                                         0.75f, TextureSlot::HudHealthPips);
        healthPips[i] = pip;
        if (!pip)
            continue;
        auto animation = std::make_unique<Animation>(30.0f, 1280, 384, 128, 128);
        animation->SetLists(29);
        // The pip is parked on the first frame of its breaking animation with finished set, so it
        // looks whole until UpdateHealthHud lets it run.
        animation->currentAnimation = kWholePip;
        animation->currentFrame = 0;
        animation->finished = true;
        pip->AddComponent(std::move(animation));
    }

    overlayBaseScale[0] = static_cast<float>(renderer.width / 80);
    overlayBaseScale[1] = static_cast<float>(renderer.height / 70);
    damageOverlay =
        CreateHudPiece(0.0f, 0.0f, overlayBaseScale[0], overlayBaseScale[1], TextureSlot::HudDamageVignette);
    if (damageOverlay)
        damageOverlay->layer = 4;
}

void CreatePowerUpHud(int ammo)
{
    powerUpIcon = CreateHudPiece(-700.0f, -350.0f, 2.0f, 2.0f, TextureSlot::PickupSingleShot);
    if (powerUpIcon) {
        SetHomogeneous(powerUpIcon);
        powerUpIcon->layer = 5;
        powerUpIcon->color.a = 1.0f;
        // The kind is the one kept from the last SetPowerUpIcon. A single shot needs no texture
        // change, as the icon was created with that picture.
        if (powerUpKind == PowerUp::SpreadShot)
            powerUpIcon->textureId = TextureSlot::PickupSpreadShot;
        else if (powerUpKind == PowerUp::None || ammo <= 0)
            powerUpIcon->color.a = 0.0f;
    }

    // The ammo count on a dark plate of its own over the icon's lower right, its digits 48 units tall.
    ammoPlate = CreateHudPiece(kAmmoX + 20.0f, kAmmoY, 112.0f / 80.0f, 64.0f / 80.0f, kPlainWhite);
    if (ammoPlate) {
        SetHomogeneous(ammoPlate);
        ammoPlate->layer = 5;
        // Alpha 0 hides the plate until UpdatePowerUpDigits finds a weapon with ammo.
        ammoPlate->color = {0.055f, 0.08f, 0.125f, 0.0f};
    }
    for (int i = 0; i < 2; ++i) {
        // The units digit stands 40 units right of the tens, and the plate's centre lies midway
        // between them.
        GameObject* digit = CreateHudPiece(kAmmoX + 40.0f * i, kAmmoY, 0.6f, 0.6f, TextureSlot::DigitsSheet);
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

// Safe to repeat each frame, because a pip's current animation tells whether it still has to
// change. Pips with an index below health are to be whole and the rest broken: health 7 keeps 0 to
// 6 and breaks 7 to 9.
void UpdateHealthHud(int health)
{
    const int h = health;
    for (int i = 0; i < kPipCount && i < h; ++i) {
        Animation* animation = AnimationOf(healthPips[i]);
        if (animation && animation->currentAnimation == kBrokenPip) {
            animation->currentFrame = 0;
            animation->finished = true;
            animation->currentAnimation = kWholePip;
        }
    }
    // Clearing finished lets the parked animation play. A pip already on the broken animation
    // fails the test and is left alone.
    for (int i = kPipCount - 1; i >= 0 && i >= h; --i) {
        Animation* animation = AnimationOf(healthPips[i]);
        if (animation && animation->currentAnimation == kWholePip)
            animation->finished = false;
    }
    if (damageOverlay) {
        // Health outside 0 to 10 would push the alpha past the draw pass's fade limits, which
        // destroy the object under the HUD's pointer.
        const float share = (h < 0 ? 0 : h > kPipCount ? kPipCount : h) / 10.0f;
        // Health 3 gives a share of 0.3, so alpha 0.7 and 1.3 times the base scale; full health
        // gives alpha 0 and twice the base, so the picture closes in as it darkens.
        damageOverlay->color.a = 1.0f - share;
        if (Transform* transform = damageOverlay->Find<Transform>()) {
            transform->scale.x = overlayBaseScale[0] * (1.0f + share);
            transform->scale.y = overlayBaseScale[1] * (1.0f + share);
            transform->scale.z = 0.0f;
        }
    }
}

void UpdatePowerUpDigits(int ammo)
{
    const int a = ammo;
    // Running out hides the icon but leaves powerUpKind as it was; SetPowerUpIcon is what shows
    // the icon again.
    if (a == 0 && powerUpIcon)
        powerUpIcon->color.a = 0.0f;
    // The count belongs to the weapon its icon shows: ammo without a weapon to fire it (the autopilot's
    // shots leave some) shows nothing, so digits never stand beside an empty place.
    const bool armed = a > 0 && powerUpIcon && powerUpIcon->color.a > 0.0f;
    // A frame number is the digit itself: 37 gives frames 3 and 7, while 5 gives a blank and 5,
    // with no leading zero. Two digits can show counts up to 99.
    if (Animation* tens = AnimationOf(ammoDigits[0]))
        tens->currentFrame = armed && a > 9 ? a / 10 : kBlankDigit;
    if (Animation* units = AnimationOf(ammoDigits[1]))
        units->currentFrame = armed ? a % 10 : kBlankDigit;
    if (ammoPlate)
        ammoPlate->color.a = armed ? kAmmoPlateAlpha : 0.0f;
}

void SetPowerUpIcon(int kind)
{
    if (!powerUpIcon)
        return;
    switch (kind) {
    case PowerUp::None: powerUpIcon->color.a = 0.0f; break;
    case PowerUp::SingleShot:
        powerUpIcon->textureId = TextureSlot::PickupSingleShot;
        powerUpIcon->color.a = 1.0f;
        break;
    case PowerUp::SpreadShot:
        powerUpIcon->textureId = TextureSlot::PickupSpreadShot;
        powerUpIcon->color.a = 1.0f;
        break;
    // An unknown kind leaves before the assignment below, so powerUpKind keeps its last valid
    // value.
    default: return;
    }
    powerUpKind = kind;
}

// Lets go of the pieces without destroying them. powerUpKind is kept on purpose for the next
// CreatePowerUpHud.
void ForgetHud()
{
    healthFrame = nullptr;
    for (ElementHandle& pip : healthPips)
        pip = nullptr;
    damageOverlay = nullptr;
    powerUpIcon = nullptr;
    ammoDigits[0] = nullptr;
    ammoDigits[1] = nullptr;
    ammoPlate = nullptr;
}

GameObject* HealthPip(int index) { return index >= 0 && index < kPipCount ? healthPips[index].Held() : nullptr; }
GameObject* HealthFrame() { return healthFrame; }
GameObject* DamageOverlay() { return damageOverlay; }
GameObject* PowerUpIcon() { return powerUpIcon; }
GameObject* AmmoDigit(int index) { return index >= 0 && index < 2 ? ammoDigits[index].Held() : nullptr; }
GameObject* AmmoPlate() { return ammoPlate; }
int PowerUpKind() { return powerUpKind; }
