#include "ui/UiVisibility.h"

// UI components do not exist yet, so no element can be hidden.
bool UiElementHidden(const GameObject&) { return false; }
