// UI pieces that screens reuse: button plates, dark panels and the logo.
#pragma once

#include "canvas.h"

enum class ButtonState { Normal = 0, Hover = 1, Pressed = 2 };

// A chamfered steel plate with a cyan rim and a label, filling fw x fh of the picture's centre.
void DrawButtonPlate(cairo_t* cr, int w, int h, double fw, double fh, const std::string& label, ButtonState state);
// A dark rounded panel with a glowing cyan rim.
void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double r);
// "VAELMARK" in metallic serif capitals with a cyan edge glow, centred at (cx, cy).
void DrawLogo(cairo_t* cr, double cx, double cy, double size, double maxWidth);
// A keycap with a label, centred at (cx, cy).
void DrawKeycap(cairo_t* cr, double cx, double cy, double w, double h, const std::string& label);
