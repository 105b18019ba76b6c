// Full-screen pictures: splash cards, the intro story, menus and the endings.
#include "painters.h"
#include "rig.h"
#include "scene.h"
#include "ui_parts.h"

namespace {

const Rgba kLine = hex(pal::outline);

void nightSky(cairo_t* cr, uint64_t seed) {
  skyGradient(cr, hex(0x060A18), hex(0x1A2440));
  stars(cr, seed, 260, 600);
}

void facilityBackdrop(cairo_t* cr, uint64_t seed, Rgba neon) {
  skyGradient(cr, hex(0x070B14), hex(0x141C2C));
  skyline(cr, 620, seed, hex(0x0C121E), neon);
  floorPlane(cr, 620, 800, hex(0x1C2535), hex(0x0A0E16), withAlpha(neon, 0.15));
}

void loading(cairo_t* cr) {
  skyGradient(cr, hex(0x0E1420), hex(0x070A12));
  glowEllipse(cr, 800, 420, 700, 260, withAlpha(hex(pal::deepCyan), 0.25));
  drawLogo(cr, 800, 420, 190, 1300);
  TextStyle st{Font::CondensedBold, 40, hex(0xA9B7CC), kLine, 1.5, {0, 0, 0, 0}, 0, 0.4};
  drawText(cr, "LOADING", 800, 620, st);
}

// A pad's face button: a round cap in its colour with its letter.
void padFaceButton(cairo_t* cr, double cx, double cy, double r, const std::string& letter, Rgba face) {
  circlePath(cr, cx, cy + r * 0.08, r);
  setColor(cr, hex(0x05080C));
  cairo_fill(cr);
  circlePath(cr, cx, cy, r);
  fillLinear(cr, 0, cy - r, 0, cy + r, hex(0x5A6B85), hex(0x2E3A4F));
  circlePath(cr, cx, cy, r);
  setColor(cr, face);
  cairo_set_line_width(cr, r * 0.14);
  cairo_stroke(cr);
  TextStyle st{Font::CondensedBold, r * 0.95, face, hex(pal::outline), r * 0.04};
  drawText(cr, letter, cx, cy - r * 0.04, st);
}

// Both layouts side by side: what each control does, then its keys and mouse, then its pad inputs.
void controls(cairo_t* cr) {
  facilityBackdrop(cr, 60, hex(pal::cyan));
  cairo_rectangle(cr, 0, 0, 1600, 900);
  setColor(cr, {0.02, 0.03, 0.06, 0.55});
  cairo_fill(cr);
  drawPanel(cr, 560, 150, 990, 700, 24);
  screenTitle(cr, "CONTROLS", 85, 76, hex(pal::cyan, 0.6));
  constexpr double kKeysX = 870, kPadX = 1230, kCapH = 50, kGap = 8;
  TextStyle head{Font::CondensedBold, 30, hex(pal::cyan), kLine, 1.2, {0, 0, 0, 0}, 0, 0.12};
  drawText(cr, "KEYBOARD & MOUSE", kKeysX + 140, 200, head);
  drawText(cr, "GAMEPAD", kPadX + 130, 200, head);
  struct Row {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string> pad;  // "A", "B": face buttons; others: caps
  };
  const Row rows[] = {{"Move", {"W", "A", "S", "D"}, {"LEFT STICK"}},
                      {"Aim", {"MOUSE", "ARROWS"}, {"RIGHT STICK"}},
                      {"Sword", {"LEFT CLICK", "SPACE"}, {"A", "RT"}},
                      {"Fire power-up", {"RIGHT CLICK", "ENTER"}, {"RB", "LT"}},
                      {"Pause / resume", {"ESC"}, {"START"}},
                      {"Resume", {"P"}, {"B"}},
                      {"Menus", {"ARROWS", "ENTER"}, {"D-PAD", "A"}},
                      {"Back", {"ESC"}, {"B"}}};
  TextStyle st{Font::CondensedBold, 34, hex(0xE6ECF5), kLine, 1.5};
  auto capWidth = [](const std::string& k) { return k.size() <= 1 ? kCapH : 28 + 16.0 * k.size(); };
  double y = 262;
  for (const Row& r : rows) {
    drawText(cr, r.what, 595, y, fitText(cr, r.what, st, 255), -1);
    double x = kKeysX;
    for (const std::string& k : r.keys) {
      const double kw = capWidth(k);
      drawKeycap(cr, x + kw / 2, y, kw, kCapH, k);
      x += kw + kGap;
    }
    x = kPadX;
    for (const std::string& k : r.pad) {
      if (k == "A" || k == "B") {
        padFaceButton(cr, x + kCapH / 2, y, kCapH / 2, k, k == "A" ? hex(0x5FD37A) : hex(0xE0605A));
        x += kCapH + kGap;
        continue;
      }
      const double kw = capWidth(k);
      drawKeycap(cr, x + kw / 2, y, kw, kCapH, k);
      x += kw + kGap;
    }
    y += 76;
  }
}

void credits(cairo_t* cr) {
  facilityBackdrop(cr, 61, hex(pal::deepCyan));
  cairo_rectangle(cr, 0, 0, 1600, 900);
  setColor(cr, {0.02, 0.03, 0.06, 0.5});
  cairo_fill(cr);
  screenTitle(cr, "CREDITS", 110, 80, hex(pal::cyan, 0.6));
  drawLogo(cr, 800, 270, 120, 900);
  TextStyle st{Font::Serif, 34, hex(0xDDE4EE), kLine, 1.2};
  const char* lines[] = {"Design, code, art and sound — the Vaelmark team",
                         "All pictures drawn by our own generator; all sounds synthesised",
                         "Built with SDL2, OpenGL, Dear ImGui, JsonCpp, Cairo and OpenAL Soft"};
  double y = 430;
  for (const char* l : lines) {
    drawText(cr, l, 800, y, fitText(cr, l, st, 1300));
    y += 80;
  }
}

void studioSplash(cairo_t* cr) {
  skyGradient(cr, hex(0x05070C), hex(0x0C1018));
  glow(cr, 800, 360, 260, withAlpha(hex(pal::deepCyan), 0.35));
  // A stylised Q: a ring with a tail, circuit dots on the ring.
  circlePath(cr, 800, 360, 120);
  setColor(cr, hex(pal::cyan));
  cairo_set_line_width(cr, 26);
  cairo_stroke(cr);
  cairo_move_to(cr, 860, 420);
  cairo_line_to(cr, 940, 500);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 26);
  cairo_stroke(cr);
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 4 + 0.2;
    circlePath(cr, 800 + 120 * std::cos(a), 360 + 120 * std::sin(a), 7);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
  }
  TextStyle st{Font::SansBold, 84, hex(0xE6ECF5), kLine, 2, hex(pal::cyan, 0.4), 14, 0.3};
  drawText(cr, "QUORLIN", 800, 610, st);
  TextStyle sub{Font::Serif, 38, hex(0x9FB0C4), kLine, 1, {0, 0, 0, 0}, 0, 0.15};
  drawText(cr, "presents", 800, 690, sub);
}

void engineSplash(cairo_t* cr) {
  skyGradient(cr, hex(0x06080E), hex(0x10141E));
  const Rgba cols[] = {hex(pal::cyan), hex(pal::amber), hex(pal::violet)};
  for (int k = 0; k < 3; ++k) {
    double a = k * 2 * kPi / 3 - kPi / 2;
    double x = 800 + 60 * std::cos(a), y = 350 + 60 * std::sin(a);
    polygonPath(cr, x, y, 110, 3 + k * 2, a);
    setColor(cr, withAlpha(cols[k], 0.25));
    cairo_fill_preserve(cr);
    setColor(cr, cols[k]);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
  TextStyle st{Font::SansBold, 62, hex(0xE6ECF5), kLine, 2, {0, 0, 0, 0}, 0, 0.2};
  drawText(cr, "POWERED BY TESSARK", 800, 620, st);
}

void titleBackdrop(cairo_t* cr) {
  nightSky(cr, 69);
  rift(cr, 860, 390, 120, 34, 0.9);
  skyline(cr, 560, 690, hex(0x0A1020), hex(pal::cyan));
  // The ridge in the foreground.
  cairo_move_to(cr, 0, 900);
  cairo_line_to(cr, 0, 700);
  cairo_curve_to(cr, 300, 640, 600, 660, 860, 700);
  cairo_curve_to(cr, 1100, 740, 1300, 720, 1600, 760);
  cairo_line_to(cr, 1600, 900);
  cairo_close_path(cr);
  setColor(cr, hex(0x05070C));
  cairo_fill(cr);
  lightShafts(cr, 860, 390, 0.25, 500, {0.6, 0.35, 1, 0.12}, 6, 69);
  knight(cr, 860, 702, 190, 1, KnightPose::Back);
  // A calm darker column on the right for the buttons.
  cairo_rectangle(cr, 1100, 0, 500, 900);
  cairo_pattern_t* g = cairo_pattern_create_linear(1100, 0, 1200, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.02, 0.03, 0.06, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.03, 0.06, 0.6);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  vignette(cr, 0.6);
}

void death(cairo_t* cr) {
  skyGradient(cr, hex(0x120608), hex(0x080406));
  floorPlane(cr, 430, 1150, hex(0x2A1416), hex(0x0C0606), {1, 0.2, 0.15, 0.12});
  glowEllipse(cr, 1150, 600, 520, 260, {1, 0.15, 0.1, 0.35});
  lightShafts(cr, 1150, -40, 0.22, 800, {1, 0.2, 0.12, 0.15}, 5, 70);
  // The broken sword and the fallen helmet.
  cairo_save(cr);
  cairo_translate(cr, 1010, 700);
  cairo_rotate(cr, -0.35);
  swordShape(cr, 150, 18, hex(0xA8B2C0), 3);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 1230, 640);
  cairo_rotate(cr, 0.5);
  cairo_move_to(cr, 0, -9);
  cairo_line_to(cr, 110, -6);
  cairo_line_to(cr, 100, 10);
  cairo_line_to(cr, 0, 9);
  cairo_close_path(cr);
  fillOutlined(cr, hex(0x98A2B0), kLine, 3);
  cairo_restore(cr);
  glowEllipse(cr, 1150, 690, 120, 26, {0, 0, 0, 0.6});
  ellipsePath(cr, 1150, 640, 70, 62);
  fillRadial(cr, 1125, 610, 100, hex(0xE0E6EE), hex(0x4A5260), kLine, 4);
  roundRect(cr, 1100, 628, 100, 14, 6);
  setColor(cr, hex(0x0A0E16));
  cairo_fill(cr);
  cairo_move_to(cr, 1150, 578);
  cairo_curve_to(cr, 1210, 560, 1260, 600, 1280, 660);
  setColor(cr, hex(0x2A4AA0));
  cairo_set_line_width(cr, 16);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, 0, 1600, 900);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 800, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  screenTitle(cr, "YOU HAVE FALLEN", 110, 92, {1, 0.15, 0.1, 0.6});
  vignette(cr, 0.7);
}

void win(cairo_t* cr) {
  skyGradient(cr, hex(0x2A3550), hex(0xE8A868));
  glow(cr, 800, 480, 500, {1, 0.85, 0.6, 0.6});
  // Broken roof beams framing the dawn.
  for (int k = 0; k < 7; ++k) {
    double x = 100 + k * 230;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + 40, 0);
    cairo_line_to(cr, x + 20 + (k % 2 ? 60 : -60), 240 + (k % 3) * 40);
    cairo_close_path(cr);
    setColor(cr, hex(0x141820));
    cairo_fill(cr);
  }
  lightShafts(cr, 800, 0, 0.5, 950, {1, 0.9, 0.7, 0.22}, 9, 197);
  rift(cr, 1180, 330, 60, 12, 0.5);
  floorPlane(cr, 600, 800, hex(0x3A3032), hex(0x6A5048), {1, 0.8, 0.6, 0.15});
  knight(cr, 800, 640, 280, 1, KnightPose::Stand);
  relic(cr, 850, 410, 26);
  screenTitle(cr, "VICTORY", 100, 100, {1, 0.85, 0.4, 0.7});
  TextStyle st{Font::Serif, 40, hex(0xFFF4E0), kLine, 1.5};
  drawText(cr, "The wizard is defeated", 800, 190, st);
  cairo_rectangle(cr, 0, 560, 1600, 340);
  fillLinear(cr, 0, 560, 0, 900, {0.05, 0.04, 0.05, 0}, {0.05, 0.04, 0.05, 0.7});
}

void options(cairo_t* cr) {
  facilityBackdrop(cr, 198, hex(pal::cyan));
  cairo_rectangle(cr, 0, 0, 1600, 900);
  setColor(cr, {0.02, 0.03, 0.06, 0.6});
  cairo_fill(cr);
  drawPanel(cr, 380, 200, 920, 500, 24);
  screenTitle(cr, "OPTIONS", 120, 80, hex(pal::cyan, 0.6));
}

// ---------------------------------------------------------------- the intro story

void castleNight(cairo_t* cr, double riftSize) {
  nightSky(cr, 164);
  circlePath(cr, 1250, 160, 60);
  fillRadial(cr, 1235, 145, 70, hex(0xF4F0E0), hex(0xB8B4A8), {0, 0, 0, 0}, 0);
  glow(cr, 1250, 160, 180, {0.9, 0.9, 0.8, 0.2});
  if (riftSize > 0) rift(cr, 800, 170, 200 * riftSize, 60 * riftSize, 1);
  castle(cr, 800, 700, 1.3, hex(0x0E1220), 1);
  vignette(cr, 0.6);
}

void wizardDescends(cairo_t* cr) {
  castleNight(cr, 1.0);
  lightShafts(cr, 800, 170, 0.35, 700, {0.7, 0.4, 1, 0.2}, 7, 166);
  wizard(cr, 800, 500, 320, 1, 1, 1);
  caption(cr, "A sorcerer came to Vaelmark…");
}

void throneRoom(cairo_t* cr, bool altarEmpty) {
  skyGradient(cr, hex(0x1A1008), hex(0x2A1A10));
  for (int k = 0; k < 6; ++k) {
    double x = 150 + k * 260;
    cairo_rectangle(cr, x, 0, 70, 900);
    fillLinear(cr, x, 0, x + 70, 0, hex(0x3A2818), hex(0x1A1008));
  }
  floorPlane(cr, 640, 800, hex(0x4A2A1A), hex(0x2A160C), {1, 0.7, 0.4, 0.15});
  cairo_rectangle(cr, 700, 560, 200, 100);
  fillLinear(cr, 0, 560, 0, 660, hex(0x8A7050), hex(0x3A2818));
  cairo_rectangle(cr, 640, 0, 320, 640);
  setColor(cr, {0.6, 0.1, 0.1, 0.35});
  cairo_fill(cr);
  if (!altarEmpty) relic(cr, 800, 430, 34);
}

void relicStolen(cairo_t* cr) {
  throneRoom(cr, false);
  wizard(cr, 930, 650, 360, -1, 1, 1);
  // The castle guards are thrown back by the blast.
  cairo_save(cr);
  cairo_translate(cr, 260, 720);
  cairo_rotate(cr, -0.5);
  guard(cr, 0, 0, 170, 1, true);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 1400, 760);
  cairo_rotate(cr, 0.55);
  guard(cr, 0, 0, 180, -1, true);
  cairo_restore(cr);
  lightShafts(cr, 800, 430, 3.0, 600, {1, 0.9, 0.6, 0.15}, 12, 167);
  vignette(cr, 0.6);
}

void knightRises(cairo_t* cr) {
  throneRoom(cr, true);
  glow(cr, 800, 560, 220, {1, 0.8, 0.5, 0.25});
  knight(cr, 780, 820, 420, 1, KnightPose::SwordRaised);
  vignette(cr, 0.7);
}

void wizardEscapes(cairo_t* cr) {
  skyGradient(cr, hex(0x1A0C30), hex(0x3A1A60));
  rift(cr, 1100, 260, 260, 90, 1);
  cairo_move_to(cr, 200, 800);
  cairo_line_to(cr, 600, 560);
  cairo_line_to(cr, 560, 520);
  cairo_line_to(cr, 1000, 300);
  setColor(cr, {0.8, 0.7, 1, 0.4});
  cairo_set_line_width(cr, 60);
  cairo_stroke_preserve(cr);
  setColor(cr, {1, 1, 1, 1});
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  relic(cr, 1000, 300, 22);
}

void facilityArrival(cairo_t* cr) {
  facilityBackdrop(cr, 170, hex(pal::cyan));
  rift(cr, 400, 450, 120, 260, 0.8);
  lightShafts(cr, 800, -50, 0.4, 900, {0.6, 0.9, 1, 0.1}, 6, 170);
  knight(cr, 560, 760, 300, 1, KnightPose::Stand);
  caption(cr, "…and fled where no knight had gone.");
}

void robotEye(cairo_t* cr) {
  skyGradient(cr, hex(0x06080C), hex(0x0E1218));
  ellipsePath(cr, 800, 520, 700, 560);
  fillRadial(cr, 600, 300, 900, hex(0x9AA4B4), hex(0x1A2030), kLine, 8);
  roundRect(cr, 260, 330, 1080, 160, 70);
  setColor(cr, hex(0x140608));
  cairo_fill(cr);
  roundRect(cr, 300, 370, 1000, 80, 40);
  setColor(cr, hex(pal::red));
  cairo_fill(cr);
  glowEllipse(cr, 800, 410, 700, 200, {1, 0.2, 0.1, 0.6});
  glowEllipse(cr, 800, 410, 300, 40, {1, 0.9, 0.8, 0.9});
}

void robotsTurn(cairo_t* cr) {
  corridor(cr, 800, 420, hex(0x141C2C), hex(pal::cyan), 1.0);
  for (int k = 0; k < 5; ++k) {
    double x = 300 + k * 250, h = 300 - std::abs(k - 2) * 40;
    if (k % 2) guard(cr, x, 760 - std::abs(k - 2) * 30, h * 1.1, k < 2 ? 1 : -1);
    else droid(cr, x, 760 - std::abs(k - 2) * 30, h, 1);
  }
  vignette(cr, 0.6);
}

void shieldUp(cairo_t* cr) {
  corridor(cr, 1100, 400, hex(0x141C2C), hex(pal::cyan), 0.8);
  for (int k = 0; k < 5; ++k) {
    double y = 300 + k * 70;
    cairo_move_to(cr, 1500, y);
    cairo_line_to(cr, 760 + k * 30, y + 60);
    setColor(cr, {1, 0.3, 0.2, 0.5});
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 0.9, 0.8, 1});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  knight(cr, 560, 840, 520, 1, KnightPose::ShieldUp);
  sparkBurst(cr, 760, 480, 160, 20, hex(0xFFB060), 173, 1);
}

void swordCut(cairo_t* cr) {
  corridor(cr, 800, 400, hex(0x141C2C), hex(pal::cyan), 1.0);
  // Two halves of a droid sliding apart.
  cairo_save(cr);
  cairo_translate(cr, -30, -20);
  droid(cr, 1050, 780, 380, 0.3);
  cairo_restore(cr);
  cairo_move_to(cr, 850, 350);
  cairo_line_to(cr, 1260, 760);
  setColor(cr, {1, 1, 1, 0.9});
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  sparkBurst(cr, 1050, 560, 300, 40, hex(0xFFC060), 174, 1);
  knight(cr, 480, 840, 460, 1, KnightPose::Slash);
}

void powerUp(cairo_t* cr) {
  skyGradient(cr, hex(0x0A1220), hex(0x06080E));
  glow(cr, 800, 450, 360, withAlpha(hex(pal::cyan), 0.4));
  // His armoured forearm and gauntlet, the module snapping into its socket.
  roundRect(cr, 120, 400, 1060, 180, 60);
  fillRadial(cr, 600, 420, 800, hex(0xB8C2D0), hex(0x3A4454), kLine, 8);
  for (int k = 0; k < 4; ++k) {
    cairo_move_to(cr, 260 + k * 110, 404);
    cairo_line_to(cr, 250 + k * 110, 576);
  }
  setColor(cr, withAlpha(kLine, 0.6));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k) {
    roundRect(cr, 1160, 410 + k * 42, 150, 36, 18);
    fillRadial(cr, 1200, 420 + k * 42, 120, hex(0xC8D0DA), hex(0x4A5464), kLine, 6);
  }
  cairo_rectangle(cr, 500, 400, 60, 180);
  setColor(cr, hex(pal::royal));
  cairo_fill(cr);
  polygonPath(cr, 860, 480, 110, 6, kPi / 6);
  fillRadial(cr, 840, 460, 130, hex(0xC8F6FF), hex(pal::deepCyan), kLine, 8);
  starSpikes(cr, 860, 480, 300, 14, 8, 0.2, {1, 1, 1, 0.8});
  glow(cr, 860, 480, 90, {1, 1, 1, 0.9});
}

void corridorShot(cairo_t* cr) {
  corridor(cr, 800, 430, hex(0x141C2C), hex(pal::cyan), 0.6);
  cairo_move_to(cr, 560, 560);
  cairo_line_to(cr, 800, 430);
  setColor(cr, withAlpha(hex(pal::cyan), 0.5));
  cairo_set_line_width(cr, 40);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, {1, 1, 1, 1});
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  glow(cr, 800, 430, 80, {0.7, 1, 1, 0.9});
  knight(cr, 420, 880, 560, 1, KnightPose::Fire);
}

void receptionHall(cairo_t* cr) {
  skyGradient(cr, hex(0x2A2018), hex(0x100C0A));
  for (int k = 0; k < 7; ++k) {
    double x = 60 + k * 240;
    cairo_rectangle(cr, x, 60, 150, 460);
    setColor(cr, {0.5, 0.8, 0.9, 0.12});
    cairo_fill(cr);
  }
  floorPlane(cr, 520, 800, hex(0x5A4A3A), hex(0x2A2018), {1, 0.85, 0.6, 0.15});
  for (int k = 0; k < 6; ++k) {
    double x = 300 + k * 200;
    if (k % 2) droid(cr, x, 600 + (k % 3) * 30, 120, 1);
    else guard(cr, x, 610 + (k % 3) * 20, 130, -1);
  }
  knight(cr, 200, 860, 380, 1, KnightPose::Stand);
  caption(cr, "Hall by hall, he fought on.");
}

void sentinelWakes(cairo_t* cr, bool beam) {
  skyGradient(cr, hex(0x160608), hex(0x050202));
  floorPlane(cr, 560, 800, hex(0x2A0E10), hex(0x0A0304), {1, 0.2, 0.15, 0.25});
  glow(cr, 800, 300, 500, {1, 0.1, 0.05, 0.25});
  sentinel(cr, beam ? 1150 : 800, beam ? 520 : 700, beam ? 300 : 520, beam ? 1 : 0.8);
  if (beam) {
    cairo_move_to(cr, 1150, 322);
    cairo_line_to(cr, 100, 700);
    setColor(cr, {1, 0.3, 0.1, 0.5});
    cairo_set_line_width(cr, 90);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 0.85, 0.7, 1});
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    knight(cr, 260, 860, 300, 1, KnightPose::ShieldUp);
  }
  vignette(cr, 0.6);
}

void wizardWaits(cairo_t* cr) {
  skyGradient(cr, hex(0x0C0618), hex(0x1E0C38));
  floorPlane(cr, 560, 800, hex(0x1E1030), hex(0x0A0614), {0.7, 0.4, 1, 0.2});
  ellipsePath(cr, 800, 720, 520, 120);
  setColor(cr, withAlpha(hex(pal::lightViolet), 0.8));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  ellipsePath(cr, 800, 720, 440, 96);
  setColor(cr, withAlpha(hex(pal::violet), 0.6));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  glowEllipse(cr, 800, 720, 560, 160, withAlpha(hex(pal::violet), 0.3));
  wizard(cr, 800, 720, 420, 1, 0.3, 1);
  relic(cr, 700, 360, 30);
  caption(cr, "At the heart of it all, the wizard waited.");
}

void faceOff(cairo_t* cr) {
  skyGradient(cr, hex(0x3A1A60), hex(0x0A0614));
  rift(cr, 800, 300, 90, 200, 0.9);
  cairo_rectangle(cr, 0, 700, 1600, 200);
  setColor(cr, hex(0x05030A));
  cairo_fill(cr);
  cairo_push_group(cr);
  knight(cr, 420, 712, 380, 1, KnightPose::SwordRaised);
  wizard(cr, 1180, 712, 420, -1, 1, 0.2);
  cairo_pattern_t* g = cairo_pop_group(cr);
  setColor(cr, hex(0x05030A));
  cairo_mask(cr, g);
  cairo_pattern_destroy(g);
  vignette(cr, 0.5);
}

void introTitle(cairo_t* cr) {
  facilityBackdrop(cr, 182, hex(pal::cyan));
  rift(cr, 800, 120, 80, 24, 0.7);
  knight(cr, 800, 900, 460, 1, KnightPose::Back);
  drawLogo(cr, 800, 300, 200, 1300);
  vignette(cr, 0.6);
}

}  // namespace

PAINTER(paintScreen) {
  cairo_save(cr);
  cairo_scale(cr, w / 1600.0, h / 900.0);
  switch (slot.id) {
    case -102: case 68: loading(cr); break;
    case 60: controls(cr); break;
    case 61: credits(cr); break;
    case 67: studioSplash(cr); break;
    case 69: titleBackdrop(cr); break;
    case 70: death(cr); break;
    case 74: engineSplash(cr); break;
    case 164: castleNight(cr, 0); break;
    case 165: castleNight(cr, 0.7); break;
    case 166: wizardDescends(cr); break;
    case 167: relicStolen(cr); break;
    case 168: knightRises(cr); break;
    case 169: wizardEscapes(cr); break;
    case 170: facilityArrival(cr); break;
    case 171: robotEye(cr); break;
    case 172: robotsTurn(cr); break;
    case 173: shieldUp(cr); break;
    case 174: swordCut(cr); break;
    case 175: powerUp(cr); break;
    case 176: corridorShot(cr); break;
    case 177: receptionHall(cr); break;
    case 178: sentinelWakes(cr, false); break;
    case 179: sentinelWakes(cr, true); break;
    case 180: wizardWaits(cr); break;
    case 181: faceOff(cr); break;
    case 182: introTitle(cr); break;
    case 197: win(cr); break;
    case 198: options(cr); break;
    default: break;
  }
  cairo_restore(cr);
}
