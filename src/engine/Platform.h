#pragma once

#include "framework/Renderer.h"

void System_Initialize();
void System_Exit();
bool OpenWindow(int width, int height);
