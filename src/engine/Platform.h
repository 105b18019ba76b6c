#pragma once

#include <cstdint>

#include <SDL.h>

#include "render/Camera.h"
#include "tessark/Matrix.h"
#include "tessark/Vector.h"

struct GameObject;

constexpr int kTextureSlots = 218;

// The one record of everything the window and the draw pass share.
struct Renderer {
    int width = 1600;              // logical screen; the window's size at creation
    int height = 900;
    int viewportWidth = 0;         // the last viewport set
    int viewportHeight = 0;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    Tessark::Vector mouseWorld{0.0f, 0.0f, 1.0f};   // written by the draw pass for the next Update
    Tessark::Vector mouseScreen{0.0f, 0.0f, 1.0f};  // logical pixels from the screen centre, y up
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
    Tessark::Matrix3 worldToNdc;
    uint64_t lastCounter = 0;
    double titleTimer = 0.0;
    double frameTimeMs = 0.0;      // length of the last frame, after slow motion
    bool showColliders = false;
};

extern Renderer renderer;

void System_Initialize();
void System_Exit();
bool OpenWindow(int width, int height);
void TickFrameClock();
void SetViewport();

// The 16:9 picture inside a window of w x h pixels: bars left and right, or top and bottom.
struct ViewportRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
ViewportRect LetterboxViewport(int w, int h);

// Tests and recordings run on a fixed frame length instead of the wall clock; a negative value
// returns to the real clock.
void SetFixedFrameTime(double milliseconds);
