#include "ui/PauseMenu.h"

#include <SDL.h>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "objects/GameObject.h"
#include "ui/UI.h"

namespace {

constexpr int kPauseButtonCount = 7;
constexpr int kOptionsCount = 8;
constexpr int kTickedBox = 136;
constexpr int kEmptyBox = 137;

GameObject* pauseBackground = nullptr;
GameObject* pauseButtons[kPauseButtonCount] = {};
GameObject* confirmPanel[3] = {};
GameObject* optionsPanel[kOptionsCount] = {};
GameObject* controlsPanel[2] = {};
bool optionsOpen = false;
bool controlsOpen = false;
bool musicMuted = false;
bool allMuted = false;
bool fullscreen = false;

void SetVisible(GameObject* object, bool visible)
{
    if (!object)
        return;
    if (UI* ui = object->Find<UI>())
        ui->visible = visible;
}

void FlipVisible(GameObject* object)
{
    if (!object)
        return;
    if (UI* ui = object->Find<UI>())
        ui->visible = !ui->visible;
}

// Backgrounds and pictures show one texture whatever the pointer does.
void SetStillTextures(GameObject* object, int texture)
{
    if (UI* ui = object->Find<UI>()) {
        ui->hoverTexture = texture;
        ui->pressedTexture = texture;
    }
}

void UnloadFirstSound(GameObject* object)
{
    if (Sound* sound = object->Find<Sound>())
        sound->Unload_Sound();
}

void Silence(GameObject* object)
{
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
        pauseButtons[i] = button;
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

void CreateOptionsPanel()
{
    optionsPanel[0] = CreateUIElement(-1, 198, 0.0f, 0.0f, 20.0f, 11.25f);
    SetStillTextures(optionsPanel[0], 68);
    optionsPanel[1] = CreateUIElement(7, 199, -100.0f, -140.0f, 6.0f, 2.0f);
    fullscreen = WindowIsFullscreen();
    optionsPanel[2] = CreateUIElement(-1, kEmptyBox, -100.0f, 150.0f, 1.0f, 1.0f);
    optionsPanel[3] = CreateUIElement(-1, kEmptyBox, -100.0f, 50.0f, 1.0f, 1.0f);
    optionsPanel[4] = CreateUIElement(-1, fullscreen ? kTickedBox : kEmptyBox, -100.0f, -50.0f, 1.0f, 1.0f);
    optionsPanel[5] = CreateUIElement(-1, 145, 200.0f, -50.0f, 5.0f, 1.0f);
    SetStillTextures(optionsPanel[5], 145);
    optionsPanel[6] = CreateUIElement(-1, 152, 200.0f, 50.0f, 3.0f, 1.0f);
    SetStillTextures(optionsPanel[6], 152);
    optionsPanel[7] = CreateUIElement(-1, 153, 200.0f, 150.0f, 3.0f, 1.0f);
    SetStillTextures(optionsPanel[7], 153);
    for (int i = 2; i < kOptionsCount; ++i)
        Silence(optionsPanel[i]);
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

void ShowCheckboxes()
{
    const bool ticked[3] = {musicMuted, allMuted, fullscreen};
    for (int i = 0; i < 3; ++i) {
        if (optionsPanel[2 + i])
            optionsPanel[2 + i]->textureId = ticked[i] ? kTickedBox : kEmptyBox;
    }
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
    }
    ShowCheckboxes();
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

void SetConfirmVisible(bool visible)
{
    for (GameObject* element : confirmPanel)
        SetVisible(element, visible);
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

bool MusicMuted() { return musicMuted; }
bool AllMuted() { return allMuted; }
bool Fullscreen() { return fullscreen; }

bool ConfirmPanelExists() { return confirmPanel[2] != nullptr; }

void ForgetPauseMenu()
{
    pauseBackground = nullptr;
    for (GameObject*& button : pauseButtons)
        button = nullptr;
    for (GameObject*& element : confirmPanel)
        element = nullptr;
    for (GameObject*& element : optionsPanel)
        element = nullptr;
    for (GameObject*& element : controlsPanel)
        element = nullptr;
    confirmOpen = false;
    optionsOpen = false;
    controlsOpen = false;
}

GameObject* PauseBackground() { return pauseBackground; }
GameObject* PauseButton(int index) { return index >= 0 && index < kPauseButtonCount ? pauseButtons[index] : nullptr; }
GameObject* ConfirmElement(int index) { return index >= 0 && index < 3 ? confirmPanel[index] : nullptr; }
GameObject* OptionsElement(int index) { return index >= 0 && index < kOptionsCount ? optionsPanel[index] : nullptr; }
GameObject* ControlsElement(int index) { return index >= 0 && index < 2 ? controlsPanel[index] : nullptr; }
bool OptionsOpen() { return optionsOpen; }
bool ControlsOpen() { return controlsOpen; }

namespace {

void Forget(GameObject*& pointer, const GameObject* object)
{
    if (pointer == object)
        pointer = nullptr;
}

}  // namespace

void ForgetMenuElement(const GameObject* object)
{
    Forget(pauseBackground, object);
    for (GameObject*& button : pauseButtons)
        Forget(button, object);
    for (GameObject*& element : confirmPanel)
        Forget(element, object);
    for (GameObject*& element : optionsPanel)
        Forget(element, object);
    for (GameObject*& element : controlsPanel)
        Forget(element, object);
}
