#pragma once

// The letterboxed 16:9 viewport inside the window's current size.
void SetViewport();

// The 16:9 picture inside a window of w x h pixels: bars left and right, or top and bottom.
struct ViewportRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
ViewportRect LetterboxViewport(int w, int h);
