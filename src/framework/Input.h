#pragma once

#include <vector>

#include <SDL.h>

extern bool gamePaused;      // the pause menu is open: no physics step
extern bool windowInactive;  // minimised or unfocused: no physics, no level frame
extern bool menuMode;        // a mouse-driven screen is up
extern bool editorMode;      // the object editor runs
extern bool confirmOpen;     // the quit confirmation is open
extern bool keyEventSeen;    // a key went down or up in this frame's pump

// Takes the keyboard arrays from the current input source (start-up) and gives them back (shut-down).
void TakeKeyboardArrays();
void FreeKeyboardArrays();

// Once per frame at the start of every state's Update that takes input.
void InputUpdate();
void PumpEvents();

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

// The cursor's click animation, installed by the layer that draws the cursor at start-up.
void SetCursorAnimationHook(void (*hook)(int animation));

// What the pumps of a frame leave for the engine's loop to act on once the state's Update is over.
// A close request sets the quit flags as it comes; the request keeps the menu and pause state it
// found, for a cancelled confirmation to put back (the first request counts until it is taken).
struct QuitRequest {
    bool pending = false;
    bool menuMode = false;
    bool paused = false;
};
QuitRequest TakeQuitRequest();
// The window's last focus change since the last call: lost (or minimised), gained (or maximised), or none.
enum class FocusChange { None, Lost, Gained };
FocusChange TakeFocusChange();

// SIGINT and SIGTERM end the game through the normal quit, without the confirmation a window close
// asks for: the handler only records the signal, and the next event pump requests the quit. A second
// signal of the same kind ends the process at once, for a game that no longer pumps.
void InstallQuitSignalHandlers();
bool QuitSignalled();
