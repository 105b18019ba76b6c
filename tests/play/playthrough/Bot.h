// The play-through bot: a player made of code. It sees the world through Perception, walks with
// W A S D along paths of its Planner, aims by moving the mouse to the window pixel over a world
// point and fights with the two mouse buttons, all through the play driver's scripted input.
#pragma once

#include <map>
#include <set>
#include <vector>

#include <SDL.h>

#include "framework/Math.h"
#include "play/playthrough/Perception.h"
#include "play/playthrough/Planner.h"

class PlayDriver;

namespace playthrough {

// What the bot is after in the running level.
enum class Goal {
    Still,    // hands off the keys and the mouse
    Explore,  // take every pickup, then leave by the exit (the tutorial)
    Clear,    // kill until the quota is met, then leave by the exit
    Duel,     // kill until the quota is met, then walk into the portal (final hall, boss arena)
};

class Bot {
public:
    explicit Bot(PlayDriver& driver) : driver_(driver) { }

    // A new level: reads its walls into the planner.
    void EnterLevel(int state);
    // One frame of play: looks, decides, and queues this frame's input.
    void Play(Goal goal);
    // Lets go of every key and button.
    void Release();

    // Moves the pointer to a screen point (units from the screen centre, y up).
    void PointAtScreen(const Vector& screen);
    // Moves the pointer so that the game's mouse lands on the world point.
    void PointAtWorld(const Vector& world);
    // Presses the left button this frame and lets it go in the next.
    void ClickLeft();
    void ClickRight();
    // Call once after every frame the bot took part in: releases buttons pressed in it.
    void AfterFrame();

    const Box& box() const { return box_; }
    bool HasBox() const { return hasBox_; }
    const char* doing() const { return doing_; }

private:
    // A click takes three frames: the press is taken in the first, the game sees the button down in the
    // second, where the release is taken, and sees it come up in the third.
    struct Button {
        int sdl;
        int phase = 0;  // 0 free, 1 press queued, 2 release queued
    };

    void Walk(const Vector& from, const Vector& goal);
    void HoldDirection(float dx, float dy);
    void SetKey(SDL_Keycode key, bool held);
    void Press(Button& button);
    bool Fight(const Vector& me, const std::vector<SeenEnemy>& enemies, bool duel);
    bool TakePickup(const Vector& me, bool all);
    Vector ClearWay(const Vector& me, float dx, float dy) const;
    bool Dodge(const Vector& me);
    bool LeaveByExit(const Vector& me);
    bool EnterPortal(const Vector& me);
    // Pushes the knight out of a spot where he has not moved for a while although he meant to.
    bool Unstick(const Vector& me);
    // A point of the knight's part of the map as near as it gets to the goal.
    Vector Approach(const Vector& me, const Vector& goal);

    PlayDriver& driver_;
    Planner planner_;
    Box box_;
    bool hasBox_ = false;
    int level_ = -1;
    long mapDueFrame_ = -1;
    long frame_ = 0;
    std::map<SDL_Keycode, bool> held_;
    Button left_{SDL_BUTTON_LEFT};
    Button right_{SDL_BUTTON_RIGHT};

    // Walking.
    std::vector<Vector> path_;
    Vector pathGoal_;
    long pathFrame_ = -1000;
    Vector lastMoveCheck_;
    long lastMoveFrame_ = 0;
    bool meantToMove_ = false;
    long unstickUntil_ = -1;
    float unstickX_ = 0.0f, unstickY_ = 0.0f;
    int unstickCount_ = 0;

    // Fighting.
    GameObject* target_ = nullptr;
    long shotFrame_ = -1000;
    Vector lastBossPosition_;
    bool sawBoss_ = false;
    const char* doing_ = "nothing";
};

}  // namespace playthrough
