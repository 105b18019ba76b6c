#pragma once

// The Draw of every state: measures the frame, places the camera, draws the world and presents it.
void DrawFrame();

// While positive, every frame time is halved.
extern float slowMotionTimer;
