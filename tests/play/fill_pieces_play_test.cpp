// The levels' own frames, drawn with large quads in pieces and opaque quads hiding what they cover, are
// the frames drawn quad by quad to the bit: title cards, floors, rugs, light pools, furniture, the HUD and
// the damage vignette of a hurt player.
#include <algorithm>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "gameplay/PlayState.h"
#include "level_tour.h"
#include "render/DrawFrame.h"
#include "render/SpriteBatch.h"

namespace {

constexpr double kFrameMs = 1000.0 / 30.0;
// Into the level with its title card still over it.
constexpr int kSettleFrames = 20;
constexpr int kHurtHealth = 4;

std::vector<unsigned char> Draw(int w, int h)
{
    RenderFrame();
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

TEST(FillPieces, LevelFramesInPiecesAreTheQuadByQuadFrames)
{
    PlayDriver driver(kFrameMs);
    int split = 0;
    TourLevels(
        driver, kSettleFrames, [] { PlayerHealth = kHurtHealth; },
        [&](int, int w, int h) {
            // No time passes between the drawings: fades and animation cells stay where they are.
            SetFixedFrameTime(0.0);
            const std::vector<unsigned char> pieces = Draw(w, h);
            split += SplitSpriteQuads();
            SetSpriteBatching(false);
            const std::vector<unsigned char> single = Draw(w, h);
            SetSpriteBatching(true);
            SetFixedFrameTime(kFrameMs);
            PresentFrame();
            size_t differing = 0;
            for (size_t p = 0; p < pieces.size(); p += 4)
                differing += std::equal(&pieces[p], &pieces[p] + 4, &single[p]) ? 0 : 1;
            EXPECT_EQ(differing, 0u);
        });
    // The title cards, the light pools and the vignette are drawn in pieces.
    EXPECT_GT(split, 10);
    driver.Stop();
}

}  // namespace
