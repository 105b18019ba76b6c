#pragma once

#include "audio/Sound.h"
#include "audio/studio/Studio.h"

// Start-up and shut-down of the audio system with its banks.
void Audio_Initialize();
// The same start-up on an output of the runtime's own choosing; tests use it to mix through a loopback device.
void Audio_Initialize(const Studio::OutputOptions& output);
// Once per frame.
void Audio_Update();
void Audio_Exit();
// All output stops while the window is inactive, and resumes with it.
void Audio_Pause();
void Audio_UnPause();

// A result of 0 does nothing; any other prints "FMOD error! (code) text" and the label with " error".
void Audio_Check(const char* label, Studio::Result result);
const char* Audio_ErrorText(Studio::Result result);

// Flip a parameter between 0 and 1 ("Deeper" on the menu music, "pause" on the level music).
void Audio_deepen_Toggle(Studio::EventInstance instance);
void Audio_PauseMenu_Toggle(Studio::EventInstance instance);
// Flip the mute of the bus with this path ("bus:/" or "bus:/Music").
void Toggle_Bus(const char* path);
// The player's volume of the bus with this path, 0 to 1; a bus the banks lack is reported once.
void Set_Bus_Volume(const char* path, float volume);

// Global audio state, valid from Audio_Initialize to Audio_Exit.
extern Studio::System StudioSystem;
extern Studio::CoreSystem LowLevelSystem;
extern Studio::Bank MasterBank, StringsBank, AmbienceBank, SfxBank, MusicBank, BossBank;

// The sounds of the screens and levels; they live for the whole run.
extern Sound MenuSound, IntroSound, SplashSound, MusicSound;
