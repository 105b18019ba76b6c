#pragma once

#include <cstddef>
#include <string>

#include "framework/Math.h"
// What start-up builds on, for the callers that build or upload beside it.
#include "render/Shaders.h"
#include "render/Textures.h"

// Where start-up finds its resources; tests point these at their own files before start-up.
struct GraphicsPaths {
    std::string shaderFolder = "../Quorlin/shaders/";
    std::string textureList = "../Quorlin/json files/texture_paths.txt";
    std::string loadingImage = "../Quorlin/images/assets/screens/load.png";
    std::string dotImage = "../Quorlin/images/assets/screens/dot.png";
};
extern GraphicsPaths graphicsPaths;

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
// Starts decoding the texture list's pictures on worker threads, so the work runs beside the rest of
// start-up; the list's slots take the results. Reports nothing: the list's reports are BeginTextureList's.
void BeginTextureDecoding();
// On: start-up decodes the list in its order and loads every picture behind the loading screen before
// it returns, the other way of starting measured beside the one that ships; for benchmarks. Off by default.
void SetEveryTextureAtStartUp(bool loaded);
// Abandons decoding that nothing will take (start-up ended early, or the program leaves).
void CancelTextureDecoding();
// Every line of the texture list, a texture id each, its picture still to come: each slot gets a
// reserved texture name at once, and its picture is uploaded (on the GL thread) the first time a quad
// drawn with it reaches the screen (UploadTexturesNow), or a few a frame in the background
// (UploadReadyTextures), or all at once (FinishTextureLoading). False (reported) when the list cannot
// be read or has no lines.
bool BeginTextureList();
// Uploads every picture still to come, in list order, behind the loading screen's dots.
void FinishTextureLoading();
// Both: the whole list loaded before it returns.
void LoadTextureList();
// Whether some slot of the list still waits for its picture.
bool TexturesPending();
// A frame's share of the background uploads: pictures already decoded, for a few milliseconds.
void UploadReadyTextures();
// Uploads the pictures still to come of these textures (names the list's slots hold), waiting for
// their decoding, all of them given to the decoders first; other names are left alone. Unit 0's
// binding stays as it was.
void UploadTexturesNow(const unsigned int* textures, size_t count);
// The texture of a slot, its picture uploaded first if it is still to come.
unsigned int SlotTexture(int slot);
