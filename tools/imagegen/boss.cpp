// The wizard (facing the bottom edge) and the sentinel turret (facing the top edge), their
// variant sheets, and their projectiles. Drawn in world units: one unit per nominal sheet pixel.
#include <algorithm>
#include <vector>

#include "painters.h"
#include "rig.h"

namespace {

const Rgba kLine = hex(pal::outline);
constexpr double kLw = 3.5;

struct Wiz {
  double sway = 0, step = 0, orb = 0.5;
  double hands = 0;       // 0 at rest .. 1 thrust forward
  double fire = 0;        // fireball gathered between the hands
  double staffUp = 0;     // staff raised overhead
  double arcs = 0;        // crackling arcs round the staff
  double flash = 0, red = 0, dim = 0;
  double fade = 0;        // 0 solid .. 1 gone
  double sink = 0;        // kneeling, flattening
  double hover = 0;       // dormant, cross-legged, floating
  double eyes = 1;
  double armsWide = 0;
  double burst = 0;       // violet burst ring
  double ring = 0, ringAlpha = 0;  // shockwave
  double portal = 0;
  double motes = 0, motesRadius = 60;
  double staffBroken = 0;
  double dy = 0;
  int seed = 0;
};

void wizardFigure(cairo_t* cr, const Wiz& p) {
  const Rgba violet = hex(pal::violet);
  // Sheet origin at the cell centre; forward is +y (the bottom edge).
  cairo_save(cr);
  // Sized so robe and outstretched hands fit the smallest (walk) cell with a margin.
  cairo_translate(cr, 0, p.dy);
  cairo_scale(cr, 0.9, 0.9);
  const double k = 1 - 0.15 * p.sink;
  cairo_scale(cr, k * (1 + 0.1 * p.sink), k);
  glowEllipse(cr, 0, 10 + p.hover * 20, 95, 80, {0, 0, 0, 0.45 * (1 - p.hover * 0.5)});
  // Robe spreading behind him (toward the top edge).
  const double s = p.sway * 15;
  cairo_move_to(cr, -40, 10);
  cairo_curve_to(cr, -70 + s, -10, -78 + s, -50, -62 + s, -78);
  cairo_curve_to(cr, -30 + s, -92, 30 + s, -92, 62 + s, -78);
  cairo_curve_to(cr, 78 + s, -50, 70 + s, -10, 40, 10);
  cairo_close_path(cr);
  fillRadial(cr, 0, -20, 110, hex(0x8A40F0), hex(0x2A0A54), kLine, kLw);
  // Hem trim.
  cairo_move_to(cr, -62 + s, -78);
  cairo_curve_to(cr, -30 + s, -92, 30 + s, -92, 62 + s, -78);
  setColor(cr, hex(pal::gold, 0.8));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Sleeves and hands toward the knight; cross-legged knees when hovering.
  if (p.hover > 0) {
    for (int side = -1; side <= 1; side += 2) {
      ellipsePath(cr, side * 34, 30, 26, 16);
      fillRadial(cr, side * 34, 24, 34, hex(0x7A36D8), hex(0x2A0A54), kLine, kLw);
    }
  }
  const double spread = 30 + 40 * p.armsWide;
  for (int side = -1; side <= 1; side += 2) {
    const double hx = side * (spread - 8 * p.hands), hy = 46 + 22 * p.hands - 10 * p.armsWide + side * p.step * 5;
    cairo_move_to(cr, side * 30, -6);
    cairo_line_to(cr, hx, hy);
    setColor(cr, kLine);
    cairo_set_line_width(cr, 24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x6A2AC0));
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    circlePath(cr, hx, hy + 6, 8);
    fillOutlined(cr, hex(0xD8B89A), kLine, 2.5);
  }
  // Beard reaching out under the brim.
  cairo_move_to(cr, -16, 24);
  cairo_curve_to(cr, -14, 50, -6, 64, 0, 72);
  cairo_curve_to(cr, 6, 64, 14, 50, 16, 24);
  cairo_close_path(cr);
  fillRadial(cr, 0, 30, 40, hex(0xE8ECF0), hex(0x8A909A), kLine, kLw * 0.7);
  // Staff in his right hand (image left), orb at its head.
  if (p.staffBroken < 1) {
    const double sx = -(spread - 8 * p.hands) - 6, sy = 54 + 22 * p.hands;
    const double len = 70 + 40 * p.staffUp;
    cairo_move_to(cr, sx, sy + 10);
    cairo_line_to(cr, sx - 6, sy - len * (1 - p.staffBroken * 0.5));
    setColor(cr, kLine);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x6A4A2A));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    if (p.staffBroken <= 0) {
      const double ox = sx + 2, oy = sy + 18;
      glow(cr, ox, oy, 22 + 26 * p.orb + 40 * p.arcs, {0.75, 0.5, 1, 0.55 + 0.3 * p.orb});
      circlePath(cr, ox, oy, 9);
      fillRadial(cr, ox - 2, oy - 2, 10, {1, 1, 1, 1}, hex(pal::lightViolet), kLine, 2);
      if (p.arcs > 0) {
        Rng rng(p.seed * 7 + 3);
        for (int a = 0; a < 5; ++a) {
          double ang = rng.range(0, 2 * kPi);
          cairo_move_to(cr, ox, oy);
          double x = ox, y = oy;
          for (int seg = 0; seg < 4; ++seg) {
            ang += rng.range(-0.8, 0.8);
            x += std::cos(ang) * 14 * p.arcs;
            y += std::sin(ang) * 14 * p.arcs;
            cairo_line_to(cr, x, y);
          }
          setColor(cr, {0.8, 0.9, 1, 0.9 * p.arcs});
          cairo_set_line_width(cr, 2.5);
          cairo_stroke(cr);
        }
      }
    }
  }
  // The hat: a wide brim with a spiral rising to the tip.
  circlePath(cr, 0, -6, 43);
  fillRadial(cr, -12, -18, 56, hex(0x5A24A0), hex(0x1E0840), kLine, kLw);
  cairo_new_path(cr);
  for (int i = 0; i <= 60; ++i) {
    double t = i / 60.0, r = 36 * (1 - t), a = t * 4 * kPi;
    cairo_line_to(cr, r * std::cos(a) - 4 * t, -6 + r * std::sin(a) - 10 * t);
  }
  setColor(cr, hex(0x2A0C52));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  circlePath(cr, -4, -16, 6);
  setColor(cr, hex(pal::lightViolet));
  cairo_fill(cr);
  // Eyes glint under the brim's front edge.
  for (int side = -1; side <= 1; side += 2) {
    circlePath(cr, side * 9, 42, 3);
    setColor(cr, {0.85, 0.65, 1, p.eyes});
    cairo_fill(cr);
    glow(cr, side * 9, 42, 9, withAlpha(violet, 0.6 * p.eyes));
  }
  cairo_restore(cr);
}

void wizardCell(cairo_t* cr, const Wiz& p) {
  // Effects behind the figure.
  if (p.portal > 0) {
    for (int k = 0; k < 4; ++k) {
      circlePath(cr, 0, 0, 40 + 30 * k * p.portal);
      setColor(cr, {0.3 + 0.1 * k, 0.1, 0.6, 0.5 * p.portal});
      cairo_set_line_width(cr, 10);
      cairo_stroke(cr);
    }
    glow(cr, 0, 0, 150 * p.portal, {0.1, 0.02, 0.2, 0.8 * p.portal});
  }
  if (p.burst > 0) glow(cr, 0, 0, 220 * p.burst, {0.65, 0.35, 1, 0.6 * (1 - p.burst * 0.6)});
  if (p.fade < 1) {
    Pose tint;
    tint.flash = p.flash;
    tint.red = p.red;
    tint.dim = p.dim;
    cairo_push_group(cr);
    drawFigure(cr, tint, [&] { wizardFigure(cr, p); });
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1 - p.fade);
  }
  if (p.fire > 0) {
    const double y = 90 + 20 * p.hands;
    glow(cr, 0, y, 30 + 40 * p.fire, {1, 0.5, 0.15, 0.8});
    glow(cr, 0, y, 12 + 18 * p.fire, {1, 0.9, 0.9, 1});
    glow(cr, 0, y, 8 + 10 * p.fire, {0.8, 0.5, 1, 0.8});
  }
  if (p.ringAlpha > 0) {
    circlePath(cr, 0, 0, p.ring);
    setColor(cr, {0.8, 0.55, 1, p.ringAlpha});
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
  }
  if (p.motes > 0) {
    Rng rng(p.seed);
    for (int k = 0; k < 26; ++k) {
      double a = rng.range(0, 2 * kPi), d = rng.range(0.2, 1.0) * p.motesRadius;
      glow(cr, d * std::cos(a), d * std::sin(a) - 10, rng.range(6, 14), {0.8, 0.55, 1, p.motes * rng.range(0.4, 1)});
    }
    for (int k = 0; k < 6; ++k) {
      double a = rng.range(0, 2 * kPi), d = rng.range(0.1, 0.7) * p.motesRadius;
      glow(cr, d * std::cos(a), d * std::sin(a), 40, {0.35, 0.15, 0.6, 0.4 * p.motes});
    }
  }
}

Wiz neutral(int i = 0) {
  Wiz p;
  p.seed = i;
  return p;
}

Wiz wizardWalk(int i) {
  Wiz p = neutral(i);
  const double a = 2 * kPi * i / 61.0;
  p.sway = std::sin(a);
  p.step = std::sin(a);
  p.dy = 2 * std::sin(2 * a);
  p.orb = 0.5 + 0.5 * std::sin(2 * a);
  return p;
}

Wiz wizardFireball(int i) {
  Wiz p = neutral(i);
  if (i >= 1 && i <= 30) {
    p.hands = ease(0, 0.6, i / 10.0);
    p.fire = smooth(i / 30.0);
  } else if (i == 31) {
    p.hands = 1;
    p.flash = 0.4;
  } else if (i > 31 && i < 40) {
    p.hands = ease(1, 0, (i - 31) / 8.0);
  }
  return p;
}

Wiz wizardHurt(int i) {
  Wiz p = neutral(i);
  if (i == 0 || i == 30) return p;
  p.dy = i <= 6 ? -ease(0, 18, i / 3.0) : -ease(18, 0, (i - 6) / 20.0);
  p.flash = i <= 6 ? (i % 2 ? 1.0 : 0.6) : 0;
  p.red = clamp01(1 - (i - 6) / 10.0) * 0.5;
  p.sway = 0.8 * std::sin(i * 0.9) * clamp01(1 - i / 24.0);
  return p;
}

Wiz wizardWarpOut(int i) {
  Wiz p = neutral(i);
  if (i == 0) {
    p.burst = 0.5;  // the departure flash
    return p;
  }
  p.staffUp = phase(i, 0, 15);
  p.orb = 1;
  p.fade = phase(i, 16, 45);
  p.motes = i >= 16 ? (i <= 45 ? 1 : clamp01(1 - (i - 45) / 9.0)) : 0;
  p.motesRadius = 60 + 3 * std::max(0, i - 16);
  if (i >= 54) p.motes = 0, p.fade = 1;
  return p;
}

Wiz wizardWarpIn(int i) {
  Wiz p = neutral(i);
  if (i >= 45) return p;
  p.fade = i <= 20 ? 1 : 1 - phase(i, 21, 38);
  p.motes = i <= 38 ? clamp01(i / 8.0) : clamp01(1 - (i - 38) / 6.0);
  p.motesRadius = 160 - 3 * i;
  p.orb = 1;
  return p;
}

Wiz wizardLightning(int i) {
  Wiz p = neutral(i);
  if (i == 0 || i == 70) return p;
  p.staffUp = i <= 36 ? phase(i, 0, 10) : 1 - phase(i, 40, 69);
  p.arcs = i <= 35 ? smooth(i / 35.0) : i == 36 ? 1.5 : clamp01(1 - (i - 36) / 10.0);
  p.orb = 1;
  if (i == 36) p.burst = 0.4, p.flash = 0.3;
  return p;
}

Wiz wizardDeath(int i) {
  Wiz p = neutral(i);
  if (i == 0) return p;
  if (i <= 20) {
    p.sway = 0.9 * std::sin(i * 0.8);
    p.dy = -6 * std::sin(i * 0.5);
    p.flash = i <= 2 ? 1 : 0;
  } else if (i <= 55) {
    p.sink = phase(i, 21, 55);
    p.staffBroken = phase(i, 35, 45);
    p.dim = 0.3 * p.sink;
  } else {
    p.sink = 1;
    p.staffBroken = 1;
    p.dim = 0.3;
    p.fade = phase(i, 56, 86);
    p.ring = 40 + 8 * (i - 56);
    p.ringAlpha = i <= 85 ? clamp01(1 - (i - 56) / 30.0) : 0;
    p.motes = i <= 90 ? 1 : clamp01(1 - (i - 90) / 8.0);
    p.motesRadius = 80 + 2 * (i - 56);
  }
  if (i >= 76) p.portal = i <= 92 ? phase(i, 76, 84) : clamp01(1 - (i - 92) / 7.0);
  if (i >= 99) return Wiz{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return p;
}

Wiz wizardEntrance(int i) {
  Wiz p = neutral(i);
  if (i == 0) {  // dormant: floating cross-legged, eyes dark, dim
    p.hover = 1;
    p.eyes = 0;
    p.dim = 0.5;
    p.orb = 0.1;
    return p;
  }
  if (i >= 120) return p;
  const double wake = phase(i, 1, 100);
  p.hover = i <= 60 ? 1 : 1 - phase(i, 60, 100);
  p.eyes = phase(i, 5, 30);
  p.dim = 0.5 * (1 - phase(i, 5, 40));
  p.armsWide = i <= 100 ? phase(i, 40, 85) : 1 - phase(i, 100, 118);
  p.orb = wake;
  p.dy = -10 * phase(i, 30, 80) * (i <= 100 ? 1 : 1 - phase(i, 100, 118));
  p.burst = i >= 80 && i <= 100 ? (i - 80) / 20.0 : 0;
  p.motes = i >= 20 && i <= 100 ? 0.6 : 0;
  p.motesRadius = 120;
  return p;
}

// ---------------------------------------------------------------- sentinel

struct Sent {
  double sweep = 0, pulse = 0.5, charge = 0, recoil = 0, flare = 0, vents = 0, steam = 0;
  double spiral = 0, sparks = 0, smoke = 0, shake = 0, flash = 0;
  int seed = 0;
};

void sentinelCell(cairo_t* cr, const Sent& p) {
  Rng jitter(p.seed * 13 + 1);
  cairo_save(cr);
  cairo_translate(cr, p.shake * jitter.range(-6, 6), p.shake * jitter.range(-6, 6));
  const Rgba red = hex(pal::red);
  Pose tint;
  tint.flash = p.flash;
  drawFigure(cr, tint, [&] {
    glow(cr, 0, 8, 170, {0, 0, 0, 0.5});
    // Base ring.
    polygonPath(cr, 0, 0, 130, 6, 0);
    fillRadial(cr, -30, -30, 170, hex(0x4A3A42), hex(0x140C10), kLine, kLw);
    polygonPath(cr, 0, 0, 112, 6, 0);
    setColor(cr, withAlpha(red, 0.35 + 0.3 * p.pulse));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
      double a = k * kPi / 3 + kPi / 6;
      glow(cr, 118 * std::cos(a), 118 * std::sin(a), 9, withAlpha(red, 0.5 + 0.4 * p.pulse));
    }
    cairo_save(cr);
    cairo_rotate(cr, p.sweep);
    // Vents either side, opening for the beam.
    for (int side = -1; side <= 1; side += 2) {
      for (int k = 0; k < 3; ++k) {
        double y = -24 + k * 22;
        roundRect(cr, side * 96 - 14, y, 28, 12 + 6 * p.vents, 4);
        fillOutlined(cr, mix(hex(0x1A1216), hex(0xFF6A20), p.vents * 0.8), kLine, 2);
      }
      if (p.steam > 0)
        for (int k = 0; k < 3; ++k) glow(cr, side * (120 + 20 * k), -10 + k * 20, 30 + 10 * k, {0.85, 0.85, 0.9, 0.35 * p.steam});
    }
    // Barrel toward the top edge, 52.5 units left of centre.
    const double by = p.recoil * 14;
    roundRect(cr, -52.5 - 15, -100 + by, 30, 80, 6);
    fillLinear(cr, -67, 0, -37, 0, hex(0x8A7A82), hex(0x241A1E));
    roundRect(cr, -52.5 - 15, -100 + by, 30, 80, 6);
    setColor(cr, kLine);
    cairo_set_line_width(cr, kLw);
    cairo_stroke(cr);
    // Armoured head with the red eye.
    circlePath(cr, 0, 0, 66);
    fillRadial(cr, -24, -24, 100, hex(0x8A7A84), hex(0x2A1E24), kLine, kLw);
    cairo_move_to(cr, -60, -30);
    cairo_line_to(cr, 60, -30);
    setColor(cr, withAlpha(kLine, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    glow(cr, 10, -22, 30 + 14 * p.pulse, withAlpha(red, 0.7));
    circlePath(cr, 10, -22, 13);
    fillRadial(cr, 8, -24, 14, {1, 0.9, 0.8, 1}, red, kLine, 2.5);
    cairo_restore(cr);
  });
  // Muzzle glows and flares.
  const double mx = -52.5 + 100 * std::sin(p.sweep) * 0, my = -104 + p.recoil * 14;
  if (p.charge > 0) {
    glow(cr, mx, my, 20 + 70 * p.charge, {1, 0.3, 0.15, 0.8 * p.charge});
    glow(cr, mx, my, 8 + 22 * p.charge, {1, 0.95, 0.85, p.charge});
  }
  if (p.spiral > 0) {
    for (int k = 0; k < 14; ++k) {
      double a = k * 0.9 + p.seed * 0.35, r = 160 * (1 - std::fmod(k / 14.0 + p.seed * 0.05, 1.0));
      glow(cr, mx + r * std::cos(a), my + r * std::sin(a), 8, {1, 0.5, 0.2, 0.8 * p.spiral});
    }
  }
  if (p.flare > 0) {
    glow(cr, mx, my, 150 * p.flare, {1, 0.5, 0.2, 0.8 * p.flare});
    starSpikes(cr, mx, my, 200 * p.flare, 10, 8, 0.2, {1, 0.9, 0.7, p.flare});
    glow(cr, mx, my, 50 * p.flare, {1, 1, 1, p.flare});
  }
  sparkBurst(cr, 0, 0, 160, 22, hex(0xFFC060), p.seed + 162, p.sparks);
  if (p.smoke > 0) {
    Rng rng(1620);
    for (int k = 0; k < 10; ++k) {
      double a = rng.range(0, 2 * kPi), d = rng.range(0, 90);
      glow(cr, d * std::cos(a), d * std::sin(a), rng.range(90, 150), {0.18, 0.17, 0.18, 0.8 * p.smoke});
    }
  }
  cairo_restore(cr);
}

Sent sentinelIdle(int i) {
  Sent p;
  const double a = 2 * kPi * i / 61.0;
  p.sweep = 0.12 * std::sin(a);
  p.pulse = 0.5 + 0.5 * std::sin(2 * a);
  p.seed = i;
  return p;
}

Sent sentinelBolt(int i) {
  Sent p = sentinelIdle(0);
  p.seed = i;
  if (i >= 100) return p;
  if (i <= 50) p.charge = 0.2 + 0.8 * smooth(i / 50.0);
  else if (i <= 56) p.recoil = i <= 52 ? 1 : 1 - (i - 52) / 4.0, p.flare = i <= 52 ? 0.6 : 0.2;
  else p.pulse = 1 - (i - 57) / 43.0 * 0.5, p.steam = clamp01(1 - (i - 57) / 30.0) * 0.5;
  return p;
}

Sent sentinelBeam(int i) {
  Sent p = sentinelIdle(0);
  p.seed = i;
  if (i >= 140) return p;
  if (i <= 75) {
    p.vents = phase(i, 0, 30);
    p.spiral = phase(i, 10, 40);
    p.charge = smooth(i / 75.0);
    p.pulse = 0.5 + 0.5 * p.charge;
  } else if (i <= 90) {
    p.vents = 1;
    p.flare = i <= 80 ? 1 : 1 - (i - 80) / 12.0;
    p.recoil = i <= 80 ? 1 : 1 - (i - 80) / 10.0;
  } else {
    p.vents = 1 - phase(i, 110, 139);
    p.steam = clamp01(1 - (i - 91) / 48.0);
  }
  return p;
}

Sent sentinelHurt(int i) {
  Sent p = sentinelIdle(0);
  p.seed = i;
  if (i >= 30) return p;
  if (i <= 18) p.sparks = 1 - i / 20.0, p.shake = 1 - i / 19.0, p.flash = i <= 2 ? 1 : 0;
  if (i >= 16) p.smoke = i <= 26 ? phase(i, 16, 21) : 1 - phase(i, 26, 29);
  return p;
}

}  // namespace

PAINTER(paintWizardSheet) {
  int count = slot.anims.empty() ? 0 : slot.anims[0].count;
  Wiz (*pose)(int) = wizardWalk;
  switch (slot.id) {
    case 139: pose = wizardFireball; break;
    case 141: pose = wizardHurt; break;
    case 142: pose = wizardWarpOut; break;
    case 143: pose = wizardWarpIn; break;
    case 144: pose = wizardLightning; break;
    case 146: pose = wizardEntrance; break;
    case 159: pose = wizardDeath; break;
    default: break;
  }
  eachCell(cr, slot, w, h, 0, count, [&](cairo_t* c, int i) { wizardCell(c, pose(i)); });
}

PAINTER(paintSentinelSheet) {
  int count = slot.anims.empty() ? 0 : slot.anims[0].count;
  Sent (*pose)(int) = sentinelIdle;
  if (slot.id == 160) pose = sentinelBolt;
  if (slot.id == 161) pose = sentinelBeam;
  if (slot.id == 162) pose = sentinelHurt;
  eachCell(cr, slot, w, h, 0, count, [&](cairo_t* c, int i) { sentinelCell(c, pose(i)); });
}

PAINTER(paintLightningBolt) {
  Rng rng(slot.id);
  const double cx = w / 2.0;
  glowEllipse(cr, cx, h * 0.55, w * 0.5, h * 0.5, {0.55, 0.25, 1, 0.3});
  // A main channel from the top, branching as it fans out downward.
  struct Seg { double x, y, a, width; int depth; };
  std::vector<Seg> stack{{cx, 0, kPi / 2, w * 0.06, 0}};
  const double core = slot.id == 150 ? 1.0 : 0.85;
  while (!stack.empty()) {
    Seg s = stack.back();
    stack.pop_back();
    double x = s.x, y = s.y, a = s.a;
    cairo_move_to(cr, x, y);
    const int steps = 14 - s.depth * 4;
    for (int k = 0; k < steps && y < h; ++k) {
      a = kPi / 2 + std::clamp(a - kPi / 2 + rng.range(-0.5, 0.5), -0.35, 0.35);
      x += std::cos(a) * h / 20;
      y += std::sin(a) * h / 20;
      x = std::clamp(x, w * 0.08, w * 0.92);
      cairo_line_to(cr, x, y);
      if (s.depth < 2 && rng.next() < 0.22) stack.push_back({x, y, a + rng.range(-0.5, 0.5), s.width * 0.6, s.depth + 1});
    }
    setColor(cr, {0.6, 0.35, 1, 0.4});
    cairo_set_line_width(cr, s.width * 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, {0.8, 0.9, 1, core});
    cairo_set_line_width(cr, s.width);
    cairo_stroke(cr);
  }
  glow(cr, cx, 0, w * 0.4, {0.9, 0.9, 1, 0.8});
}

PAINTER(paintWizardFireball) {
  (void)slot, (void)h;
  const double cx = w / 2.0, s = w / 200.0;
  Rng rng(154);
  for (int k = 0; k < 10; ++k) {
    double y = 90 * s + k * 18 * s, r = (50 - k * 4) * s;
    glow(cr, cx + rng.range(-14, 14) * s, y, r, {1, 0.45 + 0.03 * k, 0.1, 0.7 - 0.06 * k});
  }
  glow(cr, cx, 80 * s, 70 * s, {1, 0.5, 0.15, 0.9});
  glow(cr, cx, 80 * s, 42 * s, {1, 0.9, 0.6, 1});
  glow(cr, cx, 80 * s, 22 * s, {0.85, 0.6, 1, 1});
  for (int k = 0; k < 12; ++k)
    glow(cr, cx + rng.range(-40, 40) * s, rng.range(120, 280) * s, rng.range(3, 6) * s, {1, 0.8, 0.4, 0.9});
}

PAINTER(paintChargedBeam) {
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
  glow(cr, w - h * 0.3, cy, h * 0.3, {1, 1, 1, 0.9});
}
