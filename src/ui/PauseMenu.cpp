#include "ui/PauseMenu.h"

#include <SDL.h>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/Input.h"
#include "framework/InputSource.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "objects/GameObject.h"
#include "objects/Settings.h"
#include "ui/UI.h"

namespace {

constexpr int kPauseButtonCount = 7;
constexpr int kOptionsCount = 8;
constexpr int kTickedBox = 136;
constexpr int kEmptyBox = 137;

ElementHandle pauseBackground;
ElementHandle pauseButtons[kPauseButtonCount];
ElementHandle confirmPanel[3];
ElementHandle optionsPanel[kOptionsCount];
ElementHandle controlsPanel[2];
bool optionsOpen = false;
bool controlsOpen = false;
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

struct ButtonLook {
    int action;
    int texture;
};

void CreatePauseButtons(float x, float yShift)
{
    // On the intro screen the pause buttons are the new menu.
    static const ButtonLook introLooks[kPauseButtonCount] = {
        {0, 3}, {0, 3}, {1, 45}, {2, 39}, {7, 130}, {3, 33}, {5, 48},
    };
    static const ButtonLook pauseLooks[kPauseButtonCount] = {
        {0, 36}, {5, 133}, {5, 42}, {2, 39}, {7, 130}, {5, 33}, {5, 48},
    };
    const bool intro = currentState == StateId::Intro;
    for (int i = 0; i < kPauseButtonCount; ++i) {
        GameObject* button = CreateUIElement(0, 0, x, 160.0f - 100.0f * i + yShift, 6.0f, 2.0f);
        pauseButtons[i] = button;
        if (!button)
            continue;
        const ButtonLook& look = intro ? introLooks[i] : pauseLooks[i];
        UI* ui = button->Get<UI>();
        if (ui)
            ui->action = look.action;
        if (intro && look.texture == 3) {
            // A still picture: the same texture for all three looks.
            if (ui)
                ui->normalTexture = ui->hoverTexture = ui->pressedTexture = 3;
        } else {
            SetButtonTextures(button, look.texture);
        }
        button->textureId = look.texture;
    }
}

void CreateControlsPanel()
{
    controlsPanel[0] = CreateUIElement(-1, 60, 0.0f, 0.0f, 20.0f, 11.25f);
    SetStillTextures(controlsPanel[0], 60);
    UnloadFirstSound(controlsPanel[0]);
    UnloadFirstSound(controlsPanel[0]);
    controlsPanel[1] = CreateUIElement(2, 199, -550.0f, 0.0f, 6.0f, 2.0f);
    SetControlsVisible(false);
}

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
    GameObject* label = CreateUIElement(-1, texture, kLabelLeft + 40.0f * scaleX, kFirstRowY - kRowSpacing * row,
                                        scaleX, 1.0f);
    SetStillTextures(label, texture);
    return label;
}

void CreateOptionsPanel()
{
    optionsPanel[0] = CreateUIElement(-1, 198, 0.0f, 0.0f, 20.0f, 11.25f);
    SetStillTextures(optionsPanel[0], 68);
    optionsPanel[1] = CreateUIElement(7, 199, kBoxX, kBackY, 6.0f, 2.0f);
    fullscreen = WindowIsFullscreen();
    optionsPanel[2] = CreateUIElement(-1, kTickedBox, kBoxX, kFirstRowY, 1.0f, 1.0f);
    optionsPanel[3] = CreateUIElement(-1, kTickedBox, kBoxX, kFirstRowY - kRowSpacing, 1.0f, 1.0f);
    optionsPanel[4] = CreateUIElement(-1, kTickedBox, kBoxX, kFirstRowY - 2.0f * kRowSpacing, 1.0f, 1.0f);
    optionsPanel[5] = CreateOptionLabel(145, 2, 5.0f);
    optionsPanel[6] = CreateOptionLabel(152, 1, 5.0f);
    optionsPanel[7] = CreateOptionLabel(153, 0, 5.0f);
    for (int i = 2; i < kOptionsCount; ++i)
        Silence(optionsPanel[i]);
    ShowCheckboxes();
    SetOptionsVisible(false);
}

void CreateConfirmPanel()
{
    confirmPanel[0] = CreateUIElement(10, 57, 0.0f, 0.0f, 4.5f, 2.5f);
    SetStillTextures(confirmPanel[0], 57);
    UnloadFirstSound(confirmPanel[0]);
    confirmPanel[1] = CreateUIElement(5, 54, 90.0f, -70.0f, 3.0f, 1.0f);
    confirmPanel[2] = CreateUIElement(4, 51, -90.0f, -70.0f, 3.0f, 1.0f);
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
    std::string why;
    if (!WriteSettings(SettingsFile(), settings, &why))
        Log::Error("Settings not saved: %s\n", why.c_str());
}

void HandleOptionCheckbox(int index)
{
    GameObject* box = optionsPanel[index];
    if (box && PointerOver(box) && MouseReleased(0)) {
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
    ShowCheckboxes();
}

// The confirm element's action follows the button that opened the panel, told apart by its hover texture.
int ConfirmActionFor(int hoverTextureId)
{
    switch (hoverTextureId) {
    case 34: return 3;   // main-menu screen
    case 43: return 1;   // back to the new menu
    case 49: return 4;   // quit
    case 134: return 8;  // restart
    default: return -1;
    }
}

void PerformAction(GameObject* object, int action)
{
    switch (action) {
    case 0:
        gamePaused = false;
        menuMode = false;
        break;
    case 1:
        nextState = nextState == StateId::Intro ? StateId::Tutorial : StateId::Intro;
        confirmOpen = false;
        gamePaused = false;
        break;
    case 2:
        ToggleControlsPanel();
        break;
    case 3:
        nextState = StateId::MainMenu;
        break;
    case 4:
        nextState = StateId::Quit;
        break;
    case 5:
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
    case 7:
        ToggleOptionsPanel();
        break;
    case 8:
        // The simple hallway restarts itself; every other level hands play back to it.
        nextState = nextState == StateId::SimpleHallway ? StateId::Restart : StateId::SimpleHallway;
        break;
    default:
        break;
    }
}

}  // namespace

void CreatePauseMenu(float x, float yShift)
{
    pauseBackground = CreateUIElement(10, 71, 0.0f, 0.0f, renderer.width / 80.0f, renderer.height / 75.0f);
    SetStillTextures(pauseBackground, 71);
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
    SetConfirmAction(4);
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
    return false;
}

void SetConfirmAction(int action)
{
    if (!confirmPanel[2])
        return;
    if (UI* ui = confirmPanel[2]->Find<UI>())
        ui->action = action;
}

void SetOptionsVisible(bool visible)
{
    for (GameObject* element : optionsPanel)
        SetVisible(element, visible);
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
            SDL_SetWindowFullscreen(renderer.window, 0);
            SDL_SetWindowSize(renderer.window, renderer.width, renderer.height);
            SDL_SetWindowPosition(renderer.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            SDL_SetWindowFullscreen(renderer.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }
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

bool MusicMuted() { return musicMuted; }
bool AllMuted() { return allMuted; }
bool Fullscreen() { return fullscreen; }

bool ConfirmPanelExists() { return confirmPanel[2] != nullptr; }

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
    confirmOpen = false;
    optionsOpen = false;
    controlsOpen = false;
    quitAsk = QuitAsk{};
}

GameObject* PauseBackground() { return pauseBackground; }
GameObject* PauseButton(int index) { return index >= 0 && index < kPauseButtonCount ? pauseButtons[index].Held() : nullptr; }
GameObject* ConfirmElement(int index) { return index >= 0 && index < 3 ? confirmPanel[index].Held() : nullptr; }
GameObject* OptionsElement(int index) { return index >= 0 && index < kOptionsCount ? optionsPanel[index].Held() : nullptr; }
GameObject* ControlsElement(int index) { return index >= 0 && index < 2 ? controlsPanel[index].Held() : nullptr; }
bool OptionsOpen() { return optionsOpen; }
bool ControlsOpen() { return controlsOpen; }
