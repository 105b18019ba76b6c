// Projectiles, slashes, particles and the one-shot effect sheets.
#include <algorithm>
#include <utility>
#include <vector>

#include "painters.h"
#include "rig.h"

namespace {

// An energy bolt pointing up: glow, tail toward the bottom, white-hot core.
void Bolt(cairo_t* cr, int w, int h, Rgba body, Rgba core)
{
    // The shape is laid out for a width of 128 units and scaled by s, so it runs from 10 * s to
    // 118 * s down the picture. The height only places the first glow, so a picture much shorter
    // than it is wide would cut off the tail.
    const double cx = w / 2.0, s = w / 128.0;
    GlowEllipse(cr, cx, h * 0.5, 34 * s, 60 * s, WithAlpha(body, 0.55));
    cairo_move_to(cr, cx, 10 * s);
    cairo_curve_to(cr, cx + 16 * s, 30 * s, cx + 12 * s, 70 * s, cx, 118 * s);
    cairo_curve_to(cr, cx - 12 * s, 70 * s, cx - 16 * s, 30 * s, cx, 10 * s);
    cairo_close_path(cr);
    // The gradient follows the bolt's length: core colour at the tip, body colour from about a
    // third of the way, then transparent at the tail. The last stop keeps the body's colour and
    // drops only its alpha, so the tail does not darken as it fades.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 10 * s, 0, 118 * s);
    cairo_pattern_add_color_stop_rgba(g, 0, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.35, body.r, body.g, body.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, body.r, body.g, body.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    GlowEllipse(cr, cx, 34 * s, 9 * s, 18 * s, core);
}

// A burst pointing along +x: a cone of light, spikes and sparks (one cell, nominal 512 units).
void MuzzleCell(cairo_t* cr, int row, int i, int frames, Rgba body, Rgba core)
{
    // The seed differs for each row and frame, so spikes and sparks are rolled anew in every cell.
    // Frames have to stay below 31 per row, or seeds of neighbouring rows would meet.
    Rng rng(1000 + row * 31 + i);
    // Runs from 0 in the first frame to 1 in the last, so frames must be at least 2.
    const double t = static_cast<double>(i) / (frames - 1);
    // The burst peaks in the second frame and then decays. With 6 frames the values start 0.8,
    // 1.0, 0.49 and end at 0, so the last cell fades out completely.
    const double power = i == 0 ? 0.8 : i == 1 ? 1.0 : std::pow(1 - t, 1.4);
    // The square root makes the cone shoot out early and slow down later, from 250 to 380 units,
    // with 6 more for each row. The row also sets the spread and the number of spikes, which is
    // how the rows come to differ.
    const double reach = 250 + 130 * std::sqrt(t) + row * 6;
    const double spread = 0.4 + 0.08 * (row % 3);
    cairo_save(cr);
    // Moves the origin from the cell's centre toward its left side, so the burst starts there and
    // has most of the cell's width to reach into.
    cairo_translate(cr, -220, 0);
    GlowEllipse(cr, reach * 0.45, 0, reach * 0.7, reach * spread, WithAlpha(body, 0.75 * power));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, reach, -reach * spread * 0.6);
    cairo_curve_to(cr, reach * 1.2, 0, reach * 1.2, 0, reach, reach * spread * 0.6);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, reach * 1.2, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, core.r, core.g, core.b, power);
    cairo_pattern_add_color_stop_rgba(g, 0.5, body.r, body.g, body.b, 0.8 * power);
    cairo_pattern_add_color_stop_rgba(g, 1, body.r, body.g, body.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    const int spikes = 3 + row % 3;
    for (int k = 0; k < spikes; ++k) {
        double a = rng.Range(-spread, spread);
        StarSpikes(cr, 0, 0, reach * rng.Range(0.8, 1.3), 5, 1, a, WithAlpha(core, power));
    }
    for (int k = 0; k < 8; ++k) {
        double a = rng.Range(-0.9, 0.9), d = rng.Range(60, 220) * (0.4 + t);
        Glow(cr, d * std::cos(a), d * std::sin(a), 9 * (1 - t * 0.6), WithAlpha(core, power));
    }
    Glow(cr, 30, 0, 110 * power, WithAlpha(core, power));
    cairo_restore(cr);
}

// A ring expanding from the centre with sparks sprayed back toward -x (nominal 512-unit cell).
void ImpactCell(cairo_t* cr, int row, int i, Rgba body, Rgba core)
{
    // This generator changes with the frame and feeds only the dust of row 4. The sparks use a
    // second one, seeded by row alone.
    Rng rng(2000 + row * 17 + i);
    // Six frames run t from 0 to 1, which matches the 6 cells per row that PaintImpactSheet asks
    // for. In the last one fade is 0, so ring, glow and sparks are gone.
    const double t = i / 5.0;
    const double fade = 1 - t;
    Glow(cr, 0, 0, 120 * (1 - t * 0.5), WithAlpha(core, fade * (i == 0 ? 1.0 : 0.7)));
    // The ring's radius grows from 40 to 210 units while its line thins from 32 to 4.
    CirclePath(cr, 0, 0, 40 + 170 * std::sqrt(t));
    SetColor(cr, WithAlpha(body, fade));
    cairo_set_line_width(cr, 28 * fade + 4);
    cairo_stroke(cr);
    // Seeded by row only, so spark k gets the same angle, speed and colour in each frame and
    // appears to fly outward. Every spark has to take the same number of draws in all frames, or
    // the sparks after it would jump.
    Rng sparks(3000 + row);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 10 + row * 2; ++k) {
        double a = kPi + sparks.Range(-1.2, 1.2), v = sparks.Range(120, 230);
        // The streak's inner end travels at v while its length shrinks from 80 to 40. With v = 200
        // and t = 0.4 it runs from 80 to 144 units.
        double r0 = v * t, r1 = v * t + 40 + 40 * fade;
        cairo_move_to(cr, r0 * std::cos(a), r0 * std::sin(a));
        cairo_line_to(cr, r1 * std::cos(a), r1 * std::sin(a));
        SetColor(cr, WithAlpha(Mix(core, body, sparks.Next()), fade));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    // Only the sheet with five rows gets this far; the enemy sheet stops at row 2.
    if (row == 4)  // wall hits throw a little grey dust as well
        for (int k = 0; k < 5; ++k)
            Glow(cr, -rng.Range(40, 160) * t - 30, rng.Range(-90, 90) * t, 50 + 40 * t, {0.6, 0.62, 0.66, 0.4 * fade});
}

// Paints one frame of an explosion from back to front: flash, fire, smoke, star and debris. Puffs
// and debris are rolled again for each frame from seeds that depend only on the row, so they keep
// their directions while the time t moves and fades them.
void ExplosionCell(cairo_t* cr, int row, int i)
{
    // The divisor fits the 14 cells per row that PaintExplosionSheet passes; a different frame
    // count has to change both.
    const double t = i / 13.0;
    Rng shape(4000 + row);
    // Puff offsets fixed per row so the silhouette grows consistently.
    double ox[7], oy[7], rs[7];
    for (int k = 0; k < 7; ++k) {
        double a = shape.Range(0, 2 * kPi), d = shape.Range(40, 130);
        ox[k] = d * std::cos(a);
        oy[k] = d * std::sin(a);
        rs[k] = shape.Range(70, 130);
    }
    const double grow = 0.3 + 0.9 * std::sqrt(t);
    // Full fire for the first three frames, then a straight fall to 0 at t = 0.75. Frame 3 (t =
    // 0.23) still has 0.87 and frame 9 has 0.10, and from frame 10 on the max holds it at 0.
    const double fire = i <= 2 ? 1.0 : std::max(0.0, 1 - (t - 0.15) / 0.6);
    const double smoke = Phase(t, 0.35, 0.7) * (1 - Phase(t, 0.8, 1.0));
    if (i <= 2)
        Glow(cr, 0, 0, 200 + 40 * i, {1, 1, 0.9, 1});
    // The fire swells a fifth past the smoke's pace so the fireball fills its 160 units at its height.
    const double fireGrow = grow * 1.2;
    // Each puff is a wide orange glow with a smaller, paler one pulled toward the centre, so the
    // middle of the fireball looks hottest.
    for (int k = 0; k < 7; ++k) {
        double x = ox[k] * fireGrow, y = oy[k] * fireGrow, r = rs[k] * fireGrow;
        Glow(cr, x, y, r * 1.2, {1, 0.55, 0.12, 0.9 * fire});
        Glow(cr, x * 0.7, y * 0.7, r * 0.7, {1, 0.9, 0.5, fire * (1 - t)});
    }
    // Reuses the fire's puff offsets, so the smoke appears where the fire was. It is drawn later
    // to cover the fire, and the 30 * t lifts it, since y grows downward.
    for (int k = 0; k < 7; ++k) {
        double x = ox[k] * grow * 1.15, y = oy[k] * grow * 1.15 - 30 * t, r = rs[k] * grow * 1.05;
        Glow(cr, x, y, r, {0.12, 0.1, 0.1, 0.85 * smoke});
    }
    // The star fades from 1 in frame 0 to 1/6 in frame 5. The limit on i also keeps its alpha from
    // turning negative.
    if (i <= 5)
        StarSpikes(cr, 0, 0, 260 * grow, 10, 8, row * 0.4, {1, 0.95, 0.7, 1 - i / 6.0});
    // A generator of its own keeps the debris paths independent of how many numbers the puffs
    // draw.
    Rng debris(4100 + row);
    for (int k = 0; k < 12; ++k) {
        double a = debris.Range(0, 2 * kPi), v = debris.Range(120, 240);
        Glow(cr, v * t * std::cos(a) * 1.2, v * t * std::sin(a) * 1.2, 10, {1, 0.8, 0.4, (1 - t) * 0.9});
    }
}

// Scrap plate: a small bolted quad.
void Scrap(cairo_t* cr, double x, double y, double size, double rot, Rgba c)
{
    // The corners are uneven multiples of size around the origin, so the plate looks bent and
    // turns about its bolt. The saved state keeps the move and rotation from reaching the next
    // plate.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_move_to(cr, -size, -size * 0.6);
    cairo_line_to(cr, size * 0.9, -size * 0.8);
    cairo_line_to(cr, size, size * 0.5);
    cairo_line_to(cr, -size * 0.7, size * 0.7);
    cairo_close_path(cr);
    FillOutlined(cr, c, Hex(pal::outline), 3);
    CirclePath(cr, 0, 0, size * 0.18);
    SetColor(cr, Hex(0x2A303C));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Remains of something shot, over nine frames: smoke that spreads, rises and thins, a short flash
// in the first two frames, and plates flying apart on top.
void RemainsShot(cairo_t* cr, int i)
{
    const double t = i / 8.0;
    for (int k = 0; k < 5; ++k) {
        // Five puffs at steps of 1.3 radians go once around the centre, without a random
        // generator, so the cloud keeps its shape as it widens.
        double a = k * 1.3 + 0.4;
        Glow(cr, 30 * std::cos(a) * (1 + t), 30 * std::sin(a) * (1 + t) - 20 * t, 70 + 40 * t,
             {0.22, 0.22, 0.25, 0.75 * (1 - t * 0.85)});
    }
    if (i <= 1)
        Glow(cr, 0, 0, 80, {1, 0.7, 0.3, 0.8 - i * 0.4});
    // The fixed seed gives the same seven plates in each frame. Only t changes, which carries a
    // plate outward along its angle and turns it at its own rate.
    Rng rng(72);
    for (int k = 0; k < 7; ++k) {
        double a = rng.Range(0, 2 * kPi), v = rng.Range(50, 110);
        Scrap(cr, v * std::cos(a) * (0.2 + t), v * std::sin(a) * (0.2 + t), rng.Range(8, 16), a + t * rng.Range(-4, 4),
              Mix(Hex(0x8A94A4), Hex(0x4A5262), rng.Next()));
    }
}

// Remains of something cut in two, over nine frames. Two half discs drift apart while the cut
// flashes across the gap and sparks fade out.
void RemainsSlash(cairo_t* cr, int i)
{
    const double t = i / 8.0;
    const double gap = 10 + 60 * Smooth(t);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        // Side -1 is the upper left half and slides toward the lower left; side 1 is the lower
        // right half and slides toward the upper right. Both move along the diagonal of the cut,
        // and 20 * t lets them sink.
        cairo_translate(cr, side * gap * 0.7, -side * gap * 0.7 + 20 * t);
        cairo_rotate(cr, side * 0.6 * t);
        // cairo_arc draws a line from the current point if there is one, so a leftover path would
        // be joined to the half disc.
        cairo_new_path(cr);
        if (side < 0)
            cairo_arc(cr, 0, 0, 46, kPi * 0.75, kPi * 1.75);
        else
            cairo_arc(cr, 0, 0, 46, -kPi * 0.25, kPi * 0.75);
        cairo_close_path(cr);
        FillRadial(cr, -10, -10, 60, WithAlpha(Hex(0xA0AABA), 1 - t * 0.6), WithAlpha(Hex(0x3A4250), 1 - t * 0.6),
                   WithAlpha(Hex(pal::outline), 1 - t * 0.6), 4);
        cairo_restore(cr);
    }
    // The cut shows in frames 0 to 3 with alpha 1, 0.75, 0.5 and 0.25, and its line thins with it
    // from 16 to 5.5.
    if (i <= 3) {
        double a = 1 - i / 4.0;
        cairo_move_to(cr, -110, 110);
        cairo_line_to(cr, 110, -110);
        SetColor(cr, {1, 1, 1, a});
        cairo_set_line_width(cr, 14 * a + 2);
        cairo_stroke(cr);
        Glow(cr, 0, 0, 100, {0.8, 0.95, 1, 0.6 * a});
    }
    SparkBurst(cr, 0, 0, 110, 16, Hex(0xFFD080), 73 + i, 1 - t);
}

}  // namespace

// Both bullets share one shape and differ only in their two colours, so a change to Bolt alters
// the two pictures together.
PAINTER(PaintPlayerBullet) { (void)slot, Bolt(cr, w, h, Hex(pal::cyan), Hex(0xF4FFFF)); }
PAINTER(PaintEnemyBullet) { (void)slot, Bolt(cr, w, h, Hex(pal::red), Hex(0xFFE2B0)); }

PAINTER(PaintSeal)
{
    (void)slot;
    // Sizes come from the height, so a wider picture only lengthens the band between the two
    // knobs. The width has to exceed 0.6 of the height, or the band would have no length.
    const double cy = h / 2.0, band = h * 0.45;
    cairo_rectangle(cr, h * 0.3, cy - band / 2, w - h * 0.6, band);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - band / 2, 0, cy + band / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.24, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.85, 0.7, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.24, 1, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Faint hex pattern and a bright centre line.
    for (double x = h * 0.4; x < w - h * 0.4; x += h * 0.28)
        PolygonPath(cr, x, cy, h * 0.12, 6, 0), SetColor(cr, WithAlpha(Hex(pal::lightViolet), 0.35)),
            cairo_set_line_width(cr, 1.5), cairo_stroke(cr);
    cairo_move_to(cr, h * 0.3, cy);
    cairo_line_to(cr, w - h * 0.3, cy);
    SetColor(cr, {1, 0.95, 1, 0.9});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Drawn last, so the knobs cover the bare ends of the band and of the centre line.
    for (double x : {h * 0.3, w - h * 0.3}) {
        Glow(cr, x, cy, h * 0.4, WithAlpha(Hex(pal::violet), 0.8));
        CirclePath(cr, x, cy, h * 0.14);
        FillRadial(cr, x, cy, h * 0.14, Hex(0xF0E0FF), Hex(pal::deepViolet), Hex(pal::outline), 2);
    }
}

PAINTER(PaintPlaceholder)
{
    (void)slot;
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Hex(0x2A2A2E));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // Each stripe leans by the full height, its lower edge lying h further right than its upper
    // one. Starting at -h therefore fills the lower left corner. Stripes are w / 8 wide and w / 4
    // apart, so half the area is coloured, and the width must be positive for the loop to end.
    for (double x = -h; x < w + h; x += w / 4.0) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w / 8.0, 0);
        cairo_line_to(cr, x + w / 8.0 + h, h);
        cairo_line_to(cr, x + h, h);
        cairo_close_path(cr);
    }
    SetColor(cr, Hex(0xFF00E0));
    cairo_fill(cr);
    cairo_restore(cr);
    // The nearly opaque disc hides the stripes behind the question mark, which would be hard to
    // read on them.
    CirclePath(cr, w / 2.0, h / 2.0, w * 0.3);
    SetColor(cr, Hex(0x2A2A2E, 0.9));
    cairo_fill(cr);
    DrawText(cr, "?", w / 2.0, h / 2.0, {Font::SansBold, w * 0.45, Hex(0xFFFFFF)});
}

PAINTER(PaintSwordStroke)
{
    (void)slot;
    // A crescent convex toward the top edge, swept from right to left: the leading (left) end is
    // bright and full, the trailing end thins and fades. Mesh patches, each a slice of the arc whose
    // corner colours follow the sweep, give one continuous gradient with no visible steps.
    const double cx = w / 2.0, cy = h * 1.25;
    const double outer = h * 1.15, innerTip = h * 1.1, innerMid = h * 0.8;
    const double aLead = -kPi / 2 - 1.0, aTrail = -kPi / 2 + 1.0;
    const Rgba rim = {0.9, 0.98, 1.0, 1}, body = {0.55, 0.88, 1.0, 1}, deep = {0.35, 0.7, 0.95, 1};
    const int slices = 96;
    // t runs 0 at the trailing tip to 1 at the leading tip.
    // Widest a little behind the leading end, thinning to a hairline at the trailing tip.
    auto innerAt = [&](double t) {
        // The power moves the sine's peak from t = 0.5 to about 0.68, which is the widest point
        // behind the leading end. There the blade is 0.35h wide, against 0.05h at both tips.
        const double bulge = std::sin(kPi * std::pow(t, 1.8));
        return innerTip - (innerTip - innerMid) * bulge;
    };
    auto alphaAt = [&](double t) {
        // The brightness climbs from 0.08 to 1 along the sweep. The second factor acts on the
        // first 12 and the last 7 percent, so neither tip ends in a hard edge.
        const double trail = 0.08 + 0.92 * std::pow(t, 1.3);
        const double tips = Smooth(Clamp01((1 - t) / 0.07)) * Smooth(Clamp01(t / 0.12));
        return 0.95 * trail * tips;
    };
    auto point = [&](double r, double a, double& x, double& y) {
        x = cx + r * std::cos(a);
        y = cy + r * std::sin(a);
    };
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    for (int i = 0; i < slices; ++i) {
        // The end of one slice and the start of the next come from the same fraction, so their
        // corners and colours agree and no seam appears.
        const double t0 = static_cast<double>(i) / slices, t1 = static_cast<double>(i + 1) / slices;
        const double a0 = aTrail + (aLead - aTrail) * t0, a1 = aTrail + (aLead - aTrail) * t1;
        const double r0 = innerAt(t0), r1 = innerAt(t1);
        // The border between the two bands lies 35 percent of the way in from the rim, so the
        // bright part narrows together with the blade.
        const double mid0 = outer - (outer - r0) * 0.35, mid1 = outer - (outer - r1) * 0.35;
        // Two bands across the width: the bright outer rim, then the body fading toward the inside.
        const double radii[3][2] = {{outer, outer}, {mid0, mid1}, {r0, r1}};
        const Rgba colours[3] = {rim, body, deep};
        const double fade[3] = {1.0, 0.8, 0.12};
        for (int b = 0; b < 2; ++b) {
            double x, y;
            // cairo numbers a patch's corners in the order they are laid: outer start, outer end,
            // inner end, inner start. The colours below must follow that order. Three lines are
            // enough, since ending the patch closes the fourth side.
            cairo_mesh_pattern_begin_patch(mesh);
            point(radii[b][0], a0, x, y);
            cairo_mesh_pattern_move_to(mesh, x, y);
            point(radii[b][1], a1, x, y);
            cairo_mesh_pattern_line_to(mesh, x, y);
            point(radii[b + 1][1], a1, x, y);
            cairo_mesh_pattern_line_to(mesh, x, y);
            point(radii[b + 1][0], a0, x, y);
            cairo_mesh_pattern_line_to(mesh, x, y);
            const Rgba c0 = colours[b], c1 = colours[b + 1];
            cairo_mesh_pattern_set_corner_color_rgba(mesh, 0, c0.r, c0.g, c0.b, alphaAt(t0) * fade[b]);
            cairo_mesh_pattern_set_corner_color_rgba(mesh, 1, c0.r, c0.g, c0.b, alphaAt(t1) * fade[b]);
            cairo_mesh_pattern_set_corner_color_rgba(mesh, 2, c1.r, c1.g, c1.b, alphaAt(t1) * fade[b + 1]);
            cairo_mesh_pattern_set_corner_color_rgba(mesh, 3, c1.r, c1.g, c1.b, alphaAt(t0) * fade[b + 1]);
            cairo_mesh_pattern_end_patch(mesh);
        }
    }
    cairo_set_source(cr, mesh);
    // A mesh is transparent outside its patches, so painting the whole surface touches only the
    // crescent.
    cairo_paint(cr);
    cairo_pattern_destroy(mesh);
    // A thin white-hot line along the convex edge, strongest near the leading end.
    cairo_pattern_t* edge =
        cairo_pattern_create_linear(cx + outer * std::cos(aTrail), 0, cx + outer * std::cos(aLead), 0);
    cairo_pattern_add_color_stop_rgba(edge, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(edge, 0.6, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(edge, 0.93, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(edge, 1, 1, 1, 1, 0);
    cairo_new_path(cr);
    // The line's centre is 0.012h inside the rim and half its width is 0.011h, so it stays just
    // within the crescent. The arc runs over the top because aLead is the smaller angle. The
    // gradient goes the other way, from the trailing side to the leading one.
    cairo_arc(cr, cx, cy, outer - h * 0.012, aLead + 0.02, aTrail);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, h * 0.022);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
}

// The wizard's lightning: a main channel from the top (the end at the wizard) that branches as it
// fans out downward, white-blue core in a violet glow, kept clear of the picture's edges.
PAINTER(PaintWizardLightning)
{
    // Seeding by id gives each slot that uses this painter its own bolt shape.
    Rng rng(slot.id);
    const double cx = w / 2.0, m = 4.0;
    const double topY = h * 0.045, bottomY = h - m - h * 0.02;
    GlowEllipse(cr, cx, h * 0.55, w * 0.44, h * 0.43, {0.55, 0.25, 1, 0.3});
    struct Seg {
        double x, y, a, width;
        int depth;
    };
    const double mainWidth = w * 0.055;
    std::vector<Seg> stack{{cx, topY, kPi / 2, mainWidth, 0}};
    // Slot 150 gets the full core brightness and the other slots a slightly dimmer one.
    const double core = slot.id == 150 ? 1.0 : 0.85;
    // Fourteen straight steps would cover the height exactly. The main channel wanders, so it may
    // end a little short of the bottom.
    const double step = (bottomY - topY) / 14;
    while (!stack.empty()) {
        // Taken as a copy, because pushing branches below can move the vector's storage. Branches
        // wait on the stack until their parent is drawn, and the depth limit of 2 makes the loop
        // end.
        Seg s = stack.back();
        stack.pop_back();
        // The glow stroke is three times the core: keep it off the side edges.
        const double side = s.width * 1.5 + m + 1;
        double x = s.x, y = s.y, a = s.a;
        std::vector<std::pair<double, double>> pts{{x, y}};
        // A channel gets 14, 10 or 6 steps at depths 0, 1 and 2, so finer branches are also
        // shorter.
        const int steps = 14 - s.depth * 4;
        // The main channel keeps near the middle; branches may swing wider, so the bolt fans out.
        const double swing = s.depth == 0 ? 0.35 : 0.75;
        for (int k = 0; k < steps; ++k) {
            // An angle of kPi / 2 points straight down, smaller ones lean right and larger ones
            // left. Holding the deviation within swing means that a channel keeps descending and
            // cannot loop back up.
            a = kPi / 2 + std::clamp(a - kPi / 2 + rng.Range(-0.5, 0.5), -swing, swing);
            // Turn back from the sides before the stroke's glow reaches them.
            if (x < side + step)
                a = std::min(a, kPi / 2 - 0.2);
            if (x > w - side - step)
                a = std::max(a, kPi / 2 + 0.2);
            x += std::cos(a) * step;
            y += std::sin(a) * step;
            // The turn above only changes the direction; these limits guarantee that the stroke
            // stays inside, even after a wide step.
            x = std::clamp(x, side, w - side);
            y = std::min(y, bottomY - s.width * 1.5);
            pts.push_back({x, y});
            if (s.depth < 2 && rng.Next() < (s.depth == 0 ? 0.3 : 0.2)) {
                // Mostly outward, away from the middle.
                const double out = (x < cx) == (rng.Next() < 0.7) ? -1 : 1;
                // A larger angle leans left, so out = -1 sends the branch left. On the left half
                // that happens in 70 percent of cases, on the right half in 30. The branch starts
                // where the parent is now, at 0.6 of its width.
                stack.push_back({x, y, a - out * rng.Range(0.35, 0.7), s.width * 0.6, s.depth + 1});
            }
            if (y >= bottomY - s.width * 1.5)
                break;
        }
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // cairo_stroke clears the path, so it has to be laid again for each of the two layers.
        auto path = [&] {
            cairo_move_to(cr, pts[0].first, pts[0].second);
            for (size_t k = 1; k < pts.size(); ++k)
                cairo_line_to(cr, pts[k].first, pts[k].second);
        };
        // Each channel fades toward its far end, so no stroke stops abruptly.
        const double y0 = pts.front().second, y1 = std::max(pts.back().second, y0 + 1);
        // The wide violet glow goes first and the thin bright core on top. Both fade from top to
        // bottom between y0 and y1, which are kept at least one unit apart so that the gradient
        // has a length.
        for (int layer = 0; layer < 2; ++layer) {
            const Rgba c = layer == 0 ? Rgba{0.6, 0.35, 1, 0.4} : Rgba{0.8, 0.9, 1, core};
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
            cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
            cairo_pattern_add_color_stop_rgba(g, 0.75, c.r, c.g, c.b, c.a * 0.85);
            cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, c.a * 0.2);
            path();
            cairo_set_source(cr, g);
            cairo_set_line_width(cr, layer == 0 ? s.width * 3 : s.width);
            cairo_stroke(cr);
            cairo_pattern_destroy(g);
        }
    }
    // The radius is limited by the distance to the top margin. At h = 512 topY is 23, so the glow
    // reaches at most 19 units and does not touch the edge.
    Glow(cr, cx, topY, std::min(w * 0.3, topY - m), {0.9, 0.9, 1, 0.8});
}

PAINTER(PaintEnemySlash)
{
    (void)slot;
    const double cx = w / 2.0, cy = h / 2.0, s = w / 256.0;
    Glow(cr, cx, cy, 100 * s, {1, 0.3, 0.1, 0.5});
    for (int k = 0; k < 3; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Turns each trail a third of a circle further around the centre. Saving and restoring in
        // each pass keeps the turns from adding up.
        cairo_rotate(cr, k * 2 * kPi / 3 + 0.3);
        BladeTrail(cr, 0, -70 * s, 50 * s, 105 * s, 0.3, 2.4, {1, 0.45, 0.15, 0.85});
        cairo_restore(cr);
    }
    SparkBurst(cr, cx, cy, 110 * s, 18, Hex(0xFFB060), 8, 1.0);
}

PAINTER(PaintShield)
{
    (void)slot;
    const double cx = w / 2.0, cy = h * 0.62, r = w * 0.46;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi, 2 * kPi);
    // The first arc goes over the top from left to right and this one returns along the inner
    // radius, so closing the path gives a half ring and not a half disc.
    cairo_arc_negative(cr, cx, cy, r * 0.55, 2 * kPi, kPi);
    cairo_close_path(cr);
    // Keeps the path as well as the clip: the fill below needs the path, and the hexagons need the
    // clip to stay within the ring.
    cairo_clip_preserve(cr);
    FillRadial(cr, cx, cy, r, {0.2, 0.8, 1, 0.1}, {0.3, 0.85, 1, 0.5}, {0, 0, 0, 0}, 0);
    for (double y = cy - r; y < cy; y += r * 0.16)
        for (double x = cx - r; x < cx + r; x += r * 0.18) {
            // Above the centre the row number is negative, so its remainder is 0 or -1. Alternate
            // rows move left by 0.09r, half the column spacing, which staggers the hexagons like a
            // honeycomb.
            double ox = (static_cast<int>((y - cy) / (r * 0.16)) % 2) * r * 0.09;
            PolygonPath(cr, x + ox, y, r * 0.085, 6, kPi / 6);
            SetColor(cr, {0.6, 0.95, 1, 0.45});
            cairo_set_line_width(cr, w * 0.008);
            cairo_stroke(cr);
        }
    cairo_restore(cr);
    // Stroked after the clip is gone, because half of the rim's width lies outside the radius and
    // would be cut off.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi, 2 * kPi);
    SetColor(cr, {0.8, 1, 1, 0.95});
    cairo_set_line_width(cr, w * 0.025);
    cairo_stroke(cr);
}

PAINTER(PaintParticle)
{
    (void)h;
    // Half the width serves as both centre coordinates and as the unit of size, so these pictures
    // are expected to be square.
    const double c = w / 2.0;
    const Rgba white{1, 1, 1, 1};
    switch (slot.id) {
    case 12: Glow(cr, c, c, c * 0.98, white); break;
    case 155:
        Glow(cr, c, c, c * 0.5, white);
        StarSpikes(cr, c, c, c * 0.96, c * 0.12, 4, 0, white);
        Glow(cr, c, c, c * 0.22, white);
        break;
    case 184:
        Glow(cr, c, c, c * 0.9, {0.4, 0.9, 1, 0.5});
        StarSpikes(cr, c, c, c * 0.95, c * 0.1, 4, 0, Hex(pal::amber));
        StarSpikes(cr, c, c, c * 0.6, c * 0.07, 4, kPi / 4, Hex(pal::cyan));
        Glow(cr, c, c, c * 0.25, {1, 1, 0.9, 1});
        break;
    case 186:
    case 187: {
        Glow(cr, c, c, c * 0.7, {1, 1, 1, 0.85});
        // A faint comma-shaped tail, curling the way the wisp spins.
        const double dir = slot.id == 186 ? 1 : -1;
        // Six glows follow an arc, shrinking from 0.27c to 0.12c and fading from 0.31 to 0.11. The
        // sign of dir only affects the sine, so slots 186 and 187 are mirror images.
        for (int k = 1; k <= 6; ++k) {
            double a = dir * k * 0.4;
            Glow(cr, c + c * 0.45 * std::sin(a), c + c * 0.45 * (1 - std::cos(a)) - c * 0.1, c * (0.3 - k * 0.03),
                 {1, 1, 1, 0.35 - k * 0.04});
        }
        break;
    }
    case 191: {
        cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
        // Pairs of radius and alpha: clear up to 0.55, brightest at 0.78 and clear again at the
        // edge, which makes a soft ring. The last stop also holds beyond the circle, so painting
        // the whole surface leaves the corners empty.
        const double stops[][2] = {{0, 0}, {0.55, 0}, {0.72, 0.55}, {0.78, 1}, {0.84, 0.55}, {1, 0}};
        for (auto& s : stops)
            cairo_pattern_add_color_stop_rgba(g, s[0], 1, 1, 1, s[1]);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        break;
    }
    case 194:
        Glow(cr, c, c, c * 0.95, {1, 1, 1, 0.6});
        Glow(cr, c, c, c * 0.4, white);
        break;
    // An id without a case draws nothing, so a new particle slot needs its own branch here.
    default: break;
    }
}

PAINTER(PaintMuzzleSheet)
{
    const bool enemy = slot.id == 78;
    const int frames = enemy ? 7 : 6, rows = enemy ? 5 : 10;
    const Rgba body = enemy ? Hex(pal::orange) : Hex(pal::cyan);
    const Rgba core = enemy ? Hex(0xFFE8C0) : Hex(0xF0FFFF);
    // Each burst starts on a new row of the sheet, at cell r * cols. With more columns than
    // frames, the rest of the row stays empty.
    const int cols = slot.sheet.Columns();
    for (int r = 0; r < rows; ++r)
        EachCell(cr, slot, w, h, r * cols, frames, [&](cairo_t* c, int i) { MuzzleCell(c, r, i, frames, body, core); });
}

PAINTER(PaintImpactSheet)
{
    // Slot 77 is the enemy's sheet, with three rows against five. Cells are numbered in runs of
    // six, whatever the sheet's column count, and that 6 has to agree with the time step in
    // ImpactCell.
    const bool enemy = slot.id == 77;
    const int rows = enemy ? 3 : 5;
    const Rgba body = enemy ? Hex(pal::orange) : Hex(pal::cyan);
    const Rgba core = enemy ? Hex(0xFFD8A0) : Hex(0xE8FFFF);
    for (int r = 0; r < rows; ++r)
        EachCell(cr, slot, w, h, r * 6, 6, [&](cairo_t* c, int i) { ImpactCell(c, r, i, body, core); });
}

PAINTER(PaintExplosionSheet)
{
    for (int r = 0; r < 5; ++r)
        EachCell(cr, slot, w, h, r * 14, 14, [&](cairo_t* c, int i) { ExplosionCell(c, r, i); });
}

PAINTER(PaintRemainsSheet)
{
    // Both remains sheets hold a single run of nine cells, which fits the division by 8 in the two
    // functions. Slot 72 shows the shot version and any other slot the sliced one.
    EachCell(cr, slot, w, h, 0, 9, [&](cairo_t* c, int i) {
        if (slot.id == 72)
            RemainsShot(c, i);
        else
            RemainsSlash(c, i);
    });
}

PAINTER(PaintLoadingDot)
{
    (void)slot, (void)h;
    // Placed and sized by the width alone. The halo's radius of 0.95c ends just inside the edge,
    // so a square picture shows it uncut.
    const double c = w / 2.0;
    Glow(cr, c, c, c * 0.95, {0.4, 0.85, 1, 0.8});
    CirclePath(cr, c, c, c * 0.42);
    FillRadial(cr, c, c, c * 0.42, {1, 1, 1, 1}, {0.55, 0.9, 1, 1}, {0, 0, 0, 0}, 0);
}
