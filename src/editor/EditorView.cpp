/*
 * Turns window pixels into world points, moves and zooms the camera, and draws lines over the
 * world. StartEditorView remembers the game's view size, and ShowZoom divides it by the zoom and
 * writes it to the camera. UpdateEditorView applies the wheel, then the pan, then F, to that same
 * camera, so later conversions in the frame already see the result. DrawEditorOverlay gathers NDC
 * segments and hands them over one style at a time.
 */
#include "editor/EditorView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "editor/EditorNavigation.h"
#include "editor/EditorSelection.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/Viewport.h"

namespace {

// Four notches double or halve the zoom.
const float kWheelStep = std::pow(2.0f, 0.25f);
// Framing leaves the object this share of the view across or up, whichever is tighter.
constexpr float kFramedShare = 0.5f;
// Past this many grid lines (a view far wider than the zoom allows) the grid is left out.
constexpr int kMostGridLines = 4000;

const LineStyle kGridStyle{0.85f, 0.85f, 0.85f, 0.18f, 1.0f};
const LineStyle kSelectionStyle{1.0f, 0.65f, 0.1f, 1.0f, 2.0f};
const LineStyle kBoxStyle{0.4f, 0.75f, 1.0f, 0.9f, 1.0f};
const LineStyle kNavigationStyle{0.2f, 0.9f, 0.45f, 0.6f, 1.0f};

// The zoom and the camera's view size agree only after ShowZoom, so every change of the zoom must
// be followed by a call to it.
struct View {
    float zoom = 1.0f;
    float gameWidth = 0.0f;  // the game's view size, which zoom 1 shows
    float gameHeight = 0.0f;
    bool panning = false;
    int panX = 0;  // window pixel the pan last moved from
    int panY = 0;
};
View view;

void ShowZoom()
{
    // With no size remembered yet, the camera's present size is taken as zoom 1. Dividing the
    // remembered size, not the camera's own, keeps repeated calls from adding up.
    if (view.gameWidth <= 0.0f || view.gameHeight <= 0.0f) {
        view.gameWidth = renderer.camera.viewWidth;
        view.gameHeight = renderer.camera.viewHeight;
    }
    renderer.camera.viewWidth = view.gameWidth / view.zoom;
    renderer.camera.viewHeight = view.gameHeight / view.zoom;
}

// The world point at a point of the view given in NDC.
Vector NdcToWorld(float ndcX, float ndcY)
{
    const Camera& c = renderer.camera;
    // NDC runs from -1 to 1, hence the half: in a view 800 wide, ndcX 0.5 lies 200 units along the
    // camera's right. Going by right and up keeps this true for a turned camera.
    const float vx = ndcX * c.viewWidth * 0.5f;
    const float vy = ndcY * c.viewHeight * 0.5f;
    return Vector(c.position.x + c.right.x * vx + c.up.x * vy, c.position.y + c.right.y * vx + c.up.y * vy, 1.0f);
}

// The axis-aligned box round the points.
struct Box {
    // Starts inside out so that the first point sets all four bounds. Without points it stays so,
    // which is why FrameObject returns early on an empty list.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
};
Box BoxAround(const std::vector<Vector>& points)
{
    Box box;
    for (const Vector& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

void Pan(const PumpedPointerState& pointer)
{
    if (!view.panning)
        return;
    const bool middle = ((pointer.held | pointer.pressed) & SDL_BUTTON_MMASK) != 0;
    // Both pixels go through the same camera, and it moves by the opposite of the pointer's way:
    // 10 units to the right move the camera 10 to the left, so the ground stays under the pointer.
    const Vector from = WindowToWorld(view.panX, view.panY);
    const Vector to = WindowToWorld(pointer.x, pointer.y);
    renderer.camera.position.x += from.x - to.x;
    renderer.camera.position.y += from.y - to.y;
    view.panX = pointer.x;
    view.panY = pointer.y;
    // Checked after the move, so the motion of the frame that releases the button still counts.
    if (!middle)
        view.panning = false;
}

}  // namespace

float EditorZoom() { return view.zoom; }

void ZoomEditorView(float zoom, const Vector& about)
{
    const float before = view.zoom;
    view.zoom = std::clamp(zoom, kMinEditorZoom, kMaxEditorZoom);
    // The point keeps its place on the screen: its offset from the centre shrinks as the zoom grows.
    Vector& position = renderer.camera.position;
    // Uses the clamped zoom, so at a bound keep is 1 and the camera stays put. From zoom 1 to 2
    // about x 100 with the camera at 0, keep is 0.5 and the camera goes to 50.
    const float keep = before / view.zoom;
    position.x = about.x - (about.x - position.x) * keep;
    position.y = about.y - (about.y - position.y) * keep;
    ShowZoom();
}

void StartEditorView()
{
    view = View{};
    // The camera must hold the game's own size here, for whatever it holds becomes zoom 1.
    view.gameWidth = renderer.camera.viewWidth;
    view.gameHeight = renderer.camera.viewHeight;
    ShowZoom();
}

void EndEditorView()
{
    view.zoom = 1.0f;
    view.panning = false;
    ShowZoom();
}

Vector WindowToWorld(int x, int y)
{
    int w = renderer.width;
    int h = renderer.height;
    if (renderer.window)
        SDL_GetWindowSize(renderer.window, &w, &h);
    // A viewport without area would divide by zero below, so the camera's position stands in.
    // Pixels on the bars are not refused: they give NDC beyond -1 to 1 and world points outside
    // the view.
    const ViewportRect r = LetterboxViewport(w, h);
    if (r.width <= 0 || r.height <= 0)
        return renderer.camera.position;
    // Window rows run down, the viewport's up; its bars are equal above and below.
    const float ndcX = static_cast<float>(x - r.x) / static_cast<float>(r.width) * 2.0f - 1.0f;
    const float ndcY = 1.0f - static_cast<float>(y - r.y) / static_cast<float>(r.height) * 2.0f;
    return NdcToWorld(ndcX, ndcY);
}

Vector PointerWorld()
{
    const PumpedPointerState& pointer = PumpedPointer();
    return WindowToWorld(pointer.x, pointer.y);
}

void FrameObject(const GameObject& object)
{
    const std::vector<Vector> corners = SpriteCorners(object);
    if (corners.empty())
        return;
    const Box box = BoxAround(corners);
    renderer.camera.position = Vector((box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f, 1.0f);
    // At least one unit, so a sprite scaled to nothing does not divide by zero.
    const float width = std::max(box.maxX - box.minX, 1.0f);
    const float height = std::max(box.maxY - box.minY, 1.0f);
    // Reckoned from the game's size, so the present zoom does not matter. In a game view of 800 by
    // 600, a sprite of 80 by 40 gives 5 and 7.5; the smaller, 5, is then clamped to 4.
    const float zoom = std::min(view.gameWidth * kFramedShare / width, view.gameHeight * kFramedShare / height);
    view.zoom = std::clamp(zoom, kMinEditorZoom, kMaxEditorZoom);
    ShowZoom();
}

void UpdateEditorView(bool guiHasPointer, bool typing)
{
    const PumpedPointerState& pointer = PumpedPointer();
    if (pointer.wheel != 0 && !guiHasPointer)
        ZoomEditorView(view.zoom * std::pow(kWheelStep, static_cast<float>(pointer.wheel)), PointerWorld());
    if ((pointer.pressed & SDL_BUTTON_MMASK) && !guiHasPointer && !view.panning) {
        view.panning = true;
        view.panX = pointer.x;
        view.panY = pointer.y;
    }
    // Runs whether or not the GUI has the pointer, so a pan begun over the world goes on across
    // the window. In its first frame it moves nothing, as it starts from the pointer's own pixel.
    Pan(pointer);
    if (typing)
        return;
    for (const KeyStroke& stroke : KeyStrokes()) {
        if (StrokeIs(stroke, SDLK_f) && !(stroke.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            if (const GameObject* selected = SelectedObject())
                FrameObject(*selected);
        }
    }
}

void AppendGridLines(std::vector<LineSegment>& out, const Matrix3& worldToNdc)
{
    // The view's corners in the world: the camera may be turned.
    const Box seen =
        BoxAround({NdcToWorld(-1.0f, -1.0f), NdcToWorld(1.0f, -1.0f), NdcToWorld(1.0f, 1.0f), NdcToWorld(-1.0f, 1.0f)});
    const float minX = seen.minX, maxX = seen.maxX, minY = seen.minY, maxY = seen.maxY;
    // The first and last multiples of the step inside the box: with a step of 10, a box from -25
    // to 32 gives -2 to 3, so lines at -20 to 30.
    const float firstX = std::ceil(minX / kGridStep);
    const float lastX = std::floor(maxX / kGridStep);
    const float firstY = std::ceil(minY / kGridStep);
    const float lastY = std::floor(maxY / kGridStep);
    // Written as a negated "less than" so that a NaN also leaves the grid out.
    if (!(lastX - firstX + lastY - firstY < kMostGridLines))
        return;
    for (float k = firstX; k <= lastX; ++k) {
        const float x = k * kGridStep;
        out.push_back({worldToNdc * Vector(x, minY, 1.0f), worldToNdc * Vector(x, maxY, 1.0f)});
    }
    for (float k = firstY; k <= lastY; ++k) {
        const float y = k * kGridStep;
        out.push_back({worldToNdc * Vector(minX, y, 1.0f), worldToNdc * Vector(maxX, y, 1.0f)});
    }
}

void AppendSelectionOutline(std::vector<LineSegment>& out, const Matrix3& worldToNdc)
{
    for (const GameObject* selected : SelectedObjects())
        AppendPolygonOutline(out, SpriteCorners(*selected), worldToNdc);
}

void DrawEditorOverlay(bool boxDrawn, const Vector& cornerA, const Vector& cornerB)
{
    // Kept between calls to reuse its memory, and cleared before each batch, since a DrawLines
    // call has one style for all its lines.
    static std::vector<LineSegment> lines;
    lines.clear();
    if (snapToGrid) {
        AppendGridLines(lines, renderer.worldToNdc);
        DrawLines(lines, kGridStyle);
        lines.clear();
    }
    AppendNavigationLines(lines, renderer.worldToNdc);
    if (!lines.empty())
        DrawLines(lines, kNavigationStyle);
    lines.clear();
    AppendSelectionOutline(lines, renderer.worldToNdc);
    DrawLines(lines, kSelectionStyle);
    if (boxDrawn) {
        lines.clear();
        AppendBoxOutline(lines, cornerA, cornerB, renderer.worldToNdc);
        DrawLines(lines, kBoxStyle);
    }
}

void FeedGuiPointer()
{
    ImGuiIO& io = ImGui::GetIO();
    const PumpedPointerState& pointer = PumpedPointer();
    // A drag that leaves the window goes on; a pointer that left without one hovers nothing.
    if (pointer.inWindow || pointer.held)
        io.MousePos = ImVec2(static_cast<float>(pointer.x), static_cast<float>(pointer.y));
    else
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    // Adding pressed shows the GUI a click that went down and up within one frame; held alone
    // would miss it. This must run before ImGui::NewFrame, which reads these fields.
    const Uint32 down = pointer.held | pointer.pressed;
    io.MouseDown[0] = (down & SDL_BUTTON_LMASK) != 0;
    io.MouseDown[1] = (down & SDL_BUTTON_RMASK) != 0;
    io.MouseDown[2] = (down & SDL_BUTTON_MMASK) != 0;
}
