/*
 * Renders preview PNGs from pictures that already exist under root, so the generated art can be
 * checked by eye. Both entry points load the fonts, build the slot table, read the slots' PNGs
 * from disk and place them on one large cairo surface that goes out through WritePng. Blit does
 * the placing and lays Checker underneath, so transparent areas stay visible. A picture that
 * cannot be read leaves a gap and does not change the result; the return value is 1 only when a
 * PNG fails to be written.
 */
#include "contact.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "canvas.h"
#include "pngout.h"
#include "slots.h"

namespace {

// The sheet's width follows from the grid alone: 16 * 150 + 10 = 2410 pixels. A full strip needs
// 10 + 16 * 102 = 1642, so larger values for kCellBox or kStripCells must still fit that width.
constexpr int kColumns = 16, kThumb = 140, kLabel = 22, kCellBox = 96, kStripCells = 16;

void Checker(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Whole squares overrun the far edges unless the size is a multiple of 8 (a width of 140 takes
    // 18 squares, 144 units), so the clip trims them.
    cairo_clip(cr);
    const double sq = 8;
    for (int j = 0; j * sq < h; ++j)
        for (int i = 0; i * sq < w; ++i) {
            cairo_rectangle(cr, x + i * sq, y + j * sq, sq, sq);
            SetColor(cr, (i + j) % 2 ? Hex(0x3A3F48) : Hex(0x2A2E36));
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Draws the source rectangle (sx, sy, sw, sh) of img fitted into the box, keeping its aspect.
void Blit(cairo_t* cr, cairo_surface_t* img, double sx, double sy, double sw, double sh, double bx, double by,
          double bw, double bh)
{
    // The smaller ratio lets both sides fit. A 1024 x 512 source in a 140 box gives k = 0.137 and
    // a 140 x 70 picture, centred with 35 above and below.
    double k = std::min(bw / sw, bh / sh);
    double dw = sw * k, dh = sh * k;
    double dx = bx + (bw - dw) / 2, dy = by + (bh - dh) / 2;
    Checker(cr, dx, dy, dw, dh);
    cairo_save(cr);
    // The paint below would cover the whole image, so without this clip the neighbouring cells of
    // a sheet would show too.
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, k, k);
    // The offset is in source pixels because the scale is already in force. The filter belongs to
    // the pattern created here, so it has to be set afterwards.
    cairo_set_source_surface(cr, img, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

int WriteContactSheet(const std::string& root, const std::string& out, const std::string& pagesDir)
{
    LoadFonts();
    std::vector<Slot> slots = BuildSlots();
    int stripRows = 0;
    for (const Slot& s : slots)
        stripRows += static_cast<int>(s.anims.size());
    const int gridRows = (kSlotCount + kColumns - 1) / kColumns;
    const int width = kColumns * (kThumb + 10) + 10;
    const int stripH = kCellBox + kLabel + 8;
    const int height = 40 + gridRows * (kThumb + kLabel + 10) + 40 + stripRows * stripH + 20;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    SetColor(cr, Hex(0x14171C));
    cairo_paint(cr);
    TextStyle title{Font::SansBold, 22, Hex(0xFFFFFF)};
    TextStyle label{Font::Sans, 13, Hex(0xDDE3EA)};
    DrawText(cr, "Vaelmark texture slots 0-217", 10, 20, title, -1);

    int stripY = 40 + gridRows * (kThumb + kLabel + 10) + 30;
    DrawText(cr, "Animation strips (cells sampled evenly from first to last)", 10, stripY - 10, title, -1);
    for (const Slot& s : slots) {
        // The place comes from the id and not from a running count, so a skipped picture does not
        // shift the others.
        const int col = s.id % kColumns, row = s.id / kColumns;
        const double x = 10 + col * (kThumb + 10), y = 40 + row * (kThumb + kLabel + 10);
        cairo_surface_t* img = cairo_image_surface_create_from_png((root + "/" + s.file).c_str());
        // On failure cairo returns an error surface rather than null, and it is still destroyed.
        // Skipping here also drops the slot's strips, so later strips move up.
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            std::printf("contact sheet: cannot read %s\n", s.file.c_str());
            cairo_surface_destroy(img);
            continue;
        }
        const int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
        Blit(cr, img, 0, 0, iw, ih, x, y, kThumb, kThumb);
        char text[96];
        std::snprintf(text, sizeof text, "%d %dx%d", s.id, iw, ih);
        DrawText(cr, text, x + 2, y + kThumb + 10, label, -1);

        for (const Anim& a : s.anims) {
            std::snprintf(text, sizeof text, "%d %s: %s, cells %d-%d", s.id, s.name.c_str(), a.name.c_str(), a.first,
                          a.first + a.count - 1);
            DrawText(cr, text, 10, stripY + 9, label, -1);
            const Sheet& g = s.sheet;
            // Cell sizes are given in the sheet's nominal units and are scaled to the real PNG: a
            // 512 cell of a 2048 sheet is 256 pixels wide in a 1024-pixel file.
            const double cw = g.cellW * static_cast<double>(iw) / g.sheetW;
            const double ch = g.cellH * static_cast<double>(ih) / g.sheetH;
            const int n = std::min(a.count, kStripCells);
            for (int i = 0; i < n; ++i) {
                // Spreads n samples from the first cell to the last with rounding. With 31 cells
                // and n = 16, i = 1 gives (30 + 7) / 15 = 2 and i = 15 gives 30; with 16 cells or
                // fewer the offset is just i. The test on n avoids dividing by zero for a single
                // cell.
                int cell = a.first + (n > 1 ? (i * (a.count - 1) + (n - 1) / 2) / (n - 1) : 0);
                const int cols = g.Columns();
                Blit(cr, img, (cell % cols) * cw, (cell / cols) * ch, cw, ch, 10 + i * (kCellBox + 6), stripY + kLabel,
                     kCellBox, kCellBox);
                std::snprintf(text, sizeof text, "%d", cell);
                DrawText(cr, text, 12 + i * (kCellBox + 6), stripY + kLabel + 8, label, -1);
            }
            stripY += stripH;
        }
        cairo_surface_destroy(img);
    }
    cairo_destroy(cr);
    bool ok = WritePng(sheet, out);
    if (ok && !pagesDir.empty()) {
        const int pageH = 1200;
        for (int p = 0; p * pageH < height; ++p) {
            int h = std::min(pageH, height - p * pageH);
            // This is a view onto the sheet's pixels, so it is painted onto an image surface of
            // its own before being written.
            cairo_surface_t* page = cairo_surface_create_for_rectangle(sheet, 0, p * pageH, width, h);
            cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, h);
            cairo_t* c = cairo_create(copy);
            cairo_set_source_surface(c, page, 0, 0);
            cairo_paint(c);
            cairo_destroy(c);
            char name[64];
            std::snprintf(name, sizeof name, "/page_%02d.png", p);
            // WritePng stands before ok in the condition, so one failed page does not stop the
            // later ones from being written.
            ok = WritePng(copy, pagesDir + name) && ok;
            cairo_surface_destroy(copy);
            cairo_surface_destroy(page);
        }
    }
    cairo_surface_destroy(sheet);
    if (ok)
        std::printf("contact sheet written to %s\n", out.c_str());
    return ok ? 0 : 1;
}

int WriteMontage(const std::string& root, const std::string& out, const std::vector<std::string>& items)
{
    LoadFonts();
    std::vector<Slot> slots = BuildSlots();
    const int tileW = 640, tileH = 360, cols = 3;
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * (tileW + 8), rows * (tileH + 8));
    cairo_t* cr = cairo_create(sheet);
    SetColor(cr, Hex(0x14171C));
    cairo_paint(cr);
    for (size_t i = 0; i < items.size(); ++i) {
        // "id" shows a whole picture, "id:cell" one cell of a sheet.
        const int id = std::atoi(items[i].c_str());
        // atoi stops at the colon, so "72:3" gives id 72 and cell 3. Without a colon the cell is
        // -1, which selects the whole picture.
        const size_t colon = items[i].find(':');
        const int cell = colon == std::string::npos ? -1 : std::atoi(items[i].c_str() + colon + 1);
        // Guards the index into slots, which relies on the table being in id order. A skipped item
        // leaves its tile empty, since tiles are placed by i.
        if (id < 0 || id >= kSlotCount)
            continue;
        const Slot& s = slots[id];
        cairo_surface_t* img = cairo_image_surface_create_from_png((root + "/" + s.file).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            const double iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
            double sx = 0, sy = 0, sw = iw, sh = ih;
            if (cell >= 0 && s.sheet.Valid()) {
                sw = s.sheet.cellW * iw / s.sheet.sheetW;
                sh = s.sheet.cellH * ih / s.sheet.sheetH;
                sx = (cell % s.sheet.Columns()) * sw;
                sy = (cell / s.sheet.Columns()) * sh;
            }
            Blit(cr, img, sx, sy, sw, sh, (i % cols) * (tileW + 8), (i / cols) * (tileH + 8), tileW, tileH);
            DrawText(cr, items[i], (i % cols) * (tileW + 8) + 6, (i / cols) * (tileH + 8) + 14,
                     TextStyle{Font::SansBold, 16, Hex(0xFFFF00)}, -1);
        }
        cairo_surface_destroy(img);
    }
    cairo_destroy(cr);
    bool ok = WritePng(sheet, out);
    cairo_surface_destroy(sheet);
    return ok ? 0 : 1;
}
