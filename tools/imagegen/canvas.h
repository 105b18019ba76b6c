// Drawing helpers shared by every painter: colours, paths, gradients, text, seeded noise.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>

constexpr double kPi = 3.14159265358979323846;

struct Rgba {
    double r, g, b, a;
};

Rgba Hex(uint32_t rgb, double a = 1.0);
Rgba Mix(Rgba x, Rgba y, double t);
Rgba WithAlpha(Rgba c, double a);
Rgba Lighten(Rgba c, double t);
Rgba Darken(Rgba c, double t);
Rgba Desaturate(Rgba c, double t);

// The palette of the facility, the knight and the arcane.
namespace pal {
constexpr uint32_t navy = 0x0E1420, panel = 0x1C2535, steel = 0x2E3A4F, midSteel = 0x5A6B85, lightSteel = 0xA9B7CC,
                   white = 0xE6ECF5, cyan = 0x38D6FF, deepCyan = 0x0E8FB8, red = 0xFF3B30, orange = 0xFF8A1F,
                   amber = 0xFFC83D, violet = 0x8B3DFF, lightViolet = 0xC77DFF, deepViolet = 0x3A0F6B, plate = 0xC8CFD8,
                   royal = 0x2456C8, gold = 0xE0B040, green = 0x4CFF8A, outline = 0x0A0E16;
}

void SetColor(cairo_t* cr, Rgba c);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
void PolygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
// Fills the current path, then strokes it with the outline colour (width 0 skips the stroke).
void FillOutlined(cairo_t* cr, Rgba fill, Rgba line, double width);
// Fills the current path with a radial gradient and optionally strokes it.
void FillRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer, Rgba line, double width);
// Fills the current path with a vertical linear gradient from y0 to y1.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Rgba from, Rgba to);
// A soft disc: colour c at the centre falling smoothly to transparent at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgba c);
// Like glow, stretched into an ellipse.
void GlowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgba c);
// A star of thin spikes, for flashes and sparkles.
void StarSpikes(cairo_t* cr, double cx, double cy, double len, double width, int spikes, double rotation, Rgba c);

enum class Font { Sans, SansBold, CondensedBold, Serif, SerifBold, MonoBold };
void LoadFonts();
void UseFont(cairo_t* cr, Font f, double size);

struct TextStyle {
    Font font = Font::CondensedBold;
    double size = 32;
    Rgba fill = {1, 1, 1, 1};
    Rgba outline = {0, 0, 0, 0};
    double outlineWidth = 0;
    Rgba glow = {0, 0, 0, 0};
    double glowWidth = 0;
    double tracking = 0;  // extra space between letters, in em
};
double TextWidth(cairo_t* cr, const std::string& s, const TextStyle& st);
// Draws s centred at cx with the capital letters centred on cy. align: -1 left, 0 centre, 1 right.
void DrawText(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& st, int align = 0);
// Shrinks the style's size until s fits maxWidth.
TextStyle FitText(cairo_t* cr, const std::string& s, TextStyle st, double maxWidth);

// Small deterministic generator: every picture seeds its own from its id and cell.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) { }
    uint64_t NextBits();
    double Next();  // [0, 1)
    double Range(double a, double b) { return a + (b - a) * Next(); }
    int Below(int n) { return static_cast<int>(Next() * n); }
};

double Clamp01(double x);
double Smooth(double x);                    // smoothstep on [0, 1]
double Ease(double a, double b, double t);  // smooth interpolation from a to b
// 0 → 1 as t runs from t0 to t1, clamped and eased.
double Phase(double t, double t0, double t1);
