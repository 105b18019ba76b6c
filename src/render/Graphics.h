#pragma once

#include <cstddef>
#include <string>

#include "framework/Math.h"
// What start-up builds on, for the callers that build or upload beside it.
#include "render/GraphicsPaths.h"
#include "render/Shaders.h"
#include "render/TextureList.h"
#include "render/Textures.h"

// The renderer's start-up once the GL context exists: shader programs, the shared quad, the
// loading screen and the texture list.
void StartGraphics();

// The sprite program and the post-effect program. A sprite pair that does not build (missing, not
// compiling or not linking) is replaced by the built-in sprite program, with one line saying so.
void BuildShaders();
// The shared sprite quad and its vertex array, left bound; clears the screen to black.
void SetUpQuad();
// Uploads an image file into a new texture; false (texture untouched, the reason printed) when it
// cannot be loaded.
bool UploadImage(const std::string& path, unsigned int& texture);
void LoadTexture(const std::string& path, int slot);
// The loading image and its three dots, drawn once; false when the loading image is missing.
bool ShowLoadingScreen();
// The loading image then the dots, without clearing or presenting.
void DrawLoadingObjects();
// Uploads every picture still to come, in list order, behind the loading screen's dots.
void FinishTextureLoading();
// BeginTextureList and FinishTextureLoading: the whole list loaded before it returns.
void LoadTextureList();
