#pragma once

// Registers the audio layer's component types with the object factory (start-up and tests).
void RegisterAudioComponents();
