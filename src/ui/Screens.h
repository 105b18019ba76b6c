#pragma once

// The intro screens (splash, story pictures, new menu): state 3 and every id without its own entry.
void IntroLoad();
void IntroInitialize();
void IntroUpdate();
void IntroFree();
void IntroUnload();

// The main-menu, death and win screens; the last two show the score they are given.
void MainMenuInitialize();
void MainMenuUpdate();
void DeathInitialize(int score);
void DeathUpdate(int score);
void WinInitialize(int score);
void WinUpdate(int score);
void ScreenFree();
void ScreenUnload();

struct GameObject;

// Seconds of the intro sequence; 999 once skipped. Never reset.
extern float introTimer;
extern bool splashStarted;
extern bool introStarted;
// The new-menu music is still to be started by the intro's timer.
extern bool menuMusicPending;
// Intro picture k as shown, 0 first; null outside the first intro.
GameObject* IntroSlide(int k);
// The one button of the main-menu, death and win screens.
GameObject* ScreenButton();
