// Plain stand-ins for painters not drawn yet: a labelled plate, or numbered cells on sheets.
#include <cstdio>

#include "canvas.h"
#include "painters.h"

namespace {
void stub(cairo_t* cr, const Slot& s, int w, int h) {
  if (s.sheet.valid()) {
    // Cells are reached through the anims, so a sheet cell that no anim names stays unpainted, and
    // a cell shared by two anims is simply drawn twice.
    for (const Anim& a : s.anims)
      eachCell(cr, s, w, h, a.first, a.count, [&](cairo_t* c, int local) {
        double r = std::min(s.sheet.cellW, s.sheet.cellH) * 0.3;
        circlePath(c, 0, 0, r);
        fillOutlined(c, hex(pal::steel), hex(pal::outline), r * 0.1);
        char t[16];
        // The label is the cell's number on the sheet, not its place in the anim: with a.first 57,
        // local 3 prints 60.
        std::snprintf(t, sizeof t, "%d", a.first + local);
        drawText(c, t, 0, 0, TextStyle{Font::SansBold, r * 0.6, hex(pal::white)});
      });
    return;
  }
  roundRect(cr, 2, 2, w - 4, h - 4, std::min(w, h) * 0.1);
  fillOutlined(cr, hex(pal::panel, 0.9), hex(pal::cyan), 2);
  char t[16];
  std::snprintf(t, sizeof t, "%d", s.id);
  drawText(cr, t, w / 2.0, h / 2.0, TextStyle{Font::SansBold, std::min(w, h) * 0.4, hex(pal::white)});
}
}  // namespace

// The body relies on PAINTER naming its parameters cr, slot, w and h.
#define STUB(name) PAINTER(name) { stub(cr, slot, w, h); }
STUB(paintWizardSheet)
STUB(paintLightningBolt)
STUB(paintWizardFireball)
STUB(paintSentinelSheet)
STUB(paintChargedBeam)
