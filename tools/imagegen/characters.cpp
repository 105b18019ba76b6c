// The knight and the two enemy types, on the 20 x 20 grids of animation sets 1 and 2.
// Drawn in nominal cell units (a cell is 256 wide), facing the top edge.
#include "painters.h"
#include "rig.h"

namespace {

const Rgba kLine = Hex(pal::outline);
constexpr double kLw = 4.5;  // outline width, about 2 % of the cell

// ---------------------------------------------------------------- knight

void KiteShield(cairo_t* cr, double scale)
{
    // The outline is built under the scale but painted after the restore, so the line widths below
    // are in the caller's units and the gold rim has to multiply by scale itself.
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_move_to(cr, 0, -30);
    cairo_curve_to(cr, 18, -30, 22, -22, 22, -12);
    cairo_curve_to(cr, 22, 8, 10, 22, 0, 32);
    cairo_curve_to(cr, -10, 22, -22, 8, -22, -12);
    cairo_curve_to(cr, -22, -22, -18, -30, 0, -30);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(-6 * scale, -12 * scale, 2, 0, 0, 34 * scale);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.35, 0.55, 1.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.2, 0.55);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Hex(pal::gold));
    cairo_set_line_width(cr, 4 * scale);
    cairo_stroke_preserve(cr);
    // This stroke follows the same path as the gold one but is narrower. At scale 1 it is 2.7 wide
    // over 4, leaving 0.65 of gold showing on each side. It also clears the path before the cross
    // is added.
    SetColor(cr, kLine);
    cairo_set_line_width(cr, kLw * 0.6);
    cairo_stroke(cr);
    // The realm's cross on the shield.
    cairo_rectangle(cr, -3 * scale, -20 * scale, 6 * scale, 38 * scale);
    // Both bars go into one path and one fill. They run in the same direction, so cairo's default
    // winding rule fills their overlap instead of cutting a hole.
    cairo_rectangle(cr, -14 * scale, -8 * scale, 28 * scale, 6 * scale);
    SetColor(cr, Hex(pal::gold));
    cairo_fill(cr);
}

void PlateCircle(cairo_t* cr, double x, double y, double r, Rgba base, Rgba trim)
{
    CirclePath(cr, x, y, r);
    // The gradient centre sits up and to the left of the circle's centre, which puts the highlight
    // there and the dark shade at the lower right.
    FillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, Lighten(base, 0.55), Darken(base, 0.35), kLine, kLw);
    // A trim with alpha 0 means no ring. Otherwise the ring lies 3 units inside the edge, clear of
    // the dark outline.
    if (trim.a > 0) {
        CirclePath(cr, x, y, r - 3);
        SetColor(cr, trim);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
}

void DrawKnight(cairo_t* cr, const Pose& p)
{
    // Parts are painted back to front, so the order of the blocks decides what covers what:
    // shadow, fallen shield, cape, boots, torso, arms, then shoulders and helmet. Forward is
    // negative y. The callback reads position, limbs and effects from the pose, and the same pose
    // also goes to DrawFigure.
    DrawFigure(cr, p, [&] {
        cairo_save(cr);
        cairo_translate(cr, p.dx, p.dy);
        const double f = p.fall, k = p.kneel;
        // The shadow comes before the rotation, so it does not turn with the body. It stretches as
        // he falls: at fall 1 its centre is at y 30 and its vertical radius is 86.
        GlowEllipse(cr, 0, 6 + f * 24, 66, 56 + f * 30, {0, 0, 0, 0.5});
        cairo_rotate(cr, p.twist);

        // Dropped shield lies on the floor beside him.
        if (p.shieldDrop > 0) {
            cairo_save(cr);
            // The drop starts near the arm's shield position, (-48, -16) against (-50, -14), so
            // the change from held to falling hardly shows. At shieldDrop 1 the shield lies at
            // (-78, 24), turned to -1.7 radians.
            cairo_translate(cr, -48 - 30 * p.shieldDrop, -16 + 40 * p.shieldDrop);
            cairo_rotate(cr, -0.3 - 1.4 * p.shieldDrop);
            KiteShield(cr, 1.0);
            cairo_restore(cr);
        }

        // Cape, spreading behind him.
        const double sway = p.capeSway * 14, capeLen = 78 * (1 - 0.25 * k) + f * 40;
        // The shoulder points ignore sway, the upper side control points take half of it and the
        // hem takes all, so the cape swings from the shoulders. Kneeling shortens it from 78 to
        // 58.5, and a full fall adds 40.
        cairo_move_to(cr, -34, -4 + f * 20);
        cairo_curve_to(cr, -50 + sway * 0.5, 30, -48 + sway, capeLen * 0.8, -40 + sway, capeLen);
        cairo_curve_to(cr, -14 + sway, capeLen + 8, 14 + sway, capeLen + 8, 40 + sway, capeLen);
        cairo_curve_to(cr, 48 + sway, capeLen * 0.8, 50 + sway * 0.5, 30, 34, -4 + f * 20);
        cairo_close_path(cr);
        cairo_pattern_t* cape = cairo_pattern_create_linear(0, 0, 0, capeLen);
        cairo_pattern_add_color_stop_rgb(cape, 0, 0.18, 0.4, 0.9);
        cairo_pattern_add_color_stop_rgb(cape, 1, 0.07, 0.16, 0.45);
        cairo_set_source(cr, cape);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(cape);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, kLw);
        cairo_stroke(cr);

        // Boots peek out ahead and behind.
        for (int side = -1; side <= 1; side += 2) {
            // The boots move in opposite directions: at step 1 they are at 20 and -40. Kneeling
            // takes the stride out, and falling sends both 58 forward while the helmet goes 58
            // back, so he ends up lying on his back.
            double by = side * p.step * 30 * (1 - k) - 10 - f * 58 - k * 10;
            EllipsePath(cr, side * 17, by, 12, 19);
            FillRadial(cr, side * 17 - 3, by - 8, 24, Hex(0xB8C2D0), Hex(0x3A4252), kLine, kLw);
        }

        // Torso with the blue tabard and gold trim.
        cairo_save(cr);
        cairo_translate(cr, 0, f * 22);
        // Lengthens the torso as he falls to suit a body seen lying down. At the end of the death,
        // fall 1 and kneel 0.4 give 1.66. Outlines are stroked under this scale, so they stretch
        // with it.
        cairo_scale(cr, 1, 1 + f * 0.7 - k * 0.1);
        EllipsePath(cr, 0, 0, 40, 27);
        FillRadial(cr, -10, -10, 50, Hex(pal::plate), Hex(0x5A6270), kLine, kLw);
        RoundRect(cr, -20, -24, 40, 50, 12);
        FillRadial(cr, -4, -8, 40, Hex(0x3A72E8), Hex(0x173C94), kLine, 0);
        // The tabard shape has to be built again because the fill above, with outline width 0,
        // used up the path.
        RoundRect(cr, -20, -24, 40, 50, 12);
        SetColor(cr, Hex(pal::gold));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);

        // Shield arm (image left).
        if (p.shieldDrop <= 0) {
            // Tested against the same value as the fallen shield, so exactly one of the two is
            // drawn in a cell.
            cairo_save(cr);
            cairo_translate(cr, -50, -14 - p.step * 6 + f * 20);
            cairo_rotate(cr, -0.25);
            KiteShield(cr, 1.0);
            cairo_restore(cr);
        }

        // Sword arm (image right): the hand follows the blade angle.
        const double sx = 30, sy = -2 + f * 20;
        // Angles are in radians from the right, and negative ones turn toward the top edge. The
        // hand sits 26 units from the shoulder along the blade's direction: the idle angle of -1.2
        // puts it at about (39, -26).
        const double hx = sx + 26 * std::cos(p.weapon) * p.weaponReach + p.step * 2;
        const double hy = sy + 26 * std::sin(p.weapon) * p.weaponReach + p.step * 6 - p.gunForward * 10 + p.recoil * 8;
        if (p.trail > 0)
            BladeTrail(cr, 0, -4, 46, 122, p.trailFrom, p.trailTo, {0.75, 0.95, 1.0, 0.8 * p.trail});
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, hx, hy);
        // The arm is one line stroked twice. The dark stroke is 16 wide and the grey one 10, which
        // leaves an outline of 3 on each side. The path must be preserved between them.
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0x8E97A6));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // In the death sequence fall reaches 0.5 at cell 67. From there the sword rests at a fixed
        // place and no longer follows the hand.
        if (p.fall < 0.5) {
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            cairo_rotate(cr, p.weapon);
            SwordShape(cr, 84, 9, Hex(0xD8E2EE), kLw * 0.6);
            cairo_restore(cr);
        } else {
            // The sword has slipped from his hand.
            cairo_save(cr);
            cairo_translate(cr, 52, 10);
            cairo_rotate(cr, -1.9);
            SwordShape(cr, 84, 9, Hex(0xA8B2C0), kLw * 0.6);
            cairo_restore(cr);
        }
        // Weapon gauntlet on the right forearm, where the power-up shots leave.
        RoundRect(cr, hx - 9, hy - 4, 18, 14, 5);
        FillOutlined(cr, Hex(0x3A4456), kLine, kLw * 0.7);
        // The gauntlet glows faintly even at rest, with radius 10 and alpha 0.5. A full muzzle
        // value raises that to 30 and 1.0, and the flash itself appears 30 units ahead of the
        // hand.
        Glow(cr, hx, hy - 2, 10 + p.muzzle * 20, WithAlpha(Hex(pal::cyan), 0.5 + 0.5 * p.muzzle));
        if (p.muzzle > 0) {
            Glow(cr, hx, hy - 30, 34 * p.muzzle, WithAlpha(Hex(0xDFF8FF), p.muzzle));
            StarSpikes(cr, hx, hy - 30, 40 * p.muzzle, 3, 4, -kPi / 2, WithAlpha(Hex(pal::cyan), p.muzzle));
        }

        // Pauldrons and helmet.
        for (int side = -1; side <= 1; side += 2) {
            // Pauldrons: broad curved plates, flatter than the helmet.
            EllipsePath(cr, side * 40, -2 + f * 20, 18, 13);
            FillRadial(cr, side * 40 - 5, -6 + f * 20, 24, Hex(0xF2F5F8), Hex(0x5A6270), kLine, kLw);
            EllipsePath(cr, side * 40, -2 + f * 20, 13, 8);
            SetColor(cr, Hex(pal::gold));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // This is the helmet's centre, not the hand's height hy. Plume, helmet and visor all hang
        // on it, so the head moves as one piece from y -4 to y 54 during the fall.
        const double hy0 = -4 + f * 58;
        // Plume along his spine.
        RoundRect(cr, -6, hy0, 12, 40, 6);
        FillRadial(cr, 0, hy0 + 6, 36, Hex(0x4C86FF), Hex(0x1A3A90), kLine, kLw * 0.8);
        PlateCircle(cr, 0, hy0, 25, Hex(0xD4DAE2), {0, 0, 0, 0});
        // Visor slit toward the front.
        RoundRect(cr, -13, hy0 - 17, 26, 6, 3);
        SetColor(cr, Hex(0x10141C));
        cairo_fill(cr);
        RoundRect(cr, -1.5, hy0 - 22, 3, 22, 1.5);
        SetColor(cr, Hex(pal::gold));
        cairo_fill(cr);
        SparkBurst(cr, 0, -10, 70, 12, Hex(0xFFB070), p.seed, p.sparks);
        cairo_restore(cr);
    });
}

// The base for the other knight poses, which change only what they need. The hurt, shot and sword
// runs also close with it, so a changed angle here must be matched where -1.2 is written out in
// those poses.
Pose KnightIdle()
{
    Pose p;
    p.weapon = -1.2;
    return p;
}

Pose KnightWalk(int i)
{
    Pose p = KnightIdle();
    // Dividing by 30 for cells 0 to 29 means cell 30 would equal cell 0, so the loop closes
    // without showing a pose twice.
    double a = 2 * kPi * i / 30.0;
    p.step = std::sin(a);
    p.capeSway = -std::sin(a) * 0.7;
    p.twist = 0.05 * std::sin(a);
    // The absolute value makes the body bob twice per cycle, once for each foot. It peaks when
    // step is 0, with the feet level, and is 0 at full stride.
    p.bob = 0.02 * std::fabs(std::cos(a));
    return p;
}

Pose KnightSword(int i)
{
    Pose p = KnightIdle();
    const double windup = 0.45, end = -3.7;
    auto angleAt = [&](double t) {
        // The swing has three parts that meet at the same angles: wind-up to 0.45 by cell 2, sweep
        // to -3.7 by cell 8, then back to the idle angle by cell 14. The 0.8 power makes the sweep
        // fastest at its start: at cell 5, halfway, the blade is already 57 % through, at about
        // -1.93.
        if (t <= 2)
            return Ease(-1.2, windup, t / 2);
        if (t <= 8)
            return windup + (end - windup) * std::pow((t - 2) / 6, 0.8);
        return Ease(end, -1.2, (t - 8) / 6);
    };
    p.weapon = angleAt(i);
    p.twist = i <= 2   ? Ease(0, 0.28, i / 2.0)
              : i <= 8 ? Ease(0.28, -0.35, (i - 2) / 6.0)
                       : Ease(-0.35, 0, (i - 8) / 6.0);
    if (i >= 3 && i <= 9) {
        p.trail = i <= 8 ? 1.0 : 0.4;
        p.trailFrom = std::max(windup, angleAt(i - 3));
        p.trailFrom = angleAt(std::max(2, i - 3));
        // Stops at cell 8, where the sweep ends. In cell 9 the blade is already on its way back,
        // but the fading trail stays where the cut finished.
        p.trailTo = angleAt(std::min(i, 8));
    }
    p.weaponReach = i >= 3 && i <= 8 ? 1.15 : 1.0;
    return p;
}

Pose KnightShot(int i)
{
    Pose p = KnightIdle();
    const double fwd[6] = {0.4, 1.0, 0.9, 0.6, 0.3, 0};
    // fwd has six entries and i is not checked, so i must be 0 to 5. The hand pushes forward
    // first, the flash comes in cell 1, and the recoil follows from cell 2. There it moves the
    // hand back 8 units against the 9 it had gone forward.
    p.gunForward = fwd[i];
    p.weapon = -1.2 - 0.2 * fwd[i];
    p.muzzle = i == 1 ? 1.0 : i == 2 ? 0.45 : 0;
    p.recoil = i == 2 ? 1.0 : i == 3 ? 0.6 : i == 4 ? 0.25 : 0;
    return p;
}

Pose KnightHurt(int i)
{
    Pose p = KnightIdle();
    // Pushed back 16 units by cell 3 and home again at cell 12. The other effects fade out by then
    // as well, so the last cells already stand in the idle posture.
    p.dy = i <= 3 ? Ease(0, 16, i / 3.0) : Ease(16, 0, (i - 3) / 9.0);
    p.flash = i <= 1 ? 1.0 : 0;
    // The tint stays at 0.6 while the white flash is on, is strongest in cell 2 at 0.875 and has
    // gone by cell 9.
    p.red = i <= 1 ? 0.6 : Clamp01(1 - (i - 1) / 8.0);
    p.twist = 0.12 * std::sin(i * 1.7) * Clamp01(1 - i / 12.0);
    p.capeSway = 0.6 * Clamp01(1 - i / 10.0);
    p.weapon = -1.2 + 0.5 * Clamp01(1 - i / 10.0);
    p.sparks = i <= 4 ? 1 - i / 5.0 : 0;
    p.seed = 900 + i;
    return p;
}

Pose KnightDeath(int i)
{
    Pose p = KnightIdle();
    if (i < 20) {  // stagger
        p.twist = 0.18 * std::sin(i * 0.7) * (0.5 + i / 40.0);
        p.dy = 6 * std::sin(i * 0.45);
        p.weapon = -1.2 + i * 0.03;
        p.red = i < 3 ? 0.6 : 0;
        p.flash = i < 2 ? 1 : 0;
    } else if (i < 50) {  // to the knees, the shield falls
        // Dividing by 29 makes cell 49 reach t = 1 exactly, so kneel and shieldDrop are complete
        // when the next stage takes over with the same values. The shield leaves the arm at cell
        // 29, the first with t above 0.3.
        double t = (i - 20) / 29.0;
        p.kneel = Smooth(t);
        p.shieldDrop = Phase(t, 0.3, 0.9);
        p.weapon = Ease(-0.6, 0.4, t);
        p.twist = 0.1 * (1 - t);
    } else {  // topple backward, settle and dim
        // t reaches 1 at cell 84 and keeps growing, but Smooth clamps it. Cells 85 to 100
        // therefore hold the lying pose and only the dimming goes on.
        double t = (i - 50) / 34.0;
        p.kneel = 1 - Smooth(t) * 0.6;
        p.shieldDrop = 1;
        p.fall = Smooth(t);
        p.weapon = 0.4;
        // Dimming reaches 0.25 at cell 84, starts from the same 0.25 at cell 85 and climbs to 0.65
        // at cell 100, so the two formulas join without a jump.
        p.dim = i >= 85 ? 0.25 + 0.4 * (i - 85) / 15.0 : 0.25 * Phase(t, 0.5, 1.0);
        p.capeSway = 0.3 * Smooth(t);
    }
    p.visor = 1 - p.dim;
    return p;
}

// ---------------------------------------------------------------- enemies

void DrawDroid(cairo_t* cr, const Pose& p)
{
    // Works in the same back-to-front way as the knight. Both arms are painted before the chassis,
    // whose disc then hides their inner ends.
    DrawFigure(cr, p, [&] {
        cairo_save(cr);
        cairo_translate(cr, p.dx, p.dy);
        GlowEllipse(cr, 0, 8, 70, 62, {0, 0, 0, 0.5});
        cairo_rotate(cr, p.twist);
        for (int side = -1; side <= 1; side += 2) {
            double y = side * p.step * 30 + 4;
            RoundRect(cr, side * 30 - 11, y - 22, 22, 44, 10);
            FillRadial(cr, side * 30, y - 8, 30, Hex(0x5C6678), Hex(0x1E2430), kLine, kLw);
        }
        // Blade arm (image left).
        cairo_save(cr);
        cairo_translate(cr, -44, -4);
        cairo_rotate(cr, p.weapon);
        // The context is already turned by p.weapon, so the trail's start has to be made relative
        // to the blade, which itself lies at 0. In strike cell 5 the start is -3.55 and the weapon
        // about -1.39, giving -2.16. trailTo is not needed here.
        if (p.trail > 0)
            BladeTrail(cr, 0, 0, 20, 78, p.trailFrom - p.weapon, 0, {1, 0.35, 0.2, 0.8 * p.trail});
        RoundRect(cr, -6, -7, 26, 14, 6);
        FillOutlined(cr, Hex(0x4A5466), kLine, kLw);
        cairo_move_to(cr, 18, -6);
        cairo_line_to(cr, 76, -2);
        cairo_line_to(cr, 84, 3);
        cairo_line_to(cr, 18, 7);
        cairo_close_path(cr);
        FillOutlined(cr, Hex(0xC9D2DE), kLine, kLw * 0.7);
        cairo_move_to(cr, 22, 5);
        cairo_line_to(cr, 80, 2);
        SetColor(cr, WithAlpha(Hex(pal::red), 0.9));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        if (p.bladeGlow > 0)
            GlowEllipse(cr, 50, 0, 46, 16, WithAlpha(Hex(0xFF5A40), 0.8 * p.bladeGlow));
        cairo_restore(cr);
        // Cannon arm (image right), reaching toward the top edge.
        const double gy = -p.gunForward * 10 + p.recoil * 14;
        cairo_move_to(cr, 34, -4);
        // Only the outer end moves with gy. The shoulder end stays put, so the arm lengthens and
        // shortens as the cannon travels. Full gunForward and full recoil together give -10 + 14 =
        // 4, slightly behind rest.
        cairo_line_to(cr, 56, -12 + gy);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 18);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0x5A6476));
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
        RoundRect(cr, 42, -40 + gy, 26, 56, 9);
        FillRadial(cr, 54, -20 + gy, 40, Hex(0x7A8496), Hex(0x2A3140), kLine, kLw);
        RoundRect(cr, 52, -96 + gy, 12, 60, 4);
        FillOutlined(cr, Hex(0x3A4252), kLine, kLw);
        CirclePath(cr, 58, -96 + gy, 5);
        SetColor(cr, Hex(pal::red));
        cairo_fill(cr);
        // A weak red glow remains at charge 0. A full charge widens it from 14 to 40 and adds the
        // pale core drawn next.
        Glow(cr, 58, -100 + gy, 14 + 26 * p.charge, WithAlpha(Hex(pal::red), 0.35 + 0.6 * p.charge));
        if (p.charge > 0)
            Glow(cr, 58, -100 + gy, 9 * p.charge, {1, 0.9, 0.8, p.charge});
        if (p.muzzle > 0) {
            Glow(cr, 58, -112 + gy, 30 * p.muzzle, WithAlpha(Hex(0xFFD0A0), p.muzzle));
            StarSpikes(cr, 58, -112 + gy, 36 * p.muzzle, 3, 5, -kPi / 2, WithAlpha(Hex(pal::orange), p.muzzle));
        }
        // Round chassis and dome.
        CirclePath(cr, 0, 0, 46);
        FillRadial(cr, -14, -16, 66, Hex(0xB8C2D0), Hex(0x3E4858), kLine, kLw);
        CirclePath(cr, 0, -2, 31);
        FillRadial(cr, -9, -12, 40, Hex(0xE4EAF2), Hex(0x7A8698), kLine, kLw * 0.6);
        // Red visor strip toward the front.
        cairo_new_path(cr);
        // Centred on straight ahead and reaching about 43 degrees to each side. Radius 40 with
        // width 12 ends at the chassis edge, 46. The round line cap set for the cannon arm still
        // applies, so both visor bands have rounded ends.
        cairo_arc(cr, 0, 0, 40, -kPi / 2 - 0.75, -kPi / 2 + 0.75);
        SetColor(cr, Hex(0x1A0C10));
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        cairo_arc(cr, 0, 0, 40, -kPi / 2 - 0.6, -kPi / 2 + 0.6);
        // With visor at 0 the strip keeps 30 % of its colour, while its glow and the rear lamp go
        // out completely.
        SetColor(cr, WithAlpha(Hex(pal::red), 0.3 + 0.7 * p.visor));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        Glow(cr, 0, -40, 26, WithAlpha(Hex(pal::red), 0.45 * p.visor));
        CirclePath(cr, 0, 22, 5);
        SetColor(cr, WithAlpha(Hex(pal::red), p.visor));
        cairo_fill(cr);
        SparkBurst(cr, 0, -6, 80, 14, Hex(0xFFC060), p.seed, p.sparks);
        cairo_restore(cr);
    });
}

void DrawGuard(cairo_t* cr, const Pose& p)
{
    DrawFigure(cr, p, [&] {
        cairo_save(cr);
        cairo_translate(cr, p.dx, p.dy);
        // A guard stands as large as a droid; the rifle's muzzle stays at the top edge.
        cairo_translate(cr, 0, 14);
        // Comes after the dx and dy shift, so pose movement keeps its size while everything drawn
        // below, outlines included, grows by 15 %.
        cairo_scale(cr, 1.15, 1.15);
        GlowEllipse(cr, 0, 8, 70, 56, {0, 0, 0, 0.5});
        cairo_rotate(cr, p.twist);
        for (int side = -1; side <= 1; side += 2) {
            double y = side * p.step * 34 - 4;
            EllipsePath(cr, side * 16, y, 11, 18);
            FillRadial(cr, side * 16, y - 6, 22, Hex(0x4A5262), Hex(0x1A1E28), kLine, kLw);
        }
        // Baton in the left hand.
        cairo_save(cr);
        cairo_translate(cr, -42, -8);
        cairo_rotate(cr, p.weapon);
        // As with the droid's blade, the frame already follows the weapon, so the trail's start is
        // given relative to it.
        if (p.trail > 0)
            BladeTrail(cr, 0, 0, 16, 66, p.trailFrom - p.weapon, 0, {1, 0.35, 0.2, 0.8 * p.trail});
        RoundRect(cr, 0, -5, 62, 10, 5);
        FillOutlined(cr, Hex(0x23272F), kLine, kLw * 0.7);
        RoundRect(cr, 40, -4, 22, 8, 4);
        SetColor(cr, WithAlpha(Hex(pal::red), 0.85));
        cairo_fill(cr);
        if (p.bladeGlow > 0)
            GlowEllipse(cr, 40, 0, 40, 14, WithAlpha(Hex(0xFF5A40), 0.8 * p.bladeGlow));
        cairo_restore(cr);
        // Shoulders in grey armour plates.
        EllipsePath(cr, 0, 0, 46, 24);
        FillRadial(cr, -12, -10, 60, Hex(0x9AA4B4), Hex(0x343C4A), kLine, kLw);
        RoundRect(cr, -22, -18, 44, 34, 10);
        FillRadial(cr, -6, -8, 36, Hex(0x6E7888), Hex(0x2A303C), kLine, kLw * 0.6);
        for (int side = -1; side <= 1; side += 2) {
            CirclePath(cr, side * 40, 0, 14);
            FillRadial(cr, side * 40 - 4, -5, 20, Hex(0xB0B8C6), Hex(0x4A5262), kLine, kLw);
        }
        // Rifle on the right, muzzle toward the top edge.
        const double gy = -p.gunForward * 10 + p.recoil * 14;
        cairo_move_to(cr, 38, 2);
        // The hand end follows the rifle through gy while the shoulder end is fixed, so recoil
        // folds the arm instead of moving the body.
        cairo_line_to(cr, 50, -30 + gy);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0x6E7888));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        RoundRect(cr, 44, -60 + gy, 16, 50, 4);
        FillOutlined(cr, Hex(0x2C323E), kLine, kLw);
        RoundRect(cr, 48, -102 + gy, 8, 46, 3);
        FillOutlined(cr, Hex(0x1C2028), kLine, kLw * 0.8);
        Glow(cr, 52, -100 + gy, 12 + 26 * p.charge, WithAlpha(Hex(pal::red), 0.3 + 0.6 * p.charge));
        if (p.charge > 0)
            Glow(cr, 52, -100 + gy, 9 * p.charge, {1, 0.9, 0.8, p.charge});
        if (p.muzzle > 0) {
            Glow(cr, 52, -112 + gy, 30 * p.muzzle, WithAlpha(Hex(0xFFD0A0), p.muzzle));
            StarSpikes(cr, 52, -112 + gy, 36 * p.muzzle, 3, 5, -kPi / 2, WithAlpha(Hex(pal::orange), p.muzzle));
        }
        // Helmet with a red visor band.
        CirclePath(cr, 0, -4, 20);
        FillRadial(cr, -6, -10, 28, Hex(0x7A8494), Hex(0x222832), kLine, kLw);
        RoundRect(cr, -13, -21, 26, 7, 3);
        SetColor(cr, WithAlpha(Hex(pal::red), 0.3 + 0.7 * p.visor));
        cairo_fill(cr);
        Glow(cr, 0, -18, 18, WithAlpha(Hex(pal::red), 0.35 * p.visor));
        SparkBurst(cr, 0, -6, 80, 14, Hex(0xFFC060), p.seed, p.sparks);
        cairo_restore(cr);
    });
}

// Base for the enemy poses and the resting cell of both enemy sheets. The angle -2.0 points the
// left-hand weapon forward and outward; EnemyWalk and EnemyStrike repeat the number and must
// change with it.
Pose EnemyIdle()
{
    Pose p;
    p.weapon = -2.0;
    return p;
}

// Visible steps: the feet or leg pods swing well ahead and behind, the body turns and rocks from side
// to side over the planted foot and the weapon arm swings against the stride.
Pose EnemyWalk(int i)
{
    Pose p = EnemyIdle();
    // Divided by the 41 cells of the walk, so the step after cell 40 is cell 0 again.
    double a = 2 * kPi * i / 41.0;
    p.step = std::sin(a);
    p.twist = 0.08 * std::sin(a);
    p.dx = 2 * std::sin(a);
    p.bob = 0.03 * std::fabs(std::cos(a));
    p.weapon = -2.0 + 0.3 * std::sin(a);
    return p;
}

Pose EnemyStrike(int i)
{
    Pose p = EnemyIdle();
    const double raised = -3.3, end = -0.3;
    // Draws back from -3.3 to -3.55 by cell 2, sweeps across the front to -0.3 by cell 7 and
    // returns to idle by cell 14. The 0.25 has to be the same in the first two branches, or the
    // blade would jump where they meet.
    auto angleAt = [&](double t) {
        if (t <= 2)
            return raised - 0.25 * Smooth(t / 2);
        if (t <= 7)
            return (raised - 0.25) + (end - raised + 0.25) * std::pow((t - 2) / 5, 0.8);
        return Ease(end, -2.0, (t - 7) / 7);
    };
    p.weapon = angleAt(i);
    p.twist = i <= 2 ? -0.25 : i <= 7 ? Ease(-0.25, 0.3, (i - 2) / 5.0) : Ease(0.3, 0, (i - 7) / 7.0);
    // Cell 0 is held through the wind-up: blade drawn back and glowing, a clear warning.
    p.bladeGlow = i <= 2 ? 1.0 : 0;
    p.visor = i <= 2 ? 1.0 : 0.8;
    if (i >= 3 && i <= 8) {
        p.trail = i <= 7 ? 1 : 0.4;
        // The trail begins where the blade was three cells earlier, but not before cell 2, so
        // drawing back leaves no streak. In cell 8 it runs from the angle of cell 5.
        p.trailFrom = angleAt(std::max(2, i - 3));
        p.trailTo = angleAt(std::min(i, 7));
    }
    return p;
}

Pose EnemyShot(int i)
{
    Pose p = EnemyIdle();
    // Cell 0 is the charged aim. Cells 1 to 6 carry the flash and a recoil that falls from 1 to
    // 0.2, and cells 7 to 23 lower the weapon until gunForward is 0.
    if (i == 0) {
        p.gunForward = 1;
        p.charge = 1;
    } else if (i <= 6) {
        p.gunForward = 1;
        p.recoil = i <= 2 ? 1.0 : 1.0 - (i - 2) / 5.0;
        p.muzzle = i == 1 ? 1 : i == 2 ? 0.5 : 0;
    } else {
        p.gunForward = Ease(1, 0, (i - 7) / 16.0);
    }
    return p;
}

Pose EnemyHurt(int i)
{
    Pose p = EnemyIdle();
    p.dy = i <= 2 ? Ease(0, 18, i / 2.0) : Ease(18, 0, (i - 2) / 10.0);
    p.twist = 0.3 * std::sin(i * 2.1) * Clamp01(1 - i / 10.0);
    // Flashes in cells 0, 3, 6 and 9, while the visor drops to 0.2 in odd cells below 10, so the
    // two flicker at different rates.
    p.flash = (i <= 9 && i % 3 == 0) ? 1.0 : 0;
    p.red = Clamp01(1 - i / 10.0) * 0.6;
    p.sparks = i <= 7 ? 1 - i / 8.0 : 0;
    p.visor = (i % 2 == 1 && i < 10) ? 0.2 : 1;
    p.seed = 500 + i;
    return p;
}

// Fixes the cell layout for both enemies, with the drawing and the poses passed in. The numbers
// are a run's first cell and its length, and i counts from 0 within the run. The hurt run needs no
// closing idle cell because its movement has settled by cell 12. Cells 104 to 129 are left undrawn
// here.
template <class Draw, class Walk, class Strike, class Shot, class Hurt>
void EnemySheet(cairo_t* cr, const Slot& s, int w, int h, Draw draw, Walk walk, Strike strike, Shot shot, Hurt hurt)
{
    EachCell(cr, s, w, h, 0, 41, [&](cairo_t* c, int i) { draw(c, walk(i)); });
    EachCell(cr, s, w, h, 41, 16, [&](cairo_t* c, int i) { draw(c, hurt(i)); });
    EachCell(cr, s, w, h, 57, 16, [&](cairo_t* c, int i) { draw(c, i == 15 ? EnemyIdle() : strike(i)); });
    EachCell(cr, s, w, h, 73, 31, [&](cairo_t* c, int) { draw(c, EnemyIdle()); });
    EachCell(cr, s, w, h, 130, 25, [&](cairo_t* c, int i) { draw(c, i == 24 ? EnemyIdle() : shot(i)); });
}

}  // namespace

// The start cells and lengths belong together with the pose functions: the death timing expects
// 101 cells and the walk 30. The hurt, shot and sword runs replace their last cell with the idle
// pose, so each ends exactly at rest. Cell 147 is not drawn.
PAINTER(PaintKnightSheet)
{
    auto idle = [](cairo_t* c, int) { DrawKnight(c, KnightIdle()); };
    EachCell(cr, slot, w, h, 0, 16, idle);
    EachCell(cr, slot, w, h, 16, 101, [](cairo_t* c, int i) { DrawKnight(c, KnightDeath(i)); });
    EachCell(cr, slot, w, h, 117, 30, idle);
    EachCell(cr, slot, w, h, 148, 16, [](cairo_t* c, int i) { DrawKnight(c, i == 15 ? KnightIdle() : KnightHurt(i)); });
    EachCell(cr, slot, w, h, 164, 6, [](cairo_t* c, int i) { DrawKnight(c, i == 5 ? KnightIdle() : KnightShot(i)); });
    EachCell(cr, slot, w, h, 170, 16,
             [](cairo_t* c, int i) { DrawKnight(c, i == 15 ? KnightIdle() : KnightSword(i)); });
    EachCell(cr, slot, w, h, 186, 30, [](cairo_t* c, int i) { DrawKnight(c, KnightWalk(i)); });
}

// The two enemy sheets differ only in the draw function, so a change to an enemy pose shows up in
// both.
PAINTER(PaintDroidSheet) { EnemySheet(cr, slot, w, h, DrawDroid, EnemyWalk, EnemyStrike, EnemyShot, EnemyHurt); }
PAINTER(PaintGuardSheet) { EnemySheet(cr, slot, w, h, DrawGuard, EnemyWalk, EnemyStrike, EnemyShot, EnemyHurt); }
