#pragma once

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

// What input asks of the layers above it, installed by them at start-up: the cursor's click
// animation, the window gaining or losing focus, and a request to close the window (the quit flags
// are already set when it runs).
void SetCursorAnimationHook(void (*hook)(int animation));
void SetFocusHook(void (*hook)(bool active));
void SetQuitRequestHook(void (*hook)());

// SIGINT and SIGTERM end the game through the normal quit, without the confirmation a window close
// asks for: the handler only records the signal, and the next event pump requests the quit. A second
// signal of the same kind ends the process at once, for a game that no longer pumps.
void InstallQuitSignalHandlers();
bool QuitSignalled();
