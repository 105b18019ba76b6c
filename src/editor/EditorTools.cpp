#include "editor/EditorTools.h"

#include <cmath>

#include <imgui.h>

#include "editor/EditorHistory.h"
#include "editor/EditorPlay.h"
#include "editor/EditorSaves.h"
#include "editor/EditorSelection.h"
#include "editor/EditorView.h"
#include "framework/Input.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "ui/UiVisibility.h"

namespace {

// A drag moves the whole selection: the grabbed member follows the pointer (and the grid), the others
// keep their offsets from it.
struct Drag {
    GameObject* object = nullptr;
    Vector grab{0.0f, 0.0f, 0.0f};  // object position minus pointer at the press
    struct Member {
        GameObject* object;
        ObjectSnapshot before;
        Vector offset;  // from the grabbed member's position at the press
    };
    std::vector<Member> members;
    bool buttonWasDown = false;
    // A press on empty ground draws a box instead; with Shift it adds to the selection.
    bool boxing = false;
    bool boxAdds = false;
    Vector boxStart{0.0f, 0.0f, 1.0f};
    Vector boxEnd{0.0f, 0.0f, 1.0f};
};

Drag drag;

bool Contains(const GameObject& object, const Vector& point)
{
    const Transform* transform = object.Find<Transform>();
    if (!transform)
        return false;
    // The sprite quad spans half a scale unit (40 world units) to each side of the position.
    const float half = kUnitsPerScale * 0.5f;
    const float dx = point.x - transform->position.x;
    const float dy = point.y - transform->position.y;
    const float c = std::cos(transform->rotation);
    const float s = std::sin(transform->rotation);
    const float localX = c * dx + s * dy;
    const float localY = -s * dx + c * dy;
    return std::fabs(localX) <= std::fabs(transform->scale.x) * half &&
           std::fabs(localY) <= std::fabs(transform->scale.y) * half;
}

void EndDrag()
{
    BeginHistoryGroup();
    for (const Drag::Member& member : drag.members) {
        if (member.object->typeId != -1)
            RecordEdit(member.object, member.before);
    }
    EndHistoryGroup();
    drag.object = nullptr;
    drag.members.clear();
}

void StartDrag(GameObject* object, const Vector& point)
{
    drag.object = object;
    const Vector& position = object->Find<Transform>()->position;
    drag.grab = Vector(position.x - point.x, position.y - point.y, 0.0f);
    drag.members.clear();
    for (GameObject* member : SelectedObjects()) {
        const Transform* transform = member->Find<Transform>();
        if (!transform)
            continue;
        drag.members.push_back({member, TakeSnapshot(*member),
                                Vector(transform->position.x - position.x, transform->position.y - position.y, 0.0f)});
    }
}

void MoveDragged(const Vector& point)
{
    const Transform* grabbed = drag.object->Find<Transform>();
    if (!grabbed)
        return;
    Vector target(point.x + drag.grab.x, point.y + drag.grab.y, grabbed->position.z);
    if (snapToGrid)
        target = SnapToGrid(target);
    for (const Drag::Member& member : drag.members) {
        if (member.object->typeId == -1)
            continue;
        if (Transform* transform = member.object->Find<Transform>()) {
            transform->position.x = target.x + member.offset.x;
            transform->position.y = target.y + member.offset.y;
        }
    }
}

void EndBox()
{
    drag.boxing = false;
    const bool clicked = drag.boxStart.x == drag.boxEnd.x && drag.boxStart.y == drag.boxEnd.y;
    std::vector<GameObject*> chosen = drag.boxAdds ? SelectedObjects() : std::vector<GameObject*>{};
    if (!clicked) {
        for (GameObject* object : ObjectsInBox(drag.boxStart, drag.boxEnd))
            chosen.push_back(object);
    }
    SetSelection(chosen);
}

bool ShiftHeld() { return KeyHeld(SDLK_LSHIFT) || KeyHeld(SDLK_RSHIFT); }

// Every shortcut that went down in this frame's pump, in order.
void RunShortcuts()
{
    for (const KeyStroke& stroke : KeyStrokes()) {
        // Over the question or "Save As..." the level stays as it is.
        if (StrokeIs(stroke, SDLK_F5) && !SaveDialogOpen()) {
            ToggleEditorPlay();
            continue;
        }
        // While the level plays its keys are the game's.
        if (EditorPlaying())
            continue;
        if (StrokeIs(stroke, SDLK_DELETE) && !(stroke.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            DeleteSelection();
            continue;
        }
        if (!(stroke.mod & KMOD_CTRL))
            continue;
        // Ctrl+Shift+Z redoes, as in the editors designers come from.
        if (StrokeIs(stroke, SDLK_z) && !(stroke.mod & KMOD_SHIFT)) {
            Undo();
        } else if (StrokeIs(stroke, SDLK_y) || StrokeIs(stroke, SDLK_z)) {
            Redo();
        } else if (StrokeIs(stroke, SDLK_d)) {
            DuplicateSelection();
        } else if (StrokeIs(stroke, SDLK_c)) {
            CopySelection();
        } else if (StrokeIs(stroke, SDLK_v)) {
            PasteClipboard(PointerWorld());
        }
    }
}

}  // namespace

GameObject* ObjectAt(const Vector& point)
{
    GameObject* best = nullptr;
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& object = Pool.records[i];
        if (object.typeId == -1 || object.layer < 1 || object.layer > 6)
            continue;
        if (!object.FindComponent(ComponentType::Name) || !Contains(object, point))
            continue;
        // The draw pass leaves out the UI elements that are switched off.
        if (object.typeId == TypeIdOf(ObjectType::UIElement) && UiElementHidden(object))
            continue;
        // Later records of a layer are drawn over earlier ones, higher layers over lower.
        if (!best || object.layer >= best->layer)
            best = &object;
    }
    return best;
}

void WorldPointer(const Vector& point, bool buttonDown, bool guiHasPointer, bool shift)
{
    const bool pressed = buttonDown && !drag.buttonWasDown;
    drag.buttonWasDown = buttonDown;
    if (pressed && !guiHasPointer) {
        GameObject* object = ObjectAt(point);
        if (object && shift) {
            ToggleSelected(object);
        } else if (object) {
            // A press on a member moves the whole selection; on anything else it selects that alone.
            if (!IsSelected(object))
                OpenInList(object);
            StartDrag(object, point);
        } else {
            drag.boxing = true;
            drag.boxAdds = shift;
            drag.boxStart = drag.boxEnd = Vector(point.x, point.y, 1.0f);
        }
    }
    if (drag.boxing) {
        drag.boxEnd = Vector(point.x, point.y, 1.0f);
        if (!buttonDown)
            EndBox();
        return;
    }
    if (!drag.object)
        return;
    if (drag.object->typeId == -1) {
        drag.object = nullptr;
        drag.members.clear();
        return;
    }
    MoveDragged(point);
    if (!buttonDown)
        EndDrag();
}

bool SelectionBox(Vector* cornerA, Vector* cornerB)
{
    if (!drag.boxing)
        return false;
    *cornerA = drag.boxStart;
    *cornerB = drag.boxEnd;
    return true;
}

void UpdateEditorTools()
{
    const bool typing = ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
    if (!typing)
        RunShortcuts();
    const PumpedPointerState& pointer = PumpedPointer();
    const bool down = ((pointer.held | pointer.pressed) & SDL_BUTTON_LMASK) != 0;
    const bool guiHasPointer = ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
    UpdateEditorView(guiHasPointer, typing);
    // While the level plays the buttons are the knight's.
    if (EditorPlaying()) {
        drag = Drag{};
        drag.buttonWasDown = down;
        return;
    }
    WorldPointer(PointerWorld(), down, guiHasPointer, ShiftHeld());
}

void DrawToolOptions() { ImGui::Checkbox("Snap to Grid", &snapToGrid); }

void ResetEditorTools()
{
    drag = Drag{};
    SelectObject(nullptr);
    OpenInList(nullptr);
    ClearHistory();
}
