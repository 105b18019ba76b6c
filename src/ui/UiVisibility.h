#pragma once

struct GameObject;

// True when the object's UI component exists and is switched off; the draw pass skips such elements.
bool UiElementHidden(const GameObject& object);
// True for the elements the draw pass draws over everything else: the confirmation, and the pause menu
// while it is up.
bool UiElementOnTop(const GameObject& object);
