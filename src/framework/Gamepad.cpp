/*
 * Keeps a list of open SDL controllers and answers questions about their buttons and axes from
 * state recorded off events. GamepadStartFrame has to run before a frame's events: it clears the
 * one-frame flags and saves the axes, and GamepadEvent then records connections, buttons and
 * motion on top. Button, trigger and stick queries look across the whole list, so several pads act
 * as one. The same events settle whether a pad or the pointer was used last.
 */
#include "framework/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/StateIds.h"

namespace {

constexpr float kAxisRange = 32767.0f;
// Past half way a trigger counts as pulled.
constexpr Sint16 kTriggerPulled = 16384;

// The entry in the list owns its controller handle. There is no destructor, so LetGo and
// StopGamepads close the handle before dropping the entry.
struct Pad {
    SDL_GameController* controller = nullptr;
    // SDL's instance id, which stays the same while the pad is connected; device indices shift as
    // pads come and go.
    SDL_JoystickID id = -1;
    bool held[SDL_CONTROLLER_BUTTON_MAX] = {};
    // Stays set until the next GamepadStartFrame even if the button comes up in the same frame, so
    // a quick tap still counts.
    bool pressed[SDL_CONTROLLER_BUTTON_MAX] = {};
    Sint16 axes[SDL_CONTROLLER_AXIS_MAX] = {};
    Sint16 axesBefore[SDL_CONTROLLER_AXIS_MAX] = {};
};

std::vector<Pad> pads;
bool started = false;
bool padInCharge = false;
bool pulledOut = false;  // a pad was let go in this frame's pump
bool buttonSeen = false;
unsigned pointerEvents = 0;

const char* PadName(SDL_GameController* controller)
{
    const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
    return name ? name : "unnamed pad";
}

// The pointer holds only until a pad is added to or erased from the list.
Pad* FindPad(SDL_JoystickID id)
{
    for (Pad& pad : pads)
        if (pad.id == id)
            return &pad;
    return nullptr;
}

void TakeUp(int deviceIndex)
{
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means the index names no device. A pad already listed is not opened again,
    // because SDL counts opens and LetGo closes only once.
    if (id < 0 || FindPad(id))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Error("Gamepad %d cannot be opened: %s\n", deviceIndex, SDL_GetError());
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    // A trigger at rest may read anything at first; the pad's own state is the start.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        pad.axes[a] = pad.axesBefore[a] = SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a));
    pads.push_back(pad);
    Log::Info("Gamepad connected: %s\n", PadName(controller));
}

void LetGo(SDL_JoystickID id)
{
    auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
    if (it == pads.end())
        return;
    Log::Info("Gamepad disconnected: %s\n", PadName(it->controller));
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
    pulledOut = true;
    // Without a pad left the pointer must take over; while another remains, the charge stays as it
    // was.
    if (pads.empty())
        padInCharge = false;
}

// The lowest raw value, -32768, would come out just below -1, hence the clamp.
float Axis(const Pad& pad, SDL_GameControllerAxis axis) { return std::max(-1.0f, pad.axes[axis] / kAxisRange); }

// Beyond the dead zone the travel is spread again over 0 to 1, so the knight starts slow at its edge.
StickPosition Shaped(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    if (length <= kStickDeadZone)
        return {};
    // With a dead zone of 0.25, a length of 0.625 becomes 0.375 / 0.75 = 0.5. The cap matters in
    // the corners, where both axes together can exceed length 1.
    const float shaped = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return {x / length * shaped, y / length * shaped};
}

StickPosition StickOf(const Pad& pad, int stick)
{
    const auto ax = stick == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
    const auto ay = stick == 0 ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY;
    // SDL's y runs down the pad.
    return Shaped(Axis(pad, ax), -Axis(pad, ay));
}

bool IsTrigger(int axis) { return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT; }

void TakeAxis(Pad& pad, int axis, Sint16 value)
{
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX)
        return;
    pad.axes[axis] = value;
    // Jitter near rest must not take the charge from the pointer: a stick axis has to pass a
    // quarter of its travel either way, a trigger half.
    const bool moved = IsTrigger(axis) ? value >= kTriggerPulled : std::abs(value / kAxisRange) > kStickDeadZone;
    if (moved)
        padInCharge = true;
}

}  // namespace

void StartGamepads(const char* mappingFile)
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error("Gamepads cannot be used: %s\n", SDL_GetError());
        return;
    }
    started = true;
    if (mappingFile) {
        SDL_RWops* file = SDL_RWFromFile(mappingFile, "rb");
        // The 1 hands the file to SDL, which closes it whether or not the mappings are read. A
        // file that does not open is skipped silently.
        if (file && SDL_GameControllerAddMappingsFromRW(file, 1) < 0)
            Log::Error("Gamepad mappings %s are not read: %s\n", mappingFile, SDL_GetError());
    }
    // Pads connected before the start arrive as connection events with the first pump.
}

void StopGamepads()
{
    // Controllers are closed while the subsystem that owns them still runs.
    for (Pad& pad : pads)
        SDL_GameControllerClose(pad.controller);
    pads.clear();
    padInCharge = false;
    // Only a subsystem that did start is quit, which keeps SDL's count of starts and quits even.
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

void GamepadStartFrame()
{
    buttonSeen = false;
    pulledOut = false;
    for (Pad& pad : pads) {
        // Held buttons and current axes carry over, since SDL sends an event only when they
        // change.
        std::fill(std::begin(pad.pressed), std::end(pad.pressed), false);
        std::copy(std::begin(pad.axes), std::end(pad.axes), std::begin(pad.axesBefore));
    }
}

void GamepadEvent(const SDL_Event& event)
{
    switch (event.type) {
    // SDL gives a device index when a pad is added but an instance id when it is removed.
    case SDL_CONTROLLERDEVICEADDED: TakeUp(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: LetGo(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = FindPad(event.cbutton.which);
        const int button = event.cbutton.button;
        if (!pad || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX)
            break;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        pad->held[button] = down;
        if (down) {
            pad->pressed[button] = true;
            buttonSeen = true;
            padInCharge = true;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = FindPad(event.caxis.which))
            TakeAxis(*pad, event.caxis.axis, event.caxis.value);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
        padInCharge = false;
        ++pointerEvents;
        break;
    default: break;
    }
}

bool PadPulledOut() { return pulledOut; }

int GamepadCount() { return static_cast<int>(pads.size()); }

bool PadHeld(SDL_GameControllerButton button)
{
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX)
        return false;
    return std::any_of(pads.begin(), pads.end(), [button](const Pad& pad) { return pad.held[button]; });
}

bool PadPressed(SDL_GameControllerButton button)
{
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX)
        return false;
    return std::any_of(pads.begin(), pads.end(), [button](const Pad& pad) { return pad.pressed[button]; });
}

bool PadTriggerPressed(SDL_GameControllerAxis trigger)
{
    if (!IsTrigger(trigger))
        return false;
    return std::any_of(pads.begin(), pads.end(), [trigger](const Pad& pad) {
        // Only the crossing counts: 10000 at the frame's start and 20000 now is a pull, while a
        // trigger kept at 20000 is not one again.
        return pad.axes[trigger] >= kTriggerPulled && pad.axesBefore[trigger] < kTriggerPulled;
    });
}

bool PadButtonSeen() { return buttonSeen; }

unsigned PointerEventCount() { return pointerEvents; }

StickPosition PadStick(int stick)
{
    StickPosition farthest;
    float farthestLength = 0.0f;
    for (const Pad& pad : pads) {
        const StickPosition p = StickOf(pad, stick);
        // The squared length is enough to compare. On a tie the earlier pad wins, and with all
        // sticks at rest the result stays zero.
        const float length = p.x * p.x + p.y * p.y;
        if (length > farthestLength) {
            farthest = p;
            farthestLength = length;
        }
    }
    return farthest;
}

bool PadInCharge() { return padInCharge; }

void GivePadCharge() { padInCharge = true; }
