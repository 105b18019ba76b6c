#pragma once

#include <deque>
#include <vector>

#include <SDL.h>

// Where input comes from: SDL itself, or a script that a test or a recording plays.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Takes the next queued event; returns 0 when the queue is empty.
    virtual int PollEvent(SDL_Event* event) = 0;
    // One byte per scancode, non-zero while held; valid for the whole run.
    virtual const Uint8* KeyboardState(int* count) = 0;
    // SDL button mask; x and y in window pixels.
    virtual Uint32 MouseState(int* x, int* y) = 0;
};

InputSource& SdlInput();
InputSource& CurrentInput();
// Null returns to SDL.
void SetInputSource(InputSource* source);

// Input played from a script: keys, mouse and window events, each as SDL would report them.
class ScriptedInput : public InputSource {
public:
    ScriptedInput();

    void HoldKey(SDL_Keycode key);
    void ReleaseKey(SDL_Keycode key);
    // Key-up events for every key held now.
    void ReleaseAllKeys();
    void MoveMouse(int x, int y);
    // SDL button numbers: SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT.
    void HoldButton(int button);
    void ReleaseButton(int button);
    // Notches away from the user are positive.
    void TurnWheel(int notches);
    void PushWindowEvent(SDL_WindowEventID id);
    void PushQuit();

    int PollEvent(SDL_Event* event) override;
    const Uint8* KeyboardState(int* count) override;
    Uint32 MouseState(int* x, int* y) override;

private:
    void PushKeyEvent(Uint32 type, SDL_Keycode key);
    void Apply(SDL_Event& event);
    Uint16 Modifiers() const;

    std::vector<Uint8> keys_;
    std::deque<SDL_Event> events_;
    std::deque<SDL_Event> padEvents_;
    Uint32 buttons_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
};
