#pragma once

#include <SDL.h>

struct GameObject;

extern bool gamePaused;      // the pause menu is open: no physics step
extern bool windowInactive;  // minimised or unfocused: no physics, no level frame
extern bool menuMode;        // a mouse-driven screen is up
extern bool editorMode;      // the object editor runs
extern bool confirmOpen;     // the quit confirmation is open
extern bool keyEventSeen;    // a key went down or up in this frame's pump
extern GameObject* CursorObject;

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

void CreateCursor(int animation);
void UpdateCursor();
