#pragma once

struct GameObject;

// True when the object's UI component exists and is switched off; the draw pass skips such elements.
bool UiElementHidden(const GameObject& object);
