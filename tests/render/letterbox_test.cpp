#include "framework/Renderer.h"
#include "render_test_support.h"

namespace {

using LetterboxTest = RenderTest;

struct WindowCase {
    int width, height;
    int barsX, barsY;  // expected viewport origin
};

// A white sprite over the whole logical screen shows exactly where the picture lies.
TEST_F(LetterboxTest, PictureKeepsSixteenByNineInsideBars)
{
    const WindowCase cases[] = {
        {1200, 400, 244, 0},  // wider: 711 x 400 in the middle, bars left and right
        {800, 800, 0, 175},   // taller: 800 x 450, bars top and bottom
        {1280, 720, 0, 0},    // exactly 16:9 fills the window
    };
    MakeSprite(3, 0, 0, 0, 1)->Get<Transform>()->scale = Vector(20.0f, 11.25f, 0.0f);
    SDL_SetWindowFullscreen(renderer.window, 0);
    for (const WindowCase& c : cases) {
        SDL_SetWindowSize(renderer.window, c.width, c.height);
        // Give the window system a few frames to hand the new size to the drawable.
        for (int i = 0; i < 5; ++i) {
            SDL_PumpEvents();
            Render();
            Present();
        }
        Render();
        const int w = c.width - 2 * c.barsX;
        const int h = c.height - 2 * c.barsY;
        EXPECT_NEAR(renderer.viewportWidth, w, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(renderer.viewportHeight, h, 1) << c.width << "x" << c.height;
        const int insideX = c.barsX + 2, insideY = c.barsY + 2;
        EXPECT_TRUE(Near(ReadPixel(insideX, insideY), 255, 255, 255))
            << c.width << " inside " << ReadPixel(insideX, insideY);
        EXPECT_TRUE(Near(ReadPixel(c.width - insideX, c.height - insideY), 255, 255, 255)) << c.width;
        if (c.barsX > 0) {
            EXPECT_TRUE(Near(ReadPixel(c.barsX - 3, c.height / 2), 0, 0, 0)) << ReadPixel(c.barsX - 3, c.height / 2);
            EXPECT_TRUE(Near(ReadPixel(c.width - c.barsX + 2, c.height / 2), 0, 0, 0));
        }
        if (c.barsY > 0) {
            EXPECT_TRUE(Near(ReadPixel(c.width / 2, c.barsY - 3), 0, 0, 0)) << ReadPixel(c.width / 2, c.barsY - 3);
            EXPECT_TRUE(Near(ReadPixel(c.width / 2, c.height - c.barsY + 2), 0, 0, 0));
        }
        Present();
    }
}

}  // namespace
