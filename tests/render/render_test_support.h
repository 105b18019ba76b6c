#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "framework/ContentPath.h"
#include "framework/FrameClock.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "particles/ParticleDraw.h"
#include "render/DrawFrame.h"
#include "render/Graphics.h"
#include "support/own_content.h"

struct Pixel {
    int r = 0, g = 0, b = 0;
};

inline bool Near(const Pixel& p, int r, int g, int b, int tolerance = 3)
{
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A folder of its own under /tmp with the pictures and lists a test makes.
class TempFolder {
public:
    TempFolder()
    {
        char name[] = "/tmp/vaelmark_render_XXXXXX";
        const char* made = mkdtemp(name);
        path_ = made ? made : "/tmp";
    }
    ~TempFolder()
    {
        const std::string command = "rm -rf '" + path_ + "'";
        if (path_ != "/tmp" && std::system(command.c_str()) != 0)
            std::printf("could not remove %s\n", path_.c_str());
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    // A PNG whose cells (a grid of columns x rows) each have one solid colour, given row by row.
    std::string WriteGrid(const std::string& name, int columns, int rows, int cellSize,
                          const std::vector<Uint32>& rgbaPerCell) const
    {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, columns * cellSize, rows * cellSize, 32, SDL_PIXELFORMAT_RGBA32);
        for (int cell = 0; cell < columns * rows; ++cell) {
            const Uint32 rgba = rgbaPerCell[static_cast<size_t>(cell) % rgbaPerCell.size()];
            const SDL_Rect rect{(cell % columns) * cellSize, (cell / columns) * cellSize, cellSize, cellSize};
            SDL_FillRect(surface, &rect,
                         SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255));
        }
        const std::string path = File(name);
        IMG_SavePNG(surface, path.c_str());
        SDL_FreeSurface(surface);
        return path;
    }
    std::string WriteSolid(const std::string& name, Uint32 rgba) const { return WriteGrid(name, 1, 1, 4, {rgba}); }

    std::string WriteText(const std::string& name, const std::string& text) const
    {
        const std::string path = File(name);
        std::ofstream(path) << text;
        return path;
    }

private:
    std::string path_;
};

// Reads one pixel of the frame just drawn (x, y from the bottom-left, as GL counts them).
inline Pixel ReadPixel(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Pixel{rgba[0], rgba[1], rgba[2]};
}

// The whole frame just drawn, RGBA rows from the bottom up.
inline std::vector<unsigned char> ReadFrame(int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pixels that differ between two frames of the given width, and where the first of them is.
inline int DifferingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width,
                           int& firstX, int& firstY)
{
    int differing = 0;
    for (size_t i = 0; i + 4 <= a.size() && i + 4 <= b.size(); i += 4) {
        if (std::equal(&a[i], &a[i] + 4, &b[i]))
            continue;
        if (differing++ == 0) {
            firstX = static_cast<int>(i / 4) % width;
            firstY = static_cast<int>(i / 4) / width;
        }
    }
    return differing;
}

// Window pixel of a world point while the camera is at the origin and the window is 1600 x 900.
inline Pixel ReadWorldPixel(float x, float y)
{
    return ReadPixel(static_cast<int>(800.0f + x), static_cast<int>(450.0f + y));
}

inline GameObject* MakeSprite(int layer, int textureId, float x, float y, float scale, Rgba color = Rgba{})
{
    GameObject* object = CreateObject(ObjectType::BGO);
    object->layer = layer;
    object->textureId = textureId;
    object->color = color;
    Transform* transform = object->Get<Transform>();
    transform->position = Vector(x, y, 1.0f);
    transform->scale = Vector(scale, scale, 0.0f);
    transform->rotation = 0.0f;
    return object;
}

// A started renderer with a texture list made by the test, on a fixed frame time. Slot n of the
// list is the n-th picture written by Pictures().
class RenderTest : public testing::Test {
protected:
    // The pictures of the texture list, in slot order; the default is slot 0 opaque white.
    virtual std::vector<std::string> Pictures() { return {folder.WriteSolid("white.png", 0xFFFFFFFF)}; }
    // Loading pictures: a dark blue background and a white dot.
    virtual void PrepareLoadingScreen()
    {
        graphicsPaths.loadingImage = folder.WriteSolid("load.png", 0x000040FF);
        graphicsPaths.dotImage = folder.WriteSolid("dot.png", 0xFFFFFFFF);
    }

    void SetUp() override
    {
        SetFixedFrameTime(1000.0 / 60.0);
        // The test's pictures are its content.
        UseOwnContentFolder(folder.File(""));
        PrepareLoadingScreen();
        std::string list;
        for (const std::string& picture : Pictures())
            list += picture + "\n";
        graphicsPaths.textureList = folder.WriteText("texture_paths.txt", list);
        System_Initialize();
        // Start-up leaves its loading objects in the pool; the first state clears them.
        ClearAllObjects();
    }
    void TearDown() override
    {
        System_Exit();
        SetFixedFrameTime(-1.0);
        SetContentFolder("../Quorlin/");
    }

    // One drawn frame, read back before it is presented, followed by the pass's deferred removals. The
    // particles are handed over first, as the main loop does.
    void Render()
    {
        SubmitAllParticles();
        RenderFrame();
        glFinish();
    }
    void Present()
    {
        PresentFrame();
        FlushDestroyedObjects();
    }

    TempFolder folder;
};
