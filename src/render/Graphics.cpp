#include "render/Graphics.h"

#include <GL/glew.h>

// Until shaders and textures exist, start-up only clears the screen to black.
void StartGraphics()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
