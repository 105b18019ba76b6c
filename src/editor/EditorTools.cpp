#include "editor/EditorTools.h"

#include <cmath>

#include <imgui.h>

#include "editor/EditorHistory.h"
#include "editor/EditorView.h"
#include "editor/EditorWindow.h"
#include "framework/Input.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "ui/UiVisibility.h"

bool snapToGrid = false;

namespace {

struct Drag {
    GameObject* object = nullptr;
    ObjectSnapshot before;
    Vector grab{0.0f, 0.0f, 0.0f};  // object position minus pointer at the press
    bool buttonWasDown = false;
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
    if (drag.object && drag.object->typeId != -1)
        RecordEdit(drag.object, drag.before);
    drag.object = nullptr;
}

// Every Ctrl shortcut that went down in this frame's pump, in order.
void RunShortcuts()
{
    for (const KeyStroke& stroke : KeyStrokes()) {
        if (!(stroke.mod & KMOD_CTRL))
            continue;
        // Ctrl+Shift+Z redoes, as in the editors designers come from.
        if (StrokeIs(stroke, SDLK_z) && !(stroke.mod & KMOD_SHIFT)) {
            Undo();
        } else if (StrokeIs(stroke, SDLK_y) || StrokeIs(stroke, SDLK_z)) {
            Redo();
        } else if (StrokeIs(stroke, SDLK_d)) {
            // The copy becomes the selection, so a second Ctrl+D copies the copy, one more grid step along.
            if (GameObject* copy = DuplicateObject(SelectedObject()))
                OpenInList(copy);
        }
    }
}

}  // namespace

Vector SnapToGrid(const Vector& position)
{
    return Vector(std::round(position.x / kGridStep) * kGridStep, std::round(position.y / kGridStep) * kGridStep,
                  position.z);
}

GameObject* DuplicateObject(GameObject* object)
{
    if (!object || object->typeId == -1)
        return nullptr;
    const ObjectSnapshot snapshot = TakeSnapshot(*object);
    GameObject* copy = RebuildObject(snapshot);
    if (!copy)
        return nullptr;
    // What a component cannot write to a block it can still copy of itself.
    for (const auto& entry : snapshot.blocks) {
        if (!entry.second.empty() || entry.first == ComponentType::Name)
            continue;
        if (const Component* source = object->FindComponent(entry.first)) {
            if (std::unique_ptr<Component> clone = source->Clone())
                copy->AddComponent(std::move(clone));
        }
    }
    if (Transform* transform = copy->Find<Transform>()) {
        transform->position.x += kGridStep;
        transform->position.y += kGridStep;
    }
    RecordAdded(copy);
    return copy;
}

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

void WorldPointer(const Vector& point, bool buttonDown, bool guiHasPointer)
{
    const bool pressed = buttonDown && !drag.buttonWasDown;
    drag.buttonWasDown = buttonDown;
    if (pressed && !guiHasPointer) {
        if (GameObject* object = ObjectAt(point)) {
            OpenInList(object);
            drag.object = object;
            drag.before = TakeSnapshot(*object);
            const Vector& position = object->Find<Transform>()->position;
            drag.grab = Vector(position.x - point.x, position.y - point.y, 0.0f);
        }
    }
    if (!drag.object)
        return;
    if (drag.object->typeId == -1) {
        drag.object = nullptr;
        return;
    }
    if (Transform* transform = drag.object->Find<Transform>()) {
        Vector target(point.x + drag.grab.x, point.y + drag.grab.y, transform->position.z);
        if (snapToGrid)
            target = SnapToGrid(target);
        transform->position.x = target.x;
        transform->position.y = target.y;
    }
    if (!buttonDown)
        EndDrag();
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
    WorldPointer(PointerWorld(), down, guiHasPointer);
}

void DrawToolOptions() { ImGui::Checkbox("Snap to Grid", &snapToGrid); }

void ResetEditorTools()
{
    drag = Drag{};
    SelectObject(nullptr);
    OpenInList(nullptr);
    ClearObjectListFilter();
    ClearHistory();
}
