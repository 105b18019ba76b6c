// Shared pieces of the character rigs: a pose, overlay flashes, and small parts.
#pragma once

#include "canvas.h"

// Numbers that describe one cell of a character. Angles in radians in image coordinates
// (0 = image right, -pi/2 = forward, toward the top edge).
struct Pose {
    double step = 0;         // -1 .. 1: which foot is ahead
    double bob = 0;          // body scale wobble
    double twist = 0;        // body turn
    double dx = 0, dy = 0;   // whole-figure offset (knock-back)
    double weapon = -1.0;    // sword / blade angle
    double weaponReach = 1;  // how far the weapon hand is out
    double gunForward = 0;   // 0 rest .. 1 arm snapped forward
    double recoil = 0;       // gun pushed back
    double capeSway = 0;
    double flash = 0;       // white silhouette amount
    double red = 0;         // red hurt tint
    double dim = 0;         // darken toward death
    double fall = 0;        // 0 standing .. 1 lying along the back
    double kneel = 0;       // 0 .. 1
    double shieldDrop = 0;  // 0 on the arm .. 1 on the floor
    double trail = 0;       // strength of the sword trail
    double trailFrom = 0, trailTo = 0;
    double charge = 0;     // gun charge glow
    double muzzle = 0;     // muzzle flash strength
    double sparks = 0;     // hit sparks
    double visor = 1;      // eye / visor light
    double bladeGlow = 0;  // warning glow along an enemy blade
    int seed = 0;
};

// Draws fn as one figure, then lays the pose's flash, red tint and dimming over its silhouette.
template <class F>
void DrawFigure(cairo_t* cr, const Pose& p, F fn)
{
    cairo_push_group(cr);
    fn();
    cairo_pattern_t* fig = cairo_pop_group(cr);
    cairo_set_source(cr, fig);
    cairo_paint(cr);
    auto overlay = [&](Rgba c) {
        if (c.a <= 0)
            return;
        SetColor(cr, c);
        cairo_mask(cr, fig);
    };
    overlay({0.02, 0.03, 0.06, p.dim * 0.75});
    overlay({1, 0.12, 0.08, p.red * 0.45});
    overlay({1, 1, 1, p.flash * 0.7});
    cairo_pattern_destroy(fig);
}

// A gradient arc trail swept by a blade of length len from angle a0 to a1 around (cx, cy).
void BladeTrail(cairo_t* cr, double cx, double cy, double inner, double outer, double a0, double a1, Rgba c);
// A burst of spark lines around (cx, cy).
void SparkBurst(cairo_t* cr, double cx, double cy, double radius, int count, Rgba c, uint64_t seed, double strength);
// A straight sword with cross-guard: hilt at the origin, blade along +x.
void SwordShape(cairo_t* cr, double len, double width, Rgba blade, double outline);
