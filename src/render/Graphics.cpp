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

GraphicsPaths graphicsPaths;

namespace {

constexpr int kLoadingLayer = 5;

// Decoded pictures that may wait for their upload at once. Uploading is slower than decoding on
// several threads, so a small lead keeps the GL thread busy; more would only raise the memory peak
// of start-up above the textures' own.
constexpr size_t kDecodeBudgetBytes = size_t{128} << 20;
// Behind the frames the GL thread takes a few pictures a frame, so a long lead would only add to the
// memory the table already takes: little more than one large sheet waits.
constexpr size_t kBackgroundBudgetBytes = size_t{32} << 20;

// A frame's share of the uploads of pictures no frame has asked for yet: the intro's frames keep to
// their refresh while the rest of the table goes up behind them.
constexpr std::chrono::milliseconds kFrameUploadBudget{4};

// The texture list's pictures being decoded, from early in start-up until BeginTextureList takes them.
std::unique_ptr<ImageDecodeQueue> textureDecoding;

// The list's slots from BeginTextureList on: which still wait for their picture, the name reserved for
// each, and what the slot held before (kept when its picture fails).
struct TextureLoading {
    std::unique_ptr<ImageDecodeQueue> queue;
    std::vector<std::string> lines;
    std::vector<bool> pending;
    size_t pendingCount = 0;
    std::vector<unsigned int> previous;
    std::unordered_map<unsigned int, size_t> slotOf;
    bool inBackground = false;  // the frames have begun
};
TextureLoading loading;

// The whole list loaded behind the loading screen, decoded in list order from the start (benchmarks
// measure the start-up that way beside the one that ships).
bool everyTextureAtStartUp = false;

void DecodeInListOrder(ImageDecodeQueue& queue, const std::vector<bool>& pending)
{
    std::vector<size_t> inOrder;
    for (size_t slot = 0; slot < pending.size(); ++slot)
        if (pending[slot])
            inOrder.push_back(slot);
    queue.Prioritise(inOrder);
}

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

// Uploads the slot's picture, leaving unit 0's binding as it was (a quad whose id stands for no
// texture draws with it), and lets go of the decoders once no slot waits.
void LoadSlot(size_t slot, DecodedImage image)
{
    loading.pending[slot] = false;
    --loading.pendingCount;
    const std::string& line = loading.lines[slot];
    Log::Verbose("Loading %s\n", line.c_str());
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    unsigned int texture = renderer.textures[slot];
    bool uploaded = false;
    if (LineRefused(line)) {
        Log::Error("Error: %s lies outside the content folder %s; it is not read\n", line.c_str(),
                   ContentFolder().c_str());
        ForgetReservation(texture);
    } else {
        uploaded = UploadDecoded(line, image, texture);
    }
    // A quad gathered with the reserved name this frame draws it as it would draw no texture.
    renderer.textures[slot] = uploaded ? texture : loading.previous[slot];
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (loading.pendingCount == 0)
        loading.queue.reset();
}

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
    if (everyTextureAtStartUp)
        DecodeInListOrder(*textureDecoding, std::vector<bool>(textureDecoding->paths().size(), true));
}

void SetEveryTextureAtStartUp(bool loaded) { everyTextureAtStartUp = loaded; }

void CancelTextureDecoding()
{
    textureDecoding.reset();
    loading = TextureLoading{};
}

bool BeginTextureList()
{
    loading = TextureLoading{};
    std::vector<std::string> lines;
    if (!ReadTextureListLines(graphicsPaths.textureList, lines)) {
        CancelTextureDecoding();
        Log::Error("Could not read .. / Quorlin / json files / texture_paths.txt\n");
        return false;
    }
    if (lines.empty()) {
        CancelTextureDecoding();
        Log::Error("No textures loaded: the texture list %s has no lines\n", graphicsPaths.textureList.c_str());
        return false;
    }
    // Decoding began with start-up; a list that has changed since (or was never begun) starts afresh.
    std::vector<std::string> paths = DecodablePaths(lines);
    if (!textureDecoding || textureDecoding->paths() != paths || textureDecoding->packs() != TexelPacking())
        textureDecoding = std::make_unique<ImageDecodeQueue>(std::move(paths), ImageDecodeWorkers(), kDecodeBudgetBytes,
                                                             TexelPacking());
    loading.queue = std::move(textureDecoding);
    loading.pending.assign(lines.size(), true);
    loading.pendingCount = lines.size();
    loading.lines = std::move(lines);
    loading.previous.assign(renderer.textures, renderer.textures + loading.lines.size());
    for (size_t slot = 0; slot < loading.lines.size(); ++slot) {
        renderer.textures[slot] = ReserveTexture();
        loading.slotOf[renderer.textures[slot]] = slot;
    }
    return true;
}

void FinishTextureLoading()
{
    if (loading.queue) {
        // Taken in list order, so decoded in list order too, the lead the budget allows ahead.
        loading.queue->SetBudget(kDecodeBudgetBytes);
        DecodeInListOrder(*loading.queue, loading.pending);
    }
    float timer = 0.0f;
    int dot = 0;
    // Each step adds the time the step before it took, as the clock's last tick measured it; the
    // first has none before it.
    bool first = true;
    for (size_t slot = 0; slot < loading.pending.size() && loading.queue; ++slot) {
        if (!loading.pending[slot])
            continue;
        if (timer > 1.0f) {
            dot = StepLoadingDots(dot);
            timer = 0.0f;
            PresentLoadingScreen();
        }
        LoadSlot(slot, loading.queue->Take(slot));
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

bool TexturesPending() { return loading.pendingCount > 0; }

void UploadReadyTextures()
{
    if (!loading.queue)
        return;
    if (!loading.inBackground) {
        // From the first frame on, the peak is the table's own plus what waits beside it.
        loading.queue->SetBudget(kBackgroundBudgetBytes);
        loading.queue->BeginLargestFirst();
        loading.inBackground = true;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    size_t slot = 0;
    DecodedImage image;
    while (Clock::now() - start < kFrameUploadBudget && loading.queue && loading.queue->TakeAnyReady(slot, image))
        LoadSlot(slot, std::move(image));
}

void UploadTexturesNow(const unsigned int* textures, size_t count)
{
    if (loading.pendingCount == 0)
        return;
    std::vector<size_t> slots;
    for (size_t i = 0; i < count; ++i) {
        const auto found = loading.slotOf.find(textures[i]);
        if (found != loading.slotOf.end() && loading.pending[found->second])
            slots.push_back(found->second);
    }
    if (slots.empty())
        return;
    // All of them to the decoders first, so they are decoded side by side while this thread waits.
    loading.queue->Prioritise(slots);
    for (size_t slot : slots)
        if (loading.pendingCount > 0 && loading.pending[slot])
            LoadSlot(slot, loading.queue->Take(slot));
}

unsigned int SlotTexture(int slot)
{
    if (slot < 0 || slot >= kTextureSlots)
        return 0;
    UploadTexturesNow(&renderer.textures[slot], 1);
    return renderer.textures[slot];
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
    if (everyTextureAtStartUp) {
        LoadTextureList();
        return;
    }
    BeginTextureList();
    // The first frame's Update sees the loading screen's last step as its frame time, as it would after
    // the list loaded behind the dots.
    TickFrameClock();
}
