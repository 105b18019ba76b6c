// A small room built from the game's own archetypes and generated pictures, drawn by the real loop;
// the square floor and the 8:1 wall are drawn at their own proportions, as a level would.
// The last frame is kept as build/artifacts/showcase.png for a person to look at.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <GL/glew.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "gameplay/Effects.h"
#include "objects/LevelFile.h"
#include "objects/ObjectPool.h"
#include "render/Animation.h"
#include "render/DrawFrame.h"
#include "support/generated_content.h"

namespace fs = std::filesystem;

namespace {

const char* const kRoom = R"([
  {"Archetype": 8, "Components": {"Name": "Floor", "Object": {"TexID": 13, "layer": 1},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 20, "y": 20}}}},
  {"Archetype": 9, "Components": {"Name": "North wall", "Object": {"TexID": 21, "layer": 2},
    "Transform": {"pos": {"x": 0, "y": 400}, "scale": {"x": 20, "y": 2.5}}}},
  {"Archetype": 8, "Components": {"Name": "Console", "Object": {"TexID": 79, "layer": 2},
    "Transform": {"pos": {"x": -560, "y": 250}, "scale": {"x": 2, "y": 2}}}},
  {"Archetype": 8, "Components": {"Name": "Pylon", "Object": {"TexID": 208, "layer": 2},
    "Transform": {"pos": {"x": 560, "y": 250}, "scale": {"x": 2, "y": 2}}}},
  {"Archetype": 8, "Components": {"Name": "Fan", "Object": {"TexID": 204, "layer": 2},
    "Transform": {"pos": {"x": 0, "y": -250}, "scale": {"x": 2, "y": 2}}}},
  {"Archetype": 0, "Components": {"Name": "Knight", "Transform": {"pos": {"x": 0, "y": 0}}}},
  {"Archetype": 1, "Components": {"Name": "Droid", "Transform": {"pos": {"x": -300, "y": 0}, "rot": -1.5708}}},
  {"Archetype": 1, "Components": {"Name": "Guard", "Object": {"TexID": 6, "layer": 3},
    "Transform": {"pos": {"x": 300, "y": 0}, "rot": 1.5708}}}
])";

std::vector<unsigned char> ReadFrame()
{
    std::vector<unsigned char> pixels(1600 * 900 * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1600, 900, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void SaveFrame(const std::vector<unsigned char>& pixels, const fs::path& path)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1600, 900, 32, SDL_PIXELFORMAT_RGBA32);
    // GL rows run bottom-up; picture files top-down.
    for (int y = 0; y < 900; ++y)
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch,
                    &pixels[static_cast<size_t>(899 - y) * 1600 * 4], 1600 * 4);
    IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
}

TEST(Showcase, TexturedLayeredAnimatedRoom)
{
    if (!fs::exists("../Quorlin/json files/texture_paths.txt"))
        SKIP_UNLESS_CONTENT("no generated pictures in ../Quorlin/images");
    const fs::path room = fs::temp_directory_path() / ("vaelmark_showcase_" + std::to_string(::getpid()) + ".json");
    std::ofstream(room) << kRoom;

    PlayDriver driver(1000.0 / 30.0);
    driver.Start(StateId::Tutorial);
    // The pointer at the window's centre, so the camera does not lean toward a corner of the room.
    driver.input.MoveMouse(800, 450);
    ClearAllObjects();
    LoadLevel(room.string());
    fs::remove(room);
    RunAmbientAnimationPass();
    driver.Frames(5);

    RenderFrame();
    const std::vector<unsigned char> first = ReadFrame();
    PresentFrame();
    driver.Frames(15);  // half a second of animation
    RenderFrame();
    const std::vector<unsigned char> later = ReadFrame();
    PresentFrame();

    fs::create_directories("../artifacts");
    SaveFrame(later, "../artifacts/showcase.png");

    // Textured: a floor, walls, props and characters give a rich picture, not a few flat colours.
    std::set<unsigned> colours;
    for (size_t i = 0; i < later.size(); i += 4 * 97)
        colours.insert(later[i] << 16 | later[i + 1] << 8 | later[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    // Animated: the props and characters changed some pixels in half a second.
    size_t changed = 0;
    for (size_t i = 0; i < later.size(); i += 4)
        changed += first[i] != later[i] || first[i + 1] != later[i + 1] || first[i + 2] != later[i + 2];
    EXPECT_GT(changed, 500u);
}

}  // namespace
