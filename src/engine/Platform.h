#pragma once

#include <string>

#include "framework/Renderer.h"

namespace Studio {
struct OutputOptions;
}

void System_Initialize();
// Where the next System_Initialize sends the sound; null (the default) is the default device. Play tests
// pass a loopback device, so sound time advances with the frames they pull and not with the wall clock.
void System_SetAudioOutput(const Studio::OutputOptions* output);
void System_Exit();
// Whether the next window opens covering the desktop (the default) or as a window of its own size.
void System_SetFullscreen(bool fullscreen);
// Where the GUI keeps its window layout ("imgui.ini"); empty (the default) keeps none. Set before the
// window opens.
void System_SetLayoutFile(const std::string& path);
bool OpenWindow(int width, int height);
