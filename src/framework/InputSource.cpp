/*
 * Routes input polling either to SDL or to a queue that a script fills. The push methods only
 * append events; PollEvent takes them out in order and Apply updates the held keys, buttons and
 * pointer as each one leaves, so the state queries match the events already taken, not those still
 * queued. One file-wide pointer picks the source in use, with SDL as the default.
 */
#include "framework/InputSource.h"

namespace {

class SdlInputSource : public InputSource {
public:
    int PollEvent(SDL_Event* event) override { return SDL_PollEvent(event); }
    const Uint8* KeyboardState(int* count) override { return SDL_GetKeyboardState(count); }
    Uint32 MouseState(int* x, int* y) override { return SDL_GetMouseState(x, y); }
};

// Not owned: a source set here has to outlive its use, or be replaced first. Null means SDL.
InputSource* current = nullptr;

}  // namespace

InputSource& SdlInput()
{
    static SdlInputSource sdl;
    return sdl;
}

InputSource& CurrentInput() { return current ? *current : SdlInput(); }

void SetInputSource(InputSource* source) { current = source; }

// Sized once and never resized, so the pointer KeyboardState hands out stays valid as long as this
// object.
ScriptedInput::ScriptedInput() : keys_(SDL_NUM_SCANCODES, 0) { }

void ScriptedInput::PushKeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    // The scancode follows the current keyboard layout. A key the layout lacks gives
    // SDL_SCANCODE_UNKNOWN: its event is still delivered, but Apply changes no held state for it.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    events_.push_back(event);
}

// Like SDL, the script's keys and buttons change state when their events are pumped, not when
// they are queued: KeyPressed then sees the edge in the frame that takes the event.
void ScriptedInput::HoldKey(SDL_Keycode key) { PushKeyEvent(SDL_KEYDOWN, key); }

void ScriptedInput::ReleaseKey(SDL_Keycode key) { PushKeyEvent(SDL_KEYUP, key); }

void ScriptedInput::ReleaseAllKeys()
{
    // Reads the state left by events already polled: a key whose down event is still queued gets
    // no release here.
    for (size_t code = 0; code < keys_.size(); ++code) {
        if (keys_[code])
            PushKeyEvent(SDL_KEYUP, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code)));
    }
}

void ScriptedInput::MoveMouse(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    events_.push_back(event);
}

void ScriptedInput::HoldButton(int button)
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    // No position is set here; Apply fills it in on polling, so a MoveMouse queued earlier counts.
    event.button.button = static_cast<Uint8>(button);
    event.button.state = SDL_PRESSED;
    events_.push_back(event);
}

void ScriptedInput::ReleaseButton(int button)
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = SDL_RELEASED;
    events_.push_back(event);
}

void ScriptedInput::TurnWheel(int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    events_.push_back(event);
}

// The modifier bits SDL would report with the keys held now.
Uint16 ScriptedInput::Modifiers() const
{
    static const struct {
        SDL_Scancode code;
        Uint16 bit;
    } modifiers[] = {{SDL_SCANCODE_LCTRL, KMOD_LCTRL},   {SDL_SCANCODE_RCTRL, KMOD_RCTRL},
                     {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT},
                     {SDL_SCANCODE_LALT, KMOD_LALT},     {SDL_SCANCODE_RALT, KMOD_RALT}};
    Uint16 mod = 0;
    for (const auto& m : modifiers) {
        if (keys_[m.code])
            mod |= m.bit;
    }
    return mod;
}

void ScriptedInput::Apply(SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Scancode code = event.key.keysym.scancode;
        if (code > SDL_SCANCODE_UNKNOWN && code < static_cast<int>(keys_.size()))
            keys_[code] = event.type == SDL_KEYDOWN ? 1 : 0;
        // Worked out after the key's own change: left Ctrl going down already reports KMOD_LCTRL,
        // a Z after it does too, and Ctrl coming up reports 0 if no other modifier is held.
        event.key.keysym.mod = Modifiers();
        break;
    }
    case SDL_MOUSEMOTION:
        mouseX_ = event.motion.x;
        mouseY_ = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        buttons_ |= SDL_BUTTON(event.button.button);
        event.button.x = mouseX_;
        event.button.y = mouseY_;
        break;
    case SDL_MOUSEBUTTONUP:
        // With left and right held the mask is 1 | 4 = 5; releasing left leaves 4.
        buttons_ &= ~SDL_BUTTON(event.button.button);
        event.button.x = mouseX_;
        event.button.y = mouseY_;
        break;
    default: break;
    }
}

void ScriptedInput::PushWindowEvent(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    events_.push_back(event);
}

void ScriptedInput::PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    events_.push_back(event);
}

int ScriptedInput::PollEvent(SDL_Event* event)
{
    if (events_.empty()) {
        if (padEvents_.empty()) {
            // The real window still posts its own events; drop them so only the script is seen. Pads
            // are devices beside the script (a test's virtual pad), so their events go through.
            if (SDL_WasInit(SDL_INIT_VIDEO)) {
                SDL_PumpEvents();
                SDL_Event pad;
                // Pad events must be taken out before the flush, which empties SDL's whole queue,
                // a real window close or key press included.
                while (SDL_PeepEvents(&pad, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) ==
                       1)
                    padEvents_.push_back(pad);
                SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            }
            if (padEvents_.empty())
                return 0;
        }
        *event = padEvents_.front();
        // Pad events skip Apply, since they touch none of the scripted key or mouse state.
        padEvents_.pop_front();
        return 1;
    }
    *event = events_.front();
    events_.pop_front();
    Apply(*event);
    return 1;
}

const Uint8* ScriptedInput::KeyboardState(int* count)
{
    if (count)
        *count = static_cast<int>(keys_.size());
    return keys_.data();
}

Uint32 ScriptedInput::MouseState(int* x, int* y)
{
    if (x)
        *x = mouseX_;
    if (y)
        *y = mouseY_;
    return buttons_;
}
