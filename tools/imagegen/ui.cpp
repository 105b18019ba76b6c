// Menu buttons, panels, HUD pieces, the cursor, labels and the word cards.
#include <cstdio>

#include "painters.h"
#include "rig.h"
#include "ui_parts.h"

namespace {

// The dark outline shared by the shapes and lettering here, so that they read as one set.
const Rgba kLine = Hex(pal::outline);

// first is the id of the normal picture; the hover and pressed pictures follow at first + 1 and
// first + 2 and share the label.
struct ButtonInfo {
    int first;
    const char* label;
};
// Must list the same first ids as the Button calls in AddInterface. A button missing here would be
// painted with the first label, because PaintButton starts from that entry.
const ButtonInfo kButtons[] = {{33, "CREDITS"},  {36, "RESUME"},   {39, "CONTROLS"}, {42, "MAIN MENU"},
                               {45, "NEW GAME"}, {48, "QUIT"},     {51, "CONFIRM"},  {54, "CANCEL"},
                               {130, "OPTIONS"}, {133, "RESTART"}, {199, "BACK"}};

// Draws frame i of a health pip breaking: whole at 0, cracking from 1, flashing from 9 to 12,
// flying apart from 13 to 24, and an empty socket from 25 on. The dark socket is painted first in
// every frame, so it is what remains when the rest has gone.
void PipCell(cairo_t* cr, int i)
{
    // Nominal 128-unit cell; the pip fills about 78 % of it.
    const double r = 46;
    const Rgba green = Hex(pal::green);
    CirclePath(cr, 0, 0, r);
    FillRadial(cr, 0, 0, r, Hex(0x0C1A14), Hex(0x060A0C), kLine, 4);
    if (i >= 25) {  // the dim empty socket
        CirclePath(cr, 0, 0, r - 8);
        SetColor(cr, WithAlpha(green, 0.12));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        return;
    }
    // The lit core keeps full strength up to frame 12 and is missing from frame 13, where the
    // shards take over.
    const double energy = i <= 8 ? 1.0 : i <= 12 ? 1.0 : 0;
    if (energy > 0) {
        Glow(cr, 0, 0, r * 1.05, WithAlpha(green, 0.55));
        PolygonPath(cr, 0, 0, r - 10, 6, kPi / 6);
        FillRadial(cr, -8, -10, r, Hex(0xD8FFE6), Hex(0x1FAE58), kLine, 3);
        RoundRect(cr, -5, -20, 10, 40, 4);
        SetColor(cr, {1, 1, 1, 0.7});
        cairo_fill(cr);
    }
    if (i >= 1 && i <= 12) {  // cracks spreading
        // The constant seed makes each frame draw the same random sequence, so crack k keeps its
        // place and direction from frame to frame. Only the number and length grow: frame 3 has
        // three cracks at half length, frame 6 has six at full length, and from frame 8 there are
        // eight. Any further random call inside the loop would shift all later cracks.
        Rng rng(64);
        const int cracks = std::min(i, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < cracks; ++k) {
            double a = rng.Range(0, 2 * kPi), len = rng.Range(14, 34) * std::min(1.0, i / 6.0);
            double x = rng.Range(-8, 8), y = rng.Range(-8, 8);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + len * std::cos(a), y + len * std::sin(a));
            cairo_line_to(cr, x + len * 1.4 * std::cos(a + 0.4), y + len * 1.4 * std::sin(a + 0.4));
        }
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    }
    // The flash is strongest at frame 9 and fades through 0.8 and 0.6 to 0.4 at frame 12, covering
    // the moment before the core disappears.
    if (i >= 9 && i <= 12)
        Glow(cr, 0, 0, r * 1.2, {1, 1, 1, 1.0 - (i - 9) * 0.2});
    if (i >= 13 && i <= 24) {  // shards flying out and fading
        // t runs from 0 at frame 13 to 1 at frame 24. A shard thus moves from 10 to 50 units off
        // the centre, inside the cell's half width of 64, and is fully transparent at the end.
        const double t = (i - 13) / 11.0;
        Rng rng(640);
        for (int k = 0; k < 7; ++k) {
            // The seven shards are spread evenly around the circle, each shifted by up to 0.3
            // radians. The fixed seed again gives a shard the same direction in each frame.
            double a = k * 2 * kPi / 7 + rng.Range(-0.3, 0.3), d = 10 + 40 * t;
            cairo_save(cr);
            cairo_translate(cr, d * std::cos(a), d * std::sin(a));
            // Each shard points outwards at first and turns by 3 radians over the whole flight.
            cairo_rotate(cr, a + t * 3);
            cairo_move_to(cr, -8, -5);
            cairo_line_to(cr, 9, 0);
            cairo_line_to(cr, -6, 6);
            cairo_close_path(cr);
            SetColor(cr, WithAlpha(green, 1 - t));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        Glow(cr, 0, 0, r * 0.8, WithAlpha(green, 0.4 * (1 - t)));
    }
}

void DigitCell(cairo_t* cr, int d)
{
    // Builds a one-character string. Adding d to '0' yields a digit only for 0 to 9, the range
    // PaintDigitSheet passes.
    char s[2] = {static_cast<char>('0' + d), 0};
    TextStyle st{Font::SansBold, 200, Hex(0xE6ECF5), kLine, 9, Hex(pal::cyan, 0.7), 26};
    DrawText(cr, s, 0, 0, st);
}

// The crest of the title screen, turned by angle about its vertical axis.
void EmblemCell(cairo_t* cr, int i)
{
    // Dividing by 91, not 90, makes the step after the last frame land on frame 0 again, so the
    // loop has no doubled frame.
    const double a = 2 * kPi * i / 91.0;
    // The cosine stands in for the turn: its size is the visible width and its sign tells front
    // from back. Frames 23 to 68 show the back.
    const double sx = std::cos(a);
    const bool back = sx < 0;
    Glow(cr, 0, 0, 118, WithAlpha(Hex(pal::cyan), 0.25));
    // Seen edge-on the crest is a thin steel rim, so it never vanishes mid-turn.
    if (std::fabs(sx) < 0.35) {
        // The rim is opaque when the crest is edge-on and fades out as the width reaches 0.35. At
        // frame 23 the cosine is about -0.017, which gives an alpha of about 0.95.
        RoundRect(cr, -7, -100, 14, 204, 7);
        FillLinear(cr, -7, 0, 7, 0, WithAlpha(Hex(0xE0E6EE), 1 - std::fabs(sx) / 0.35),
                   WithAlpha(Hex(0x4A5464), 1 - std::fabs(sx) / 0.35));
    }
    cairo_save(cr);
    // The lower limit of 0.04 matters: a scale of zero cannot be inverted and would put the cairo
    // context into an error state. Using the absolute value keeps the back from being drawn as a
    // mirror image.
    cairo_scale(cr, std::max(std::fabs(sx), 0.04), 1);
    // Shield outline.
    auto shieldPath = [&] {
        // Adds the outline to the current path. It is called anew for each use, because cairo's
        // fill, stroke and clip consume the path.
        cairo_move_to(cr, 0, -100);
        cairo_curve_to(cr, 50, -100, 80, -90, 80, -70);
        cairo_curve_to(cr, 80, 10, 40, 70, 0, 104);
        cairo_curve_to(cr, -40, 70, -80, 10, -80, -70);
        cairo_curve_to(cr, -80, -90, -50, -100, 0, -100);
        cairo_close_path(cr);
    };
    shieldPath();
    if (back) {
        FillRadial(cr, 0, -20, 120, Hex(0x6A7688), Hex(0x232A36), kLine, 6);
        // Six rivets, alternating left and right, from y = -60 down to y = 60 in steps of 24.
        for (int k = 0; k < 6; ++k) {
            CirclePath(cr, (k % 2 ? 40 : -40), -60 + k * 24, 5);
            SetColor(cr, Hex(0x9AA6B8));
            cairo_fill(cr);
        }
    } else {
        FillRadial(cr, -20, -40, 140, Hex(0x3A78F0), Hex(0x0E2466), kLine, 6);
        // Circuit lines across the field.
        cairo_save(cr);
        // The clip holds back the circuit lines at the shield's edge. It sits inside its own save
        // and restore so that the gold rim, half of which lies outside the outline, is not cut.
        shieldPath();
        cairo_clip(cr);
        SetColor(cr, WithAlpha(Hex(pal::cyan), 0.7));
        cairo_set_line_width(cr, 3);
        // Each row is a line from the first point to the second, with a dot at the first. The
        // second row starts where the first ends, so the two read as one bent trace with a dot at
        // the bend.
        const double lines[][4] = {{-70, -40, -30, -40}, {-30, -40, -15, -25}, {70, 10, 30, 10},  {30, 10, 15, -5},
                                   {-60, 30, -20, 30},   {-20, 30, -10, 40},   {60, -60, 25, -60}};
        for (auto& l : lines) {
            cairo_move_to(cr, l[0], l[1]);
            cairo_line_to(cr, l[2], l[3]);
            cairo_stroke(cr);
            CirclePath(cr, l[0], l[1], 4);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        shieldPath();
        SetColor(cr, Hex(pal::gold));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // The sword over the shield, point down.
        cairo_save(cr);
        cairo_translate(cr, 0, -96);
        // A quarter turn sends the x axis down the page, since cairo's y axis points downwards.
        cairo_rotate(cr, kPi / 2);
        SwordShape(cr, 196, 18, Hex(0xDCE4EE), 4);
        cairo_restore(cr);
    }
    // A glint travelling across the face.
    const double gx = -160 + 320 * std::fmod(i / 91.0 * 2, 1.0);
    // The band crosses the face twice per turn, as its position repeats after 45.5 frames. It
    // jumps back while wholly outside the shield: at gx = -160 its rightmost point is x = -100,
    // and the shield begins at -80.
    cairo_save(cr);
    shieldPath();
    cairo_clip(cr);
    // A slanted strip 30 units wide, shifted 50 units to the right at its lower end and
    // overlapping the shield at top and bottom.
    cairo_move_to(cr, gx - 20, -110);
    cairo_line_to(cr, gx + 10, -110);
    cairo_line_to(cr, gx + 60, 110);
    cairo_line_to(cr, gx + 30, 110);
    cairo_close_path(cr);
    SetColor(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
    // Ends the horizontal squeeze, which also applied to the glint so that it narrows with the
    // crest.
    cairo_restore(cr);
}

// n is the cell number in the sheet, not a count within one animation: 0 to 12 are the arrow's
// click and 20 to 25 the crosshair's.
void CursorCell(cairo_t* cr, int n)
{
    const Rgba cyan = Hex(pal::cyan);
    if (n <= 12) {
        // Half a sine wave, so the press starts and ends at rest and is deepest at frame 6. The
        // test on n gives an exact 0 at frame 12, where the computed sine could miss it by
        // rounding.
        const double press = n >= 1 && n <= 11 ? std::sin(kPi * n / 12.0) : 0;
        if (press > 0) {
            // The ring grows from radius 6 at frame 1 to 26 at frame 11, within the cell's half
            // width of 32, while its alpha falls from 11/12 to 1/12.
            CirclePath(cr, 0, 0, 4 + 22 * (n / 11.0));
            SetColor(cr, WithAlpha(cyan, 1 - n / 12.0));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // At the deepest point the arrow shrinks to 85 %. Its tip is the origin, so scaling leaves
        // the tip in place.
        const double k = 1 - 0.15 * press;
        cairo_save(cr);
        cairo_scale(cr, k, k);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, 24);
        cairo_line_to(cr, 6, 18);
        cairo_line_to(cr, 11, 27);
        cairo_line_to(cr, 15, 25);
        cairo_line_to(cr, 10, 16);
        cairo_line_to(cr, 18, 16);
        cairo_close_path(cr);
        FillOutlined(cr, Mix(cyan, {1, 1, 1, 1}, 0.3 + 0.5 * press), kLine, 2.5);
        cairo_restore(cr);
        return;
    }
    // c counts the crosshair frames from 0 to 5. The pull is 0 at both ends, about 0.59 at 1 and
    // 4, and about 0.95 at 2 and 3, where the gap closes from 9 to about 5.2 units.
    const int c = n - 20;
    const double pull = c >= 1 && c <= 4 ? std::sin(kPi * c / 5.0) : 0;
    const double gap = 9 - 4 * pull, len = 10;
    if (pull > 0)
        Glow(cr, 0, 0, 16, WithAlpha(cyan, 0.6 * pull));
    for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_rotate(cr, k * kPi / 2);
        cairo_move_to(cr, 0, -gap);
        cairo_line_to(cr, 0, -gap - len);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Keeping the path lets the same line be stroked again, thinner and in colour, which
        // leaves 1.5 units of dark outline on each side.
        cairo_stroke_preserve(cr);
        SetColor(cr, Mix(cyan, {1, 1, 1, 1}, pull));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    CirclePath(cr, 0, 0, 2.5);
    FillOutlined(cr, Mix(cyan, {1, 1, 1, 1}, pull), kLine, 1.5);
}

// A weapon module pickup: rounded hexagon, symbol upper-left, the lower-right quarter plain.
void Pickup(cairo_t* cr, int w, bool spread)
{
    // The coordinates below are written for a 256-pixel picture and multiplied by s. The height is
    // not used, so the picture has to be square.
    const double c = w / 2.0, s = w / 256.0;
    const Rgba col = spread ? Hex(pal::amber) : Hex(pal::cyan);
    Glow(cr, c, c, 122 * s, WithAlpha(col, 0.35));
    PolygonPath(cr, c, c, 104 * s, 6, kPi / 6);
    FillRadial(cr, c - 30 * s, c - 30 * s, 150 * s, Hex(0x2C3648), Hex(0x0C1018), kLine, 7 * s);
    PolygonPath(cr, c, c, 92 * s, 6, kPi / 6);
    SetColor(cr, col);
    cairo_set_line_width(cr, 5 * s);
    cairo_stroke(cr);
    // The HUD draws the two ammo digits over the lower right (about 61-89 % across, 67-83 % down):
    // a counter window of its own, dark and plain, set into the module's corner.
    RoundRect(cr, c + 22 * s, c + 34 * s, 82 * s, 56 * s, 12 * s);
    FillOutlined(cr, Hex(0x070A10, 0.96), kLine, 6 * s);
    // On a 256-pixel picture this inner frame runs from 154 to 228 across and from 166 to 214
    // down, about 60 to 89 % and 65 to 84 %, so it encloses the digits.
    RoundRect(cr, c + 26 * s, c + 38 * s, 74 * s, 48 * s, 9 * s);
    SetColor(cr, WithAlpha(col, 0.55));
    cairo_set_line_width(cr, 2.5 * s);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (spread) {
        // Five rays leave one point below the symbol's middle, at angles from -0.64 to 0.64
        // radians; k = 0 points straight up.
        const double sx = c - 18 * s, sy = c - 18 * s;
        for (int k = -2; k <= 2; ++k) {
            double a = k * 0.32;
            cairo_move_to(cr, sx, sy + 34 * s);
            cairo_line_to(cr, sx + std::sin(a) * 60 * s, sy + 34 * s - std::cos(a) * 60 * s);
        }
        SetColor(cr, WithAlpha(col, 0.5));
        // The wide half-transparent stroke becomes a halo around the narrow bright one drawn over
        // the same path.
        cairo_set_line_width(cr, 20 * s);
        cairo_stroke_preserve(cr);
        SetColor(cr, Lighten(col, 0.6));
        cairo_set_line_width(cr, 8 * s);
        cairo_stroke(cr);
        return;
    }
    // One energy bolt flying up and to the right: a pointed head with a white-hot core and a tail
    // that tapers and fades behind it.
    cairo_save(cr);
    // The bolt is modelled upright with its head towards negative y, and the eighth turn leans it
    // up and to the right. Moving first sets the point it turns about.
    cairo_translate(cr, c - 14 * s, c - 14 * s);
    cairo_rotate(cr, kPi / 4);
    GlowEllipse(cr, 0, 4 * s, 30 * s, 62 * s, WithAlpha(col, 0.45));
    // Builds the drop shape at size k, with the head at -52 and the tail at 58. It serves once for
    // the body and once, at half size, for the hot core.
    auto boltPath = [&](double k) {
        cairo_move_to(cr, 0, -52 * s * k);
        cairo_curve_to(cr, 17 * s * k, -30 * s * k, 15 * s * k, 8 * s * k, 0, 58 * s * k);
        cairo_curve_to(cr, -15 * s * k, 8 * s * k, -17 * s * k, -30 * s * k, 0, -52 * s * k);
        cairo_close_path(cr);
    };
    boltPath(1);
    // The gradient runs along the bolt's own axis, since it is set after the turn: nearly solid up
    // to 45 % of the length, then fading to nothing at the tail.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -52 * s, 0, 58 * s);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, col.r, col.g, col.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so this gives up only the one made by the create
    // call.
    cairo_pattern_destroy(g);
    // Moves the half-size core forward, so that it spans -40 to 15 within the bolt's -52 to 58 and
    // sits near the head.
    cairo_translate(cr, 0, -14 * s);
    boltPath(0.5);
    SetColor(cr, {0.95, 1, 1, 1});
    cairo_fill(cr);
    Glow(cr, 0, -22 * s, 16 * s, {1, 1, 1, 0.7});
    cairo_restore(cr);
}

}  // namespace

// One painter for all button pictures. Id 134 falls in the group starting at 133, so it is RESTART
// with offset 1, the hover picture. The cast relies on ButtonState counting normal, hover and
// pressed from 0.
PAINTER(PaintButton)
{
    const ButtonInfo* info = &kButtons[0];
    for (const ButtonInfo& b : kButtons)
        if (slot.id >= b.first && slot.id < b.first + 3)
            info = &b;
    // CONFIRM and CANCEL, the pair for the dialog, use other plate proportions than the remaining
    // buttons.
    const bool panelButton = info->first == 51 || info->first == 54;
    DrawButtonPlate(cr, w, h, panelButton ? 0.6 : 0.9, panelButton ? 0.75 : 0.56, info->label,
                    static_cast<ButtonState>(slot.id - info->first));
}

// The question and the rule keep to the upper half, leaving the lower half plain. At 540 x 300 the
// text is centred at y = 75 and the rule runs at y = 135 from x = 81 to 459.
PAINTER(PaintConfirmPanel)
{
    (void)slot;
    // A solid plate under the panel's translucent face: the dialog hides the buttons behind it.
    RoundRect(cr, 4, 4, w - 8, h - 8, h * 0.08);
    SetColor(cr, Hex(0x0A0F18));
    cairo_fill(cr);
    DrawPanel(cr, 4, 4, w - 8, h - 8, h * 0.08);
    TextStyle st{Font::CondensedBold, h * 0.14, Hex(0xE6ECF5), kLine, 2, Hex(pal::cyan, 0.5), h * 0.04};
    DrawText(cr, "ARE YOU SURE?", w / 2.0, h * 0.25, st);
    cairo_move_to(cr, w * 0.15, h * 0.45);
    cairo_line_to(cr, w * 0.85, h * 0.45);
    SetColor(cr, WithAlpha(Hex(pal::cyan), 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

PAINTER(PaintEmblemSheet) { EachCell(cr, slot, w, h, 0, 91, EmblemCell); }

// The desktop icon: the crest facing the viewer, its 256-unit cell filling the picture at any size.
PAINTER(PaintEmblemIcon)
{
    (void)slot;
    // Sets up by hand the coordinates EachCell would give: origin in the centre, 256 units across.
    // Frame 0 has angle 0, so the crest is at full width.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 256.0, h / 256.0);
    EmblemCell(cr, 0);
}

PAINTER(PaintLogo)
{
    (void)slot;
    DrawLogo(cr, w / 2.0, h * 0.5, h * 0.62, w * 0.9);
}

PAINTER(PaintPipSheet) { EachCell(cr, slot, w, h, 0, 29, PipCell); }

PAINTER(PaintHealthFrame)
{
    (void)slot;
    DrawPanel(cr, 3, h * 0.12, w - 6, h * 0.76, h * 0.12);
    // Ten sockets, given as positions on a 640-pixel picture and scaled by w: the centres go from
    // 114.5 to 542. The radius of about 30 exceeds half the spacing of 47.5, so neighbours overlap
    // and the later one lies on top.
    for (int i = 0; i < 10; ++i) {
        const double x = (114.5 + 47.5 * i) / 640.0 * w, y = 0.484 * h, r = 0.047 * w;
        CirclePath(cr, x, y, r);
        FillRadial(cr, x, y - r * 0.3, r * 1.2, Hex(0x1A2430), Hex(0x05080C), WithAlpha(Hex(pal::cyan), 0.5), 2);
    }
    // The healing tablet icon at the left end.
    const double tx = 0.065 * w, ty = 0.484 * h;
    RoundRect(cr, tx - 0.028 * w, ty - 0.2 * h, 0.056 * w, 0.4 * h, 4);
    FillRadial(cr, tx, ty, 0.2 * h, Hex(0x9CFFC0), Hex(0x1B8A48), kLine, 2);
    // The two bars of the cross go into one path and are filled once, so their translucent white
    // does not add up where they cross.
    cairo_rectangle(cr, tx - 0.004 * w, ty - 0.12 * h, 0.008 * w, 0.24 * h);
    cairo_rectangle(cr, tx - 0.018 * w, ty - 0.02 * h, 0.036 * w, 0.04 * h);
    SetColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
}

// The local cell number that EachCell passes is the digit itself.
PAINTER(PaintDigitSheet) { EachCell(cr, slot, w, h, 0, 10, DigitCell); }

PAINTER(PaintPauseVeil)
{
    (void)slot;
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Hex(0x050912, 0.6));
    cairo_fill(cr);
    // A faint dark line on each third row, giving a scan-line texture.
    for (int y = 0; y < h; y += 3) {
        cairo_rectangle(cr, 0, y, w, 1);
        SetColor(cr, {0, 0, 0, 0.12});
        cairo_fill(cr);
    }
    // The middle column takes 600 of every 1600 parts of the width: at 400 pixels it is 150 wide,
    // from 125 to 275.
    const double pw = w * 600.0 / 1600.0;
    cairo_rectangle(cr, (w - pw) / 2, 0, pw, h);
    cairo_pattern_t* g = cairo_pattern_create_linear((w - pw) / 2, 0, (w + pw) / 2, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.02, 0.04, 0.08, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.02, 0.04, 0.08, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.04, 0.08, 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Thin cyan lines, centred on both edges of the column.
    for (double x : {(w - pw) / 2, (w + pw) / 2}) {
        cairo_rectangle(cr, x - 0.5, 0, 1, h);
        SetColor(cr, WithAlpha(Hex(pal::cyan), 0.35));
        cairo_fill(cr);
    }
}

PAINTER(PaintCursorSheet)
{
    EachCell(cr, slot, w, h, 0, 13, CursorCell);
    // EachCell counts from 0 again in each call, so the lambda adds 20 back to give CursorCell the
    // sheet's cell number.
    EachCell(cr, slot, w, h, 20, 6, [](cairo_t* c, int i) { CursorCell(c, 20 + i); });
}

PAINTER(PaintLabel)
{
    TextStyle st{Font::CondensedBold, h * 0.6, Hex(0xE6ECF5), kLine, h * 0.025, Hex(pal::cyan, 0.55), h * 0.1};
    // The score label stands apart from the option labels: it is centred, sits a little above the
    // middle and is fitted to its own word.
    if (slot.id == 85) {
        st = FitText(cr, "SCORE", st, w * 0.92);
        DrawText(cr, "SCORE", w / 2.0, h * 0.4, st);
        return;
    }
    // The three option labels are pictures of one size (1.6 px per unit on screen) with one letter height,
    // the largest at which the longest of them fits, and start at the left so the rows read as one column.
    static const char* const kOptionLabels[] = {"MUSIC", "ALL SOUND", "FULL SCREEN"};
    // Each call starts from the style the previous one returned, and all three words are fitted
    // whichever is drawn. The three slots have the same size, so they arrive at the same letter
    // height.
    for (const char* label : kOptionLabels)
        st = FitText(cr, label, st, w * 0.92);
    const char* text = slot.id == 145 ? "FULL SCREEN" : slot.id == 152 ? "ALL SOUND" : "MUSIC";
    // Starts at 4 % of the width; with the text limited to 92 %, the same 4 % remains at the
    // right.
    DrawText(cr, text, w * 0.04, h * 0.5, st, -1);
}

PAINTER(PaintDamageVignette)
{
    (void)slot;
    cairo_save(cr);
    // Maps the picture to a square from -1 to 1, so the circular gradient becomes an ellipse that
    // follows the picture's shape. The corners lie about 1.414 from the centre, just inside the
    // radius of 1.42.
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_translate(cr, 1, 1);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1.42);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0, 0, 0);
    // Keeps the picture clear out to radius 0.5, halfway to the edge. From there the red rises to
    // an alpha of about 0.4 at the middle of each side and 0.9 in the corners.
    cairo_pattern_add_color_stop_rgba(g, 0.5 / 1.42 * 1.0, 0.6, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.75, 0.65, 0.02, 0.02, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0, 0, 0.92);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Restored before the veins are drawn, because the uneven scale would stretch their line
    // width.
    cairo_restore(cr);
    // Faint veins creeping in from the edges.
    Rng rng(129);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The veins start on an ellipse with radii of 0.62 of the width and height, which passes
    // outside the middle of each side but inside the corners. Five steps of 3 % lead each one
    // inwards, with the angle wandering by up to 0.6 radians per step.
    for (int k = 0; k < 26; ++k) {
        double a = rng.Range(0, 2 * kPi);
        double x = w / 2.0 + std::cos(a) * w * 0.62, y = h / 2.0 + std::sin(a) * h * 0.62;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 5; ++s) {
            a += rng.Range(-0.6, 0.6);
            x -= std::cos(a) * w * 0.03;
            y -= std::sin(a) * h * 0.03;
            cairo_line_to(cr, x, y);
        }
        SetColor(cr, {0.35, 0, 0, 0.35});
        cairo_set_line_width(cr, w * 0.003);
        cairo_stroke(cr);
    }
}

// One painter for three ids: 136 has the tick, 137 is empty, and 138 is empty with a brighter,
// thicker frame.
PAINTER(PaintCheckbox)
{
    const double m = w * 0.12;
    const bool bright = slot.id == 138;
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.14);
    FillRadial(cr, w * 0.4, h * 0.35, w * 0.7, Hex(0x24324A), Hex(0x0A101A), kLine, w * 0.05);
    RoundRect(cr, m + w * 0.04, m + w * 0.04, w - 2 * m - w * 0.08, h - 2 * m - w * 0.08, w * 0.1);
    SetColor(cr, WithAlpha(Hex(pal::cyan), bright ? 1.0 : 0.75));
    cairo_set_line_width(cr, w * (bright ? 0.05 : 0.035));
    cairo_stroke(cr);
    if (slot.id == 136) {
        cairo_move_to(cr, w * 0.3, h * 0.52);
        cairo_line_to(cr, w * 0.45, h * 0.68);
        cairo_line_to(cr, w * 0.72, h * 0.32);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The dark stroke is 15 % of the width and the cyan one over it 9 %, so an outline of 3 %
        // shows on each side of the tick.
        SetColor(cr, kLine);
        cairo_set_line_width(cr, w * 0.15);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(pal::cyan));
        cairo_set_line_width(cr, w * 0.09);
        cairo_stroke(cr);
    }
}

PAINTER(PaintExitMarker)
{
    (void)slot;
    const Rgba green = Hex(pal::green);
    GlowEllipse(cr, w * 0.5, h * 0.5, w * 0.5, h * 0.42, WithAlpha(green, 0.25));
    // Shaft with the word, then three chevrons pointing right.
    RoundRect(cr, w * 0.04, h * 0.34, w * 0.5, h * 0.32, h * 0.08);
    FillOutlined(cr, Hex(0x0E2A1C, 0.9), green, h * 0.025);
    TextStyle st{Font::CondensedBold, h * 0.22, Hex(0xE8FFF0), kLine, h * 0.01, WithAlpha(green, 0.6), h * 0.05};
    DrawText(cr, "EXIT", w * 0.29, h * 0.5, st);
    for (int k = 0; k < 3; ++k) {
        // The chevrons start at 58, 71 and 84 % of the width, each 11 % wide, so the last ends at
        // 95 %.
        double x = w * (0.58 + k * 0.13);
        cairo_move_to(cr, x, h * 0.2);
        cairo_line_to(cr, x + w * 0.11, h * 0.5);
        cairo_line_to(cr, x, h * 0.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, h * 0.12);
        cairo_stroke_preserve(cr);
        // Each chevron is lighter and more solid than the one to its left, with alpha 0.6, 0.8 and
        // 1, which leads the eye to the right.
        SetColor(cr, WithAlpha(Lighten(green, 0.2 * k), 0.6 + 0.2 * k));
        cairo_set_line_width(cr, h * 0.07);
        cairo_stroke(cr);
    }
}

// Id 119 gets the spread symbol; the other pickup, 117, gets the single bolt.
PAINTER(PaintPickup) { (void)h, Pickup(cr, w, slot.id == 119); }

PAINTER(PaintTitleCard)
{
    const char* lines[][2] = {
        {"AREA CLEAR", ""},       {"TUTORIAL", "Training Wing"}, {"LEVEL 1", "The Hallway"},
        {"LEVEL 2", "Reception"}, {"LEVEL 3", "The Final Hall"}, {"FINAL LEVEL", "The Wizard's Arena"}};
    // Row of the text table: 0 for id 196, and 1 to 5 for ids 209 to 213. An id outside these
    // would read past the table.
    const int k = slot.id == 196 ? 0 : slot.id - 208;
    // The area-clear caption sits 25/900 of the height above the middle, 15 pixels on a 540-pixel
    // card.
    const double cy = slot.id == 196 ? h * (0.5 - 25.0 / 900) : h * 0.5;
    const double band = h * 0.3;
    cairo_rectangle(cr, 0, cy - band / 2, w, band);
    // The band behind the text has soft edges: it fades in over its top 30 %, holds an alpha of
    // 0.62, and fades out over the bottom 30 %.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - band / 2, 0, cy + band / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.02, 0.03, 0.06, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 0.02, 0.03, 0.06, 0.62);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.02, 0.03, 0.06, 0.62);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.03, 0.06, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // This card has a single line, centred on the band, and leaves before the two-line layout.
    if (slot.id == 196) {
        TextStyle st{Font::SerifBold, h * 0.13, Hex(0xDFFFEA), kLine, h * 0.004, Hex(pal::green, 0.8), h * 0.035, 0.06};
        DrawText(cr, lines[0][0], w / 2.0, cy, st);
        return;
    }
    TextStyle big{Font::SerifBold, h * 0.1, Hex(0xEEF2F8), kLine, h * 0.004, Hex(pal::cyan, 0.55), h * 0.025, 0.08};
    // Title and subtitle are placed around the band's centre: on a 540-pixel card about 19 pixels
    // above it and 40 below.
    DrawText(cr, lines[k][0], w / 2.0, cy - h * 0.035, big);
    TextStyle small{Font::Serif, h * 0.045, Hex(0xB8C8DC), kLine, h * 0.002};
    DrawText(cr, lines[k][1], w / 2.0, cy + h * 0.075, small);
}
