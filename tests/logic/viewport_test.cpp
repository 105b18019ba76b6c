#include <gtest/gtest.h>

#include "framework/Camera.h"
#include "render/Viewport.h"

namespace {

struct ViewportCase {
    int w, h;
    ViewportRect expected;
};

TEST(Viewport, LetterboxKeepsSixteenByNine)
{
    const ViewportCase cases[] = {
        {1600, 900, {0, 0, 1600, 900}},  // exactly 16:9 fills the window
        {1920, 1080, {0, 0, 1920, 1080}},
        {2560, 1080, {320, 0, 1920, 1080}},  // wider: bars left and right
        {1000, 1000, {0, 219, 1000, 562}},   // taller: bars top and bottom
        {800, 1200, {0, 375, 800, 450}},
        {640, 0, {319, 0, 1, 1}},  // a zero height (minimised) does not divide by zero
    };
    for (const auto& c : cases) {
        const ViewportRect r = LetterboxViewport(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.expected.height) << c.w << "x" << c.h;
    }
}

TEST(Camera, WorldToNdcMapsTheViewOntoTheUnitSquare)
{
    Camera camera = MakeCamera(1600, 900, {200, -100, 1}, {0, 2, 0});
    EXPECT_FLOAT_EQ(camera.up.y, 1.0f);
    EXPECT_FLOAT_EQ(camera.right.x, 1.0f);
    EXPECT_FLOAT_EQ(camera.savedViewWidth, 1600.0f);
    const Matrix3 m = WorldToNdc(camera);
    const Vector corner = m.TransformPoint({1000, 350, 1});
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    const Vector centre = m.TransformPoint({200, -100, 1});
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);

    // A camera turned a quarter: world +x is screen down.
    Camera turned = MakeCamera(2, 2, {0, 0, 1}, {-1, 0, 0});
    const Vector p = WorldToNdc(turned).TransformPoint({1, 0, 1});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);
}

}  // namespace
