// A gamepad that needs no hardware: SDL's virtual joystick, typed as a game controller, so SDL's
// game-controller layer maps it like a real pad (buttons and axes in SDL_GameController order).
#pragma once

#include <SDL.h>

#include "engine/PlayDriver.h"

class VirtualPad {
public:
    // Attaches the pad; the game takes it up with the connection event of its next frame.
    VirtualPad()
    {
        // SDL drops pad events for a window without the focus; tests share one screen, and the
        // focus goes to whichever window came last.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual Test Pad";
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex_ >= 0) {
            id_ = SDL_JoystickGetDeviceInstanceID(deviceIndex_);
            joystick_ = SDL_JoystickOpen(deviceIndex_);
        }
        // Triggers rest at the low end of their axis.
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    }
    ~VirtualPad() { Detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }

    void SetAxis(SDL_GameControllerAxis axis, Sint16 value)
    {
        if (joystick_)
            SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    // A stick (0 left, 1 right) at a share of its travel; y up, as the game reads it.
    void SetStick(int stick, float x, float y)
    {
        SetAxis(stick == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX, Value(x));
        SetAxis(stick == 0 ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY, Value(-y));
    }
    void SetButton(SDL_GameControllerButton button, bool down)
    {
        if (joystick_)
            SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // Down for one frame, up in the next.
    void Tap(PlayDriver& driver, SDL_GameControllerButton button)
    {
        SetButton(button, true);
        driver.Frame();
        SetButton(button, false);
        driver.Frame();
    }
    void Pull(PlayDriver& driver, SDL_GameControllerAxis trigger)
    {
        SetAxis(trigger, SDL_JOYSTICK_AXIS_MAX);
        driver.Frame();
        SetAxis(trigger, SDL_JOYSTICK_AXIS_MIN);
        driver.Frame();
    }
    // Pulls the pad out; the game lets it go with the next frame's events.
    void Detach()
    {
        if (joystick_)
            SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // Indices shift as devices come and go; the instance id stays.
        for (int i = 0; id_ >= 0 && i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        id_ = -1;
        deviceIndex_ = -1;
    }

private:
    static Sint16 Value(float share)
    {
        const float v = share * 32767.0f;
        return static_cast<Sint16>(v < -32768.0f ? -32768.0f : v > 32767.0f ? 32767.0f : v);
    }
    int deviceIndex_ = -1;
    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
