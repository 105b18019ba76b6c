#pragma once

struct GameObject;

// True when the object's UI component exists and is switched off: the draw pass skips such elements,
// and the editor picks none of them.
bool UiElementHidden(const GameObject& object);
