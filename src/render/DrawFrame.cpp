#include "render/DrawFrame.h"

#include <GL/glew.h>

#include "engine/Platform.h"

float slowMotionTimer = 0.0f;

// The frame skeleton: clock, slow motion, camera matrix, letterbox, clear and present. Sprites,
// particles and outlines are drawn once the renderer exists.
void DrawFrame()
{
    TickFrameClock();
    if (slowMotionTimer > 0.0f) {
        slowMotionTimer = static_cast<float>(slowMotionTimer - renderer.frameTimeMs * 0.001);
        renderer.frameTimeMs *= 0.5;
    } else {
        slowMotionTimer = 0.0f;
    }
    renderer.worldToNdc = WorldToNdc(renderer.camera);
    SetViewport();
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SetSwapInterval(0);
    SDL_GL_SwapWindow(renderer.window);
}
