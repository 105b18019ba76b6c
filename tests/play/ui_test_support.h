// Pointer moves and clicks for the menu tests: screen points (origin at the centre, y up) on the 1600 x 900 window.
#pragma once

#include "engine/PlayDriver.h"
#include "framework/Renderer.h"
#include "objects/GameObject.h"
#include "ui/UI.h"

// Moves the pointer and runs one frame, so the draw pass has placed it on the screen for the next Update.
inline void PointAt(PlayDriver& driver, float x, float y)
{
    driver.input.MoveMouse(static_cast<int>(x + renderer.width / 2), static_cast<int>(renderer.height / 2 - y));
    driver.Frame();
}

// A button event reaches the mouse state in the frame's event pump, after input has read the state,
// so the frame after it is the first to see the change.
inline void HoldLeft(PlayDriver& driver)
{
    driver.input.HoldButton(SDL_BUTTON_LEFT);
    driver.Frames(2);
}

inline void ReleaseLeft(PlayDriver& driver)
{
    driver.input.ReleaseButton(SDL_BUTTON_LEFT);
    driver.Frames(2);
}

// Presses the left button at one point and lets it go at another.
inline void PressAndRelease(PlayDriver& driver, float pressX, float pressY, float releaseX, float releaseY)
{
    PointAt(driver, pressX, pressY);
    HoldLeft(driver);
    PointAt(driver, releaseX, releaseY);
    ReleaseLeft(driver);
}

inline void ClickAt(PlayDriver& driver, float x, float y) { PressAndRelease(driver, x, y, x, y); }

// The centre of an element, from its place on the screen.
inline float ElementX(const GameObject* object) { return object->Find<UI>()->offset.x; }
inline float ElementY(const GameObject* object) { return object->Find<UI>()->offset.y; }

inline void ClickOn(PlayDriver& driver, const GameObject* object)
{
    ClickAt(driver, ElementX(object), ElementY(object));
}

inline bool Visible(const GameObject* object) { return object && object->Find<UI>() && object->Find<UI>()->visible; }
