#include "gameplay/Player.h"

#include <cmath>
#include <cstdlib>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/FrameClock.h"
#include "framework/GameGlobals.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/Effects.h"
#include "gameplay/Hits.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/Collision.h"
#include "render/Animation.h"
#include "ui/Hud.h"

bool PlayerHurtLock = false;
bool PlayerFrozen = false;

namespace {

constexpr int kMaxHealth = 10;
constexpr float kWalkSpeed = 500.0f;

float hurtTimer = 0.0f;
float regenerationTimer = 0.0f;
float autopilotTimer = 0.0f;
int autopilotChoice = -1;  // nothing until the first draw
int autopilotShots = 0;

float FrameSeconds() { return static_cast<float>(renderer.frameTimeMs * 0.001); }

void SetAnimation(Animation& animation, int index)
{
    animation.currentAnimation = index;
    animation.currentFrame = 0;
}

Sound* PlayerSound() { return PlayerObject ? PlayerObject->Find<Sound>() : nullptr; }

Collision* PlayerCollision() { return PlayerObject ? PlayerObject->Find<Collision>() : nullptr; }

// The unit vector from the player to the mouse (zero when the mouse is on him), and its angle.
Vector AimDirection(const Transform& player)
{
    float x = renderer.mouseWorld.x - player.position.x;
    float y = renderer.mouseWorld.y - player.position.y;
    const float length = std::sqrt(x * x + y * y);
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
    return Vector(x, y, 0.0f);
}

// A bullet from the knight's right hand, the local point (25, -25) turned by the flight direction.
GameObject* LaunchPlayerBullet(const Transform& player, float dx, float dy, float dz)
{
    GameObject* bullet = CreateObject(ObjectType::Bullet);
    if (!bullet)
        return nullptr;
    const float theta = std::atan2(dy, dx);
    const float sx = player.position.x + 25.0f * std::cos(theta) + 25.0f * std::sin(theta);
    const float sy = player.position.y + 25.0f * std::sin(theta) - 25.0f * std::cos(theta);
    LaunchProjectile(bullet, 2000.0f, sx, sy, 1.0f, dx, dy, dz);
    return bullet;
}

void MuzzleFlashAndSound(GameObject* bullet)
{
    if (!bullet)
        return;
    CreateVfx(bullet, 58, 1.0f, 6, 10, 5120, 512);
    if (Sound* sound = bullet->Find<Sound>())
        sound->Play_Sound();
}

void CreateDeathOverlay()
{
    GameObject* overlay = CreateObject(ObjectType::BGO);
    if (!overlay)
        return;
    overlay->GetComponent(ComponentType::UI);
    overlay->color.a = 0.0f;
    overlay->layer = 5;
    overlay->textureId = 151;
    if (Transform* transform = overlay->Find<Transform>())
        transform->scale = Vector(200.0f, 110.25f, 0.0f);
    DeathOverlayObject = overlay;
}

void SwingPlayerSword(Animation& animation)
{
    CreateObject(ObjectType::Sword);
    SetAnimation(animation, 3);
}

}  // namespace

Transform* PlayerTransform() { return PlayerObject ? PlayerObject->Find<Transform>() : nullptr; }

Animation* PlayerAnimation() { return PlayerObject ? PlayerObject->Find<Animation>() : nullptr; }

bool PlayerPosition(Vector& out)
{
    const Transform* transform = PlayerTransform();
    if (!transform)
        return false;
    out = transform->position;
    return true;
}

void ResetPlayerState()
{
    PlayerHurtLock = false;
    PlayerFrozen = false;
    hurtTimer = 0.0f;
    regenerationTimer = 0.0f;
    autopilotTimer = 0.0f;
    autopilotChoice = -1;
    autopilotShots = 0;
    DeathOverlayObject = nullptr;
}

void PlayerAutopilotStep()
{
    if (!PlayerAutopilot)
        return;
    Animation* anim = PlayerAnimation();
    Collision* collision = PlayerCollision();
    if (!anim || !collision)
        return;
    autopilotTimer += FrameSeconds();
    if (autopilotTimer > 0.25f) {
        autopilotTimer = 0.0f;
        autopilotChoice = std::rand() % 6;
        autopilotShots = 3;
    }
    if (autopilotChoice >= 2 && autopilotChoice <= 5)
        SetAnimation(*anim, 1);
    switch (autopilotChoice) {
    case 0:
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        if (anim->currentAnimation != 3 && anim->currentAnimation != 7)
            SwingPlayerSword(*anim);
        break;
    case 1:
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        while (autopilotShots > 0) {
            ++PowerUpAmmo;
            --autopilotShots;
            UsePowerUp(anim);
        }
        break;
    case 2: collision->velocity.x = kWalkSpeed; break;
    case 3: collision->velocity.x = -kWalkSpeed; break;
    case 4: collision->velocity.y = kWalkSpeed; break;
    case 5: collision->velocity.y = -kWalkSpeed; break;
    default: break;
    }
}

void PlayerControlStep()
{
    Animation* anim = PlayerAnimation();
    Collision* collision = PlayerCollision();
    if (!anim || !collision)
        return;
    if (anim->currentAnimation == 7) {
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        return;
    }
    if (currentState != StateId::Editor) {
        if (MouseReleased(0) && anim->currentAnimation != 3)
            SwingPlayerSword(*anim);
        if (MouseReleased(1))
            UsePowerUp(anim);
    }
    const int a = anim->currentAnimation;
    if (collision->velocity.x == 0.0f && collision->velocity.y == 0.0f && a != 3 && a != 5 && a != 6 && a != 7)
        SetAnimation(*anim, 0);
    if (PlayerFrozen) {
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        return;
    }
    if (PlayerAutopilot || anim->currentAnimation == 7)
        return;

    // W wins over S and A over D; diagonals are faster on purpose.
    const float vy = KeyHeld(SDLK_w) ? kWalkSpeed : KeyHeld(SDLK_s) ? -kWalkSpeed : 0.0f;
    const float vx = KeyHeld(SDLK_a) ? -kWalkSpeed : KeyHeld(SDLK_d) ? kWalkSpeed : 0.0f;
    collision->velocity.x = vx;
    collision->velocity.y = vy;
    const int b = anim->currentAnimation;
    if ((vx != 0.0f || vy != 0.0f) && b != 1 && b != 3 && b != 5 && b != 6)
        SetAnimation(*anim, 1);
}

void PlayerUpdate()
{
    Transform* player = PlayerTransform();
    if (!player)
        return;
    if (RingBurst)
        if (Transform* ring = RingBurst->Find<Transform>())
            ring->position = player->position;

    float aim = std::atan2(renderer.mouseWorld.y - player->position.y, renderer.mouseWorld.x - player->position.x);
    if (aim < 0.0f)
        aim += 6.28318f;
    aim -= 1.570795f;
    if (!PlayerDead)
        player->rotation = aim;

    const float dt = FrameSeconds();
    if (PlayerHurtLock) {
        hurtTimer += dt;
        if (PlayerHealth > 0)
            PlayerObject->color.a = PlayerObject->color.a == 1.0f ? 0.0f : 1.0f;
        if (hurtTimer > 0.5f) {
            PlayerHurtLock = false;
            hurtTimer = 0.0f;
            PlayerObject->color.a = 1.0f;
        }
    }

    regenerationTimer += dt;
    if (regenerationTimer > 4.0f) {
        regenerationTimer = 0.0f;
        if (PlayerHealth < kMaxHealth) {
            if (Sound* sound = PlayerSound())
                sound->Play_Sound("event:/SFX/Tablet_On", false);
            StartEffect(RingBurst);
        }
        ++PlayerHealth;
    }

    if (PlayerHealth <= 0) {
        regenerationTimer = 0.0f;
        PlayerHealth = 0;
        if (!PlayerDead) {
            slowMotionTimer = 10.0f;
            if (Animation* anim = PlayerAnimation())
                SetAnimation(*anim, 7);
            PlayerDead = true;
            CreateDeathOverlay();
            // The death animation starts the overlay's fade near its end, in the draw pass.
            if (Animation* anim = PlayerAnimation())
                anim->deathOverlay = DeathOverlayObject;
            MusicSound.Stop_Sound();
            if (Sound* sound = PlayerSound()) {
                sound->Load_Sound("event:/SFX/DeathAnim");
                sound->Play_Sound("event:/SFX/DeathAnim", false);
            }
        }
    }
    if (PlayerDead && DeathOverlayObject && DeathOverlayObject->color.a > 0.9f)
        nextState = StateId::Death;

    if (PlayerHealth > kMaxHealth)
        PlayerHealth = kMaxHealth;
}

void DamagePlayer(int amount)
{
    if (PlayerDead || PlayerInvulnerable || PlayerHurtLock)
        return;
    Vector at;
    if (!PlayerPosition(at))
        return;
    BurstAt(HurtSparks, at.x, at.y);
    PlayerHealth -= amount;
    PlayerHurtLock = true;
    regenerationTimer = 0.0f;
    if (Sound* sound = PlayerSound())
        sound->Play_Sound("event:/SFX/KnightDamaged", false);
    if (Animation* anim = PlayerAnimation())
        if (anim->currentAnimation != 6)
            SetAnimation(*anim, 6);
}

void UsePowerUp(Animation* animation)
{
    if (animation && (animation->currentAnimation == 3 || animation->currentAnimation == 7))
        return;
    if (PowerUpWeapon != PowerUp::None && PowerUpAmmo > 0) {
        --PowerUpAmmo;
        if (PowerUpWeapon == PowerUp::SpreadShot)
            FireSpreadShot();
        else
            FireSingleShot();
        if (animation)
            SetAnimation(*animation, 5);
    } else {
        SetPowerUpIcon(0);
    }
}

void FireSingleShot()
{
    const Transform* player = PlayerTransform();
    if (!player)
        return;
    const Vector v = AimDirection(*player);
    GameObject* bullet = LaunchPlayerBullet(*player, v.x, v.y, renderer.mouseWorld.z - player->position.z);
    MuzzleFlashAndSound(bullet);
}

void FireSpreadShot()
{
    const Transform* player = PlayerTransform();
    if (!player)
        return;
    const Vector v = AimDirection(*player);
    GameObject* last = nullptr;
    // A fan of five, 15 degrees left of the mouse to 9 right, 6 degrees apart.
    for (int i = 0; i < 5; ++i) {
        const double angle = 0.26179938750000004 - i * 0.10471975500000001;
        const float c = static_cast<float>(std::cos(angle));
        const float s = static_cast<float>(std::sin(angle));
        const float dx = v.x * c - v.y * s;
        const float dy = v.x * s + v.y * c;
        if (GameObject* bullet = LaunchPlayerBullet(*player, dx, dy, 0.0f))
            last = bullet;
    }
    MuzzleFlashAndSound(last);
}
