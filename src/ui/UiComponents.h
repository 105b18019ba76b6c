#pragma once

// Registers the UI layer's component types with the object factory (start-up and tests).
void RegisterUiComponents();
