#pragma once

#include <SDL.h>

// Gamepads through SDL's game-controller interface: every pad SDL's mapping database knows is taken up
// when it is connected (also while the game runs) and let go when it is pulled out. The pads' buttons
// and axes are read from the events of the frame's pump, so a pad behaves like the keyboard: held now,
// pressed in the frame it went down.

// Starts SDL's game-controller subsystem and adds the mappings of the optional file (SDL's own
// "gamecontrollerdb.txt" format; a missing file adds nothing). A failure is one line; the game plays
// on without pads.
void StartGamepads(const char* mappingFile);
// Lets go of every pad and stops the subsystem.
void StopGamepads();

// The input pump's part: StartFrame before the frame's events, every event in turn.
void GamepadStartFrame();
void GamepadEvent(const SDL_Event& event);

int GamepadCount();
// A pad was pulled out in this frame's pump (the menus pause a level for it).
bool PadPulledOut();

// Buttons by SDL's names (SDL_CONTROLLER_BUTTON_A, ..._START, ..._DPAD_UP); any pad counts.
bool PadHeld(SDL_GameControllerButton button);
bool PadPressed(SDL_GameControllerButton button);
// A trigger (SDL_CONTROLLER_AXIS_TRIGGERLEFT or ...RIGHT) pulled past half way in this frame.
bool PadTriggerPressed(SDL_GameControllerAxis trigger);
// A pad button went down in this frame's pump.
bool PadButtonSeen();
// Mouse motions and button presses taken so far: a reader that keeps the last count it saw learns of
// the mouse's use whenever it looks, before or after the frame's pump.
unsigned PointerEventCount();

// A stick (0 left, 1 right) with its dead zone taken out: x to the right, y up, length 0 to 1, zero
// inside the dead zone; the pad whose stick lies farthest out gives it.
struct StickPosition {
    float x = 0.0f;
    float y = 0.0f;
};
StickPosition PadStick(int stick);
// Share of a stick's travel near the centre that reads as rest.
constexpr float kStickDeadZone = 0.25f;

// Which device the player used last, to say who aims and whether the pointer shows: mouse motion and
// buttons give it to the pointer, the pad's buttons, sticks and triggers to the pad. The keyboard
// leaves it as it is, except for the keys that aim as the right stick does (GivePadCharge).
bool PadInCharge();
void GivePadCharge();
