#include "ui/MenuFocus.h"

#include <algorithm>

#include "framework/Gamepad.h"
#include "framework/MenuInput.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "ui/UI.h"

namespace {

// A focused checkbox or knob stands out by this much: their pictures have no hover look of their own.
constexpr float kLift = 1.3f;

bool shown = false;
const GameObject* focused = nullptr;
unsigned pointerEventsSeen = 0;

int IndexOf(const std::vector<FocusControl>& controls, const GameObject* object)
{
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].object == object)
            return static_cast<int>(i);
    return -1;
}

void ShowLooks(const std::vector<FocusControl>& controls)
{
    for (const FocusControl& control : controls) {
        const bool on = shown && control.object == focused;
        if (control.kind == FocusKind::Button) {
            UI* ui = control.object->Find<UI>();
            if (on && ui)
                control.object->textureId = ui->hoverTexture;
            else if (shown)
                RestButton(control.object);
        } else if (Transform* transform = control.object->Find<Transform>()) {
            const float scale = on ? control.scale * kLift : control.scale;
            transform->scale.x = scale;
            transform->scale.y = scale;
        }
    }
}

}  // namespace

FocusAnswer StepMenuFocus(const std::vector<FocusControl>& controls, const GameObject* preferred)
{
    FocusAnswer answer;
    const MenuCommands commands = ReadMenuCommands();
    if (PointerEventCount() != pointerEventsSeen) {
        pointerEventsSeen = PointerEventCount();
        shown = false;
    }
    answer.back = commands.back;
    answer.backFromPad = commands.backFromPad;

    std::vector<FocusControl> live;
    for (const FocusControl& control : controls)
        if (control.object)
            live.push_back(control);
    if (live.empty()) {
        ShowLooks(live);
        return answer;
    }

    const bool asked = commands.confirm || commands.dx != 0 || commands.dy != 0;
    int at = IndexOf(live, focused);
    if (at < 0) {
        // A panel opened or closed: the focus starts afresh on it.
        at = std::max(0, IndexOf(live, preferred));
        focused = live[at].object;
        if (shown)
            PlayHoverSound(live[at].object);
    }
    if (!shown) {
        // The first key only brings the focus up, so it cannot press what the player has not seen.
        if (asked) {
            shown = true;
            PlayHoverSound(live[at].object);
        }
        ShowLooks(live);
        return answer;
    }

    const FocusControl& current = live[at];
    if (current.kind == FocusKind::Slider && commands.dx != 0) {
        answer.slid = current.object;
        answer.slide = commands.dx;
    } else if (commands.dx != 0 || commands.dy != 0) {
        // Down and right go on through the list, up and left back; the ends wrap round.
        const int step = (commands.dy < 0 || commands.dx > 0) ? 1 : -1;
        const int count = static_cast<int>(live.size());
        at = (at + step + count) % count;
        focused = live[at].object;
        PlayHoverSound(live[at].object);
    } else if (commands.confirm && current.kind != FocusKind::Slider) {
        answer.pressed = current.object;
    }
    ShowLooks(live);
    return answer;
}

bool MenuFocusShown() { return shown; }

const GameObject* FocusedControl() { return shown ? focused : nullptr; }

void ForgetMenuFocus() { focused = nullptr; }
