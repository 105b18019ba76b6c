#pragma once

struct GameObject;

// Builds every menu element at (x, yShift): levels use (0, 80), the intro (560, 100), other screens x 3000.
void CreatePauseMenu(float x, float yShift);
void HidePauseMenu();
void TogglePauseMenu();
// Once per frame on screens and every paused level frame.
void UpdateMenus();
// Pointer handling of one element: hover and pressed looks, the hover sound on arrival and, on the
// release of the left button over it, the click sound and the element's action. It does not look at
// visible: callers pass only elements that are shown or out of the pointer's reach. While the
// confirmation is open, only its own elements answer.
void UpdateButton(GameObject* object);

// Shows or hides the quit confirmation panel.
void SetConfirmVisible(bool visible);
// The action the confirmation's yes-button carries out (a UiAction; Quit ends the game).
void SetConfirmAction(int action);
// A window close request: the confirmation asks whether to quit; cancelling it puts back the pause and
// menu state the request found (menuMode and gamePaused before the request set them).
void OpenQuitConfirmation(bool menuModeFound, bool pausedFound);
// Cancel: closes the confirmation, and after a close request restores what it interrupted.
void CloseConfirmation();
bool IsConfirmElement(const GameObject* object);
// The confirmation always, and the whole pause menu while its backdrop is up, are drawn over everything.
bool DrawnOverEverything(const GameObject* object);
void SetOptionsVisible(bool visible);
void SetControlsVisible(bool visible);

// The click actions that open and close the controls and options panels.
void ToggleControlsPanel();
void ToggleOptionsPanel();

// The options; the mute flags last for the whole run. A change made in the menus is stored in the
// settings file (SettingsFile()) at once.
void ToggleAllSound();
void ToggleFullscreen();
// Start-up, once the audio has started (every bus playing) and the window is open: the mute flags a
// stored Settings gives (full screen is the window's own, see System_SetFullscreen).
void ApplyStoredMutes(bool musicMuted, bool allMuted);
// Start-up, with the audio running: the volumes (percent) a stored Settings gives, on their buses.
void ApplyStoredVolumes(int musicPercent, int effectsPercent);
// The sliders' volumes in percent: the music bus, and the effects (every bus but the music's).
int MusicVolume();
int EffectsVolume();
// A slider's knob (0 music, 1 effects); null where none exists.
GameObject* VolumeKnob(int slider);
// The one button of a screen (main menu, death, win), which the keyboard and pads reach like the
// menu's own.
void SetMenuScreenButton(GameObject* button);
bool MusicMuted();
bool AllMuted();
bool Fullscreen();

// Drops every menu pointer; a state calls it when it clears the pool the menu lived in.
void ForgetPauseMenu();

// The menu elements, for the states and tests that look at them; null where none exists.
GameObject* PauseBackground();
GameObject* PauseButton(int index);      // 0 to 6, top to bottom
GameObject* ConfirmElement(int index);   // 0 background, 1 cancel, 2 confirm
GameObject* OptionsElement(int index);   // 0 to 7
GameObject* ControlsElement(int index);  // 0 picture, 1 back
bool OptionsOpen();
bool ControlsOpen();
