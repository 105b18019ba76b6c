#pragma once

// What the menus have up, read across the game. The menus, the screens, the levels and the editor
// set them; the layers below are handed what they need.
extern bool gamePaused;    // the pause menu is open: no physics step
extern bool menuMode;      // a mouse-driven screen is up (menus, death, win, the quit confirmation)
extern bool confirmOpen;   // the quit confirmation is open
extern bool optionsOpen;   // the pause menu's options panel is up
extern bool controlsOpen;  // the pause menu's controls panel is up

// A panel (controls, options, a confirmation) is open; it takes the back key for itself.
bool MenuPanelIsOpen();

// Once per frame at the start of every state's Update that takes input: ReadInput, then what a click
// and the keys mean with the menus as they are. On a mouse-driven screen a click plays the cursor's
// click (unless paused); in the editor nothing more; paused, a click plays the cursor's click and
// Escape or Start resumes (not while a panel is open, which takes them to close itself) and "p" resumes
// (not while the quit confirmation asks); in play, either click plays the cursor's shot, Escape or Start pauses and "0" toggles the collider outlines. Returns true in play (no screen,
// pause or editor took the frame), the frame in which a level's own hot keys count.
bool InputUpdate();
// A request to close the window opened the quit confirmation: the game stands paused under it.
void EnterQuitConfirmation();
