/*
 * Paints the button, panel, logo and keycap straight onto a cairo context, back to front: glow or
 * shadow, body gradient, rim, then text. Stroking or filling consumes the current path, so a shape
 * is laid down again before each pass that uses it. Nearly all measures are fractions of the
 * part's own height, which keeps its look the same at any size. Labels go through FitText before
 * DrawText. Only the logo's face is wrapped in cairo_save and cairo_restore, so a line width set
 * elsewhere stays on the context.
 */
#include "ui_parts.h"

namespace {
// Runs clockwise from the top edge and cuts each corner by c along both sides. Keep c at or below
// half of w and of h, or the edges cross over each other.
void ChamferPath(cairo_t* cr, double x, double y, double w, double h, double c)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x + c, y);
    cairo_line_to(cr, x + w - c, y);
    cairo_line_to(cr, x + w, y + c);
    cairo_line_to(cr, x + w, y + h - c);
    cairo_line_to(cr, x + w - c, y + h);
    cairo_line_to(cr, x + c, y + h);
    cairo_line_to(cr, x, y + h - c);
    cairo_line_to(cr, x, y + c);
    cairo_close_path(cr);
}
}  // namespace

void DrawButtonPlate(cairo_t* cr, int w, int h, double fw, double fh, const std::string& label, ButtonState state)
{
    // The plate is centred and leaves a margin for the glow. With h = 100 and fh = 0.7, ph is 70
    // and 15 units stay free above and below; the widest hover stroke reaches about 11 of them.
    const double pw = w * fw, ph = h * fh;
    const double x = (w - pw) / 2, y = (h - ph) / 2, c = ph * 0.22;
    const bool hover = state == ButtonState::Hover, pressed = state == ButtonState::Pressed;
    const Rgba cyan = Hex(pal::cyan);
    // Outer glow, wider on hover.
    const double glowW = hover ? ph * 0.16 : pressed ? ph * 0.05 : ph * 0.08;
    // Strokes of 2, 1.33 and 0.67 times glowW overlap, so their faint alphas add up towards the
    // edge and the glow fades outwards. The body is painted afterwards and covers the inner half.
    for (int i = 3; i >= 1; --i) {
        ChamferPath(cr, x, y, pw, ph, c);
        SetColor(cr, WithAlpha(cyan, (hover ? 0.16 : 0.08)));
        cairo_set_line_width(cr, glowW * i / 1.5);
        cairo_stroke(cr);
    }
    // Bevel: two stacked gradients.
    const double lift = hover ? 0.12 : pressed ? -0.25 : 0;
    ChamferPath(cr, x, y, pw, ph, c);
    Rgba top = Lighten(Hex(0x3A4862), std::max(0.0, lift)), bottom = Hex(0x141B28);
    if (pressed)
        top = Darken(Hex(0x2A3448), 0.2), bottom = Hex(0x0A0E16);
    // Pressed swaps the two ends, so the darker colour lies at the top and the plate looks sunk
    // instead of raised.
    FillLinear(cr, 0, y, 0, y + ph, pressed ? bottom : top, pressed ? top : bottom);
    // The sheen's shape ends at 0.52 of the plate's height but its gradient reaches zero alpha at
    // 0.5, so no hard lower edge shows.
    ChamferPath(cr, x + ph * 0.07, y + ph * 0.07, pw - ph * 0.14, ph * 0.45, c * 0.7);
    FillLinear(cr, 0, y, 0, y + ph * 0.5, {1, 1, 1, pressed ? 0.02 : hover ? 0.16 : 0.09}, {1, 1, 1, 0});
    // Rim: wide and faint, then narrow and bright.
    ChamferPath(cr, x, y, pw, ph, c);
    SetColor(cr, WithAlpha(cyan, pressed ? 0.25 : 0.35));
    cairo_set_line_width(cr, ph * 0.07);
    cairo_stroke(cr);
    ChamferPath(cr, x, y, pw, ph, c);
    SetColor(cr, WithAlpha(Lighten(cyan, hover ? 0.5 : 0), pressed ? 0.6 : 1));
    cairo_set_line_width(cr, ph * (hover ? 0.03 : 0.022));
    cairo_stroke(cr);
    // Label.
    TextStyle st{Font::CondensedBold, ph * 0.42,
                 pressed ? Hex(0x9FB0C4)
                 : hover ? Hex(0xFFFFFF)
                         : Hex(0xD8E2EE),
                 Hex(pal::outline), ph * 0.02};
    if (hover)
        st.glow = WithAlpha(cyan, 0.7), st.glowWidth = ph * 0.12;
    // Set before FitText so that the style it receives already carries the letter spacing.
    st.tracking = 0.06;
    st = FitText(cr, label, st, pw * 0.8);
    DrawText(cr, label, w / 2.0, h / 2.0 + (pressed ? h * 0.02 : 0), st);
}

void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double r)
{
    const Rgba cyan = Hex(pal::cyan);
    RoundRect(cr, x, y, w, h, r);
    FillLinear(cr, 0, y, 0, y + h, Hex(0x1C2638, 0.96), Hex(0x0A0F18, 0.96));
    RoundRect(cr, x, y, w, h, r);
    SetColor(cr, WithAlpha(cyan, 0.3));
    // The minimum widths keep the rim visible on low panels: this stroke stays at 3 for heights
    // under 100. Strokes are centred on the edge, so half the width falls outside the given
    // rectangle.
    cairo_set_line_width(cr, std::max(3.0, h * 0.03));
    cairo_stroke(cr);
    RoundRect(cr, x, y, w, h, r);
    SetColor(cr, WithAlpha(cyan, 0.95));
    cairo_set_line_width(cr, std::max(1.5, h * 0.008));
    cairo_stroke(cr);
}

void DrawLogo(cairo_t* cr, double cx, double cy, double size, double maxWidth)
{
    TextStyle st{Font::SerifBold,     size,        {1, 1, 1, 1}, Hex(pal::outline), size * 0.03,
                 Hex(pal::cyan, 0.8), size * 0.12, 0.04};
    st = FitText(cr, "VAELMARK", st, maxWidth);
    // Glow and outline first, then the metal face as a gradient through the text path.
    Rgba face = st.fill;
    // A transparent fill lets DrawText lay down the glow and outline alone; the saved face colour
    // is put back afterwards.
    st.fill = {0, 0, 0, 0};
    DrawText(cr, "VAELMARK", cx, cy, st);
    st.fill = face;
    UseFont(cr, st.font, st.size);
    cairo_text_extents_t cap;
    // The height of a flat capital stands for the whole word. The baseline goes half of it below
    // cy: with a height of 60 and cy = 100, the letters span 70 to 130.
    cairo_text_extents(cr, "H", &cap);
    const double w = TextWidth(cr, "VAELMARK", st);
    cairo_save(cr);
    cairo_new_path(cr);
    double pen = cx - w / 2;
    // Letters are added one by one because the tracking must go between them. All of them gather
    // in one path, so a single fill covers the word. The steps have to agree with DrawText's
    // spacing, or the face slides off its outline.
    for (char ch : std::string("VAELMARK")) {
        char s[2] = {ch, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        cairo_move_to(cr, pen, cy + cap.height / 2);
        cairo_text_path(cr, s);
        pen += e.x_advance + st.tracking * st.size;
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - cap.height / 2, 0, cy + cap.height / 2);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.97, 1.0);
    // This stop and the next lie only 0.05 apart, which makes the abrupt light-to-dark break
    // across the middle that reads as polished metal.
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.66, 0.72, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.36, 0.42, 0.52);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.86, 0.94);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void DrawKeycap(cairo_t* cr, double cx, double cy, double w, double h, const std::string& label)
{
    // The dark base sits 8% lower than the face, and the face is only 92% high. With h = 100 the
    // face ends at cy + 42 and the base at cy + 58, so the key's drawn depth passes the given
    // height by 8.
    RoundRect(cr, cx - w / 2, cy - h / 2 + h * 0.08, w, h, h * 0.18);
    SetColor(cr, Hex(0x05080C));
    cairo_fill(cr);
    RoundRect(cr, cx - w / 2, cy - h / 2, w, h * 0.92, h * 0.18);
    FillLinear(cr, 0, cy - h / 2, 0, cy + h / 2, Hex(0x5A6B85), Hex(0x2E3A4F));
    RoundRect(cr, cx - w / 2, cy - h / 2, w, h * 0.92, h * 0.18);
    SetColor(cr, WithAlpha(Hex(pal::cyan), 0.8));
    cairo_set_line_width(cr, std::max(1.5, h * 0.04));
    cairo_stroke(cr);
    TextStyle st{Font::CondensedBold, h * 0.42, Hex(0xF0F4FA), Hex(pal::outline), h * 0.02};
    st = FitText(cr, label, st, w * 0.82);
    // The face runs from -0.5h to 0.42h around cy, so its middle, where the label belongs, is
    // 0.04h higher.
    DrawText(cr, label, cx, cy - h * 0.04, st);
}
