/*
 * Moves, aims, arms, hurts and heals the knight. LevelFrame calls the steps in order:
 * PlayerAutopilotStep may choose a velocity, PlayerControlStep turns input into attacks and
 * walking, and PlayerUpdate handles aim, timers, regeneration and death. DamagePlayer only lowers
 * the health and sets the hurt lock; PlayerUpdate draws the consequences. The timers and the pad's
 * aim live in static storage and outlast a level, so ResetPlayerState has to run at each level
 * start.
 */
#include "gameplay/Player.h"

#include <cmath>
#include <cstdlib>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/FrameClock.h"
#include "framework/Gamepad.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/Effects.h"
#include "gameplay/Hits.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/Collision.h"
#include "render/Animation.h"
#include "ui/Hud.h"

// Set by DamagePlayer and cleared by PlayerUpdate half a second later; hits in between are
// ignored.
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
// The right stick's last direction outside its dead zone; unset until the stick is first pushed.
bool padAimSet = false;
float padAimX = 0.0f;
float padAimY = 1.0f;

float FrameSeconds() { return static_cast<float>(renderer.frameTimeMs * 0.001); }

// Always goes back to the first frame, so restarting an animation that is already playing would
// hold it there; DamagePlayer therefore checks for Hurt first.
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
    const Vector aim = AimPoint();
    float x = aim.x - player.position.x;
    float y = aim.y - player.position.y;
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
    // The turned point is (25 cos + 25 sin, 25 sin - 25 cos). A shot to the right starts at (25,
    // -25) from the knight and a shot straight up at (25, 25), on his right-hand side both times.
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
    CreateVfx(bullet, TextureSlot::VfxPlayerMuzzleFlash, 1.0f, 6, 10, 5120, 512);
    if (Sound* sound = bullet->Find<Sound>())
        sound->Play_Sound();
}

void CreateDeathOverlay()
{
    GameObject* overlay = CreateObject(ObjectType::BGO);
    if (!overlay)
        return;
    overlay->GetComponent(ComponentType::UI);
    // Starts transparent; PlayerUpdate later reads this alpha to decide when to leave the level.
    overlay->color.a = 0.0f;
    overlay->layer = 5;
    overlay->textureId = TextureSlot::Black;
    if (Transform* transform = overlay->Find<Transform>())
        transform->scale = Vector(200.0f, 110.25f, 0.0f);
    DeathOverlayObject = overlay;
}

void SwingPlayerSword(Animation& animation)
{
    CreateObject(ObjectType::Sword);
    SetAnimation(animation, CharacterAnimation::Sword);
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

// DeathOverlayObject is only dropped here, not freed; CommonInitialize calls this after BeginLevel
// has cleared the pool. Without the reset, a level left during a hurt lock would hand the lock on
// to the next one.
void ResetPlayerState()
{
    PlayerHurtLock = false;
    PlayerFrozen = false;
    hurtTimer = 0.0f;
    regenerationTimer = 0.0f;
    autopilotTimer = 0.0f;
    autopilotChoice = -1;
    autopilotShots = 0;
    padAimSet = false;
    DeathOverlayObject = nullptr;
}

Vector AimPoint()
{
    const Transform* player = PlayerTransform();
    if (!PadInCharge() || !player)
        return renderer.mouseWorld;
    float x = padAimX;
    float y = padAimY;
    // Rotation 0 faces up, (0, 1), and a rotation of minus a quarter turn faces right, (1, 0),
    // which matches the angle PlayerUpdate stores.
    if (!padAimSet) {
        // Until the stick is pushed the knight keeps facing where he faced; his up axis is his front.
        x = -std::sin(player->rotation);
        y = std::cos(player->rotation);
    }
    return Vector(player->position.x + kPadAimReach * x, player->position.y + kPadAimReach * y, renderer.mouseWorld.z);
}

void PlayerAutopilotStep()
{
    if (!PlayerAutopilot)
        return;
    Animation* anim = PlayerAnimation();
    Collision* collision = PlayerCollision();
    if (!anim || !collision)
        return;
    // Draws one of six actions about four times a second and keeps applying it until the next
    // draw. Each draw also refills the three shots that action 1 may use.
    autopilotTimer += FrameSeconds();
    if (autopilotTimer > 0.25f) {
        autopilotTimer = 0.0f;
        autopilotChoice = std::rand() % 6;
        autopilotShots = 3;
    }
    if (autopilotChoice >= 2 && autopilotChoice <= 5)
        SetAnimation(*anim, CharacterAnimation::Walk);
    switch (autopilotChoice) {
    case 0:
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        if (anim->currentAnimation != CharacterAnimation::Sword && anim->currentAnimation != CharacterAnimation::Death)
            SwingPlayerSword(*anim);
        break;
    case 1:
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        while (autopilotShots > 0) {
            // Each shot is given its own round first, which UsePowerUp takes away again when it
            // fires, so the autopilot does not depend on collected ammunition.
            ++PowerUpAmmo;
            --autopilotShots;
            UsePowerUp(anim);
        }
        break;
    // The walking actions set one axis and leave the other as it was, so a draw of 2 followed by 4
    // gives a diagonal walk.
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
    // A dying knight is stopped here, before any input is read, so he can neither attack nor leave
    // the death animation.
    if (anim->currentAnimation == CharacterAnimation::Death) {
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        return;
    }
    if (currentState != StateId::Editor) {
        // Space and Enter are the keyboard's sword and power-up, for a player without a mouse.
        const bool swing = MouseReleased(0) || KeyPressed(SDLK_SPACE) || PadPressed(SDL_CONTROLLER_BUTTON_A) ||
                           PadTriggerPressed(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        const bool fire = MouseReleased(1) || KeyPressed(SDLK_RETURN) || KeyPressed(SDLK_KP_ENTER) ||
                          PadPressed(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ||
                          PadTriggerPressed(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        if (swing && anim->currentAnimation != CharacterAnimation::Sword)
            SwingPlayerSword(*anim);
        if (fire)
            UsePowerUp(anim);
    }
    using namespace CharacterAnimation;
    // Read only now, because the swing or shot above may have just changed it. The idle pose is
    // for a knight who stands still and is not in the middle of an attack, a hurt or his death.
    const int a = anim->currentAnimation;
    if (collision->velocity.x == 0.0f && collision->velocity.y == 0.0f && a != Sword && a != Shot && a != Hurt &&
        a != Death)
        SetAnimation(*anim, Idle);
    // Comes after the attack keys, so the freeze stops walking only.
    if (PlayerFrozen) {
        collision->velocity = Vector(0.0f, 0.0f, 0.0f);
        return;
    }
    if (PlayerAutopilot || anim->currentAnimation == CharacterAnimation::Death)
        return;

    // W wins over S and A over D; diagonals are faster on purpose.
    float vy = KeyHeld(SDLK_w) ? kWalkSpeed : KeyHeld(SDLK_s) ? -kWalkSpeed : 0.0f;
    float vx = KeyHeld(SDLK_a) ? -kWalkSpeed : KeyHeld(SDLK_d) ? kWalkSpeed : 0.0f;
    // The left stick fills an axis the keys leave free, its speed in proportion to its push.
    const StickPosition stick = PadStick(0);
    // Half a push gives 250. Keys W and D together give (500, 500), a speed of about 707.
    if (vx == 0.0f)
        vx = stick.x * kWalkSpeed;
    if (vy == 0.0f)
        vy = stick.y * kWalkSpeed;
    collision->velocity.x = vx;
    collision->velocity.y = vy;
    // Read again, since the idle pose may have been set further up; walking must not cut short a
    // swing, a shot or a hurt.
    const int b = anim->currentAnimation;
    if ((vx != 0.0f || vy != 0.0f) && b != Walk && b != Sword && b != Shot && b != Hurt)
        SetAnimation(*anim, Walk);
}

void PlayerUpdate()
{
    Transform* player = PlayerTransform();
    if (!player)
        return;
    // Keeps the regeneration ring on the knight while he walks.
    if (RingBurst)
        if (Transform* ring = RingBurst->Find<Transform>())
            ring->position = player->position;

    StickPosition stick = PadStick(1);
    // The arrow keys aim like the right stick, in eight directions; the editor pans its view with them.
    if (currentState != StateId::Editor) {
        const float kx = (KeyHeld(SDLK_RIGHT) ? 1.0f : 0.0f) - (KeyHeld(SDLK_LEFT) ? 1.0f : 0.0f);
        const float ky = (KeyHeld(SDLK_UP) ? 1.0f : 0.0f) - (KeyHeld(SDLK_DOWN) ? 1.0f : 0.0f);
        // Opposite arrow keys cancel out to zero and leave the stick in charge. Otherwise the keys
        // replace the stick, and GivePadCharge makes AimPoint use this direction instead of the
        // mouse.
        if (kx != 0.0f || ky != 0.0f) {
            stick = StickPosition{kx, ky};
            GivePadCharge();
        }
    }
    if (stick.x != 0.0f || stick.y != 0.0f) {
        const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
        // Only the direction is stored, so Right and Up together give about (0.71, 0.71). It is
        // kept when the stick is let go, and the knight goes on facing that way.
        padAimX = stick.x / length;
        padAimY = stick.y / length;
        padAimSet = true;
    }
    const Vector target = AimPoint();
    // atan2 measures from the right and the sprite faces up at rotation 0, hence the quarter turn
    // taken off below. A target straight down gives -1.57, then 4.71, then a rotation of 3.14. The
    // stick was read first so that this uses the current frame's aim.
    float aim = std::atan2(target.y - player->position.y, target.x - player->position.x);
    if (aim < 0.0f)
        aim += 6.28318f;
    aim -= 1.570795f;
    if (!PlayerDead)
        player->rotation = aim;

    const float dt = FrameSeconds();
    if (PlayerHurtLock) {
        hurtTimer += dt;
        // Flips between visible and invisible every frame to blink; the end of the lock sets the
        // alpha back to 1, whichever half the blink was in.
        if (PlayerHealth > 0)
            PlayerObject->color.a = PlayerObject->color.a == 1.0f ? 0.0f : 1.0f;
        if (hurtTimer > 0.5f) {
            PlayerHurtLock = false;
            hurtTimer = 0.0f;
            PlayerObject->color.a = 1.0f;
        }
    }

    regenerationTimer += dt;
    // One point for every four seconds without a hit, as DamagePlayer restarts the timer. At full
    // health the sound and ring are left out, and the added point is removed by the clamp at the
    // end: 10 becomes 11 and then 10 again.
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
        // Holding the timer at zero keeps a dead knight from regenerating back to life.
        regenerationTimer = 0.0f;
        PlayerHealth = 0;
        if (!PlayerDead) {
            slowMotionTimer = 10.0f;
            if (Animation* anim = PlayerAnimation())
                SetAnimation(*anim, CharacterAnimation::Death);
            // Lets the death sequence run once, although health stays at 0 on the frames that
            // follow.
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
    // The level is left only when the overlay is nearly opaque, so the death animation can be seen
    // first.
    if (PlayerDead && DeathOverlayObject && DeathOverlayObject->color.a > 0.9f)
        nextState = StateId::Death;

    if (PlayerHealth > kMaxHealth)
        PlayerHealth = kMaxHealth;
}

void DamagePlayer(int amount)
{
    // A dead, invulnerable or just hurt knight takes nothing, so several contacts in one frame
    // cost health once.
    if (PlayerDead || PlayerInvulnerable || PlayerHurtLock)
        return;
    Vector at;
    if (!PlayerPosition(at))
        return;
    BurstAt(HurtSparks, at.x, at.y);
    // This may go below zero for a moment; PlayerUpdate brings it back to 0 and starts the death.
    PlayerHealth -= amount;
    PlayerHurtLock = true;
    regenerationTimer = 0.0f;
    if (Sound* sound = PlayerSound())
        sound->Play_Sound("event:/SFX/KnightDamaged", false);
    if (Animation* anim = PlayerAnimation())
        if (anim->currentAnimation != CharacterAnimation::Hurt)
            SetAnimation(*anim, CharacterAnimation::Hurt);
}

void UsePowerUp(Animation* animation)
{
    // No shot during a swing or the death animation. A null animation passes this test and fires
    // without a change of pose.
    if (animation && (animation->currentAnimation == CharacterAnimation::Sword ||
                      animation->currentAnimation == CharacterAnimation::Death))
        return;
    if (PowerUpWeapon != PowerUp::None && PowerUpAmmo > 0) {
        // The round is taken before the shot, so the last one still fires and the next call finds
        // 0 and clears the icon.
        --PowerUpAmmo;
        if (PowerUpWeapon == PowerUp::SpreadShot)
            FireSpreadShot();
        else
            FireSingleShot();
        if (animation)
            SetAnimation(*animation, CharacterAnimation::Shot);
    } else {
        SetPowerUpIcon(PowerUp::None);
    }
}

void FireSingleShot()
{
    const Transform* player = PlayerTransform();
    if (!player)
        return;
    const Vector v = AimDirection(*player);
    // The single shot also follows the height difference between the aim point and the knight; the
    // spread shot flies level with dz = 0.
    GameObject* bullet = LaunchPlayerBullet(*player, v.x, v.y, AimPoint().z - player->position.z);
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
        // In radians: the steps are 15, 9, 3, -3 and -9 degrees, and the lines below turn the aim
        // by each of them. Aiming right, (1, 0), the first bullet flies along about (0.97, 0.26).
        const double angle = 0.26179938750000004 - i * 0.10471975500000001;
        const float c = static_cast<float>(std::cos(angle));
        const float s = static_cast<float>(std::sin(angle));
        const float dx = v.x * c - v.y * s;
        const float dy = v.x * s + v.y * c;
        if (GameObject* bullet = LaunchPlayerBullet(*player, dx, dy, 0.0f))
            last = bullet;
    }
    // One flash and one sound for the whole fan, on the last bullet that could be made; with none,
    // last is null and nothing happens.
    MuzzleFlashAndSound(last);
}
