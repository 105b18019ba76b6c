/*
 * Fits a 16:9 picture into whatever size the window has now and passes the result to OpenGL,
 * keeping the picture's width and height in renderer as well.
 */
#include "render/Viewport.h"

#include <GL/glew.h>

#include "framework/Renderer.h"

ViewportRect LetterboxViewport(int w, int h)
{
    if (h <= 0)
        h = 1;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float wide = 1.7777778f;
    ViewportRect r;
    // A 2000 x 900 window has aspect 2.22, so the width shrinks to about 1600 and the 400 pixels
    // left over split into two side bars.
    if (aspect > wide) {
        r.width = static_cast<int>(wide / aspect * static_cast<float>(w));
        r.height = h;
        r.x = static_cast<int>((w - r.width) * 0.5);
    } else {
        r.width = w;
        r.height = static_cast<int>(aspect / wide * static_cast<float>(h));
        r.y = static_cast<int>((h - r.height) * 0.5);
    }
    return r;
}

void SetViewport()
{
    int w = renderer.width;
    int h = renderer.height;
    if (renderer.window)
        SDL_GetWindowSize(renderer.window, &w, &h);
    const ViewportRect r = LetterboxViewport(w, h);
    renderer.viewportWidth = r.width;
    renderer.viewportHeight = r.height;
    glViewport(r.x, r.y, r.width, r.height);
}
