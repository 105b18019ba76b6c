#include "framework/Input.h"

#include <csignal>
#include <cstring>

#include <signal.h>

#include <imgui_impl_sdl.h>

#include "framework/GameGlobals.h"
#include "framework/InputSource.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"

bool gamePaused = false;
bool windowInactive = false;
bool menuMode = false;
bool editorMode = false;
bool confirmOpen = false;
bool keyEventSeen = false;

namespace {

int* keyCount = nullptr;
const Uint8* liveKeys = nullptr;
Uint8* previousKeys = nullptr;
Uint32 mouseButtons = 0;
Uint32 previousMouseButtons = 0;

// The input source can change (a test installs its own), so the live array is looked up each frame.
void RefreshLiveKeys()
{
    int count = 0;
    liveKeys = CurrentInput().KeyboardState(&count);
    if (keyCount && count != *keyCount) {
        delete[] previousKeys;
        previousKeys = new Uint8[count]();
        *keyCount = count;
    }
}

Uint8 KeyState(const Uint8* keys, SDL_Keycode key)
{
    if (!keys || !keyCount)
        return 0;
    const int code = SDL_GetScancodeFromKey(key);
    if (code <= SDL_SCANCODE_UNKNOWN || code >= *keyCount)
        return 0;
    return keys[code];
}

volatile std::sig_atomic_t quitSignal = 0;

extern "C" void RecordQuitSignal(int signal) { quitSignal = signal; }

void (*cursorAnimationHook)(int) = nullptr;
void (*focusHook)(bool) = nullptr;
void (*quitRequestHook)() = nullptr;

void SetCursorAnimation(int animation)
{
    if (cursorAnimationHook)
        cursorAnimationHook(animation);
}

void HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        windowInactive = true;
        if (focusHook)
            focusHook(false);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        windowInactive = false;
        if (focusHook)
            focusHook(true);
        break;
    default:
        break;
    }
}

void HandleQuitRequest()
{
    if (windowInactive && renderer.window)
        SDL_MaximizeWindow(renderer.window);
    menuMode = true;
    gamePaused = true;
    confirmOpen = true;
    if (quitRequestHook)
        quitRequestHook();
}

}  // namespace

void SetCursorAnimationHook(void (*hook)(int animation)) { cursorAnimationHook = hook; }
void SetFocusHook(void (*hook)(bool active)) { focusHook = hook; }
void SetQuitRequestHook(void (*hook)()) { quitRequestHook = hook; }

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
    keyCount = new int(0);
    int count = 0;
    liveKeys = CurrentInput().KeyboardState(&count);
    *keyCount = count;
    previousKeys = new Uint8[count];
    std::memcpy(previousKeys, liveKeys, count);
}

void FreeKeyboardArrays()
{
    delete[] previousKeys;
    previousKeys = nullptr;
    delete keyCount;
    keyCount = nullptr;
    liveKeys = nullptr;
}

bool KeyHeld(SDL_Keycode key) { return KeyState(liveKeys, key) != 0; }

bool KeyPressed(SDL_Keycode key) { return KeyState(liveKeys, key) != 0 && KeyState(previousKeys, key) == 0; }

bool KeyReleased(SDL_Keycode key) { return KeyState(liveKeys, key) == 0 && KeyState(previousKeys, key) != 0; }

bool MouseReleased(int button)
{
    Uint32 mask = 0;
    switch (button) {
    case 0: mask = SDL_BUTTON_LMASK; break;
    case 1: mask = SDL_BUTTON_RMASK; break;
    case 2: mask = SDL_BUTTON_MMASK; break;
    default: return false;
    }
    return (mouseButtons & mask) == 0 && (previousMouseButtons & mask) != 0;
}

void PumpEvents()
{
    keyEventSeen = false;
    // Kept on every later pump too, so nothing in the rest of the frame can talk the quit away.
    if (quitSignal != 0)
        nextState = StateId::Quit;
    SDL_Event event;
    while (CurrentInput().PollEvent(&event)) {
        if (editorMode && ImGui::GetCurrentContext())
            ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_WINDOWEVENT)
            HandleWindowEvent(event.window);
        else if (event.type == SDL_QUIT)
            HandleQuitRequest();
        else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            keyEventSeen = true;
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

void InputUpdate()
{
    RefreshLiveKeys();
    if (keyCount && previousKeys && liveKeys)
        std::memcpy(previousKeys, liveKeys, *keyCount);
    previousMouseButtons = mouseButtons;
    mouseButtons = CurrentInput().MouseState(nullptr, nullptr);
    PumpEvents();

    if (menuMode) {
        if (!gamePaused && MouseReleased(0))
            SetCursorAnimation(1);
        return;
    }
    if (nextState == StateId::Editor)
        return;

    if (gamePaused) {
        if (MouseReleased(0))
            SetCursorAnimation(1);
        if ((KeyReleased(SDLK_ESCAPE) || KeyReleased(SDLK_p)) && !confirmOpen)
            gamePaused = !gamePaused;
        return;
    }
    if (MouseReleased(0))
        SetCursorAnimation(3);
    if (MouseReleased(1))
        SetCursorAnimation(3);
    if (KeyReleased(SDLK_ESCAPE))
        gamePaused = !gamePaused;
    if (KeyReleased(SDLK_0))
        renderer.showColliders = !renderer.showColliders;
    if (KeyHeld(SDLK_g))
        Score += 100;
    if (KeyHeld(SDLK_h))
        Score -= 100;
}
