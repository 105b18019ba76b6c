// The wizard (facing the bottom edge) and the sentinel turret (facing the top edge), their
// variant sheets, their projectiles, and the floor of the wizard's arena. The sheets are drawn in
// world units: one unit per nominal sheet pixel.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "painters.h"
#include "rig.h"

namespace {

const Rgba kLine = Hex(pal::outline);
constexpr double kLw = 3.5;

// A value keyed at cells, eased between the keys: a move is a handful of poses.
struct Key {
    double cell, value;
};
double Keyed(double cell, std::initializer_list<Key> keys)
{
    const Key* prev = keys.begin();
    if (cell <= prev->cell)
        return prev->value;
    for (const Key* k = prev + 1; k != keys.end(); prev = k, ++k)
        if (cell <= k->cell)
            return Ease(prev->value, k->value, (cell - prev->cell) / (k->cell - prev->cell));
    return prev->value;
}

// Like eachCell, but the cell is drawn into a group that fades to nothing a few pixels before the
// cell's 2-pixel margin, so a glow that reaches the border softens instead of showing a hard cut,
// and linear filtering never pulls one cell's light into its neighbour.
template <class F>
void SoftCells(cairo_t* cr, const Slot& s, int w, int h, int count, F fn)
{
    const Sheet& g = s.sheet;
    const int cols = g.Columns();
    const double kx = static_cast<double>(w) / g.sheetW, ky = static_cast<double>(h) / g.sheetH;
    const double fade = 8;  // pixels
    for (int n = 0; n < count; ++n) {
        const double px = (n % cols) * g.cellW * kx, py = (n / cols) * g.cellH * ky;
        const double pw = g.cellW * kx, ph = g.cellH * ky;
        // Whole pixels only, so the margin pixels the cell edge straddles stay clear too.
        const double x0 = std::ceil(px + 3), x1 = std::floor(px + pw - 3);
        const double y0 = std::ceil(py + 3), y1 = std::floor(py + ph - 3);
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
        cairo_push_group(cr);
        cairo_save(cr);
        cairo_translate(cr, px + pw / 2, py + ph / 2);
        cairo_scale(cr, kx, ky);
        fn(cr, n);
        cairo_restore(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        const double edges[4][4] = {
            {x0, 0, x0 + fade, 0}, {x1, 0, x1 - fade, 0}, {0, y0, 0, y0 + fade}, {0, y1, 0, y1 - fade}};
        for (const auto& e : edges) {
            cairo_pattern_t* p = cairo_pattern_create_linear(e[0], e[1], e[2], e[3]);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 1);
            cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// Lays colour c over the figure's own silhouette (white flashes, hurt red, frost, dimming).
void TintFigure(cairo_t* cr, cairo_pattern_t* fig, Rgba c)
{
    if (c.a <= 0)
        return;
    SetColor(cr, c);
    cairo_mask(cr, fig);
}

// ---------------------------------------------------------------- wizard

struct Wiz {
    // Body.
    double sway = 0, step = 0, bob = 0;
    double lean = 0;        // -1 leaning back .. 1 leaning toward the knight
    double crouch = 0;      // 0 .. 1: gathering himself, smaller from above
    double twist = 0;       // upper body turn, radians
    double rise = 0;        // 0 .. 1: lifted toward the camera (larger, shadow spread)
    double flare = 0;       // robe billowing out
    double dx = 0, dy = 0;  // whole figure offset
    // Arms and staff: reach -1 pulled to the chest, 0 at rest, 1 thrust forward.
    double reachL = 0, reachR = 0, spread = 0;
    double staffAngle = kPi / 2 + 0.9;  // where the staff's head points, image angle
    double staffTilt = 0;               // 0 upright (seen end-on), 1 laid out flat along staffAngle
    double staffBroken = 0;             // 0 whole .. 1 two pieces on the floor
    double orb = 0.5, arcs = 0;
    double fire = 0;  // fireball gathered between the hands
    // Poses.
    double hover = 0;  // cross-legged
    double bow = 0;    // head bowed
    double kneel = 0;
    double fall = 0;  // 0 kneeling .. 1 lying on his back along -y
    double eyes = 1;
    // Tints.
    double flash = 0, red = 0, dim = 0, frost = 0, grey = 0;
    double fade = 0, squeeze = 0;
    // Effects.
    double crystal = 0, cracks = 0, shatter = 0;
    double burst = 0, ring = 0, ringY = 0, ringAlpha = 0, portal = 0;
    double motes = 0, motesRadius = 60, motesSpin = 0;
    double dust = 0, spark = 0, trail = 0;
    int seed = 0;
};

Rgba RobeHi(const Wiz& p) { return Desaturate(Hex(0x8A40F0), p.grey); }
Rgba RobeLo(const Wiz& p) { return Desaturate(Hex(0x2A0A54), p.grey); }

void StaffPiece(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0x7A5634));
    cairo_set_line_width(cr, 6.5);
    cairo_stroke(cr);
}

void OrbAt(cairo_t* cr, const Wiz& p, double ox, double oy)
{
    Glow(cr, ox, oy, 14 + 12 * p.orb + 14 * std::min(p.arcs, 1.0), {0.75, 0.5, 1, (0.45 + 0.35 * p.orb) * (1 - p.dim)});
    CirclePath(cr, ox, oy, 9.5);
    FillRadial(cr, ox - 3, oy - 3, 11, Mix(Hex(0x6A5A80), {1, 1, 1, 1}, p.orb), Hex(pal::lightViolet), kLine, 2);
    if (p.arcs <= 0)
        return;
    Rng rng(p.seed * 7 + 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int a = 0; a < 6; ++a) {
        double ang = rng.Range(0, 2 * kPi), x = ox, y = oy;
        cairo_move_to(cr, x, y);
        for (int seg = 0; seg < 4; ++seg) {
            ang += rng.Range(-0.9, 0.9);
            x += std::cos(ang) * 10 * std::min(p.arcs, 1.3);
            y += std::sin(ang) * 10 * std::min(p.arcs, 1.3);
            cairo_line_to(cr, x, y);
        }
        SetColor(cr, {0.55, 0.7, 1, 0.5 * std::min(p.arcs, 1.0)});
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        SetColor(cr, {0.92, 0.96, 1, 0.95 * std::min(p.arcs, 1.0)});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// The broken staff: two pieces tumbling from his hand at (rx, ry) to the floor beside him.
void BrokenStaff(cairo_t* cr, double b, double rx, double ry)
{
    StaffPiece(cr, Ease(rx - 10, -95, b), Ease(ry, 10, b), Ease(rx + 20, -120, b), Ease(ry + 60, 70, b));
    StaffPiece(cr, Ease(rx - 10, -78, b), Ease(ry - 10, -20, b), Ease(rx - 30, -110, b), Ease(ry - 70, -85, b));
    Glow(cr, Ease(rx + 20, -120, b), Ease(ry + 60, 70, b), 22 * (1 - b), {0.8, 0.6, 1, 0.8});
}

// Standing, walking, casting or kneeling, with forward toward +y (the bottom edge).
void UprightFigure(cairo_t* cr, const Wiz& p)
{
    cairo_save(cr);
    cairo_translate(cr, p.dx, p.dy);
    const double size = 0.9 * (1 - 0.07 * p.crouch + 0.08 * p.rise) * (1 + 0.015 * p.bob);
    cairo_scale(cr, size * (1 + 0.05 * p.crouch) * (1 - 0.75 * p.squeeze), size);
    // Shadow: spread and faint when lifted.
    GlowEllipse(cr, 0, 14, 92 + 30 * p.rise, 78, {0, 0, 0, 0.45 * (1 - 0.4 * p.rise)});

    // Boots step out ahead of the hem in turn.
    if (p.hover <= 0 && p.kneel <= 0)
        for (int side = -1; side <= 1; side += 2) {
            EllipsePath(cr, side * 22, 38 + 12 * p.step * side, 10, 14);
            FillRadial(cr, side * 22, 34 + 12 * p.step * side, 16, Hex(0x4A3424), Hex(0x1A0E08), kLine, 2.5);
        }

    // Robe spreading behind him.
    const double s = p.sway * 15, fl = p.flare;
    const double back = -78 - 16 * fl, wide = 1 + 0.22 * fl + 0.15 * p.kneel;
    cairo_move_to(cr, -40 * wide, 12);
    cairo_curve_to(cr, (-70 + s) * wide, -10, (-80 + s) * wide, back * 0.62, (-62 + s) * wide - 8 * fl, back);
    cairo_curve_to(cr, (-30 + s) * wide, back - 14, (30 + s) * wide, back - 14, (62 + s) * wide + 8 * fl, back);
    cairo_curve_to(cr, (80 + s) * wide, back * 0.62, (70 + s) * wide, -10, 40 * wide, 12);
    cairo_close_path(cr);
    FillRadial(cr, 0, -20, 115, RobeHi(p), RobeLo(p), kLine, kLw);
    // Folds running back from the shoulders.
    for (int k = -1; k <= 1; ++k) {
        cairo_move_to(cr, k * 22, -8);
        cairo_curve_to(cr, k * 28 + s * 0.5, back * 0.4, k * 34 + s, back * 0.75, k * 38 * wide + s, back - 6);
    }
    SetColor(cr, WithAlpha(RobeLo(p), 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, (-62 + s) * wide - 8 * fl, back);
    cairo_curve_to(cr, (-30 + s) * wide, back - 14, (30 + s) * wide, back - 14, (62 + s) * wide + 8 * fl, back);
    SetColor(cr, WithAlpha(Desaturate(Hex(pal::gold), p.grey), 0.85));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);

    // Knees: crossed when he hovers, planted when he kneels.
    const double knees = std::max(p.hover, p.kneel);
    if (knees > 0) {
        for (int side = -1; side <= 1; side += 2) {
            const double kx = side * (30 + 10 * p.hover), ky = 22 + 12 * knees;
            EllipsePath(cr, kx, ky, 24 + 6 * p.hover, 15);
            FillRadial(cr, kx, ky - 6, 34, Mix(RobeLo(p), RobeHi(p), 0.8), RobeLo(p), kLine, kLw);
        }
    }

    // Upper body: lean and twist move head, arms and beard together.
    cairo_save(cr);
    cairo_translate(cr, 0, 18 * p.lean - 8 * p.kneel);
    cairo_rotate(cr, p.twist);
    const double shoulderY = -6;
    const double spread = 30 + 42 * p.spread;
    auto hand = [&](int side, double reach, double& hx, double& hy) {
        hx = side * (spread - 9 * reach + 6 * p.hover * (reach < 0 ? 0 : 1));
        hy = 46 + 26 * reach - 12 * p.spread + side * p.step * 5 - 10 * p.hover;
        if (p.hover > 0 && p.bow > 0)
            hx *= 1 - 0.45 * p.bow, hy += 6 * p.bow;
    };
    double rx, ry, lx, ly;
    hand(-1, p.reachR, rx, ry);
    hand(1, p.reachL, lx, ly);
    const Rgba sleeve = Mix(RobeLo(p), RobeHi(p), 0.55);
    for (int side = -1; side <= 1; side += 2) {
        const double hx = side < 0 ? rx : lx, hy = side < 0 ? ry : ly;
        cairo_move_to(cr, side * 30, shoulderY);
        cairo_curve_to(cr, side * (34 + 8 * p.spread), (shoulderY + hy) * 0.45, hx + side * 4, hy - 14, hx, hy);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 25);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        SetColor(cr, sleeve);
        cairo_set_line_width(cr, 18.5);
        cairo_stroke(cr);
        CirclePath(cr, hx, hy + 7, 8.5);
        FillOutlined(cr, Desaturate(Hex(0xD8B89A), p.grey), kLine, 2.5);
    }

    // The staff in his right hand (image left): head toward staffAngle, longer the flatter it lies.
    if (p.staffBroken <= 0) {
        const double c = std::cos(p.staffAngle), sn = std::sin(p.staffAngle);
        const double head = 10 + 78 * p.staffTilt, butt = 6 + 40 * p.staffTilt;
        const double hx = rx, hy = ry + 7;
        StaffPiece(cr, hx - c * butt, hy - sn * butt, hx + c * head, hy + sn * head);
        OrbAt(cr, p, hx + c * (head + 6), hy + sn * (head + 6));
    }

    // Beard over the chest, toward the knight.
    const double beardLen = 72 - 14 * p.bow;
    cairo_move_to(cr, -16, 24 + 10 * p.bow);
    cairo_curve_to(cr, -15, 48, -7, beardLen - 8, p.sway * 3, beardLen);
    cairo_curve_to(cr, 7, beardLen - 8, 15, 48, 16, 24 + 10 * p.bow);
    cairo_close_path(cr);
    FillRadial(cr, 0, 30, 42, Hex(0xEEF0F4), Desaturate(Hex(0x8A909A), p.grey), kLine, kLw * 0.7);

    // The hat: a wide brim, the spiral rising to a tip that dips forward when he bows.
    const double hatY = -6 + 14 * p.bow, tipX = -4, tipY = -16 + 34 * p.bow;
    EllipsePath(cr, 0, hatY, 44, 43 * (1 - 0.1 * p.bow));
    FillRadial(cr, -12, hatY - 12, 58, Desaturate(Hex(0x5A24A0), p.grey), Desaturate(Hex(0x1E0840), p.grey), kLine,
               kLw);
    cairo_new_path(cr);
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0, r = 37 * (1 - t), a = t * 4 * kPi;
        cairo_line_to(cr, t * tipX + r * std::cos(a), (1 - t) * hatY + t * tipY + r * std::sin(a) * (1 - 0.1 * p.bow));
    }
    SetColor(cr, Desaturate(Hex(0x2A0C52), p.grey));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    CirclePath(cr, tipX, tipY, 6);
    SetColor(cr, Desaturate(Hex(pal::lightViolet), p.grey));
    cairo_fill(cr);
    // Eyes glint under the brim's front edge; a bowed head hides them.
    const double eyes = p.eyes * (1 - p.bow);
    if (eyes > 0)
        for (int side = -1; side <= 1; side += 2) {
            Glow(cr, side * 9, 43, 10, WithAlpha(Hex(pal::violet), 0.6 * eyes));
            CirclePath(cr, side * 9, 43, 3);
            SetColor(cr, {0.9, 0.7, 1, eyes});
            cairo_fill(cr);
        }
    cairo_restore(cr);

    if (p.staffBroken > 0)
        BrokenStaff(cr, p.staffBroken, rx, ry);
    cairo_restore(cr);
}

// Lying on his back, feet toward the knight, arms flung out, the hat knocked off behind him.
void LyingFigure(cairo_t* cr, const Wiz& p)
{
    const Rgba skin = Desaturate(Hex(0xD8B89A), p.grey);
    GlowEllipse(cr, 0, -30, 100, 140, {0, 0, 0, 0.45});
    if (p.staffBroken > 0)
        BrokenStaff(cr, 1, 0, 0);
    for (int side = -1; side <= 1; side += 2) {
        EllipsePath(cr, side * 22, 78, 11, 15);
        FillRadial(cr, side * 22, 74, 16, Hex(0x4A3424), Hex(0x1A0E08), kLine, 2.5);
    }
    const Rgba sleeve = Mix(RobeLo(p), RobeHi(p), 0.55);
    for (int side = -1; side <= 1; side += 2) {
        const double hx = side * 104, hy = -24 + side * 6;
        cairo_move_to(cr, side * 36, -62);
        cairo_curve_to(cr, side * 60, -66, hx - side * 20, hy - 10, hx, hy);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 25);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        SetColor(cr, sleeve);
        cairo_set_line_width(cr, 18.5);
        cairo_stroke(cr);
        CirclePath(cr, hx + side * 6, hy + 4, 8.5);
        FillOutlined(cr, skin, kLine, 2.5);
    }
    // The robe from the shoulders to the hem at his feet.
    cairo_move_to(cr, -40, -70);
    cairo_curve_to(cr, -52, -20, -66, 30, -64, 66);
    cairo_curve_to(cr, -30, 76, 30, 76, 64, 66);
    cairo_curve_to(cr, 66, 30, 52, -20, 40, -70);
    cairo_curve_to(cr, 20, -80, -20, -80, -40, -70);
    cairo_close_path(cr);
    FillRadial(cr, -10, -10, 110, RobeHi(p), RobeLo(p), kLine, kLw);
    cairo_move_to(cr, -64, 66);
    cairo_curve_to(cr, -30, 76, 30, 76, 64, 66);
    SetColor(cr, WithAlpha(Desaturate(Hex(pal::gold), p.grey), 0.85));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    // Face up, eyes shut, the beard spread over his chest.
    EllipsePath(cr, 0, -92, 21, 23);
    FillRadial(cr, -4, -98, 26, skin, Darken(skin, 0.3), kLine, 2.5);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 5, -96);
        cairo_line_to(cr, side * 13, -95);
    }
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_move_to(cr, -17, -84);
    cairo_curve_to(cr, -18, -50, -8, -24, p.sway * 3, -12);
    cairo_curve_to(cr, 8, -24, 18, -50, 17, -84);
    cairo_close_path(cr);
    FillRadial(cr, 0, -70, 44, Hex(0xEEF0F4), Desaturate(Hex(0x8A909A), p.grey), kLine, kLw * 0.7);
    // The hat on its side behind his head: brim and cone.
    cairo_save(cr);
    cairo_translate(cr, 34, -150);
    cairo_rotate(cr, 0.45);
    cairo_move_to(cr, -40, 6);
    cairo_curve_to(cr, -20, -10, -6, -44, 26, -60);
    cairo_curve_to(cr, 12, -36, 22, -10, 40, 6);
    cairo_close_path(cr);
    FillRadial(cr, -6, -20, 60, Desaturate(Hex(0x5A24A0), p.grey), Desaturate(Hex(0x1E0840), p.grey), kLine, kLw);
    EllipsePath(cr, 0, 8, 46, 12);
    FillRadial(cr, -10, 4, 50, Desaturate(Hex(0x4A1C88), p.grey), Desaturate(Hex(0x1E0840), p.grey), kLine, kLw);
    cairo_restore(cr);
}

// The fall is seen from above as the body tipping over its knees: the upright figure gives way to
// the lying one, whose length grows from the knees backward as it comes down.
void WizardFigure(cairo_t* cr, const Wiz& p)
{
    const double down = Clamp01((p.fall - 0.25) / 0.5);
    if (down < 1) {
        Wiz up = p;
        up.fall = 0;
        up.dy += -40 * p.fall;
        cairo_push_group(cr);
        UprightFigure(cr, up);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 1 - down);
    }
    if (p.fall > 0.25) {
        cairo_save(cr);
        cairo_translate(cr, p.dx, p.dy + 40);
        cairo_scale(cr, 0.9, 0.9 * std::min(1.0, 0.35 + 0.65 * p.fall));
        cairo_translate(cr, 0, -40);
        cairo_push_group(cr);
        LyingFigure(cr, p);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, down);
        cairo_restore(cr);
    }
}

// The stasis crystal round the dormant wizard: a violet hexagonal prism seen from above.
void StasisCrystal(cairo_t* cr, const Wiz& p)
{
    const double r = 150, top = 92;
    Rng rng(1460);
    if (p.crystal > 0) {
        const double a = p.crystal;
        PolygonPath(cr, 0, 4, r, 6, kPi / 6);
        // A clear, pale ice-blue prism with a dark outline, so it reads as a solid block of crystal over
        // the violet floor with the figure seen through it.
        FillRadial(cr, -40, -50, r * 1.4, {0.8, 0.95, 1, 0.38 * a}, {0.3, 0.5, 0.8, 0.5 * a}, kLine, 6 * a);
        PolygonPath(cr, 0, -6, top, 6, kPi / 6);
        FillRadial(cr, -30, -40, top * 1.3, {0.95, 1, 1, 0.3 * a}, {0.5, 0.7, 0.95, 0.22 * a}, {0, 0, 0, 0}, 0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (int k = 0; k < 6; ++k) {
            const double ang = kPi / 6 + k * kPi / 3;
            cairo_move_to(cr, top * std::cos(ang), -6 + top * std::sin(ang));
            cairo_line_to(cr, r * std::cos(ang), 4 + r * std::sin(ang));
        }
        SetColor(cr, {0.85, 0.97, 1, 0.75 * a});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        PolygonPath(cr, 0, 4, r, 6, kPi / 6);
        SetColor(cr, {0.9, 1, 1, 0.95 * a});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        PolygonPath(cr, 0, -6, top, 6, kPi / 6);
        SetColor(cr, {0.95, 0.92, 1, 0.6 * a});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Cold glints on two facets.
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, -110 + 30 * k, -40 + 16 * k);
            cairo_line_to(cr, -70 + 30 * k, -86 + 16 * k);
            SetColor(cr, {1, 1, 1, 0.55 * a});
            cairo_set_line_width(cr, 5 - 2 * k);
            cairo_stroke(cr);
        }
        // Cracks spreading from where the light breaks out.
        if (p.cracks > 0) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int k = 0; k < 9; ++k) {
                double ang = rng.Range(0, 2 * kPi), x = 30 * std::cos(ang), y = 30 * std::sin(ang);
                cairo_move_to(cr, x, y);
                const int segs = 1 + static_cast<int>(5 * p.cracks);
                for (int sgm = 0; sgm < segs; ++sgm) {
                    ang += rng.Range(-0.6, 0.6);
                    x += std::cos(ang) * 22;
                    y += std::sin(ang) * 22;
                    cairo_line_to(cr, x, y);
                }
                SetColor(cr, {0.95, 0.85, 1, 0.9 * a});
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
            Glow(cr, 0, 10, 60 + 50 * p.cracks, {0.8, 0.6, 1, 0.5 * p.cracks * a});
        }
    }
    // Shards flying out when it breaks.
    if (p.shatter > 0 && p.shatter < 1) {
        Rng sh(1461);
        for (int k = 0; k < 22; ++k) {
            const double ang = sh.Range(0, 2 * kPi), d = sh.Range(60, 130) + 95 * p.shatter, spin = sh.Range(-3, 3);
            cairo_save(cr);
            cairo_translate(cr, d * std::cos(ang), d * std::sin(ang));
            cairo_rotate(cr, ang + spin * p.shatter);
            const double sz = sh.Range(8, 18) * (1 - 0.4 * p.shatter);
            cairo_move_to(cr, -sz, -sz * 0.4);
            cairo_line_to(cr, sz, 0);
            cairo_line_to(cr, -sz * 0.6, sz * 0.5);
            cairo_close_path(cr);
            SetColor(cr, {0.85, 0.78, 1, 0.85 * (1 - p.shatter)});
            cairo_fill_preserve(cr);
            SetColor(cr, {1, 1, 1, 0.6 * (1 - p.shatter)});
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    }
}

void WizardCell(cairo_t* cr, const Wiz& p)
{
    // Effects behind the figure.
    if (p.portal > 0) {
        // Bright against the arena's violet floor: white and cyan rings round a dark eye.
        Glow(cr, 0, 0, 190 * p.portal, {0.75, 0.95, 1, 0.55 * p.portal});
        Glow(cr, 0, 0, 120 * p.portal, {0.05, 0.02, 0.12, 0.9 * p.portal});
        for (int k = 0; k < 4; ++k) {
            EllipsePath(cr, 0, 0, (36 + 32 * k) * p.portal, (36 + 32 * k) * p.portal);
            SetColor(cr, {0.6 + 0.1 * k, 0.9, 1, (0.9 - 0.15 * k) * p.portal});
            cairo_set_line_width(cr, 9 - k);
            cairo_stroke(cr);
        }
    }
    // A warm rim of light round the figure, in a colour the arena's violet floor never uses, so the
    // violet robe stands off the runes; it dies with him.
    Glow(cr, 0, -20, 128, {1, 0.76, 0.24, 0.34 * (1 - p.grey) * (1 - p.portal)});
    if (p.burst > 0)
        Glow(cr, 0, 0, 205 * p.burst, {0.65, 0.35, 1, 0.65 * (1 - p.burst * 0.6)});
    if (p.trail > 0) {
        // A swept arc where the staff's head travelled in the strike.
        BladeTrail(cr, -28, 20, 34, 80, kPi * 1.3, kPi * 0.6, {0.7, 0.75, 1, 0.7 * p.trail});
    }
    if (p.fade < 1) {
        cairo_push_group(cr);
        WizardFigure(cr, p);
        cairo_pattern_t* fig = cairo_pop_group(cr);
        cairo_push_group(cr);
        cairo_set_source(cr, fig);
        cairo_paint(cr);
        TintFigure(cr, fig, {0.55, 0.7, 0.95, 0.35 * p.frost});
        TintFigure(cr, fig, {0.02, 0.03, 0.06, 0.75 * p.dim});
        TintFigure(cr, fig, {1, 0.12, 0.08, 0.45 * p.red});
        TintFigure(cr, fig, {1, 1, 1, 0.7 * p.flash});
        cairo_pattern_destroy(fig);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 1 - p.fade);
    }
    StasisCrystal(cr, p);
    if (p.fire > 0) {
        const double y = 50 + 8 * p.fire;
        Glow(cr, 0, y, 16 + 24 * p.fire, {1, 0.5, 0.15, 0.8});
        Glow(cr, 0, y, 8 + 12 * p.fire, {1, 0.9, 0.8, 1});
        Rng rng(p.seed + 390);
        for (int k = 0; k < 6; ++k) {
            const double a = rng.Range(0, 2 * kPi) + p.seed * 0.7, d = (20 + 20 * p.fire) * rng.Range(0.7, 1.2);
            Glow(cr, d * std::cos(a), y + d * std::sin(a) * 0.7, 6, {1, 0.7, 0.3, 0.8 * p.fire});
        }
    }
    if (p.spark > 0) {
        StarSpikes(cr, 0, 64, 32 * p.spark, 7, 8, 0.3, {1, 0.85, 0.6, p.spark});
        Glow(cr, 0, 64, 28 * p.spark, {1, 1, 0.9, p.spark});
    }
    if (p.ringAlpha > 0) {
        CirclePath(cr, 0, p.ringY, p.ring);
        SetColor(cr, {0.8, 0.55, 1, p.ringAlpha});
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        CirclePath(cr, 0, p.ringY, p.ring * 0.92);
        SetColor(cr, {1, 0.95, 1, 0.6 * p.ringAlpha});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    if (p.dust > 0) {
        Rng rng(1590);
        for (int k = 0; k < 9; ++k) {
            const double a = rng.Range(0, 2 * kPi), d = 50 + 50 * (1 - p.dust) + rng.Range(0, 20);
            Glow(cr, d * std::cos(a) * 1.2, -50 + d * std::sin(a) * 0.8, rng.Range(28, 44),
                 {0.35, 0.3, 0.4, 0.45 * p.dust});
        }
    }
    if (p.motes > 0) {
        Rng rng(p.seed % 7 + 40);
        for (int k = 0; k < 28; ++k) {
            const double a = rng.Range(0, 2 * kPi) + p.motesSpin * rng.Range(0.6, 1.4);
            const double d = rng.Range(0.2, 1.0) * p.motesRadius;
            Glow(cr, d * std::cos(a), d * std::sin(a) - 10, rng.Range(6, 13),
                 {0.8, 0.55, 1, p.motes * rng.Range(0.4, 1)});
        }
        for (int k = 0; k < 6; ++k) {
            const double a = rng.Range(0, 2 * kPi) + p.motesSpin * 0.5, d = rng.Range(0.1, 0.6) * p.motesRadius;
            Glow(cr, d * std::cos(a), d * std::sin(a), 38, {0.35, 0.15, 0.6, 0.4 * p.motes});
        }
    }
}

Wiz Neutral(int i = 0)
{
    Wiz p;
    p.seed = i;
    return p;
}

Wiz WizardWalk(int i)
{
    Wiz p = Neutral(i);
    const double a = 2 * kPi * i / 61.0;
    p.step = std::sin(a);
    p.sway = 0.9 * std::sin(a - 0.6);  // the robe follows the step a little late
    p.bob = std::cos(2 * a);
    p.dy = 2.5 * std::cos(2 * a);
    p.twist = 0.05 * std::sin(a);
    p.reachR = 0.15 * std::sin(a);
    p.reachL = -0.2 * std::sin(a);
    // The staff is planted with each step of his right foot and swings forward between.
    p.staffAngle = kPi / 2 + 0.9 + 0.25 * std::sin(a);
    p.staffTilt = 0.15 + 0.1 * std::cos(a);
    p.orb = 0.5 + 0.5 * std::sin(2 * a);
    return p;
}

Wiz WizardFireball(int i)
{
    Wiz p = Neutral(i);
    if (i == 0 || i >= 40)
        return p;
    // Draw back and gather (1-26), coil (27-29), throw at 30-31, follow through and settle (32-39).
    p.lean = Keyed(i, {{0, 0}, {6, -0.6}, {26, -0.8}, {29, -1}, {31, 0.5}, {34, 0.6}, {39, 0}});
    p.crouch = Keyed(i, {{0, 0}, {6, 0.5}, {28, 0.7}, {31, 0}, {34, -0.1}, {39, 0}});
    p.twist = Keyed(i, {{0, 0}, {8, 0.1}, {28, 0.16}, {31, -0.12}, {36, -0.06}, {39, 0}});
    const double reach = Keyed(i, {{0, 0}, {6, -0.6}, {28, -0.4}, {29, -0.5}, {31, 0.7}, {35, 0.8}, {39, 0}});
    p.reachL = p.reachR = reach;
    p.spread = Keyed(i, {{0, 0}, {6, -0.3}, {28, -0.25}, {31, 0}, {39, 0}});
    p.staffTilt = Keyed(i, {{0, 0}, {6, 0.15}, {31, 0.15}, {39, 0}});
    // The staff swings out of the way as both hands throw.
    p.staffAngle = Keyed(i, {{0, kPi / 2 + 0.9},
                             {6, kPi / 2 + 1.1},
                             {28, kPi / 2 + 1.2},
                             {31, kPi - 0.1},
                             {35, kPi - 0.1},
                             {39, kPi / 2 + 0.9}});
    p.flare = Keyed(i, {{0, 0}, {29, 0}, {32, 1}, {37, 0.4}, {39, 0}});
    p.fire = i <= 30 ? Keyed(i, {{1, 0.08}, {26, 0.9}, {30, 1}}) : 0;
    p.orb = Keyed(i, {{0, 0.5}, {28, 1}, {32, 0.4}, {39, 0.5}});
    p.spark = i == 31 ? 0.9 : i == 32 ? 0.4 : 0;
    return p;
}

Wiz WizardHurt(int i)
{
    Wiz p = Neutral(i);
    if (i == 0 || i >= 30)
        return p;
    // Struck: knocked back with a flash, staggers on his heels, then finds his feet.
    p.dy = Keyed(i, {{0, 0}, {2, -12}, {6, -14}, {14, -6}, {22, 2}, {29, 0}});
    p.lean = Keyed(i, {{0, 0}, {2, -0.8}, {8, -0.5}, {16, 0.3}, {23, -0.1}, {29, 0}});
    p.twist = Keyed(i, {{0, 0}, {2, -0.25}, {7, 0.15}, {13, -0.08}, {20, 0.04}, {29, 0}});
    p.sway = Keyed(i, {{0, 0}, {3, -1}, {9, 0.8}, {15, -0.4}, {22, 0.15}, {29, 0}});
    p.spread = Keyed(i, {{0, 0}, {2, 0.6}, {10, 0.3}, {20, 0}});
    p.reachL = p.reachR = Keyed(i, {{0, 0}, {2, -0.8}, {12, -0.2}, {22, 0}});
    p.step = Keyed(i, {{0, 0}, {8, 0.8}, {14, -0.6}, {20, 0}});
    p.staffAngle = Keyed(i, {{0, kPi / 2 + 0.9}, {3, kPi / 2 + 1.1}, {14, kPi / 2 + 0.2}, {24, kPi / 2 + 0.9}});
    p.flash = i <= 2 ? 1.0 : i <= 5 ? 0.45 : 0;
    p.red = Clamp01(1 - (i - 3) / 12.0) * 0.6;
    return p;
}

Wiz WizardWarpOut(int i)
{
    Wiz p = Neutral(i);
    if (i == 0) {
        // The departure flash, seen once more when the warp in begins.
        p.ring = 84;
        p.ringAlpha = 0.9;
        p.burst = 0.3;
        p.flash = 0.3;
        return p;
    }
    if (i >= 54) {
        p.fade = 1;
        return p;
    }
    // Crouch and raise the staff (1-15), spin up into a column of smoke and motes (16-45).
    p.crouch = Keyed(i, {{0, 0}, {6, 0.6}, {13, -0.2}, {16, 0}});
    p.rise = Keyed(i, {{0, 0}, {6, 0}, {16, 0.5}, {45, 0.9}});
    p.staffAngle = Keyed(i, {{0, kPi / 2 + 0.9}, {8, -kPi / 2 - 0.2}});
    p.staffTilt = Keyed(i, {{0, 0}, {6, 0.1}, {12, 0.45}, {16, 0.4}});
    p.reachL = Keyed(i, {{0, 0}, {8, -0.7}});
    p.spread = Keyed(i, {{0, 0}, {10, 0.5}, {16, 0.3}});
    p.flare = Keyed(i, {{0, 0}, {12, 0.4}, {30, 0.5}});
    p.orb = 1;
    p.arcs = Keyed(i, {{6, 0}, {14, 0.6}, {24, 0}});
    p.squeeze = Keyed(i, {{16, 0}, {40, 0.85}});
    p.fade = Keyed(i, {{18, 0}, {45, 1}});
    p.motes = i >= 14 ? Keyed(i, {{14, 0}, {22, 1}, {45, 1}, {53, 0}}) : 0;
    p.motesRadius = std::min(80.0, 60 + 1.2 * std::max(0, i - 16));
    p.motesSpin = 0.12 * i;
    return p;
}

Wiz WizardWarpIn(int i)
{
    Wiz p = Neutral(i);
    if (i >= 45)
        return p;
    // Motes spiral in (0-20), the figure spins back out of them (21-38), lands and settles (39-44).
    p.fade = Keyed(i, {{20, 1}, {36, 0}});
    p.squeeze = Keyed(i, {{20, 0.85}, {37, -0.06}, {40, 0}});
    p.motes = Keyed(i, {{0, 0.2}, {8, 1}, {30, 1}, {40, 0}});
    p.motesRadius = Keyed(i, {{0, 96}, {30, 50}});
    p.motesSpin = -0.14 * i;
    p.rise = Keyed(i, {{20, 0.8}, {36, 0.3}, {40, 0}});
    p.crouch = Keyed(i, {{36, 0}, {40, 0.5}, {44, 0}});
    p.flare = Keyed(i, {{20, 1}, {38, 0.6}, {44, 0}});
    p.orb = 1;
    p.burst = i >= 34 && i <= 40 ? Keyed(i, {{34, 0.2}, {37, 0.45}, {40, 0}}) : 0;
    return p;
}

Wiz WizardLightning(int i)
{
    Wiz p = Neutral(i);
    if (i == 0 || i >= 70)
        return p;
    // Heave the staff back over his shoulder (1-10), hold it high while the arcs build (11-35),
    // bring it down at the knight (36), follow through low (37-44), and recover (45-69).
    p.staffAngle = Keyed(i, {{0, kPi / 2 + 0.9},
                             {10, -kPi / 2 - 0.25},
                             {33, -kPi / 2 - 0.3},
                             {36, kPi / 2 + 1.0},
                             {40, kPi / 2 + 1.1},
                             {69, kPi / 2 + 0.9}});
    p.staffTilt = Keyed(i, {{0, 0}, {10, 0.6}, {34, 0.62}, {36, 0.35}, {44, 0.3}, {69, 0}});
    p.lean = Keyed(i, {{0, 0}, {10, -0.9}, {34, -1}, {36, 0.4}, {40, 0.5}, {52, 0.2}, {69, 0}});
    p.crouch = Keyed(i, {{0, 0}, {6, 0.5}, {12, 0.2}, {34, 0.35}, {36, 0}, {40, 0.4}, {69, 0}});
    p.twist = Keyed(i, {{0, 0}, {10, -0.2}, {34, -0.24}, {36, 0.18}, {44, 0.1}, {69, 0}});
    p.reachR = Keyed(i, {{0, 0}, {10, -0.6}, {34, -0.6}, {36, 0.4}, {44, 0.35}, {69, 0}});
    p.reachL = Keyed(i, {{0, 0}, {10, 0.4}, {34, 0.5}, {36, -0.4}, {69, 0}});
    p.spread = Keyed(i, {{0, 0}, {10, 0.35}, {34, 0.4}, {36, 0.1}, {69, 0}});
    p.flare = Keyed(i, {{0, 0}, {20, 0.3}, {34, 0.5}, {37, 1}, {48, 0.3}, {69, 0}});
    p.sway = 0.25 * std::sin(i * 0.9) * (i > 10 && i < 35 ? 1 : 0);
    p.arcs = i <= 35 ? Keyed(i, {{4, 0}, {35, 1.1}}) : i <= 37 ? 1.3 : Keyed(i, {{37, 1}, {48, 0}});
    p.orb = Keyed(i, {{0, 0.5}, {30, 1}, {50, 1}, {69, 0.5}});
    p.trail = i >= 36 && i <= 39 ? 1 - (i - 36) / 4.0 : 0;
    if (i == 36)
        p.burst = 0.35, p.flash = 0.25;
    return p;
}

Wiz WizardDeath(int i)
{
    Wiz p = Neutral(i);
    if (i == 0)
        return p;
    if (i >= 99) {
        p.fade = 1;
        return p;
    }
    // Struck and staggering (1-20), down on his knees as the staff breaks (21-45), toppling on
    // his back (46-58), then the shockwave and his body dissolving into light (56-85).
    p.flash = i <= 2 ? 1 : 0;
    p.dy = Keyed(i, {{0, 0}, {3, -18}, {20, -10}, {40, 0}});
    p.sway = i <= 24 ? 0.9 * std::sin(i * 0.7) * (1 - i / 26.0) : 0;
    p.twist = Keyed(i, {{0, 0}, {4, -0.3}, {10, 0.25}, {16, -0.18}, {24, 0.1}, {40, 0}});
    p.step = i <= 22 ? std::sin(i * 0.7) * (1 - i / 24.0) : 0;
    p.lean = Keyed(i, {{0, 0}, {3, -1}, {12, 0.4}, {22, -0.2}, {36, 0.7}, {46, 0.5}, {56, 0}});
    p.kneel = Keyed(i, {{20, 0}, {34, 1}});
    p.crouch = Keyed(i, {{20, 0}, {34, 0.8}, {46, 0.6}, {52, 0}});
    p.fall = Keyed(i, {{46, 0}, {55, 1.05}, {58, 0.97}, {61, 1}});
    p.reachR = Keyed(i, {{0, 0}, {3, -0.8}, {20, -0.3}, {34, 0.6}, {46, 0.2}, {56, 0}});
    p.reachL = Keyed(i, {{0, 0}, {3, -0.8}, {20, -0.3}, {34, 0.7}, {46, 0.2}, {56, 0}});
    p.spread = Keyed(i, {{0, 0}, {3, 0.5}, {20, 0.2}, {46, 0.1}, {56, 0.7}});
    p.staffAngle = Keyed(i, {{0, kPi / 2 + 0.9}, {10, kPi / 2 + 1.2}, {34, kPi / 2 + 0.1}});
    p.staffTilt = Keyed(i, {{0, 0}, {10, 0.3}, {34, 0.6}});
    p.staffBroken = Keyed(i, {{36, 0}, {46, 1}});
    p.orb = Keyed(i, {{0, 0.5}, {30, 0.1}});
    p.eyes = Keyed(i, {{30, 1}, {55, 0}});
    p.red = i <= 12 ? 0.5 * (1 - i / 12.0) : 0;
    p.grey = Keyed(i, {{10, 0}, {58, 0.85}});
    p.dim = Keyed(i, {{20, 0}, {58, 0.35}});
    p.dust = i >= 55 && i <= 70 ? Keyed(i, {{55, 0.3}, {58, 1}, {70, 0}}) : 0;
    p.fade = Keyed(i, {{64, 0}, {86, 1}});
    p.ring = 40 + 4.2 * (i - 56);
    p.ringY = -20;
    p.ringAlpha = i >= 56 && i <= 85 ? Clamp01(1 - (i - 56) / 29.0) : 0;
    p.motes = i >= 62 ? Keyed(i, {{62, 0}, {72, 1}, {88, 0.7}, {98, 0}}) : 0;
    p.motesRadius = std::min(120.0, 70 + 2.2 * std::max(0, i - 62));
    p.motesSpin = 0.05 * i;
    if (i >= 76)
        p.portal = Keyed(i, {{76, 0}, {84, 1}, {92, 0.9}, {98, 0.25}});
    return p;
}

Wiz Dormant()
{
    Wiz p = Neutral(0);
    p.hover = 1;
    p.bow = 1;
    p.eyes = 0;
    p.dim = 0.25;
    p.frost = 1;
    p.grey = 0.35;
    p.orb = 0.05;
    p.crystal = 1;
    p.reachL = p.reachR = -0.3;
    p.staffAngle = 0.15;  // laid across his knees
    p.staffTilt = 0.75;
    return p;
}

Wiz WizardEntrance(int i)
{
    if (i == 0)
        return Dormant();
    Wiz p = Neutral(i);
    if (i >= 120)
        return p;
    const Wiz d = Dormant();
    // The crystal cracks with light from inside (1-22) and bursts (22-34); he lifts his head and
    // unfolds (30-62), gathers himself (62-78), throws his arms wide in a violet burst (78-100)
    // and settles into his stance (101-119).
    p.crystal = i < 22 ? 1 : 0;
    p.cracks = Keyed(i, {{1, 0}, {20, 1}});
    p.shatter = i >= 22 && i <= 36 ? (i - 22) / 14.0 : 0;
    p.frost = Keyed(i, {{1, 1}, {22, 0.8}, {34, 0}});
    p.grey = Keyed(i, {{1, d.grey}, {34, 0}});
    p.dim = Keyed(i, {{1, d.dim}, {30, 0}});
    p.bow = Keyed(i, {{1, 1}, {26, 1}, {44, 0}});
    p.eyes = Keyed(i, {{10, 0}, {26, 1}});
    p.hover = Keyed(i, {{1, 1}, {44, 1}, {64, 0}});
    p.rise = Keyed(i, {{1, 0}, {30, 0.2}, {60, 0.45}, {72, 0.2}, {90, 0.6}, {104, 0.1}, {119, 0}});
    p.crouch = Keyed(i, {{60, 0}, {72, 0.7}, {82, 0}});
    p.reachL = p.reachR =
        Keyed(i, {{1, d.reachL}, {40, d.reachL}, {60, 0}, {72, -0.6}, {84, 0.2}, {104, 0.3}, {119, 0}});
    p.spread = Keyed(i, {{60, 0}, {72, -0.2}, {84, 1}, {100, 1}, {116, 0}});
    p.staffAngle = Keyed(i, {{1, d.staffAngle},
                             {44, d.staffAngle},
                             {62, kPi / 2 + 0.9},
                             {84, -kPi / 2 - 0.9},
                             {104, -kPi / 2 - 0.8},
                             {119, kPi / 2 + 0.9}});
    p.staffTilt = Keyed(i, {{1, d.staffTilt}, {44, d.staffTilt}, {62, 0.2}, {84, 0.7}, {104, 0.6}, {119, 0}});
    p.flare = Keyed(i, {{22, 0}, {26, 0.6}, {40, 0.2}, {78, 0.2}, {86, 1.2}, {104, 0.5}, {119, 0}});
    p.lean = Keyed(i, {{60, 0}, {72, -0.5}, {84, 0.3}, {104, 0.1}, {119, 0}});
    p.orb = Keyed(i, {{1, d.orb}, {24, 0.7}, {84, 1}, {119, 0.5}});
    p.arcs = Keyed(i, {{74, 0}, {84, 1}, {100, 0}});
    p.burst = i >= 80 && i <= 104 ? Keyed(i, {{80, 0.15}, {88, 1}, {104, 0}}) : i >= 22 && i <= 30 ? 0.35 : 0;
    p.motes = Keyed(i, {{24, 0}, {32, 0.7}, {70, 0.4}, {96, 0.6}, {110, 0}});
    p.motesRadius = Keyed(i, {{24, 90}, {60, 150}, {96, 170}});
    p.motesSpin = 0.05 * i;
    return p;
}

// ---------------------------------------------------------------- sentinel

struct Sent {
    double sweep = 0;    // head turn, radians
    double pulse = 0.5;  // core light
    double charge = 0;   // barrel coils and muzzle glow, 0 .. 1
    double recoil = 0;   // barrel slid back, 0 .. 1
    double kick = 0;     // head pushed back by the shot
    double flare = 0, vents = 0, steam = 0, spiral = 0;
    double sparks = 0, smoke = 0, shake = 0, flash = 0, eye = 1;
    int seed = 0;
};

constexpr double kMuzzleX = -52.5, kMuzzleY = -100;

void SentinelBase(cairo_t* cr, const Sent& p)
{
    const Rgba red = Hex(pal::red);
    Glow(cr, 0, 12, 140, {0, 0, 0, 0.5});
    PolygonPath(cr, 0, 12, 100, 6, 0);
    FillRadial(cr, -24, -12, 140, Hex(0x4A3E46), Hex(0x120A0E), kLine, kLw);
    PolygonPath(cr, 0, 12, 84, 6, 0);
    FillRadial(cr, -16, -6, 110, Hex(0x2E242A), Hex(0x0E080A), kLine, 2.5);
    // Anchor bolts and the hostile red running lights.
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3;
        CirclePath(cr, 92 * std::cos(a), 12 + 92 * std::sin(a), 4.5);
        SetColor(cr, Hex(0x8A7A84));
        cairo_fill(cr);
        const double b = a + kPi / 6;
        Glow(cr, 80 * std::cos(b), 12 + 80 * std::sin(b), 9, WithAlpha(red, 0.45 + 0.45 * p.pulse));
    }
}

void SentinelHead(cairo_t* cr, const Sent& p)
{
    const Rgba red = Hex(pal::red);
    // Cooling fins along both flanks, sliding open for the beam.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 4; ++k) {
            const double y = -6 + k * 15, out = 9 * p.vents;
            RoundRect(cr, side > 0 ? 50 + out : -74 - out, y, 24, 9, 3);
            FillOutlined(cr, Mix(Hex(0x3A3036), Hex(0xFF7A30), 0.85 * p.vents), kLine, 2);
        }
    // The armoured head: a wedge of plates round the pivot, the sensor eye on its right.
    cairo_save(cr);
    cairo_translate(cr, 4, 14);
    cairo_scale(cr, 0.78, 0.78);
    cairo_move_to(cr, -30, -56);
    cairo_line_to(cr, 48, -56);
    cairo_curve_to(cr, 70, -50, 76, -20, 72, 20);
    cairo_curve_to(cr, 66, 58, 30, 70, 0, 70);
    cairo_curve_to(cr, -34, 70, -66, 56, -70, 24);
    cairo_line_to(cr, -30, -56);
    cairo_close_path(cr);
    FillRadial(cr, 10, -20, 110, Hex(0x8E7E88), Hex(0x2A1E24), kLine, kLw);
    for (int k = 0; k < 2; ++k) {
        cairo_move_to(cr, -40 + 6 * k, 8 + 22 * k);
        cairo_line_to(cr, 64 - 4 * k, 8 + 22 * k);
    }
    SetColor(cr, WithAlpha(kLine, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundRect(cr, 8, -50, 48, 40, 10);
    FillRadial(cr, 26, -36, 40, Hex(0x4A3E46), Hex(0x140C10), kLine, 2.5);
    Glow(cr, 32, -32, 24 + 8 * p.pulse, WithAlpha(red, 0.7 * p.eye));
    CirclePath(cr, 32, -32, 11);
    FillRadial(cr, 30, -34, 12, Mix(Hex(0x3A2A2A), {1, 0.9, 0.8, 1}, p.eye), Mix(Hex(0x2A1A1A), red, p.eye), kLine,
               2.5);
    CirclePath(cr, 4, 30, 18);
    FillRadial(cr, 4, 30, 18, Mix(Hex(0x5A1A14), Hex(0xFF6A40), 0.4 + 0.6 * p.pulse), Hex(0x2A0A08), kLine, 2.5);
    cairo_restore(cr);
    // The long barrel along the head's left side: breech housing behind the pivot, a slim tube
    // with charge coils, and the muzzle brake where the shots leave. Recoil slides it all back.
    cairo_save(cr);
    cairo_translate(cr, 0, 24 * p.recoil);
    RoundRect(cr, kMuzzleX - 16, -24, 32, 80, 8);
    FillLinear(cr, kMuzzleX - 16, 0, kMuzzleX + 16, 0, Hex(0x7A6C74), Hex(0x1E161A));
    RoundRect(cr, kMuzzleX - 16, -24, 32, 80, 8);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, kLw);
    cairo_stroke(cr);
    cairo_rectangle(cr, kMuzzleX - 9, kMuzzleY + 10, 18, 88);
    FillLinear(cr, kMuzzleX - 9, 0, kMuzzleX + 9, 0, Hex(0xB8A8B2), Hex(0x2A2026));
    cairo_rectangle(cr, kMuzzleX - 9, kMuzzleY + 10, 18, 88);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, kMuzzleX - 3, kMuzzleY + 14);
    cairo_line_to(cr, kMuzzleX - 3, -26);
    SetColor(cr, {1, 1, 1, 0.35});
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Charge coils light up from the breech toward the muzzle.
    for (int k = 0; k < 4; ++k) {
        const double y = -32 - k * 15, lit = Clamp01(p.charge * 4.4 - k);
        RoundRect(cr, kMuzzleX - 13, y - 3.5, 26, 7, 3);
        FillOutlined(cr, Mix(Hex(0x4A3E46), Hex(0xFF9A50), lit), kLine, 2);
        if (lit > 0)
            Glow(cr, kMuzzleX, y, 14 + 8 * lit, {1, 0.4, 0.15, 0.55 * lit});
    }
    RoundRect(cr, kMuzzleX - 14, kMuzzleY - 8, 28, 18, 4);
    FillLinear(cr, kMuzzleX - 14, 0, kMuzzleX + 14, 0, Hex(0x9A8A94), Hex(0x241A1E));
    RoundRect(cr, kMuzzleX - 14, kMuzzleY - 8, 28, 18, 4);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_rectangle(cr, kMuzzleX + side * 10 - 2, kMuzzleY - 4, 4, 9);
        SetColor(cr, kLine);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void SentinelCell(cairo_t* cr, const Sent& p)
{
    Rng jitter(p.seed * 13 + 1);
    cairo_save(cr);
    cairo_translate(cr, p.shake * jitter.Range(-6, 6), p.shake * jitter.Range(-6, 6));
    cairo_push_group(cr);
    SentinelBase(cr, p);
    cairo_save(cr);
    cairo_translate(cr, 0, 8 * p.kick);
    cairo_rotate(cr, p.sweep);
    SentinelHead(cr, p);
    cairo_restore(cr);
    cairo_pattern_t* fig = cairo_pop_group(cr);
    cairo_set_source(cr, fig);
    cairo_paint(cr);
    TintFigure(cr, fig, {1, 1, 1, 0.7 * p.flash});
    cairo_pattern_destroy(fig);

    // Effects in the head's frame, so they sit on the muzzle however the head turns.
    cairo_save(cr);
    cairo_translate(cr, 0, 8 * p.kick);
    cairo_rotate(cr, p.sweep);
    const double mx = kMuzzleX, my = kMuzzleY + 24 * p.recoil;
    if (p.steam > 0)
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k)
                Glow(cr, side * (104 + 22 * k), -6 + k * 16 - 10 * k * p.steam, 26 + 10 * k,
                     {0.85, 0.85, 0.9, 0.32 * p.steam});
    if (p.charge > 0) {
        Glow(cr, mx, my - 4, 18 + 52 * p.charge, {1, 0.3, 0.15, 0.75 * p.charge});
        Glow(cr, mx, my - 4, 7 + 16 * p.charge, {1, 0.95, 0.85, p.charge});
    }
    if (p.spiral > 0)
        for (int k = 0; k < 16; ++k) {
            const double t = std::fmod(k / 16.0 + p.seed * 0.045, 1.0);
            const double a = k * 2.4 + p.seed * 0.3, r = 150 * (1 - t);
            Glow(cr, mx + r * std::cos(a), my + 30 + r * std::sin(a) * 0.8, 7 + 4 * t,
                 {1, 0.5, 0.2, 0.8 * p.spiral * (0.3 + t)});
        }
    if (p.flare > 0) {
        Glow(cr, mx, my - 10, 110 * p.flare, {1, 0.5, 0.2, 0.8 * p.flare});
        StarSpikes(cr, mx, my - 10, 115 * p.flare, 10, 8, 0.2, {1, 0.9, 0.7, p.flare});
        Glow(cr, mx, my - 10, 42 * p.flare, {1, 1, 1, p.flare});
    }
    cairo_restore(cr);
    SparkBurst(cr, 10, -10, 150, 22, Hex(0xFFC060), p.seed + 162, p.sparks);
    if (p.smoke > 0) {
        Rng rng(1620);
        for (int k = 0; k < 11; ++k) {
            const double a = rng.Range(0, 2 * kPi), d = rng.Range(0, 70);
            Glow(cr, d * std::cos(a), d * std::sin(a), rng.Range(80, 125), {0.18, 0.17, 0.18, 0.8 * p.smoke});
        }
    }
    cairo_restore(cr);
}

Sent SentinelIdle(int i)
{
    Sent p;
    const double a = 2 * kPi * i / 61.0;
    p.sweep = 0.12 * std::sin(a);
    p.pulse = 0.5 + 0.5 * std::sin(2 * a);
    p.seed = i;
    return p;
}

Sent SentinelBolt(int i)
{
    Sent p = SentinelIdle(0);
    p.seed = i;
    if (i >= 100)
        return p;
    // Coils fill as the charge builds (0-50), the shot kicks the barrel back (51-53), it runs
    // forward again past its rest and settles (54-64), then cools (57-99).
    p.charge = i <= 51 ? Keyed(i, {{0, 0.1}, {50, 1}}) : Keyed(i, {{51, 0.6}, {60, 0}});
    p.recoil = Keyed(i, {{50, 0}, {52, 1}, {58, -0.15}, {64, 0}});
    p.kick = Keyed(i, {{50, 0}, {52, 1}, {60, 0}});
    p.flare = i >= 51 && i <= 56 ? Keyed(i, {{51, 0.75}, {53, 0.5}, {56, 0}}) : 0;
    p.shake = i >= 51 && i <= 55 ? 0.5 : 0;
    p.pulse = i <= 50 ? 0.5 + 0.5 * Smooth(i / 50.0) : Keyed(i, {{51, 1}, {99, 0.5}});
    p.steam = i >= 54 ? Keyed(i, {{54, 0}, {60, 0.5}, {90, 0}}) : 0;
    return p;
}

Sent SentinelBeam(int i)
{
    Sent p = SentinelIdle(0);
    p.seed = i;
    if (i >= 140)
        return p;
    // Vents open and energy spirals into the barrel (0-75); the beam's release drives the barrel
    // and the head hard back (76-80), they return with an overshoot (81-95); the vents steam and
    // close (91-139).
    p.vents = Keyed(i, {{0, 0}, {30, 1}, {110, 1}, {139, 0}});
    p.spiral = i <= 76 ? Keyed(i, {{10, 0}, {40, 1}, {74, 1}, {76, 0}}) : 0;
    p.charge = i <= 76 ? Keyed(i, {{0, 0}, {75, 1}}) : Keyed(i, {{76, 0.8}, {95, 0}});
    p.pulse = i <= 75 ? 0.5 + 0.5 * p.charge : Keyed(i, {{76, 1}, {139, 0.5}});
    p.flare = i >= 76 && i <= 90 ? Keyed(i, {{76, 1}, {80, 0.9}, {90, 0}}) : 0;
    p.recoil = Keyed(i, {{75, 0}, {78, 1.3}, {86, -0.2}, {95, 0}});
    p.kick = Keyed(i, {{75, 0}, {78, 1.5}, {88, -0.2}, {96, 0}});
    p.shake = i >= 76 && i <= 84 ? Keyed(i, {{76, 1}, {84, 0}}) : 0;
    p.steam = i >= 88 ? Keyed(i, {{88, 0}, {96, 1}, {139, 0}}) : 0;
    return p;
}

Sent SentinelHurt(int i)
{
    Sent p = SentinelIdle(0);
    p.seed = i;
    if (i >= 30)
        return p;
    if (i <= 18)
        p.sparks = 1 - i / 20.0, p.shake = 1 - i / 19.0, p.flash = i <= 2 ? 1 : 0;
    p.sweep = Keyed(i, {{0, 0}, {3, 0.2}, {8, -0.12}, {14, 0.05}, {20, 0}});
    p.kick = Keyed(i, {{0, 0}, {2, 1}, {10, 0}});
    p.eye = i <= 12 ? (i % 3 == 0 ? 0.2 : 1) : 1;
    if (i >= 16)
        p.smoke = i <= 26 ? Phase(i, 16, 21) : 1 - Phase(i, 26, 29);
    return p;
}

// ---------------------------------------------------------------- arena floor

// A small alphabet of angular runes, strokes in a unit box (-1 .. 1).
const double kRunes[][4][4] = {
    {{0, -1, 0, 1}, {0, -0.4, 0.8, -1}, {0, 0.2, 0.8, -0.4}, {0, 0, 0, 0}},
    {{-0.6, -1, -0.6, 1}, {-0.6, -1, 0.6, -0.2}, {0.6, -0.2, -0.6, 0.5}, {0, 0, 0, 0}},
    {{0, -1, 0, 1}, {-0.7, -0.5, 0.7, 0.5}, {0.7, -0.5, -0.7, 0.5}, {0, 0, 0, 0}},
    {{-0.7, 1, 0, -1}, {0, -1, 0.7, 1}, {-0.4, 0.2, 0.4, 0.2}, {0, 0, 0, 0}},
    {{-0.6, -1, -0.6, 1}, {0.6, -1, 0.6, 1}, {-0.6, -0.3, 0.6, 0.3}, {0, 0, 0, 0}},
    {{0, -1, 0, 1}, {0, -1, 0.7, -0.6}, {0.7, -0.6, 0, -0.2}, {0, 0.3, 0.7, 1}},
    {{-0.7, -1, 0.7, -1}, {0, -1, 0, 1}, {-0.7, 1, 0.7, 1}, {0, 0, 0, 0}},
    {{-0.7, -1, 0.7, 1}, {0.7, -1, -0.7, 1}, {-0.7, 0, 0.7, 0}, {0, 0, 0, 0}},
    {{0, -1, -0.7, 0}, {-0.7, 0, 0, 1}, {0, 1, 0.7, 0}, {0.7, 0, 0, -1}},
    {{0, -1, 0, 1}, {-0.7, -1, 0, -0.3}, {0.7, -1, 0, -0.3}, {0, 0, 0, 0}},
    {{-0.6, -1, -0.6, 1}, {-0.6, 1, 0.7, 1}, {-0.6, 0, 0.4, -0.6}, {0, 0, 0, 0}},
    {{0, -1, 0, 0.4}, {-0.7, 0.4, 0.7, 0.4}, {-0.7, 0.4, 0, 1}, {0.7, 0.4, 0, 1}},
};

void Rune(cairo_t* cr, int which, double size)
{
    for (const auto& s : kRunes[which % 12]) {
        if (s[0] == s[2] && s[1] == s[3])
            continue;
        cairo_move_to(cr, s[0] * size, s[1] * size);
        cairo_line_to(cr, s[2] * size, s[3] * size);
    }
}

}  // namespace

PAINTER(PaintWizardSheet)
{
    int count = slot.anims.empty() ? 0 : slot.anims[0].count;
    Wiz (*pose)(int) = WizardWalk;
    switch (slot.id) {
    case 139: pose = WizardFireball; break;
    case 141: pose = WizardHurt; break;
    case 142: pose = WizardWarpOut; break;
    case 143: pose = WizardWarpIn; break;
    case 144: pose = WizardLightning; break;
    case 146: pose = WizardEntrance; break;
    case 159: pose = WizardDeath; break;
    default: break;
    }
    SoftCells(cr, slot, w, h, count, [&](cairo_t* c, int i) { WizardCell(c, pose(i)); });
}

PAINTER(PaintSentinelSheet)
{
    int count = slot.anims.empty() ? 0 : slot.anims[0].count;
    Sent (*pose)(int) = SentinelIdle;
    if (slot.id == 160)
        pose = SentinelBolt;
    if (slot.id == 161)
        pose = SentinelBeam;
    if (slot.id == 162)
        pose = SentinelHurt;
    SoftCells(cr, slot, w, h, count, [&](cairo_t* c, int i) { SentinelCell(c, pose(i)); });
}

PAINTER(PaintArenaFloor)
{
    (void)slot;
    // World units: the floor covers 8000 x 4000 centred at (89, -141); the hall's middle, where the
    // great ring lies, is at (900, 700).
    const double k = w / 8000.0;
    cairo_save(cr);
    cairo_scale(cr, k, h / 4000.0);
    cairo_translate(cr, 4000, 2000);
    cairo_scale(cr, 1, -1);  // world y up
    cairo_translate(cr, -89, 141);
    // Dark metal plates, each a little different, with a bevel.
    Rng rng(216);
    const double plate = 250;
    for (double y = -2000 - 141; y < 2000 - 141; y += plate)
        for (double x = -4000 + 89; x < 4000 + 89; x += plate) {
            const Rgba base = Mix(Hex(0x1C1828), Hex(0x100C18), rng.Next());
            cairo_rectangle(cr, x, y, plate, plate);
            FillLinear(cr, x, y + plate, x + plate, y, Lighten(base, 0.05), Darken(base, 0.08));
            cairo_rectangle(cr, x + 4, y + 4, plate - 8, plate - 8);
            SetColor(cr, WithAlpha(Hex(0x3A3250), 0.5));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_rectangle(cr, x, y, plate, plate);
            SetColor(cr, Hex(0x06040A));
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
            for (double cx : {x + 20, x + plate - 20})
                for (double cy : {y + 20, y + plate - 20}) {
                    CirclePath(cr, cx, cy, 5);
                    SetColor(cr, Hex(0x4A4260));
                    cairo_fill(cr);
                }
        }
    cairo_translate(cr, 900, 700);
    const Rgba violet = Hex(pal::violet), light = Hex(pal::lightViolet);
    Glow(cr, 0, 0, 1300, WithAlpha(violet, 0.12));
    // Circuit traces running in from the walls and turning into glyphs at the ring.
    Rng traces(2160);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int t = 0; t < 36; ++t) {
        const double a = 2 * kPi * t / 36 + traces.Range(-0.05, 0.05);
        const double r0 = 720, r1 = traces.Range(880, 1500);
        double x = r0 * std::cos(a), y = r0 * std::sin(a);
        cairo_move_to(cr, x, y);
        const double x1 = r1 * std::cos(a), y1 = r1 * std::sin(a);
        if (traces.Next() < 0.5)
            cairo_line_to(cr, x1, y);
        else
            cairo_line_to(cr, x, y1);
        cairo_line_to(cr, x1, y1);
        SetColor(cr, WithAlpha(violet, 0.14));
        cairo_set_line_width(cr, 16);
        cairo_stroke_preserve(cr);
        SetColor(cr, WithAlpha(light, 0.35));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        CirclePath(cr, x1, y1, 12);
        SetColor(cr, WithAlpha(light, 0.45));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + kPi / 2);
        Rune(cr, t, 22);
        SetColor(cr, WithAlpha(light, 0.5));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The traces' glyphs ring the hall's middle; the rune circle itself is the decal under the wizard, so
    // the floor keeps only a faint etched ring round it and leaves the violet to him.
    CirclePath(cr, 0, 0, 640);
    SetColor(cr, WithAlpha(violet, 0.2));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_translate(cr, -900, -700);
    // Cracks in the plates toward the edges.
    for (int c = 0; c < 60; ++c) {
        double x = rng.Range(-3900, 4000), y = rng.Range(-2100, 1800);
        if (std::fabs(x - 900) < 900 && std::fabs(y - 700) < 900)
            continue;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 5; ++s) {
            x += rng.Range(-110, 110);
            y += rng.Range(-110, 110);
            cairo_line_to(cr, x, y);
        }
        SetColor(cr, {0, 0, 0, 0.75});
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Fading to darkness beyond the hall.
    cairo_save(cr);
    const double hx = (900 - 89 + 4000) * k, hy = (2000 - (700 + 141)) * h / 4000.0;
    cairo_pattern_t* g = cairo_pattern_create_radial(hx, hy, 1000 * k, hx, hy, 2900 * k);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.95);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

PAINTER(PaintWizardFireball)
{
    (void)slot, (void)h;
    const double cx = w / 2.0, s = w / 200.0;
    Rng rng(154);
    for (int k = 0; k < 10; ++k) {
        double y = 90 * s + k * 18 * s, r = (50 - k * 4) * s;
        Glow(cr, cx + rng.Range(-14, 14) * s, y, r, {1, 0.45 + 0.03 * k, 0.1, 0.7 - 0.06 * k});
    }
    Glow(cr, cx, 80 * s, 70 * s, {1, 0.5, 0.15, 0.9});
    Glow(cr, cx, 80 * s, 42 * s, {1, 0.9, 0.6, 1});
    Glow(cr, cx, 80 * s, 22 * s, {0.85, 0.6, 1, 1});
    for (int k = 0; k < 12; ++k)
        Glow(cr, cx + rng.Range(-40, 40) * s, rng.Range(120, 280) * s, rng.Range(3, 6) * s, {1, 0.8, 0.4, 0.9});
}

PAINTER(PaintChargedBeam)
{
    (void)slot;
    const double cy = h / 2.0;
    for (int k = 0; k < 3; ++k) {
        const double hw = h * (0.34 - k * 0.1);
        cairo_move_to(cr, 0, cy);
        cairo_line_to(cr, w - h * 0.3, cy - hw);
        cairo_curve_to(cr, w, cy - hw, w, cy + hw, w - h * 0.3, cy + hw);
        cairo_close_path(cr);
        const Rgba c = k == 0 ? Rgba{1, 0.3, 0.1, 0.6} : k == 1 ? Rgba{1, 0.6, 0.2, 0.85} : Rgba{1, 1, 0.95, 1};
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, c.a * 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, c.a);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    Glow(cr, w - h * 0.3, cy, h * 0.3, {1, 1, 1, 0.9});
}
