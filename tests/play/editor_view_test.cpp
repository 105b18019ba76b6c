// The editor's view run by the real loop: the selection outline and the grid as drawn, zoom, pan and
// framing, the shortcuts read from the key events, and the GUI's drags driven by SDL mouse events.
#include <cmath>
#include <vector>

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include "editor/EditorHistory.h"
#include "editor/EditorSelection.h"
#include "editor/EditorState.h"
#include "editor/EditorTools.h"
#include "editor/EditorView.h"
#include "editor/EditorWindow.h"
#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "physics/WorldQueries.h"
#include "render/DrawFrame.h"
#include "render/Viewport.h"
#include "ui/MenuState.h"

namespace {

struct Rgb {
    int r, g, b;
};

class EditorViewPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        demoOpen = false;
        driver.Start(StateId::Editor);
        gamePaused = true;  // nothing but the designer moves the objects
        RemoveEditorObject(PlayerObject);
        driver.Frame();
        ClearHistory();
    }
    void TearDown() override
    {
        driver.Stop();
        demoOpen = true;
        snapToGrid = false;
        gamePaused = false;
    }

    GameObject* Place(float x, float y, float scaleX = 1.0f, float scaleY = 1.0f)
    {
        GameObject* object = AddPlainObject();
        Transform* transform = object->Find<Transform>();
        transform->position = Vector(x, y, 1.0f);
        transform->scale = Vector(scaleX, scaleY, 0.0f);
        return object;
    }

    // The window pixel (y down) that shows a world point with the camera as it is now.
    static void WorldToWindow(const Vector& world, int* x, int* y)
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(renderer.window, &w, &h);
        const ViewportRect r = LetterboxViewport(w, h);
        const Vector ndc = WorldToNdc(renderer.camera) * world;
        *x = static_cast<int>(std::lround(r.x + (ndc.x + 1.0f) * 0.5f * r.width));
        *y = static_cast<int>(std::lround(h - (r.y + (ndc.y + 1.0f) * 0.5f * r.height)));
    }
    // The reddest colour drawn within a pixel of a world point by a frame drawn now (the GUI's lists are
    // not in it): a line on a pixel boundary may land on either side.
    static Rgb DrawnAt(const Vector& world)
    {
        int x = 0, y = 0;
        WorldToWindow(world, &x, &y);
        int w = 0, h = 0;
        SDL_GetWindowSize(renderer.window, &w, &h);
        unsigned char rgba[3 * 3 * 4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(x - 1, h - 2 - y, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        Rgb best{0, 0, 0};
        for (int i = 0; i < 9; ++i) {
            if (rgba[i * 4] > best.r)
                best = Rgb{rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
        }
        return best;
    }

    PlayDriver driver;
};

TEST_F(EditorViewPlay, TheSelectionIsOutlinedAndTheGridDrawnFaintlyWhileSnapping)
{
    GameObject* object = Place(0.0f, 0.0f, 2.0f, 1.0f);
    object->layer = 0;  // its sprite is not drawn: only the outline shows
    driver.Frame();
    RenderEditorFrame();
    EXPECT_EQ(DrawnAt(Vector(80.0f, 0.0f, 1.0f)).r, 0) << "nothing selected, nothing outlined";

    SelectObject(object);
    driver.Frame();
    RenderEditorFrame();
    // The outline runs along the sprite's edges, 80 units to each side and 40 up and down.
    for (const Vector& edge : {Vector(80.0f, 0.0f, 1.0f), Vector(-80.0f, 10.0f, 1.0f), Vector(30.0f, 40.0f, 1.0f)}) {
        const Rgb c = DrawnAt(edge);
        EXPECT_GT(c.r, 200) << edge.x << ", " << edge.y;
        EXPECT_GT(c.g, 100) << edge.x << ", " << edge.y;
        EXPECT_LT(c.b, 80) << edge.x << ", " << edge.y;
    }
    EXPECT_EQ(DrawnAt(Vector(20.0f, 10.0f, 1.0f)).r, 0) << "the inside stays clear";
    // Turned a quarter, the outline turns with the sprite.
    object->Find<Transform>()->rotation = 1.5707964f;
    driver.Frame();
    RenderEditorFrame();
    EXPECT_GT(DrawnAt(Vector(0.0f, 80.0f, 1.0f)).r, 200);
    EXPECT_EQ(DrawnAt(Vector(80.0f, 0.0f, 1.0f)).r, 0);
    SelectObject(nullptr);

    // The grid: a faint line every 40 units, only while snapping.
    const Vector onLine(120.0f, 20.0f, 1.0f);
    const Vector between(140.0f, 20.0f, 1.0f);
    driver.Frame();
    RenderEditorFrame();
    EXPECT_EQ(DrawnAt(onLine).r, 0);
    snapToGrid = true;
    driver.Frame();
    RenderEditorFrame();
    const Rgb line = DrawnAt(onLine);
    EXPECT_GT(line.r, 10);
    EXPECT_LT(line.r, 90) << "faint";
    EXPECT_EQ(DrawnAt(between).r, 0);
    EXPECT_GT(DrawnAt(Vector(-140.0f, 200.0f, 1.0f)).r, 10) << "a horizontal line";
}

TEST_F(EditorViewPlay, TheWheelZoomsAboutThePointerTheMiddleButtonPansAndClicksPickWhatIsDrawn)
{
    const float gameWidth = renderer.camera.viewWidth;
    const float gameHeight = renderer.camera.viewHeight;
    driver.input.MoveMouse(1200, 225);
    driver.Frame();
    const Vector under = PointerWorld();
    EXPECT_NEAR(under.x, 400.0f, 1.0f);
    EXPECT_NEAR(under.y, 225.0f, 1.0f);

    driver.input.TurnWheel(4);
    driver.Frame();
    EXPECT_NEAR(EditorZoom(), 2.0f, 1e-4f);
    EXPECT_NEAR(renderer.camera.viewWidth, gameWidth / 2.0f, 0.1f);
    EXPECT_NEAR(PointerWorld().x, under.x, 0.01f) << "the point under the pointer stays there";
    EXPECT_NEAR(PointerWorld().y, under.y, 0.01f);
    driver.input.TurnWheel(40);
    driver.Frame();
    EXPECT_EQ(EditorZoom(), kMaxEditorZoom);
    driver.input.TurnWheel(-80);
    driver.Frame();
    EXPECT_EQ(EditorZoom(), kMinEditorZoom);
    EXPECT_NEAR(PointerWorld().x, under.x, 0.5f);
    driver.input.TurnWheel(12);
    driver.Frame();
    EXPECT_NEAR(EditorZoom(), 1.0f, 1e-4f);

    // Middle-drag at zoom 2: the world point grabbed stays under the pointer.
    driver.input.TurnWheel(4);
    driver.input.MoveMouse(800, 450);
    driver.Frame();
    const Vector grabbed = PointerWorld();
    driver.input.HoldButton(SDL_BUTTON_MIDDLE);
    driver.Frame();
    for (int step = 1; step <= 4; ++step) {
        driver.input.MoveMouse(800 + 25 * step, 450 + 10 * step);
        driver.Frame();
    }
    driver.input.ReleaseButton(SDL_BUTTON_MIDDLE);
    driver.Frame();
    EXPECT_NEAR(PointerWorld().x, grabbed.x, 0.01f);
    EXPECT_NEAR(PointerWorld().y, grabbed.y, 0.01f);
    EXPECT_NEAR(renderer.camera.position.x, grabbed.x - 50.0f, 0.01f);
    EXPECT_NEAR(renderer.camera.position.y, grabbed.y + 20.0f, 0.01f);
    const Vector panned = renderer.camera.position;
    driver.input.MoveMouse(500, 300);
    driver.Frame();
    EXPECT_EQ(renderer.camera.position.x, panned.x) << "released, the pointer no longer pans";

    // Over the editor window the wheel is the window's.
    ImGuiWindow* window = ImGui::FindWindowByName("Editor");
    ASSERT_NE(window, nullptr);
    driver.input.MoveMouse(static_cast<int>(window->Pos.x + 50), static_cast<int>(window->Pos.y + 100));
    driver.Frame();
    driver.input.TurnWheel(4);
    driver.Frame();
    EXPECT_NEAR(EditorZoom(), 2.0f, 1e-4f);

    // Home centres without touching the zoom; leaving the editor gives the game its own view back.
    driver.input.HoldKey(SDLK_HOME);
    driver.Frame();
    driver.input.ReleaseKey(SDLK_HOME);
    driver.Frame();
    EXPECT_EQ(renderer.camera.position.x, 0.0f);
    EXPECT_NEAR(EditorZoom(), 2.0f, 1e-4f);

    // Zoomed, a click picks what is drawn under it and a drag moves it with the pointer: the object at
    // 300, 100 shows at window pixel 1400, 250, and 70 pixels right of that is 35 units inside its edge.
    GameObject* object = Place(300.0f, 100.0f);
    driver.input.MoveMouse(1470, 250);
    driver.Frame();
    driver.input.HoldButton(SDL_BUTTON_LEFT);
    driver.Frame();
    driver.input.MoveMouse(1510, 290);
    driver.Frame();
    driver.input.ReleaseButton(SDL_BUTTON_LEFT);
    driver.Frame();
    EXPECT_EQ(SelectedObject(), object);
    EXPECT_NEAR(object->Find<Transform>()->position.x, 320.0f, 0.01f);
    EXPECT_NEAR(object->Find<Transform>()->position.y, 80.0f, 0.01f);

    // The placed objects are the test's own, not work to ask about on leaving.
    MarkSaved();
    driver.TapKey(SDLK_ESCAPE);
    ASSERT_EQ(currentState, StateId::Intro);
    EXPECT_EQ(renderer.camera.viewWidth, gameWidth);
    EXPECT_EQ(renderer.camera.viewHeight, gameHeight);
}

TEST_F(EditorViewPlay, FFramesTheSelection)
{
    const struct {
        float x, y, scaleX, scaleY, zoom;
    } cases[] = {
        {1000.0f, -500.0f, 2.0f, 1.0f, kMaxEditorZoom},  // small: as close as the zoom goes
        {-300.0f, 260.0f, 10.0f, 1.0f, 1.0f},            // 800 across: half the view
        {40.0f, 0.0f, 1.0f, 22.5f, 0.25f},               // 1800 up: a quarter of the zoom
        {0.0f, 0.0f, 1000.0f, 1.0f, kMinEditorZoom},     // wider than the zoom allows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleX);
        GameObject* object = Place(c.x, c.y, c.scaleX, c.scaleY);
        SelectObject(object);
        driver.TapKey(SDLK_f);
        EXPECT_EQ(renderer.camera.position.x, c.x);
        EXPECT_EQ(renderer.camera.position.y, c.y);
        EXPECT_NEAR(EditorZoom(), c.zoom, 1e-4f);
    }
    // Without a selection F does nothing.
    SelectObject(nullptr);
    const Vector before = renderer.camera.position;
    driver.TapKey(SDLK_f);
    EXPECT_EQ(renderer.camera.position.x, before.x);
}

// The navigation mesh is drawn over the world while the "Navigation" header is open, and only then; the
// selection's outlines and the box being drawn show with it.
TEST_F(EditorViewPlay, TheNavigationMeshIsDrawnWhileItsHeaderIsOpenAndTheBoxWhileItIsDrawn)
{
    BuildLevelNavMesh({Vector(-200, -100, 0), Vector(0, 200, 0), Vector(200, -100, 0)}, {{0, 1, 2}});
    const Vector onEdge(100.0f, 50.0f, 1.0f);
    const Vector onBase(0.0f, -100.0f, 1.0f);
    driver.Frame();
    RenderEditorFrame();
    EXPECT_EQ(DrawnAt(onEdge).g, 0) << "closed header, no mesh drawn";
    ImGuiWindow* editor = ImGui::FindWindowByName("Editor");
    ASSERT_NE(editor, nullptr);
    editor->DC.StateStorage->SetInt(ImHashStr("Navigation", 0, editor->ID), 1);
    driver.Frame();
    RenderEditorFrame();
    for (const Vector& at : {onEdge, onBase}) {
        const Rgb c = DrawnAt(at);
        EXPECT_GT(c.g, 90) << at.x << ", " << at.y;
        EXPECT_GT(c.g, 2 * c.r) << "green";
    }
    EXPECT_EQ(DrawnAt(Vector(0.0f, 20.0f, 1.0f)).g, 0) << "the inside stays clear";
    BuildLevelNavMesh({}, {});

    // Two objects selected: both outlined.
    GameObject* left = Place(-400.0f, 300.0f);
    GameObject* right = Place(400.0f, 300.0f);
    left->layer = right->layer = 0;
    SetSelection({left, right});
    driver.Frame();
    RenderEditorFrame();
    EXPECT_GT(DrawnAt(Vector(-440.0f, 300.0f, 1.0f)).r, 200);
    EXPECT_GT(DrawnAt(Vector(440.0f, 300.0f, 1.0f)).r, 200);
    SetSelection({});
    // A box from a press on empty ground, drawn until the release.
    WorldPointer(Vector(-300.0f, -300.0f, 1.0f), false, false);
    WorldPointer(Vector(-300.0f, -300.0f, 1.0f), true, false);
    WorldPointer(Vector(-100.0f, -200.0f, 1.0f), true, false);
    RenderEditorFrame();
    EXPECT_GT(DrawnAt(Vector(-200.0f, -200.0f, 1.0f)).b, 150) << "the box's top edge";
    WorldPointer(Vector(-100.0f, -200.0f, 1.0f), false, false);
    RenderEditorFrame();
    EXPECT_EQ(DrawnAt(Vector(-200.0f, -200.0f, 1.0f)).b, 0) << "gone with the release";
}

using Stroke = std::pair<SDL_Keycode, bool>;  // key, down

TEST_F(EditorViewPlay, ShortcutsActOnEveryStrokeOfAFrame)
{
    // Each case starts with three additions to undo and nothing to redo, and plays its strokes in one frame.
    const struct {
        const char* what;
        bool ctrlBefore;  // Ctrl went down in an earlier frame
        std::vector<Stroke> strokes;
        int undo, redo;
    } cases[] = {
        {"the chord in one frame", false, {{SDLK_LCTRL, 1}, {SDLK_z, 1}, {SDLK_z, 0}, {SDLK_LCTRL, 0}}, 2, 1},
        {"Ctrl let go with the Z", true, {{SDLK_z, 1}, {SDLK_z, 0}, {SDLK_LCTRL, 0}}, 2, 1},
        {"Z twice", false, {{SDLK_LCTRL, 1}, {SDLK_z, 1}, {SDLK_z, 0}, {SDLK_z, 1}, {SDLK_z, 0}}, 1, 2},
        {"Z, then Y twice", true, {{SDLK_z, 1}, {SDLK_z, 0}, {SDLK_y, 1}, {SDLK_y, 0}, {SDLK_y, 1}}, 3, 0},
        {"Ctrl let go before the Z", false, {{SDLK_LCTRL, 1}, {SDLK_LCTRL, 0}, {SDLK_z, 1}, {SDLK_z, 0}}, 3, 0},
        {"right Ctrl", false, {{SDLK_RCTRL, 1}, {SDLK_z, 1}, {SDLK_RCTRL, 0}, {SDLK_z, 0}}, 2, 1},
        {"no Ctrl", false, {{SDLK_z, 1}, {SDLK_z, 0}}, 3, 0},
        {"Z, then Shift+Z", false, {{SDLK_LCTRL, 1}, {SDLK_z, 1}, {SDLK_z, 0}, {SDLK_LSHIFT, 1}, {SDLK_z, 1}}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearHistory();
        for (int i = 0; i < 3; ++i)
            Place(40.0f * i, 0.0f);
        ASSERT_EQ(UndoCount(), 3);
        if (c.ctrlBefore) {
            driver.input.HoldKey(SDLK_LCTRL);
            driver.Frame();
        }
        for (const Stroke& s : c.strokes)
            s.second ? driver.input.HoldKey(s.first) : driver.input.ReleaseKey(s.first);
        driver.Frame();
        driver.input.ReleaseAllKeys();
        driver.Frames(3);
        EXPECT_EQ(UndoCount(), c.undo);
        EXPECT_EQ(RedoCount(), c.redo);
        ClearAllObjects();
        driver.Frame();
    }

    // Ctrl+D twice in a frame: each copy is selected, so the second copies the first copy.
    GameObject* original = Place(0.0f, 0.0f);
    SelectObject(original);
    for (const Stroke& s : std::vector<Stroke>{{SDLK_LCTRL, 1}, {SDLK_d, 1}, {SDLK_d, 0}, {SDLK_d, 1}, {SDLK_d, 0}})
        s.second ? driver.input.HoldKey(s.first) : driver.input.ReleaseKey(s.first);
    driver.Frame();
    driver.input.ReleaseAllKeys();
    driver.Frame();
    GameObject* selected = SelectedObject();
    ASSERT_NE(selected, nullptr);
    ASSERT_NE(selected, original);
    EXPECT_EQ(selected->Find<Transform>()->position.x, 2 * kGridStep);
    EXPECT_EQ(selected->Find<Transform>()->position.y, 2 * kGridStep);
}

// Sweeps a column of the window with pointer motion events until the GUI reports the control under the
// pointer; false if it never does.
bool PointAt(PlayDriver& driver, ImGuiWindow* window, float x, ImGuiID id, ImVec2* where)
{
    for (float y = window->Pos.y + window->TitleBarHeight(); y < window->Pos.y + window->Size.y; y += 5.0f) {
        driver.input.MoveMouse(static_cast<int>(x), static_cast<int>(y));
        driver.Frame();
        if (GImGui->HoveredId == id) {
            *where = ImVec2(x, y);
            return true;
        }
    }
    return false;
}

// Press, several motions, release, as SDL mouse events.
void Drag(PlayDriver& driver, ImVec2 from, int dx, int dy, int steps)
{
    driver.input.MoveMouse(static_cast<int>(from.x), static_cast<int>(from.y));
    driver.Frame();
    driver.input.HoldButton(SDL_BUTTON_LEFT);
    driver.Frame();
    for (int i = 1; i <= steps; ++i) {
        driver.input.MoveMouse(static_cast<int>(from.x) + dx * i / steps, static_cast<int>(from.y) + dy * i / steps);
        driver.Frame();
    }
    driver.input.ReleaseButton(SDL_BUTTON_LEFT);
    driver.Frame();
}

TEST_F(EditorViewPlay, DragFieldsAndTheTitleBarFollowSdlMouseEvents)
{
    GameObject* object = Place(10.0f, 20.0f);
    const int index = static_cast<int>(object - Pool.records);
    ClearHistory();
    OpenInList(object);
    driver.Frames(2);
    ImGuiWindow* window = ImGui::FindWindowByName("Editor");
    ASSERT_NE(window, nullptr);
    // The layout file of an earlier run may have moved the window.
    ImGui::SetWindowPos("Editor", ImVec2(60, 60));
    ImGui::SetWindowCollapsed("Editor", false);
    // Open the object's Transform panel: its tree node sits under the panel's type.
    const void* record = reinterpret_cast<const void*>(static_cast<intptr_t>(index));
    const ImGuiID node = ImHashData(&record, sizeof record, window->ID);
    const int type = ComponentType::Transform;
    const ImGuiID panel = ImHashStr("Transform", 0, ImHashData(&type, sizeof type, node));
    window->DC.StateStorage->SetInt(panel, 1);
    driver.Frames(2);

    ImVec2 at;
    ASSERT_TRUE(PointAt(driver, window, window->Pos.x + 150.0f, ImHashStr("X", 0, panel), &at))
        << "the GUI never saw the pointer over the field";
    Drag(driver, at, 40, 0, 4);
    const float moved = object->Find<Transform>()->position.x - 10.0f;
    EXPECT_GT(moved, 20.0f) << "the value follows the drag, one unit a pixel";
    EXPECT_LE(moved, 40.0f);
    EXPECT_EQ(object->Find<Transform>()->position.y, 20.0f);
    driver.Frame();
    EXPECT_EQ(UndoCount(), 1) << "the drag is one step";

    const ImVec2 before = window->Pos;
    Drag(driver, ImVec2(before.x + 120.0f, before.y + window->TitleBarHeight() * 0.5f), 60, 45, 3);
    EXPECT_EQ(window->Pos.x, before.x + 60.0f) << "the window follows its title bar";
    EXPECT_EQ(window->Pos.y, before.y + 45.0f);
}

}  // namespace
