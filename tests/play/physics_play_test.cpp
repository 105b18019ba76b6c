// Bodies made from a level file, stepped by the real loop and outlined by the collider display.
#include <filesystem>
#include <fstream>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/Renderer.h"
#include "gameplay/LevelStates.h"
#include "objects/LevelFile.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "render/DrawFrame.h"

namespace fs = std::filesystem;

namespace {

const char* const kArena = R"([
  {"Archetype": 9, "Components": {"Name": "Wall", "Object": {"TexID": 0, "layer": 2},
    "Transform": {"pos": {"x": -200, "y": 0}, "scale": {"x": 2, "y": 2}},
    "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": -1, "Collider": "SquareMesh"}}},
  {"Archetype": 8, "Components": {"Name": "Ball", "Object": {"TexID": 0, "layer": 3},
    "Transform": {"pos": {"x": 200, "y": 0}},
    "Collision": {"enabled": true, "type": 0, "mass": 1, "mask": -1, "radius": 50}}}
])";

struct Rgb {
    int r, g, b;
};

Rgb PixelAtWorld(float x, float y)
{
    unsigned char rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(static_cast<int>(800.0f + x), static_cast<int>(450.0f + y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

bool Red(const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }

GameObject* Named(const char* name)
{
    for (int i = 0; i < Pool.liveCount; ++i)
        if (const Name* n = Pool.records[i].Find<Name>();
            n && Pool.records[i].typeId != -1 && std::string(n->name) == name)
            return &Pool.records[i];
    return nullptr;
}

class PhysicsPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path file = fs::temp_directory_path() / ("vaelmark_arena_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << kArena;
        driver.Start(StateId::Tutorial);
        // The tutorial's own world goes; with no player and the pointer at the centre its camera stays
        // at the origin, where the pixel checks look.
        EndLevel();
        driver.input.MoveMouse(renderer.width / 2, renderer.height / 2);
        LoadLevel(file.string());
        fs::remove(file);
        wall = Named("Wall");
        ball = Named("Ball");
        ASSERT_NE(wall, nullptr);
        ASSERT_NE(ball, nullptr);
    }
    PlayDriver driver{1000.0 / 30.0};
    GameObject* wall = nullptr;
    GameObject* ball = nullptr;
};

TEST_F(PhysicsPlay, VelocityMovesTheObjectThroughItsBody)
{
    driver.Frames(2);
    ball->Find<Collision>()->velocity = Vector(-60.0f, 0.0f, 0.0f);
    const float start = ball->Find<Transform>()->position.x;
    driver.Frames(30);  // one second of steps at 30 per second
    EXPECT_NEAR(ball->Find<Transform>()->position.x, start - 60.0f, 2.5f);
    EXPECT_NEAR(ball->Find<Transform>()->position.y, 0.0f, 1e-3f);
}

TEST_F(PhysicsPlay, CollidersAreOutlinedInTheCoreProfile)
{
    driver.Frames(2);
    renderer.showColliders = true;
    while (glGetError() != GL_NO_ERROR) { }
    RenderFrame();
    // The wall's square (160 units) and the ball's circle (radius 50), in red over a black screen.
    EXPECT_TRUE(Red(PixelAtWorld(-280, 0))) << "the wall's left edge";
    EXPECT_TRUE(Red(PixelAtWorld(-200, 79))) << "the wall's top edge";
    EXPECT_TRUE(Red(PixelAtWorld(250, 0)) || Red(PixelAtWorld(249, 0))) << "the ball's circle";
    // Off the axes: the archetypes' own bodies fill the broad phase enough to split it, and its first
    // split lines run along x = 0 and y = 0.
    EXPECT_FALSE(Red(PixelAtWorld(-200, 30))) << "inside the wall";
    EXPECT_FALSE(Red(PixelAtWorld(200, 30))) << "inside the ball";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    PresentFrame();

    renderer.showColliders = false;
    RenderFrame();
    EXPECT_FALSE(Red(PixelAtWorld(-280, 0)));
    PresentFrame();
}

}  // namespace
