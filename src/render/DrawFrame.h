#pragma once

#include <vector>

#include "framework/Math.h"

struct GameObject;
class Transform;
class Animation;

// The Draw of every state: measures the frame, places the camera, draws the world and presents it.
// It writes nothing the next Update reads but the frame time (the fades of this frame need it).
void DrawFrame();
// Everything DrawFrame does except presenting the picture (tests read the back buffer after it, which
// holds the frame whether it was drawn again or not).
void RenderFrame();
// RenderFrame in two halves, for a state that draws over the world (the editor's window, through
// SetFrameOverlay) in between: the frame measured, the camera placed and the world gathered; then
// drawn where it differs from the last frame (render/FrameRedraw.h).
void GatherFrame();
void FinishFrame();
// The buffer swap, paced to the display: synchronised with it where the driver can, otherwise by
// sleeping out the rest of its refresh period. Unpaced while uncapped or on a fixed frame time. A frame
// the window already shows is not swapped, but its refresh is slept out the same.
void PresentFrame();

// Frames as fast as they come, for benchmarks (the "--uncapped" command-line flag).
void SetUncappedFrames(bool uncapped);
// True when the next present paces the frame.
bool FramePacingActive();
// How the present paces: by the display's own sync, by sleeping, or not at all.
enum class PacingMode { Off, Measuring, Display, Sleep };
PacingMode CurrentPacingMode();
// The length of one refresh at this rate; unknown rates (0 or less) count as 60 Hz.
double RefreshPeriodMs(int refreshRate);
// Whether swaps that took these present-to-present times (milliseconds) kept to the display's pace;
// the median decides, so a loading hitch does not.
bool SwapKeepsPace(const std::vector<double>& intervalsMs, double periodMs);

// Layers 1 to 6, each in pool order, with their outlines and particles.
void DrawAllObjects();
// One textured quad for an object, with its fade and its animation cell; null transform draws nothing.
void DrawSprite(Transform* transform, Animation* animation, GameObject* object);
void DrawParticle(float x, float y, float sizeX, float sizeY, float rotation, int textureId, float r, float g, float b,
                  float a);
// Looks the sprite program's uniforms up again (after the program is rebuilt).
void RefreshSpriteUniforms();

// What the mouse mapping needs to know about the window.
struct MouseWindow {
    int mouseX = 0, mouseY = 0;  // window pixels
    int windowWidth = 0, windowHeight = 0;
    bool fullScreen = false;
    int displayWidth = 0, displayHeight = 0;  // the current display mode, used when full screen
    int viewportWidth = 0, viewportHeight = 0;
    int logicalWidth = 1600, logicalHeight = 900;
};
// mouseScreen and mouseWorld for the next Update, from the pointer as the last pump left it, the window,
// the viewport and the camera as the drawn frame left them: the main loop calls it once the frame is
// presented, before anything else can move the camera (a state's Load or Initialize).
void MapMouseToWorld();
// The mouse in logical pixels from the screen centre, y up (w 1). It ignores the camera's view size and the bars.
Vector MouseToScreen(const MouseWindow& window);
