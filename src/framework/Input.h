#pragma once

#include <vector>

#include <SDL.h>

extern bool windowInactive;  // minimised or unfocused: no physics, no level frame
extern bool keyEventSeen;    // a key went down or up in this frame's pump

// Debugging aids the hot keys "c" and "b" toggle anywhere but in the editor: the player takes random
// actions / cannot be hurt.
extern bool PlayerAutopilot;
extern bool PlayerInvulnerable;

// Takes the keyboard arrays from the current input source (start-up) and gives them back (shut-down).
void TakeKeyboardArrays();
void FreeKeyboardArrays();

// This frame's keys, buttons and events, then the state shortcuts ("1" to "6", none in the editor)
// and the debugging toggles. Every state's Update runs it first, through the menus' InputUpdate, which
// adds the keys and clicks whose meaning depends on what the menus have up.
void ReadInput();
void PumpEvents();
// The events this frame's pump took, in queue order, for a GUI that takes them as they came.
const std::vector<SDL_Event>& PumpedEvents();

bool KeyHeld(SDL_Keycode key);
bool KeyPressed(SDL_Keycode key);
bool KeyReleased(SDL_Keycode key);
// 0 left, 1 right, 2 middle; true in the frame the button comes up.
bool MouseReleased(int button);

// A key that went down in this frame's pump, with the modifiers held as it went down (SDL's KMOD_
// bits). Shortcuts read these rather than the held state, which the frame sees only once, after the
// whole pump: a Ctrl let go in the same frame as the Z it modified, or two shortcuts in one frame,
// would be lost.
struct KeyStroke {
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    Uint16 mod = 0;
};
const std::vector<KeyStroke>& KeyStrokes();
// Whether the stroke is of the key, named by SDL keycode and converted as every key test does.
bool StrokeIs(const KeyStroke& stroke, SDL_Keycode key);

// The pointer as the events of this frame's pump left it, for a GUI that follows the event queue: the
// position of the last motion or button event in window pixels, whether it is over the window, the
// buttons held at the end of the pump and those that went down during it (an SDL button mask each:
// a click shorter than a frame is pressed but not held), and the wheel's turn in notches (away from
// the user positive).
struct PumpedPointerState {
    int x = 0;
    int y = 0;
    bool inWindow = true;
    Uint32 held = 0;
    Uint32 pressed = 0;
    int wheel = 0;
};
const PumpedPointerState& PumpedPointer();

// What the pumps of a frame leave for the engine's loop to act on once the state's Update is over: a
// request to close the window (several before the taking count as one), and the window's last focus
// change since the last call: lost (or minimised), gained (or maximised), or none.
bool TakeQuitRequest();
enum class FocusChange { None, Lost, Gained };
FocusChange TakeFocusChange();

// SIGINT and SIGTERM end the game through the normal quit, without the confirmation a window close
// asks for: the handler only records the signal, and the next event pump requests the quit. A second
// signal of the same kind ends the process at once, for a game that no longer pumps.
void InstallQuitSignalHandlers();
bool QuitSignalled();
