#include "framework/Input.h"

#include <algorithm>
#include <csignal>
#include <iterator>
#include <utility>
#include <vector>

#include <signal.h>

#include "framework/Gamepad.h"
#include "framework/InputSource.h"
#include "framework/MenuInput.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"

bool windowInactive = false;
bool keyEventSeen = false;
bool PlayerAutopilot = false;
bool PlayerInvulnerable = false;

namespace {

// Keys and buttons as the event queue reports them, compared with their state at the start of the frame.
// Each may change once per frame: a further change in the same frame (a tap shorter than a frame) waits
// for the next one, so every press and every release is seen by the frame-based tests below.
class EdgeState {
public:
    void Reset(const Uint8* state, size_t count)
    {
        now_.assign(state, state + count);
        before_ = now_;
        changed_.assign(count, 0);
        waitingCount_.assign(count, 0);
        waiting_.clear();
    }

    void Resize(size_t count)
    {
        if (count == now_.size())
            return;
        now_.resize(count, 0);
        before_.resize(count, 0);
        changed_.resize(count, 0);
        waitingCount_.resize(count, 0);
    }

    size_t Size() const { return now_.size(); }

    void StartFrame()
    {
        before_ = now_;
        std::fill(changed_.begin(), changed_.end(), 0);
        std::vector<std::pair<size_t, bool>> replay;
        replay.swap(waiting_);
        std::fill(waitingCount_.begin(), waitingCount_.end(), 0);
        for (const auto& [index, down] : replay)
            Apply(index, down);
    }

    void Apply(size_t index, bool down)
    {
        if (index >= now_.size())
            return;
        if (changed_[index] || waitingCount_[index]) {
            if (waitingCount_[index] < kMostWaiting) {
                waiting_.emplace_back(index, down);
                ++waitingCount_[index];
                return;
            }
            // A flood of taps (a stuck or automatic clicker) must not build a backlog that plays out for
            // seconds: past the limit, a change that undoes the last waiting one cancels it, so the key
            // still ends in the state its last event gave.
            auto last = std::find_if(waiting_.rbegin(), waiting_.rend(),
                                     [index](const std::pair<size_t, bool>& w) { return w.first == index; });
            if (last->second != down) {
                waiting_.erase(std::next(last).base());
                --waitingCount_[index];
            }
            return;
        }
        if ((now_[index] != 0) == down)
            return;
        now_[index] = down ? 1 : 0;
        changed_[index] = 1;
    }

    bool Now(size_t index) const { return index < now_.size() && now_[index]; }
    bool Before(size_t index) const { return index < before_.size() && before_[index]; }

private:
    static constexpr Uint32 kMostWaiting = 8;
    std::vector<Uint8> now_, before_, changed_;
    std::vector<Uint32> waitingCount_;
    std::vector<std::pair<size_t, bool>> waiting_;
};

// SDL numbers buttons from 1; index 0 is never used.
constexpr size_t kButtonSlots = 33;

int* keyCount = nullptr;
EdgeState keys;
EdgeState buttons;
// Button changes taken by this frame's pump; they count from the next frame.
std::vector<std::pair<size_t, bool>> pumpedButtons;
// The source the states were last read from; a new one (a test's script) starts them afresh.
InputSource* seededFrom = nullptr;
std::vector<KeyStroke> keyStrokes;
std::vector<SDL_Event> pumpedEvents;
PumpedPointerState pointer;

void SeedFrom(InputSource& source)
{
    int count = 0;
    const Uint8* state = source.KeyboardState(&count);
    if (state && count > 0)
        keys.Reset(state, static_cast<size_t>(count));
    else
        keys.Reset(nullptr, 0);
    const Uint32 mask = source.MouseState(nullptr, nullptr);
    Uint8 pressed[kButtonSlots] = {};
    for (size_t b = 1; b < kButtonSlots; ++b)
        pressed[b] = (mask >> (b - 1)) & 1u;
    buttons.Reset(pressed, kButtonSlots);
    pumpedButtons.clear();
    pointer = PumpedPointerState{};
    source.MouseState(&pointer.x, &pointer.y);
    pointer.held = mask;
    seededFrom = &source;
    if (keyCount)
        *keyCount = static_cast<int>(keys.Size());
}

void FollowCurrentSource()
{
    InputSource& source = CurrentInput();
    if (&source != seededFrom || buttons.Size() != kButtonSlots)
        SeedFrom(source);
}

void HandleKeyEvent(const SDL_KeyboardEvent& event)
{
    if (event.repeat)
        return;
    const int code = event.keysym.scancode;
    if (code <= SDL_SCANCODE_UNKNOWN)
        return;
    if (event.type == SDL_KEYDOWN)
        keyStrokes.push_back(KeyStroke{event.keysym.scancode, event.keysym.mod});
    keys.Resize(std::max(keys.Size(), static_cast<size_t>(code) + 1));
    keys.Apply(static_cast<size_t>(code), event.type == SDL_KEYDOWN);
}

bool KeyIndex(SDL_Keycode key, size_t* index)
{
    const int code = SDL_GetScancodeFromKey(key);
    if (code <= SDL_SCANCODE_UNKNOWN)
        return false;
    *index = static_cast<size_t>(code);
    return true;
}

volatile std::sig_atomic_t quitSignal = 0;

extern "C" void RecordQuitSignal(int signal) { quitSignal = signal; }

bool quitRequested = false;
FocusChange focusChange = FocusChange::None;

void FollowPointer(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        pointer.x = event.motion.x;
        pointer.y = event.motion.y;
        pointer.inWindow = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        pointer.x = event.button.x;
        pointer.y = event.button.y;
        const Uint32 mask = SDL_BUTTON(event.button.button);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            pointer.held |= mask;
            pointer.pressed |= mask;
        } else {
            pointer.held &= ~mask;
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        pointer.wheel += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE)
            pointer.inWindow = event.window.event == SDL_WINDOWEVENT_ENTER;
        break;
    default: break;
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: renderer.redrawRequested = true; break;
    default: break;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        renderer.redrawRequested = true;
        windowInactive = true;
        focusChange = FocusChange::Lost;
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        renderer.redrawRequested = true;
        windowInactive = false;
        focusChange = FocusChange::Gained;
        break;
    default: break;
    }
}

void HandleQuitRequest()
{
    if (windowInactive && renderer.window)
        SDL_MaximizeWindow(renderer.window);
    // Asked about once the state's Update is over, by the layers that own the menus.
    quitRequested = true;
}

}  // namespace

bool TakeQuitRequest()
{
    const bool requested = quitRequested;
    quitRequested = false;
    return requested;
}

FocusChange TakeFocusChange()
{
    const FocusChange change = focusChange;
    focusChange = FocusChange::None;
    return change;
}

void InstallQuitSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = RecordQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignalled() { return quitSignal != 0; }

void TakeKeyboardArrays()
{
    if (!keyCount)
        keyCount = new int(0);
    SeedFrom(CurrentInput());
}

void FreeKeyboardArrays()
{
    delete keyCount;
    keyCount = nullptr;
    keys.Reset(nullptr, 0);
    buttons.Reset(nullptr, 0);
    seededFrom = nullptr;
}

bool KeyHeld(SDL_Keycode key)
{
    size_t index = 0;
    return KeyIndex(key, &index) && keys.Now(index);
}

bool KeyPressed(SDL_Keycode key)
{
    size_t index = 0;
    return KeyIndex(key, &index) && keys.Now(index) && !keys.Before(index);
}

bool KeyReleased(SDL_Keycode key)
{
    size_t index = 0;
    return KeyIndex(key, &index) && !keys.Now(index) && keys.Before(index);
}

bool MouseReleased(int button)
{
    size_t index = 0;
    switch (button) {
    case 0: index = SDL_BUTTON_LEFT; break;
    case 1: index = SDL_BUTTON_RIGHT; break;
    case 2: index = SDL_BUTTON_MIDDLE; break;
    default: return false;
    }
    return !buttons.Now(index) && buttons.Before(index);
}

const std::vector<KeyStroke>& KeyStrokes() { return keyStrokes; }

bool StrokeIs(const KeyStroke& stroke, SDL_Keycode key)
{
    size_t index = 0;
    return KeyIndex(key, &index) && static_cast<size_t>(stroke.scancode) == index;
}

const PumpedPointerState& PumpedPointer() { return pointer; }

const std::vector<SDL_Event>& PumpedEvents() { return pumpedEvents; }

void PumpEvents()
{
    keyEventSeen = false;
    keyStrokes.clear();
    pumpedEvents.clear();
    pointer.pressed = 0;
    pointer.wheel = 0;
    GamepadStartFrame();
    // Kept on every later pump too, so nothing in the rest of the frame can talk the quit away.
    if (quitSignal != 0)
        nextState = StateId::Quit;
    SDL_Event event;
    while (CurrentInput().PollEvent(&event)) {
        pumpedEvents.push_back(event);
        FollowPointer(event);
        GamepadEvent(event);
        if (event.type == SDL_WINDOWEVENT)
            HandleWindowEvent(event.window);
        else if (event.type == SDL_QUIT)
            HandleQuitRequest();
        else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            keyEventSeen = true;
            HandleKeyEvent(event.key);
        } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
            pumpedButtons.emplace_back(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        }
    }
    if (nextState == StateId::Editor)
        return;

    // Debug shortcuts to every level and screen; a later key wins in the same frame.
    struct Shortcut {
        SDL_Keycode key;
        int state;
    };
    static const Shortcut shortcuts[] = {
        {SDLK_1, StateId::SimpleHallway}, {SDLK_2, StateId::Reception}, {SDLK_3, StateId::FinalHall},
        {SDLK_4, StateId::BossArena},     {SDLK_5, StateId::Death},     {SDLK_6, StateId::Win},
    };
    for (const Shortcut& s : shortcuts) {
        if (KeyReleased(s.key))
            nextState = s.state;
    }
    if (KeyReleased(SDLK_c))
        PlayerAutopilot = !PlayerAutopilot;
    if (KeyReleased(SDLK_b))
        PlayerInvulnerable = !PlayerInvulnerable;
}

void ReadInput()
{
    FollowCurrentSource();
    keys.StartFrame();
    buttons.StartFrame();
    // Buttons keep the mouse state's timing: what the previous pump took counts from this frame, as the
    // button mask read before the pump always had it.
    for (const auto& [button, down] : pumpedButtons)
        buttons.Apply(button, down);
    pumpedButtons.clear();
    PumpEvents();
}
