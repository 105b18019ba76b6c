// The large sheets' mip levels change the level frames only where a sheet drawn smaller than its
// texels aliased: each level's frame, drawn once trilinear and once from the full-size level alone,
// stays structurally alike (SSIM) while the two do differ.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
#include "level_tour.h"
#include "render/DrawFrame.h"
#include "render/Graphics.h"

namespace {

constexpr double kFrameMs = 1000.0 / 30.0;
// Past the level's title card and opening fade, as the showcase takes them.
constexpr int kSettleFrames = 75;
constexpr int kWindow = 8;

// The frame's luminance, as the back buffer holds it after the draw pass.
std::vector<float> DrawLuminance(int w, int h)
{
    RenderFrame();
    glFinish();
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<float> luma(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] = 0.299f * rgba[i * 4] + 0.587f * rgba[i * 4 + 1] + 0.114f * rgba[i * 4 + 2];
    return luma;
}

// Mean structural similarity over 8 x 8 windows, with the usual constants for 8-bit values.
double Ssim(const std::vector<float>& a, const std::vector<float>& b, int w, int h)
{
    const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0.0;
    int windows = 0;
    for (int y0 = 0; y0 + kWindow <= h; y0 += kWindow)
        for (int x0 = 0; x0 + kWindow <= w; x0 += kWindow) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int y = y0; y < y0 + kWindow; ++y)
                for (int x = x0; x < x0 + kWindow; ++x) {
                    const double va = a[static_cast<size_t>(y) * w + x], vb = b[static_cast<size_t>(y) * w + x];
                    sa += va;
                    sb += vb;
                    saa += va * va;
                    sbb += vb * vb;
                    sab += va * vb;
                }
            const double n = kWindow * kWindow;
            const double ma = sa / n, mb = sb / n;
            const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
            total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return windows > 0 ? total / windows : 1.0;
}

TEST(MipmapSimilarity, LevelFramesStayAlikeWhereTheSheetsStopAliasing)
{
    ASSERT_TRUE(TextureMipmapsSampled());
    PlayDriver driver(kFrameMs);
    double lowest = 1.0;
    size_t changedPixels = 0;
    TourLevels(
        driver, kSettleFrames, [] {},
        [&](int level, int w, int h) {
            // No time passes between the two drawings: fades and animation cells stay where they are.
            SetFixedFrameTime(0.0);
            const std::vector<float> trilinear = DrawLuminance(w, h);
            SetTextureMipmaps(false);
            const std::vector<float> fullSize = DrawLuminance(w, h);
            SetTextureMipmaps(true);
            SetFixedFrameTime(kFrameMs);
            PresentFrame();
            const double similarity = Ssim(trilinear, fullSize, w, h);
            std::printf("level state %d: SSIM %.4f\n", level, similarity);
            EXPECT_GT(similarity, 0.97);
            lowest = std::min(lowest, similarity);
            for (size_t p = 0; p < trilinear.size(); ++p)
                changedPixels += std::fabs(trilinear[p] - fullSize[p]) > 2.0f ? 1 : 0;
        });
    // The knight and the enemies are drawn from their sheets in every level: the mip levels are used.
    EXPECT_GT(changedPixels, 500u);
    EXPECT_LT(lowest, 0.9999);
    driver.Stop();
}

}  // namespace
