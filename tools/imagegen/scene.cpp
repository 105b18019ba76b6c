/*
 * Paints the building blocks of illustrated scenes: skies, buildings, rooms, figures, and the text
 * laid over them. Backdrops and text work directly in a scene 1600 units wide and 900 high with y
 * growing downward, while the figures switch to their own 100-unit system through BeginFigure and
 * undo it at the end. Each call paints over what is already there, so a scene is built from back
 * to front, with the darkening and the text late. Random detail comes from a generator created
 * inside each call, so no call disturbs the pattern of another.
 */
#include "scene.h"

#include "rig.h"

namespace {
const Rgba kLine = Hex(pal::outline);

// Figures are drawn 100 units tall with their feet at the origin; this places and sizes one.
// The caller restores the context when done.
void BeginFigure(cairo_t* cr, double x, double y, double hgt, int facing)
{
    // The save here is paired with a cairo_restore in each figure, on every way out. Moving before
    // scaling keeps x and y in the caller's units. Only the horizontal scale takes the sign of
    // facing, so -1 mirrors the figure, and 0 would give cairo a matrix it cannot invert. Line
    // widths scale too: at hgt 300 a 1.6 outline comes out 4.8 wide.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, hgt / 100.0 * facing, hgt / 100.0);
}
}  // namespace

// Covers the whole scene, so with opaque colours it has to be painted before everything else.
void SkyGradient(cairo_t* cr, Rgba top, Rgba bottom)
{
    cairo_rectangle(cr, 0, 0, 1600, 900);
    FillLinear(cr, 0, 0, 0, 900, top, bottom);
}

// Needs maxY above 0, because it divides by it. Stars dim toward the horizon: at y = maxY the
// alpha is 0.4 of what the same star would have at the top.
void Stars(cairo_t* cr, uint64_t seed, int count, double maxY)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The order of the random draws is part of the picture. An extra draw in this loop would
        // shift all the stars after it.
        double x = rng.Range(0, 1600), y = rng.Range(0, maxY), r = rng.Range(0.6, 2.0);
        double a = rng.Range(0.3, 1.0) * (1 - y / maxY * 0.6);
        CirclePath(cr, x, y, r);
        SetColor(cr, {0.9, 0.93, 1, a});
        cairo_fill(cr);
        if (r > 1.7)
            Glow(cr, x, y, r * 4, {0.7, 0.8, 1, a * 0.4});
    }
}

// Works in a space where the scene centre is the origin and the edges lie at distance 1, so the
// round gradient becomes an ellipse that fits the frame. Inside 0.4 nothing is darkened. The
// middle of an edge gets (1 - 0.4) / 1.05 = 57 percent of strength, and a corner, at distance
// 1.41, about 97 percent. It darkens only what has been painted before it.
void Vignette(cairo_t* cr, double strength)
{
    cairo_save(cr);
    cairo_scale(cr, 800, 450);
    cairo_translate(cr, 1, 1);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0.4, 0, 0, 1.45);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, strength);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void LightShafts(cairo_t* cr, double x, double y, double spread, double len, Rgba c, int count, uint64_t seed)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // With y growing downward, kPi / 2 points straight down, and spread is the largest tilt to
        // either side in radians. wdt is half the opening angle of a shaft: 0.05 at len 600 makes
        // the far end about 60 wide.
        double a = kPi / 2 + rng.Range(-spread, spread), wdt = rng.Range(0.02, 0.06);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len * std::cos(a - wdt), y + len * std::sin(a - wdt));
        cairo_line_to(cr, x + len * std::cos(a + wdt), y + len * std::sin(a + wdt));
        cairo_close_path(cr);
        // The gradient is centred on the apex and runs out at len, where the triangle ends, so the
        // far edge of a shaft does not show.
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, len);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a * rng.Range(0.5, 1));
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

// The generator is seeded from the position, so a rift keeps its outline when only b changes. At
// (800, 400) the seed is 6000. The wide glows go under the lens and the white core goes over it,
// and b scales the alpha of all of them.
void Rift(cairo_t* cr, double cx, double cy, double rx, double ry, double b)
{
    GlowEllipse(cr, cx, cy, rx * 3.2, ry * 2.6, {0.55, 0.24, 1, 0.35 * b});
    GlowEllipse(cr, cx, cy, rx * 1.8, ry * 1.5, {0.78, 0.5, 1, 0.5 * b});
    // A jagged lens.
    Rng rng(static_cast<uint64_t>(cx * 7 + cy));
    // Clearing the path leaves no current point, so the first cairo_line_to below acts as a move.
    // Without this the lens would be joined to whatever path was left before.
    cairo_new_path(cr);
    const int n = 14;
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n, x = cx - rx + 2 * rx * t;
        // The sine is zero at both ends, so the upper edge, drawn left to right, and the lower
        // edge, drawn back from right to left, meet in points at cx - rx and cx + rx. The random
        // factor of 0.7 to 1.1 makes the rim jagged in between.
        double yy = cy - ry * std::sin(kPi * t) * rng.Range(0.7, 1.1);
        cairo_line_to(cr, x + rng.Range(-rx * 0.05, rx * 0.05), yy);
    }
    for (int i = n; i >= 0; --i) {
        double t = static_cast<double>(i) / n, x = cx - rx + 2 * rx * t;
        double yy = cy + ry * std::sin(kPi * t) * rng.Range(0.7, 1.1);
        cairo_line_to(cr, x + rng.Range(-rx * 0.05, rx * 0.05), yy);
    }
    cairo_close_path(cr);
    FillRadial(cr, cx, cy, std::max(rx, ry), {1, 0.95, 1, b}, {0.55, 0.2, 0.95, b}, {0.8, 0.6, 1, b}, 2);
    GlowEllipse(cr, cx, cy, rx * 0.6, ry * 0.5, {1, 1, 1, 0.8 * b});
}

// All offsets are multiplied by s, with baseY as the foot of the towers. The hill goes first, then
// the wall, then the towers that cover it, and the gate last. windows is an alpha: 0 leaves the
// castle dark and 1 lights it fully.
void Castle(cairo_t* cr, double cx, double baseY, double s, Rgba body, double windows)
{
    // Hill.
    cairo_move_to(cr, cx - 700 * s, baseY + 200 * s);
    cairo_curve_to(cr, cx - 300 * s, baseY - 40 * s, cx + 300 * s, baseY - 40 * s, cx + 700 * s, baseY + 200 * s);
    cairo_close_path(cr);
    SetColor(cr, Darken(body, 0.3));
    cairo_fill(cr);
    struct Tower {
        double x, w, h;
    };
    // Offset of the tower's middle from cx, width and height, all before scaling. The windows
    // reach 150 below a tower's top, so a tower much shorter than that would have them hanging
    // under its foot.
    const Tower towers[] = {{-170, 60, 250}, {-90, 50, 190}, {0, 80, 330}, {95, 55, 210}, {175, 60, 260}};
    // Curtain wall.
    cairo_rectangle(cr, cx - 190 * s, baseY - 130 * s, 380 * s, 140 * s);
    SetColor(cr, body);
    cairo_fill(cr);
    // Sixteen merlons, 13 wide with gaps of 11. They reach from 146 down to 128 above the base and
    // so overlap the wall top at 130, which avoids a seam. They reuse the wall colour still set as
    // the source.
    for (double x = -190; x < 190; x += 24) {
        cairo_rectangle(cr, cx + x * s, baseY - 146 * s, 13 * s, 18 * s);
        cairo_fill(cr);
    }
    for (const Tower& t : towers) {
        double x0 = cx + (t.x - t.w / 2) * s, top = baseY - t.h * s;
        cairo_rectangle(cr, x0, top, t.w * s, t.h * s);
        // The colour has to be set again for each tower, because the windows of the previous one
        // changed the source.
        SetColor(cr, body);
        cairo_fill(cr);
        cairo_move_to(cr, x0 - 8 * s, top);
        cairo_line_to(cr, x0 + t.w * s / 2, top - t.w * 1.1 * s);
        cairo_line_to(cr, x0 + t.w * s + 8 * s, top);
        cairo_close_path(cr);
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k) {
            double wy = top + (30 + k * 50) * s, wx = x0 + t.w * s / 2;
            RoundRect(cr, wx - 6 * s, wy, 12 * s, 20 * s, 6 * s);
            SetColor(cr, {1, 0.75, 0.35, windows});
            cairo_fill(cr);
            Glow(cr, wx, wy + 10 * s, 22 * s, {1, 0.65, 0.25, 0.35 * windows});
        }
    }
    RoundRect(cr, cx - 22 * s, baseY - 60 * s, 44 * s, 60 * s, 20 * s);
    SetColor(cr, {1, 0.7, 0.3, 0.8 * windows});
    cairo_fill(cr);
}

void Skyline(cairo_t* cr, double baseY, uint64_t seed, Rgba body, Rgba neon)
{
    Rng rng(seed);
    double x = -20;
    // Buildings are added until they pass the right edge. Each step is at least 64 wide, so the
    // loop ends, and starting at -20 hides the left side of the first one. Every body runs on to
    // 400 below baseY, so no gap opens under the skyline as long as the ground covers what lies
    // lower.
    while (x < 1620) {
        double w = rng.Range(60, 170), h = rng.Range(120, 420);
        cairo_rectangle(cr, x, baseY - h, w, h + 400);
        FillLinear(cr, 0, baseY - h, 0, baseY + 200, Lighten(body, 0.12), body);
        // Glass bands and neon strips.
        for (double y = baseY - h + 20; y < baseY; y += rng.Range(26, 44)) {
            cairo_rectangle(cr, x + 8, y, w - 16, 3);
            SetColor(cr, WithAlpha(neon, rng.Range(0.2, 0.7)));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, x, baseY - h, w, 4);
        SetColor(cr, WithAlpha(neon, 0.9));
        cairo_fill(cr);
        GlowEllipse(cr, x + w / 2, baseY - h, w * 0.7, 18, WithAlpha(neon, 0.3));
        x += w + rng.Range(4, 30);
    }
}

// depth sets the size of the end wall, so a larger value makes the corridor look shorter: 1 gives
// 240 by 150. The four sides join the frame corners to that wall, which therefore has to lie
// inside the frame.
void Corridor(cairo_t* cr, double vx, double vy, Rgba wall, Rgba neon, double depth)
{
    // Back wall, floor, ceiling and sides as quads toward the vanishing point.
    const double bw = 240 * depth, bh = 150 * depth;
    const double bx0 = vx - bw / 2, bx1 = vx + bw / 2, by0 = vy - bh / 2, by1 = vy + bh / 2;
    // The points (gx0, gy0) and (gx1, gy1) are the near and far ends of the shading: colour a sits
    // at the frame and b at the end wall.
    auto quad = [&](double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, Rgba a,
                    Rgba b, double gx0, double gy0, double gx1, double gy1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_close_path(cr);
        FillLinear(cr, gx0, gy0, gx1, gy1, a, b);
    };
    quad(0, 900, 1600, 900, bx1, by1, bx0, by1, Lighten(wall, 0.15), Darken(wall, 0.6), 0, 900, 0, by1);
    quad(0, 0, 1600, 0, bx1, by0, bx0, by0, Darken(wall, 0.3), Darken(wall, 0.7), 0, 0, 0, by0);
    quad(0, 0, bx0, by0, bx0, by1, 0, 900, wall, Darken(wall, 0.6), 0, 0, bx0, 0);
    quad(1600, 0, bx1, by0, bx1, by1, 1600, 900, wall, Darken(wall, 0.6), 1600, 0, bx1, 0);
    cairo_rectangle(cr, bx0, by0, bw, bh);
    SetColor(cr, Darken(wall, 0.75));
    cairo_fill(cr);
    GlowEllipse(cr, vx, vy, bw, bh, WithAlpha(neon, 0.25));
    // Neon strips along the edges and panel seams.
    const double edges[][4] = {{0, 0, bx0, by0}, {1600, 0, bx1, by0}, {0, 900, bx0, by1}, {1600, 900, bx1, by1}};
    // The same path is stroked twice, first wide and faint as a halo, then thin and bright. The
    // preserving stroke keeps the path for the second one.
    for (auto& e : edges) {
        cairo_move_to(cr, e[0], e[1]);
        cairo_line_to(cr, e[2], e[3]);
        SetColor(cr, WithAlpha(neon, 0.25));
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        SetColor(cr, WithAlpha(Lighten(neon, 0.4), 0.9));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    for (int k = 1; k < 7; ++k) {
        // Each seam covers 30 percent of the distance still left to the end wall, so the seams
        // crowd together with depth and never reach it. With bx0 at 680 the left sides lie at 204,
        // then 347, and the sixth at 600.
        double t = 1 - std::pow(0.7, k);
        double x0 = t * bx0, x1 = 1600 + t * (bx1 - 1600), y0 = t * by0, y1 = 900 + t * (by1 - 900);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        SetColor(cr, WithAlpha(neon, 0.18));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void FloorPlane(cairo_t* cr, double y, double vx, Rgba near, Rgba far, Rgba lines)
{
    cairo_rectangle(cr, 0, y, 1600, 900 - y);
    FillLinear(cr, 0, y, 0, 900, far, near);
    // The lines are 12 apart at the horizon and 260 apart at the bottom, so they aim at a point
    // slightly above y, about 15 units for y = 600.
    for (int k = -12; k <= 12; ++k) {
        cairo_move_to(cr, vx + k * 12, y);
        cairo_line_to(cr, vx + k * 260, 900);
    }
    for (int k = 1; k < 8; ++k) {
        // The exponent packs the cross lines toward the horizon. For y = 600 the first lies at
        // about 607, the fourth at 686 and the seventh at 836.
        double yy = y + (900 - y) * std::pow(k / 8.0, 1.8);
        cairo_move_to(cr, 0, yy);
        cairo_line_to(cr, 1600, yy);
    }
    // All lines are stroked as one path, so a translucent colour does not get darker where they
    // cross.
    SetColor(cr, lines);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// ---- figures ----

void Knight(cairo_t* cr, double x, double y, double hgt, int facing, KnightPose pose)
{
    BeginFigure(cr, x, y, hgt, facing);
    const double lw = 1.6;
    const bool kneel = pose == KnightPose::Kneel, back = pose == KnightPose::Back;
    // Only kneeling has a drop. The head and shoulders sink by all 22 units, the waist by part of
    // it and the feet not at all, so the torso shortens while the figure stays on the ground.
    const double drop = kneel ? 22 : 0;
    GlowEllipse(cr, 0, 0, 34, 5, {0, 0, 0, 0.5});
    // Cape.
    cairo_move_to(cr, -6, -78 + drop);
    // The top of the cape follows the shoulders and its hem stays near the floor. Seen from the
    // back it spreads to both sides instead of trailing behind.
    cairo_curve_to(cr, -20, -55 + drop, -26, -20, back ? -30 : -34, -2);
    cairo_line_to(cr, back ? 30 : -4, -2);
    cairo_curve_to(cr, back ? 24 : -2, -40, 6, -60 + drop, 6, -78 + drop);
    cairo_close_path(cr);
    FillLinear(cr, 0, -80, 0, 0, Hex(0x2C5EE0), Hex(0x0E2470));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, lw);
    cairo_move_to(cr, -6, -78 + drop);
    cairo_stroke(cr);
    // Legs.
    if (kneel) {
        RoundRect(cr, -2, -28, 26, 9, 4);  // thigh forward
        RoundRect(cr, 16, -26, 8, 26, 4);  // shin down
        RoundRect(cr, -12, -24, 9, 24, 4);
        RoundRect(cr, -22, -8, 18, 8, 3);  // knee on the ground, shin back
    } else {
        RoundRect(cr, -10, -44, 9, 44, 4);
        RoundRect(cr, 2, -44, 9, 44, 4);
    }
    FillOutlined(cr, Hex(0x8A94A6), kLine, lw);
    // Torso and tabard.
    cairo_move_to(cr, -12, -78 + drop);
    cairo_line_to(cr, 12, -78 + drop);
    cairo_line_to(cr, 14, -40 + drop * 0.5);
    cairo_line_to(cr, -14, -40 + drop * 0.5);
    cairo_close_path(cr);
    FillLinear(cr, 0, -78, 0, -40, Hex(0x3A72E8), Hex(0x163A90));
    cairo_move_to(cr, -12, -78 + drop);
    cairo_line_to(cr, 12, -78 + drop);
    cairo_line_to(cr, 14, -40 + drop * 0.5);
    cairo_line_to(cr, -14, -40 + drop * 0.5);
    cairo_close_path(cr);
    SetColor(cr, Hex(pal::gold));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_rectangle(cr, -13, -52 + drop * 0.6, 26, 3);
    SetColor(cr, Hex(pal::gold));
    cairo_fill(cr);
    // Head and helmet with the plume.
    const double hy = -88 + drop;
    // The plume trails toward -x, the back of the figure, and is drawn before the helmet so that
    // its root is hidden.
    cairo_move_to(cr, -2, hy - 8);
    cairo_curve_to(cr, -12, hy - 16, -22, hy - 8, -24, hy + 4);
    SetColor(cr, Hex(0x3E78FF));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    CirclePath(cr, 0, hy, 9);
    FillRadial(cr, -3, hy - 4, 12, Hex(0xF0F4F8), Hex(0x7A8494), kLine, lw);
    if (!back) {
        cairo_rectangle(cr, 2, hy - 1, 8, 2.4);
        SetColor(cr, Hex(0x0A0E16));
        cairo_fill(cr);
    }
    // Pauldron.
    CirclePath(cr, 0, -76 + drop, 7);
    FillRadial(cr, -2, -79 + drop, 9, Hex(0xE8ECF2), Hex(0x6A7484), kLine, lw);
    // Arms, sword and shield by pose.
    auto sword = [&](double hx, double hy2, double angle, double len) {
        cairo_save(cr);
        cairo_translate(cr, hx, hy2);
        cairo_rotate(cr, angle);
        Glow(cr, len * 0.6, 0, len * 0.5, {0.6, 0.9, 1, 0.25});
        SwordShape(cr, len, 3.4, Hex(0xDDE6F0), 0.8);
        cairo_restore(cr);
    };
    auto shield = [&](double sx, double sy, double scale) {
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        cairo_scale(cr, scale, scale);
        cairo_move_to(cr, 0, -14);
        cairo_curve_to(cr, 10, -14, 11, -8, 11, -4);
        cairo_curve_to(cr, 11, 6, 5, 12, 0, 17);
        cairo_curve_to(cr, -5, 12, -11, 6, -11, -4);
        cairo_curve_to(cr, -11, -8, -10, -14, 0, -14);
        cairo_close_path(cr);
        FillLinear(cr, 0, -14, 0, 17, Hex(0x3A72E8), Hex(0x102A70));
        cairo_move_to(cr, 0, -14);
        cairo_curve_to(cr, 10, -14, 11, -8, 11, -4);
        cairo_curve_to(cr, 11, 6, 5, 12, 0, 17);
        cairo_curve_to(cr, -5, 12, -11, 6, -11, -4);
        cairo_curve_to(cr, -11, -8, -10, -14, 0, -14);
        cairo_close_path(cr);
        SetColor(cr, Hex(pal::gold));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_rectangle(cr, -1.2, -9, 2.4, 20);
        cairo_rectangle(cr, -6, -3, 12, 2.4);
        SetColor(cr, Hex(pal::gold));
        cairo_fill(cr);
        cairo_restore(cr);
    };
    // A dark stroke 7.5 wide under a light one 5 wide leaves an outline of 1.25 on each side. The
    // arm is drawn before the sword, so the grip lies over the hand.
    auto arm = [&](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 7.5);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0x9AA4B4));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    };
    // The order of calls within a case decides what lies in front. Cases that leave out drop can
    // do so because it is 0 for them.
    switch (pose) {
    case KnightPose::SwordRaised:
        arm(0, -74 + drop, 10, -100 + drop);
        // The tip ends about 151 units above the feet, so this pose needs room for half a figure
        // above hgt.
        sword(10, -100 + drop, -1.35, 52);
        shield(14, -58, 1.1);
        break;
    case KnightPose::ShieldUp:
        // The enlarged shield goes first here, so the arm and the sword stay visible in front of
        // it.
        shield(18, -70, 1.6);
        arm(0, -74, -10, -56);
        sword(-10, -56, 2.3, 46);
        break;
    case KnightPose::Kneel:
        arm(0, -74 + drop, 16, -40);
        // From a hand at height 40, the 46-long blade reaches about 6 units below the foot line,
        // as if planted in the ground.
        sword(16, -40, 1.45, 46);
        shield(-14, -30, 1.0);
        break;
    case KnightPose::Fire:
        arm(0, -74, 30, -74);
        Glow(cr, 34, -74, 10, Hex(pal::cyan, 0.9));
        shield(-8, -56, 1.0);
        break;
    case KnightPose::Slash:
        arm(0, -74, 22, -64);
        sword(22, -64, -0.2, 52);
        // The sweep runs from -1.6 to 0.3, so it is brightest at the low end, just past the blade.
        BladeTrail(cr, 10, -70, 30, 66, -1.6, 0.3, {0.7, 0.95, 1, 0.7});
        shield(-8, -58, 1.0);
        break;
    case KnightPose::Back: sword(12, -40, -1.2, 48); break;
    // A pose without its own case gets this resting stance, with the sword tip just above the
    // floor.
    default:
        arm(0, -74, 6, -46);
        sword(6, -46, 1.3, 46);
        shield(12, -58, 1.1);
        break;
    }
    cairo_restore(cr);
}

// armsUp runs from 0 to 1 and lifts the hand from (14, -64) to (20, -94), and the staff and its
// orb follow because they are placed from the hand. glowAmt fades the aura behind the figure down
// to nothing at 0, but the orb keeps a glow of radius 18, growing to 38 at 1.
void Wizard(cairo_t* cr, double x, double y, double hgt, int facing, double armsUp, double glowAmt)
{
    BeginFigure(cr, x, y, hgt, facing);
    const double lw = 1.6;
    GlowEllipse(cr, 0, -50, 90, 90, {0.55, 0.24, 1, 0.35 * glowAmt});
    // Robe.
    cairo_move_to(cr, -8, -74);
    cairo_curve_to(cr, -18, -50, -28, -20, -34, 0);
    cairo_curve_to(cr, -10, 4, 10, 4, 30, 0);
    cairo_curve_to(cr, 22, -20, 14, -50, 8, -74);
    cairo_close_path(cr);
    FillRadial(cr, -4, -60, 80, Hex(0x9A50FF), Hex(0x2A0A50), kLine, lw);
    // Beard.
    cairo_move_to(cr, -2, -78);
    cairo_curve_to(cr, 8, -70, 10, -60, 6, -48);
    cairo_curve_to(cr, 2, -56, -2, -66, -6, -74);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0xC8CCD4), kLine, lw * 0.7);
    // Face and hat.
    CirclePath(cr, 1, -80, 6);
    FillOutlined(cr, Hex(0xD8B89A), kLine, lw * 0.7);
    CirclePath(cr, 4, -81, 1.2);
    SetColor(cr, {0.9, 0.7, 1, 1});
    cairo_fill(cr);
    EllipsePath(cr, 0, -86, 20, 4);
    FillOutlined(cr, Hex(0x4A1A8A), kLine, lw);
    cairo_move_to(cr, -11, -87);
    cairo_curve_to(cr, -6, -100, -6, -112, -16, -124);
    cairo_curve_to(cr, -2, -114, 4, -102, 11, -87);
    cairo_close_path(cr);
    FillLinear(cr, 0, -124, 0, -86, Hex(0x6A2AB8), Hex(0x3A0F6B));
    // Staff arm.
    const double ax = 14 + 6 * armsUp, ay = -64 - 30 * armsUp;
    cairo_move_to(cr, 4, -70);
    cairo_line_to(cr, ax, ay);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0x7A3AD8));
    cairo_set_line_width(cr, 4.5);
    cairo_stroke(cr);
    cairo_move_to(cr, ax + 2, ay + 46 - 10 * armsUp);
    cairo_line_to(cr, ax - 2, ay - 24);
    SetColor(cr, Hex(0x5A3A22));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Glow(cr, ax - 2, ay - 28, 18 + 20 * glowAmt, {0.75, 0.45, 1, 0.8});
    CirclePath(cr, ax - 2, ay - 28, 5);
    FillRadial(cr, ax - 3, ay - 30, 6, {1, 1, 1, 1}, Hex(pal::lightViolet), kLine, 0.8);
    cairo_restore(cr);
}

// There is no facing, as the droid looks at the viewer. The arms are painted before the body,
// which covers their inner ends.
void Droid(cairo_t* cr, double x, double y, double hgt, double eye)
{
    BeginFigure(cr, x, y, hgt, 1);
    GlowEllipse(cr, 0, 0, 40, 6, {0, 0, 0, 0.5});
    for (int side = -1; side <= 1; side += 2) {
        RoundRect(cr, side * 18 - 7, -34, 14, 34, 5);
        FillOutlined(cr, Hex(0x3A4252), kLine, 1.6);
    }
    RoundRect(cr, -40, -70, 12, 30, 5);
    RoundRect(cr, 28, -72, 12, 34, 5);
    FillOutlined(cr, Hex(0x5A6476), kLine, 1.6);
    EllipsePath(cr, 0, -62, 32, 34);
    FillRadial(cr, -10, -76, 50, Hex(0xC8D0DC), Hex(0x3A4454), kLine, 1.6);
    RoundRect(cr, -22, -74, 44, 9, 4);
    SetColor(cr, Hex(0x160A0E));
    cairo_fill(cr);
    RoundRect(cr, -19, -72, 38, 5, 2.5);
    // At eye 0 the slit still shows at 30 percent while its halo is gone. At eye 1 the slit is
    // solid and the halo measures 60 by 24 at half alpha.
    SetColor(cr, WithAlpha(Hex(pal::red), 0.3 + 0.7 * eye));
    cairo_fill(cr);
    GlowEllipse(cr, 0, -70, 40 * (0.5 + eye), 16 * (0.5 + eye), WithAlpha(Hex(pal::red), 0.5 * eye));
    cairo_restore(cr);
}

void Guard(cairo_t* cr, double x, double y, double hgt, int facing, bool castleGuard)
{
    BeginFigure(cr, x, y, hgt, facing);
    GlowEllipse(cr, 0, 0, 30, 5, {0, 0, 0, 0.5});
    RoundRect(cr, -10, -46, 9, 46, 4);
    RoundRect(cr, 2, -46, 9, 46, 4);
    FillOutlined(cr, Hex(0x3A4250), kLine, 1.6);
    RoundRect(cr, -15, -82, 30, 40, 8);
    FillLinear(cr, 0, -82, 0, -42, Hex(0x8A94A4), Hex(0x2E3440));
    CirclePath(cr, 0, -90, 9);
    FillRadial(cr, -3, -94, 12, Hex(0x6A7484), Hex(0x1A1E26), kLine, 1.6);
    cairo_rectangle(cr, 1, -93, 9, 3);
    SetColor(cr, castleGuard ? Hex(pal::gold) : Hex(pal::red));
    cairo_fill(cr);
    // This branch returns early and so needs its own cairo_restore. The halberd reaches 124 units
    // up, above the nominal height of the figure.
    if (castleGuard) {  // a halberd instead of a rifle
        cairo_move_to(cr, 14, -2);
        cairo_line_to(cr, 14, -124);
        SetColor(cr, Hex(0x5A3A22));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 14, -124);
        cairo_line_to(cr, 26, -112);
        cairo_line_to(cr, 14, -104);
        cairo_close_path(cr);
        FillOutlined(cr, Hex(0xC8D0DA), kLine, 1);
        cairo_restore(cr);
        return;
    }
    RoundRect(cr, 0, -70, 44, 7, 2);
    FillOutlined(cr, Hex(0x20242C), kLine, 1.4);
    CirclePath(cr, 44, -66.5, 2.5);
    SetColor(cr, Hex(pal::red));
    cairo_fill(cr);
    cairo_restore(cr);
}

// charge from 0 to 1 widens the core's glow from 20 to 70 units and raises its alpha from 0.5 to
// 1. The glow is painted after the dome and the barrel, so it lights both, and the core itself
// goes on top. The base is 160 units wide, more than the height that hgt sets.
void Sentinel(cairo_t* cr, double x, double y, double hgt, double charge)
{
    BeginFigure(cr, x, y, hgt, 1);
    EllipsePath(cr, 0, 0, 80, 16);
    FillRadial(cr, 0, -4, 80, Hex(0x3A2A30), Hex(0x100A0C), kLine, 1.6);
    cairo_move_to(cr, -50, -4);
    cairo_line_to(cr, -34, -50);
    cairo_line_to(cr, 34, -50);
    cairo_line_to(cr, 50, -4);
    cairo_close_path(cr);
    FillLinear(cr, 0, -50, 0, 0, Hex(0x5A4A54), Hex(0x1C1418));
    EllipsePath(cr, 0, -66, 40, 26);
    FillRadial(cr, -10, -76, 50, Hex(0x7A6A74), Hex(0x241820), kLine, 1.6);
    RoundRect(cr, -10, -106, 20, 36, 4);
    FillOutlined(cr, Hex(0x30242A), kLine, 1.4);
    Glow(cr, 0, -66, 20 + 50 * charge, {1, 0.25, 0.15, 0.5 + 0.5 * charge});
    CirclePath(cr, 0, -66, 9);
    FillRadial(cr, 0, -66, 9, {1, 0.9, 0.8, 1}, Hex(pal::red), kLine, 1);
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, side * 24 - 4, -36 + k * 9, 8, 3);
            SetColor(cr, WithAlpha(Hex(pal::orange), 0.7));
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// size is half the height of the gem: 40 makes it 80 high and 44 wide. It draws in the caller's
// units without changing the transform. The wide warm glow lies under the smaller, stronger one,
// and the spikes come last so that they cross the gem.
void Relic(cairo_t* cr, double x, double y, double size)
{
    Glow(cr, x, y, size * 2.4, {1, 0.85, 0.5, 0.5});
    Glow(cr, x, y, size * 1.2, {0.7, 0.95, 1, 0.8});
    cairo_move_to(cr, x, y - size);
    cairo_line_to(cr, x + size * 0.55, y);
    cairo_line_to(cr, x, y + size);
    cairo_line_to(cr, x - size * 0.55, y);
    cairo_close_path(cr);
    FillRadial(cr, x - size * 0.2, y - size * 0.3, size * 1.2, {1, 1, 1, 1}, Hex(pal::cyan), Hex(pal::gold),
               size * 0.1);
    StarSpikes(cr, x, y, size * 2, size * 0.08, 4, 0, {1, 1, 1, 0.9});
}

void Caption(cairo_t* cr, const std::string& text)
{
    cairo_rectangle(cr, 0, 700, 1600, 170);
    // The band is transparent at 700 and 870 and evenly dark from about 760 to 810, so it has no
    // hard edge and the text at 785 sits in its middle.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 700, 0, 870);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 0.01, 0.01, 0.03, 0.65);
    cairo_pattern_add_color_stop_rgba(g, 0.65, 0.01, 0.01, 0.03, 0.65);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    TextStyle st{Font::Serif, 44, Hex(0xEDE6D8), kLine, 1.5, {0, 0, 0, 0}, 0, 0.04};
    // The limit of 1400 leaves 100 units free on each side of the scene.
    st = FitText(cr, text, st, 1400);
    DrawText(cr, text, 800, 785, st);
}

void ScreenTitle(cairo_t* cr, const std::string& text, double y, double size, Rgba glowColour)
{
    // Outline and glow are derived from the requested size before the text is fitted: size 100
    // asks for an outline of 3 and a glow of 18.
    TextStyle st{Font::SerifBold, size, Hex(0xF0F2F6), kLine, size * 0.03, glowColour, size * 0.18, 0.06};
    st = FitText(cr, text, st, 1450);
    DrawText(cr, text, 800, y, st);
}
