#pragma once

#include "framework/Renderer.h"

namespace Studio {
struct OutputOptions;
}

void System_Initialize();
// Where the next System_Initialize sends the sound; null (the default) is the default device. Play tests
// pass a loopback device, so sound time advances with the frames they pull and not with the wall clock.
void System_SetAudioOutput(const Studio::OutputOptions* output);
void System_Exit();
bool OpenWindow(int width, int height);
