#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "render_test_support.h"

#include "render/DebugLines.h"

namespace {

bool Red(const Pixel& p) { return p.r > 200 && p.g < 40 && p.b < 40; }

using OutlineTest = RenderTest;

TEST_F(OutlineTest, LineIsRedAndAboutTwoPixelsWide)
{
    Render();
    DrawLine(Vector(-0.5f, 0.0f, 1.0f), Vector(0.5f, 0.0f, 1.0f));
    DrawLine(Vector(0.25f, -0.5f, 1.0f), Vector(0.25f, 0.5f, 1.0f));
    glFinish();
    int redRows = 0;
    for (int y = 440; y < 460; ++y)
        redRows += Red(ReadPixel(700, y)) ? 1 : 0;
    EXPECT_EQ(redRows, 2);
    int redColumns = 0;
    for (int x = 990; x < 1010; ++x)
        redColumns += Red(ReadPixel(x, 300)) ? 1 : 0;
    EXPECT_EQ(redColumns, 2);
    EXPECT_TRUE(Near(ReadPixel(300, 450), 0, 0, 0)) << "the line ends at -0.5";
    // The sprite quad is still the one in use afterwards.
    MakeSprite(3, 0, -400, 200, 1, Rgba{0, 1, 0, 1});
    Render();
    EXPECT_TRUE(Near(ReadWorldPixel(-400, 200), 0, 255, 0)) << ReadWorldPixel(-400, 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OutlineTest, SpawnerRectangleAndUiSquareShowOnlyWithCollidersOn)
{
    GameObject* spawner = MakeSprite(3, 0, 0, 0, 1, Rgba{0, 1, 0, 1});
    // The outlines the spawner and the UI element components ask for.
    spawner->drawOutline = DrawOutline::SpawnArea;
    GameObject* element = MakeSprite(0, 0, -300, 0, 1);
    element->drawOutline = DrawOutline::Square;
    element->Find<Transform>()->Update();

    Render();
    EXPECT_TRUE(Near(ReadWorldPixel(20, 0), 0, 255, 0)) << ReadWorldPixel(20, 0);
    EXPECT_TRUE(Near(ReadWorldPixel(-340, 0), 0, 0, 0)) << ReadWorldPixel(-340, 0);

    renderer.showColliders = true;
    Render();
    // The spawn rectangle runs from the position up and right, over the sprite (later layers redraw it).
    EXPECT_TRUE(Red(ReadWorldPixel(20, 0))) << ReadWorldPixel(20, 0);
    EXPECT_TRUE(Red(ReadWorldPixel(80, 40))) << ReadWorldPixel(80, 40);
    EXPECT_TRUE(Near(ReadWorldPixel(-20, -20), 0, 255, 0)) << ReadWorldPixel(-20, -20);
    EXPECT_TRUE(Near(ReadWorldPixel(30, 30), 0, 255, 0)) << "inside the sprite and the rectangle";
    // The UI element's square follows its world matrix: 80 units around its position.
    EXPECT_TRUE(Red(ReadWorldPixel(-340, 0))) << ReadWorldPixel(-340, 0);
    EXPECT_TRUE(Red(ReadWorldPixel(-300, 39))) << ReadWorldPixel(-300, 39);
    EXPECT_TRUE(Near(ReadWorldPixel(-300, 0), 0, 0, 0)) << "the element itself is on layer 0";
}

}  // namespace
