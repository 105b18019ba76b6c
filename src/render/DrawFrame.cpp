#include "render/DrawFrame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <GL/glew.h>

#include "framework/Check.h"
#include "framework/FrameClock.h"
#include "framework/Input.h"
#include "framework/InputSource.h"
#include "framework/Renderer.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "render/ColliderOutline.h"
#include "render/Cursor.h"
#include "render/DebugLines.h"
#include "render/FrameRedraw.h"
#include "render/MeshLibrary.h"
#include "render/ParticleQuads.h"
#include "render/SpriteBatch.h"
#include "render/TextureList.h"
#include "render/Textures.h"
#include "render/Viewport.h"

namespace {

constexpr int kSquareMesh = 2;
constexpr int kFirstDrawnLayer = 1;
constexpr int kLastDrawnLayer = 6;
// Half the quad's -1..1 span per scale unit: scale 1 covers 80 world units.
constexpr float kHalfUnitsPerScale = 40.0f;
// A frame this long (a hitch, a loading pause) leaves every fade where it was.
constexpr double kFadeFrameLimitMs = 100.0;
constexpr float kDestroyAboveAlpha = 1.5f;
constexpr float kDestroyBelowAlpha = -0.99f;

struct SpriteUniforms {
    GLint modelToWorld = -1;
    GLint worldToNdc = -1;
    GLint sampler = -1;
    GLint color = -1;
};
SpriteUniforms spriteUniforms;

// Outlines are gathered per object and drawn right after its sprite, so they sit in the same order.
std::vector<LineSegment> outlineBuffer;
// Objects held back from their layer to be drawn over all of them; reused from frame to frame.
std::vector<GameObject*> drawnOnTop;
// The last finished frame drew something the window does not show yet.
bool framePending = true;

void FlushOutlines()
{
    if (outlineBuffer.empty())
        return;
    // Lines go over the sprites drawn before them, so those must reach the screen first.
    FlushSpriteBatch();
    DrawLines(outlineBuffer);
    outlineBuffer.clear();
}

Matrix3 SpriteMatrix(float x, float y, float rotation, float scaleX, float scaleY)
{
    return RotateScaleTranslate(x, y, rotation, scaleX * kHalfUnitsPerScale, scaleY * kHalfUnitsPerScale);
}

// What the last id that stood for a texture bound, batched or not.
GLuint boundTextureName = 0;

// Binds the texture an id stands for; ids that stand for nothing leave the previous binding.
void BindTexture(int textureId)
{
    GLuint name = 0;
    if (textureId >= 0 && textureId < kTextureSlots)
        name = renderer.textures[textureId];
    else if (textureId == kLoadingDotTexture)
        name = renderer.dotTexture;
    else if (textureId == kLoadingImageTexture)
        name = renderer.loadingTexture;
    else
        return;
    boundTextureName = name;
    if (FrameRecording()) {
        RecordTexture(name);
        return;
    }
    if (SpriteBatchGathering()) {
        SetBatchTexture(name);
        return;
    }
    UploadTexturesNow(&name, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
}

// One quad with the sprite program, on its own: the texture it samples is already bound.
void DrawQuadNow(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords)
{
    CountSpriteDrawCall();
    glUseProgram(renderer.spriteProgram);
    glUniformMatrix3fv(spriteUniforms.modelToWorld, 1, GL_TRUE, &modelToWorld.m[0][0]);
    glUniformMatrix3fv(spriteUniforms.worldToNdc, 1, GL_TRUE, &renderer.worldToNdc.m[0][0]);
    glUniform1i(spriteUniforms.sampler, 0);
    glUniform4f(spriteUniforms.color, color.r, color.g, color.b, color.a);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.quadTexCoordBuffer);
    // Fresh storage each time: rewriting storage a queued draw still reads would stall the driver.
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuadTexCoords, texCoords, GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisable(GL_BLEND);
}

void DrawQuad(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords)
{
    // Without a sprite program (its sources were missing or broken) there is nothing to draw with.
    if (renderer.spriteProgram == 0)
        return;
    MipmapIfMinified(boundTextureName, modelToWorld, texCoords);
    if (FrameRecording())
        RecordQuad(modelToWorld, color, texCoords);
    else if (SpriteBatchGathering())
        AddBatchQuad(modelToWorld, color, texCoords);
    else
        DrawQuadNow(modelToWorld, color, texCoords);
}

// A gathered frame's items, in order, onto the framebuffer bound: through the batch where it is on.
void ReplayItems(const std::vector<RecordedItem>& items)
{
    static std::vector<LineSegment> lines;
    BeginSpriteBatch();
    const bool batched = SpriteBatchGathering();
    GLuint bound = 0;
    if (!batched) {
        GLint name = 0;
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        bound = static_cast<GLuint>(name);
    }
    for (const RecordedItem& item : items) {
        if (item.lines) {
            FlushSpriteBatch();
            lines.assign(item.segments, item.segments + item.segmentCount);
            DrawLines(lines, *item.style);
        } else if (batched) {
            SetBatchTexture(item.texture);
            AddBatchQuad(item.modelToWorld, item.color, item.texCoords);
        } else {
            if (item.texture != bound) {
                UploadTexturesNow(&item.texture, 1);
                glBindTexture(GL_TEXTURE_2D, item.texture);
                bound = item.texture;
            }
            DrawQuadNow(item.modelToWorld, item.color, item.texCoords);
        }
    }
    EndSpriteBatch();
}

// Fade delay first, then the fade; a long frame changes neither. Returns false once the object
// has faded past either end and is queued for destruction.
bool ApplyFade(GameObject& object, Transform& transform)
{
    const double dt = renderer.frameTimeMs;
    if (dt < kFadeFrameLimitMs && object.fadeDelay > 0.0f)
        object.fadeDelay = static_cast<float>(object.fadeDelay - dt * 0.001);
    else if (object.fadeTime != 0.0f && dt < kFadeFrameLimitMs)
        object.color.a = static_cast<float>(object.color.a + (dt * 0.001) / object.fadeTime);
    if (object.color.a > kDestroyAboveAlpha || object.color.a < kDestroyBelowAlpha) {
        DestroyObject(transform.owner ? transform.owner : &object);
        return false;
    }
    return true;
}

// The six texture coordinates of the animation's current cell; false keeps the whole image.
bool CellTexCoords(const Animation& animation, float* out)
{
    const int cell = animation.CurrentCell();
    if (cell < 0)
        return false;
    const int columns = animation.sheetWidth / animation.frameWidth;
    const int row = cell / columns;
    const int col = cell - row * columns;
    const float cellWidth = static_cast<float>(animation.frameWidth) / static_cast<float>(animation.sheetWidth);
    const float cellHeight = static_cast<float>(animation.frameHeight) / static_cast<float>(animation.sheetHeight);
    const float left = static_cast<float>(col) * cellWidth;
    const float right = static_cast<float>(col + 1) * cellWidth;
    const float top = static_cast<float>(row) * cellHeight;
    const float bottom = static_cast<float>(row + 1) * cellHeight;
    const float coords[12] = {left, top, right, top, right, bottom, right, bottom, left, bottom, left, top};
    std::copy(coords, coords + 12, out);
    return true;
}

void OutlineSquare(const GameObject& object)
{
    const Transform* transform = object.Find<Transform>();
    if (transform)
        AppendPolygonOutline(outlineBuffer, UnitPolygon(kSquareMesh), renderer.worldToNdc * transform->worldMatrix);
}

// The spawn rectangle runs from the spawner's position up and to the right.
void OutlineSpawnArea(const GameObject& object)
{
    const Transform* transform = object.Find<Transform>();
    if (!transform)
        return;
    const Vector& p = transform->position;
    const Vector& s = transform->scale;
    AppendBoxOutline(outlineBuffer, p,
                     Vector(p.x + s.x * kUnitsPerScale, p.y + s.y * kUnitsPerScale, p.z + s.z * kUnitsPerScale),
                     renderer.worldToNdc);
}

void OutlineRecord(const GameObject& object)
{
    switch (object.drawOutline) {
    case DrawOutline::Square: OutlineSquare(object); break;
    case DrawOutline::SpawnArea: OutlineSpawnArea(object); break;
    case DrawOutline::None: break;
    }
}

void DrawOwnedParticles(const GameObject& object)
{
    size_t count = 0;
    const ParticleQuad* quads = ParticleQuadsOf(object, &count);
    for (size_t i = 0; i < count; ++i) {
        const ParticleQuad& q = quads[i];
        DrawParticle(q.x, q.y, q.sizeX, q.sizeY, q.rotation, q.textureId, q.r, q.g, q.b, q.a);
    }
}

void DrawLayerObject(GameObject& object)
{
    Transform* transform = object.Find<Transform>();
    DrawSprite(transform, object.Find<Animation>(), &object);
    if (renderer.showColliders) {
        AppendColliderOutline(outlineBuffer, object);
        FlushOutlines();
    }
    DrawOwnedParticles(object);
}

void MouseToWorld()
{
    MouseWindow window;
    CurrentInput().MouseState(&window.mouseX, &window.mouseY);
    window.windowWidth = renderer.width;
    window.windowHeight = renderer.height;
    if (renderer.window) {
        SDL_GetWindowSize(renderer.window, &window.windowWidth, &window.windowHeight);
        window.fullScreen = (SDL_GetWindowFlags(renderer.window) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_DisplayMode mode;
        if (window.fullScreen && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(renderer.window), &mode) == 0) {
            window.displayWidth = mode.w;
            window.displayHeight = mode.h;
        }
    }
    window.viewportWidth = renderer.viewportWidth;
    window.viewportHeight = renderer.viewportHeight;
    window.logicalWidth = renderer.width;
    window.logicalHeight = renderer.height;
    const Vector screen = MouseToScreen(window);
    renderer.mouseScreen = screen;
    renderer.mouseWorld = Vector(screen.x + renderer.camera.position.x, screen.y + renderer.camera.position.y, 1.0f);
}

}  // namespace

void RefreshSpriteUniforms()
{
    const GLuint program = renderer.spriteProgram;
    spriteUniforms = SpriteUniforms{};
    // A new sprite program comes with a new context (or replaces the old program): the batch's and
    // the outlines' own programs and buffers are made again for it, never reused from a dead context.
    ForgetSpriteBatch();
    ForgetDebugLines();
    ForgetFrameRedraw();
    if (program == 0)
        return;
    spriteUniforms.modelToWorld = glGetUniformLocation(program, "ModelToWorld");
    spriteUniforms.worldToNdc = glGetUniformLocation(program, "WorldToNDC");
    spriteUniforms.sampler = glGetUniformLocation(program, "sampler");
    spriteUniforms.color = glGetUniformLocation(program, "ourColor");
}

void MapMouseToWorld() { MouseToWorld(); }

Vector MouseToScreen(const MouseWindow& window)
{
    double mx = window.mouseX;
    double my = window.mouseY;
    double ww = window.windowWidth;
    double wh = window.windowHeight;
    if (window.fullScreen && window.displayWidth > 0 && window.displayHeight > 0) {
        ww = window.displayWidth;
        wh = window.displayHeight;
        mx = std::trunc(mx / ww * window.viewportWidth);
        my = std::trunc(my / wh * window.viewportHeight);
    }
    if (ww <= 0.0 || wh <= 0.0)
        return Vector(0.0f, 0.0f, 1.0f);
    const double f = std::max(window.logicalWidth / ww, window.logicalHeight / wh);
    const int sx = static_cast<int>(mx * f);
    const int sy = static_cast<int>(my * f);
    const int x = sx - window.logicalWidth / 2;
    const int y = window.logicalHeight / 2 - sy;
    return Vector(static_cast<float>(x), static_cast<float>(y), 1.0f);
}

void DrawSprite(Transform* transform, Animation* animation, GameObject* object)
{
    if (!transform || !object)
        return;
    if (!ApplyFade(*object, *transform))
        return;
    const Matrix3 model = SpriteMatrix(transform->position.x, transform->position.y, transform->rotation,
                                       transform->scale.x, transform->scale.y);
    BindTexture(object->textureId);
    float texCoords[12];
    std::copy(kQuadTexCoords, kQuadTexCoords + 12, texCoords);
    if (animation && animation->HasLists()) {
        animation->Advance();
        CellTexCoords(*animation, texCoords);
    }
    // No alpha left: the quad would change no pixel (a faded-out picture, a hidden HUD piece).
    if (object->color.a <= 0.0f)
        return;
    DrawQuad(model, object->color, texCoords);
}

void DrawParticle(float x, float y, float sizeX, float sizeY, float rotation, int textureId, float r, float g, float b,
                  float a)
{
    if (textureId >= 0 && textureId < kTextureSlots)
        BindTexture(textureId);
    DrawQuad(SpriteMatrix(x, y, rotation, sizeX, sizeY), Rgba{r, g, b, a}, kQuadTexCoords);
}

void DrawAllObjects()
{
    const bool outlines = renderer.showColliders;
    GameObject* cursor = nullptr;
    drawnOnTop.clear();
    // A gathered frame is batched when it is replayed.
    const bool recording = FrameRecording();
    if (!recording)
        BeginSpriteBatch();
    for (int layer = kFirstDrawnLayer; layer <= kLastDrawnLayer; ++layer) {
        for (int i = 0; i < Pool.liveCount; ++i) {
            GameObject& object = Pool.records[i];
            if (object.drawHidden)
                continue;
            if (outlines)
                OutlineRecord(object);
            const bool onTop = object.drawOnTop && object.layer == layer;
            if (object.typeId != -1 && object.layer == layer) {
                if (&object == CursorObject)
                    cursor = &object;
                else if (onTop)
                    drawnOnTop.push_back(&object);
                else {
                    FlushOutlines();
                    DrawLayerObject(object);
                }
            }
            if (outlines)
                FlushOutlines();
        }
    }
    // The pointer last of all: over a dialog too, or the player could not aim at its buttons.
    if (cursor)
        drawnOnTop.push_back(cursor);
    for (GameObject* object : drawnOnTop) {
        // Held back only from a layer pass: live, and on one of the drawn layers.
        VAELMARK_CHECK(object->typeId != -1 && object->layer >= kFirstDrawnLayer && object->layer <= kLastDrawnLayer);
        FlushOutlines();
        DrawLayerObject(*object);
    }
    FlushOutlines();
    if (!recording)
        EndSpriteBatch();
}

void GatherFrame()
{
    TickFrameClock();
    renderer.worldToNdc = WorldToNdc(renderer.camera);
    SetViewport();
    if (RedrawSavingOn()) {
        GLint bound = 0;
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        BeginFrameRecord(static_cast<GLuint>(bound));
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawAllObjects();
    if (renderer.showColliders)
        DrawWorldTreeOutline();
}

void FinishFrame()
{
    // Without the display's sync the present can copy boxes of the back buffer instead of swapping.
    const bool unsynced = !FramePacingActive() || CurrentPacingMode() == PacingMode::Sleep;
    framePending = FrameRecording() ? FinishFrameRecord(ReplayItems, unsynced) : true;
}

void RenderFrame()
{
    GatherFrame();
    FinishFrame();
}

namespace {

// Present-to-present times gathered before deciding whether the driver's sync holds.
constexpr size_t kPaceSamples = 31;
// A synchronised swap cannot come back much sooner than one refresh.
constexpr double kPaceTolerance = 0.75;

struct Pacing {
    bool uncapped = false;
    PacingMode mode = PacingMode::Off;
    int swapInterval = -2;  // what SDL was last told; -2 before the first present
    std::vector<double> samples;
    uint64_t lastPresent = 0;
    uint64_t deadline = 0;
};
Pacing pacing;

double TicksToMs(uint64_t ticks) { return static_cast<double>(ticks) * 1000.0 / SDL_GetPerformanceFrequency(); }

void SetSwapInterval(int interval)
{
    if (pacing.swapInterval != interval && SDL_GL_SetSwapInterval(interval) == 0)
        pacing.swapInterval = interval;
}

int DisplayRefreshRate()
{
    SDL_DisplayMode mode;
    if (renderer.window && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(renderer.window), &mode) == 0)
        return mode.refresh_rate;
    return 0;
}

// Adaptive sync first (a late frame is shown at once instead of waiting a whole refresh), then plain.
void StartPacing()
{
    pacing.samples.clear();
    pacing.lastPresent = 0;
    pacing.deadline = 0;
    if (SDL_GL_SetSwapInterval(-1) == 0) {
        pacing.swapInterval = -1;
        pacing.mode = PacingMode::Measuring;
    } else if (SDL_GL_SetSwapInterval(1) == 0) {
        pacing.swapInterval = 1;
        pacing.mode = PacingMode::Measuring;
    } else {
        SetSwapInterval(0);
        pacing.mode = PacingMode::Sleep;
    }
}

void SleepOutRefresh(double periodMs)
{
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t period = static_cast<uint64_t>(periodMs * 0.001 * SDL_GetPerformanceFrequency());
    uint64_t target = pacing.deadline + period;
    // Behind by more than a frame (a hitch): start the cadence again instead of racing to catch up.
    if (pacing.deadline == 0 || target < now || target > now + 2 * period)
        target = now;
    pacing.deadline = target;
    if (target > now)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(TicksToMs(target - now)));
}

void MeasureSwap(double periodMs)
{
    const uint64_t now = SDL_GetPerformanceCounter();
    if (pacing.lastPresent != 0)
        pacing.samples.push_back(TicksToMs(now - pacing.lastPresent));
    pacing.lastPresent = now;
    if (pacing.samples.size() < kPaceSamples)
        return;
    if (SwapKeepsPace(pacing.samples, periodMs)) {
        pacing.mode = PacingMode::Display;
    } else {
        // The driver accepted the interval but does not wait (a virtual screen): pace by the clock.
        SetSwapInterval(0);
        pacing.mode = PacingMode::Sleep;
    }
    pacing.samples.clear();
}

void SwapOrCopy()
{
    if (PresentFrameByCopy())
        return;
    SDL_GL_SwapWindow(renderer.window);
    FrameSwapped();
}

}  // namespace

void SetUncappedFrames(bool uncapped) { pacing.uncapped = uncapped; }

bool FramePacingActive() { return !pacing.uncapped && !FixedFrameTimeSet(); }

PacingMode CurrentPacingMode() { return pacing.mode; }

double RefreshPeriodMs(int refreshRate) { return 1000.0 / (refreshRate > 0 ? refreshRate : 60); }

bool SwapKeepsPace(const std::vector<double>& intervalsMs, double periodMs)
{
    if (intervalsMs.empty())
        return false;
    std::vector<double> sorted = intervalsMs;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    return sorted[sorted.size() / 2] >= periodMs * kPaceTolerance;
}

void PresentFrame()
{
    // A frame the window already shows is not swapped; its refresh is slept out all the same.
    const bool swap = framePending;
    framePending = false;
    if (!FramePacingActive()) {
        pacing.mode = PacingMode::Off;
        SetSwapInterval(0);
        if (swap)
            SwapOrCopy();
        return;
    }
    if (pacing.mode == PacingMode::Off)
        StartPacing();
    // Read each frame: a switch to or from full screen can change the display mode.
    const double periodMs = RefreshPeriodMs(DisplayRefreshRate());
    if (pacing.mode == PacingMode::Sleep || !swap)
        SleepOutRefresh(periodMs);
    if (!swap) {
        // The refresh is slept out: the next swap's time counts from here, so that a driver that does not
        // wait is not taken for one that does by frames that slept between its swaps.
        if (pacing.lastPresent != 0)
            pacing.lastPresent = SDL_GetPerformanceCounter();
        return;
    }
    SwapOrCopy();
    // Checked on: a driver can stop waiting later (a minimised window, a compositor change).
    if (pacing.mode == PacingMode::Measuring || pacing.mode == PacingMode::Display) {
        MeasureSwap(periodMs);
        // The display's refresh has just passed: a frame left unswapped sleeps on from here.
        pacing.deadline = SDL_GetPerformanceCounter();
    }
}

void DrawFrame()
{
    RenderFrame();
    PresentFrame();
}
