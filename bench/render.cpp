// Draw-pass costs under whatever GL the display offers (llvmpipe under Xvfb): frames per second
// at 1600 x 900 for sprite counts a level can reach beside the same sprites drawn by SDL_Renderer (the
// batching 2-D renderer a player's machine would otherwise run) with the ratio of the two, particle
// quads, and the new menu's frame after a skipped intro beside the same menu entered later. Start-up
// is measured in bench_startup.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "engine/GameState.h"
#include "engine/Platform.h"
#include "engine/PlayDriver.h"
#include "framework/ContentPath.h"
#include "framework/FrameClock.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "render/DrawFrame.h"
#include "render/FrameRedraw.h"
#include "render/Graphics.h"
#include "render/SpriteBatch.h"
#include "support/own_content.h"
#include "ui/Screens.h"

namespace {

const char* const kFolder = "/tmp/vaelmark_render_bench";

// A list of count pictures of size x size pixels, each a different colour with a soft edge.
std::string WriteTextureList(const std::string& name, int count, int size)
{
    std::system((std::string("mkdir -p ") + kFolder).c_str());
    UseOwnContentFolder(kFolder);
    std::string list;
    for (int i = 0; i < count; ++i) {
        const std::string path = std::string(kFolder) + "/" + name + std::to_string(i) + ".png";
        std::ifstream existing(path);
        if (!existing) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, (i * 37) & 255, (i * 91) & 255, (i * 53) & 255, 255));
            const SDL_Rect rim{0, 0, size, size / 8};
            SDL_FillRect(s, &rim, SDL_MapRGBA(s->format, 255, 255, 255, 0));
            IMG_SavePNG(s, path.c_str());
            SDL_FreeSurface(s);
        }
        list += path + "\n";
    }
    // The loading screen's two pictures, without which start-up would skip the list.
    graphicsPaths.loadingImage = std::string(kFolder) + "/" + name + "0.png";
    graphicsPaths.dotImage = std::string(kFolder) + "/" + name + "1.png";
    const std::string listPath = std::string(kFolder) + "/" + name + "_list.txt";
    std::ofstream(listPath) << list;
    return listPath;
}

// The pictures sprites are drawn with: the game's own list where the content has been generated
// (the benchmarks run in build/bin), otherwise 16 stand-ins of 256 x 256.
bool useGameTextures = false;

// What a level puts on screen, by texture id in the game's list: floors, walls, props, the spawner
// hatch, droids and guards with their sheets, the knight, shots, particles, shields, a pickup.
struct SpriteKind {
    int textureId;
    bool animated;
};
const SpriteKind kGameKinds[] = {
    {13, false}, {16, false}, {21, false}, {23, false}, {27, false}, {79, false}, {11, false},  {5, true},
    {6, true},   {1, true},   {2, false},  {9, false},  {12, false}, {10, false}, {117, false}, {26, false},
};
constexpr int kKindCount = static_cast<int>(sizeof kGameKinds / sizeof kGameKinds[0]);

SpriteKind KindOf(int i)
{
    if (useGameTextures)
        return kGameKinds[i % kKindCount];
    return SpriteKind{i % 16, i % 4 == 0};
}

// The draw benchmarks share one started renderer.
bool sharedRendererUp = false;

void EnsureRenderer()
{
    if (sharedRendererUp)
        return;
    sharedRendererUp = true;
    graphicsPaths = GraphicsPaths{};
    useGameTextures =
        std::ifstream(graphicsPaths.textureList).good() && std::ifstream(graphicsPaths.loadingImage).good();
    if (!useGameTextures)
        graphicsPaths.textureList = WriteTextureList("small", 16, 256);
    std::printf("Sprites drawn with %s\n", useGameTextures ? "the game's textures" : "16 stand-in pictures");
    SetFixedFrameTime(-1.0);
    // Measure the draw pass, not the display's refresh; and every frame drawn, as the peer draws every
    // frame: these scenes stand still, and a frame the screen already shows would not be drawn again.
    SetUncappedFrames(true);
    SetRedrawSaving(false);
    System_Initialize();
    ClearAllObjects();
}

float Spread(int i, int modulus, float range)
{
    return static_cast<float>((i * 7919) % modulus) / modulus * range - range / 2;
}

// count sprites over the screen on layers 1 to 6, a quarter of them animated like enemies.
void FillSprites(int count)
{
    ClearAllObjects();
    for (int i = 0; i < count; ++i) {
        const SpriteKind kind = KindOf(i);
        GameObject* object = CreateObject(ObjectType::BGO);
        object->layer = 1 + i % 6;
        object->textureId = kind.textureId;
        Transform* t = object->Get<Transform>();
        t->position = Vector(Spread(i, 1601, 1600), Spread(i * 3, 901, 900), 1);
        t->scale = Vector(0.5f + (i % 5) * 0.25f, 0.5f + (i % 3) * 0.25f, 0);
        t->rotation = static_cast<float>(i % 628) * 0.01f;
        if (kind.animated) {
            object->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Enemy, 5120, 256));
            object->Find<Animation>()->Play(1);
        }
    }
}

// The same sprites through SDL_Renderer in a window of its own, with its own GL context: textures from
// the same files with linear filtering and alpha blending, one SDL_RenderCopyExF per sprite in the
// draw pass's order (layers 1 to 6, pool order within a layer), the animation cell as the source
// rectangle, the object's tint and alpha as colour and alpha modulation.
struct SdlPeer {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_GLContext context = nullptr;
    std::vector<SDL_Texture*> textures = std::vector<SDL_Texture*>(kTextureSlots, nullptr);
    std::vector<SDL_Point> sizes = std::vector<SDL_Point>(kTextureSlots, SDL_Point{0, 0});
};
SdlPeer peer;

std::vector<std::string> TextureListLines()
{
    std::vector<std::string> lines;
    std::ifstream list(graphicsPaths.textureList);
    std::string line;
    while (std::getline(list, line))
        lines.push_back(line);
    return lines;
}

bool EnsurePeer()
{
    if (peer.sdl)
        return true;
    // The peer's driver asks for a context of its own kind; the game's attributes are put back after.
    int profile = 0, major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    peer.window = SDL_CreateWindow("SDL_Renderer peer", 0, 0, renderer.width, renderer.height, SDL_WINDOW_SHOWN);
    if (peer.window)
        peer.sdl = SDL_CreateRenderer(peer.window, -1, SDL_RENDERER_ACCELERATED);
    peer.context = SDL_GL_GetCurrentContext();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    if (!peer.sdl) {
        std::printf("SDL_Renderer peer not available: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(peer.sdl, &info);
    std::printf("SDL_Renderer peer driver: %s\n", info.name);
    const std::vector<std::string> lines = TextureListLines();
    for (int i = 0; i < static_cast<int>(lines.size()) && i < kTextureSlots; ++i) {
        bool used = false;
        for (int k = 0; k < (useGameTextures ? kKindCount : 16); ++k)
            used = used || KindOf(k).textureId == i;
        if (!used)
            continue;
        SDL_Surface* image = IMG_Load(lines[static_cast<size_t>(i)].c_str());
        if (!image)
            continue;
        peer.textures[i] = SDL_CreateTextureFromSurface(peer.sdl, image);
        peer.sizes[i] = SDL_Point{image->w, image->h};
        SDL_FreeSurface(image);
        if (peer.textures[i]) {
            SDL_SetTextureBlendMode(peer.textures[i], SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(peer.textures[i], SDL_ScaleModeLinear);
        }
    }
    SDL_GL_MakeCurrent(renderer.window, renderer.glContext);
    return true;
}

// The source rectangle of the animation's current cell in the texture's pixels, as the draw pass
// picks it in texture coordinates; the whole picture without a usable animation.
SDL_Rect CellRect(Animation* animation, SDL_Point size)
{
    SDL_Rect whole{0, 0, size.x, size.y};
    if (!animation || !animation->HasLists())
        return whole;
    animation->Advance();
    const int cell = animation->CurrentCell();
    if (cell < 0)
        return whole;
    const int columns = animation->sheetWidth / animation->frameWidth;
    const int row = cell / columns;
    const int col = cell - row * columns;
    const float w = static_cast<float>(animation->frameWidth) / animation->sheetWidth * size.x;
    const float h = static_cast<float>(animation->frameHeight) / animation->sheetHeight * size.y;
    return SDL_Rect{static_cast<int>(std::lround(col * w)), static_cast<int>(std::lround(row * h)),
                    static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

void PeerFrame()
{
    SDL_SetRenderDrawColor(peer.sdl, 0, 0, 0, 255);
    SDL_RenderClear(peer.sdl);
    const float halfWidth = renderer.width * 0.5f;
    const float halfHeight = renderer.height * 0.5f;
    for (int layer = 1; layer <= 6; ++layer) {
        for (int i = 0; i < Pool.liveCount; ++i) {
            GameObject& object = Pool.records[i];
            if (object.typeId == -1 || object.layer != layer)
                continue;
            const Transform* t = object.Find<Transform>();
            const int id = object.textureId;
            if (!t || id < 0 || id >= kTextureSlots || !peer.textures[id])
                continue;
            SDL_Texture* texture = peer.textures[id];
            const SDL_Rect source = CellRect(object.Find<Animation>(), peer.sizes[id]);
            const float w = t->scale.x * kUnitsPerScale;
            const float h = t->scale.y * kUnitsPerScale;
            const SDL_FRect target{halfWidth + t->position.x - w * 0.5f, halfHeight - t->position.y - h * 0.5f, w, h};
            SDL_SetTextureColorMod(texture, static_cast<Uint8>(object.color.r * 255),
                                   static_cast<Uint8>(object.color.g * 255), static_cast<Uint8>(object.color.b * 255));
            SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(std::clamp(object.color.a, 0.0f, 1.0f) * 255));
            // Screen y runs down, so the world's counter-clockwise turn is clockwise on screen.
            SDL_RenderCopyExF(peer.sdl, texture, &source, &target, -t->rotation * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
        }
    }
    SDL_RenderPresent(peer.sdl);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// One side of the comparison below, run in a process of its own: the game's draw pass ("ours") or the
// SDL_Renderer peer ("sdl") over the same sprites, its median frame printed as a line the parent reads.
// With VAELMARK_DRAW_HEAP=freed a large block is taken from the allocator and given back first, which
// leaves the allocator's threshold for mapping large blocks raised, as a long-running game would find it.
constexpr size_t kLargeBlockBytes = size_t{24} << 20;  // under the allocator's largest mapping threshold
constexpr int kSideWarmUpFrames = 10;
constexpr int kSideFrames = 40;

void BM_DrawSide(benchmark::State& state)
{
    const std::string side = std::getenv("VAELMARK_DRAW_SIDE");
    const int sprites = std::atoi(std::getenv("VAELMARK_DRAW_SPRITES"));
    const char* heap = std::getenv("VAELMARK_DRAW_HEAP");
    if (heap && std::string(heap) == "freed") {
        char* block = static_cast<char*>(std::malloc(kLargeBlockBytes));
        if (block) {
            for (size_t i = 0; i < kLargeBlockBytes; i += 4096)
                block[i] = static_cast<char>(i);
            benchmark::DoNotOptimize(block);
        }
        std::free(block);
    }
    EnsureRenderer();
    const bool sdl = side == "sdl";
    if (sdl && !EnsurePeer()) {
        state.SkipWithError("no SDL_Renderer");
        return;
    }
    FillSprites(sprites);
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    for (auto _ : state) {
        for (int i = 0; i < kSideWarmUpFrames + kSideFrames; ++i) {
            const Clock::time_point start = Clock::now();
            if (sdl)
                PeerFrame();
            else
                DrawFrame();
            if (i >= kSideWarmUpFrames)
                frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::printf("SIDE_FPS %.3f\n", 1000.0 / Median(frames));
    std::fflush(stdout);
}
// Registered only in the child processes the comparison starts.
const bool drawSideRegistered =
    std::getenv("VAELMARK_DRAW_SIDE") && std::getenv("VAELMARK_DRAW_SPRITES") &&
    benchmark::RegisterBenchmark("BM_DrawSide", BM_DrawSide)->Iterations(1)->UseRealTime() != nullptr;

// One side's median frame rate from a fresh process of this program; 0 when it could not run.
double SideFps(const char* side, long long sprites, const char* heap)
{
    const std::string command = std::string("VAELMARK_DRAW_SIDE=") + side +
                                " VAELMARK_DRAW_SPRITES=" + std::to_string(sprites) + " VAELMARK_DRAW_HEAP=" + heap +
                                " /proc/" + std::to_string(getpid()) + "/exe --benchmark_filter=^BM_DrawSide/ 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return 0.0;
    double fps = 0.0;
    char line[512];
    while (std::fgets(line, sizeof line, child))
        std::sscanf(line, "SIDE_FPS %lf", &fps);
    pclose(child);
    return fps;
}

// The draw pass beside SDL_Renderer with its batching (own window and GL context, textures from the
// same files with linear filtering and alpha blending, one SDL_RenderCopyExF each in the draw pass's
// order), each side in a fresh process of its own so that neither inherits the other's heap or
// driver state; median frame of each. Second argument 1: both after a large allocation and free.
// ratio is the draw pass's rate over the peer's (above 1: the game's draw pass is the faster).
void BM_DrawFrameBesideSdlRenderer(benchmark::State& state)
{
    const long long sprites = state.range(0);
    const char* heap = state.range(1) != 0 ? "freed" : "fresh";
    double oursFps = 0.0, theirsFps = 0.0;
    for (auto _ : state) {
        oursFps = SideFps("ours", sprites, heap);
        theirsFps = SideFps("sdl", sprites, heap);
    }
    if (oursFps <= 0.0 || theirsFps <= 0.0) {
        state.SkipWithError("a side did not run");
        return;
    }
    state.counters["DrawFrame_fps"] = oursFps;
    state.counters["SDL_Renderer_fps"] = theirsFps;
    state.counters["ratio"] = oursFps / theirsFps;
    state.SetLabel(heap);
    std::printf("DrawFrame, %lld sprites, %s heap: %.1f fps; SDL_Renderer %.1f fps; ratio %.2f\n", sprites, heap,
                oursFps, theirsFps, oursFps / theirsFps);
}
BENCHMARK(BM_DrawFrameBesideSdlRenderer)
    ->ArgsProduct({{500, 2000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// Emitters draw each live particle with DrawParticle: 5000 small tinted quads per frame.
void BM_DrawFrameParticles(benchmark::State& state)
{
    EnsureRenderer();
    ClearAllObjects();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RenderFrame();
        // Gathered like the particles of the object pass, which draws them between its sprites.
        BeginSpriteBatch();
        for (int i = 0; i < count; ++i)
            DrawParticle(Spread(i, 1601, 1600), Spread(i * 3, 901, 900), 0.2f, 0.2f, 0.0f, 12, 1.0f, 0.6f, 0.2f, 0.5f);
        EndSpriteBatch();
        PresentFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrameParticles)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the new menu (intro update and draw pass, the game's textures): Arg 0 entered later, from
// the main-menu screen, as every entry after the first; Arg 1 right after the first intro was skipped
// with a key. The two show the same menu and should cost the same. Takes the shared renderer down.
void BM_NewMenuFrame(benchmark::State& state)
{
    if (sharedRendererUp) {
        System_Exit();
        sharedRendererUp = false;
    }
    graphicsPaths = GraphicsPaths{};
    // As the game has it: a later entry finds the first intro's sequence over, the first entry finds it unstarted.
    introTimer = state.range(0) == 0 ? 999.0f : 0.0f;
    splashStarted = introStarted = false;
    menuMusicPending = state.range(0) != 0;
    PlayDriver driver;
    if (state.range(0) == 0) {
        driver.Start(StateId::MainMenu);
        driver.Frame();
        nextState = StateId::Intro;
    } else {
        driver.Start(StateId::Intro);
        driver.Frames(3);
        driver.TapKey(SDLK_SPACE);
    }
    driver.Frames(10);
    for (auto _ : state)
        driver.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) == 0 ? "entered later" : "after a skip");
}
BENCHMARK(BM_NewMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
