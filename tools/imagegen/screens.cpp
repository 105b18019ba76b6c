// Full-screen pictures: splash cards, the intro story, menus and the endings.
#include "painters.h"
#include "rig.h"
#include "scene.h"
#include "ui_parts.h"

namespace {

// Shared edge colour for the lettering and most outlined shapes below, so a change here shifts
// them together. PadFaceButton reads the same palette entry directly.
const Rgba kLine = Hex(pal::outline);

// Lays the gradient first because the stars must sit on top of it. The stars get 600 as their
// lowest y, two thirds of the way down the 900-high frame, which leaves the ground area clear.
void NightSky(cairo_t* cr, uint64_t seed)
{
    SkyGradient(cr, Hex(0x060A18), Hex(0x1A2440));
    Stars(cr, seed, 260, 600);
}

// The towers' base and the far edge of the floor both use y 620, so the two meet at one horizon.
// Move them together or a gap or overlap appears. The neon colour lights the towers as passed in
// and returns at 0.15 alpha for the floor lines.
void FacilityBackdrop(cairo_t* cr, uint64_t seed, Rgba neon)
{
    SkyGradient(cr, Hex(0x070B14), Hex(0x141C2C));
    Skyline(cr, 620, seed, Hex(0x0C121E), neon);
    FloorPlane(cr, 620, 800, Hex(0x1C2535), Hex(0x0A0E16), WithAlpha(neon, 0.15));
}

void Loading(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x0E1420), Hex(0x070A12));
    GlowEllipse(cr, 800, 420, 700, 260, WithAlpha(Hex(pal::deepCyan), 0.25));
    DrawLogo(cr, 800, 420, 190, 1300);
    TextStyle st{Font::CondensedBold, 40, Hex(0xA9B7CC), kLine, 1.5, {0, 0, 0, 0}, 0, 0.4};
    DrawText(cr, "LOADING", 800, 620, st);
}

// A pad's face button: a round cap in its colour with its letter.
void PadFaceButton(cairo_t* cr, double cx, double cy, double r, const std::string& letter, Rgba face)
{
    // A near-black disc goes down first, shifted by 8% of the radius, so only a thin crescent
    // shows under the cap as its shadow. For r = 25 the shift is 2 units.
    CirclePath(cr, cx, cy + r * 0.08, r);
    SetColor(cr, Hex(0x05080C));
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    FillLinear(cr, 0, cy - r, 0, cy + r, Hex(0x5A6B85), Hex(0x2E3A4F));
    // The ring is stroked centred on radius r, so half its width falls outside the cap: for r = 25
    // the line is 3.5 wide and reaches 26.75 from the centre. Callers that pack buttons tightly
    // must allow for this.
    CirclePath(cr, cx, cy, r);
    SetColor(cr, face);
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
    TextStyle st{Font::CondensedBold, r * 0.95, face, Hex(pal::outline), r * 0.04};
    DrawText(cr, letter, cx, cy - r * 0.04, st);
}

// Both layouts side by side: what each control does, then its keys and mouse, then its pad inputs.
void Controls(cairo_t* cr)
{
    FacilityBackdrop(cr, 60, Hex(pal::cyan));
    // A translucent dark veil over the whole frame dims the backdrop so the text stands out. It
    // has to come after the backdrop and before the panel and lettering.
    cairo_rectangle(cr, 0, 0, 1600, 900);
    SetColor(cr, {0.02, 0.03, 0.06, 0.55});
    cairo_fill(cr);
    DrawPanel(cr, 560, 150, 990, 700, 24);
    ScreenTitle(cr, "CONTROLS", 85, 76, Hex(pal::cyan, 0.6));
    // Left edges of the two input columns. The widest key row is RIGHT CLICK plus ENTER: 204 + 8 +
    // 108 = 320, ending at 1190, which leaves 40 units before the pad column at 1230. Longer key
    // names or a third key can use that up.
    constexpr double kKeysX = 870, kPadX = 1230, kCapH = 50, kGap = 8;
    TextStyle head{Font::CondensedBold, 30, Hex(pal::cyan), kLine, 1.2, {0, 0, 0, 0}, 0, 0.12};
    DrawText(cr, "KEYBOARD & MOUSE", kKeysX + 140, 200, head);
    DrawText(cr, "GAMEPAD", kPadX + 130, 200, head);
    struct Row {
        const char* what;
        std::vector<std::string> keys;
        std::vector<std::string> pad;  // "A", "B": face buttons; others: caps
    };
    // Eight rows, 76 apart from y 262, put the last one at 794 with its caps ending at 819.
    // Another row would be centred at 870, with caps reaching 895 of the 900 available.
    const Row rows[] = {
        {"Move", {"W", "A", "S", "D"}, {"LEFT STICK"}},  {"Aim", {"MOUSE", "ARROWS"}, {"RIGHT STICK"}},
        {"Sword", {"LEFT CLICK", "SPACE"}, {"A", "RT"}}, {"Fire power-up", {"RIGHT CLICK", "ENTER"}, {"RB", "LT"}},
        {"Pause / resume", {"ESC"}, {"START"}},          {"Resume", {"P"}, {"B"}},
        {"Menus", {"ARROWS", "ENTER"}, {"D-PAD", "A"}},  {"Back", {"ESC"}, {"B"}}};
    TextStyle st{Font::CondensedBold, 34, Hex(0xE6ECF5), kLine, 1.5};
    // A one-character key gets a square cap of 50; longer names get 28 plus 16 per character, so
    // ESC is 76 wide. size() counts bytes, so a name with non-ASCII letters would get a cap wider
    // than its text needs.
    auto capWidth = [](const std::string& k) { return k.size() <= 1 ? kCapH : 28 + 16.0 * k.size(); };
    double y = 262;
    for (const Row& r : rows) {
        // Each label is fitted to 255 units on its own, which from 595 ends at 850, just short of
        // the keys at 870.
        DrawText(cr, r.what, 595, y, FitText(cr, r.what, st, 255), -1);
        double x = kKeysX;
        for (const std::string& k : r.keys) {
            const double kw = capWidth(k);
            // x tracks the left edge while the cap is placed by its centre, hence the half width.
            // In the Move row W is centred at 895 and the next cap starts at 870 + 50 + 8 = 928.
            DrawKeycap(cr, x + kw / 2, y, kw, kCapH, k);
            x += kw + kGap;
        }
        x = kPadX;
        for (const std::string& k : r.pad) {
            // Only the pad column turns "A" and "B" into round buttons, by exact match; the
            // keyboard's A in the Move row stays a square cap. The button's diameter equals the
            // cap height, so it advances x just like a one-letter key.
            if (k == "A" || k == "B") {
                PadFaceButton(cr, x + kCapH / 2, y, kCapH / 2, k, k == "A" ? Hex(0x5FD37A) : Hex(0xE0605A));
                x += kCapH + kGap;
                continue;
            }
            const double kw = capWidth(k);
            DrawKeycap(cr, x + kw / 2, y, kw, kCapH, k);
            x += kw + kGap;
        }
        y += 76;
    }
}

void Credits(cairo_t* cr)
{
    FacilityBackdrop(cr, 61, Hex(pal::deepCyan));
    cairo_rectangle(cr, 0, 0, 1600, 900);
    SetColor(cr, {0.02, 0.03, 0.06, 0.5});
    cairo_fill(cr);
    ScreenTitle(cr, "CREDITS", 110, 80, Hex(pal::cyan, 0.6));
    DrawLogo(cr, 800, 270, 120, 900);
    TextStyle st{Font::Serif, 34, Hex(0xDDE4EE), kLine, 1.2};
    const char* lines[] = {"Design, code, art and sound — the Vaelmark team",
                           "All pictures drawn by our own generator; all sounds synthesised",
                           "Built with SDL2, OpenGL, Dear ImGui, JsonCpp, Cairo and OpenAL Soft"};
    double y = 430;
    for (const char* l : lines) {
        // Every line is fitted to 1300 separately, so a long one may come out smaller than its
        // neighbours while the spacing stays at 80.
        DrawText(cr, l, 800, y, FitText(cr, l, st, 1300));
        y += 80;
    }
}

void StudioSplash(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x05070C), Hex(0x0C1018));
    Glow(cr, 800, 360, 260, WithAlpha(Hex(pal::deepCyan), 0.35));
    // A stylised Q: a ring with a tail, circuit dots on the ring.
    CirclePath(cr, 800, 360, 120);
    SetColor(cr, Hex(pal::cyan));
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    // The tail starts about 85 units from the ring's centre, inside the inner edge at 107, and
    // ends about 198 out, so it crosses the whole band.
    cairo_move_to(cr, 860, 420);
    cairo_line_to(cr, 940, 500);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    // Eight dots at 45 degree steps, turned by 0.2 radians. The first lands near (918, 384). With
    // radius 7 on a band 26 wide they stay inside the ring.
    for (int k = 0; k < 8; ++k) {
        double a = k * kPi / 4 + 0.2;
        CirclePath(cr, 800 + 120 * std::cos(a), 360 + 120 * std::sin(a), 7);
        SetColor(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
    }
    TextStyle st{Font::SansBold, 84, Hex(0xE6ECF5), kLine, 2, Hex(pal::cyan, 0.4), 14, 0.3};
    DrawText(cr, "QUORLIN", 800, 610, st);
    TextStyle sub{Font::Serif, 38, Hex(0x9FB0C4), kLine, 1, {0, 0, 0, 0}, 0, 0.15};
    DrawText(cr, "presents", 800, 690, sub);
}

void EngineSplash(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x06080E), Hex(0x10141E));
    const Rgba cols[] = {Hex(pal::cyan), Hex(pal::amber), Hex(pal::violet)};
    // Three shapes centred 60 units from (800, 350) and 120 degrees apart: a triangle at (800,
    // 290), a pentagon near (852, 380) and a heptagon near (748, 380). The faint fills let the
    // overlaps show through, and the preserved path is reused for the solid edge.
    for (int k = 0; k < 3; ++k) {
        double a = k * 2 * kPi / 3 - kPi / 2;
        double x = 800 + 60 * std::cos(a), y = 350 + 60 * std::sin(a);
        PolygonPath(cr, x, y, 110, 3 + k * 2, a);
        SetColor(cr, WithAlpha(cols[k], 0.25));
        cairo_fill_preserve(cr);
        SetColor(cr, cols[k]);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    TextStyle st{Font::SansBold, 62, Hex(0xE6ECF5), kLine, 2, {0, 0, 0, 0}, 0, 0.2};
    DrawText(cr, "POWERED BY TESSARK", 800, 620, st);
}

void TitleBackdrop(cairo_t* cr)
{
    NightSky(cr, 69);
    Rift(cr, 860, 390, 120, 34, 0.9);
    Skyline(cr, 560, 690, Hex(0x0A1020), Hex(pal::cyan));
    // The ridge in the foreground.
    cairo_move_to(cr, 0, 900);
    cairo_line_to(cr, 0, 700);
    // This curve ends at (860, 700), where the next one begins, and the knight's feet are set at
    // (860, 702) so that he stands on the ridge without a gap. Move the join and the knight
    // together.
    cairo_curve_to(cr, 300, 640, 600, 660, 860, 700);
    cairo_curve_to(cr, 1100, 740, 1300, 720, 1600, 760);
    cairo_line_to(cr, 1600, 900);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x05070C));
    cairo_fill(cr);
    // The shafts share their origin with the rift at (860, 390). Drawn after the ridge, they fall
    // across it, and the knight then covers them.
    LightShafts(cr, 860, 390, 0.25, 500, {0.6, 0.35, 1, 0.12}, 6, 69);
    Knight(cr, 860, 702, 190, 1, KnightPose::Back);
    // A calm darker column on the right for the buttons.
    cairo_rectangle(cr, 1100, 0, 500, 900);
    // The darkness climbs from nothing at x 1100 to 0.6 alpha at 1200. Cairo extends a gradient's
    // end colour past its last stop by default, so the rest of the column to 1600 stays at 0.6.
    cairo_pattern_t* g = cairo_pattern_create_linear(1100, 0, 1200, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.02, 0.03, 0.06, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.03, 0.06, 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern from cairo_set_source; this releases the
    // one gained by creating it.
    cairo_pattern_destroy(g);
    Vignette(cr, 0.6);
}

void Death(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x120608), Hex(0x080406));
    FloorPlane(cr, 430, 1150, Hex(0x2A1416), Hex(0x0C0606), {1, 0.2, 0.15, 0.12});
    GlowEllipse(cr, 1150, 600, 520, 260, {1, 0.15, 0.1, 0.35});
    LightShafts(cr, 1150, -40, 0.22, 800, {1, 0.2, 0.12, 0.15}, 5, 70);
    // The broken sword and the fallen helmet.
    cairo_save(cr);
    // The sword is built around the origin and then moved and turned. The save and restore pair
    // keeps that transform away from the pieces that follow, which use frame coordinates.
    cairo_translate(cr, 1010, 700);
    cairo_rotate(cr, -0.35);
    SwordShape(cr, 150, 18, Hex(0xA8B2C0), 3);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 1230, 640);
    cairo_rotate(cr, 0.5);
    cairo_move_to(cr, 0, -9);
    // The loose piece of blade narrows slightly, and its far end is slanted, from 110 on one edge
    // to 100 on the other, so it reads as snapped rather than cut.
    cairo_line_to(cr, 110, -6);
    cairo_line_to(cr, 100, 10);
    cairo_line_to(cr, 0, 9);
    cairo_close_path(cr);
    FillOutlined(cr, Hex(0x98A2B0), kLine, 3);
    cairo_restore(cr);
    // The shadow goes down before the helmet so that only the part around its base stays visible.
    GlowEllipse(cr, 1150, 690, 120, 26, {0, 0, 0, 0.6});
    EllipsePath(cr, 1150, 640, 70, 62);
    FillRadial(cr, 1125, 610, 100, Hex(0xE0E6EE), Hex(0x4A5260), kLine, 4);
    RoundRect(cr, 1100, 628, 100, 14, 6);
    SetColor(cr, Hex(0x0A0E16));
    cairo_fill(cr);
    // The plume starts at the very top of the helmet: centre 640 less radius 62 gives 578.
    cairo_move_to(cr, 1150, 578);
    cairo_curve_to(cr, 1210, 560, 1260, 600, 1280, 660);
    SetColor(cr, Hex(0x2A4AA0));
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, 0, 1600, 900);
    // Darkens the left half, from 0.55 alpha at the edge to nothing at x 800. The rectangle spans
    // the full width, but the last stop is clear and extends rightwards, so the helmet side is
    // untouched. The title comes afterwards and keeps its full brightness.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 800, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    ScreenTitle(cr, "YOU HAVE FALLEN", 110, 92, {1, 0.15, 0.1, 0.6});
    Vignette(cr, 0.7);
}

void Win(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x2A3550), Hex(0xE8A868));
    Glow(cr, 800, 480, 500, {1, 0.85, 0.6, 0.6});
    // Broken roof beams framing the dawn.
    for (int k = 0; k < 7; ++k) {
        double x = 100 + k * 230;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 40, 0);
        // Odd beams lean right and even ones left, with lengths cycling through 240, 280 and 320.
        // For k = 0 the tip is at (60, 240); for k = 1 it is at (410, 280).
        cairo_line_to(cr, x + 20 + (k % 2 ? 60 : -60), 240 + (k % 3) * 40);
        cairo_close_path(cr);
        SetColor(cr, Hex(0x141820));
        cairo_fill(cr);
    }
    LightShafts(cr, 800, 0, 0.5, 950, {1, 0.9, 0.7, 0.22}, 9, 197);
    Rift(cr, 1180, 330, 60, 12, 0.5);
    FloorPlane(cr, 600, 800, Hex(0x3A3032), Hex(0x6A5048), {1, 0.8, 0.6, 0.15});
    Knight(cr, 800, 640, 280, 1, KnightPose::Stand);
    Relic(cr, 850, 410, 26);
    ScreenTitle(cr, "VICTORY", 100, 100, {1, 0.85, 0.4, 0.7});
    TextStyle st{Font::Serif, 40, Hex(0xFFF4E0), kLine, 1.5};
    DrawText(cr, "The wizard is defeated", 800, 190, st);
    // This fade to dark goes over the finished picture, so it also shades the knight's lower legs,
    // as his feet are at 640. The title and its subtitle lie above 560 and are not affected.
    cairo_rectangle(cr, 0, 560, 1600, 340);
    FillLinear(cr, 0, 560, 0, 900, {0.05, 0.04, 0.05, 0}, {0.05, 0.04, 0.05, 0.7});
}

void Options(cairo_t* cr)
{
    FacilityBackdrop(cr, 198, Hex(pal::cyan));
    cairo_rectangle(cr, 0, 0, 1600, 900);
    SetColor(cr, {0.02, 0.03, 0.06, 0.6});
    cairo_fill(cr);
    DrawPanel(cr, 380, 200, 920, 500, 24);
    ScreenTitle(cr, "OPTIONS", 120, 80, Hex(pal::cyan, 0.6));
}

// ---------------------------------------------------------------- the intro story

void CastleNight(cairo_t* cr, double riftSize)
{
    NightSky(cr, 164);
    CirclePath(cr, 1250, 160, 60);
    FillRadial(cr, 1235, 145, 70, Hex(0xF4F0E0), Hex(0xB8B4A8), {0, 0, 0, 0}, 0);
    Glow(cr, 1250, 160, 180, {0.9, 0.9, 0.8, 0.2});
    // Zero means no rift at all. Otherwise one factor scales both radii, so the shape holds its
    // proportions: 0.7 gives 140 by 42 and 1.0 gives 200 by 60.
    if (riftSize > 0)
        Rift(cr, 800, 170, 200 * riftSize, 60 * riftSize, 1);
    Castle(cr, 800, 700, 1.3, Hex(0x0E1220), 1);
    Vignette(cr, 0.6);
}

void WizardDescends(cairo_t* cr)
{
    // The night scene arrives complete with its vignette, so the shafts and the wizard drawn here
    // are not dimmed by it. The shafts start at (800, 170), the centre of the rift, and must
    // follow it if it moves.
    CastleNight(cr, 1.0);
    LightShafts(cr, 800, 170, 0.35, 700, {0.7, 0.4, 1, 0.2}, 7, 166);
    Wizard(cr, 800, 500, 320, 1, 1, 1);
    Caption(cr, "A sorcerer came to Vaelmark…");
}

// Shared by two story pictures that differ in whether the relic is on the altar. It adds no
// vignette, so callers can place their figures first and darken the edges last.
void ThroneRoom(cairo_t* cr, bool altarEmpty)
{
    SkyGradient(cr, Hex(0x1A1008), Hex(0x2A1A10));
    for (int k = 0; k < 6; ++k) {
        double x = 150 + k * 260;
        cairo_rectangle(cr, x, 0, 70, 900);
        FillLinear(cr, x, 0, x + 70, 0, Hex(0x3A2818), Hex(0x1A1008));
    }
    FloorPlane(cr, 640, 800, Hex(0x4A2A1A), Hex(0x2A160C), {1, 0.7, 0.4, 0.15});
    cairo_rectangle(cr, 700, 560, 200, 100);
    FillLinear(cr, 0, 560, 0, 660, Hex(0x8A7050), Hex(0x3A2818));
    // The translucent red hanging is laid over the columns and most of the altar and tints them;
    // the relic is drawn after it and keeps its own colours.
    cairo_rectangle(cr, 640, 0, 320, 640);
    SetColor(cr, {0.6, 0.1, 0.1, 0.35});
    cairo_fill(cr);
    if (!altarEmpty)
        Relic(cr, 800, 430, 34);
}

void RelicStolen(cairo_t* cr)
{
    ThroneRoom(cr, false);
    Wizard(cr, 930, 650, 360, -1, 1, 1);
    // The castle guards are thrown back by the blast.
    cairo_save(cr);
    // The guard is drawn with his feet at the origin, so the rotation tips him about his feet at
    // (260, 720). The second guard is tipped the other way in the same manner.
    cairo_translate(cr, 260, 720);
    cairo_rotate(cr, -0.5);
    Guard(cr, 0, 0, 170, 1, true);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 1400, 760);
    cairo_rotate(cr, 0.55);
    Guard(cr, 0, 0, 180, -1, true);
    cairo_restore(cr);
    LightShafts(cr, 800, 430, 3.0, 600, {1, 0.9, 0.6, 0.15}, 12, 167);
    Vignette(cr, 0.6);
}

void KnightRises(cairo_t* cr)
{
    // Same room as the theft picture, now with the altar bare, so any change to ThroneRoom shows
    // in both.
    ThroneRoom(cr, true);
    Glow(cr, 800, 560, 220, {1, 0.8, 0.5, 0.25});
    Knight(cr, 780, 820, 420, 1, KnightPose::SwordRaised);
    Vignette(cr, 0.7);
}

void WizardEscapes(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x1A0C30), Hex(0x3A1A60));
    Rift(cr, 1100, 260, 260, 90, 1);
    cairo_move_to(cr, 200, 800);
    cairo_line_to(cr, 600, 560);
    cairo_line_to(cr, 560, 520);
    cairo_line_to(cr, 1000, 300);
    SetColor(cr, {0.8, 0.7, 1, 0.4});
    cairo_set_line_width(cr, 60);
    // The jagged path is stroked twice, a wide faint band and then a narrow white core, which is
    // why the first stroke preserves it. The relic sits at the path's last point, (1000, 300).
    cairo_stroke_preserve(cr);
    SetColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    Relic(cr, 1000, 300, 22);
}

void FacilityArrival(cairo_t* cr)
{
    FacilityBackdrop(cr, 170, Hex(pal::cyan));
    Rift(cr, 400, 450, 120, 260, 0.8);
    LightShafts(cr, 800, -50, 0.4, 900, {0.6, 0.9, 1, 0.1}, 6, 170);
    Knight(cr, 560, 760, 300, 1, KnightPose::Stand);
    Caption(cr, "…and fled where no knight had gone.");
}

void RobotEye(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x06080C), Hex(0x0E1218));
    EllipsePath(cr, 800, 520, 700, 560);
    FillRadial(cr, 600, 300, 900, Hex(0x9AA4B4), Hex(0x1A2030), kLine, 8);
    RoundRect(cr, 260, 330, 1080, 160, 70);
    SetColor(cr, Hex(0x140608));
    cairo_fill(cr);
    // The lit strip, 300 to 1300 by 370 to 450, is centred on (800, 410) within the dark slot.
    // Both glows use that centre, the broad red one first so the small hot core stays on top.
    RoundRect(cr, 300, 370, 1000, 80, 40);
    SetColor(cr, Hex(pal::red));
    cairo_fill(cr);
    GlowEllipse(cr, 800, 410, 700, 200, {1, 0.2, 0.1, 0.6});
    GlowEllipse(cr, 800, 410, 300, 40, {1, 0.9, 0.8, 0.9});
}

void RobotsTurn(cairo_t* cr)
{
    Corridor(cr, 800, 420, Hex(0x141C2C), Hex(pal::cyan), 1.0);
    for (int k = 0; k < 5; ++k) {
        // Sizes and positions mirror around the middle figure, k = 2. Its height is 300 with feet
        // at 760; the outermost pair are 220 high with feet at 700, so they seem farther off.
        // Guards take the odd places, 1.1 times taller and facing inwards.
        double x = 300 + k * 250, h = 300 - std::abs(k - 2) * 40;
        if (k % 2)
            Guard(cr, x, 760 - std::abs(k - 2) * 30, h * 1.1, k < 2 ? 1 : -1);
        else
            Droid(cr, x, 760 - std::abs(k - 2) * 30, h, 1);
    }
    Vignette(cr, 0.6);
}

void ShieldUp(cairo_t* cr)
{
    Corridor(cr, 1100, 400, Hex(0x141C2C), Hex(pal::cyan), 0.8);
    for (int k = 0; k < 5; ++k) {
        double y = 300 + k * 70;
        cairo_move_to(cr, 1500, y);
        // Each bolt runs from the right edge area to a stopping point that shifts 30 right and 70
        // down each time, from (760, 360) to (880, 640). The final cairo_stroke clears the path,
        // so one bolt does not carry into the next.
        cairo_line_to(cr, 760 + k * 30, y + 60);
        SetColor(cr, {1, 0.3, 0.2, 0.5});
        cairo_set_line_width(cr, 16);
        cairo_stroke_preserve(cr);
        SetColor(cr, {1, 0.9, 0.8, 1});
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    Knight(cr, 560, 840, 520, 1, KnightPose::ShieldUp);
    SparkBurst(cr, 760, 480, 160, 20, Hex(0xFFB060), 173, 1);
}

void SwordCut(cairo_t* cr)
{
    Corridor(cr, 800, 400, Hex(0x141C2C), Hex(pal::cyan), 1.0);
    // Two halves of a droid sliding apart.
    cairo_save(cr);
    cairo_translate(cr, -30, -20);
    Droid(cr, 1050, 780, 380, 0.3);
    cairo_restore(cr);
    // The cut falls at 45 degrees, 410 across and 410 down, and the sparks burst close to its
    // midpoint. It follows the droid so that it shows across the body.
    cairo_move_to(cr, 850, 350);
    cairo_line_to(cr, 1260, 760);
    SetColor(cr, {1, 1, 1, 0.9});
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    SparkBurst(cr, 1050, 560, 300, 40, Hex(0xFFC060), 174, 1);
    Knight(cr, 480, 840, 460, 1, KnightPose::Slash);
}

void PowerUp(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x0A1220), Hex(0x06080E));
    Glow(cr, 800, 450, 360, WithAlpha(Hex(pal::cyan), 0.4));
    // His armoured forearm and gauntlet, the module snapping into its socket.
    RoundRect(cr, 120, 400, 1060, 180, 60);
    FillRadial(cr, 600, 420, 800, Hex(0xB8C2D0), Hex(0x3A4454), kLine, 8);
    // The four seams gather in one path and are stroked together after the loop. They run from 404
    // to 576, just inside the forearm's 400 to 580.
    for (int k = 0; k < 4; ++k) {
        cairo_move_to(cr, 260 + k * 110, 404);
        cairo_line_to(cr, 250 + k * 110, 576);
    }
    SetColor(cr, WithAlpha(kLine, 0.6));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        // The fingers start at x 1160 while the forearm ends at 1180, and that overlap hides the
        // joint. They are 36 high at a pitch of 42, leaving gaps of 6, with the last ending at
        // 572.
        RoundRect(cr, 1160, 410 + k * 42, 150, 36, 18);
        FillRadial(cr, 1200, 420 + k * 42, 120, Hex(0xC8D0DA), Hex(0x4A5464), kLine, 6);
    }
    cairo_rectangle(cr, 500, 400, 60, 180);
    SetColor(cr, Hex(pal::royal));
    cairo_fill(cr);
    PolygonPath(cr, 860, 480, 110, 6, kPi / 6);
    FillRadial(cr, 840, 460, 130, Hex(0xC8F6FF), Hex(pal::deepCyan), kLine, 8);
    StarSpikes(cr, 860, 480, 300, 14, 8, 0.2, {1, 1, 1, 0.8});
    Glow(cr, 860, 480, 90, {1, 1, 1, 0.9});
}

void CorridorShot(cairo_t* cr)
{
    Corridor(cr, 800, 430, Hex(0x141C2C), Hex(pal::cyan), 0.6);
    cairo_move_to(cr, 560, 560);
    // The shot ends exactly on the corridor's vanishing point, so it seems to fly straight down
    // the hall. The values here, in the Corridor call and in the glow have to agree.
    cairo_line_to(cr, 800, 430);
    SetColor(cr, WithAlpha(Hex(pal::cyan), 0.5));
    cairo_set_line_width(cr, 40);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    Glow(cr, 800, 430, 80, {0.7, 1, 1, 0.9});
    Knight(cr, 420, 880, 560, 1, KnightPose::Fire);
}

void ReceptionHall(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x2A2018), Hex(0x100C0A));
    for (int k = 0; k < 7; ++k) {
        double x = 60 + k * 240;
        cairo_rectangle(cr, x, 60, 150, 460);
        SetColor(cr, {0.5, 0.8, 0.9, 0.12});
        cairo_fill(cr);
    }
    // The floor begins at 520, where the tall panels end (60 + 460).
    FloorPlane(cr, 520, 800, Hex(0x5A4A3A), Hex(0x2A2018), {1, 0.85, 0.6, 0.15});
    // Guards stand at even places and droids at odd ones. The remainder by 3 staggers their feet
    // between 600 and 660, so the line looks uneven. At 120 to 130 high against the knight's 380,
    // they read as far away.
    for (int k = 0; k < 6; ++k) {
        double x = 300 + k * 200;
        if (k % 2)
            Droid(cr, x, 600 + (k % 3) * 30, 120, 1);
        else
            Guard(cr, x, 610 + (k % 3) * 20, 130, -1);
    }
    Knight(cr, 200, 860, 380, 1, KnightPose::Stand);
    Caption(cr, "Hall by hall, he fought on.");
}

void SentinelWakes(cairo_t* cr, bool beam)
{
    SkyGradient(cr, Hex(0x160608), Hex(0x050202));
    FloorPlane(cr, 560, 800, Hex(0x2A0E10), Hex(0x0A0304), {1, 0.2, 0.15, 0.25});
    Glow(cr, 800, 300, 500, {1, 0.1, 0.05, 0.25});
    // Without the beam the sentinel fills the centre at 520 high; with it, the sentinel moves
    // right and shrinks to 300 to leave room for the knight.
    Sentinel(cr, beam ? 1150 : 800, beam ? 520 : 700, beam ? 300 : 520, beam ? 1 : 0.8);
    if (beam) {
        // The beam leaves at 322, about two thirds of the way up the sentinel placed at (1150,
        // 520), so these coordinates depend on that placement. Near x 260 it passes at about y
        // 642, and the knight, drawn afterwards, covers it.
        cairo_move_to(cr, 1150, 322);
        cairo_line_to(cr, 100, 700);
        SetColor(cr, {1, 0.3, 0.1, 0.5});
        cairo_set_line_width(cr, 90);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        SetColor(cr, {1, 0.85, 0.7, 1});
        cairo_set_line_width(cr, 26);
        cairo_stroke(cr);
        Knight(cr, 260, 860, 300, 1, KnightPose::ShieldUp);
    }
    Vignette(cr, 0.6);
}

void WizardWaits(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x0C0618), Hex(0x1E0C38));
    FloorPlane(cr, 560, 800, Hex(0x1E1030), Hex(0x0A0614), {0.7, 0.4, 1, 0.2});
    // Both floor rings, their glow and the wizard's feet share the point (800, 720), and he is
    // drawn last so that he stands in front of the rings.
    EllipsePath(cr, 800, 720, 520, 120);
    SetColor(cr, WithAlpha(Hex(pal::lightViolet), 0.8));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    EllipsePath(cr, 800, 720, 440, 96);
    SetColor(cr, WithAlpha(Hex(pal::violet), 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    GlowEllipse(cr, 800, 720, 560, 160, WithAlpha(Hex(pal::violet), 0.3));
    Wizard(cr, 800, 720, 420, 1, 0.3, 1);
    Relic(cr, 700, 360, 30);
    Caption(cr, "At the heart of it all, the wizard waited.");
}

void FaceOff(cairo_t* cr)
{
    SkyGradient(cr, Hex(0x3A1A60), Hex(0x0A0614));
    Rift(cr, 800, 300, 90, 200, 0.9);
    cairo_rectangle(cr, 0, 700, 1600, 200);
    SetColor(cr, Hex(0x05030A));
    cairo_fill(cr);
    // The fighters are painted on a temporary transparent layer, which then serves as a mask: only
    // its opacity counts, so both become flat shapes in the ground's colour. Their feet at 712
    // reach 12 units into the ground that starts at 700, joining the silhouettes to it.
    cairo_push_group(cr);
    Knight(cr, 420, 712, 380, 1, KnightPose::SwordRaised);
    Wizard(cr, 1180, 712, 420, -1, 1, 0.2);
    cairo_pattern_t* g = cairo_pop_group(cr);
    // The colour must be set after the group is popped, because popping restores the drawing state
    // saved by the push. The popped pattern belongs to this function, which destroys it below.
    SetColor(cr, Hex(0x05030A));
    cairo_mask(cr, g);
    cairo_pattern_destroy(g);
    Vignette(cr, 0.5);
}

void IntroTitle(cairo_t* cr)
{
    FacilityBackdrop(cr, 182, Hex(pal::cyan));
    Rift(cr, 800, 120, 80, 24, 0.7);
    // Feet at 900 put the knight on the frame's lower edge. The logo follows him, and the vignette
    // comes last and so darkens the edges of everything.
    Knight(cr, 800, 900, 460, 1, KnightPose::Back);
    DrawLogo(cr, 800, 300, 200, 1300);
    Vignette(cr, 0.6);
}

}  // namespace

// Picks a scene by the slot's id and paints it. The scenes all work in 1600 x 900 units, and the
// scale maps these to w by h: 1280 x 720 gives 0.8 both ways, while a target of another shape
// stretches the picture. The save and restore pair also discards line widths, caps and colours
// that scenes leave set.
PAINTER(PaintScreen)
{
    cairo_save(cr);
    cairo_scale(cr, w / 1600.0, h / 900.0);
    switch (slot.id) {
    // Two ids share the loading picture.
    case -102:
    case 68: Loading(cr); break;
    case 60: Controls(cr); break;
    case 61: Credits(cr); break;
    case 67: StudioSplash(cr); break;
    case 69: TitleBackdrop(cr); break;
    case 70: Death(cr); break;
    case 74: EngineSplash(cr); break;
    // The next three pictures use the same night scene with the rift absent, then at 0.7, then at
    // full size with the wizard added.
    case 164: CastleNight(cr, 0); break;
    case 165: CastleNight(cr, 0.7); break;
    case 166: WizardDescends(cr); break;
    case 167: RelicStolen(cr); break;
    case 168: KnightRises(cr); break;
    case 169: WizardEscapes(cr); break;
    case 170: FacilityArrival(cr); break;
    case 171: RobotEye(cr); break;
    case 172: RobotsTurn(cr); break;
    case 173: ShieldUp(cr); break;
    case 174: SwordCut(cr); break;
    case 175: PowerUp(cr); break;
    case 176: CorridorShot(cr); break;
    case 177: ReceptionHall(cr); break;
    case 178: SentinelWakes(cr, false); break;
    case 179: SentinelWakes(cr, true); break;
    case 180: WizardWaits(cr); break;
    case 181: FaceOff(cr); break;
    case 182: IntroTitle(cr); break;
    case 197: Win(cr); break;
    case 198: Options(cr); break;
    // An id with no scene paints nothing and raises no error, so a new picture needs its own case
    // here.
    default: break;
    }
    cairo_restore(cr);
}
