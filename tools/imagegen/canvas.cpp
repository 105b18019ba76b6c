/*
 * Draws vector shapes, gradients, glows and text onto a caller's cairo context, and supplies the
 * colour, easing and random-number arithmetic behind them. Path helpers append to the context's
 * current path, and a fill helper then paints that path and uses it up, so a shape is built first
 * and painted second. The glow and spike helpers do both steps themselves. Text relies on
 * file-level font faces that LoadFonts fills once, so it must run before text is measured or
 * drawn.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

Rgba Hex(uint32_t rgb, double a)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}
Rgba Mix(Rgba x, Rgba y, double t)
{
    // t is not clamped, so values outside 0 to 1 extrapolate. Alpha blends too, which is why
    // Lighten and Darken pass c.a at both ends to keep the opacity.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Rgba WithAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }
Rgba Lighten(Rgba c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
Rgba Darken(Rgba c, double t) { return Mix(c, {0, 0, 0, c.a}, t); }
Rgba Desaturate(Rgba c, double t)
{
    // The weights add up to 1, so a colour that is already grey stays as it is.
    double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return Mix(c, {l, l, l, c.a}, t);
}

void SetColor(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Keeps opposite corner arcs from overlapping: a 26 x 6 box asked for radius 12 gets 3.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero scale would put the context into cairo's lasting error state. Nothing is appended
    // here, so a following fill sees only what was already in the path.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path survives the restore but the scale does not, so a later stroke has even width all
    // round.
    cairo_restore(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) { EllipsePath(cr, cx, cy, r, r); }

void PolygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        double a = rotation + 2 * kPi * i / sides;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

namespace {
// Fills the path with whatever source is set, then strokes it with the outline if width > 0.
void FillThenStroke(cairo_t* cr, Rgba line, double width)
{
    if (width <= 0) {
        cairo_fill(cr);
        return;
    }
    // The path must outlive the fill for the stroke to follow it. The stroke replaces the source
    // colour and leaves the round join set on the context.
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}
}  // namespace

void FillOutlined(cairo_t* cr, Rgba fill, Rgba line, double width)
{
    SetColor(cr, fill);
    FillThenStroke(cr, line, width);
}

void FillRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer, Rgba line, double width)
{
    // The lower bound keeps the gradient from collapsing to a point at radius 0. Beyond r cairo
    // continues the outer colour.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 1e-3));
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    FillThenStroke(cr, line, width);
    cairo_pattern_destroy(p);
}

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgba from, Rgba to)
{
    // The gradient follows the line between the two points, in whatever direction that runs.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void GlowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgba c)
{
    if (rx <= 0 || ry <= 0 || c.a <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // A smooth falloff (roughly (1 - d^2)^2) so no ring shows where the gradient ends.
    const int stops = 8;
    for (int i = 0; i <= stops; ++i) {
        double d = static_cast<double>(i) / stops;
        // Halfway out, d = 0.5 gives 0.75 * 0.75 = 0.5625 of the centre alpha; at d = 1 it reaches
        // 0.
        double a = (1 - d * d) * (1 - d * d);
        cairo_pattern_add_color_stop_rgba(p, d, c.r, c.g, c.b, c.a * a);
    }
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgba c) { GlowEllipse(cr, cx, cy, r, r, c); }

void StarSpikes(cairo_t* cr, double cx, double cy, double len, double width, int spikes, double rotation, Rgba c)
{
    for (int i = 0; i < spikes; ++i) {
        double a = rotation + 2 * kPi * i / spikes;
        double dx = std::cos(a), dy = std::sin(a);
        // (nx, ny) is perpendicular to the spike, so its base is 2 * width across at the centre
        // and narrows to a point at len.
        double nx = -dy * width, ny = dx * width;
        cairo_move_to(cr, cx + nx, cy + ny);
        cairo_line_to(cr, cx + dx * len, cy + dy * len);
        cairo_line_to(cr, cx - nx, cy - ny);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy, cx + dx * len, cy + dy * len);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

// ---- fonts ----

namespace {
FT_Library gFreetype = nullptr;
// Indexed by the Font enum, so this array, kFontFiles and the enum must keep the same order and
// length.
cairo_font_face_t* gFaces[6] = {};
const char* kFontFiles[6] = {"DejaVuSans.ttf",  "DejaVuSans-Bold.ttf",  "DejaVuSansCondensed-Bold.ttf",
                             "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono-Bold.ttf"};
}  // namespace

void LoadFonts()
{
    if (gFreetype)
        return;
    if (FT_Init_FreeType(&gFreetype) != 0) {
        std::printf("imagegen: FreeType would not start\n");
        std::exit(1);
    }
    for (int i = 0; i < 6; ++i) {
        std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + kFontFiles[i];
        FT_Face face = nullptr;
        if (FT_New_Face(gFreetype, path.c_str(), 0, &face) != 0) {
            std::printf("imagegen: missing font %s\n", path.c_str());
            std::exit(1);
        }
        // The cairo face goes on using the FT_Face, so neither the face nor the library is
        // released here.
        gFaces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
}

void UseFont(cairo_t* cr, Font f, double size)
{
    cairo_set_font_face(cr, gFaces[static_cast<int>(f)]);
    cairo_set_font_size(cr, size);
}

namespace {
// Builds the text as a path starting at (x, baseline), honouring letter tracking.
void TextPath(cairo_t* cr, const std::string& s, double x, double y, const TextStyle& st)
{
    if (st.tracking == 0) {
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, s.c_str());
        return;
    }
    double pen = x;
    for (size_t i = 0; i < s.size();) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The UTF-8 lead byte gives the sequence length, so a multi-byte character is placed
        // whole: 0xC3 starts a two-byte one.
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        std::string ch = s.substr(i, len);
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        cairo_move_to(cr, pen, y);
        cairo_text_path(cr, ch.c_str());
        pen += e.x_advance + st.tracking * st.size;
        i += len;
    }
}
}  // namespace

double TextWidth(cairo_t* cr, const std::string& s, const TextStyle& st)
{
    UseFont(cr, st.font, st.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    size_t letters = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++letters;
    // Tracking counts only the gaps between letters, so five letters add four. The test stops the
    // unsigned count from wrapping on an empty string.
    return e.x_advance + (letters > 0 ? (letters - 1) * st.tracking * st.size : 0);
}

void DrawText(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& st, int align)
{
    UseFont(cr, st.font, st.size);
    cairo_text_extents_t cap;
    cairo_text_extents(cr, "H", &cap);
    double w = TextWidth(cr, s, st);
    double x = align < 0 ? cx : align > 0 ? cx - w : cx - w / 2;
    // y grows downward, so the baseline sits half a capital's height below cy: height 24 at cy 100
    // puts it at 112.
    double y = cy + cap.height / 2;
    cairo_save(cr);
    cairo_new_path(cr);
    TextPath(cr, s, x, y, st);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.glow.a > 0 && st.glowWidth > 0) {
        for (int i = 4; i >= 1; --i) {
            // Strokes go from widest to narrowest, so near the letters all four overlap: with glow
            // alpha 1 that builds up to 1 - 0.78^4, about 0.63.
            SetColor(cr, WithAlpha(st.glow, st.glow.a * 0.22));
            cairo_set_line_width(cr, st.glowWidth * i / 4.0);
            cairo_stroke_preserve(cr);
        }
    }
    if (st.outline.a > 0 && st.outlineWidth > 0) {
        SetColor(cr, st.outline);
        // A stroke straddles the path and the fill covers its inner half, so doubling leaves
        // outlineWidth visible outside an opaque letter.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, st.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

TextStyle FitText(cairo_t* cr, const std::string& s, TextStyle st, double maxWidth)
{
    double w = TextWidth(cr, s, st);
    if (w > maxWidth && w > 0) {
        // One scaling is enough: width 400 into 300 gives k = 0.75. Tracking is in em and shrinks
        // with the size, but outline and glow widths need scaling too.
        double k = maxWidth / w;
        st.size *= k;
        st.outlineWidth *= k;
        st.glowWidth *= k;
    }
    return st;
}

// ---- numbers ----

uint64_t Rng::NextBits()
{
    // The state is a plain counter and only the copy z is scrambled, so equal seeds give equal
    // sequences.
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so 1.0 is never
// returned.
double Rng::Next() { return (NextBits() >> 11) * (1.0 / 9007199254740992.0); }

double Clamp01(double x) { return x < 0 ? 0 : x > 1 ? 1 : x; }
double Smooth(double x)
{
    x = Clamp01(x);
    return x * x * (3 - 2 * x);
}
double Ease(double a, double b, double t) { return a + (b - a) * Smooth(t); }
// Equal ends would divide by zero, so they act as a step at t1 instead.
double Phase(double t, double t0, double t1) { return t1 == t0 ? (t >= t1 ? 1 : 0) : Smooth((t - t0) / (t1 - t0)); }
