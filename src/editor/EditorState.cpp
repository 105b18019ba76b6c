#include "editor/EditorState.h"

#include <vector>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "audio/AudioSystem.h"
#include "editor/EditorLevels.h"
#include "editor/EditorNavigation.h"
#include "editor/EditorPlay.h"
#include "editor/EditorSaves.h"
#include "editor/EditorTools.h"
#include "editor/EditorView.h"
#include "editor/EditorWindow.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "particles/Effects.h"
#include "render/DrawFrame.h"
#include "render/FrameRedraw.h"
#include "ui/MenuState.h"

bool editorMode = false;
bool demoOpen = true;
int panSpeed = 200;

namespace {

constexpr int kBasePanSpeed = 200;
constexpr int kFullHealth = 10;

// A GUI frame was begun by Update and not yet rendered.
bool guiFrameOpen = false;

bool AnyArrowHeld() { return KeyHeld(SDLK_UP) || KeyHeld(SDLK_DOWN) || KeyHeld(SDLK_LEFT) || KeyHeld(SDLK_RIGHT); }

void MoveCamera(const Vector& axis, float distance)
{
    Vector& position = renderer.camera.position;
    position.x += axis.x * distance;
    position.y += axis.y * distance;
    position.z += axis.z * distance;
}

// The GUI takes the frame's events in queue order, before its frame begins.
void ForwardEventsToGui()
{
    if (!ImGui::GetCurrentContext())
        return;
    for (const SDL_Event& event : PumpedEvents())
        ImGui_ImplSDL2_ProcessEvent(&event);
}

void BeginGuiFrame()
{
    if (!ImGui::GetCurrentContext())
        return;
    // A frame that was never drawn (a state change between Update and Draw) must be closed first.
    if (guiFrameOpen)
        ImGui::EndFrame();
    if (renderer.window) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        FeedGuiPointer();
    }
    ImGui::NewFrame();
    guiFrameOpen = true;
}

// At 0 health the knight's update would play his death and end in the death screen, taking the level
// with it. In the editor the world stops instead, and he stands up again when it goes on.
void CatchTheKnightsDeath()
{
    if (!PlayerObject || PlayerHealth > 0)
        return;
    gamePaused = true;
    PlayerHealth = kFullHealth;
    const char* line = "The knight fell: the game is paused, and his health is full again";
    Log::Info("Editor: %s\n", line);
    ShowEditorMessage(line, false);
}

void ShowDemoWindow()
{
#ifndef IMGUI_DISABLE_DEMO_WINDOWS
    if (!demoOpen)
        return;
    ImGui::SetNextWindowPos(ImVec2(650, 20), ImGuiCond_FirstUseEver);
    ImGui::ShowDemoWindow(&demoOpen);
#endif
}

}  // namespace

void EditorLoad()
{
    StartEditorLevel("");
    editorMode = true;
    // The world stands still until the designer lets it go: a running level is soon a dead knight.
    gamePaused = true;
    ClearAllObjects();
    panSpeed = kBasePanSpeed;
    StartEditorView();
    ForgetEditorNavigation();
    // The game hides the system pointer behind its own cursor object, which the editor does not make.
    SDL_ShowCursor(SDL_ENABLE);
}

void EditorInitialize()
{
    PlayerObject = CreateObject(ObjectType::Player);
    // The player's update kills a knight at 0 health, and nothing else sets it outside a level: without
    // this, entering the editor from the first screen would end at the death screen.
    PlayerHealth = kFullHealth;
}

void EditorUpdate()
{
    InputUpdate();
    ForwardEventsToGui();
    BeginGuiFrame();
    if (guiFrameOpen) {
        ShowDemoWindow();
        DrawEditorWindow();
        UpdateEditorTools();
        UpdateSaveShortcut();
    }
    FlushDestroyedObjects();
    if (!gamePaused)
        CatchTheKnightsDeath();
    if (!gamePaused) {
        // "Remove Object" may have taken the player away.
        if (PlayerObject) {
            PlayerAutopilotStep();
            PlayerControlStep();
            PlayerUpdate();
        }
        Audio_Update();
        UpdateAllObjects();
    }
    UpdateEditorCamera();
    FollowInPlay();
    // Escape in a text field ends the typing, and over a dialog it is the dialog's "Cancel".
    const bool typing = ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
    if (KeyPressed(SDLK_ESCAPE) && !typing) {
        if (SaveDialogOpen())
            CancelSaveDialogs();
        else if (EditorPlaying())
            StopEditorPlay();
        else
            RequestEditorLeave();
    }
}

void UpdateEditorCamera()
{
    if (AnyArrowHeld())
        panSpeed = static_cast<int>(panSpeed * 1.01);
    else
        panSpeed = kBasePanSpeed;
    if (KeyPressed(SDLK_HOME))
        renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    const float s = static_cast<float>(renderer.frameTimeMs * 0.001 * panSpeed);
    if (KeyHeld(SDLK_UP))
        MoveCamera(renderer.camera.up, s);
    if (KeyHeld(SDLK_DOWN))
        MoveCamera(renderer.camera.up, -s);
    if (KeyHeld(SDLK_RIGHT))
        MoveCamera(renderer.camera.right, s);
    if (KeyHeld(SDLK_LEFT))
        MoveCamera(renderer.camera.right, -s);
}

void EditorUnload()
{
    renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    EndEditorView();
    ReleaseBuiltinEffects();
    ResetEditorPlay();
    ResetEditorTools();
    ClearObjectListFilter();
    ResetEditorSaves();
    ForgetEditorNavigation();
    editorMode = false;
    gamePaused = false;
    SDL_ShowCursor(SDL_DISABLE);
}

namespace {

template <class T>
void AppendBytes(std::vector<unsigned char>& out, const T* data, size_t count)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

// Everything the GUI's draw lists hand the GL: two frames with the same key draw the same pixels.
std::vector<unsigned char> GuiDrawKey(const ImDrawData& data)
{
    std::vector<unsigned char> key;
    const float frame[6] = {data.DisplayPos.x,  data.DisplayPos.y,       data.DisplaySize.x,
                            data.DisplaySize.y, data.FramebufferScale.x, data.FramebufferScale.y};
    AppendBytes(key, frame, 6);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        AppendBytes(key, list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size));
        AppendBytes(key, list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            const float clip[4] = {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w};
            AppendBytes(key, clip, 4);
            AppendBytes(key, &cmd.TextureId, 1);
            const unsigned int counts[3] = {cmd.VtxOffset, cmd.IdxOffset, cmd.ElemCount};
            AppendBytes(key, counts, 3);
            // A callback draws what no key can tell: such a frame never matches another.
            static unsigned long long callbacks = 0;
            const unsigned long long callback = cmd.UserCallback != nullptr ? ++callbacks : 0;
            AppendBytes(key, &callback, 1);
        }
        const int sizes[2] = {list.VtxBuffer.Size, list.CmdBuffer.Size};
        AppendBytes(key, sizes, 2);
    }
    return key;
}

}  // namespace

void EditorDraw()
{
    RenderEditorFrame();
    PresentFrame();
}

void RenderEditorFrame()
{
    GatherFrame();
    DrawEditorGui();
    FinishFrame();
}

void DrawEditorGui()
{
    if (!editorMode)
        return;
    Vector cornerA, cornerB;
    const bool boxDrawn = SelectionBox(&cornerA, &cornerB);
    DrawEditorOverlay(boxDrawn, cornerA, cornerB);
    if (!guiFrameOpen || !ImGui::GetCurrentContext())
        return;
    guiFrameOpen = false;
    ImGui::Render();
    if (renderer.window)
        SetFrameOverlay(GuiDrawKey(*ImGui::GetDrawData()),
                        [] { ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData()); });
}
