#pragma once

// Start-up and shut-down of the audio system with its banks.
void Audio_Initialize();
// Once per frame.
void Audio_Update();
void Audio_Exit();
// All output stops while the window is inactive, and resumes with it.
void Audio_Pause();
void Audio_UnPause();
