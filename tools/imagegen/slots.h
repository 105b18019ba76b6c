// The texture table: what every slot holds, how big it is generated, and its sheet grid.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// The grid as the game's code knows it: nominal sheet and cell sizes in pixels.
struct Sheet {
    int sheetW = 0, sheetH = 0, cellW = 0, cellH = 0;
    bool Valid() const { return cellW > 0 && cellH > 0; }
    int Columns() const { return sheetW / cellW; }
    int Rows() const { return sheetH / cellH; }
};

struct Anim {
    std::string name;
    int first, count;
};

struct Slot;
using Painter = void (*)(cairo_t* cr, const Slot& slot, int w, int h);

struct Slot {
    int id = 0;
    std::string name;
    int w = 4, h = 4;
    Sheet sheet;
    std::vector<Anim> anims;
    Painter paint = nullptr;
    std::string file;  // path below the Quorlin folder
};

constexpr int kSlotCount = 218;

// All 218 slots in id order, plus the two loading-screen pictures outside the table.
std::vector<Slot> BuildSlots();
std::vector<Slot> BuildExtras();

// Runs fn(cr, local) for cells first .. first + count - 1 of the slot's sheet, with the context
// clipped to the cell (less a 2-pixel margin), its origin at the cell centre and one unit per
// nominal sheet pixel. local counts from 0 at the first cell.
template <class F>
void EachCell(cairo_t* cr, const Slot& s, int w, int h, int first, int count, F fn)
{
    const Sheet& g = s.sheet;
    const int cols = g.Columns();
    const double kx = static_cast<double>(w) / g.sheetW, ky = static_cast<double>(h) / g.sheetH;
    for (int n = first; n < first + count; ++n) {
        const double px = (n % cols) * g.cellW * kx, py = (n / cols) * g.cellH * ky;
        const double pw = g.cellW * kx, ph = g.cellH * ky;
        cairo_save(cr);
        cairo_rectangle(cr, px + 2, py + 2, pw - 4, ph - 4);
        cairo_clip(cr);
        cairo_translate(cr, px + pw / 2, py + ph / 2);
        cairo_scale(cr, kx, ky);
        fn(cr, n - first);
        cairo_restore(cr);
    }
}
