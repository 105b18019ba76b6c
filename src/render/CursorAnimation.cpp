#include "render/CursorAnimation.h"

// The cursor is a still sprite until sprite-sheet animation exists.
void AttachCursorAnimation(GameObject*, int) {}

void RestartCursorAnimation(GameObject*, int) {}
