#include "audio/AudioSystem.h"

// The game is silent until the audio system exists.
void Audio_Initialize() {}
void Audio_Update() {}
void Audio_Exit() {}
void Audio_Pause() {}
void Audio_UnPause() {}
