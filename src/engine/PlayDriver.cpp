/*
 * Plays the game from a test by calling the state manager's single-frame functions in place of its
 * endless loop. The constructor puts a fixed frame time and the scripted input in place globally,
 * Start brings up the platform and enters a state, and each Frame runs the game and then pulls the
 * matching length of sound. Stop, which the destructor also calls, leaves the state and shuts
 * down.
 */
#include "engine/PlayDriver.h"

#include "audio/AudioSystem.h"

#include "engine/GameState.h"
#include "engine/Platform.h"
#include "framework/FrameClock.h"

PlayDriver::PlayDriver(double frameMs) : frameMs_(frameMs)
{
    SetFixedFrameTime(frameMs);
    SetInputSource(&input);
}

PlayDriver::~PlayDriver()
{
    // Shut-down hands the keyboard arrays back to the current input source, so the scripted source
    // must stay installed until Stop is done.
    Stop();
    SetInputSource(nullptr);
    SetFixedFrameTime(-1.0);
}

void PlayDriver::UseLoopbackAudio(int sampleRate) { loopbackRate_ = sampleRate; }

void PlayDriver::Start(int firstState)
{
    Studio::OutputOptions loopback;
    loopback.loopback = true;
    loopback.sampleRate = loopbackRate_;
    System_SetAudioOutput(loopbackRate_ > 0 ? &loopback : nullptr);
    System_Initialize();
    System_SetAudioOutput(nullptr);
    started_ = true;
    GSM_Start();
    // Has to sit between the two calls: GSM_Start sets the ids to the intro, and GSM_Begin enters
    // whatever they hold.
    currentState = nextState = firstState;
    running_ = GSM_Begin();
}

bool PlayDriver::Frame()
{
    if (running_) {
        running_ = GSM_Frame();
        PullAudio();
    }
    return running_;
}

// The sound card would have played one frame's length by now; the frame's own length, not the slowed one.
void PlayDriver::PullAudio()
{
    if (loopbackRate_ <= 0 || !StudioSystem.isValid())
        return;
    // The fraction carries over so that rounding never drifts. With 7 ms frames at 44100 Hz, 308.7
    // are owed: 308 are pulled, then 309 from the next 309.4.
    audioOwed_ += frameMs_ * 0.001 * loopbackRate_;
    const int frames = static_cast<int>(audioOwed_);
    if (frames <= 0)
        return;
    audioOwed_ -= frames;
    audioBuffer_.resize(static_cast<size_t>(frames) * 2);
    StudioSystem.renderLoopback(audioBuffer_.data(), frames);
}

int PlayDriver::Frames(int n)
{
    int ran = 0;
    // The frame in which the game quits is not counted.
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
        // With nextState already different, GSM_Frame skips update and draw and goes straight to
        // the state change.
        while (running_)
            running_ = GSM_Frame();
    }
    System_Exit();
    started_ = false;
}
