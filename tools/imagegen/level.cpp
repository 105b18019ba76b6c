// Floors, walls, doors, props and decals of the five levels, and the animated props.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "painters.h"
#include "rig.h"

namespace {

// Draws the level art with cairo: floors, wall and door tops, still props and the frames of
// looping props. The four PAINTER functions at the end are the way in, and slot.id picks what they
// draw. Floor and wall helpers mostly work in fractions of w and h, still props in a space 100
// units high, and looping props round the origin of their cell at a phase taken from the frame
// number. The helpers share one cairo context and paint back to front, so call order is stacking
// order, and a path, clip, line cap or scale left behind affects whatever is drawn next.
const Rgba kLine = Hex(pal::outline);

// Runs fn at the offsets that make a feature near an edge wrap round, so floors tile.
template <class F>
void Wrapped(int w, int h, F fn)
{
    // Calls fn nine times, with offsets of -w, 0 and w across and -h, 0 and h down. A line that
    // runs off the right edge to x = w + 5 then also shows at x = 5, through the copy shifted by
    // -w. This covers features that reach less than one picture past an edge, and fn has to add
    // both offsets to its points itself.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            fn(dx * w, dy * h);
}

// Covers the whole picture with one flat colour. The rectangle joins whatever path is current, so
// call it with no path pending.
void FillAll(cairo_t* cr, int w, int h, Rgba c)
{
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, c);
    cairo_fill(cr);
}

// A grid of tiles: each tile a slightly varied colour with a darker seam and a light bevel.
void Tiles(cairo_t* cr, int w, int h, int nx, int ny, Rgba base, Rgba seam, double vary, uint64_t seed,
           double seamWidth)
{
    // Tile colours come from this one generator in row order, so changing nx, ny or the number of
    // draws per tile recolours the tiles that follow as well.
    Rng rng(seed);
    // Divided as doubles so the grid fills the picture exactly: 300 pixels over 16 tiles gives
    // 18.75 each, where whole-number division would give 18 and leave 12 pixels bare.
    const double tw = static_cast<double>(w) / nx, th = static_cast<double>(h) / ny;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // A coin toss picks the darker or the lighter direction, and vary caps how far the
            // tile may move that way. With vary at 0.05 a tile goes at most a twentieth of the
            // way, which keeps the floor quiet under the things standing on it.
            Rgba c = Mix(base, rng.Next() < 0.5 ? Darken(base, 1) : Lighten(base, 1), rng.Range(0, vary));
            cairo_rectangle(cr, i * tw, j * th, tw, th);
            // The gradient runs between the tile's own corners, top left to bottom right, so the
            // tiles are all lit from the same side whatever their colour.
            FillLinear(cr, i * tw, j * th, (i + 1) * tw, (j + 1) * th, Lighten(c, 0.04), Darken(c, 0.06));
        }
    // The seams wait until the last tile is filled, since a tile painted later would cover half
    // the width of a line already drawn along its edge.
    SetColor(cr, seam);
    cairo_set_line_width(cr, seamWidth);
    // The loop includes nx itself, so both outer edges get a seam. An edge line is centred on the
    // border and half of it falls outside the picture; a copy laid alongside supplies the other
    // half, and the joint looks like any inner seam.
    for (int i = 0; i <= nx; ++i) {
        cairo_move_to(cr, i * tw, 0);
        cairo_line_to(cr, i * tw, h);
    }
    for (int j = 0; j <= ny; ++j) {
        cairo_move_to(cr, 0, j * th);
        cairo_line_to(cr, w, j * th);
    }
    cairo_stroke(cr);
}

// Draws one line twice along the same path: first a faint band three times as wide, then the line
// proper on top, which gives a cheap glow. The ends take the cap style already set on the context.
// The move below does not drop an unfinished path, so anything still pending would be stroked too,
// and the colour and width stay changed afterwards.
void Stripe(cairo_t* cr, double x0, double y0, double x1, double y1, Rgba c, double width)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // The halo scales with the colour's own alpha, so a faint line gets an equally faint halo:
    // alpha 0.9 gives 0.27 and alpha 0.35 gives about 0.1.
    SetColor(cr, WithAlpha(c, c.a * 0.3));
    cairo_set_line_width(cr, width * 3);
    // The path has to survive this stroke, because the narrow line reuses it; the second stroke
    // then clears it.
    cairo_stroke_preserve(cr);
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A band of the given width centred on radius r: two thin circles bound it and random three-stroke
// signs stand evenly round it. The seed chooses the signs, so two rings need different seeds to
// look different. With glyphs at 0 the band stays empty.
void RuneRing(cairo_t* cr, double cx, double cy, double r, double width, Rgba c, int glyphs, uint64_t seed)
{
    Rng rng(seed);
    CirclePath(cr, cx, cy, r + width / 2);
    CirclePath(cr, cx, cy, r - width / 2);
    SetColor(cr, WithAlpha(c, 0.8));
    cairo_set_line_width(cr, width * 0.08);
    cairo_stroke(cr);
    Glow(cr, cx, cy, r * 1.15, WithAlpha(c, 0.08));
    // Set outside the save and restore below, so the round cap is still in force when the function
    // returns; the spokes that RuneCircle draws after its rings get rounded ends from it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < glyphs; ++k) {
        double a = 2 * kPi * k / glyphs;
        cairo_save(cr);
        cairo_translate(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        // Turning by a + pi/2 lays the sign's x axis along the ring and points its top outward. At
        // a = 0, the rightmost place, the sign is turned a quarter turn clockwise.
        cairo_rotate(cr, a + kPi / 2);
        // Stroke ends fall within 0.3 of the width on either side of the middle line, so in the
        // ring's radial direction a sign spans at most 0.6 of the band and keeps clear of both
        // circles.
        const double g = width * 0.3;
        for (int s = 0; s < 3; ++s) {
            double x0 = rng.Range(-g, g), y0 = rng.Range(-g, g), x1 = rng.Range(-g, g), y1 = rng.Range(-g, g);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
        }
        SetColor(cr, Lighten(c, 0.4));
        cairo_set_line_width(cr, width * 0.07);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// A wall top: bevelled bar with a light strip along its length (w:h wide pieces).
void WallTop(cairo_t* cr, int w, int h, Rgba body, Rgba strip, bool rivets)
{
    // The margin and the other sizes here come from the height alone, so a long wall and a short
    // one share the same border, corner radius and rivet size; only the straight middle part grows
    // with w.
    const double m = h * 0.06;
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, h * 0.1);
    FillLinear(cr, 0, m, 0, h - m, Lighten(body, 0.25), Darken(body, 0.35));
    // The same outline is laid a second time for the stroke, so the dark edge does not depend on
    // the gradient fill leaving its path behind. The pairs of identical shapes further down are
    // there for the same reason.
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, h * 0.1);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
    RoundRect(cr, h * 0.25, h * 0.25, w - h * 0.5, h * 0.5, h * 0.08);
    FillLinear(cr, 0, h * 0.25, 0, h * 0.75, Lighten(body, 0.1), Darken(body, 0.15));
    // A strip colour with alpha 0 means no light strip; ShortPlate and the window wall use that to
    // put their own detail in the middle.
    if (strip.a > 0)
        Stripe(cr, h * 0.4, h * 0.5, w - h * 0.4, h * 0.5, strip, h * 0.07);
    // Rivets start 0.35 h from the left and repeat every 1.2 h until 0.2 h before the right end.
    // For w = 4h they sit at 0.35 h, 1.55 h and 2.75 h; the next would be at 3.95 h, past the
    // limit of 3.8 h. The two rows run in the border above and below the inner panel.
    if (rivets)
        for (double x = h * 0.35; x < w - h * 0.2; x += h * 1.2)
            for (double y : {h * 0.17, h * 0.83}) {
                CirclePath(cr, x, y, h * 0.04);
                SetColor(cr, Lighten(body, 0.5));
                cairo_fill(cr);
            }
}

// One upright seen from above, used in pairs at the ends of doors and barriers. The highlight
// centre lies at 0.3 of both sides, so the light falls toward the upper left, and the gradient
// reach is the longer side, so a tall post is shaded along its full length.
void Post(cairo_t* cr, double x, double y, double w, double h, Rgba body, Rgba lamp)
{
    RoundRect(cr, x, y, w, h, w * 0.15);
    FillRadial(cr, x + w * 0.3, y + h * 0.3, std::max(w, h), Lighten(body, 0.3), Darken(body, 0.4), kLine, w * 0.06);
    // As with the wall strip, alpha 0 switches the lamp off. The bright dot goes over the glow, at
    // a quarter of its radius, so the lamp has a clear source.
    if (lamp.a > 0) {
        Glow(cr, x + w / 2, y + h / 2, w * 0.6, WithAlpha(lamp, 0.6));
        CirclePath(cr, x + w / 2, y + h / 2, w * 0.15);
        SetColor(cr, Lighten(lamp, 0.5));
        cairo_fill(cr);
    }
}

// The short wall plate (26): a mid-grey steel top, darker than the floors' brightest things once tinted,
// with a recessed centre panel, two vent grilles and rivets, so a run of plates reads as built walling.
void ShortPlate(cairo_t* cr, int w, int h)
{
    WallTop(cr, w, h, Hex(0x666E7A), {0, 0, 0, 0}, true);
    // A seam across the middle and a grille either side of it.
    Stripe(cr, w * 0.5, h * 0.27, w * 0.5, h * 0.73, WithAlpha(kLine, 0.8), h * 0.035);
    // The grilles sit at 0.27 and 0.73 of the width, the same distance either side of the middle
    // seam. Each is 0.72 h wide, so on a plate much shorter than about 1.6 h they would touch one
    // another over the seam.
    for (double cx : {w * 0.27, w * 0.73}) {
        RoundRect(cr, cx - h * 0.36, h * 0.36, h * 0.72, h * 0.28, h * 0.05);
        FillLinear(cr, 0, h * 0.36, 0, h * 0.64, Hex(0x2A3038), Hex(0x40474F));
        for (int i = 0; i < 5; ++i) {
            // Slots run from 0.28 h left of the grille's centre to 0.28 h right of it in steps of
            // 0.14 h. The panel reaches 0.36 h each way, which leaves a rim of 0.08 h beyond the
            // outer slots.
            const double x = cx - h * 0.28 + i * h * 0.14;
            Stripe(cr, x, h * 0.4, x, h * 0.6, Hex(0x14181E), h * 0.04);
        }
    }
    // A thin rim of light along both long edges: light falls from straight above.
    Stripe(cr, h * 0.12, h * 0.1, w - h * 0.12, h * 0.1, {1, 1, 1, 0.22}, h * 0.025);
    // The lower rim has about half the alpha of the upper one, so the plate keeps a top and a
    // bottom even though both edges catch light.
    Stripe(cr, h * 0.12, h * 0.9, w - h * 0.12, h * 0.9, {1, 1, 1, 0.12}, h * 0.025);
}

// The corner post (27), seen from above: a soft shadow on the floor round its foot, a bevelled steel
// column with a lit rim, a darker recessed cap held by four bolts and a slotted vent in the middle.
// Mid greys throughout, so the level tints keep it darker than the characters.
void CornerPost(cairo_t* cr, int w, int h)
{
    // Six nested shapes, each at alpha 0.1, build a soft shadow: the outermost rim is darkened
    // once, and by the foot of the column all six overlap, which comes to 1 - 0.9^6, about 0.47.
    // The last inset is 0.08 w, just outside the column that starts at 0.1 w.
    for (int i = 0; i < 6; ++i) {
        const double inset = w * (0.02 + i * 0.012);
        RoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, w * 0.1);
        SetColor(cr, WithAlpha(kLine, 0.1));
        cairo_fill(cr);
    }
    // The column's side is taken from w in both directions, so this piece expects a square
    // picture.
    const double b0 = w * 0.1, bw = w * 0.8;
    RoundRect(cr, b0, b0, bw, bw, w * 0.05);
    FillRadial(cr, w * 0.5, h * 0.5, w * 0.6, Hex(0x747C88), Hex(0x40464F), kLine, w * 0.025);
    // Bevel: the four sloping faces between the rim and the cap, each its own shade.
    const double c0 = w * 0.27, c1 = w * 0.73, r0 = w * 0.13, r1 = w * 0.87;
    // Corner points of the top, right, bottom and left faces in that order, two numbers to a
    // point: the outer edge first, then the inner edge backwards, so each outline closes without
    // crossing itself. The shades array follows the same order, with the top face lightest and the
    // bottom one darkest, so the two must be changed together.
    const double faces[4][8] = {{r0, r0, r1, r0, c1, c0, c0, c0},
                                {r1, r0, r1, r1, c1, c1, c1, c0},
                                {r1, r1, r0, r1, c0, c1, c1, c1},
                                {r0, r1, r0, r0, c0, c0, c0, c1}};
    const Rgba shades[4] = {Hex(0x68707C), Hex(0x555C66), Hex(0x4A5059), Hex(0x5D646E)};
    for (int f = 0; f < 4; ++f) {
        cairo_move_to(cr, faces[f][0], faces[f][1]);
        for (int k = 2; k < 8; k += 2)
            cairo_line_to(cr, faces[f][k], faces[f][k + 1]);
        cairo_close_path(cr);
        SetColor(cr, shades[f]);
        cairo_fill(cr);
    }
    // The lit rim round the top of the column.
    RoundRect(cr, r0, r0, r1 - r0, r1 - r0, w * 0.03);
    // A pale translucent stroke laid over the joint between the column and the bevel, so it also
    // hides any hairline where neighbouring faces meet the edge.
    SetColor(cr, {0.85, 0.9, 0.95, 0.55});
    cairo_set_line_width(cr, w * 0.014);
    cairo_stroke(cr);
    // The cap, recessed and darker.
    RoundRect(cr, c0, c0, c1 - c0, c1 - c0, w * 0.025);
    FillLinear(cr, 0, c0, 0, c1, Hex(0x4A515B), Hex(0x363C45));
    RoundRect(cr, c0, c0, c1 - c0, c1 - c0, w * 0.025);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, w * 0.016);
    cairo_stroke(cr);
    for (double bx : {w * 0.32, w * 0.68})
        for (double by : {h * 0.32, h * 0.68}) {
            CirclePath(cr, bx, by, w * 0.022);
            // The highlight is moved a little up and left of the bolt's centre, which makes a flat
            // disc read as a domed head.
            FillRadial(cr, bx - w * 0.006, by - w * 0.006, w * 0.03, Hex(0xA8B0BA), Hex(0x505760), kLine, w * 0.006);
        }
    for (int i = 0; i < 3; ++i) {
        const double y = h * (0.44 + i * 0.06);
        Stripe(cr, w * 0.4, y, w * 0.6, y, Hex(0x15191F), w * 0.022);
    }
}

// Fills a rectangle with colour a and lays leaning bars of colour b over it. A bar is half a
// period wide, so both colours take equal shares. The bars rise to the right at 45 degrees, as
// each shifts sideways by h over a height of h.
void HazardStripes(cairo_t* cr, double x, double y, double w, double h, double period, Rgba a, Rgba b)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The bars are drawn longer than the box needs, and the clip trims them at its sides. It lies
    // between save and restore, so it narrows any clip the caller has set and ends with this
    // function.
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, a);
    cairo_fill(cr);
    // Starts a full height to the left because a bar leans by h: without that the upper left
    // corner would stay plain. For x = 14, w = 72, h = 10 and period 14 the bars start at 4, 18,
    // 32 and so on up to 88, each 7 wide.
    for (double sx = x - h; sx < x + w + h; sx += period) {
        cairo_move_to(cr, sx, y + h);
        cairo_line_to(cr, sx + h, y);
        cairo_line_to(cr, sx + h + period / 2, y);
        cairo_line_to(cr, sx + period / 2, y + h);
        cairo_close_path(cr);
    }
    // The bars were gathered into one path, so a single fill paints them together.
    SetColor(cr, b);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- floors

void FloorTutorial(cairo_t* cr, int w, int h)
{
    Tiles(cr, w, h, 16, 16, Hex(0xA8B2BE), Hex(0x7C8694), 0.05, 13, w / 512.0);
    // k counts tiles and the half puts the lines through tile centres, at tiles 0, 4, 8 and 12
    // both ways. Four goes evenly into sixteen, so the spacing carries on unbroken from one copy
    // of the floor to the next.
    for (int k = 0; k < 16; k += 4) {
        Stripe(cr, 0, (k + 0.5) * h / 16.0, w, (k + 0.5) * h / 16.0, Hex(pal::cyan, 0.35), w / 700.0);
        Stripe(cr, (k + 0.5) * w / 16.0, 0, (k + 0.5) * w / 16.0, h, Hex(pal::cyan, 0.35), w / 700.0);
    }
    for (int k = 0; k < 4; ++k) {
        // The corner marks stand in columns 2, 6, 10 and 14. Stepping the row by 7 and wrapping at
        // 16 gives offsets 0, 7, 14 and 5, so no two marks share a row and they do not form a
        // visible diagonal.
        double x = (2 + k * 4) * w / 16.0, y = (2 + (k * 7) % 16) * h / 16.0, s = w / 64.0;
        cairo_move_to(cr, x - s, y);
        cairo_line_to(cr, x - s, y - s);
        cairo_line_to(cr, x, y - s);
        SetColor(cr, Hex(pal::deepCyan, 0.7));
        cairo_set_line_width(cr, w / 400.0);
        cairo_stroke(cr);
    }
}

void FloorHallway(cairo_t* cr, int w, int h)
{
    Tiles(cr, w, h, 8, 2, Hex(0x262E3C), Hex(0x0E121A), 0.08, 14, h / 160.0);
    // One vent channel along each long side, 0.14 h deep and set 0.01 h in from the edge. The
    // slots are drawn after the channel's base and are slightly shorter than it, which leaves a
    // rim above and below them.
    for (double y : {h * 0.08, h * 0.92}) {
        cairo_rectangle(cr, 0, y - h * 0.07, w, h * 0.14);
        SetColor(cr, Hex(0x141A24));
        cairo_fill(cr);
        // The slot pitch is twice the slot width, so gaps and bars are equal. Both come from h, so
        // a longer corridor gets more slots and not wider ones.
        for (double x = 0; x < w; x += h * 0.04) {
            cairo_rectangle(cr, x, y - h * 0.06, h * 0.02, h * 0.12);
            SetColor(cr, Hex(0x050709));
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, 0, h * 0.46, w, h * 0.08);
    // Both stops are the same colour, so this is an even band; the bright line after it supplies
    // the centre of the light.
    FillLinear(cr, 0, h * 0.46, 0, h * 0.54, Hex(0x1A4A8A, 0.6), Hex(0x1A4A8A, 0.6));
    Stripe(cr, 0, h * 0.5, w, h * 0.5, Hex(0x5AB0FF, 0.9), h * 0.015);
}

void FloorRoom(cairo_t* cr, int w, int h)
{
    Tiles(cr, w, h, 8, 8, Hex(0x2E3440), Hex(0x1A3A6A), 0.06, 15, w / 300.0);
    Rng rng(150);
    // Nine hundred small translucent specks roughen the plain tiles. They go on after the seams,
    // so the texture runs across tile borders as well.
    for (int k = 0; k < 900; ++k) {
        CirclePath(cr, rng.Range(0, w), rng.Range(0, h), w / 500.0);
        SetColor(cr, {0, 0, 0, 0.25});
        cairo_fill(cr);
    }
}

void FloorReception(cairo_t* cr, int w, int h)
{
    Tiles(cr, w, h, 4, 4, Hex(0xB8AC98), Hex(0x8E8068), 0.06, 16, w / 400.0);
    // Faint marble veins: long, thin, each wandering its own way across a tile or two.
    Rng rng(160);
    for (int k = 0; k < 10; ++k) {
        double x = rng.Range(0, w), y = rng.Range(0, h);
        // A vein is between 0.2 and 0.35 of the width long. With four tiles across that is 0.8 to
        // 1.4 tiles, short enough for the nine copies made by Wrapped to cover any overrun.
        const double heading = rng.Range(0, 2 * kPi), length = rng.Range(0.2, 0.35) * w;
        double pts[6];
        for (int p = 0; p < 3; ++p) {
            // The three points lie at one third, two thirds and the full length along the heading,
            // each pushed sideways by up to 0.06 w. The sideways direction is the heading turned
            // by 90 degrees, (-sin, cos), so the bend is equally strong whichever way the vein
            // runs.
            const double t = (p + 1) / 3.0, bend = rng.Range(-0.06, 0.06) * w;
            pts[2 * p] = x + std::cos(heading) * length * t - std::sin(heading) * bend;
            pts[2 * p + 1] = y + std::sin(heading) * length * t + std::cos(heading) * bend;
        }
        // The nine copies are collected in one path and stroked once after the call. Stroked one
        // at a time, overlapping copies would add up and show darker than the rest at this low
        // alpha.
        Wrapped(w, h, [&](double ox, double oy) {
            cairo_move_to(cr, x + ox, y + oy);
            cairo_curve_to(cr, pts[0] + ox, pts[1] + oy, pts[2] + ox, pts[3] + oy, pts[4] + ox, pts[5] + oy);
        });
        SetColor(cr, {0.5, 0.42, 0.34, 0.1});
        cairo_set_line_width(cr, w / 900.0);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 4; ++k) {
        // One offset, measured along the width, places both the upright and the level gold line,
        // so the lines pass through tile centres in both directions when the picture is square.
        double x = (k + 0.5) * w / 4.0;
        Stripe(cr, x, 0, x, h, Hex(0xC89A40, 0.6), w / 500.0);
        Stripe(cr, 0, x, w, x, Hex(0xC89A40, 0.6), w / 500.0);
    }
}

void Rug(cairo_t* cr, int w, int h)
{
    RoundRect(cr, 2, 2, w - 4, h - 4, h * 0.04);
    FillRadial(cr, w / 2.0, h / 2.0, w * 0.6, Hex(0x1E3A8A), Hex(0x0E1C48), kLine, 2);
    // The gold border keeps its distance in fractions of h on all four sides, so on a long rug the
    // ends have the same margin as the sides.
    RoundRect(cr, h * 0.06, h * 0.06, w - h * 0.12, h * 0.88, h * 0.03);
    SetColor(cr, Hex(pal::gold));
    cairo_set_line_width(cr, h * 0.025);
    cairo_stroke(cr);
    RoundRect(cr, h * 0.1, h * 0.1, w - h * 0.2, h * 0.8, h * 0.03);
    // Only the width changes: the gold set for the outer border is still the current colour, and
    // the second line is a thin one inside the first.
    cairo_set_line_width(cr, h * 0.008);
    cairo_stroke(cr);
    PolygonPath(cr, w / 2.0, h / 2.0, h * 0.26, 6, kPi / 6);
    SetColor(cr, Hex(pal::gold));
    cairo_set_line_width(cr, h * 0.02);
    cairo_stroke(cr);
    // This shape and the dot after it keep the gold and, for the stroke, the width set for the
    // hexagon, so a colour change put between them would spread to the rest of the emblem.
    EllipsePath(cr, w / 2.0, h / 2.0, h * 0.15, h * 0.08);
    cairo_stroke(cr);
    CirclePath(cr, w / 2.0, h / 2.0, h * 0.04);
    cairo_fill(cr);
}

// Four by four black glossy panels, each of its own kind (plain with bolts, split plates, a vent,
// a tread patch, a service hatch), so the repeat of the whole picture is not the repeat of one
// panel. Seams run along the picture's edges too, so neighbouring pieces join into one grid.
void FloorFinal(cairo_t* cr, int w, int h)
{
    FillAll(cr, w, h, Hex(0x07070A));
    const int n = 4;
    const double tw = static_cast<double>(w) / n, th = static_cast<double>(h) / n, g = w * 0.004;
    const Rgba base = Hex(0x121218), red = {1, 0.15, 0.1, 1};
    // Each kind three or four times, shuffled so that neighbours differ.
    int kinds[n * n];
    // Sixteen panels over five kinds gives kind 0 four times and the others three times. The steps
    // after this only swap entries, so those counts hold to the end.
    for (int k = 0; k < n * n; ++k)
        kinds[k] = k % 5;
    Rng order(180);
    // A Fisher-Yates shuffle: going down from the last entry, each one trades places with a random
    // entry at or below it. Its generator is separate from those of the panels, so the layout can
    // change without altering how a panel varies.
    for (int k = n * n - 1; k > 0; --k)
        std::swap(kinds[k], kinds[order.Below(k + 1)]);
    // A swap that parts two equal neighbours can bring two others together elsewhere, so the whole
    // grid is gone over eight times, and the fixed count bounds the work.
    for (int pass = 0; pass < 8; ++pass)
        for (int k = 0; k < n * n; ++k) {
            // Neighbours wrap round the picture, because its right edge meets the left edge of the
            // next copy and its bottom meets a top. Panel 7, the last in row 1, has panel 4 as its
            // right neighbour, and panel 13 in the bottom row has panel 1 below it.
            const int right = (k % n + 1) % n + k / n * n, below = (k + n) % (n * n);
            if (kinds[k] == kinds[right] || kinds[k] == kinds[below])
                std::swap(kinds[k], kinds[order.Below(n * n)]);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Every panel starts its own generator from its position. Adding a random detail to
            // one kind therefore leaves the panels after it as they were.
            Rng rng(1800 + j * n + i);
            const double x = i * tw + g, y = j * th + g, pw = tw - 2 * g, ph = th - 2 * g;
            const Rgba c = Mix(base, rng.Next() < 0.5 ? Hex(0x0C0C10) : Hex(0x18181F), rng.Range(0, 0.6));
            cairo_save(cr);
            cairo_rectangle(cr, x, y, pw, ph);
            // Keeps the sheen, the split lines and the other details inside this panel and out of
            // the gap round it, where the red seams go later. The restore after the switch lifts
            // it before the next panel.
            cairo_clip(cr);
            cairo_rectangle(cr, x, y, pw, ph);
            FillLinear(cr, x, y, x + pw, y + ph, Lighten(c, 0.05), Darken(c, 0.35));
            // A soft diagonal sheen, placed differently on every panel.
            const double off = rng.Range(0.15, 0.75) * pw, band = rng.Range(0.12, 0.3) * pw;
            // The sheen is a band whose lower edge is shifted left by the panel's height, so it
            // leans at 45 degrees. It may start well to the left of the panel at the bottom; the
            // clip cuts that part away.
            cairo_move_to(cr, x + off, y);
            cairo_line_to(cr, x + off + band, y);
            cairo_line_to(cr, x + off + band - ph, y + ph);
            cairo_line_to(cr, x + off - ph, y + ph);
            cairo_close_path(cr);
            SetColor(cr, {1, 1, 1, rng.Range(0.015, 0.035)});
            cairo_fill(cr);
            // One hundredth of the panel's width. Bolts, slots and line widths are counted in u,
            // so their proportions hold at other picture sizes.
            const double u = pw / 100.0;
            switch (kinds[j * n + i]) {
            case 0:  // plain, four bolts
                for (double bx : {x + 7 * u, x + pw - 7 * u})
                    for (double by : {y + 7 * u, y + ph - 7 * u}) {
                        CirclePath(cr, bx, by, 2.2 * u);
                        FillRadial(cr, bx - 0.6 * u, by - 0.6 * u, 2.6 * u, Hex(0x4A4A54), Hex(0x16161C), Hex(0x000000),
                                   0.5 * u);
                    }
                break;
            case 1: {  // split into plates
                // Both joints stay within the middle 30 percent of the panel, so none of the four
                // plates becomes a sliver.
                const double sx = x + pw * rng.Range(0.35, 0.65), sy = y + ph * rng.Range(0.35, 0.65);
                cairo_move_to(cr, sx, y);
                cairo_line_to(cr, sx, y + ph);
                cairo_move_to(cr, x, sy);
                cairo_line_to(cr, x + pw, sy);
                SetColor(cr, {0, 0, 0, 0.85});
                cairo_set_line_width(cr, 1.2 * u);
                cairo_stroke(cr);
                // A faint light line runs just right of and just below the dark joint, as if the
                // edge of the next plate caught the light.
                cairo_move_to(cr, sx + 0.9 * u, y);
                cairo_line_to(cr, sx + 0.9 * u, y + ph);
                cairo_move_to(cr, x, sy + 0.9 * u);
                cairo_line_to(cr, x + pw, sy + 0.9 * u);
                SetColor(cr, {1, 1, 1, 0.035});
                cairo_set_line_width(cr, 0.6 * u);
                cairo_stroke(cr);
                break;
            }
            case 2: {  // a vent grille with a dim red glow under it
                const double vw = pw * rng.Range(0.35, 0.55), vh = ph * rng.Range(0.2, 0.3);
                // The upper end of each range subtracts the vent's own size, which keeps a margin
                // of 12 percent on every side. The widest vent, 0.55 of the panel, can start
                // between 0.12 and 0.33.
                const double vx = x + rng.Range(0.12 * pw, pw - vw - 0.12 * pw),
                             vy = y + rng.Range(0.12 * ph, ph - vh - 0.12 * ph);
                RoundRect(cr, vx, vy, vw, vh, 2 * u);
                FillOutlined(cr, Hex(0x050507), Hex(0x24242C), 0.8 * u);
                GlowEllipse(cr, vx + vw / 2, vy + vh / 2, vw * 0.45, vh * 0.4, WithAlpha(red, 0.12));
                // Bars are laid over the glow so the red shows only between them. They begin 3 u
                // in and stop before the last 2 u: a vent 40 u wide gets eleven bars at 3.2 u
                // apart.
                for (double sx = vx + 3 * u; sx < vx + vw - 2 * u; sx += 3.2 * u) {
                    cairo_rectangle(cr, sx, vy + 1.5 * u, 1.2 * u, vh - 3 * u);
                    SetColor(cr, Hex(0x1C1C24));
                    cairo_fill(cr);
                }
                break;
            }
            case 3: {  // a tread patch of raised diamonds
                const double px0 = x + pw * rng.Range(0.1, 0.3), py0 = y + ph * rng.Range(0.1, 0.3);
                const double pw0 = pw * rng.Range(0.4, 0.6), ph0 = ph * rng.Range(0.4, 0.6);
                cairo_save(cr);
                cairo_rectangle(cr, px0, py0, pw0, ph0);
                // A second clip inside the panel's own, so marks that overrun the patch end
                // cleanly at its border. It is undone before the border is stroked, otherwise the
                // outer half of that line would be lost.
                cairo_clip(cr);
                for (double ty = py0; ty < py0 + ph0; ty += 5 * u)
                    for (double tx = px0 + (static_cast<int>((ty - py0) / (5 * u)) % 2) * 2.5 * u; tx < px0 + pw0;
                         tx += 5 * u) {
                        cairo_move_to(cr, tx - 1.6 * u, ty + 1.6 * u);
                        cairo_line_to(cr, tx + 1.6 * u, ty - 1.6 * u);
                    }
                SetColor(cr, {1, 1, 1, 0.05});
                cairo_set_line_width(cr, 0.9 * u);
                cairo_stroke(cr);
                cairo_restore(cr);
                cairo_rectangle(cr, px0, py0, pw0, ph0);
                SetColor(cr, {0, 0, 0, 0.6});
                cairo_set_line_width(cr, 0.8 * u);
                cairo_stroke(cr);
                break;
            }
            default: {  // a service hatch with a status lamp
                const double hw = pw * rng.Range(0.3, 0.42), hh = ph * rng.Range(0.3, 0.42);
                // Uses the same margin rule as the vent. The hatch is at most 0.42 of the panel,
                // so the starting range cannot turn inside out.
                const double hx = x + rng.Range(0.12 * pw, pw - hw - 0.12 * pw),
                             hy = y + rng.Range(0.12 * ph, ph - hh - 0.12 * ph);
                RoundRect(cr, hx, hy, hw, hh, 3 * u);
                FillLinear(cr, hx, hy, hx + hw, hy + hh, Hex(0x1A1A22), Hex(0x09090C));
                RoundRect(cr, hx, hy, hw, hh, 3 * u);
                SetColor(cr, {0, 0, 0, 0.9});
                cairo_set_line_width(cr, 1.0 * u);
                cairo_stroke(cr);
                Glow(cr, hx + hw - 4 * u, hy + 4 * u, 3 * u, WithAlpha(red, 0.5));
                CirclePath(cr, hx + hw - 4 * u, hy + 4 * u, 0.9 * u);
                SetColor(cr, {1, 0.4, 0.3, 0.9});
                cairo_fill(cr);
                break;
            }
            }
            cairo_restore(cr);
        }
    // Drawn after the panels and outside their clips, centred on the gaps between them. Counting
    // to n includes both outer edges, where the next piece brings the other half of the line.
    for (int k = 0; k <= n; ++k) {
        Stripe(cr, k * tw, 0, k * tw, h, WithAlpha(red, 0.55), w / 700.0);
        Stripe(cr, 0, k * th, w, k * th, WithAlpha(red, 0.55), w / 700.0);
    }
    // Brighter nodes where seams cross (the ones on the edges meet their halves on the next piece).
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            Glow(cr, i * tw, j * th, w * 0.012, WithAlpha(red, 0.6));
}

// The final hall's runner: it ends at both ends in a gold-bound edge with a fringe, so it lies down on
// the floor before the dais rather than being cut off.
void RunnerFinal(cairo_t* cr, int w, int h)
{
    // Bare space left at either end for the fringe; the carpet itself runs only from end to w -
    // end.
    const double end = h * 0.16;
    cairo_rectangle(cr, end, h * 0.05, w - 2 * end, h * 0.9);
    FillLinear(cr, 0, h * 0.05, 0, h * 0.95, Hex(0x5A0E12), Hex(0x3A060A));
    for (double y : {h * 0.12, h * 0.88})
        Stripe(cr, end, y, w - end, y, Hex(pal::gold), h * 0.035);
    for (double x : {end, w - end}) {
        Stripe(cr, x, h * 0.05, x, h * 0.95, Hex(pal::gold), h * 0.04);
        // Points the threads away from the carpet: -1 at the left end, 1 at the right. They cover
        // 0.85 of the spare space, so their tips stay inside the picture.
        const double out = x < w / 2 ? -1 : 1;
        // About nineteen threads, 0.045 h apart. Each drops by 0.01 h toward its tip, so the
        // fringe looks laid and not ruled, and one stroke after the loop draws them all.
        for (double y = h * 0.08; y < h * 0.93; y += h * 0.045) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + out * end * 0.85, y + h * 0.01);
        }
        SetColor(cr, WithAlpha(Hex(0xC89A40), 0.8));
        cairo_set_line_width(cr, h * 0.012);
        cairo_stroke(cr);
    }
    // Diamonds repeat every 0.5 h from a quarter height inside the left edge. Their spacing
    // depends on the height, so a longer runner gets more diamonds of the same size.
    for (double x = h * 0.25 + end; x < w - end - h * 0.1; x += h * 0.5) {
        PolygonPath(cr, x, h * 0.5, h * 0.14, 4, 0);
        SetColor(cr, WithAlpha(Hex(pal::gold), 0.4));
        cairo_set_line_width(cr, h * 0.015);
        cairo_stroke(cr);
    }
}

void RuneCircle(cairo_t* cr, int w, int h)
{
    // Centre and radius come from the width alone and serve both directions, so the circle is
    // centred only in a square picture. The height is unused, and the cast that follows keeps the
    // compiler quiet about it.
    const double c = w / 2.0, r = w * 0.46;
    (void)h;
    // Dim enough that the violet-robed wizard standing on it stays the brighter thing.
    const Rgba light = Mix(Hex(pal::lightViolet), Hex(pal::navy), 0.4),
               deep = Mix(Hex(pal::violet), Hex(pal::navy), 0.4);
    Glow(cr, c, c, r * 1.05, WithAlpha(Hex(pal::violet), 0.14));
    // The outer ring is centred at 0.9 r and 0.14 r wide, so it ends at 0.97 r; the inner one
    // covers 0.55 r to 0.65 r. The hexagons inside reach only 0.48 r and do not run into the
    // signs. Separate seeds keep the rings from repeating one another.
    RuneRing(cr, c, c, r * 0.9, r * 0.14, light, 24, 20);
    RuneRing(cr, c, c, r * 0.6, r * 0.1, deep, 16, 21);
    PolygonPath(cr, c, c, r * 0.48, 6, 0);
    // The second hexagon is turned by 30 degrees, half the angle between corners, so together they
    // make an even star of twelve points. Both are stroked as one path, so the translucent lines
    // do not darken where they cross.
    PolygonPath(cr, c, c, r * 0.48, 6, kPi / 6);
    SetColor(cr, WithAlpha(light, 0.6));
    cairo_set_line_width(cr, w * 0.004);
    cairo_stroke(cr);
    for (int k = 0; k < 8; ++k) {
        double a = k * kPi / 4;
        // Eight spokes, 45 degrees apart, from 0.25 r to 0.5 r. They stop short of the inner ring
        // and leave the middle free for the last glow.
        Stripe(cr, c + r * 0.25 * std::cos(a), c + r * 0.25 * std::sin(a), c + r * 0.5 * std::cos(a),
               c + r * 0.5 * std::sin(a), WithAlpha(light, 0.6), w * 0.003);
    }
    Glow(cr, c, c, r * 0.3, WithAlpha(light, 0.2));
}

// The boss arena's wall top: courses of cracked dark stone held between two riveted metal rails,
// iron straps across it at intervals, violet light in the rails' conduits and in the deeper cracks.
void ArenaWall(cairo_t* cr, int w, int h)
{
    // From here on lengths are mostly in u, a hundredth of the wall's height. The margin m equals
    // 6 u, so the rails run from 6 to 22 and from 78 to 94, with the stone between them.
    const double m = h * 0.06, u = h / 100.0;
    const Rgba violet = Hex(pal::lightViolet), stone = Hex(0x2C2834), metal = Hex(0x3C3A48);
    // Blocks, flecks, chips and cracks all draw from this generator in turn. A change to the
    // blocks therefore also moves the cracks that come after.
    Rng rng(25);
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, h * 0.1);
    SetColor(cr, Hex(0x0E0C12));
    cairo_fill(cr);
    // Stone blocks in two courses, joints staggered.
    const double top = 22 * u, bottom = 78 * u, mid = 50 * u;
    cairo_save(cr);
    cairo_rectangle(cr, m, top, w - 2 * m, bottom - top);
    // Blocks start left of the margin and run past the right end, and cracks can wander sideways;
    // this clip trims them to the stone band. It stays on until the cracks are finished.
    cairo_clip(cr);
    for (int course = 0; course < 2; ++course) {
        const double y0 = course ? mid : top, y1 = course ? bottom : mid;
        // The lower course begins 20 to 50 u before the margin, so its first joint does not line
        // up with the start of the upper one.
        double x = m - (course ? rng.Range(20, 50) * u : 0);
        while (x < w - m) {
            // Blocks are 70 to 150 u wide, and the loop lays them until one covers the right
            // margin. The gap is taken off each side of a block, so the dark joint between two of
            // them is 4.4 u or a little more once the corners are shifted.
            const double bw = rng.Range(70, 150) * u, gap = 2.2 * u;
            const Rgba c = Mix(stone, rng.Next() < 0.5 ? Hex(0x1C1922) : Hex(0x3E3848), rng.Range(0, 0.6));
            const double j = 1.5 * u;
            cairo_move_to(cr, x + gap + rng.Range(0, j), y0 + gap + rng.Range(0, j));
            cairo_line_to(cr, x + bw - gap - rng.Range(0, j), y0 + gap + rng.Range(0, j));
            cairo_line_to(cr, x + bw - gap - rng.Range(0, j), y1 - gap - rng.Range(0, j));
            cairo_line_to(cr, x + gap + rng.Range(0, j), y1 - gap - rng.Range(0, j));
            cairo_close_path(cr);
            // Takes a copy of the uneven outline before the fill uses it up. The corners are
            // random, so the shape could not be built again by repeating the calls. It is added
            // back twice, for the grain's clip and for the edge, while the transform is unchanged,
            // so it lands in the same place.
            cairo_path_t* block = cairo_copy_path(cr);
            FillLinear(cr, x, y0, x + bw * 0.4, y1, Lighten(c, 0.12), Darken(c, 0.3));
            // Grain: flecks lighter and darker than the block.
            cairo_save(cr);
            cairo_append_path(cr, block);
            cairo_clip(cr);
            // About one fleck for every 6 u of width, so wide and narrow blocks look equally
            // rough. Flecks may fall outside the uneven outline, and the block's clip drops those
            // parts.
            for (int k = 0; k < static_cast<int>(bw / u / 6); ++k) {
                CirclePath(cr, x + rng.Range(0, bw), rng.Range(y0, y1), rng.Range(0.5, 1.4) * u);
                SetColor(cr, rng.Next() < 0.5 ? Rgba{1, 1, 1, 0.06} : Rgba{0, 0, 0, 0.25});
                cairo_fill(cr);
            }
            // A chipped corner now and then.
            if (rng.Next() < 0.4) {
                // The chip is a disc in the backing colour centred on one of the four corners.
                // Only its inner part shows, since the clip still holds, so it reads as a missing
                // piece.
                const double cxp = rng.Next() < 0.5 ? x + gap : x + bw - gap,
                             cyp = rng.Next() < 0.5 ? y0 + gap : y1 - gap;
                CirclePath(cr, cxp, cyp, rng.Range(3, 6) * u);
                SetColor(cr, Hex(0x0E0C12));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            // Stroked after the inner restore, so the block's own clip does not cut the line to
            // half its width.
            cairo_append_path(cr, block);
            SetColor(cr, {0, 0, 0, 0.7});
            cairo_set_line_width(cr, 1.2 * u);
            cairo_stroke(cr);
            // The copy belongs to this code and cairo does not free it by itself; without this
            // call each block would leak one.
            cairo_path_destroy(block);
            x += bw;
        }
    }
    // Cracks wandering across the stone; the deepest let the arcane light through.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One crack for every half height of length: a wall four times as long as it is high gets
    // eight.
    const int cracks = static_cast<int>(w / (h * 0.5));
    for (int k = 0; k < cracks; ++k) {
        double x = rng.Range(m, w - m), y = rng.Range(top, bottom), a = rng.Range(0, 2 * kPi);
        std::vector<std::pair<double, double>> pts{{x, y}};
        const int segs = 4 + rng.Below(5);
        for (int sgm = 0; sgm < segs; ++sgm) {
            // Each step turns from the previous heading by up to 0.9 radians, so the crack wanders
            // but seldom doubles back. Choosing a fresh direction each time would give a scribble.
            a += rng.Range(-0.9, 0.9);
            x += std::cos(a) * rng.Range(5, 11) * u;
            // The clamp holds the crack 2 u inside the stone, so a run that heads for a rail
            // flattens out along it. Sideways there is no such limit, because the clip deals with
            // the ends.
            y = std::clamp(y + std::sin(a) * rng.Range(4, 9) * u, top + 2 * u, bottom - 2 * u);
            pts.push_back({x, y});
        }
        const bool glowing = k % 3 == 0;
        // Layers go from wide to narrow over the same points: a violet halo 6 u wide, a dark gap
        // of 2.2 u and a bright thread of 0.8 u. Cracks 0, 3, 6 and so on glow and get all three;
        // the others skip the halo and end with a dull grey thread.
        for (int layer = glowing ? 0 : 1; layer < 3; ++layer) {
            cairo_move_to(cr, pts[0].first, pts[0].second);
            for (size_t p = 1; p < pts.size(); ++p)
                cairo_line_to(cr, pts[p].first, pts[p].second);
            if (layer == 0) {
                SetColor(cr, WithAlpha(violet, 0.22));
                cairo_set_line_width(cr, 6 * u);
            } else if (layer == 1) {
                SetColor(cr, {0, 0, 0, 0.85});
                cairo_set_line_width(cr, 2.2 * u);
            } else {
                SetColor(cr, glowing ? WithAlpha(Lighten(violet, 0.3), 0.9) : Rgba{0.35, 0.32, 0.4, 0.35});
                cairo_set_line_width(cr, 0.8 * u);
            }
            cairo_stroke(cr);
        }
    }
    // Drops the band's clip and also the round caps and joins set for the cracks, so the rails and
    // straps are drawn with the earlier line settings.
    cairo_restore(cr);
    // The rails, each with a conduit groove of violet light.
    for (double y : {m, bottom}) {
        // The loop value is a copy of m on the first round, so the exact comparison is reliable.
        // Both branches give 16 u: 22 - 6 for the upper rail and 100 - 6 - 78 for the lower.
        const double rh = (y == m ? top - m : h - m - bottom);
        cairo_rectangle(cr, m, y, w - 2 * m, rh);
        FillLinear(cr, 0, y, 0, y + rh, Lighten(metal, 0.3), Darken(metal, 0.4));
        cairo_move_to(cr, m, y + (y == m ? rh : 0));
        // The dark line marks the edge that faces the stone, which is the bottom of the upper rail
        // and the top of the lower one.
        cairo_line_to(cr, w - m, y + (y == m ? rh : 0));
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 1.5 * u);
        cairo_stroke(cr);
        Stripe(cr, m + 6 * u, y + rh * 0.5, w - m - 6 * u, y + rh * 0.5, WithAlpha(violet, 0.75), 2.2 * u);
    }
    // Iron straps across the stone with a glowing node, rivets on the rails between them.
    for (double x = h * 0.9; x < w - h * 0.6; x += h * 2.3) {
        // Straps start at 0.9 h and repeat every 2.3 h while they stay clear of the last 0.6 h, so
        // a wall of w = 4h gets two, at 0.9 h and 3.2 h. Drawn after the rails, they cross the
        // light conduits and seem to hold the wall together.
        RoundRect(cr, x - 6 * u, m + 2 * u, 12 * u, h - 2 * m - 4 * u, 2 * u);
        FillLinear(cr, x - 6 * u, 0, x + 6 * u, 0, Lighten(metal, 0.35), Darken(metal, 0.45));
        RoundRect(cr, x - 6 * u, m + 2 * u, 12 * u, h - 2 * m - 4 * u, 2 * u);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 1.2 * u);
        cairo_stroke(cr);
        Glow(cr, x, h * 0.5, 9 * u, WithAlpha(violet, 0.7));
        CirclePath(cr, x, h * 0.5, 3 * u);
        SetColor(cr, Lighten(violet, 0.5));
        cairo_fill(cr);
    }
    for (double x = h * 0.35; x < w - h * 0.2; x += h * 0.6)
        for (double y : {m + 5 * u, h - m - 5 * u}) {
            CirclePath(cr, x, y, 1.8 * u);
            FillRadial(cr, x - 0.5 * u, y - 0.5 * u, 2.2 * u, Hex(0x8A8698), Hex(0x24222C), {0, 0, 0, 0}, 0);
        }
    // The outline comes last, so the ends of the rails, which run right up to the margin, cannot
    // paint over it.
    RoundRect(cr, m, m, w - 2 * m, h - 2 * m, h * 0.1);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------- props (unit: h / 100)

// A computer mouse seen from above, 28 units wide, its left edge at x.
void MouseIcon(cairo_t* cr, double x, double cy)
{
    RoundRect(cr, x, cy - 21, 28, 42, 13);
    FillLinear(cr, 0, cy - 21, 0, cy + 21, Hex(0x5A6B85), Hex(0x2E3A4F));
    RoundRect(cr, x, cy - 21, 28, 42, 13);
    SetColor(cr, Hex(pal::cyan));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // One T-shaped path: the line down the middle parts the two buttons, and the line across
    // closes them off 16 units below the top. The wheel is drawn afterwards and covers part of the
    // middle line.
    cairo_move_to(cr, x + 14, cy - 21);
    cairo_line_to(cr, x + 14, cy - 5);
    cairo_move_to(cr, x + 1, cy - 5);
    cairo_line_to(cr, x + 27, cy - 5);
    SetColor(cr, WithAlpha(Hex(pal::cyan), 0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    RoundRect(cr, x + 12, cy - 17, 4, 8, 2);
    SetColor(cr, Hex(0xF0F4FA));
    cairo_fill(cr);
}

void SignPlate(cairo_t* cr, double W, const std::vector<std::string>& keys, const std::string& text,
               bool withMouse = false)
{
    // Lays out a sign from left to right: an optional mouse, the keycaps, then the text in
    // whatever room is left. Positions are in the 100-unit prop space, so the plate runs from 10
    // to 90 and its contents are centred on 50.
    RoundRect(cr, 3, 10, W - 6, 80, 12);
    SetColor(cr, {0.03, 0.05, 0.09, 0.7});
    cairo_fill_preserve(cr);
    SetColor(cr, WithAlpha(Hex(pal::cyan), 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    double x = 16;
    if (withMouse) {
        MouseIcon(cr, x, 50);
        // The mouse is 28 wide, so this leaves a gap of 10 before the first key.
        x += 38;
    }
    const TextStyle keyStyle{Font::CondensedBold, 24, Hex(0xF0F4FA), kLine, 1};
    for (const std::string& k : keys) {
        // The keycap is as wide as its word needs, with room on both sides of the letters.
        const double kw = std::max(46.0, TextWidth(cr, k, keyStyle) + 22);
        // The floor of 46 equals the cap's height, so a single narrow letter gets a square key,
        // while a longer word widens its cap by 11 on each side of the letters.
        RoundRect(cr, x, 27, kw, 46, 8);
        FillLinear(cr, 0, 27, 0, 73, Hex(0x5A6B85), Hex(0x2E3A4F));
        RoundRect(cr, x, 27, kw, 46, 8);
        SetColor(cr, Hex(pal::cyan));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        DrawText(cr, k, x + kw / 2, 50, keyStyle);
        x += kw + 8;
    }
    TextStyle st{Font::CondensedBold, 40, Hex(0xE6ECF5), kLine, 1.5};
    // Where the text may begin. After four square keys x is 16 + 4 * 54 = 232, so the text starts
    // at 244. A sign without keys only uses this value as a side margin when the text is fitted.
    const double left = keys.empty() ? 20 : x + 12;
    st = FitText(cr, text, st, W - left - 16);
    // Signs without keys centre their text on the plate; those with keys start it at left. The
    // position and the alignment argument change together, and mixing them would push the text off
    // the plate.
    DrawText(cr, text, keys.empty() ? W / 2 : left, 50, st, keys.empty() ? 0 : -1);
}

// A plain desk top from 14 to 86 with a darker band 12 units deep along its lower side, which
// stands for the front edge seen from above. What lies on the desk is drawn by the caller
// afterwards.
void Desk(cairo_t* cr, double W, Rgba top, Rgba front)
{
    RoundRect(cr, 6, 14, W - 12, 72, 10);
    FillLinear(cr, 0, 14, 0, 86, Lighten(top, 0.1), Darken(top, 0.15));
    RoundRect(cr, 6, 14, W - 12, 72, 10);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 6, 74, W - 12, 12);
    SetColor(cr, front);
    cairo_fill(cr);
}

void Monitor(cairo_t* cr, double x, double y, double w, Rgba screen)
{
    RoundRect(cr, x - w / 2, y - 6, w, 12, 3);
    FillOutlined(cr, Hex(0x1A1E26), kLine, 2);
    cairo_rectangle(cr, x - w / 2 + 3, y - 3, w - 6, 5);
    SetColor(cr, screen);
    cairo_fill(cr);
    // The light pool lies below the screen, toward +y, so that is the side the monitor faces. It
    // uses the screen's colour, so a dim screen lights the desk dimly too.
    GlowEllipse(cr, x, y + 8, w * 0.6, 10, WithAlpha(screen, 0.35));
}

// A ring of pointed leaves round (cx, cy). The random numbers depend only on the seed, so a
// looping prop that passes the same seed in each frame keeps the same plant, and sway alone moves
// it. A seed that changed with the frame would make the leaves jump about.
void Leaves(cairo_t* cr, double cx, double cy, double r, int count, Rgba c, double sway, uint64_t seed)
{
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        // Even spacing, a fixed jitter of up to 0.2 radians, and the sway. The sine of k gives
        // neighbouring leaves different shares of the sway, some of them negative, so the plant
        // rustles and does not turn as one piece. With sway 0 the last term vanishes.
        double a = 2 * kPi * k / count + rng.Range(-0.2, 0.2) + sway * std::sin(k * 1.3);
        double len = r * rng.Range(0.7, 1.0);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -len * 0.18, len * 0.7, -len * 0.14, len, 0);
        // The way back mirrors the way out, giving a blade that is thickest in the middle and
        // pointed at both ends. It is drawn along the local x axis, and the rotation above aims
        // it.
        cairo_curve_to(cr, len * 0.7, len * 0.14, len * 0.3, len * 0.18, 0, 0);
        FillLinear(cr, 0, 0, len, 0, Darken(c, 0.3), Lighten(c, 0.2));
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, len, 0);
        SetColor(cr, WithAlpha(kLine, 0.6));
        cairo_set_line_width(cr, r * 0.02);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// The rim is what remains visible between the full radius and the soil disc at 0.8 of it. Leaves
// are drawn after the pot so that they hang over the rim.
void Pot(cairo_t* cr, double cx, double cy, double r, Rgba c)
{
    CirclePath(cr, cx, cy, r);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, Lighten(c, 0.3), Darken(c, 0.3), kLine, r * 0.08);
    CirclePath(cr, cx, cy, r * 0.8);
    SetColor(cr, Hex(0x3A2A1C));
    cairo_fill(cr);
}

// An office chair seen from above, armrests either side. At facing 0 its backrest is toward the top
// of the picture and the seat opens downward; facing turns it clockwise.
void TopChair(cairo_t* cr, double x, double y, double facing, Rgba seat)
{
    // The chair is built round its own centre and then moved and turned, so the table code can
    // place the same chair on all four sides. The restore stops one chair's turn from carrying
    // over to the next.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, facing);
    RoundRect(cr, -8, -7, 16, 14, 4);
    FillRadial(cr, -2, -2, 12, Lighten(seat, 0.3), Darken(seat, 0.3), kLine, 1.2);
    // The two values are left edges, not centres: the rests cover -9.5 to -7 and 7 to 9.5, which
    // is symmetrical about the seat.
    for (double ax : {-9.5, 7.0}) {
        RoundRect(cr, ax, -5, 2.5, 9, 1.2);
        FillOutlined(cr, Darken(seat, 0.4), kLine, 0.8);
    }
    // A crescent: one curve out along the far side, one back along the near side. It goes on after
    // the seat and covers its upper edge.
    cairo_move_to(cr, -9, -8);
    cairo_curve_to(cr, -5, -12, 5, -12, 9, -8);
    cairo_line_to(cr, 8, -5.5);
    cairo_curve_to(cr, 4, -8.5, -4, -8.5, -8, -5.5);
    cairo_close_path(cr);
    FillOutlined(cr, Darken(seat, 0.15), kLine, 1);
    cairo_restore(cr);
}

// A closed blot round (cx, cy) whose radius wanders by about amp of r, for burns and splashes.
void RaggedBlot(cairo_t* cr, double cx, double cy, double r, double amp, uint64_t seed)
{
    Rng rng(seed);
    double phases[3], weights[3] = {0.5, 0.3, 0.2};
    // Whole numbers of waves fit the full circle, so the outline meets itself without a step at
    // the closing point. The weights add up to 1, which keeps their sum between -1 and 1 whatever
    // the phases.
    const int freqs[3] = {3, 7, 13};
    for (double& p : phases)
        p = rng.Range(0, 2 * kPi);
    const int n = 72;
    // Drops any path left pending, since the blot is handed back as the current path. Nothing is
    // painted here: the caller must fill or stroke it straight after.
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        double wobble = 0;
        for (int f = 0; f < 3; ++f)
            wobble += weights[f] * std::sin(freqs[f] * a + phases[f]);
        // Waves and the jitter at each point together give at most 1.35, so the radius stays
        // within r * (1 +/- 1.35 * amp). For r = 39 and amp = 0.12 that is about 32.7 to 45.3.
        const double rr = r * (1 + amp * (wobble + rng.Range(-0.35, 0.35)));
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// A column seen from above (100-unit box): its shadow on the floor, an octagonal shaft with lit bevel
// faces, a darker cap and light slits in the accent colour, so it reads as something standing up.
void ColumnTop(cairo_t* cr, Rgba body, Rgba accent)
{
    // Five shrinking octagons at alpha 0.12 add up toward the middle, so the shadow fades at its
    // rim. The centre at (51, 52) lies slightly down and right, which shows the shadow on those
    // sides of the shaft.
    for (int i = 0; i < 5; ++i) {
        PolygonPath(cr, 51, 52, 47 - i * 1.5, 8, kPi / 8);
        SetColor(cr, WithAlpha(kLine, 0.12));
        cairo_fill(cr);
    }
    PolygonPath(cr, 50, 50, 42, 8, kPi / 8);
    FillRadial(cr, 50, 50, 46, Lighten(body, 0.15), Darken(body, 0.3), kLine, 2.5);
    // Bevel faces between shaft and cap, lighter toward the top of the picture.
    for (int k = 0; k < 8; ++k) {
        // Starts at pi/8 and steps by pi/4, in keeping with the rotation passed for the octagons,
        // so the corners of the faces meet those of the shaft and cap. Changing the turn in one
        // place means changing it in all of them.
        const double a0 = kPi / 8 + k * kPi / 4, a1 = a0 + kPi / 4;
        cairo_move_to(cr, 50 + 39 * std::cos(a0), 50 + 39 * std::sin(a0));
        cairo_line_to(cr, 50 + 39 * std::cos(a1), 50 + 39 * std::sin(a1));
        cairo_line_to(cr, 50 + 27 * std::cos(a1), 50 + 27 * std::sin(a1));
        cairo_line_to(cr, 50 + 27 * std::cos(a0), 50 + 27 * std::sin(a0));
        cairo_close_path(cr);
        // The picture's y axis points down, so a face at the top has a middle angle of 3 pi/2, a
        // sine of -1 and lit = 1, while the bottom face has sine 1 and lit = 0. The faces between
        // fall smoothly from one to the other.
        const double lit = 0.5 - 0.5 * std::sin((a0 + a1) / 2);  // faces toward the picture's top are lit
        SetColor(cr, Mix(Darken(body, 0.3), Lighten(body, 0.2), lit));
        cairo_fill(cr);
    }
    PolygonPath(cr, 50, 50, 39, 8, kPi / 8);
    SetColor(cr, {1, 1, 1, 0.35});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    PolygonPath(cr, 50, 50, 27, 8, kPi / 8);
    FillLinear(cr, 0, 23, 0, 77, Darken(body, 0.25), Darken(body, 0.5));
    PolygonPath(cr, 50, 50, 27, 8, kPi / 8);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int k = 0; k < 4; ++k) {
        // The slits are short chords at radius 30, on the bevel between 27 and 39, and span 0.2
        // radians either side of the four main directions. They are drawn after the cap so nothing
        // covers their glow.
        const double a = k * kPi / 2;
        Stripe(cr, 50 + 30 * std::cos(a - 0.2), 50 + 30 * std::sin(a - 0.2), 50 + 30 * std::cos(a + 0.2),
               50 + 30 * std::sin(a + 0.2), accent, 2.2);
    }
    for (int k = 0; k < 4; ++k) {
        const double a = kPi / 4 + k * kPi / 2;
        CirclePath(cr, 50 + 18 * std::cos(a), 50 + 18 * std::sin(a), 2.2);
        FillOutlined(cr, Lighten(body, 0.3), kLine, 0.8);
    }
}

// The top of a small piece of furniture (100-unit box) with its soft shadow on the floor under it.
void FurnitureTop(cairo_t* cr, double x, double y, double w, double h, double r, Rgba from, Rgba to)
{
    // The shadow is a round glow set slightly down and right and does not follow w or h, so it
    // suits tops that nearly fill the 100-unit box.
    Glow(cr, 51, 53, 46, {0, 0, 0, 0.35});
    RoundRect(cr, x, y, w, h, r);
    FillLinear(cr, 0, y, 0, y + h, from, to);
    RoundRect(cr, x, y, w, h, r);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// An office chair seen from above, its back toward +y of the picture: the five-legged base with its
// casters showing past the seat, the cushion, two armrests and the curved backrest.
void OfficeChair(cairo_t* cr, Rgba seat)
{
    Glow(cr, 50, 52, 46, {0, 0, 0, 0.35});
    for (int k = 0; k < 5; ++k) {
        // The five legs are 72 degrees apart, and the start at -pi/2 points the first one to the
        // top of the picture. They run from the very centre; the seat drawn next hides all but the
        // ends with the casters.
        const double a = k * 2 * kPi / 5 - kPi / 2;
        const double x = 50 + 40 * std::cos(a), y = 50 + 40 * std::sin(a);
        Stripe(cr, 50, 50, x, y, Hex(0x2A2E36), 4);
        CirclePath(cr, x, y, 4);
        FillOutlined(cr, Hex(0x15181D), kLine, 1);
    }
    RoundRect(cr, 27, 22, 46, 46, 12);
    FillRadial(cr, 50, 42, 34, Lighten(seat, 0.3), Darken(seat, 0.2), kLine, 2.5);
    RoundRect(cr, 33, 28, 34, 32, 9);
    SetColor(cr, WithAlpha(Darken(seat, 0.4), 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (double x : {19.0, 75.0}) {
        RoundRect(cr, x, 30, 6, 34, 3);
        FillOutlined(cr, Hex(0x2A2E36), kLine, 1.5);
    }
    cairo_move_to(cr, 22, 70);
    cairo_curve_to(cr, 34, 80, 66, 80, 78, 70);
    cairo_line_to(cr, 80, 80);
    cairo_curve_to(cr, 66, 92, 34, 92, 20, 80);
    cairo_close_path(cr);
    FillLinear(cr, 0, 70, 0, 90, Lighten(seat, 0.15), Darken(seat, 0.45));
    // The backrest outline is repeated point for point for the stroke. A change to either copy has
    // to be made in both, or the edge will drift off the fill.
    cairo_move_to(cr, 22, 70);
    cairo_curve_to(cr, 34, 80, 66, 80, 78, 70);
    cairo_line_to(cr, 80, 80);
    cairo_curve_to(cr, 66, 92, 34, 92, 20, 80);
    cairo_close_path(cr);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Draws one still prop in a space 100 units high and W wide. Cases that use plain numbers across,
// such as a centre at 50, are meant for square pictures, where W is 100; those written in terms of
// W stretch with the picture. A case may leave caps or colours changed, because PaintProp restores
// the context afterwards.
void Prop(cairo_t* cr, int id, double W)
{
    const Rgba cyan = Hex(pal::cyan), red = Hex(pal::red), amber = Hex(pal::amber);
    switch (id) {
    case 11:
        RoundRect(cr, 8, 8, 84, 84, 6);
        FillOutlined(cr, Hex(0x22262E, 0.85), kLine, 3);
        HazardStripes(cr, 14, 14, 72, 10, 14, Hex(0x141414, 0.8), Hex(pal::amber, 0.7));
        HazardStripes(cr, 14, 76, 72, 10, 14, Hex(0x141414, 0.8), Hex(pal::amber, 0.7));
        cairo_rectangle(cr, 14, 28, 72, 44);
        SetColor(cr, Hex(0x12161C, 0.9));
        cairo_fill(cr);
        Glow(cr, 50, 50, 12, WithAlpha(red, 0.5));
        break;
    case 82: HazardStripes(cr, 0, 8, W, 84, 48, Hex(0x1A1A1A, 0.85), Hex(pal::amber, 0.75)); break;
    case 83:
        for (int k = 0; k < 3; ++k) {
            // The arrows start at 30, 80 and 130. The last tip reaches 165 plus half the 22-unit
            // band, so the picture needs to be about 1.76 times as wide as it is high. Their cores
            // grow more solid from 0.5 to 0.9 and lead the eye to the right.
            double x = 30 + k * 50;
            cairo_move_to(cr, x, 15);
            cairo_line_to(cr, x + 35, 50);
            cairo_line_to(cr, x, 85);
            SetColor(cr, WithAlpha(cyan, 0.3));
            cairo_set_line_width(cr, 22);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
            SetColor(cr, WithAlpha(Lighten(cyan, 0.4), 0.5 + 0.2 * k));
            cairo_set_line_width(cr, 9);
            cairo_stroke(cr);
        }
        break;
    case 84: SignPlate(cr, W, {"W", "A", "S", "D"}, "— MOVE"); break;
    case 86: SignPlate(cr, W, {"MOUSE"}, "— AIM", true); break;
    case 87: SignPlate(cr, W, {"LEFT CLICK"}, "— SWORD"); break;
    case 88: SignPlate(cr, W, {"RIGHT CLICK"}, "— FIRE POWER-UP"); break;
    case 89: SignPlate(cr, W, {"ESC"}, "— PAUSE"); break;
    case 90: SignPlate(cr, W, {}, "WALK OVER A POWER-UP TO TAKE IT"); break;
    case 91: SignPlate(cr, W, {}, "THE EXIT IS OPEN — WALK THROUGH IT"); break;
    case 92: {
        // The desk is a bow: its far edge curves through fixed heights while the control points
        // are shares of W, so a wider picture stretches the curve and keeps its depth.
        cairo_move_to(cr, 10, 30);
        cairo_curve_to(cr, W * 0.3, 4, W * 0.7, 4, W - 10, 30);
        cairo_line_to(cr, W - 30, 90);
        cairo_curve_to(cr, W * 0.7, 66, W * 0.3, 66, 30, 90);
        cairo_close_path(cr);
        FillLinear(cr, 0, 10, 0, 90, Hex(0xF0F2F4), Hex(0xA8AEB6));
        // Traces the desk's near edge again, in the opposite direction, and strokes it thickly as
        // a wooden front. The points must match those of the shape above.
        cairo_move_to(cr, 30, 90);
        cairo_curve_to(cr, W * 0.3, 66, W * 0.7, 66, W - 30, 90);
        SetColor(cr, Hex(0x7A4A2A));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        Monitor(cr, W * 0.38, 34, 40, cyan);
        Monitor(cr, W * 0.62, 34, 40, cyan);
        CirclePath(cr, W * 0.5, 44, 5);
        FillOutlined(cr, Hex(pal::gold), kLine, 1.5);
        break;
    }
    case 93:
        Desk(cr, W, Hex(0x8A6A4A), Hex(0x5A3A22));
        Monitor(cr, W * 0.5, 30, 60, cyan);
        RoundRect(cr, W * 0.36, 50, W * 0.28, 10, 2);
        FillOutlined(cr, Hex(0x2A2E36), kLine, 1.5);
        // Both sheets form one path. They wind the same way, so under cairo's default fill rule an
        // overlap stays filled and does not turn into a hole.
        cairo_rectangle(cr, W * 0.12, 40, 26, 32);
        cairo_rectangle(cr, W * 0.16, 44, 26, 32);
        SetColor(cr, Hex(0xF4F4EE));
        cairo_fill(cr);
        break;
    case 94:
        CirclePath(cr, 50, 50, 40);
        FillRadial(cr, 40, 40, 50, Hex(0xE8E0D4), Hex(0x9A8C78), kLine, 3);
        Pot(cr, 50, 50, 10, Hex(0xD0D4DA));
        Leaves(cr, 50, 50, 16, 7, Hex(0x3A9A4A), 0, 94);
        break;
    case 95: {
        // Chairs tucked under both long sides and one at each end, then the table over them.
        for (int k = 0; k < 5; ++k) {
            // Five chairs spread evenly from 62 to W - 62: for W = 400 they stand at 62, 131, 200,
            // 269 and 338. The place settings further down repeat this formula, so the two have to
            // change together. The far row faces 0 and the near row pi, which puts both backrests
            // on the outside.
            const double x = 62 + k * (W - 124) / 4;
            TopChair(cr, x, 14.5, 0, Hex(0x2A3A5A));
            TopChair(cr, x, 85.5, kPi, Hex(0x2A3A5A));
        }
        TopChair(cr, 15.5, 50, -kPi / 2, Hex(0x2A3A5A));
        TopChair(cr, W - 15.5, 50, kPi / 2, Hex(0x2A3A5A));
        GlowEllipse(cr, W / 2, 52, W / 2 - 30, 34, {0, 0, 0, 0.35});
        RoundRect(cr, 30, 22, W - 60, 56, 7);
        FillLinear(cr, 0, 22, 0, 78, Hex(0x7A5636), Hex(0x4A301C));
        // Wood grain along the length.
        Rng rng(95);
        cairo_save(cr);
        RoundRect(cr, 30, 22, W - 60, 56, 7);
        // The grain advances in steps of 20 and can overshoot the right end, so it is held to the
        // table's rounded shape. Restoring before the outline leaves that line at its full width.
        cairo_clip(cr);
        for (int k = 0; k < 11; ++k) {
            const double y = 25 + k * 5 + rng.Range(-1, 1);
            cairo_move_to(cr, 30, y);
            for (double x = 30; x < W - 30; x += 20)
                cairo_line_to(cr, x + 20, y + rng.Range(-0.8, 0.8));
        }
        SetColor(cr, {1, 0.85, 0.6, 0.07});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
        RoundRect(cr, 30, 22, W - 60, 56, 7);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        RoundRect(cr, 35, 27, W - 70, 46, 4);
        SetColor(cr, {1, 0.8, 0.5, 0.18});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // A dark glass centre panel with a speaker puck, and a place set in front of every chair.
        RoundRect(cr, 80, 44, W - 160, 12, 4);
        FillOutlined(cr, Hex(0x142030, 0.85), Hex(0x0A0E16), 1);
        CirclePath(cr, W / 2, 50, 5);
        FillRadial(cr, W / 2 - 1.5, 48.5, 6, Hex(0x5A6676), Hex(0x1E242E), kLine, 1);
        Glow(cr, W / 2, 50, 2.5, WithAlpha(cyan, 0.7));
        for (int k = 0; k < 5; ++k) {
            const double x = 62 + k * (W - 124) / 4;
            for (int side = 0; side < 2; ++side) {
                // Top edge of a sheet 7 units deep: 27 for the far side and 66 for the near side,
                // so both lie inside the table's 22 to 78 and clear of the glass panel at 44 to
                // 56.
                const double y = side ? 66 : 27;
                cairo_save(cr);
                cairo_translate(cr, x + (side ? 2 : -2), y + 3.5);
                cairo_rotate(cr, rng.Range(-0.15, 0.15));
                cairo_rectangle(cr, -6, -3.5, 12, 7);
                // White paper where the parity of k equals the side, otherwise a dark tablet with
                // a lit screen. Chair 0 has paper on the far side and a tablet on the near side;
                // chair 1 has them the other way round.
                FillOutlined(cr, k % 2 == side ? Hex(0xE8EAEE) : Hex(0x3A4250), kLine, 0.8);
                if (k % 2 != side) {
                    cairo_rectangle(cr, -5, -2.5, 10, 5);
                    SetColor(cr, WithAlpha(cyan, 0.35));
                    cairo_fill(cr);
                }
                cairo_restore(cr);
                CirclePath(cr, x + 11, y + 3.5, 2.2);
                FillRadial(cr, x + 10.4, y + 2.9, 2.6, {0.85, 0.95, 1, 0.8}, {0.4, 0.6, 0.8, 0.5}, kLine, 0.5);
            }
        }
        break;
    }
    case 96: OfficeChair(cr, Hex(0x34496E)); break;
    case 97:
        RoundRect(cr, 6, 10, W - 12, 80, 20);
        FillRadial(cr, W * 0.4, 30, W * 0.7, Hex(0x3A62C0), Hex(0x142A60), kLine, 3);
        RoundRect(cr, 20, 18, W - 40, 22, 10);
        FillOutlined(cr, Hex(0x1E3A80), kLine, 2);
        for (int k = 0; k < 3; ++k) {
            // Three equal parts of the space from 22 to W - 22, each shortened by 4 to leave a
            // gap. For W = 200 the pitch is 52, so the cushions are 48 wide and start at 22, 74
            // and 126.
            RoundRect(cr, 22 + k * (W - 44) / 3, 44, (W - 44) / 3 - 4, 38, 8);
            FillOutlined(cr, Hex(0x2E56B0), kLine, 2);
        }
        break;
    case 98:
        Desk(cr, W, Hex(0x3A4454), Hex(0x1E242E));
        for (int k = 0; k < 3; ++k)
            Monitor(cr, W * (0.25 + k * 0.25), 34, 44, Hex(0x1A5A7A));
        for (int k = 0; k < 8; ++k) {
            RoundRect(cr, W * 0.15 + k * W * 0.09, 58, 10, 8, 2);
            SetColor(cr, Hex(0x5A6B85));
            cairo_fill(cr);
        }
        break;
    case 99: {
        // A rack seen from above, its front toward -y: twelve units with their status lights.
        RoundRect(cr, 4, 3, W - 8, 94, 3);
        FillLinear(cr, 4, 0, W - 4, 0, Hex(0x3A4250), Hex(0x1A1E26));
        RoundRect(cr, 4, 3, W - 8, 94, 3);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        for (double x : {7.0, W - 7.0}) {
            cairo_move_to(cr, x, 6);
            cairo_line_to(cr, x, 94);
        }
        SetColor(cr, {1, 1, 1, 0.08});
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        for (int k = 0; k < 12; ++k) {
            // Twelve units at a pitch of 7.2: the last one starts at 87.2 and ends at 92.2, inside
            // the case that ends at 97.
            const double y = 8 + k * 7.2;
            RoundRect(cr, 10, y, W - 20, 5, 0.8);
            SetColor(cr, Hex(0x101318));
            cairo_fill(cr);
            cairo_move_to(cr, 10, y + 5.4);
            cairo_line_to(cr, W - 10, y + 5.4);
            SetColor(cr, {1, 1, 1, 0.06});
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
            for (int l = 0; l < 2; ++l) {
                const double lx = W - 17 + l * 4, ly = y + 2.5;
                // Every third light along the diagonal is cyan and the rest are green, because the
                // sum k + l moves the pattern over by one between the two columns.
                const Rgba c = (k + l) % 3 ? Hex(pal::green) : cyan;
                Glow(cr, lx, ly, 2.6, WithAlpha(c, 0.5));
                CirclePath(cr, lx, ly, 1.0);
                // A few lights are darkened to break up the even pattern, for example the first
                // light of unit 2, where 2 * 5 + 0 leaves 3 after division by 7. Being worked out
                // from k and l, the choice needs no random numbers.
                SetColor(cr, (k * 5 + l) % 7 == 3 ? Darken(c, 0.7) : c);
                cairo_fill(cr);
            }
        }
        break;
    }
    case 100: ColumnTop(cr, Hex(0x5A6678), Hex(0x5AB0FF, 0.9)); break;
    case 101:
        RoundRect(cr, 8, 8, 84, 84, 6);
        FillRadial(cr, 35, 35, 80, Hex(0xB8C0CC), Hex(0x4A5262), kLine, 3);
        // Left and top edges of the four corner plates. The plates are 16 wide, so 76 + 16 ends at
        // 92, flush with the box that spans 8 to 92.
        for (double x : {8.0, 76.0})
            for (double y : {8.0, 76.0}) {
                cairo_rectangle(cr, x, y, 16, 16);
                FillOutlined(cr, Hex(0x2E3440), kLine, 2);
            }
        break;
    case 102:
        Pot(cr, 50, 50, 18, Hex(0xE0E4EA));
        Leaves(cr, 50, 50, 38, 8, Hex(0x3AA050), 0, 102);
        break;
    case 103:
        RoundRect(cr, 6, 14, W - 12, 72, 10);
        FillOutlined(cr, Hex(0x5A6270), kLine, 3);
        // One plant for every 40 units of trough, starting at 30. The position doubles as the
        // seed, so the plants differ from one another and a wider trough keeps the ones it already
        // had.
        for (double x = 30; x < W - 20; x += 40)
            Leaves(cr, x, 50, 30, 7, Hex(0x3A8A40), 0, static_cast<uint64_t>(x));
        break;
    case 104:
        Pot(cr, 50, 50, 16, Hex(0xC0A080));
        Leaves(cr, 50, 50, 46, 12, Hex(0x2E8A3C), 0, 104);
        // The upper tier is shorter and lighter and has its own seed, so its leaves do not lie
        // exactly over those of the darker tier below.
        Leaves(cr, 50, 50, 32, 9, Hex(0x4AAA50), 0, 1040);
        break;
    case 105:
        RoundRect(cr, 8, 8, 84, 84, 6);
        FillRadial(cr, 35, 35, 80, Hex(0x8A7A5A), Hex(0x4A3E2A), kLine, 3);
        cairo_move_to(cr, 12, 12);
        cairo_line_to(cr, 88, 88);
        cairo_move_to(cr, 88, 12);
        cairo_line_to(cr, 12, 88);
        SetColor(cr, Hex(0x3A2E1C));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        DrawText(cr, "Q-7", 50, 50, TextStyle{Font::CondensedBold, 20, Hex(0xE8D8B0), kLine, 1});
        break;
    case 106:
        CirclePath(cr, 50, 50, 40);
        FillRadial(cr, 38, 38, 56, Hex(0xB8C0CC), Hex(0x4A5262), kLine, 3);
        cairo_save(cr);
        CirclePath(cr, 50, 50, 36);
        CirclePath(cr, 50, 50, 26);
        // Under the even-odd rule the two circles bound a ring between radii 26 and 36, where the
        // default rule could fill the inner disc as well. The rule has to be set before the clip,
        // and the restore puts both back.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        HazardStripes(cr, 0, 0, 100, 100, 14, Hex(0x1A1A1A), amber);
        cairo_restore(cr);
        CirclePath(cr, 50, 50, 10);
        FillOutlined(cr, Hex(0x3A4250), kLine, 2);
        break;
    case 107: {
        // A bundle of cables lying on the floor between two sockets, with their shadow under them.
        Rng rng(107);
        // The sockets are drawn first and reach 22 units in from the picture's ends, while the
        // cables start at 20, so every cable visibly ends on a socket.
        for (double x : {6.0, W - 22.0}) {
            RoundRect(cr, x, 30, 16, 40, 3);
            FillOutlined(cr, Hex(0x3A4250), kLine, 2.5);
        }
        for (int k = 0; k < 4; ++k) {
            double y0 = 38 + k * 8;
            // The cables leave at 38, 46, 54 and 62 and arrive at the same heights; only the two
            // inner control points shift, by up to 14. Neighbours are 8 apart, so they can cross
            // in the middle, and the later cable then lies on top.
            const double c1 = y0 + rng.Range(-14, 14), c2 = y0 + rng.Range(-14, 14), y1 = 38 + k * 8;
            cairo_move_to(cr, 20, y0 + 4);
            cairo_curve_to(cr, W * 0.3, c1 + 4, W * 0.7, c2 + 4, W - 20, y1 + 4);
            SetColor(cr, {0, 0, 0, 0.35});
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
            cairo_move_to(cr, 20, y0);
            cairo_curve_to(cr, W * 0.3, c1, W * 0.7, c2, W - 20, y1);
            SetColor(cr, kLine);
            cairo_set_line_width(cr, 11);
            // The wide dark stroke keeps its path for the coloured one. Widths of 11 and 7 leave a
            // 2-unit outline on each side of the cable.
            cairo_stroke_preserve(cr);
            const Rgba cols[] = {Hex(0x2A2E36), Hex(0x8A2A20), Hex(0x1A3A6A), Hex(0x4A4A20)};
            SetColor(cr, cols[k]);
            cairo_set_line_width(cr, 7);
            cairo_stroke(cr);
        }
        break;
    }
    case 108:
        RoundRect(cr, 10, 10, 80, 80, 6);
        FillOutlined(cr, Hex(0x2A3040), kLine, 3);
        for (int k = 0; k < 7; ++k) {
            RoundRect(cr, 18, 18 + k * 9.5, 64, 5, 2);
            SetColor(cr, Hex(0x07090C));
            cairo_fill(cr);
        }
        break;
    case 109: Glow(cr, 50, 50, 49, {0.85, 0.92, 1, 0.35}); break;
    case 110: Glow(cr, 50, 50, 49, {0, 0, 0, 0.5}); break;
    case 111: {
        Rng rng(111);
        GlowEllipse(cr, 50, 55, 36, 26, {0.05, 0.04, 0.03, 0.6});
        for (int k = 0; k < 9; ++k) {
            double x = rng.Range(20, 80), y = rng.Range(20, 80);
            cairo_save(cr);
            // Scraps are scattered between 20 and 80 and turned at random about their own centres.
            // A half turn is range enough, since a rectangle looks the same after 180 degrees.
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.Range(0, kPi));
            cairo_rectangle(cr, -7, -4, 14, 8);
            FillOutlined(cr, Mix(Hex(0x8A94A4), Hex(0x4A5262), rng.Next()), kLine, 1.5);
            cairo_restore(cr);
        }
        for (int k = 0; k < 6; ++k) {
            CirclePath(cr, rng.Range(20, 80), rng.Range(20, 80), 2.5);
            SetColor(cr, Hex(0xA0A8B4));
            cairo_fill(cr);
        }
        break;
    }
    case 112: {
        // Burnt, not shaded: a ragged soot halo, a brown scorched ring, a black char crust with
        // cracks, splatter streaks thrown outward and a few embers still glowing.
        Rng rng(112);
        // The layers are laid from the outside in: a warm glow, soot, streaks, the scorched ring,
        // the crust, then cracks and embers on top. The ragged shapes use seeds of their own, so
        // their edges do not run parallel and drawing them takes nothing from this generator.
        Glow(cr, 50, 50, 30, {1, 0.35, 0.05, 0.12});
        RaggedBlot(cr, 50, 50, 39, 0.12, 1120);
        FillRadial(cr, 50, 50, 45, {0.09, 0.06, 0.04, 0.6}, {0.12, 0.08, 0.05, 0.0}, {0, 0, 0, 0}, 0);
        for (int k = 0; k < 16; ++k) {
            const double a = rng.Range(0, 2 * kPi), len = rng.Range(28, 44), wd = rng.Range(1.2, 3.2);
            const double dx = std::cos(a), dy = std::sin(a);
            // Each streak is a thin triangle: two base corners 14 units from the centre, wd to
            // either side of the direction, and a tip at 28 to 44. The ring and crust drawn later
            // cover the base, so only the thrown-out point shows.
            cairo_move_to(cr, 50 - dy * wd + dx * 14, 50 + dx * wd + dy * 14);
            cairo_line_to(cr, 50 + dx * len, 50 + dy * len);
            cairo_line_to(cr, 50 + dy * wd + dx * 14, 50 - dx * wd + dy * 14);
            cairo_close_path(cr);
            SetColor(cr, {0.05, 0.035, 0.025, rng.Range(0.3, 0.55)});
            cairo_fill(cr);
        }
        RaggedBlot(cr, 50, 50, 29, 0.18, 1121);
        FillRadial(cr, 50, 50, 31, {0.05, 0.035, 0.025, 0.92}, {0.2, 0.11, 0.05, 0.5}, {0, 0, 0, 0}, 0);
        RaggedBlot(cr, 50, 50, 17, 0.26, 1122);
        FillRadial(cr, 47, 47, 20, {0.07, 0.065, 0.06, 0.97}, {0.015, 0.012, 0.01, 0.95}, {0, 0, 0, 0}, 0);
        // Cracks in the crust, some with the ember light showing through.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 7; ++k) {
            // A crack starts 2 to 6 units from the centre and takes three to five steps of 3.2, so
            // it stays within 22 units of it however it turns.
            double a = rng.Range(0, 2 * kPi), r = rng.Range(2, 6);
            double x = 50 + r * std::cos(a), y = 50 + r * std::sin(a);
            cairo_move_to(cr, x, y);
            const int segs = 3 + rng.Below(3);
            for (int sgm = 0; sgm < segs; ++sgm) {
                a += rng.Range(-0.7, 0.7);
                x += 3.2 * std::cos(a);
                y += 3.2 * std::sin(a);
                cairo_line_to(cr, x, y);
            }
            // Cracks 0, 3 and 6 glow orange and are drawn wider; the other four are thin grey
            // lines.
            const bool hot = k % 3 == 0;
            SetColor(cr, hot ? Rgba{1, 0.45, 0.1, 0.55} : Rgba{0.3, 0.28, 0.26, 0.5});
            cairo_set_line_width(cr, hot ? 0.9 : 0.6);
            cairo_stroke(cr);
        }
        for (int k = 0; k < 9; ++k) {
            const double a = rng.Range(0, 2 * kPi), r = rng.Range(0, 22);
            const double x = 50 + r * std::cos(a), y = 50 + r * std::sin(a), size = rng.Range(0.6, 1.4);
            Glow(cr, x, y, size * 3.5, {1, 0.4, 0.08, 0.45});
            CirclePath(cr, x, y, size * 0.6);
            SetColor(cr, {1, 0.8, 0.4, 0.9});
            cairo_fill(cr);
        }
        for (int k = 0; k < 24; ++k) {  // ash flecks
            const double a = rng.Range(0, 2 * kPi), r = rng.Range(8, 36);
            CirclePath(cr, 50 + r * std::cos(a), 50 + r * std::sin(a), rng.Range(0.3, 0.8));
            SetColor(cr, {0.45, 0.42, 0.4, rng.Range(0.25, 0.5)});
            cairo_fill(cr);
        }
        break;
    }
    case 113: {
        // A water cooler from above: the off-white cabinet, the big upturned bottle of clear blue water
        // filling most of it (a bright rim of clear plastic, two moulded ribs, the gloss on its curved
        // bottom), the tube of paper cups at one side, the blue and red taps over the drip grate at the
        // front, and a filled cup left on the grate.
        FurnitureTop(cr, 10, 8, 80, 84, 8, Hex(0xF2F4F6), Hex(0xB4BCC6));
        // Centre and radius of the bottle. The ribs, shading and highlights are placed from these,
        // so the bottle can be moved here, but the loose bubbles below have fixed positions and
        // would have to be moved with it.
        const double bx = 44, by = 40, br = 31;
        Glow(cr, bx + 3, by + 4, br + 4, {0, 0.1, 0.25, 0.35});
        CirclePath(cr, bx, by, br);
        FillRadial(cr, bx - 8, by - 9, br * 1.25, {0.86, 0.97, 1, 0.92}, {0.25, 0.62, 0.92, 0.92}, kLine, 2);
        // The ribs are circles 5 and 10 units inside the bottle's rim, at radii 26 and 21.
        for (const double rr : {br - 5.0, br - 10.0}) {
            CirclePath(cr, bx, by, rr);
            SetColor(cr, {0.95, 1, 1, 0.55});
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        }
        GlowEllipse(cr, bx + 2, by + 3, br * 0.55, br * 0.45, {0.15, 0.5, 0.9, 0.35});
        // An arc joins on to the current point with a straight line if there is one, so the path
        // is cleared first. From pi to 1.5 pi, with y pointing down, the arc covers the upper left
        // quarter, the side the bottle's shading is lit from.
        cairo_new_path(cr);
        cairo_arc(cr, bx, by, br - 2.5, kPi * 1.0, kPi * 1.5);
        SetColor(cr, {1, 1, 1, 0.9});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        GlowEllipse(cr, bx - 10, by - 11, 7, 4, {1, 1, 1, 0.8});
        for (const auto& [px, py, pr] : {std::tuple{54.0, 50.0, 2.2}, {34.0, 50.0, 1.6}, {50.0, 28.0, 1.4}}) {
            CirclePath(cr, px, py, pr);
            SetColor(cr, {1, 1, 1, 0.85});
            cairo_fill(cr);
        }
        // The cup tube along the right side, a stack of cup rims showing at its mouth.
        RoundRect(cr, 79, 14, 8, 52, 3);
        FillLinear(cr, 79, 0, 87, 0, Hex(0xFFFFFF), Hex(0xC8D0DA));
        RoundRect(cr, 79, 14, 8, 52, 3);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        CirclePath(cr, 83, 18, 3.2);
        FillOutlined(cr, Hex(0xFFFFFF), kLine, 1);
        // The taps over the drip grate, and a paper cup of water standing on it.
        RoundRect(cr, 20, 74, 60, 14, 3);
        FillOutlined(cr, Hex(0x3A4250), kLine, 1.4);
        // The slits stop at 54, which leaves the right part of the grate free for the cup centred
        // on 68.
        for (int k = 0; k < 6; ++k)
            Stripe(cr, 24 + k * 6, 77, 24 + k * 6, 85, Hex(0x5A6272), 1.2);
        RoundRect(cr, 26, 69, 8, 9, 2);
        FillOutlined(cr, Hex(0x3A8CFF), kLine, 1.2);
        RoundRect(cr, 44, 69, 8, 9, 2);
        FillOutlined(cr, red, kLine, 1.2);
        CirclePath(cr, 68, 81, 6.5);
        FillOutlined(cr, Hex(0xFFFFFF), kLine, 1.2);
        CirclePath(cr, 68, 81, 4.2);
        SetColor(cr, {0.45, 0.75, 1, 1});
        cairo_fill(cr);
        break;
    }
    case 114:
        // A lobby bench: slats along its length with gaps between them, resting on two steel frames that
        // show at both ends, and a shadow under it.
        RoundRect(cr, 8, 20, W - 16, 66, 10);
        SetColor(cr, {0, 0, 0, 0.3});
        cairo_fill(cr);
        // Both frames are drawn before the slats and stand out above and below them, from 14 to
        // 86, so their ends and the gaps between slats are all that shows of them.
        for (double x : {18.0, W - 30.0}) {
            RoundRect(cr, x, 14, 12, 72, 3);
            FillOutlined(cr, Hex(0x4A5262), kLine, 2);
        }
        for (int k = 0; k < 4; ++k) {
            // Four slats 11 deep at a pitch of 14.5 leave gaps of 3.5. They start at 22, 36.5, 51
            // and 65.5, so the last one ends at 76.5.
            const double y = 22 + k * 14.5;
            RoundRect(cr, 8, y, W - 16, 11, 4);
            FillLinear(cr, 0, y, 0, y + 11, Hex(0xB08A60), Hex(0x6A4C30));
            RoundRect(cr, 8, y, W - 16, 11, 4);
            SetColor(cr, kLine);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            Stripe(cr, 14, y + 3, W - 14, y + 3, {1, 0.95, 0.85, 0.25}, 1);
        }
        break;
    case 115: {
        // A low filing cabinet from above, its drawers toward -y of the level: the steel top, one drawer
        // pulled open with its folder tabs, the handles of the shut ones, binders and a lamp on top.
        const double cw = (W - 12) / 4;
        // The cabinet is divided into four columns of width cw. Column 1 holds the open drawer,
        // column 2 the binders and column 3 the lamp, and the positions below are worked out from
        // the column's left edge, 6 + k * cw.
        RoundRect(cr, 6, 10, W - 12, 80, 5);
        FillLinear(cr, 0, 10, 0, 90, Hex(0x8A94A2), Hex(0x4A525E));
        RoundRect(cr, 6, 10, W - 12, 80, 5);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int k = 1; k < 4; ++k)
            Stripe(cr, 6 + k * cw, 12, 6 + k * cw, 88, WithAlpha(kLine, 0.7), 1.2);
        for (int k = 0; k < 4; ++k) {
            // The open drawer takes the place of this column's handle.
            if (k == 1)
                continue;
            RoundRect(cr, 6 + k * cw + cw * 0.3, 80, cw * 0.4, 5, 2);
            FillOutlined(cr, Hex(0xC8CFD8), kLine, 1);
        }
        // The open drawer: a dark box of hanging folders.
        RoundRect(cr, 6 + cw + 4, 52, cw - 8, 36, 2);
        FillOutlined(cr, Hex(0x2A2E36), kLine, 1.5);
        const Rgba tabs[3] = {Hex(0xE0B040), Hex(0x5AA0E0), Hex(0xE06A50)};
        for (int f = 0; f < 5; ++f) {
            cairo_rectangle(cr, 6 + cw + 8, 56 + f * 6, cw - 16, 3);
            // The folders are mostly a common buff colour with 35 percent of a tab colour, so they
            // look related to the full-strength binders but duller.
            SetColor(cr, Mix(Hex(0xD8C8A0), tabs[f % 3], 0.35));
            cairo_fill(cr);
        }
        for (int b = 0; b < 3; ++b) {
            RoundRect(cr, 6 + 2 * cw + 8 + b * 9, 18, 8, 28, 1.5);
            FillOutlined(cr, tabs[b], kLine, 1);
        }
        // 3.5 column widths from the left edge is the middle of the last column.
        CirclePath(cr, 6 + 3.5 * cw, 30, 10);
        FillRadial(cr, 6 + 3.5 * cw, 30, 12, Hex(0xFFF0C0), Hex(0x8A7A50), kLine, 1.5);
        Glow(cr, 6 + 3.5 * cw, 30, 18, {1, 0.9, 0.6, 0.3});
        break;
    }
    case 116: {
        // A tablet in its dock on a small side table: a square wooden top, the slanted steel cradle, the
        // tablet's dark screen with a page of text on it and the dock's amber charge lamp.
        FurnitureTop(cr, 10, 10, 80, 80, 6, Hex(0x9A7A58), Hex(0x5A422C));
        RoundRect(cr, 22, 24, 56, 54, 4);
        FillOutlined(cr, Hex(0x4A5262), kLine, 1.5);
        RoundRect(cr, 27, 20, 46, 50, 4);
        FillOutlined(cr, Hex(0x14181F), kLine, 2);
        cairo_rectangle(cr, 31, 24, 38, 42);
        FillLinear(cr, 0, 24, 0, 66, Hex(0x2A4A6A), Hex(0x16263A));
        SetColor(cr, {0.75, 0.88, 1, 0.75});
        for (int k = 0; k < 6; ++k) {
            // Every third line is cut to 20 units, like the last line of a paragraph, so the six
            // bars read as two blocks of text.
            cairo_rectangle(cr, 34, 28 + k * 6, k % 3 == 2 ? 20 : 32, 2);
            cairo_fill(cr);
        }
        RoundRect(cr, 44, 72, 12, 4, 1.5);
        SetColor(cr, amber);
        cairo_fill(cr);
        break;
    }
    case 118: {
        // A pickup pad: a flat steel floor plate, bolted down at its cut corners, with a recessed well
        // for the pickup to rest in, white alignment ticks round the well and four white lamps that show
        // it is live. Light steel and white keep it apart from the dark, coloured-rim pickups on it.
        Glow(cr, 51, 53, 46, {0, 0, 0, 0.3});
        // The cut-cornered outline is needed three times, for the fill, the edge and a clip. Each
        // of those uses the path up, so the lambda lays it afresh.
        auto plate = [cr] {
            const double lo = 7, hi = 93, cut = 12;
            const double pts[8][2] = {{lo + cut, lo}, {hi - cut, lo}, {hi, lo + cut}, {hi, hi - cut},
                                      {hi - cut, hi}, {lo + cut, hi}, {lo, hi - cut}, {lo, lo + cut}};
            cairo_move_to(cr, pts[0][0], pts[0][1]);
            for (const auto& q : pts)
                cairo_line_to(cr, q[0], q[1]);
            cairo_close_path(cr);
        };
        plate();
        FillLinear(cr, 0, 7, 0, 93, Hex(0xA8B2BE), Hex(0x66707E));
        plate();
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (const auto& [ux, uy] : {std::pair{17.0, 17.0}, {83.0, 17.0}, {17.0, 83.0}, {83.0, 83.0}}) {
            CirclePath(cr, ux, uy, 3);
            FillOutlined(cr, Hex(0xD0D6DE), kLine, 1);
        }
        // Diagonal tread lines on the plate.
        cairo_save(cr);
        plate();
        CirclePath(cr, 50, 50, 44);
        // With the plate and a circle of radius 44 in one path, the even-odd rule leaves out the
        // part of the plate inside the circle. The tread lines then fall near the corners and do
        // not run under the ticks, lamps and well.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        for (int k = -9; k <= 9; ++k)
            Stripe(cr, 50 + k * 9 - 40, 8, 50 + k * 9 + 40, 92, WithAlpha(kLine, 0.3), 1.2);
        cairo_restore(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        CirclePath(cr, 50, 50, 34);
        FillRadial(cr, 50, 46, 38, Hex(0x4A525E), Hex(0x262B33), kLine, 2.5);
        CirclePath(cr, 50, 50, 34);
        SetColor(cr, {1, 1, 1, 0.25});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (int k = 0; k < 16; ++k) {
            const double ta = k * kPi / 8;
            // Ticks come every 22.5 degrees. Those at the four main directions start 2 units
            // further in and are thicker, so they stand out from the rest; all end at radius 42.
            const double r0 = k % 4 == 0 ? 35 : 37, r1 = 42;
            Stripe(cr, 50 + r0 * std::cos(ta), 50 + r0 * std::sin(ta), 50 + r1 * std::cos(ta), 50 + r1 * std::sin(ta),
                   Hex(0xF4F6F8), k % 4 == 0 ? 2.6 : 1.4);
        }
        for (int k = 0; k < 4; ++k) {
            // The lamps stand on the diagonals at radius 39 and are drawn after the ticks, so they
            // cover most of the ones at the same angles.
            const double la = kPi / 4 + k * kPi / 2;
            const double lx = 50 + 39 * std::cos(la), ly = 50 + 39 * std::sin(la);
            Glow(cr, lx, ly, 6, {1, 1, 1, 0.55});
            CirclePath(cr, lx, ly, 2.4);
            FillOutlined(cr, Hex(0xFFFFFF), kLine, 0.8);
        }
        break;
    }
    case 120: {
        TextStyle st{Font::SerifBold, 46, Hex(0xD8A848), Hex(0x5A3A10), 1.5, {0, 0, 0, 0}, 0, 0.12};
        // The text is fitted to W less 15 units at each side, so a narrower sign does not push the
        // word past the gold lines.
        st = FitText(cr, "RECEPTION", st, W - 30);
        DrawText(cr, "RECEPTION", W / 2, 50, st);
        Stripe(cr, 20, 16, W - 20, 16, Hex(0xC89A40), 2);
        Stripe(cr, 20, 84, W - 20, 84, Hex(0xC89A40), 2);
        break;
    }
    case 121:
        PolygonPath(cr, 50, 50, 44, 6, kPi / 6);
        SetColor(cr, Hex(0xC89A40, 0.85));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        EllipsePath(cr, 50, 50, 24, 13);
        cairo_stroke(cr);
        CirclePath(cr, 50, 50, 7);
        cairo_fill(cr);
        for (int k = 0; k < 6; ++k) {
            double a = k * kPi / 3;
            // Each spoke is stroked by itself before its dot is laid, because a shared path would
            // send the line into the dot's fill. The colour and width still come from the hexagon.
            cairo_move_to(cr, 50 + 28 * std::cos(a), 50 + 28 * std::sin(a));
            cairo_line_to(cr, 50 + 38 * std::cos(a), 50 + 38 * std::sin(a));
            cairo_stroke(cr);
            CirclePath(cr, 50 + 38 * std::cos(a), 50 + 38 * std::sin(a), 2);
            cairo_fill(cr);
        }
        break;
    case 122:
        PolygonPath(cr, 50, 50, 47, 6, 0);
        FillRadial(cr, 40, 40, 60, Hex(0x3A3036), Hex(0x120C10), kLine, 1.5);
        PolygonPath(cr, 50, 50, 38, 6, 0);
        SetColor(cr, WithAlpha(red, 0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {
            double a = k * kPi / 3;
            // Six red lights, 60 degrees apart at radius 43, between the inner line at 38 and the
            // outer edge at 47.
            Glow(cr, 50 + 43 * std::cos(a), 50 + 43 * std::sin(a), 3.5, WithAlpha(red, 0.9));
        }
        HazardStripes(cr, 30, 88, 40, 4, 5, Hex(0x1A1A1A), amber);
        break;
    case 123: ColumnTop(cr, Hex(0x3A2C32), WithAlpha(red, 0.95)); break;
    case 124:
        Glow(cr, 50, 50, 48, WithAlpha(Hex(pal::violet), 0.35));
        PolygonPath(cr, 50, 50, 26, 4, kPi / 4);
        FillRadial(cr, 42, 42, 36, Hex(0x4A4458), Hex(0x14101C), kLine, 2.5);
        PolygonPath(cr, 50, 50, 12, 4, kPi / 4);
        FillRadial(cr, 48, 48, 14, Hex(0x6A6078), Hex(0x2A2034), kLine, 1.5);
        RuneRing(cr, 50, 50, 34, 8, Hex(pal::lightViolet), 10, 124);
        break;
    case 125: {
        // A cluster of violet crystals grown out of a dark rock: long hexagonal prisms pointing outward,
        // each lit on one face and in shadow on the other, a soft glow round them.
        Rng rng(125);
        Glow(cr, 50, 50, 46, WithAlpha(Hex(pal::violet), 0.3));
        PolygonPath(cr, 50, 52, 15, 7, 0.3);
        FillOutlined(cr, Hex(0x2A2432), kLine, 2);
        for (int k = 0; k < 6; ++k) {
            // The crystals share the circle evenly and then stray by up to 0.35 radians.
            // Neighbours are about 1.05 apart, so they cannot change places, and the later one
            // overlaps the earlier near the rock.
            const double a = k * kPi / 3 + rng.Range(-0.35, 0.35), len = rng.Range(26, 40), hw = rng.Range(6, 9);
            cairo_save(cr);
            // Begins 6 units out from the centre, so the blunt ends stay over the rock, whose
            // radius is 15, and the crystals seem to grow out of it.
            cairo_translate(cr, 50 + 6 * std::cos(a), 50 + 6 * std::sin(a));
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, -hw * 0.8);
            cairo_line_to(cr, len * 0.72, -hw);
            cairo_line_to(cr, len, 0);
            cairo_line_to(cr, len * 0.72, hw);
            cairo_line_to(cr, 0, hw * 0.8);
            cairo_close_path(cr);
            FillOutlined(cr, Hex(0x5A22A8), kLine, 1.8);
            // The lit face repeats the upper half of the outline and closes along the middle axis.
            // It turns with the crystal, so the bright side is the same side of each crystal and
            // not always the top of the picture.
            cairo_move_to(cr, 0, -hw * 0.8);
            cairo_line_to(cr, len * 0.72, -hw);
            cairo_line_to(cr, len, 0);
            cairo_line_to(cr, 0, 0);
            cairo_close_path(cr);
            FillLinear(cr, 0, -hw, 0, 0, Hex(0xE8D0FF), Hex(0xA070F0));
            Stripe(cr, len * 0.15, -hw * 0.45, len * 0.6, -hw * 0.6, {1, 1, 1, 0.7}, 1.2);
            cairo_restore(cr);
        }
        break;
    }
    case 126: {
        // Broken concrete slabs tipped over one another, rusty rebar sticking out of the breaks and grit
        // round them: top-lit faces, dark cracks.
        Rng rng(126);
        GlowEllipse(cr, W / 2, 55, W * 0.45, 38, {0, 0, 0, 0.5});
        // The grit is scattered before the slabs, so it shows only round and between them.
        for (int k = 0; k < 26; ++k) {
            const double x = rng.Range(10, W - 10), y = rng.Range(18, 84);
            CirclePath(cr, x, y, rng.Range(1.2, 2.6));
            SetColor(cr, Mix(Hex(0x5A5E66), Hex(0x2A2E34), rng.Next()));
            cairo_fill(cr);
        }
        for (int k = 0; k < 6; ++k) {
            // The slabs stand 0.14 W apart, from 0.15 W to 0.85 W, with a shift of up to 6 units,
            // so the heap fills the width whatever the picture's shape.
            const double x = W * (0.15 + 0.14 * k) + rng.Range(-6, 6), y = rng.Range(38, 62);
            const double sw = rng.Range(16, 26), sh = rng.Range(12, 20), tilt = rng.Range(-0.6, 0.6);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, tilt);
            // Rebar first, so the slab lies over its root.
            for (int r = 0; r < 2; ++r) {
                // These angles all have a negative sine, so in the slab's own frame the bars point
                // upward, away from its centre line.
                const double rx = rng.Range(-sw * 0.5, sw * 0.5), ang = rng.Range(-2.6, -0.5), rl = rng.Range(16, 24);
                cairo_move_to(cr, rx, 0);
                cairo_line_to(cr, rx + rl * std::cos(ang), rl * std::sin(ang));
                SetColor(cr, kLine);
                cairo_set_line_width(cr, 3.2);
                cairo_stroke_preserve(cr);
                SetColor(cr, Hex(0x9A5A30));
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
            }
            // An irregular broken slab: six corners at wandering radii.
            for (int c = 0; c < 6; ++c) {
                // Corners are 60 degrees apart and each moves by at most 0.3 radians. Two
                // neighbours thus keep at least 0.44 radians between them and stay in order, so
                // the outline does not cross itself.
                const double ang = c * kPi / 3 + rng.Range(-0.3, 0.3), rr = rng.Range(0.65, 1.0);
                const double px = std::cos(ang) * sw * rr, py = std::sin(ang) * sh * rr;
                if (c == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            cairo_close_path(cr);
            FillLinear(cr, 0, -sh, 0, sh, Mix(Hex(0x9AA0A8), Hex(0x7A808A), rng.Next()), Hex(0x4A4E56));
            // A jagged crack running across it.
            double cx = -sw * 0.7, cy = rng.Range(-sh * 0.4, sh * 0.4);
            cairo_move_to(cr, cx, cy);
            // Four steps of 0.35 sw carry the crack from -0.7 sw to 0.7 sw, across most of the
            // slab, while its height drifts from point to point.
            for (int c = 0; c < 4; ++c) {
                cx += sw * 0.35;
                cy += rng.Range(-sh * 0.35, sh * 0.35);
                cairo_line_to(cr, cx, cy);
            }
            SetColor(cr, WithAlpha(kLine, 0.75));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        break;
    }
    // An id with no case draws nothing and leaves the picture as it was.
    default: break;
    }
}

// ---------------------------------------------------------------- animated props (loops)

// The round props are drawn on a 172-unit disc; scaled so that the disc and its outline keep
// clear of the 190-unit cell's 2-pixel margin at the generated size.
constexpr double kDiscScale = 0.88;

// Draws frame i of n for one looping prop, centred on the origin. Random values are seeded by the
// prop and not by the frame, so shapes hold still and only terms in t or a move. Some cases scale
// the context and return without undoing it, so the caller must give each cell its own saved
// state.
void PropCell(cairo_t* cr, int id, int i, int n)
{
    // The last frame has t = (n - 1) / n and not 1, because a frame at 1 would be at the same
    // phase as frame 0 and the loop would pause on it. The cast makes this a fraction, and n must
    // not be 0.
    const double t = static_cast<double>(i) / n;  // 0 .. 1, the loop's phase
    const double a = 2 * kPi * t;
    const Rgba cyan = Hex(pal::cyan), red = Hex(pal::red);
    switch (id) {
    case 79: {  // console desk filling its square body: readout screen at the back, button deck in front
        RoundRect(cr, -116, -116, 232, 232, 16);
        FillLinear(cr, 0, -116, 0, 116, Hex(0x4A5466), Hex(0x1E242E));
        RoundRect(cr, -116, -116, 232, 232, 16);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        RoundRect(cr, -102, -102, 204, 104, 8);
        FillOutlined(cr, Hex(0x2A313C), kLine, 3);
        cairo_rectangle(cr, -92, -92, 184, 84);
        SetColor(cr, Hex(0x06141C));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, -92, -92, 184, 84);
        // Lines enter and leave the screen a bit at a time while scrolling, and the clip hides the
        // parts outside the glass.
        cairo_clip(cr);
        Rng rng(79);
        double lens[10];
        for (double& l : lens)
            l = rng.Range(50, 170);
        // The text climbs eight lines per loop: scroll is the part of a line already passed, and
        // the whole lines are added to the index below.
        const double scroll = std::fmod(t * 8, 1.0);
        for (int k = -1; k < 10; ++k) {
            const double y = -88 + (k + 1 - scroll) * 9;
            // At t = 0.2, t * 8 is 1.6: the row for k = 0 has risen 0.6 of a line to y = -84.4 and
            // shows lens[1]. When scroll drops back to 0 the whole part grows by one, so a line
            // keeps its length as it passes to the next row up. Adding 10 keeps the index from
            // going negative at k = -1.
            cairo_rectangle(cr, -86, y, lens[(k + 10 + static_cast<int>(t * 8)) % 10], 4);
            SetColor(cr, WithAlpha(cyan, 0.8));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        GlowEllipse(cr, 0, -50, 110, 52, WithAlpha(cyan, 0.15));
        // The sloped button deck: two rows of lit keys and a slider strip.
        RoundRect(cr, -102, 14, 204, 88, 8);
        FillLinear(cr, 0, 14, 0, 102, Hex(0x3A4250), Hex(0x262C36));
        RoundRect(cr, -102, 14, 204, 88, 8);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int k = 0; k < 12; ++k) {
            const int col = k % 6, row = k / 6;
            // The multiplier is 1, 2 or 3 whole turns per loop, so a key's blinking closes with
            // the loop; a fractional speed would make it jump at the seam. The k * 1.3 term puts
            // keys of equal speed out of step.
            const bool on = std::sin(a * (1 + k % 3) + k * 1.3) > 0;
            // Every third key is cyan; of the others, odd numbers are green and even ones amber,
            // so the first row reads cyan, green, amber, cyan, amber, green.
            const Rgba c = k % 3 == 0 ? cyan : k % 2 ? Hex(pal::green) : Hex(pal::amber);
            const double x = -88 + col * 30, y = 26 + row * 26;
            RoundRect(cr, x, y, 22, 16, 3);
            SetColor(cr, on ? c : Darken(c, 0.7));
            cairo_fill(cr);
            if (on)
                Glow(cr, x + 11, y + 8, 16, WithAlpha(c, 0.45));
        }
        RoundRect(cr, -88, 80, 176, 10, 4);
        SetColor(cr, Hex(0x14181F));
        cairo_fill(cr);
        // The sine is brought to the range 0 to 1, so the knob's left edge travels from -88 to 62.
        // With its width of 26 it stops at 88, exactly the right end of the strip.
        RoundRect(cr, -88 + 150 * (0.5 + 0.5 * std::sin(a)), 78, 26, 14, 4);
        FillOutlined(cr, Hex(0xC8CFD8), kLine, 2);
        break;
    }
    case 80: {  // server rack filling its square body: vented top, rows of blinking LEDs, cable tray
        RoundRect(cr, -114, -116, 228, 232, 10);
        FillLinear(cr, -114, 0, 114, 0, Hex(0x3A4250), Hex(0x1A1E26));
        RoundRect(cr, -114, -116, 228, 232, 10);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        for (int side = 0; side < 2; ++side) {
            // Two banks, each 98 wide: one from -104 to -6 and the other from 6 to 104, with a
            // channel between them.
            const double x0 = side ? 6 : -104;
            RoundRect(cr, x0, -104, 98, 208, 6);
            FillOutlined(cr, Hex(0x242A34), kLine, 2.5);
            for (int k = 0; k < 12; ++k) {
                const double y = -98 + k * 17;
                cairo_rectangle(cr, x0 + 6, y, 62, 11);
                SetColor(cr, Hex(0x0C0E12));
                cairo_fill(cr);
                for (int v = 0; v < 5; ++v)
                    Stripe(cr, x0 + 10 + v * 12, y + 3, x0 + 16 + v * 12, y + 3, Hex(0x3A4250), 2);
                for (int l = 0; l < 2; ++l) {
                    // Speeds are whole numbers from 1 to 4, so the lights come back to their
                    // starting state with the loop. The threshold of 0.2 keeps a light off
                    // slightly longer than on, and the phase terms separate the rows, the pair and
                    // the two banks.
                    const bool on = std::sin(a * (1 + (k + l + side) % 4) + k * 1.7 + l + side * 2.3) > 0.2;
                    const Rgba c = (k + l + side) % 3 ? Hex(pal::green) : cyan;
                    const double lx = x0 + 78 + l * 10, ly = y + 5.5;
                    CirclePath(cr, lx, ly, 3.5);
                    SetColor(cr, on ? c : Darken(c, 0.75));
                    cairo_fill(cr);
                    if (on)
                        Glow(cr, lx, ly, 9, WithAlpha(c, 0.6));
                }
            }
        }
        break;
    }
    case 81: {  // hologram projector with a turning globe
        CirclePath(cr, 0, 0, 96);
        FillRadial(cr, -20, -20, 120, Hex(0x5A6476), Hex(0x1A1E26), kLine, 5);
        CirclePath(cr, 0, 0, 80);
        SetColor(cr, WithAlpha(cyan, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Glow(cr, 0, 0, 80, WithAlpha(cyan, 0.3));
        CirclePath(cr, 0, 0, 62);
        SetColor(cr, WithAlpha(cyan, 0.8));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int k = 0; k < 6; ++k) {  // meridians turning once per loop
            // Six circles 30 degrees apart cover a half turn, which is enough, since each one
            // shows both its near and its far half as a single ellipse.
            double m = a + k * kPi / 6;
            double rx = 62 * std::fabs(std::cos(m));
            // A meridian seen edge-on has no width; the minimum of 0.5 keeps it a thin upright
            // line, so no ellipse collapses to zero width.
            EllipsePath(cr, 0, 0, std::max(rx, 0.5), 62);
            // The comparison counts as 1 or 0, so the alpha is 0.6 for half of the turn and 0.25
            // for the other half, which gives the flat ellipses some depth.
            SetColor(cr, WithAlpha(cyan, 0.25 + 0.35 * (std::sin(m) > 0)));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        for (double y : {-31.0, 0.0, 31.0}) {
            // Half the length of a chord at height y, by Pythagoras, so the parallels end on the
            // globe's rim: 62 at the equator and about 53.7 at 31 above or below.
            double rx = std::sqrt(62 * 62 - y * y);
            cairo_move_to(cr, -rx, y);
            cairo_line_to(cr, rx, y);
            SetColor(cr, WithAlpha(cyan, 0.5));
            cairo_stroke(cr);
        }
        break;
    }
    case 202:
    case 203: {  // potted palm and fern (195 x 190 cells)
        const bool palm = id == 202;
        Pot(cr, 0, 0, palm ? 34 : 30, palm ? Hex(0xC0A080) : Hex(0xE0E4EA));
        // The prop's id serves as the seed in all frames, so the leaves keep their places. The
        // palm sways once per loop by up to 0.08, and the fern trembles three times by up to 0.03;
        // whole counts bring both back to the start.
        Leaves(cr, 0, 0, palm ? 90 : 84, palm ? 9 : 14, palm ? Hex(0x2E8A3C) : Hex(0x4AAA50),
               palm ? 0.08 * std::sin(a) : 0.03 * std::sin(3 * a), id);
        // The palm's younger fronds rise from the crown, lighter and shorter, swaying against the old.
        if (palm)
            Leaves(cr, 0, 0, 56, 6, Hex(0x4AAA50), -0.06 * std::sin(a), id + 1);
        break;
    }
    case 204: {  // floor fan under a grate
        cairo_scale(cr, kDiscScale, kDiscScale);
        CirclePath(cr, 0, 0, 84);
        FillOutlined(cr, Hex(0x2A3040), kLine, 5);
        CirclePath(cr, 0, 0, 72);
        SetColor(cr, Hex(0x07090C));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rotate(cr, a * 2);  // two turns per loop; five blades make it read as a spin
        for (int k = 0; k < 5; ++k) {
            // The turn adds up, so this steps round the hub by 72 degrees per blade. The restore
            // after the loop removes both it and the spin, which leaves the hub and the bars of
            // the grate standing still.
            cairo_rotate(cr, 2 * kPi / 5);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 30, -20, 60, -18, 66, 0);
            cairo_curve_to(cr, 50, 8, 20, 10, 0, 0);
            FillOutlined(cr, Hex(0x6A7484), kLine, 2);
        }
        cairo_restore(cr);
        CirclePath(cr, 0, 0, 12);
        FillOutlined(cr, Hex(0x3A4250), kLine, 2);
        for (int k = -4; k <= 4; ++k) {
            // The bars are chords of the 72-unit opening. The outermost are at 64, where the root
            // gives about 33, so the value under the root never becomes negative.
            cairo_move_to(cr, k * 16, -std::sqrt(72.0 * 72 - k * 16.0 * k * 16));
            cairo_line_to(cr, k * 16, std::sqrt(72.0 * 72 - k * 16.0 * k * 16));
        }
        SetColor(cr, Hex(0x4A5262));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        break;
    }
    case 205: {  // lobby fountain with rippling water
        cairo_scale(cr, kDiscScale, kDiscScale);
        CirclePath(cr, 0, 0, 86);
        FillRadial(cr, -20, -20, 110, Hex(0xE8E4DC), Hex(0x9A948A), kLine, 5);
        CirclePath(cr, 0, 0, 70);
        FillRadial(cr, 0, 0, 70, Hex(0x6AB8E0), Hex(0x1A5A8A), kLine, 2);
        for (int k = 0; k < 3; ++k) {
            // Three rings a third of a cycle apart: at t = 0 their radii are 0, 23.3 and 46.7. A
            // ring's alpha falls to 0 as it reaches the basin's edge at 70, so its return to the
            // centre is not seen.
            double r = 70 * std::fmod(t + k / 3.0, 1.0);
            CirclePath(cr, 0, 0, r);
            SetColor(cr, {1, 1, 1, 0.5 * (1 - r / 70)});
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        CirclePath(cr, 0, 0, 12);
        FillOutlined(cr, Hex(0xE8E4DC), kLine, 2);
        Glow(cr, 0, 0, 16, {1, 1, 1, 0.6 + 0.2 * std::sin(a * 3)});
        break;
    }
    case 206: {  // droid charging pod: a round pale-steel dock ringed with hazard stripes, a dark cradle,
                 // four clamps and a pulsing amber charge lamp; round and light, unlike the pickups
        cairo_scale(cr, kDiscScale, kDiscScale);
        const Rgba amber = Hex(pal::amber);
        const double pulse = 0.5 + 0.5 * std::sin(a);
        CirclePath(cr, 0, 0, 86);
        FillRadial(cr, -24, -24, 120, Hex(0xC4CBD4), Hex(0x6A7482), kLine, 5);
        for (int k = 0; k < 24; k += 2) {  // a ring of yellow-black floor stripes round the dock
            // The circle is split into 24 sectors of 15 degrees, and the step of 2 paints every
            // other one, which makes twelve amber blocks with steel gaps of the same size.
            const double a0 = k * kPi / 12, a1 = a0 + kPi / 12;
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 80, a0, a1);
            // Out along the larger arc and back along the smaller one, so the block is a piece of
            // a ring. Run in the forward direction, the second arc would go nearly all the way
            // round.
            cairo_arc_negative(cr, 0, 0, 68, a1, a0);
            cairo_close_path(cr);
            SetColor(cr, WithAlpha(amber, 0.9));
            cairo_fill(cr);
        }
        for (const double r : {80.0, 68.0}) {
            CirclePath(cr, 0, 0, r);
            SetColor(cr, kLine);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        CirclePath(cr, 0, 0, 58);
        FillRadial(cr, 0, 0, 64, Hex(0x3A414C), Hex(0x161A20), kLine, 3);
        for (int k = 0; k < 4; ++k) {
            cairo_save(cr);
            cairo_rotate(cr, kPi / 4 + k * kPi / 2);
            // The clamps reach from 32 to 62 units out, so they grip over the edge of the cradle
            // at 58 and touch the dock's rim.
            RoundRect(cr, 32, -9, 30, 18, 4);
            FillOutlined(cr, Hex(0x8A929E), kLine, 3);
            CirclePath(cr, 40, 0, 3);
            SetColor(cr, Hex(0x2A2E36));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        Glow(cr, 0, 0, 44, WithAlpha(amber, 0.15 + 0.35 * pulse));
        RoundRect(cr, -22, -7, 44, 14, 5);
        // The lamp brightens along with the glow above, as both use pulse. It never goes below 0.4
        // of full amber, so it looks charged even at its dimmest.
        FillOutlined(cr, Mix(Hex(0x5A3A10), amber, 0.4 + 0.6 * pulse), kLine, 2.5);
        break;
    }
    case 207: {  // holo table with a turning wire-frame map (398 x 402 cells)
        RoundRect(cr, -170, -150, 340, 300, 40);
        FillRadial(cr, -40, -40, 300, Hex(0x4A5466), Hex(0x141A24), kLine, 6);
        RoundRect(cr, -150, -130, 300, 260, 30);
        SetColor(cr, WithAlpha(cyan, 0.6));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        Glow(cr, 0, 0, 150, WithAlpha(cyan, 0.25));
        cairo_save(cr);
        cairo_rotate(cr, a);
        // Called after the rotation, so the squash applies to the map before it is turned: the
        // plan keeps its proportions and turns as a stiff sheet. In the other order it would
        // stretch and shrink as it went round.
        cairo_scale(cr, 1, 0.8);
        const double rooms[][4] = {{-90, -60, 60, 40},  {-20, -60, 110, 40}, {-90, -10, 40, 80},
                                   {-40, -10, 130, 30}, {-40, 30, 60, 40},   {30, 30, 60, 40}};
        for (auto& r : rooms) {
            cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
            SetColor(cr, WithAlpha(cyan, 0.12));
            cairo_fill_preserve(cr);
            SetColor(cr, WithAlpha(Lighten(cyan, 0.3), 0.9));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // The red marker goes three times round an ellipse while the map turns once. It is drawn
        // inside the map's frame, so its path turns and is squashed along with the rooms.
        CirclePath(cr, 50 * std::cos(3 * a), 50 * std::sin(3 * a) * 0.6, 6);
        SetColor(cr, red);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    case 208: {  // energy pylon: arcs circling a glowing core
        PolygonPath(cr, 0, 0, 150, 8, kPi / 8);
        FillRadial(cr, -30, -30, 200, Hex(0x3A3040), Hex(0x100C14), kLine, 6);
        CirclePath(cr, 0, 0, 110);
        SetColor(cr, WithAlpha(Hex(pal::violet), 0.6));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        const double pulse = 0.5 + 0.5 * std::sin(2 * a);
        Glow(cr, 0, 0, 110, {1, 0.3, 0.6, 0.35 + 0.2 * pulse});
        CirclePath(cr, 0, 0, 42);
        FillRadial(cr, 0, 0, 42, {1, 0.95, 1, 1}, Hex(0xC02A6A), kLine, 3);
        for (int k = 0; k < 3; ++k) {
            // The arcs start a third of a circle, about 2.09 radians, apart and are 1.4 long, so
            // gaps of about 0.7 stay between them.
            double b = a + k * 2 * kPi / 3;
            cairo_new_path(cr);
            // The radius swings between 56 and 84, out of step from arc to arc. That keeps the
            // arcs clear of the core at 42 and of the ring at 110, even with the wide halo.
            cairo_arc(cr, 0, 0, 70 + 14 * std::sin(2 * a + k), b, b + 1.4);
            SetColor(cr, {1, 0.5, 0.9, 0.4});
            cairo_set_line_width(cr, 12);
            cairo_stroke_preserve(cr);
            SetColor(cr, {1, 0.9, 1, 0.95});
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        break;
    }
    default: break;
    }
}

}  // namespace

// Picks the floor by slot id. The macro supplies the context, the slot and the picture's size that
// are used here.
PAINTER(PaintFloor)
{
    switch (slot.id) {
    case 13: FloorTutorial(cr, w, h); break;
    case 14: FloorHallway(cr, w, h); break;
    case 15: FloorRoom(cr, w, h); break;
    case 16: FloorReception(cr, w, h); break;
    case 17: Rug(cr, w, h); break;
    case 18: FloorFinal(cr, w, h); break;
    case 19: RunnerFinal(cr, w, h); break;
    case 20: RuneCircle(cr, w, h); break;
    // An id without a floor of its own gets plain steel, so the picture is covered edge to edge
    // and not left blank.
    default: FillAll(cr, w, h, Hex(pal::steel)); break;
    }
}

// Draws walls, doors and barriers, all lying along the width with their thickness as the height.
// Sizes are mostly fractions of h, so the ends keep their shape when a piece gets longer. An id
// that is not listed leaves the picture as it was.
PAINTER(PaintWall)
{
    const Rgba cyan = Hex(pal::cyan), red = Hex(pal::red);
    switch (slot.id) {
    case 21: WallTop(cr, w, h, Hex(0xD8DEE6), WithAlpha(cyan, 0.9), false); break;
    case 22: WallTop(cr, w, h, Hex(0x3A4456), Hex(0x5AB0FF, 0.9), true); break;
    case 23:
        WallTop(cr, w, h, Hex(0x7A5234), {0, 0, 0, 0}, false);
        // Panes 1.2 h long at a pitch of 2 h, so 0.8 h of wood remains between them. They are
        // translucent and go over the inner panel, which shows through the glass.
        for (double x = h * 0.5; x < w - h; x += h * 2) {
            cairo_rectangle(cr, x, h * 0.3, h * 1.2, h * 0.4);
            SetColor(cr, {0.6, 0.85, 0.95, 0.45});
            cairo_fill(cr);
        }
        Stripe(cr, h * 0.2, h * 0.2, w - h * 0.2, h * 0.2, Hex(0xC89A40), h * 0.04);
        Stripe(cr, h * 0.2, h * 0.8, w - h * 0.2, h * 0.8, Hex(0xC89A40), h * 0.04);
        break;
    case 24: WallTop(cr, w, h, Hex(0x1A1A20), WithAlpha(red, 0.9), true); break;
    case 25: ArenaWall(cr, w, h); break;
    case 26: ShortPlate(cr, w, h); break;
    case 27: CornerPost(cr, w, h); break;
    case 28:
        cairo_rectangle(cr, h * 0.1, h * 0.3, w - h * 0.2, h * 0.4);
        SetColor(cr, {0.6, 0.9, 1, 0.35});
        cairo_fill(cr);
        cairo_rectangle(cr, h * 0.1, h * 0.3, w - h * 0.2, h * 0.4);
        SetColor(cr, Hex(0x8A96A6));
        cairo_set_line_width(cr, h * 0.06);
        cairo_stroke(cr);
        // Five slanting glints at 0.1, 0.3, 0.5, 0.7 and 0.9 of the width. Their lean comes from
        // h, so the angle stays the same on long and short panes.
        for (double x = w * 0.1; x < w; x += w * 0.2)
            Stripe(cr, x, h * 0.35, x + h * 0.3, h * 0.65, {1, 1, 1, 0.35}, h * 0.03);
        break;
    case 29:
        Post(cr, 0, 0, h * 0.5, h, Hex(0x4A5466), {0, 0, 0, 0});
        Post(cr, w - h * 0.5, 0, h * 0.5, h, Hex(0x4A5466), {0, 0, 0, 0});
        for (int side = 0; side < 2; ++side) {
            // The left leaf runs from its post to the middle and the right leaf from the middle to
            // the other post. Both have the same length, so they meet at w / 2, where the dark
            // seam is drawn.
            double x = side ? w / 2.0 : h * 0.5;
            cairo_rectangle(cr, x, h * 0.2, w / 2.0 - h * 0.5, h * 0.6);
            FillLinear(cr, 0, h * 0.2, 0, h * 0.8, Hex(0x8A96A8), Hex(0x4A5466));
        }
        cairo_move_to(cr, w / 2.0, h * 0.2);
        cairo_line_to(cr, w / 2.0, h * 0.8);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, h * 0.03);
        cairo_stroke(cr);
        Glow(cr, w / 2.0, h * 0.1, h * 0.12, WithAlpha(Hex(pal::amber), 0.9));
        break;
    case 30:
        cairo_rectangle(cr, h * 0.5, h * 0.4, w - h, h * 0.2);
        SetColor(cr, Hex(0x2A3444, 0.7));
        cairo_fill(cr);
        Stripe(cr, h * 0.5, h * 0.5, w - h * 0.5, h * 0.5, Hex(pal::green, 0.7), h * 0.02);
        Post(cr, 0, h * 0.1, h * 0.5, h * 0.8, Hex(0x5A6476), WithAlpha(Hex(pal::green), 0.8));
        Post(cr, w - h * 0.5, h * 0.1, h * 0.5, h * 0.8, Hex(0x5A6476), WithAlpha(Hex(pal::green), 0.8));
        break;
    case 31:
        RoundRect(cr, h * 0.05, h * 0.1, w - h * 0.1, h * 0.8, h * 0.06);
        FillOutlined(cr, Hex(0x2A2E36), kLine, h * 0.03);
        HazardStripes(cr, h * 0.15, h * 0.2, w - h * 0.3, h * 0.6, h * 0.3, Hex(0x1A1A1A), Hex(pal::amber));
        cairo_move_to(cr, w / 2.0, h * 0.2);
        cairo_line_to(cr, w / 2.0, h * 0.8);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, h * 0.04);
        cairo_stroke(cr);
        break;
    case 32:
        // Four beams at 0.3, 0.43, 0.56 and 0.69 of the height. They start 0.4 h in while the
        // posts are 0.45 h wide, so the posts drawn afterwards hide the beam ends.
        for (int k = 0; k < 4; ++k)
            Stripe(cr, h * 0.4, h * (0.3 + k * 0.13), w - h * 0.4, h * (0.3 + k * 0.13), {1, 0.2, 0.15, 0.9},
                   h * 0.025);
        Post(cr, 0, h * 0.15, h * 0.45, h * 0.7, Hex(0x3A3440), WithAlpha(red, 0.9));
        Post(cr, w - h * 0.45, h * 0.15, h * 0.45, h * 0.7, Hex(0x3A3440), WithAlpha(red, 0.9));
        break;
    case 214:
        Post(cr, 0, h * 0.1, h * 0.7, h * 0.8, Hex(0x4A4452), WithAlpha(Hex(pal::violet), 0.8));
        Post(cr, w - h * 0.7, h * 0.1, h * 0.7, h * 0.8, Hex(0x4A4452), WithAlpha(Hex(pal::violet), 0.8));
        // The lintel spans from the middle of one post to the middle of the other and goes on
        // last, so it rests on both.
        RoundRect(cr, h * 0.35, h * 0.05, w - h * 0.7, h * 0.16, h * 0.04);
        FillOutlined(cr, Hex(0x3A3442), kLine, h * 0.02);
        break;
    default: break;
    }
}

PAINTER(PaintProp)
{
    cairo_save(cr);
    // Props are drawn with 100 units across the picture's height.
    cairo_scale(cr, h / 100.0, h / 100.0);
    // The width in the same units: a picture of 400 by 200 gives W = 200. One scale serves both
    // axes, so circles stay round whatever the picture's shape.
    Prop(cr, slot.id, 100.0 * w / h);
    cairo_restore(cr);
}

PAINTER(PaintPropSheet)
{
    // A slot without animations gives 0 frames here, and its empty list is not indexed. Only the
    // first animation's count is used, so a sheet holds a single loop.
    const int n = slot.anims.empty() ? 0 : slot.anims[0].count;
    // The lambda draws on the context it is handed and passes n along, so the number of cells and
    // the phase within the loop come from the same count.
    EachCell(cr, slot, w, h, 0, n, [&](cairo_t* c, int i) { PropCell(c, slot.id, i, n); });
}
