#include "render/Graphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>

#include "framework/ContentPath.h"
#include "framework/FrameClock.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/DrawFrame.h"
#include "render/FrameRedraw.h"
#include "render/ImageDecode.h"
#include "render/ImageDecodeQueue.h"
#include "render/Shaders.h"
#include "render/Textures.h"

namespace {

constexpr int kLoadingLayer = 5;

// Two triangles over -1..1.
const float kQuadPositions[12] = {-1, 1, 1, 1, 1, -1, 1, -1, -1, -1, -1, 1};

// The sprite program the shipped shader files hold, kept in the program so that a shader file that
// does not build still leaves the game drawn.
const char* const kBuiltinSpriteVertexSource = "#version 330 core\n"
                                               "layout(location = 0) in vec2 position;\n"
                                               "layout(location = 1) in vec2 texCoord;\n"
                                               "uniform mat3 ModelToWorld;\n"
                                               "uniform mat3 WorldToNDC;\n"
                                               "out vec2 uv;\n"
                                               "void main()\n"
                                               "{\n"
                                               "    vec3 ndc = WorldToNDC * ModelToWorld * vec3(position, 1.0);\n"
                                               "    gl_Position = vec4(ndc.xy, 0.0, 1.0);\n"
                                               "    uv = texCoord;\n"
                                               "}\n";
const char* const kBuiltinSpriteFragmentSource = "#version 330 core\n"
                                                 "in vec2 uv;\n"
                                                 "uniform sampler2D sampler;\n"
                                                 "uniform vec4 ourColor;\n"
                                                 "out vec4 fragColor;\n"
                                                 "void main() { fragColor = texture(sampler, uv) * ourColor; }\n";

GameObject* MakeLoadingObject(int textureId, float scaleX, float scaleY)
{
    GameObject* object = CreateObject(ObjectType::BGO);
    if (!object)
        return nullptr;
    object->layer = kLoadingLayer;
    object->textureId = textureId;
    object->Get<Transform>()->scale = Vector(scaleX, scaleY, 0.0f);
    return object;
}

void SetDotAlpha(int dot, float alpha)
{
    if (renderer.loadingDots[dot])
        renderer.loadingDots[dot]->color.a = alpha;
}

void PresentLoadingScreen()
{
    DrawLoadingObjects();
    SDL_GL_SwapWindow(renderer.window);
    // Drawn past the draw pass: the first frame after it must cover it whole.
    RequestFullRedraw();
}

// One step of the dots, once per second of loading: light the next one, or put all three out.
int StepLoadingDots(int dot)
{
    if (dot == 3) {
        for (int i = 0; i < 3; ++i)
            SetDotAlpha(i, 0.0f);
        Log::Verbose("turn off %d\n", dot);
    } else {
        Log::Verbose("toggling %d\n", dot);
        SetDotAlpha(dot, 1.0f);
    }
    return (dot + 1) % 4;
}

}  // namespace

void BuildShaders()
{
    const std::string folder = ContentPath(graphicsPaths.shaderFolder);
    const std::string vertexPath = folder + "VertexShader.glsl";
    const std::string fragmentPath = folder + "FragmentShader.glsl";
    renderer.spriteProgram = BuildProgram(vertexPath, fragmentPath);
    if (renderer.spriteProgram == 0) {
        renderer.spriteProgram =
            LinkStages(CompileSourceStage(GL_VERTEX_SHADER, kBuiltinSpriteVertexSource),
                       CompileSourceStage(GL_FRAGMENT_SHADER, kBuiltinSpriteFragmentSource), nullptr);
        if (renderer.spriteProgram != 0)
            Log::Error("Sprites are drawn with the built-in shader program: %s + %s cannot be used\n",
                       vertexPath.c_str(), fragmentPath.c_str());
    }
    renderer.postEffectProgram = BuildProgram(folder + "PEVertexShader.glsl", folder + "PEFragmentShader.glsl");
    RefreshSpriteUniforms();
}

void SetUpQuad()
{
    glGenBuffers(1, &renderer.quadPositionBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.quadPositionBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuadPositions, kQuadPositions, GL_STATIC_DRAW);
    glGenBuffers(1, &renderer.quadTexCoordBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.quadTexCoordBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuadTexCoords, kQuadTexCoords, GL_STATIC_DRAW);

    glGenVertexArrays(1, &renderer.quadVertexArray);
    glBindVertexArray(renderer.quadVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.quadPositionBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.quadTexCoordBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool UploadImage(const std::string& path, unsigned int& texture)
{
    return UploadDecoded(path, DecodeImage(path), texture);
}

void LoadTexture(const std::string& path, int slot)
{
    if (slot < 0 || slot >= kTextureSlots)
        return;
    UploadImage(path, renderer.textures[slot]);
}

void DrawLoadingObjects()
{
    GameObject* objects[4] = {renderer.loadingBackground, renderer.loadingDots[0], renderer.loadingDots[1],
                              renderer.loadingDots[2]};
    for (GameObject* object : objects)
        if (object)
            DrawSprite(object->Find<Transform>(), nullptr, object);
}

bool ShowLoadingScreen()
{
    if (!UploadImage(ContentPath(graphicsPaths.loadingImage), renderer.loadingTexture))
        return false;
    // Without the dot picture the dots would draw as black squares; leave them out instead.
    const bool haveDots = UploadImage(ContentPath(graphicsPaths.dotImage), renderer.dotTexture);

    // The whole logical screen, 1600 x 900 units; it keeps the archetype's position.
    renderer.loadingBackground = MakeLoadingObject(kLoadingImageTexture, 20.0f, 11.25f);
    const float dotX[3] = {-30.0f, 0.0f, 30.0f};
    for (int i = 0; i < 3; ++i) {
        renderer.loadingDots[i] = nullptr;
        if (!haveDots)
            continue;
        GameObject* dotObject = MakeLoadingObject(kLoadingDotTexture, 0.25f, 0.25f);
        if (!dotObject)
            continue;
        dotObject->Get<Transform>()->position = Vector(dotX[i], -360.0f, 1.0f);
        dotObject->color.a = 0.0f;
        renderer.loadingDots[i] = dotObject;
    }
    PresentLoadingScreen();
    return true;
}

void FinishTextureLoading()
{
    DecodeRestInListOrder();
    float timer = 0.0f;
    int dot = 0;
    // Each step adds the time the step before it took, as the clock's last tick measured it; the
    // first has none before it.
    bool first = true;
    while (TexturesPending()) {
        if (timer > 1.0f) {
            dot = StepLoadingDots(dot);
            timer = 0.0f;
            PresentLoadingScreen();
        }
        LoadNextInListOrder();
        timer = static_cast<float>(timer + (first ? 0.0 : renderer.frameTimeMs) * 0.001);
        first = false;
        TickFrameClock();
    }
}

void LoadTextureList()
{
    if (BeginTextureList())
        FinishTextureLoading();
}

void StartGraphics()
{
    BuildShaders();
    SetUpQuad();
    if (!ShowLoadingScreen()) {
        CancelTextureDecoding();
        return;
    }
    // The pictures go up as the frames need them, and the rest a few a frame after (UploadReadyTextures).
    if (EveryTextureAtStartUp()) {
        LoadTextureList();
        return;
    }
    BeginTextureList();
    // The first frame's Update sees the loading screen's last step as its frame time, as it would after
    // the list loaded behind the dots.
    TickFrameClock();
}
