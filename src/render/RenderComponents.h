#pragma once

// Registers the render layer's component types with the object factory (start-up and tests).
void RegisterRenderComponents();
