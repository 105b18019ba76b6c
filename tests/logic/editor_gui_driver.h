#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "editor/EditorWindow.h"
#include "support/imgui_test_context.h"

// Drives the editor window over a bare Dear ImGui context with a pretend mouse. Controls are found by
// their GUI identity: the pointer sweeps the window until the library reports the control under it,
// so the tests do not depend on pixel positions.
class EditorGuiDriver {
public:
    EditorGuiDriver() { ImGui::GetIO().DisplaySize = ImVec2(1200, 900); }

    // One GUI frame with the window at the top left corner; extra runs inside the frame, after it.
    void Frame(const std::function<void()>& extra = {})
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse_;
        io.MouseDown[0] = left_;
        io.MouseDown[1] = right_;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        DrawEditorWindow();
        if (extra)
            extra();
        ImGui::Render();
    }
    // The text the window draws in one frame, as the library logs it: a line per row.
    std::string DrawnText()
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse_;
        io.MouseDown[0] = left_;
        io.MouseDown[1] = right_;
        ImGui::NewFrame();
        // The log ends with the window and hands its text to the clipboard, the context's own here;
        // tree nodes are not opened for it.
        ImGui::SetClipboardText("");
        ImGui::LogToClipboard(0);
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        DrawEditorWindow();
        ImGui::LogFinish();
        const std::string text = ImGui::GetClipboardText();
        ImGui::Render();
        return text;
    }
    // Types the text into the field, which is clicked first.
    bool Type(ImGuiID field, const std::string& text)
    {
        if (!Click(field))
            return false;
        for (char c : text)
            ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
        Frames(2);
        return true;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The identity of a control of the editor window.
    static ImGuiID WindowId(const char* label) { return ImHashStr(label, 0, ImGui::FindWindowByName("Editor")->ID); }
    // The identity of a control inside the open tree node of a pool record.
    static ImGuiID RecordItemId(int index, const char* label) { return ImHashStr(label, 0, RecordNodeId(index)); }
    static ImGuiID RecordNodeId(int index)
    {
        ImGuiWindow* window = ImGui::FindWindowByName("Editor");
        const void* scope = reinterpret_cast<const void*>(static_cast<intptr_t>(index));
        return ImHashData(&scope, sizeof scope, window->ID);
    }
    // The identity of an item of the popup open on top, pushed under an int (a component type) or not.
    static ImGuiID PopupItemId(const char* label, int pushed = -1)
    {
        ImGuiWindow* popup = TopPopup();
        if (!popup)
            return 0;
        ImGuiID seed = popup->ID;
        if (pushed >= 0)
            seed = ImHashData(&pushed, sizeof pushed, seed);
        return ImHashStr(label, 0, seed);
    }
    static ImGuiWindow* TopPopup()
    {
        ImGuiContext& g = *GImGui;
        return g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
    }
    static bool NodeOpen(ImGuiID id) { return ImGui::FindWindowByName("Editor")->DC.StateStorage->GetInt(id, 0) != 0; }

    // Sweeps the window on top (a popup when one is open) for the control; false when it is not drawn.
    bool Locate(ImGuiID id, ImVec2* where)
    {
        // A window that just appeared learns its size in the frame after.
        Frame();
        ImGuiWindow* area = TopPopup();
        if (!area || !area->Active)
            area = ImGui::FindWindowByName("Editor");
        const ImVec2 min = area->Pos;
        const ImVec2 max(area->Pos.x + area->Size.x, area->Pos.y + area->Size.y);
        ImGuiContext& g = *GImGui;
        ImGuiID lastRowItem = 0;
        for (float y = min.y + 1; y < max.y; y += 3) {
            // A few columns catch the first control of a line at any indent of the object tree.
            ImGuiID rowItem = 0;
            for (float x = min.x + 12; x < min.x + 100; x += 24) {
                if (Hovers(ImVec2(x, y), id, where))
                    return true;
                if (!rowItem)
                    rowItem = g.HoveredId;
            }
            // Controls further along a line are looked for once per line.
            if (rowItem == 0 || rowItem == lastRowItem)
                continue;
            lastRowItem = rowItem;
            for (float x = min.x + 100; x < max.x; x += 6) {
                if (Hovers(ImVec2(x, y), id, where))
                    return true;
            }
        }
        return false;
    }

    bool Click(ImGuiID id, int button = 0)
    {
        ImVec2 at;
        if (!Locate(id, &at))
            return false;
        ClickAt(at, button);
        return true;
    }

    void ClickAt(ImVec2 at, int button = 0)
    {
        mouse_ = at;
        Frame();
        (button == 0 ? left_ : right_) = true;
        Frame();
        (button == 0 ? left_ : right_) = false;
        Frame();
    }

    void MoveTo(ImVec2 at)
    {
        mouse_ = at;
        Frame();
    }

private:
    bool Hovers(ImVec2 at, ImGuiID id, ImVec2* where)
    {
        mouse_ = at;
        Frame();
        if (GImGui->HoveredId != id)
            return false;
        *where = at;
        return true;
    }

    ImGuiTestContext context_;
    ImVec2 mouse_{-100, -100};
    bool left_ = false;
    bool right_ = false;
};
