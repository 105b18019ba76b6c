#pragma once

// What the keyboard and the pads ask of a menu in one frame: the arrow keys, the d-pad and the left
// stick move the focus; Enter, Space and A press the focused control; Escape and B go back.
struct MenuCommands {
    int dx = 0;  // -1 left, 1 right
    int dy = 0;  // 1 up, -1 down
    bool confirm = false;
    bool back = false;  // Escape (on release, as the pause key) or B
    bool backFromPad = false;
};

// Once per frame from the menus. A direction held on (key, d-pad or stick) repeats after a short wait,
// so a slider or a long list can be run through without tapping.
MenuCommands ReadMenuCommands();
