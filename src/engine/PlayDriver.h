#pragma once

#include <functional>
#include <vector>

#include "framework/InputSource.h"

// Runs the real game a frame at a time with a fixed frame length and scripted input, so a test
// (or a benchmark) can play any state and look at the world between frames.
class PlayDriver {
public:
    explicit PlayDriver(double frameMs = 1000.0 / 60.0);
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // Sound goes to a loopback device that each frame pulls one frame's length from, so sounds start,
    // end and free themselves in game time; call before Start.
    void UseLoopbackAudio(int sampleRate = 48000);
    // Starts the platform and enters the given state, as the program entry does for the intro.
    void Start(int firstState);
    // One frame of the main loop, with any state change that follows it; false once the game quit.
    bool Frame();
    // Up to n frames; returns how many ran.
    int Frames(int n);
    // Frames until the condition holds (checked before each frame); false if it never did.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    // Holds the key for one frame and lets it go in the next.
    void TapKey(SDL_Keycode key);
    // Moves the pointer to window pixel (x, y) and clicks a button there, over two frames.
    void Click(int x, int y, int button);
    // Ends the run the way the program does: the running state's Free and Unload, then shut-down.
    void Stop();

    bool running() const { return running_; }

    ScriptedInput input;

private:
    void PullAudio();

    double frameMs_;
    int loopbackRate_ = 0;
    double audioOwed_ = 0.0;  // sample frames not yet pulled
    std::vector<float> audioBuffer_;
    bool started_ = false;
    bool running_ = false;
};
