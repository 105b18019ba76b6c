/*
 * Starts, steps and frees the five level states from a small set of level records. Every
 * Initialize goes through CommonInitialize, whose first step is BeginLevel, and then adds its own
 * exit or guardian. Every Update runs LevelFrame and then the level's own way out: walking past an
 * exit marker (UpdateLevelExit) or into a portal (FinishEnding), both of which hand over by
 * setting nextState. CurrentLevel carries the progress between these steps. It holds plain
 * pointers to pooled objects, so BeginLevel and EndLevel reset it whenever they clear the pool.
 */
#include "gameplay/LevelStates.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/ContentPath.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/AI.h"
#include "gameplay/Boss.h"
#include "gameplay/Effects.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "gameplay/Sentinel.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/Collision.h"
#include "physics/WorldQueries.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "ui/Hud.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/ScoreDisplay.h"
#include "ui/UI.h"

LevelProgress CurrentLevel;

namespace {

const char* const kTechTrack = "event:/Music/TechTrack";
const char* const kBossMusic = "event:/Music/Boss";
const char* const kAreaClear = "event:/SFX/Area_Clear";

constexpr int kBlackTexture = TextureSlot::Black;
constexpr int kBossTypeId = 15;
constexpr int kBossGroup = 10;
constexpr float kPortalReach = 80.0f;
// Seconds between the ending's trigger (the quota in the final hall, BossDead in the arena) and
// the first test of whether the knight has reached the portal.
constexpr float kEndingWait = 2.0f;
// Above 1, so the state change comes a little after the overlay is opaque. The ending therefore
// relies on the overlay's alpha being allowed to rise past 1.0.
constexpr float kOverlayDoneAlpha = 1.2f;
// The pause menu sits low enough that its top button clears the HUD along the top of the screen.
constexpr float kPauseMenuShift = 80.0f;

// While this is set, each BeginLevel seeds with levelSeed again, so repeated starts draw the same
// std::rand sequence until UseClockLevelSeed clears it.
bool fixedSeed = false;
unsigned levelSeed = 0;

// One record per level, read by CommonInitialize and GameLevelNavMesh. The strings must not be
// null, since GameLevelNavMesh reads the first character of navMesh to see whether it is empty.
// The title card is not part of the common start; each Initialize shows its own.
struct LevelInfo {
    const char* levelFile;
    const char* navMesh;  // empty: the level has none
    const char* music;
    // Kills that open the exit or, in the final hall, the portal. With 0, as in the tutorial,
    // UpdateLevelExit finds the quota met on its first step.
    int killQuota;
    int spawnCount;
    int titleCard;
};

const LevelInfo kTutorial{"../Quorlin/json files/tutoriallevel.json", "", kTechTrack, 0, 0, TextureSlot::TitleTutorial};
const LevelInfo kSimpleHallway{"../Quorlin/json files/simplehallway.json",
                               "../Quorlin/json files/simplehallway_navmesh.txt",
                               kTechTrack,
                               10,
                               0,
                               TextureSlot::TitleSimpleHallway};
const LevelInfo kReception{"../Quorlin/json files/reception.json",
                           "../Quorlin/json files/reception_navmesh.txt",
                           kTechTrack,
                           30,
                           0,
                           TextureSlot::TitleReception};
const LevelInfo kFinalHall{"../Quorlin/json files/finalHall.json",
                           "../Quorlin/json files/navmesh_hallway.txt",
                           kTechTrack,
                           5,
                           1,
                           TextureSlot::TitleFinalHall};
const LevelInfo kBossArena{"../Quorlin/json files/bosslevel.json", "", kBossMusic, 0, 0, TextureSlot::TitleBossArena};

}  // namespace

// Compares the end of each level path with "/" plus the given name. The slash makes it match whole
// file names only: "reception.json" finds the reception, but "level.json" does not find
// "tutoriallevel.json". A level whose navMesh is empty never matches and so ends in the empty
// result.
std::string GameLevelNavMesh(const std::string& levelFileName)
{
    for (const LevelInfo* info : {&kTutorial, &kSimpleHallway, &kReception, &kFinalHall, &kBossArena}) {
        const std::string file = info->levelFile;
        // The size test keeps the unsigned subtraction in the next condition from wrapping around
        // when the name is longer than the path.
        if (*info->navMesh && file.size() >= levelFileName.size() + 1 &&
            file.compare(file.size() - levelFileName.size() - 1, std::string::npos, "/" + levelFileName) == 0)
            return ContentPath(info->navMesh);
    }
    return "";
}

namespace {

// Turns frameTimeMs into seconds, so 16 gives 0.016 and the ending's wait does not depend on the
// frame rate.
float FrameSecondsOfLevel() { return static_cast<float>(renderer.frameTimeMs * 0.001); }

Transform* TransformOf(GameObject* object) { return object ? object->Find<Transform>() : nullptr; }

// A new object of the archetype with its look; its Transform (when it has one) is returned through out.
// Null (and transform null) when the pool is full.
GameObject* MakeObject(int archetype, int layer, int textureId, Transform*& transform)
{
    GameObject* object = CreateObject(archetype);
    // Cleared before the pool check, so a caller that reuses one variable for two objects cannot
    // change the first by mistake when the second could not be made.
    transform = nullptr;
    if (!object)
        return nullptr;
    object->layer = layer;
    object->textureId = textureId;
    transform = object->Find<Transform>();
    return object;
}

// A screen-fixed element: the UI component keeps it at offset from the camera.
void PinToScreen(GameObject* object, const Vector& offset)
{
    if (!object)
        return;
    if (UI* ui = object->Get<UI>())
        ui->offset = offset;
}

// The start shared by all five levels. BeginLevel has to run first because it clears the pool,
// which would take a cursor, HUD or pause menu made earlier with it. Score and PowerUpAmmo are
// shown but not reset, so both carry over from the level before, while health starts at 10 and the
// kill count at 0.
void CommonInitialize(const LevelInfo& info, bool areaClearSound)
{
    BeginLevel(ContentPath(info.levelFile));
    SetLevelNavMesh(ContentPath(info.navMesh));

    MusicSound.Load_Sound(info.music);
    MusicSound.Play_Sound(info.music, true);
    if (areaClearSound)
        MusicSound.Load_Sound(kAreaClear);

    KillQuota = info.killQuota;
    KillCount = 0;
    SpawnCount = info.spawnCount;
    menuMode = false;
    gamePaused = false;
    CurrentLevel.areaCleared = false;
    CurrentLevel.pauseTransition = false;
    // A level left during an ending (a restart from the pause menu) must not hand on a frozen knight.
    ResetPlayerState();

    CreateCursor(CursorAnimation::Crosshair);
    CreateHealthHud();
    CreatePowerUpHud(PowerUpAmmo);
    CreatePauseMenu(0.0f, kPauseMenuShift);
    // LevelFrame shows the menu by flipping it, so the first flip has to find it hidden.
    HidePauseMenu();
    PlayerHealth = 10;
    CreateScoreDisplay(-105.0f, 340.0f, Score, true);
}

// The sentinel and the wizard start as plain enemies and get their own sounds, look and behaviour.
GameObject* MakeGuardian(const std::vector<const char*>& sounds, int textureId, int variant, float x, float y,
                         std::unique_ptr<AI_base> behaviour, int state)
{
    GameObject* guardian = CreateObject(ObjectType::Enemy);
    // The ending's fields are reset before the null check, so they start clean even when the pool
    // has no room for the guardian.
    CurrentLevel.endingStarted = false;
    CurrentLevel.portalStarted = false;
    CurrentLevel.endingTimer = 0.0f;
    CurrentLevel.endOverlay = nullptr;
    if (!guardian)
        return nullptr;
    if (Sound* sound = guardian->Find<Sound>()) {
        // The paths are copied out first, so that the loop does not walk the events container
        // while Unload_Sound works on the same Sound.
        std::vector<std::string> loaded;
        for (const auto& entry : sound->events)
            loaded.push_back(entry.first);
        for (const std::string& path : loaded)
            sound->Unload_Sound(path.c_str());
        for (const char* path : sounds)
            sound->Load_Sound(path);
    }
    if (Transform* transform = guardian->Find<Transform>()) {
        transform->position.x = x;
        transform->position.y = y;
    }
    guardian->textureId = textureId;
    if (Animation* animation = guardian->Find<Animation>()) {
        animation->SetVariant(variant);
        animation->currentAnimation = kLoopAnimation;
        animation->currentFrame = 0;
    }
    if (AI* ai = guardian->Get<AI>()) {
        // The behaviour is handed over here. When the guardian has no AI, the unique_ptr still
        // owns it and destroys it on return.
        ai->SetBehaviour(std::move(behaviour));
        ai->state = state;
    }
    // Changed only after CreateObject has built an ordinary enemy, so the guardian keeps the Enemy
    // archetype's components while its type tells it apart.
    guardian->typeId = kBossTypeId;
    if (Collision* collision = guardian->Get<Collision>()) {
        // SetMask is called through body, so the body must exist by then. FinalHallInitialize
        // counts on this as well when it sets the radius.
        collision->EnsureBody();
        collision->body->SetMask(kBossGroup);
    }
    return guardian;
}

// Makes the black sheet for the final darkening, fully transparent at first, and leaves the rest
// to its fade settings. endingStarted is set before the null check, so it is true even when the
// pool is full; endOverlay then stays null, which FinishEnding takes as nothing to wait for.
void MakeEndOverlay()
{
    Transform* transform = nullptr;
    GameObject* overlay = MakeObject(ObjectType::BGO, 5, kBlackTexture, transform);
    CurrentLevel.endingStarted = true;
    if (!overlay)
        return;
    overlay->color.a = 0.0f;
    overlay->fadeTime = 2.0f;
    overlay->fadeDelay = 1.0f;
    if (transform)
        transform->scale = Vector(200.0f, 110.25f, 0.0f);
    CurrentLevel.endOverlay = overlay;
}

// The walk into the portal once the ending has waited its two seconds: the overlay darkens the screen
// with the knight held still, then the next state.
void FinishEnding(GameObject* portal, int next)
{
    // The overlay pointer marks the stage. While it is null the knight's distance is tested; once
    // it is set, later calls only watch its alpha. With the portal at (700, 0), a knight at (640,
    // 50) is about 78 away and sets the ending off, while one at (620, 0) is exactly 80 away and
    // does not.
    if (!CurrentLevel.endOverlay) {
        Vector player;
        const Transform* at = TransformOf(portal);
        if (!at || !PlayerPosition(player))
            return;
        const float dx = player.x - at->position.x;
        const float dy = player.y - at->position.y;
        if (std::sqrt(dx * dx + dy * dy) >= kPortalReach)
            return;
        MakeEndOverlay();
        // PlayerControlStep zeroes the velocity while this is set, so the knight cannot walk on
        // during the darkening. It is released below in the same step that sets nextState.
        PlayerFrozen = true;
    }
    // Without an overlay (the pool is full) there is no darkening to wait for.
    if (!CurrentLevel.endOverlay || CurrentLevel.endOverlay->color.a > kOverlayDoneAlpha) {
        PlayerFrozen = false;
        nextState = next;
    }
}

// The quota's caption once, with the sound where the level plays one.
void AreaClearOnce(bool withSound)
{
    // areaCleared lets the caption through once, although the test runs every frame. Only fewer
    // kills than the quota hold it back, so a count that jumps past the quota still shows it.
    if (CurrentLevel.areaCleared || KillCount < KillQuota)
        return;
    CurrentLevel.areaCleared = true;
    ShowAreaClear();
    if (withSound)
        MusicSound.Play_Sound(kAreaClear, false);
}

}  // namespace

void SetLevelSeed(unsigned seed)
{
    fixedSeed = true;
    levelSeed = seed;
}

void UseClockLevelSeed() { fixedSeed = false; }

void BeginLevel(const std::string& levelPath)
{
    // Seeding comes before the world is built, so that random draws made during loading follow
    // from the seed too.
    std::srand(fixedSeed ? levelSeed : static_cast<unsigned>(std::time(nullptr)));
    ClearAllObjects();
    // The loader names the new player; an empty world has none, not the freed record of the last one.
    PlayerObject = nullptr;
    // The old record's pointers name objects the pool has just freed, so they are dropped before
    // anything can read them.
    CurrentLevel = LevelProgress{};
    // The stream is a temporary that only tests whether the file opens; it is gone again before
    // LoadLevel runs.
    if (std::ifstream(levelPath))
        TakeIntoPlay(LoadLevel(levelPath));
    else
        Log::Error("Level file %s cannot be opened; the level starts empty\n", levelPath.c_str());
    if (nextState != StateId::Editor)
        MakeBuiltinEffects();
    CurrentLevel.pauseTransition = false;
}

void SetLevelNavMesh(const std::string& navMeshPath)
{
    // A level without a mesh must not search paths over the walls of the level played before it.
    if (navMeshPath.empty())
        BuildLevelNavMesh({}, {});
    else
        LoadLevelNavMesh(navMeshPath);
}

// Runs one frame in a fixed order: cursor, audio and input, then the pause handling, the camera,
// the objects, the player and last the HUD. Cursor, audio and input come before the early returns,
// so they keep working while the game is paused, which the pause menu needs. Callers use the
// result to hold back their own level steps.
bool LevelFrame(float p, float q, float m, const Vector& offset)
{
    UpdateCursor();
    Audio_Update();
    if (InputUpdate())
        ApplyScoreKeys();
    if (windowInactive)
        return false;
    if (gamePaused) {
        // pauseTransition remembers that the pause has already been entered. Music, menu and
        // cursor are therefore switched on the first paused frame only, and later paused frames
        // just run the menus.
        if (!CurrentLevel.pauseTransition) {
            Audio_PauseMenu_Toggle(MusicSound.heldInstance);
            TogglePauseMenu();
            SetCursorAnimation(CursorAnimation::Pointer);
        }
        UpdateMenus();
        CurrentLevel.pauseTransition = true;
        return false;
    }
    // The first running frame after a pause: still set from the paused frames, the flag causes the
    // same toggles once more to undo them. The end of the frame clears it.
    if (CurrentLevel.pauseTransition) {
        TogglePauseMenu();
        Audio_PauseMenu_Toggle(MusicSound.heldInstance);
        SetCursorAnimation(CursorAnimation::Crosshair);
    }

    // Used when the level has no player, so that the camera still gets a defined position.
    Vector player(0.0f, 0.0f, 1.0f);
    if (const Transform* transform = PlayerTransform())
        player = transform->position;
    const Vector mouse = AimPoint();
    // A weighted sum, not an average. With weights 0.5, 0.2 and 0.3, an offset x of 0, the player
    // at x = 100 and the mouse at x = 200, the camera stands at 50 + 0 + 60 = 110, ahead of the
    // player towards the mouse.
    renderer.camera.position = player * p + offset * q + mouse * m;

    UpdateAllObjects();
    // The autopilot goes before PlayerControlStep, which keeps its velocity but can still stop a
    // dead or frozen knight. PlayerUpdate goes before the HUD, so the health shown is already
    // regenerated and clamped to 0 to 10.
    PlayerAutopilotStep();
    PlayerControlStep();
    PlayerUpdate();
    UpdateHealthHud(PlayerHealth);
    UpdatePowerUpDigits(PowerUpAmmo);
    UpdateScoreDisplay(Score);
    CurrentLevel.pauseTransition = false;
    return true;
}

// Makes two objects, a screen-wide black sheet and a marker in the world, both with alpha 0, and
// records them for UpdateLevelExit. The angle is the direction in which the player has to pass the
// exit, and fadeDistance is how far beyond it the screen turns fully black.
void CreateLevelExit(int next, float angle, float fadeDistance, float x, float y, float w)
{
    Transform* transform = nullptr;
    GameObject* fade = MakeObject(ObjectType::BGO, 4, kBlackTexture, transform);
    if (fade) {
        fade->fadeOut = true;
        fade->fadeSettingDelay = 2.0f;
        fade->color = Rgba{0.0f, 0.0f, 0.0f, 0.0f};
    }
    Vector at(0.0f, 0.0f, 1.0f);
    if (transform) {
        transform->scale.x = 20.0f;
        transform->scale.y = 11.25f;
        at = transform->position;
    }
    PinToScreen(fade, at);

    GameObject* marker = MakeObject(ObjectType::BGO, 3, TextureSlot::ExitMarker, transform);
    if (transform) {
        transform->scale.x = 3.0f;
        transform->scale.y = 2.0f;
        transform->position = Vector(x, y, w);
        transform->rotation = angle;
    }
    if (marker)
        marker->color.a = 0.0f;

    CurrentLevel.exit.next = next;
    // The centre is kept apart from the marker's Transform, because UpdateLevelExit overwrites
    // that position every frame with a point on a circle.
    CurrentLevel.exit.position = Vector(x, y, w);
    CurrentLevel.exit.fadeDistance = fadeDistance;
    CurrentLevel.exit.marker = marker;
    CurrentLevel.exit.fade = fade;
}

void UpdateLevelExit()
{
    LevelExitRecord& exit = CurrentLevel.exit;
    Transform* marker = TransformOf(exit.marker);
    // Both objects are needed: the marker's rotation gives the direction and the sheet's alpha
    // decides when the state changes.
    if (!marker || !exit.fade)
        return;
    const float t = gameClock;
    // The marker circles its exit at a radius of 10, driven by gameClock. This also runs before
    // the quota is reached, while the marker is still transparent.
    marker->position = Vector(exit.position.x + 10.0f * std::cos(t), exit.position.y + 10.0f * std::sin(t), 0.0f);
    if (KillCount < KillQuota)
        return;
    exit.marker->color.a = 1.0f;

    Vector player;
    if (!PlayerPosition(player))
        return;
    const float a = marker->rotation;
    // The player's distance beyond the exit along its direction, negative in front of it; steps
    // sideways do not count. In the simple hallway (exit at x = 900, angle 0, fade distance 200) a
    // player at x = 1000 gives d = 100 and alpha 0.5, and at x = 1100 alpha reaches 1.
    const float d = (player.x - exit.position.x) * std::cos(a) + (player.y - exit.position.y) * std::sin(a);
    float& alpha = exit.fade->color.a;
    // alpha is a reference into the sheet's colour, so this line darkens the screen directly. The
    // second test keeps a fade distance of zero out of the division.
    if (d > 0.0f && exit.fadeDistance > 0.0f)
        alpha = d / exit.fadeDistance;
    if (alpha < 0.0f)
        alpha = 0.0f;
    if (alpha > 1.0f)
        alpha = 1.0f;
    // The exact comparison is sound because the clamp above assigns 1.0f itself.
    if (alpha == 1.0f)
        nextState = exit.next;
}

void ShowAreaClear()
{
    Transform* transform = nullptr;
    GameObject* caption = MakeObject(ObjectType::UIElement, 6, TextureSlot::CaptionAreaClear, transform);
    if (caption) {
        // The same fadeTime as the level banner's, but held for three seconds instead of one.
        caption->fadeTime = -1.0f;
        caption->fadeDelay = 3.0f;
    }
    if (transform) {
        transform->position = Vector(0.0f, 25.0f, 1.0f);
        transform->scale = Vector(20.0f, 11.25f, 0.0f);
    }
    PinToScreen(caption, Vector(0.0f, 25.0f, 1.0f));

    GameObject* flash = MakeObject(ObjectType::BGO, 6, TextureSlot::FlashWhite, transform);
    if (!flash)
        return;
    flash->fadeTime = -0.1f;
    flash->color = Rgba{0.8f, 0.8f, 0.8f, 1.0f};
    if (transform)
        transform->scale = Vector(100.0f, 100.0f, 0.0f);
}

void ShowLevelBanner(int textureId)
{
    Transform* transform = nullptr;
    GameObject* banner = MakeObject(ObjectType::UIElement, 6, textureId, transform);
    if (!banner)
        return;
    banner->fadeTime = -1.0f;
    banner->fadeDelay = 1.0f;
    if (transform)
        transform->scale = Vector(20.0f, 11.25f, 0.0f);
    PinToScreen(banner, Vector(0.0f, 0.0f, 1.0f));
}

// ---- Tutorial ----

void TutorialInitialize()
{
    CommonInitialize(kTutorial, false);
    // The angle is about three quarters of a turn, so this exit points down: the screen starts to
    // darken below y = -1100 and is black at about y = -1200.
    CreateLevelExit(StateId::SimpleHallway, 4.712385f, 100.0f, 0.0f, -1100.0f, 1.0f);
    ShowLevelBanner(kTutorial.titleCard);

    // The level opens out of black.
    Transform* transform = nullptr;
    GameObject* cover = MakeObject(ObjectType::BGO, 5, kBlackTexture, transform);
    if (cover)
        cover->fadeTime = -0.5f;
    if (transform)
        transform->scale = Vector(50.0f, 25.0f, 0.0f);
    RunAmbientAnimationPass();
}

void TutorialUpdate()
{
    LevelFrame(0.5f, 0.2f, 0.3f, Vector(0.0f, 0.0f, 1.0f));
    UpdateLevelExit();
}

// ---- Simple hallway ----

void SimpleHallwayInitialize()
{
    CommonInitialize(kSimpleHallway, true);
    CreateLevelExit(StateId::Reception, 0.0f, 200.0f, 900.0f, 0.0f, 1.0f);
    ShowLevelBanner(kSimpleHallway.titleCard);
    RunAmbientAnimationPass();

    // Out of sight, so that their textures and the enemy's sheet are ready before the first fight.
    const Vector away(10000.0f, 10000.0f, 1.0f);
    if (GameObject* enemy = CreateObject(ObjectType::Enemy)) {
        // Without these components the parked enemy does not act, sound or collide; only its look
        // is wanted.
        enemy->RemoveComponent(ComponentType::AI);
        enemy->RemoveComponent(ComponentType::Sound);
        enemy->RemoveComponent(ComponentType::Collision);
        if (Transform* transform = enemy->Find<Transform>())
            transform->position = away;
    }
    for (int texture : {TextureSlot::VfxPlayerMuzzleFlash, TextureSlot::VfxEnemyMuzzleFlash, TextureSlot::VfxExplosion,
                        TextureSlot::ParticleHurtSpark, TextureSlot::VfxBulletImpact}) {
        GameObject* prop = CreateObject(ObjectType::BGO);
        // When the pool is full the remaining props would fail as well.
        if (!prop)
            break;
        prop->textureId = texture;
        if (Transform* transform = prop->Find<Transform>())
            transform->position = away;
    }
}

void SimpleHallwayUpdate()
{
    if (!LevelFrame(0.3f, 0.5f, 0.2f, Vector(0.0f, 0.0f, 1.0f)))
        return;
    UpdateLevelExit();
    AreaClearOnce(true);
}

// ---- Reception ----

void ReceptionInitialize()
{
    CommonInitialize(kReception, false);
    // A quarter turn points this exit up, so the darkening runs from y = 900 to about y = 1000.
    CreateLevelExit(StateId::FinalHall, 1.570795f, 100.0f, 570.0f, 900.0f, 1.0f);
    ShowLevelBanner(kReception.titleCard);
    RunAmbientAnimationPass();
}

void ReceptionUpdate()
{
    if (!LevelFrame(0.5f, 0.2f, 0.3f, Vector(0.0f, 0.0f, 1.0f)))
        return;
    UpdateLevelExit();
    AreaClearOnce(true);
}

// ---- Final hall ----

void FinalHallInitialize()
{
    CommonInitialize(kFinalHall, false);
    ShowLevelBanner(kFinalHall.titleCard);
    // The sentinel's death sets the boss-dead flag; a flag left from an earlier play-through would let
    // the next sentinel vanish without its death.
    ResetBossState();
    GameObject* sentinel = MakeGuardian({"event:/SFX/Sentinal_Chargeup", "event:/SFX/Sentinal_Death",
                                         "event:/SFX/Sentinal_Hurt", "event:/SFX/Sentinal_Light"},
                                        TextureSlot::SentinelIdleSheet, SheetVariant::SentinelIdle, 700.0f, 0.0f,
                                        std::make_unique<sentinal>(), AIState::Rest);
    CurrentLevel.guardian = sentinel;
    // Without a sentinel there is nothing left to adjust, but the ambient animation pass is still
    // due.
    if (!sentinel) {
        RunAmbientAnimationPass();
        return;
    }
    if (Transform* transform = sentinel->Find<Transform>()) {
        transform->scale.x = 1.5f;
        transform->scale.y = 1.5f;
    }
    if (Collision* collision = sentinel->Find<Collision>()) {
        collision->offset.x = -0.1f;
        collision->offset.y = 0.15f;
        collision->body->radius = 70.0f;
    }
    RunAmbientAnimationPass();
}

void FinalHallUpdate()
{
    if (!LevelFrame(0.3f, 0.5f, 0.2f, Vector(0.0f, 0.0f, 1.0f)))
        return;
    AreaClearOnce(false);
    if (KillCount == KillQuota) {
        CurrentLevel.endingTimer += FrameSecondsOfLevel();
        // portalStarted limits the swirl to one start while the timer goes on counting every
        // frame. The two seconds of waiting let the portal appear before it can take a knight who
        // already stands there.
        if (!CurrentLevel.portalStarted) {
            CurrentLevel.portalStarted = true;
            StartEffect(SwirlIn);
            if (Transform* portal = TransformOf(SwirlIn))
                portal->position = Vector(700.0f, 0.0f, 1.0f);
        }
    }
    if (CurrentLevel.endingTimer <= kEndingWait)
        return;
    FinishEnding(SwirlIn, StateId::BossArena);
}

// ---- Boss arena ----

void BossArenaInitialize()
{
    CommonInitialize(kBossArena, false);
    ShowLevelBanner(kBossArena.titleCard);
    // Cleared here too: a flag left by the final hall's sentinel would end the arena two seconds in.
    ResetBossState();
    GameObject* wizard =
        MakeGuardian({"event:/Boss/Wizard_Lightning", "event:/Boss/Wizard_Death", "event:/Boss/Wizard_Entrance",
                      "event:/Boss/Wizard_Fireball", "event:/Boss/Wizard_Hurt", "event:/Boss/Wizard_Lightning",
                      "event:/Boss/Wizard_Shockwave", "event:/Boss/Wizard_Warp_In", "event:/Boss/Wizard_Warp_Out",
                      "event:/Boss/Wizard_Lightning_Wounded"},
                     TextureSlot::WizardEntranceSheet, SheetVariant::WizardEntrance, 890.0f, 700.0f,
                     std::make_unique<boss>(), AIState::Dormant);
    // The wizard is null when the pool was full, so it is tested before its Animation is looked
    // up.
    if (Animation* animation = wizard ? wizard->Find<Animation>() : nullptr)
        animation->finished = true;
    CurrentLevel.guardian = wizard;
    RunAmbientAnimationPass();

    Transform* transform = nullptr;
    CurrentLevel.backdrop = MakeObject(ObjectType::BGO, 1, TextureSlot::FloorBossArena, transform);
    if (transform) {
        transform->scale = Vector(100.0f, 50.0f, 0.0f);
        transform->position = Vector(89.0f, -141.0f, 1.0f);
    }
}

void BossArenaUpdate()
{
    const bool ran = LevelFrame(0.7f, 1.0f, 0.2f, Vector(89.0f, 70.0f, 0.1f));
    // The sine is added to the position rather than assigned, so the backdrop drifts to one side
    // while the sine is positive and back again while it is negative.
    if (Transform* backdrop = TransformOf(CurrentLevel.backdrop))
        backdrop->position.x += std::sin(gameClock);
    // The arena's ending hangs on BossDead alone, not on the kill quota.
    if (!ran || !BossDead)
        return;
    CurrentLevel.endingTimer += FrameSecondsOfLevel();
    if (CurrentLevel.endingTimer < kEndingWait)
        return;
    FinishEnding(SwirlIn, StateId::Win);
}

// ---- Free ----

void EndLevel()
{
    // The pool is emptied first, and then each part that keeps pointers into it is told to forget
    // them, so that none still names a freed object. The music is stopped before it is unloaded.
    ClearAllObjects();
    CursorObject = nullptr;
    ForgetPauseMenu();
    ForgetHud();
    ForgetScoreDisplay();
    MusicSound.Stop_Sound();
    // TakeIntoPlay adds to this count, so one left over would be carried into the next level.
    LiveEnemyCount = 0;
    renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    ReleaseBuiltinEffects();
    MusicSound.Unload_Sound();
    CurrentLevel = LevelProgress{};
}
