#pragma once

#include <cstdint>

#include <SDL.h>

#include "framework/Camera.h"
#include "framework/Math.h"

struct GameObject;

constexpr int kTextureSlots = 218;
// Texture ids outside the table that bind the loading screen's own pictures.
constexpr int kLoadingImageTexture = -102;
constexpr int kLoadingDotTexture = -103;

// The one record of everything the window and the draw pass share.
struct Renderer {
    int width = 1600;  // logical screen; the window's size at creation
    int height = 900;
    int viewportWidth = 0;  // the last viewport set
    int viewportHeight = 0;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    Vector mouseWorld{0.0f, 0.0f, 1.0f};   // written by the draw pass for the next Update
    Vector mouseScreen{0.0f, 0.0f, 1.0f};  // logical pixels from the screen centre, y up
    unsigned int spriteProgram = 0;
    unsigned int postEffectProgram = 0;
    unsigned int textures[kTextureSlots] = {};
    unsigned int loadingTexture = 0;
    unsigned int dotTexture = 0;
    unsigned int quadVertexArray = 0;
    unsigned int quadPositionBuffer = 0;
    unsigned int quadTexCoordBuffer = 0;
    GameObject* loadingDots[3] = {};
    GameObject* loadingBackground = nullptr;
    Camera camera;
    Matrix3 worldToNdc;
    uint64_t lastCounter = 0;
    double titleTimer = 0.0;
    double frameTimeMs = 0.0;  // length of the last frame, after slow motion
    bool showColliders = false;
    // The window was exposed, resized, shown or refocused: the next frame is drawn and shown whole.
    bool redrawRequested = false;
};

extern Renderer renderer;
