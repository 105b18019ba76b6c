#include "render/Graphics.h"

#include <algorithm>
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
#include "render/ImageDecode.h"
#include "render/ImageDecodeQueue.h"
#include "render/Shaders.h"
#include "render/Textures.h"

GraphicsPaths graphicsPaths;

namespace {

constexpr int kLoadingLayer = 5;

// Decoded pictures that may wait for their upload at once. Uploading is slower than decoding on
// several threads, so a small lead keeps the GL thread busy; more would only raise the memory peak
// of start-up above the textures' own.
constexpr size_t kDecodeBudgetBytes = size_t{128} << 20;

// The texture list's pictures being decoded, from early in start-up until LoadTextureList takes them.
std::unique_ptr<ImageDecodeQueue> textureDecoding;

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

// The list as LoadTextureList reads it: every line, blank or not, one per slot, as many as there are
// slots. False when the file cannot be opened.
bool ReadTextureListLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream list(ContentPath(path));
    if (!list)
        return false;
    while (lines.size() < static_cast<size_t>(kTextureSlots) && list.peek() != std::char_traits<char>::eof()) {
        std::string line;
        std::getline(list, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(ContentPath(line));
    }
    return true;
}

// A line that names a file outside the content folder is never opened: its slot has no picture, as
// for a missing file. A blank line stays blank, and fails to decode as it always has.
bool LineRefused(const std::string& line) { return !line.empty() && !InsideContentFolder(line); }

// What the decoders may open, slot by slot: the list's lines with the refused ones blanked.
std::vector<std::string> DecodablePaths(std::vector<std::string> lines)
{
    for (std::string& line : lines)
        if (LineRefused(line))
            line.clear();
    return lines;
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

void BeginTextureDecoding()
{
    CancelTextureDecoding();
    std::vector<std::string> lines;
    if (!ReadTextureListLines(graphicsPaths.textureList, lines) || lines.empty())
        return;
    textureDecoding = std::make_unique<ImageDecodeQueue>(DecodablePaths(std::move(lines)), ImageDecodeWorkers(),
                                                         kDecodeBudgetBytes, TexelPacking());
}

void CancelTextureDecoding() { textureDecoding.reset(); }

void LoadTextureList()
{
    std::vector<std::string> lines;
    if (!ReadTextureListLines(graphicsPaths.textureList, lines)) {
        CancelTextureDecoding();
        Log::Error("Could not read .. / Quorlin / json files / texture_paths.txt\n");
        return;
    }
    if (lines.empty()) {
        CancelTextureDecoding();
        Log::Error("No textures loaded: the texture list %s has no lines\n", graphicsPaths.textureList.c_str());
        return;
    }
    // Decoding began with start-up; a list that has changed since (or was never begun) starts afresh.
    std::vector<std::string> paths = DecodablePaths(lines);
    if (!textureDecoding || textureDecoding->paths() != paths || textureDecoding->packs() != TexelPacking())
        textureDecoding = std::make_unique<ImageDecodeQueue>(std::move(paths), ImageDecodeWorkers(), kDecodeBudgetBytes,
                                                             TexelPacking());
    const std::unique_ptr<ImageDecodeQueue> queue = std::move(textureDecoding);

    float timer = 0.0f;
    int dot = 0;
    for (size_t slot = 0; slot < lines.size(); ++slot) {
        if (timer > 1.0f) {
            dot = StepLoadingDots(dot);
            timer = 0.0f;
            PresentLoadingScreen();
        }
        Log::Verbose("Loading %s\n", lines[slot].c_str());
        const DecodedImage image = queue->Take(slot);
        if (LineRefused(lines[slot]))
            Log::Error("Error: %s lies outside the content folder %s; it is not read\n", lines[slot].c_str(),
                       ContentFolder().c_str());
        else
            UploadDecoded(lines[slot], image, renderer.textures[slot]);
        timer = static_cast<float>(timer + renderer.frameTimeMs * 0.001);
        TickFrameClock();
    }
}

void StartGraphics()
{
    BuildShaders();
    SetUpQuad();
    if (!ShowLoadingScreen()) {
        CancelTextureDecoding();
        return;
    }
    LoadTextureList();
}
