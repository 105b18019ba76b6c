#include "engine/PlayDriver.h"

#include "engine/GameState.h"
#include "engine/Platform.h"
#include "framework/FrameClock.h"

PlayDriver::PlayDriver(double frameMs)
{
    SetFixedFrameTime(frameMs);
    SetInputSource(&input);
}

PlayDriver::~PlayDriver()
{
    Stop();
    SetInputSource(nullptr);
    SetFixedFrameTime(-1.0);
}

void PlayDriver::Start(int firstState)
{
    System_Initialize();
    started_ = true;
    GSM_Start();
    currentState = nextState = firstState;
    running_ = GSM_Begin();
}

bool PlayDriver::Frame()
{
    if (running_)
        running_ = GSM_Frame();
    return running_;
}

int PlayDriver::Frames(int n)
{
    int ran = 0;
    while (ran < n && Frame())
        ++ran;
    return ran;
}

bool PlayDriver::RunUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        if (!Frame())
            return condition();
    }
    return condition();
}

void PlayDriver::TapKey(SDL_Keycode key)
{
    input.HoldKey(key);
    Frame();
    input.ReleaseKey(key);
    Frame();
}

void PlayDriver::Click(int x, int y, int button)
{
    input.MoveMouse(x, y);
    input.HoldButton(button);
    Frame();
    input.ReleaseButton(button);
    Frame();
}

void PlayDriver::Stop()
{
    if (!started_)
        return;
    if (running_) {
        // Leave the running state through the manager, so its Free and Unload run as on a real quit.
        nextState = StateId::Quit;
        while (running_)
            running_ = GSM_Frame();
    }
    System_Exit();
    started_ = false;
}
