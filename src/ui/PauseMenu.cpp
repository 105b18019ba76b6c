#include "ui/PauseMenu.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/Input.h"
#include "framework/InputSource.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "objects/GameObject.h"
#include "objects/Settings.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "ui/MenuFocus.h"
#include "ui/MenuState.h"
#include "ui/UI.h"
#include "ui/UiActions.h"

namespace {

constexpr int kPauseButtonCount = 7;
constexpr int kOptionsCount = 8;
constexpr int kTickedBox = TextureSlot::CheckboxTicked;
constexpr int kEmptyBox = TextureSlot::CheckboxEmpty;
constexpr int kLitEmptyBox = TextureSlot::CheckboxEmptyHighlight;
constexpr int kPlainWhite = TextureSlot::FlashWhite;  // a plain white picture, tinted

ElementHandle pauseBackground;
ElementHandle pauseButtons[kPauseButtonCount];
ElementHandle confirmPanel[3];
ElementHandle optionsPanel[kOptionsCount];
ElementHandle controlsPanel[2];
// What a window close request interrupted, put back when its confirmation is cancelled.
struct QuitAsk {
    bool open = false;
    bool menuMode = false;
    bool paused = false;
};
QuitAsk quitAsk;
bool musicMuted = false;
bool allMuted = false;
bool fullscreen = false;

// The volume sliders beside the music and all-sound boxes: music, then effects (every sound that is
// not music). Each is a track and a knob that sits along it at the volume.
enum VolumeSlider { kMusicVolume = 0, kEffectsVolume = 1, kVolumeSliderCount = 2 };
constexpr int kVolumeStepPercent = 10;
constexpr float kTrackLeft = 280.0f;
constexpr float kTrackWidth = 190.0f;
constexpr float kTrackThickness = 8.0f / 80.0f;
constexpr float kKnobScale = 0.45f;
// The knob can be caught a little past the track's ends and above and below it.
constexpr float kGrabMargin = 24.0f;
const char* const kMusicBus = "bus:/Music";
const char* const kEffectsBuses[] = {"bus:/SFX", "bus:/UI"};
struct SliderParts {
    ElementHandle track;
    ElementHandle knob;
};
SliderParts volumeSliders[kVolumeSliderCount];
int volumePercent[kVolumeSliderCount] = {100, 100};
int draggedSlider = -1;
// The screen's own button (main menu, death, win), which the focus reaches like the menu's.
ElementHandle screenButton;
// The button that opened a panel, where the focus goes back when the panel closes.
ElementHandle returnFocus;

// A tick means on, as a player reads a box beside "MUSIC": music playing, sound playing, full screen.
void ShowCheckboxes()
{
    const bool ticked[3] = {!musicMuted, !allMuted, fullscreen};
    for (int i = 0; i < 3; ++i) {
        if (optionsPanel[2 + i])
            optionsPanel[2 + i]->textureId = ticked[i] ? kTickedBox : kEmptyBox;
    }
}

// Which elements lie over everything follows the backdrop's visibility, so every change of visibility
// hands the draw pass the whole menu's flags again.
void ShowMenuLayering()
{
    auto mark = [](GameObject* element) {
        if (UI* ui = element ? element->Find<UI>() : nullptr) {
            ui->overEverything = DrawnOverEverything(element);
            ShowDrawFlags(element);
        }
    };
    mark(pauseBackground);
    for (GameObject* element : pauseButtons)
        mark(element);
    for (GameObject* element : confirmPanel)
        mark(element);
    for (GameObject* element : optionsPanel)
        mark(element);
    for (GameObject* element : controlsPanel)
        mark(element);
    for (const SliderParts& slider : volumeSliders) {
        mark(slider.track);
        mark(slider.knob);
    }
}

void SetVisible(GameObject* object, bool visible)
{
    if (!object)
        return;
    if (UI* ui = object->Find<UI>())
        ui->visible = visible;
    ShowMenuLayering();
}

void FlipVisible(GameObject* object)
{
    if (!object)
        return;
    if (UI* ui = object->Find<UI>())
        ui->visible = !ui->visible;
    ShowMenuLayering();
}

// Backgrounds and pictures show one texture whatever the pointer does.
void SetStillTextures(GameObject* object, int texture)
{
    if (!object)
        return;
    if (UI* ui = object->Find<UI>()) {
        ui->hoverTexture = texture;
        ui->pressedTexture = texture;
    }
}

void UnloadFirstSound(GameObject* object)
{
    if (!object)
        return;
    if (Sound* sound = object->Find<Sound>())
        sound->Unload_Sound();
}

void Silence(GameObject* object)
{
    if (!object)
        return;
    if (Sound* sound = object->Find<Sound>()) {
        sound->Unload_Sound("event:/SFX/MenuHover");
        sound->Unload_Sound("event:/SFX/MenuClick");
    }
}

// The action and texture of one button; its index in a table is its place in the column, counted
// from the top.
struct ButtonLook {
    int action;
    int texture;
};

void CreatePauseButtons(float x, float yShift)
{
    // On the intro screen the pause buttons are the new menu.
    using namespace TextureSlot;
    static const ButtonLook introLooks[kPauseButtonCount] = {
        {UiAction::Resume, ArenaSealBarrier},
        {UiAction::Resume, ArenaSealBarrier},
        {UiAction::NewGameOrNewMenu, ButtonNewGameNormal},
        {UiAction::Controls, ButtonControlsNormal},
        {UiAction::Options, ButtonOptionsNormal},
        {UiAction::MainMenu, ButtonCreditsNormal},
        {UiAction::Confirm, ButtonQuitNormal},
    };
    static const ButtonLook pauseLooks[kPauseButtonCount] = {
        {UiAction::Resume, ButtonResumeNormal},    {UiAction::Confirm, ButtonRestartNormal},
        {UiAction::Confirm, ButtonMainMenuNormal}, {UiAction::Controls, ButtonControlsNormal},
        {UiAction::Options, ButtonOptionsNormal},  {UiAction::Confirm, ButtonCreditsNormal},
        {UiAction::Confirm, ButtonQuitNormal},
    };
    const bool intro = currentState == StateId::Intro;
    for (int i = 0; i < kPauseButtonCount; ++i) {
        GameObject* button = CreateUIElement(UiAction::Resume, TextureSlot::BlankTransparent, x,
                                             160.0f - 100.0f * i + yShift, 6.0f, 2.0f);
        pauseButtons[i] = button;
        if (!button)
            continue;
        const ButtonLook& look = intro ? introLooks[i] : pauseLooks[i];
        UI* ui = button->Get<UI>();
        if (ui)
            ui->action = look.action;
        if (intro && look.texture == TextureSlot::ArenaSealBarrier) {
            // A still picture: the same texture for all three looks.
            if (ui)
                ui->normalTexture = ui->hoverTexture = ui->pressedTexture = TextureSlot::ArenaSealBarrier;
        } else {
            SetButtonTextures(button, look.texture);
        }
        button->textureId = look.texture;
    }
}

void CreateControlsPanel()
{
    controlsPanel[0] = CreateUIElement(UiAction::None, TextureSlot::ScreenControls, 0.0f, 0.0f, 20.0f, 11.25f);
    SetStillTextures(controlsPanel[0], TextureSlot::ScreenControls);
    UnloadFirstSound(controlsPanel[0]);
    UnloadFirstSound(controlsPanel[0]);
    controlsPanel[1] = CreateUIElement(UiAction::Controls, TextureSlot::ButtonBackNormal, -550.0f, 0.0f, 6.0f, 2.0f);
    SetControlsVisible(false);
}

// SDL's desktop fullscreen flag contains the plain fullscreen bit, so this one test recognises
// both modes.
bool WindowIsFullscreen()
{
    return renderer.window && (SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The option rows: a box, and right of it a label whose picture starts its letters at the left edge, so
// the three labels (one type size, 1.6 pixels per unit) line up in one column.
constexpr float kBoxX = -100.0f;
constexpr float kLabelLeft = -40.0f;
constexpr float kFirstRowY = 150.0f;
constexpr float kRowSpacing = 100.0f;
// One row's spacing below the last row, so the plate of BACK stays clear of it.
constexpr float kBackY = kFirstRowY - 3.0f * kRowSpacing;

GameObject* CreateOptionLabel(int texture, int row, float scaleX)
{
    GameObject* label = CreateUIElement(UiAction::None, texture, kLabelLeft + 40.0f * scaleX,
                                        kFirstRowY - kRowSpacing * row, scaleX, 1.0f);
    SetStillTextures(label, texture);
    return label;
}

float SliderY(int slider) { return kFirstRowY - kRowSpacing * slider; }

void PlaceKnob(int slider)
{
    GameObject* knob = volumeSliders[slider].knob;
    if (!knob)
        return;
    const float x = kTrackLeft + kTrackWidth * volumePercent[slider] / 100.0f;
    if (UI* ui = knob->Find<UI>())
        ui->offset.x = x;
    // Screens run no component pass to carry the element along, so it is moved here too.
    if (Transform* transform = knob->Find<Transform>())
        transform->position.x = renderer.camera.position.x + x;
}

GameObject* CreateStillElement(int texture, float x, float y, float scaleX, float scaleY)
{
    GameObject* element = CreateUIElement(-1, texture, x, y, scaleX, scaleY);
    SetStillTextures(element, texture);
    Silence(element);
    return element;
}

void CreateVolumeSliders()
{
    // A thin cyan rail in the panel's rim colour, with the lit checkbox as its knob.
    for (int slider = 0; slider < kVolumeSliderCount; ++slider) {
        volumeSliders[slider].track = CreateStillElement(kPlainWhite, kTrackLeft + kTrackWidth * 0.5f, SliderY(slider),
                                                         kTrackWidth / 80.0f, kTrackThickness);
        if (GameObject* rail = volumeSliders[slider].track.Held())
            rail->color = {0.22f, 0.84f, 1.0f, 0.6f};
        volumeSliders[slider].knob =
            CreateStillElement(kLitEmptyBox, kTrackLeft, SliderY(slider), kKnobScale, kKnobScale);
        PlaceKnob(slider);
    }
}

void ApplyVolume(int slider)
{
    const float level = volumePercent[slider] / 100.0f;
    if (slider == kMusicVolume) {
        Set_Bus_Volume(kMusicBus, level);
    } else {
        for (const char* bus : kEffectsBuses)
            Set_Bus_Volume(bus, level);
    }
}

void CreateOptionsPanel()
{
    optionsPanel[0] = CreateUIElement(UiAction::None, TextureSlot::ScreenOptions, 0.0f, 0.0f, 20.0f, 11.25f);
    SetStillTextures(optionsPanel[0], TextureSlot::SplashLoadingCopy);
    optionsPanel[1] = CreateUIElement(UiAction::Options, TextureSlot::ButtonBackNormal, kBoxX, kBackY, 6.0f, 2.0f);
    fullscreen = WindowIsFullscreen();
    optionsPanel[2] = CreateUIElement(UiAction::None, kTickedBox, kBoxX, kFirstRowY, 1.0f, 1.0f);
    optionsPanel[3] = CreateUIElement(UiAction::None, kTickedBox, kBoxX, kFirstRowY - kRowSpacing, 1.0f, 1.0f);
    optionsPanel[4] = CreateUIElement(UiAction::None, kTickedBox, kBoxX, kFirstRowY - 2.0f * kRowSpacing, 1.0f, 1.0f);
    optionsPanel[5] = CreateOptionLabel(TextureSlot::LabelFullScreen, 2, 5.0f);
    optionsPanel[6] = CreateOptionLabel(TextureSlot::LabelAllSound, 1, 5.0f);
    optionsPanel[7] = CreateOptionLabel(TextureSlot::LabelMusic, 0, 5.0f);
    for (int i = 2; i < kOptionsCount; ++i)
        Silence(optionsPanel[i]);
    CreateVolumeSliders();
    ShowCheckboxes();
    SetOptionsVisible(false);
}

void CreateConfirmPanel()
{
    confirmPanel[0] = CreateUIElement(UiAction::Backdrop, TextureSlot::ConfirmPanel, 0.0f, 0.0f, 4.5f, 2.5f);
    SetStillTextures(confirmPanel[0], TextureSlot::ConfirmPanel);
    UnloadFirstSound(confirmPanel[0]);
    confirmPanel[1] = CreateUIElement(UiAction::Confirm, TextureSlot::ButtonCancelNormal, 90.0f, -70.0f, 3.0f, 1.0f);
    confirmPanel[2] = CreateUIElement(UiAction::Quit, TextureSlot::ButtonConfirmNormal, -90.0f, -70.0f, 3.0f, 1.0f);
    SetConfirmVisible(false);
}

void StoreOptions()
{
    if (SettingsFile().empty())
        return;
    Settings settings;
    settings.musicMuted = musicMuted;
    settings.allMuted = allMuted;
    settings.fullscreen = fullscreen;
    settings.musicVolume = volumePercent[kMusicVolume];
    settings.effectsVolume = volumePercent[kEffectsVolume];
    std::string why;
    if (!WriteSettings(SettingsFile(), settings, &why))
        Log::Error("Settings not saved: %s\n", why.c_str());
}

void FlipOption(int index)
{
    if (index == 2) {
        // While everything is muted the music box has nothing to say.
        if (!allMuted) {
            Toggle_Bus("bus:/Music");
            musicMuted = !musicMuted;
        }
    } else if (index == 3) {
        ToggleAllSound();
    } else {
        ToggleFullscreen();
    }
    StoreOptions();
}

void HandleOptionCheckbox(int index)
{
    GameObject* box = optionsPanel[index];
    if (box && PointerOver(box) && MouseReleased(0))
        FlipOption(index);
    ShowCheckboxes();
}

void SetVolume(int slider, int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == volumePercent[slider])
        return;
    volumePercent[slider] = percent;
    ApplyVolume(slider);
    PlaceKnob(slider);
}

bool OnSlider(int slider)
{
    const Vector& p = renderer.mouseScreen;
    return p.x >= kTrackLeft - kGrabMargin && p.x <= kTrackLeft + kTrackWidth + kGrabMargin &&
           std::fabs(p.y - SliderY(slider)) <= kGrabMargin;
}

// The mouse takes a knob where the left button goes down on its slider and drags it until the button
// comes up; the volume is stored then.
void HandleVolumeDrag()
{
    const bool held = (CurrentInput().MouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    if (draggedSlider < 0 && held && (PumpedPointer().pressed & SDL_BUTTON_LMASK)) {
        for (int slider = 0; slider < kVolumeSliderCount; ++slider)
            if (volumeSliders[slider].knob && OnSlider(slider))
                draggedSlider = slider;
    }
    if (draggedSlider < 0)
        return;
    const float share = (renderer.mouseScreen.x - kTrackLeft) / kTrackWidth;
    SetVolume(draggedSlider, static_cast<int>(std::lround(share * 100.0f)));
    if (!held) {
        draggedSlider = -1;
        StoreOptions();
    }
}

// The confirm element's action follows the button that opened the panel, told apart by its hover texture.
int ConfirmActionFor(int hoverTextureId)
{
    switch (hoverTextureId) {
    case TextureSlot::ButtonCreditsHover: return UiAction::MainMenu;
    case TextureSlot::ButtonMainMenuHover: return UiAction::NewGameOrNewMenu;
    case TextureSlot::ButtonQuitHover: return UiAction::Quit;
    case TextureSlot::ButtonRestartHover: return UiAction::RestartFromHallway;
    default: return UiAction::None;
    }
}

void PerformAction(GameObject* object, int action)
{
    switch (action) {
    case UiAction::Resume:
        gamePaused = false;
        menuMode = false;
        break;
    case UiAction::NewGameOrNewMenu:
        nextState = nextState == StateId::Intro ? StateId::Tutorial : StateId::Intro;
        confirmOpen = false;
        gamePaused = false;
        break;
    case UiAction::Controls: ToggleControlsPanel(); break;
    case UiAction::MainMenu: nextState = StateId::MainMenu; break;
    case UiAction::Quit: nextState = StateId::Quit; break;
    case UiAction::Confirm:
        if (confirmOpen) {
            CloseConfirmation();
            break;
        }
        SetConfirmAction(ConfirmActionFor(object->textureId));
        confirmOpen = true;
        SetConfirmVisible(true);
        // The button that asked now lies behind the question.
        RestButton(object);
        break;
    case UiAction::Options: ToggleOptionsPanel(); break;
    case UiAction::RestartFromHallway:
        // The simple hallway restarts itself; every other level hands play back to it.
        nextState = nextState == StateId::SimpleHallway ? StateId::Restart : StateId::SimpleHallway;
        break;
    default: break;
    }
}

void PressButton(GameObject* object)
{
    UI* ui = object ? object->Find<UI>() : nullptr;
    if (!ui || IsStillPicture(object->textureId))
        return;
    // The confirmation reads which button asked from its look.
    object->textureId = ui->hoverTexture;
    PlayElementSound(object, "event:/SFX/MenuClick");
    PerformAction(object, ui->action);
}

// The open panel's controls in screen order, top to bottom and left to right.
std::vector<FocusControl> FocusControls()
{
    std::vector<FocusControl> controls;
    if (confirmOpen) {
        controls.push_back({confirmPanel[2], FocusKind::Button});
        controls.push_back({confirmPanel[1], FocusKind::Button});
    } else if (controlsOpen) {
        controls.push_back({controlsPanel[1], FocusKind::Button});
    } else if (optionsOpen) {
        for (int row = 0; row < 3; ++row) {
            controls.push_back({optionsPanel[2 + row], FocusKind::Toggle, 1.0f});
            if (row < kVolumeSliderCount)
                controls.push_back({volumeSliders[row].knob, FocusKind::Slider, kKnobScale});
        }
        controls.push_back({optionsPanel[1], FocusKind::Button});
    } else {
        for (GameObject* button : pauseButtons) {
            const UI* ui = button ? button->Find<UI>() : nullptr;
            if (ui && ui->visible && !IsStillPictureElement(button))
                controls.push_back({button, FocusKind::Button});
        }
        const UI* ui = screenButton ? screenButton->Find<UI>() : nullptr;
        if (ui && ui->visible)
            controls.push_back({screenButton, FocusKind::Button});
    }
    return controls;
}

// No is where the focus starts on a question; a closed panel gives it back to the button that opened it.
const GameObject* PreferredFocus()
{
    if (confirmOpen)
        return confirmPanel[1];
    if (controlsOpen || optionsOpen)
        return nullptr;
    return returnFocus;
}

void GoBack(bool fromPad)
{
    if (confirmOpen)
        CloseConfirmation();
    else if (controlsOpen)
        PressButton(controlsPanel[1]);
    else if (optionsOpen)
        PressButton(optionsPanel[1]);
    // B leaves the pause menu as Start and Escape do; the input layer takes Escape itself.
    else if (fromPad && gamePaused && !menuMode)
        gamePaused = false;
}

void Press(GameObject* control)
{
    for (int i = 2; i <= 4; ++i)
        if (control == optionsPanel[i]) {
            FlipOption(i);
            ShowCheckboxes();
            return;
        }
    const bool panelBefore = confirmOpen || controlsOpen || optionsOpen;
    PressButton(control);
    if (!panelBefore)
        returnFocus = control;
}

// The keyboard's and pads' part of the frame; true while the focus is up, so the pointer's part rests.
bool UpdateMenuFocus()
{
    const FocusAnswer answer = StepMenuFocus(FocusControls(), PreferredFocus());
    if (answer.back)
        GoBack(answer.backFromPad);
    else if (answer.pressed)
        Press(answer.pressed);
    else if (answer.slid) {
        for (int slider = 0; slider < kVolumeSliderCount; ++slider)
            if (answer.slid == volumeSliders[slider].knob) {
                SetVolume(slider, volumePercent[slider] + answer.slide * kVolumeStepPercent);
                StoreOptions();
            }
    }
    return MenuFocusShown();
}

}  // namespace

void CreatePauseMenu(float x, float yShift)
{
    pauseBackground = CreateUIElement(UiAction::Backdrop, TextureSlot::PauseBackdrop, 0.0f, 0.0f,
                                      renderer.width / 80.0f, renderer.height / 75.0f);
    SetStillTextures(pauseBackground, TextureSlot::PauseBackdrop);
    UnloadFirstSound(pauseBackground);
    CreatePauseButtons(x, yShift);
    if (currentState == StateId::Intro)
        SetVisible(pauseBackground, false);
    CreateControlsPanel();
    CreateOptionsPanel();
    CreateConfirmPanel();
    confirmOpen = false;
    optionsOpen = false;
    controlsOpen = false;
    quitAsk = QuitAsk{};
    returnFocus = nullptr;
    ForgetMenuFocus();
}

void HidePauseMenu()
{
    SetVisible(pauseBackground, false);
    for (GameObject* button : pauseButtons)
        SetVisible(button, false);
}

void TogglePauseMenu()
{
    FlipVisible(pauseBackground);
    for (GameObject* button : pauseButtons)
        FlipVisible(button);
}

void UpdateMenus()
{
    if (UpdateMenuFocus()) {
        if (optionsOpen)
            ShowCheckboxes();
        return;
    }
    // One panel at a time: the confirmation over controls, controls over options, options over the buttons.
    if (confirmOpen) {
        // What lies behind the confirmation shows its plain look and takes no click.
        for (GameObject* button : pauseButtons)
            RestButton(button);
        RestButton(controlsPanel[1]);
        RestButton(optionsPanel[1]);
        for (GameObject* element : confirmPanel)
            UpdateButton(element);
        return;
    }
    if (controlsOpen) {
        UpdateButton(controlsPanel[1]);
        return;
    }
    if (optionsOpen) {
        UpdateButton(optionsPanel[1]);
        for (int i = 2; i <= 4; ++i)
            HandleOptionCheckbox(i);
        HandleVolumeDrag();
        return;
    }
    for (GameObject* button : pauseButtons)
        UpdateButton(button);
}

void UpdateButton(GameObject* object)
{
    if (!object)
        return;
    UI* ui = object->Find<UI>();
    if (!ui || IsStillPicture(object->textureId))
        return;
    // Under an open confirmation nothing else lights up or answers.
    if (confirmOpen && !IsConfirmElement(object)) {
        object->textureId = ui->normalTexture;
        return;
    }
    if (!ui->hitShape.Contains(renderer.mouseScreen)) {
        object->textureId = ui->normalTexture;
        return;
    }
    if (object->textureId == ui->normalTexture)
        PlayElementSound(object, "event:/SFX/MenuHover");
    object->textureId = ui->hoverTexture;

    const bool held = (CurrentInput().MouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    if (held) {
        object->textureId = ui->pressedTexture;
        return;
    }
    if (MouseReleased(0)) {
        object->textureId = ui->hoverTexture;
        PlayElementSound(object, "event:/SFX/MenuClick");
        PerformAction(object, ui->action);
    }
}

void SetConfirmVisible(bool visible)
{
    for (GameObject* element : confirmPanel)
        SetVisible(element, visible);
}

void OpenQuitConfirmation(bool menuModeFound, bool pausedFound)
{
    // A second request while the first is still asking must not take the asking state for the one to restore.
    if (!quitAsk.open)
        quitAsk = QuitAsk{true, menuModeFound, pausedFound};
    SetConfirmVisible(true);
    SetConfirmAction(UiAction::Quit);
}

void CloseConfirmation()
{
    confirmOpen = false;
    SetConfirmVisible(false);
    if (quitAsk.open) {
        menuMode = quitAsk.menuMode;
        gamePaused = quitAsk.paused;
    }
    quitAsk = QuitAsk{};
}

bool IsConfirmElement(const GameObject* object)
{
    return object && (object == confirmPanel[0] || object == confirmPanel[1] || object == confirmPanel[2]);
}

bool DrawnOverEverything(const GameObject* object)
{
    if (IsConfirmElement(object))
        return true;
    // While the pause backdrop is up, its menu lies over the whole level: HUD, banners and all.
    const UI* backdrop = pauseBackground ? pauseBackground->Find<UI>() : nullptr;
    if (!backdrop || !backdrop->visible)
        return false;
    if (object == pauseBackground)
        return true;
    for (GameObject* button : pauseButtons)
        if (object == button)
            return true;
    for (GameObject* element : optionsPanel)
        if (object == element)
            return true;
    for (GameObject* element : controlsPanel)
        if (object == element)
            return true;
    for (const SliderParts& slider : volumeSliders)
        if (object == slider.track || object == slider.knob)
            return true;
    return false;
}

void SetConfirmAction(int action)
{
    // Without a confirmation panel there is nothing to set, and the call has no effect.
    if (!confirmPanel[2])
        return;
    if (UI* ui = confirmPanel[2]->Find<UI>())
        ui->action = action;
}

void SetOptionsVisible(bool visible)
{
    for (GameObject* element : optionsPanel)
        SetVisible(element, visible);
    for (const SliderParts& slider : volumeSliders) {
        SetVisible(slider.track, visible);
        SetVisible(slider.knob, visible);
    }
    draggedSlider = -1;
}

void SetControlsVisible(bool visible)
{
    for (GameObject* element : controlsPanel)
        SetVisible(element, visible);
}

namespace {

// The menu music sinks behind an open panel. Inside a level there is none (the level music, already
// muffled by the pause, is what plays), so there is nothing to deepen.
void DeepenMenuMusic()
{
    if (MenuSound.Holding())
        Audio_deepen_Toggle(MenuSound.heldInstance);
}

}  // namespace

void ToggleControlsPanel()
{
    controlsOpen = !controlsOpen;
    SetControlsVisible(controlsOpen);
    DeepenMenuMusic();
}

void ToggleOptionsPanel()
{
    DeepenMenuMusic();
    optionsOpen = !optionsOpen;
    SetOptionsVisible(optionsOpen);
}

// Buses can only be toggled, so the flags decide which ones need it. With only the music muted,
// the first call toggles just the master bus and both end muted; the next call toggles both and
// everything plays, the music included. The earlier music-only mute is not restored.
void ToggleAllSound()
{
    // The music bus ends muted exactly when the master bus is.
    if (musicMuted == allMuted)
        Toggle_Bus("bus:/Music");
    Toggle_Bus("bus:/");
    const bool muted = !allMuted;
    allMuted = muted;
    musicMuted = muted;
}

void ToggleFullscreen()
{
    if (renderer.window) {
        if (fullscreen) {
            // Fullscreen is left first, so that the size and centring apply to an ordinary window.
            SDL_SetWindowFullscreen(renderer.window, 0);
            SDL_SetWindowSize(renderer.window, renderer.width, renderer.height);
            SDL_SetWindowPosition(renderer.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            SDL_SetWindowFullscreen(renderer.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }
    // Flips even without a window, so the checkbox still follows the click.
    fullscreen = !fullscreen;
}

void ApplyStoredMutes(bool music, bool all)
{
    // A fresh audio system plays every bus, whatever an earlier one in this process was left at.
    musicMuted = allMuted = false;
    fullscreen = WindowIsFullscreen();
    if (all) {
        if (!allMuted)
            ToggleAllSound();
    } else if (music && !musicMuted) {
        Toggle_Bus("bus:/Music");
        musicMuted = true;
    }
}

void ApplyStoredVolumes(int musicPercent, int effectsPercent)
{
    volumePercent[kMusicVolume] = std::clamp(musicPercent, 0, 100);
    volumePercent[kEffectsVolume] = std::clamp(effectsPercent, 0, 100);
    for (int slider = 0; slider < kVolumeSliderCount; ++slider) {
        ApplyVolume(slider);
        PlaceKnob(slider);
    }
}

int MusicVolume() { return volumePercent[kMusicVolume]; }
int EffectsVolume() { return volumePercent[kEffectsVolume]; }
GameObject* VolumeKnob(int slider)
{
    return slider >= 0 && slider < kVolumeSliderCount ? volumeSliders[slider].knob.Held() : nullptr;
}

void SetMenuScreenButton(GameObject* button) { screenButton = button; }

bool MusicMuted() { return musicMuted; }
bool AllMuted() { return allMuted; }
bool Fullscreen() { return fullscreen; }

void ForgetPauseMenu()
{
    // Elements the pool keeps are no longer the menu's: they go back to their own layers.
    auto release = [](ElementHandle& element) {
        if (GameObject* object = element) {
            if (UI* ui = object->Find<UI>())
                ui->overEverything = false;
            ShowDrawFlags(object);
        }
        element = nullptr;
    };
    release(pauseBackground);
    for (ElementHandle& button : pauseButtons)
        release(button);
    for (ElementHandle& element : confirmPanel)
        release(element);
    for (ElementHandle& element : optionsPanel)
        release(element);
    for (ElementHandle& element : controlsPanel)
        release(element);
    for (SliderParts& slider : volumeSliders) {
        release(slider.track);
        release(slider.knob);
    }
    screenButton = nullptr;
    returnFocus = nullptr;
    draggedSlider = -1;
    ForgetMenuFocus();
    confirmOpen = false;
    optionsOpen = false;
    controlsOpen = false;
    quitAsk = QuitAsk{};
}

GameObject* PauseBackground() { return pauseBackground; }
GameObject* PauseButton(int index)
{
    return index >= 0 && index < kPauseButtonCount ? pauseButtons[index].Held() : nullptr;
}
GameObject* ConfirmElement(int index) { return index >= 0 && index < 3 ? confirmPanel[index].Held() : nullptr; }
GameObject* OptionsElement(int index)
{
    return index >= 0 && index < kOptionsCount ? optionsPanel[index].Held() : nullptr;
}
GameObject* ControlsElement(int index) { return index >= 0 && index < 2 ? controlsPanel[index].Held() : nullptr; }
bool OptionsOpen() { return optionsOpen; }
bool ControlsOpen() { return controlsOpen; }
