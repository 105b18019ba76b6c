#pragma once

// The intro screens (splash, story pictures, new menu): state 3 and every id without its own entry.
void IntroLoad();
void IntroInitialize();
void IntroUpdate();
void IntroFree();
void IntroUnload();

// The main-menu, death and win screens.
void MainMenuInitialize();
void MainMenuUpdate();
void DeathInitialize();
void DeathUpdate();
void WinInitialize();
void WinUpdate();
void ScreenFree();
void ScreenUnload();
