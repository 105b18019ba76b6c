#include "render/FrameRedraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include <GL/glew.h>
#include <SDL.h>

#include "framework/Log.h"
#include "framework/Renderer.h"
#include "render/DebugLines.h"
#include "render/SpriteBatch.h"
#include "render/Textures.h"

namespace {

// Window pixels, half open; empty when x0 >= x1 or y0 >= y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};

PixelBox Union(const PixelBox& a, const PixelBox& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return PixelBox{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Touches(const PixelBox& a, const PixelBox& b)
{
    return !a.Empty() && !b.Empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A quad as drawn: every value that reaches a pixel, compared byte for byte.
struct QuadRecord {
    unsigned int texture;
    float model[9];
    float color[4];
    float texCoords[12];
};

struct Item {
    bool lines;
    uint32_t first;  // into the quads, or the segments
    uint32_t count;  // segments
    LineStyle style;
    PixelBox box;  // every pixel the item can change
};

// What every item's pixels depend on besides the item.
struct FrameState {
    int window[2];
    int viewport[4];
    float worldToNdc[9];
    float clearColor[4];
    unsigned int textureChanges;
    unsigned int spriteSwitches;
    int mipmaps;
};

struct Frame {
    FrameState state{};
    std::vector<QuadRecord> quads;
    std::vector<LineSegment> segments;
    std::vector<Item> items;
    // The items that can show, in order: from the last that hides everything below it, and only those
    // that reach a pixel. The frame is compared by these; the rest are still drawn (and left out there).
    std::vector<uint32_t> shown;
    bool hasOverlay = false;
    std::vector<unsigned char> overlayKey;
    std::function<void()> overlayDraw;

    void Clear()
    {
        quads.clear();
        segments.clear();
        items.clear();
        shown.clear();
        hasOverlay = false;
        overlayKey.clear();
        overlayDraw = nullptr;
    }
};

// Frames drawn whole after the window's size changes: the window system hands the drawable its new
// size (and a new back buffer) a few frames after it reports the size.
constexpr int kResizeSettleFrames = 10;
// Pixels of margin round each box, beyond the corners' own rounding.
constexpr int kBoxMargin = 2;
// Boxes drawn again one by one up to this many; more are drawn as the one box round them all.
constexpr size_t kMostBoxes = 4;
// A frame that would draw more than this share of the window again is drawn whole.
constexpr double kWholeShare = 0.6;

struct Redraw {
    bool saving = true;
    bool wholeKept = false;
    bool copyAllowed = true;
    bool fullRequested = true;
    bool recording = false;
    FrameRedraw outcome = FrameRedraw::Whole;
    double share = 1.0;
    Frame current, last;
    bool lastValid = false;    // last holds the list the window shows
    bool keptCurrent = false;  // the kept frame holds last's picture too
    unsigned int texture = 0;
    // The kept frame.
    GLuint framebuffer = 0, colorBuffer = 0;
    int targetWidth = 0, targetHeight = 0;
    bool targetFailed = false;
    int settleFrames = 0;
    // Presenting boxes of the window's back buffer, which keeps the rest (where the display has no sync
    // to keep): the back buffer is then the kept frame.
    bool copyTried = false;
    void (*copySubBuffer)(void* display, unsigned long drawable, int x, int y, int width, int height) = nullptr;
    void* (*currentDisplay)() = nullptr;
    unsigned long (*currentDrawable)() = nullptr;
    void (*queryDrawable)(void* display, unsigned long drawable, int attribute, unsigned int* value) = nullptr;
    int presentWidth = 0, presentHeight = 0;  // the window's size as the frame presented by copy saw it
    bool backCurrent = false;                 // the back buffer holds last's picture
    bool presentByCopy = false;               // the frame finished last is presented by copying presentBoxes
    std::vector<PixelBox> presentBoxes;
};
Redraw redraw;

void ReleaseTarget()
{
    if (redraw.framebuffer)
        glDeleteFramebuffers(1, &redraw.framebuffer);
    if (redraw.colorBuffer)
        glDeleteTextures(1, &redraw.colorBuffer);
    redraw.framebuffer = redraw.colorBuffer = 0;
    redraw.targetWidth = redraw.targetHeight = 0;
}

// The kept frame's framebuffer at the window's size: a colour buffer like the window's (the draw pass
// uses no depth or stencil). Made again when the window's size changes; false when the driver cannot
// make it (frames are then drawn whole, straight to the window).
bool EnsureTarget(int width, int height, bool* made)
{
    *made = false;
    if (redraw.targetFailed || glGenFramebuffers == nullptr || glBlitFramebuffer == nullptr || glClipControl == nullptr)
        return false;
    if (redraw.framebuffer && redraw.targetWidth == width && redraw.targetHeight == height)
        return true;
    ReleaseTarget();
    // A texture described as the window's pixels come (blue first): drivers then keep it in the window's
    // own layout, and the copy to the window is a plain copy of rows.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &redraw.colorBuffer);
    glBindTexture(GL_TEXTURE_2D, redraw.colorBuffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glGenFramebuffers(1, &redraw.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, redraw.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, redraw.colorBuffer, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Frame framebuffer incomplete (0x%x); every frame is drawn whole\n", status);
        ReleaseTarget();
        redraw.targetFailed = true;
        return false;
    }
    redraw.targetWidth = width;
    redraw.targetHeight = height;
    *made = true;
    return true;
}

// GLX_MESA_copy_sub_buffer: a box of the back buffer to the window, the back buffer left as it is (GL
// promises nothing of a back buffer after a swap). Looked up through SDL, so nothing here needs X.
bool SubBufferCopyAvailable()
{
    if (!redraw.copyTried) {
        redraw.copyTried = true;
        using QueryExtensions = const char* (*)(void* display, int screen);
        const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
        redraw.currentDisplay = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
        redraw.currentDrawable = reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
        redraw.copySubBuffer = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
            SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
        redraw.queryDrawable = reinterpret_cast<void (*)(void*, unsigned long, int, unsigned int*)>(
            SDL_GL_GetProcAddress("glXQueryDrawable"));
        void* display = redraw.currentDisplay ? redraw.currentDisplay() : nullptr;
        const char* extensions = query && display ? query(display, 0) : nullptr;
        if (!extensions || !std::strstr(extensions, "GLX_MESA_copy_sub_buffer") || !redraw.currentDrawable ||
            redraw.currentDrawable() == 0 || !redraw.queryDrawable)
            redraw.copySubBuffer = nullptr;
    }
    return redraw.copySubBuffer != nullptr;
}

PixelBox ViewportBox(const FrameState& s)
{
    return PixelBox{s.viewport[0], s.viewport[1], s.viewport[0] + s.viewport[2], s.viewport[1] + s.viewport[3]};
}

// The pixels of an NDC box, rounded outwards with a margin and kept inside the viewport (nothing drawn
// reaches beyond it).
PixelBox NdcToPixels(const FrameState& s, float left, float bottom, float right, float top, float marginPixels)
{
    const PixelBox viewport = ViewportBox(s);
    if (!(std::isfinite(left) && std::isfinite(bottom) && std::isfinite(right) && std::isfinite(top)))
        return viewport;
    const double halfW = s.viewport[2] * 0.5, halfH = s.viewport[3] * 0.5;
    const double margin = marginPixels + kBoxMargin;
    const double x0 = std::floor(s.viewport[0] + (left + 1.0) * halfW - margin);
    const double x1 = std::ceil(s.viewport[0] + (right + 1.0) * halfW + margin);
    const double y0 = std::floor(s.viewport[1] + (bottom + 1.0) * halfH - margin);
    const double y1 = std::ceil(s.viewport[1] + (top + 1.0) * halfH + margin);
    PixelBox box;
    box.x0 = static_cast<int>(std::max<double>(x0, viewport.x0));
    box.y0 = static_cast<int>(std::max<double>(y0, viewport.y0));
    box.x1 = static_cast<int>(std::min<double>(x1, viewport.x1));
    box.y1 = static_cast<int>(std::min<double>(y1, viewport.y1));
    if (box.Empty())
        return PixelBox{};
    return box;
}

PixelBox QuadBox(const FrameState& s, const Matrix3& modelToWorld)
{
    Matrix3 worldToNdc;
    std::memcpy(&worldToNdc.m[0][0], s.worldToNdc, sizeof s.worldToNdc);
    const Matrix3 m = worldToNdc * modelToWorld;
    // The -1..1 square under an affine map: its centre and the reach of its two edge vectors.
    const float halfX = std::fabs(m.m[0][0]) + std::fabs(m.m[0][1]);
    const float halfY = std::fabs(m.m[1][0]) + std::fabs(m.m[1][1]);
    return NdcToPixels(s, m.m[0][2] - halfX, m.m[1][2] - halfY, m.m[0][2] + halfX, m.m[1][2] + halfY, 0.0f);
}

bool SameQuad(const QuadRecord& a, const QuadRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameItem(const Frame& fa, const Item& a, const Frame& fb, const Item& b)
{
    if (a.lines != b.lines)
        return false;
    if (!a.lines)
        return SameQuad(fa.quads[a.first], fb.quads[b.first]);
    return a.count == b.count && std::memcmp(&a.style, &b.style, sizeof a.style) == 0 &&
           std::memcmp(&fa.segments[a.first], &fb.segments[b.first], a.count * sizeof(LineSegment)) == 0;
}

bool SameOverlay(const Frame& a, const Frame& b)
{
    return a.hasOverlay == b.hasOverlay && a.overlayKey == b.overlayKey;
}

// The boxes that differ between the two lists: item by item where the lists are as long as each other,
// otherwise everything between their common start and their common end.
std::vector<PixelBox> ChangedBoxes(const Frame& before, const Frame& now)
{
    std::vector<PixelBox> boxes;
    const std::vector<uint32_t>& a = before.shown;
    const std::vector<uint32_t>& b = now.shown;
    const auto same = [&](size_t i, size_t j) { return SameItem(before, before.items[a[i]], now, now.items[b[j]]); };
    if (a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(i, i)) {
                boxes.push_back(before.items[a[i]].box);
                boxes.push_back(now.items[b[i]].box);
            }
    } else {
        size_t head = 0;
        while (head < a.size() && head < b.size() && same(head, head))
            ++head;
        size_t tail = 0;
        while (tail < a.size() - head && tail < b.size() - head && same(a.size() - 1 - tail, b.size() - 1 - tail))
            ++tail;
        PixelBox span;
        for (size_t i = head; i < a.size() - tail; ++i)
            span = Union(span, before.items[a[i]].box);
        for (size_t i = head; i < b.size() - tail; ++i)
            span = Union(span, now.items[b[i]].box);
        boxes.push_back(span);
    }
    // Overlapping boxes become one; too many become the one box round them all.
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const PixelBox& box) { return box.Empty(); }),
                boxes.end());
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j)
                if (Touches(boxes[i], boxes[j])) {
                    boxes[i] = Union(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    if (boxes.size() > kMostBoxes) {
        PixelBox all;
        for (const PixelBox& box : boxes)
            all = Union(all, box);
        boxes.assign(1, all);
    }
    return boxes;
}

RecordedItem ToReplay(const Frame& frame, const Item& item)
{
    RecordedItem r{};
    r.lines = item.lines;
    if (item.lines) {
        r.segments = &frame.segments[item.first];
        r.segmentCount = item.count;
        r.style = &item.style;
    } else {
        const QuadRecord& q = frame.quads[item.first];
        r.texture = q.texture;
        std::memcpy(&r.modelToWorld.m[0][0], q.model, sizeof q.model);
        r.color = Rgba{q.color[0], q.color[1], q.color[2], q.color[3]};
        r.texCoords = q.texCoords;
    }
    return r;
}

// Draws the items that touch the box (all of them for none), after clearing it.
void DrawItems(const Frame& frame, const PixelBox* box, ReplayFunction replay)
{
    static std::vector<RecordedItem> items;
    items.clear();
    for (const Item& item : frame.items)
        if (!box || Touches(item.box, *box))
            items.push_back(ToReplay(frame, item));
    glClear(GL_COLOR_BUFFER_BIT);
    replay(items);
}

void CaptureState(FrameState& s)
{
    std::memset(&s, 0, sizeof s);
    s.window[0] = renderer.width;
    s.window[1] = renderer.height;
    if (renderer.window)
        SDL_GL_GetDrawableSize(renderer.window, &s.window[0], &s.window[1]);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    std::memcpy(s.worldToNdc, &renderer.worldToNdc.m[0][0], sizeof s.worldToNdc);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColor);
    s.mipmaps = TextureMipmapsSampled() ? 1 : 0;
}

// The kept frame's way: the boxes drawn again into the kept frame and the kept frame copied to the
// window; a whole frame straight to the window.
void DrawThroughKeptFrame(Frame& now, const std::vector<PixelBox>& boxes, int width, int height, bool& whole,
                          ReplayFunction replay)
{
    bool made = false;
    // A whole frame goes straight to the window: copying the kept frame there costs about a third of
    // drawing it. The kept frame is then out of date, and the next frame drawn in part draws it whole.
    const bool kept = (!whole || redraw.wholeKept) && width > 0 && height > 0 && EnsureTarget(width, height, &made);
    if (kept) {
        if (made || !redraw.keptCurrent)
            whole = true;
        // The kept frame is drawn upside down, rows as the window's own buffer holds them (its first row
        // at the top): the same sums for every corner and every interpolated value, so the same pixels
        // to the bit. The copy to the window turns it upright.
        const int* v = now.state.viewport;
        glBindFramebuffer(GL_FRAMEBUFFER, redraw.framebuffer);
        glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        glViewport(v[0], height - v[1] - v[3], v[2], v[3]);
        if (whole) {
            DrawItems(now, nullptr, replay);
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelBox& box : boxes) {
                glScissor(box.x0, height - box.y1, box.x1 - box.x0, box.y1 - box.y0);
                DrawItems(now, &box, replay);
            }
            glDisable(GL_SCISSOR_TEST);
        }
        glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
        glViewport(v[0], v[1], v[2], v[3]);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, redraw.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        whole = true;
        DrawItems(now, nullptr, replay);
    }
    redraw.keptCurrent = kept;
}

}  // namespace

void SetRedrawSaving(bool enabled)
{
    if (enabled != redraw.saving)
        redraw.fullRequested = true;
    redraw.saving = enabled;
}

bool RedrawSavingOn() { return redraw.saving; }

void SetWholeFramesKept(bool kept) { redraw.wholeKept = kept; }

void SetPresentByCopy(bool allowed) { redraw.copyAllowed = allowed; }

void RequestFullRedraw() { redraw.fullRequested = true; }

FrameRedraw LastFrameRedraw() { return redraw.outcome; }

double LastRedrawnShare() { return redraw.share; }

bool FrameRecording() { return redraw.recording; }

void BeginFrameRecord(unsigned int boundTexture)
{
    redraw.current.Clear();
    CaptureState(redraw.current.state);
    redraw.texture = boundTexture;
    redraw.recording = true;
}

void RecordTexture(unsigned int texture) { redraw.texture = texture; }

void RecordQuad(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords)
{
    Frame& f = redraw.current;
    const PixelBox box = QuadBox(f.state, modelToWorld);
    // Nothing drawn before a quad that hides the whole screen can show.
    if (HidesEverythingBelow(redraw.texture, modelToWorld, color))
        f.shown.clear();
    // A quad that reaches no pixel changes nothing, wherever it moves.
    if (!box.Empty())
        f.shown.push_back(static_cast<uint32_t>(f.items.size()));
    QuadRecord q;
    q.texture = redraw.texture;
    std::memcpy(q.model, &modelToWorld.m[0][0], sizeof q.model);
    q.color[0] = color.r;
    q.color[1] = color.g;
    q.color[2] = color.b;
    q.color[3] = color.a;
    std::copy(texCoords, texCoords + 12, q.texCoords);
    f.items.push_back(Item{false, static_cast<uint32_t>(f.quads.size()), 0, LineStyle{}, box});
    f.quads.push_back(q);
}

void RecordLines(const std::vector<LineSegment>& lines, const LineStyle& style)
{
    if (lines.empty())
        return;
    Frame& f = redraw.current;
    float left = lines[0].a.x, right = left, bottom = lines[0].a.y, top = bottom;
    for (const LineSegment& line : lines)
        for (const Vector& p : {line.a, line.b}) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    const PixelBox box = NdcToPixels(f.state, left, bottom, right, top, style.width * 0.5f);
    if (!box.Empty())
        f.shown.push_back(static_cast<uint32_t>(f.items.size()));
    f.items.push_back(
        Item{true, static_cast<uint32_t>(f.segments.size()), static_cast<uint32_t>(lines.size()), style, box});
    f.segments.insert(f.segments.end(), lines.begin(), lines.end());
}

void SetFrameOverlay(std::vector<unsigned char> key, std::function<void()> draw)
{
    if (!redraw.recording) {
        if (draw)
            draw();
        return;
    }
    redraw.current.hasOverlay = true;
    redraw.current.overlayKey = std::move(key);
    redraw.current.overlayDraw = std::move(draw);
}

bool FinishFrameRecord(ReplayFunction replay, bool presentUnsynced)
{
    redraw.presentByCopy = false;
    redraw.recording = false;
    Frame& now = redraw.current;
    // Mip levels made while gathering change how the textures sample: read after the gathering.
    now.state.textureChanges = TextureChanges();
    // A frame drawn another way (batching, culling, pieces switched) is drawn whole.
    now.state.spriteSwitches = SpriteSwitchChanges();
    const bool windowAsks = renderer.redrawRequested;
    renderer.redrawRequested = false;
    if (!redraw.lastValid || std::memcmp(now.state.window, redraw.last.state.window, sizeof now.state.window) != 0)
        redraw.settleFrames = kResizeSettleFrames;
    bool whole = redraw.fullRequested || windowAsks || redraw.settleFrames > 0 || !redraw.lastValid ||
                 std::memcmp(&now.state, &redraw.last.state, sizeof now.state) != 0;
    redraw.fullRequested = false;
    if (redraw.settleFrames > 0)
        --redraw.settleFrames;
    std::vector<PixelBox> boxes;
    if (!whole) {
        boxes = ChangedBoxes(redraw.last, now);
        if (boxes.empty() && SameOverlay(redraw.last, now)) {
            redraw.outcome = FrameRedraw::Skipped;
            redraw.share = 0.0;
            return false;
        }
    }
    const int width = now.state.window[0], height = now.state.window[1];
    long long area = 0;
    for (const PixelBox& box : boxes)
        area += box.Area();
    const double windowArea = static_cast<double>(std::max(width, 1)) * std::max(height, 1);
    if (static_cast<double>(area) > kWholeShare * windowArea)
        whole = true;
    // Not while the window settles to a new size: its buffers may not have that size yet.
    if (presentUnsynced && redraw.copyAllowed && redraw.settleFrames == 0 && renderer.window &&
        SubBufferCopyAvailable()) {
        // The back buffer is the kept frame. The editor's window is drawn over it, so with one on the
        // screen (now or before) every frame is whole.
        if (!redraw.backCurrent || now.hasOverlay || redraw.last.hasOverlay)
            whole = true;
        if (whole) {
            DrawItems(now, nullptr, replay);
            redraw.presentBoxes.assign(1, PixelBox{0, 0, width, height});
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (const PixelBox& box : boxes) {
                glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
                DrawItems(now, &box, replay);
            }
            glDisable(GL_SCISSOR_TEST);
            redraw.presentBoxes = boxes;
        }
        redraw.presentByCopy = true;
        redraw.presentWidth = width;
        redraw.presentHeight = height;
        redraw.keptCurrent = false;
    } else {
        DrawThroughKeptFrame(now, boxes, width, height, whole, replay);
    }
    redraw.backCurrent = redraw.presentByCopy;
    if (now.hasOverlay && now.overlayDraw)
        now.overlayDraw();
    redraw.outcome = whole ? FrameRedraw::Whole : FrameRedraw::Part;
    redraw.share = whole ? 1.0 : static_cast<double>(area) / windowArea;
    std::swap(redraw.last, redraw.current);
    redraw.lastValid = true;
    return true;
}

bool PresentFrameByCopy()
{
    if (!redraw.presentByCopy)
        return false;
    redraw.presentByCopy = false;
    void* display = redraw.currentDisplay();
    const unsigned long drawable = redraw.currentDrawable();
    // A box beyond the window's buffers is refused by the window system (and ends the program): a window
    // that has changed size since the frame was drawn gets the swap, and the next frames are whole.
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    unsigned int width = 0, height = 0;
    if (display && drawable != 0) {
        redraw.queryDrawable(display, drawable, kGlxWidth, &width);
        redraw.queryDrawable(display, drawable, kGlxHeight, &height);
    }
    if (!display || drawable == 0 || static_cast<int>(width) != redraw.presentWidth ||
        static_cast<int>(height) != redraw.presentHeight) {
        redraw.backCurrent = false;
        redraw.settleFrames = kResizeSettleFrames;
        return false;
    }
    for (const PixelBox& box : redraw.presentBoxes)
        redraw.copySubBuffer(display, drawable, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    return true;
}

void FrameSwapped() { redraw.backCurrent = false; }

void ForgetFrameRedraw()
{
    redraw.framebuffer = redraw.colorBuffer = 0;
    redraw.targetWidth = redraw.targetHeight = 0;
    redraw.targetFailed = false;
    redraw.recording = false;
    redraw.lastValid = false;
    redraw.keptCurrent = false;
    redraw.backCurrent = false;
    redraw.presentByCopy = false;
    redraw.copyTried = false;
    redraw.fullRequested = true;
    redraw.outcome = FrameRedraw::Whole;
    redraw.share = 1.0;
    redraw.current.Clear();
    redraw.last.Clear();
}
