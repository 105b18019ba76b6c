/*
 * Draws weapon effects and a sword from cairo paths, in whatever coordinate system the caller has
 * set up. The functions share no state and do not save or restore the context, so the line width,
 * the source and, after SparkBurst, the round line cap stay changed. A caller that needs the old
 * settings has to save and restore them itself.
 */
#include "rig.h"

void BladeTrail(cairo_t* cr, double cx, double cy, double inner, double outer, double a0, double a1, Rgba c)
{
    if (std::fabs(a1 - a0) < 1e-3 || c.a <= 0)
        return;
    const int slices = 14;
    // Older parts of the stroke fade: draw the arc in slices from faint (a0) to bright (a1).
    for (int i = 0; i < slices; ++i) {
        // The inner rim starts near the middle of the blade and reaches its full length at a1.
        // With inner 30 and outer 66 the first slice begins at 46.7 with 1/196 of the alpha, the
        // last at 30 with all of it.
        double t0 = static_cast<double>(i) / slices, t1 = static_cast<double>(i + 1) / slices;
        double s0 = a0 + (a1 - a0) * t0, s1 = a0 + (a1 - a0) * t1;
        cairo_new_path(cr);
        // cairo_arc adds full turns to an end angle below its start, so a backward sweep needs the
        // two arc calls exchanged.
        if (a1 > a0) {
            cairo_arc(cr, cx, cy, outer, s0, s1);
            cairo_arc_negative(cr, cx, cy, inner + (outer - inner) * 0.5 * (1 - t1), s1, s0);
        } else {
            cairo_arc_negative(cr, cx, cy, outer, s0, s1);
            cairo_arc(cr, cx, cy, inner + (outer - inner) * 0.5 * (1 - t1), s1, s0);
        }
        cairo_close_path(cr);
        SetColor(cr, WithAlpha(c, c.a * t1 * t1));
        cairo_fill(cr);
    }
    // A bright leading edge.
    cairo_new_path(cr);
    cairo_move_to(cr, cx + inner * std::cos(a1), cy + inner * std::sin(a1));
    cairo_line_to(cr, cx + outer * std::cos(a1), cy + outer * std::sin(a1));
    SetColor(cr, WithAlpha(Lighten(c, 0.7), c.a));
    cairo_set_line_width(cr, (outer - inner) * 0.08);
    cairo_stroke(cr);
}

void SparkBurst(cairo_t* cr, double cx, double cy, double radius, int count, Rgba c, uint64_t seed, double strength)
{
    if (strength <= 0)
        return;
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double a = rng.Range(0, 2 * kPi);
        // Strength pushes the sparks outward and lengthens them: with radius 100, full strength
        // starts them at 10 to 50 and adds 15 to 45, half strength adds only 7.5 to 22.5.
        double r0 = radius * rng.Range(0.1, 0.5) * (0.5 + strength * 0.5);
        double r1 = r0 + radius * rng.Range(0.15, 0.45) * strength;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        SetColor(cr, WithAlpha(Mix(c, {1, 1, 1, 1}, rng.Range(0, 0.6)), strength));
        cairo_set_line_width(cr, radius * 0.04);
        cairo_stroke(cr);
    }
    Glow(cr, cx, cy, radius * 0.5, WithAlpha(c, 0.5 * strength));
}

// Start with an empty path, since the first fill would take in anything left on it. The guard
// spans 0.6 to 1.3 widths and so hides the blade's start at 1.2.
void SwordShape(cairo_t* cr, double len, double width, Rgba blade, double outline)
{
    const Rgba line = Hex(pal::outline);
    // Blade.
    cairo_move_to(cr, width * 1.2, -width / 2);
    cairo_line_to(cr, len - width, -width / 2);
    cairo_line_to(cr, len, 0);
    cairo_line_to(cr, len - width, width / 2);
    cairo_line_to(cr, width * 1.2, width / 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5, blade.r, blade.g, blade.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, blade.r * 0.6, blade.g * 0.6, blade.b * 0.6, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, line);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
    // Cross-guard and grip.
    RoundRect(cr, width * 0.6, -width * 1.6, width * 0.7, width * 3.2, width * 0.3);
    FillOutlined(cr, Hex(pal::gold), line, outline);
    RoundRect(cr, -width * 1.4, -width * 0.35, width * 2.0, width * 0.7, width * 0.3);
    FillOutlined(cr, Hex(0x5A3A22), line, outline);
}
