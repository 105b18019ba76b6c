#pragma once

// The one place that knows every layer: registers each layer's component types with the object
// factory and installs the hooks through which a lower layer reaches a higher one. Start-up runs it
// first; tests that skip start-up run it themselves.
void WireLayers();

// Once a frame, after the state's Update: what this frame's input left for the layers above it (a
// focus change pauses or resumes the audio, a close request asks before quitting).
void ActOnInputRequests();
