#pragma once

#include <vector>

struct GameObject;

// The keyboard's and pads' focus in the menus: one control of the open panel at a time, moved in
// screen order by the arrow keys, the d-pad and the left stick, pressed by Enter, Space or A. The
// focus shows from the first such key until the mouse moves or clicks, which hands the menus back to
// the pointer.

enum class FocusKind {
    Button,  // shows its hover picture while focused; a press is its click
    Toggle,  // a checkbox: lifted while focused; a press flips it
    Slider,  // a slider's knob: lifted while focused; left and right move it
};

struct FocusControl {
    GameObject* object = nullptr;
    FocusKind kind = FocusKind::Button;
    float scale = 1.0f;  // the control's own scale, for the lift of toggles and sliders
};

struct FocusAnswer {
    GameObject* pressed = nullptr;  // a Button or Toggle to act on
    GameObject* slid = nullptr;     // a Slider to move by `slide` steps
    int slide = 0;
    bool back = false;
    bool backFromPad = false;
};

// One frame of the focus over the open panel's controls, listed in screen order (top to bottom, left to
// right). The focus starts on `preferred` when it is listed, otherwise on the first control. Gives what
// the panel is asked to do; the panel's own pointer handling is to rest while MenuFocusShown().
FocusAnswer StepMenuFocus(const std::vector<FocusControl>& controls, const GameObject* preferred);
bool MenuFocusShown();
// The focused control, or null; compare only, the object may be gone.
const GameObject* FocusedControl();
// A state cleared the pool the controls lived in.
void ForgetMenuFocus();
