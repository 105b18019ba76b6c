#include "ui/Screens.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/Gamepad.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "ui/MenuFocus.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/ScoreDisplay.h"
#include "ui/UI.h"
#include "ui/UiActions.h"

// These four values outlive a visit to the intro, since IntroFree leaves them alone. Once the
// timer has reached kIntroEnd, later visits bypass AdvanceIntro altogether.
float introTimer = 0.0f;
bool splashStarted = false;
bool introStarted = false;
bool menuMusicPending = true;

namespace {

constexpr int kSlideCount = 35;
// Has to stay above kMenuMusicAt, because AdvanceIntro no longer runs from here on. A counted
// frame adds less than 0.05 s, so at least one update falls between 54.7 and 55 and starts the
// menu music.
constexpr float kIntroEnd = 55.0f;
constexpr float kSplashAt = 1.125f;
constexpr float kIntroMusicAt = 7.16666f;
constexpr float kMenuMusicAt = 54.7f;
// A frame this long (a stall, a loading pause) leaves the intro where it was.
constexpr double kIntroFrameLimitMs = 50.0;
constexpr float kFarAway = 10000.0f;

// One row of the intro, copied into a backdrop object by CreateIntroSlides. The delays rise from
// row to row, and 1.125 and 7.16666 are also the values of kSplashAt and kIntroMusicAt, so
// retiming those rows means moving the sounds with them.
struct Slide {
    int texture;
    float scaleX, scaleY;
    float fadeDelay;
    float fadeTime;
};

// From the top of the stack, shown first, to the bottom.
const Slide kSlides[kSlideCount] = {
    {TextureSlot::SplashLoadingCopy, 20, 11.25f, 0, -0.5f},
    {TextureSlot::Black, 200, 110.25f, 1.125f, -0.708333f},
    {TextureSlot::SplashStudio, 20, 11.25f, 3.83333f, -0.875f},
    {TextureSlot::SplashEngine, 20, 11.25f, 6.166666f, -0.9583333f},
    {TextureSlot::Black, 200, 110.25f, 7.16666f, -0.75f},
    {TextureSlot::IntroCastleNight, 20, 11.25f, 8.66666f, -0.001f},
    {TextureSlot::IntroRiftOpens, 20, 11.25f, 9.75099f, -0.001f},
    {TextureSlot::IntroWizardDescends, 20, 11.25f, 14.33529f, -0.001f},
    {TextureSlot::IntroRelicStolen, 20, 11.25f, 16.33626f, -0.001f},
    {TextureSlot::IntroKnightRises, 20, 11.25f, 18.50393f, -0.041667f},
    {TextureSlot::FlashWhite, 200, 110.25f, 18.587326f, -0.0416667f},
    {TextureSlot::IntroWizardEscapes, 20, 11.25f, 18.670593f, -0.458333f},
    {TextureSlot::Black, 200, 110.25f, 20.628927f, -0.7916667f},
    {TextureSlot::IntroFacility, 20, 11.25f, 23.837294f, -0.041667f},
    {TextureSlot::FlashWhite, 200, 110.25f, 23.893595f, -0.66667f},
    {TextureSlot::IntroRobotEye, 20, 11.25f, 24.851994f, -0.001f},
    {TextureSlot::IntroRobotsTurn, 20, 11.25f, 25.436327f, -0.001f},
    {TextureSlot::IntroShieldUp, 20, 11.25f, 25.687326f, -0.8333f},
    {TextureSlot::Black, 200, 110.25f, 26.770626f, 0.9583f},
    {TextureSlot::IntroSwordCut, 20, 11.25f, 29.728928f, -0.083333f},
    {TextureSlot::FlashWhite, 200, 110.25f, 29.853893f, -0.75f},
    {TextureSlot::IntroPowerUp, 20, 11.25f, 31.06216f, -0.001f},
    {TextureSlot::IntroCorridorShot, 20, 11.25f, 31.563227f, -0.75f},
    {TextureSlot::Black, 200, 110.25f, 33.56323f, -0.70833f},
    {TextureSlot::IntroReceptionHall, 20, 11.25f, 37.97986f, -0.041667f},
    {TextureSlot::FlashWhite, 200, 110.25f, 38.063194f, -0.666667f},
    {TextureSlot::IntroSentinelWakes, 20, 11.25f, 39.021492f, -0.001f},
    {TextureSlot::IntroBeam, 20, 11.25f, 39.314194f, -1.0f},
    {TextureSlot::Black, 200, 110.25f, 40.939228f, -0.625f},
    {TextureSlot::IntroWizardWaits, 20, 11.25f, 44.855892f, -0.04166667f},
    {TextureSlot::FlashWhite, 200, 110.25f, 44.939194f, -0.583333f},
    {TextureSlot::IntroFaceOff, 20, 11.25f, 46.689194f, -1.5f},
    {TextureSlot::Black, 200, 200, 50.064228f, -0.625f},
    {TextureSlot::IntroTitle, 20, 11.25f, 52.439228f, -1.5f},
    {TextureSlot::IntroTitle, 20, 11.25f, 54.189228f, -0.5f},
};

GameObject* introSlides[kSlideCount] = {};
ElementHandle screenButton;

GameObject* CreateBackdrop(int layer, int texture, float x, float y, float scaleX, float scaleY)
{
    GameObject* object = CreateObject(ObjectType::BGO);
    if (!object)
        return nullptr;
    object->layer = layer;
    object->textureId = texture;
    Transform* transform = object->Get<Transform>();
    transform->position = Vector(x, y, 1.0f);
    transform->scale.x = scaleX;
    transform->scale.y = scaleY;
    return object;
}

// The main-menu, death and win screens' one button: back to the new menu.
GameObject* CreateScreenButton(float x, float y)
{
    return CreateUIElement(UiAction::NewGameOrNewMenu, TextureSlot::ButtonMainMenuNormal, x, y, 3.9f, 1.3f);
}

void CreateMenuBackdrops()
{
    if (GameObject* banner = CreateBackdrop(2, TextureSlot::MenuEmblemSheet, -420.0f, -160.0f, 5.0f, 5.0f)) {
        auto animation = std::make_unique<Animation>(30.0f, banner->typeId, 2560, 256);
        animation->SetLists(91);
        animation->Play(0);
        banner->AddComponent(std::move(animation));
    }

    const float halfWidth = renderer.width * 0.5f;
    const float halfHeight = renderer.height * 0.5f;
    CreateBackdrop(2, TextureSlot::TitleLogo, 480.0f - halfWidth, halfHeight - 160.0f, 12.0f, 4.0f);
    CreateBackdrop(1, TextureSlot::ScreenNewMenu, 0.0f, 0.0f, 20.0f, 11.25f);
}

void CreateIntroSlides()
{
    // The bottom slide first: the last one made is drawn over the others.
    for (int shown = kSlideCount - 1; shown >= 0; --shown) {
        const Slide& slide = kSlides[shown];
        GameObject* object = CreateBackdrop(5, slide.texture, 0.0f, 0.0f, slide.scaleX, slide.scaleY);
        introSlides[shown] = object;
        if (!object)
            continue;
        object->fadeDelay = slide.fadeDelay;
        object->fadeTime = slide.fadeTime;
    }
}

// Pictures and an enemy drawn once far outside the view, so their textures are ready when a level needs them.
void CreateWarmUpObjects()
{
    if (GameObject* enemy = CreateObject(ObjectType::Enemy)) {
        enemy->RemoveComponent(ComponentType::AI);
        enemy->RemoveComponent(ComponentType::Sound);
        enemy->RemoveComponent(ComponentType::Collision);
        if (Transform* transform = enemy->Get<Transform>())
            transform->position = Vector(kFarAway, kFarAway, 1.0f);
    }
    for (int texture : {TextureSlot::PlayerBullet, TextureSlot::ParticleHurtSpark, TextureSlot::PickupSingleShot,
                        TextureSlot::PickupSpreadShot, TextureSlot::VfxExplosion}) {
        GameObject* object = CreateObject(ObjectType::BGO);
        if (!object)
            break;
        object->textureId = texture;
        object->Get<Transform>()->position = Vector(kFarAway, kFarAway, 1.0f);
    }
}

// The sequence is over for the rest of the run: its timer, its music and the menu music it would start.
void EndIntroSequence()
{
    introTimer = 999.0f;
    menuMusicPending = false;
    Log::Verbose("THIS FUNCTION NO LONGER EXISTS\n");
    SplashSound.Unload_Sound("event:/Music/Splash");
    Log::Verbose("THIS FUNCTION NO LONGER EXISTS\n");
    IntroSound.Unload_Sound("event:/Music/Intro");
}

void SkipIntro()
{
    const bool menuMusicWaiting = menuMusicPending;
    EndIntroSequence();
    // A later entry has its menu music playing already: a second held instance would never be stopped.
    if (menuMusicWaiting)
        MenuSound.Play_Sound("event:/Music/NewMenu", true);
    // Gone at once rather than left transparent: the screen has no component pass to remove them, and
    // 35 full-screen pictures blended every frame would slow the new menu to a crawl.
    for (GameObject*& slide : introSlides) {
        if (slide)
            DestroyObject(slide);
        slide = nullptr;
    }
    FlushDestroyedObjects();
}

// Pictures that have faded out are queued by the draw pass, and no component pass runs on a screen to
// free them: left queued, each would be queued again every frame.
void FreeFadedSlides()
{
    if (Pool.killList.empty())
        return;
    for (GameObject*& slide : introSlides)
        if (slide && std::find(Pool.killList.begin(), Pool.killList.end(), slide) != Pool.killList.end())
            slide = nullptr;
    FlushDestroyedObjects();
}

void AdvanceIntro()
{
    if (renderer.frameTimeMs < kIntroFrameLimitMs)
        introTimer = static_cast<float>(introTimer + renderer.frameTimeMs * 0.001);
    if (introTimer > kSplashAt && !splashStarted) {
        splashStarted = true;
        SplashSound.Play_Sound("event:/Music/Splash", true);
    }
    if (introTimer > kIntroMusicAt && !introStarted) {
        IntroSound.Play_Sound("event:/Music/Intro", false);
        introStarted = true;
    }
    if (introTimer > kMenuMusicAt) {
        if (menuMusicPending) {
            menuMusicPending = false;
            MenuSound.Play_Sound("event:/Music/NewMenu", true);
        }
    } else if (MouseReleased(0) || keyEventSeen || PadButtonSeen()) {
        SkipIntro();
    }
}

// The true argument keeps the instance held, which is what lets ScreenUnload stop the music later.
void PlayScreenMusic(const char* path)
{
    MusicSound.Load_Sound(path);
    MusicSound.Play_Sound(path, true);
}

// Every button of the pause menu lies off the screen, so only the quit confirmation can come up.
void CreateOffscreenPauseMenu()
{
    CreatePauseMenu(3000.0f, 0.0f);
    HidePauseMenu();
}

}  // namespace

void IntroLoad()
{
    ClearAllObjects();
    renderer.camera.viewWidth = renderer.camera.savedViewWidth;
    renderer.camera.viewHeight = renderer.camera.savedViewHeight;
}

void IntroInitialize()
{
    menuMode = true;
    CreatePauseMenu(renderer.width * 0.5f - 240.0f, 100.0f);
    CreateCursor(CursorAnimation::PointerClick);
    MenuSound.Load_Sound("event:/Music/NewMenu");
    IntroSound.Load_Sound("event:/Music/Intro");
    SplashSound.Load_Sound("event:/Music/Splash");
    CreateMenuBackdrops();
    if (previousState == StateId::StartUp) {
        CreateIntroSlides();
    } else {
        MenuSound.Load_Sound("event:/SFX/MenuClick");
        MenuSound.Play_Sound("event:/SFX/MenuClick", false);
        MenuSound.Play_Sound("event:/Music/NewMenu", true);
        menuMusicPending = false;
    }
    CreateWarmUpObjects();
}

void IntroUpdate()
{
    FreeFadedSlides();
    Audio_Update();
    if (introTimer < kIntroEnd)
        AdvanceIntro();
    UpdateCursor();
    InputUpdate();
    // Developer shortcuts from the first screen to every other part of the game.
    if (KeyPressed(SDLK_e))
        nextState = StateId::Editor;
    if (KeyPressed(SDLK_t))
        nextState = StateId::NotesTest;
    if (KeyPressed(SDLK_c))
        nextState = StateId::MainMenu;
    if (KeyPressed(SDLK_3))
        renderer.showColliders = !renderer.showColliders;
    UpdateMenus();
}

void IntroFree()
{
    // However the first intro is left (a shortcut key, a menu button), it does not resume on a later visit.
    if (introTimer < kIntroEnd)
        EndIntroSequence();
    ClearAllObjects();
    ForgetPauseMenu();
    for (GameObject*& slide : introSlides)
        slide = nullptr;
    CursorObject = nullptr;
    MenuSound.Stop_Sound();
}

void IntroUnload() { MenuSound.Unload_Sound(); }

void MainMenuInitialize()
{
    screenButton = CreateScreenButton(400.0f, -400.0f);
    menuMode = true;
    CreateOffscreenPauseMenu();
    SetMenuScreenButton(screenButton);
    PlayScreenMusic("event:/Music/MainMenu");
    CreateBackdrop(1, TextureSlot::ScreenCredits, 0.0f, 0.0f, 20.0f, 11.25f);
    CreateCursor(CursorAnimation::PointerClick);
}

void MainMenuUpdate()
{
    UpdateCursor();
    UpdateMenus();
    Audio_Update();
    InputUpdate();
    // The keyboard's or pad's focus holds the button's look while it is up.
    if (!MenuFocusShown())
        UpdateButton(screenButton);
}

void DeathInitialize(int score)
{
    screenButton = CreateScreenButton(-400.0f, -300.0f);
    menuMode = true;
    PlayScreenMusic("event:/Music/Die");
    CreateOffscreenPauseMenu();
    SetMenuScreenButton(screenButton);
    CreateBackdrop(1, TextureSlot::ScreenDeath, 0.0f, 0.0f, 20.0f, 11.25f);
    CreateScoreDisplay(-630.0f, 125.0f, score);
    CreateCursor(CursorAnimation::Pointer);
}

void WinInitialize(int score)
{
    menuMode = true;
    CreateOffscreenPauseMenu();
    PlayScreenMusic("event:/Music/Win");
    screenButton = CreateScreenButton(400.0f, -200.0f);
    SetMenuScreenButton(screenButton);
    CreateBackdrop(1, TextureSlot::ScreenWin, 0.0f, 0.0f, 20.0f, 11.25f);
    CreateScoreDisplay(-320.0f, -250.0f, score);
    CreateCursor(CursorAnimation::Pointer);
}

namespace {

void ScoreScreenUpdate(int score)
{
    UpdateMenus();
    Audio_Update();
    InputUpdate();
    UpdateScoreDisplay(score);
    UpdateCursor();
    // The keyboard's or pad's focus holds the button's look while it is up.
    if (!MenuFocusShown())
        UpdateButton(screenButton);
}

}  // namespace

void DeathUpdate(int score) { ScoreScreenUpdate(score); }
void WinUpdate(int score) { ScoreScreenUpdate(score); }

// Clearing the pool destroys UI components, whose destructor calls back into ForgetScreenElement
// and its siblings. The explicit resets afterwards also cover pointers that path doesn't handle.
void ScreenFree()
{
    CursorObject = nullptr;
    ClearAllObjects();
    screenButton = nullptr;
    ForgetScoreDisplay();
    ForgetPauseMenu();
}

void ScreenUnload()
{
    MusicSound.Stop_Sound();
    // The names are copied first, so the unloading loop doesn't depend on events staying
    // unchanged, and the string passed to Unload_Sound stays valid throughout the call.
    std::vector<std::string> paths;
    for (const auto& event : MusicSound.events)
        paths.push_back(event.first);
    for (const std::string& path : paths)
        MusicSound.Unload_Sound(path.c_str());
    ForgetPauseMenu();
}

// An index outside 0 to 34 gives null too, so callers may probe without checking the range.
GameObject* IntroSlide(int k) { return k >= 0 && k < kSlideCount ? introSlides[k] : nullptr; }
GameObject* ScreenButton() { return screenButton; }
