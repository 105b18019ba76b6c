/*
 * Turns a run into things a person can look at: shrunken screen pictures, a sheet of them as a
 * PNG, a text table of results and the suspicious lines of the game's output. TakeSnapshot reads
 * the frame from OpenGL and yields top-down RGB pixels, which WriteContactSheet lays out in a grid
 * with cairo. SummaryText and ErrorLines work on plain values and text and need no graphics.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include <GL/glew.h>
#include <cairo.h>

#include "framework/Renderer.h"
#include "play/playthrough/Record.h"

namespace playthrough {

// Shrinks by averaging blocks of shrink by shrink pixels. Needs a current GL context and a shrink
// of at least 1. It leaves the read buffer and pack alignment as set here.
Snapshot TakeSnapshot(const std::string& label, int shrink)
{
    const int w = renderer.width;
    const int h = renderer.height;
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    // The frame has just been presented. The software renderer under the virtual screen swaps by copying,
    // so the back buffer still holds it (its front buffer reads back black).
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, as the indexing below takes each row to be exactly w * 4
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Snapshot shot;
    shot.label = label;
    // Whole division drops leftover pixels at the right and bottom, so no block reaches past the
    // frame.
    shot.width = w / shrink;
    shot.height = h / shrink;
    shot.rgb.assign(static_cast<size_t>(shot.width) * shot.height * 3, 0);
    const int area = shrink * shrink;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < shrink; ++dy) {
                // GL rows run bottom-up.
                const int sy = h - 1 - (y * shrink + dy);
                // With a height of 720, the top output row starts at sy 719, the last row GL
                // delivered.
                const unsigned char* row = &rgba[static_cast<size_t>(sy) * w * 4];
                for (int dx = 0; dx < shrink; ++dx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += row[(x * shrink + dx) * 4 + c];
            }
            for (int c = 0; c < 3; ++c)
                shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3 + c] = static_cast<unsigned char>(sum[c] / area);
        }
    }
    return shot;
}

// The first shot sets the cell size. Larger shots are cropped to it and smaller ones leave
// background showing. Returns false for no shots, no columns, or a surface or file that fails.
bool WriteContactSheet(const std::vector<Snapshot>& shots, int columns, const std::string& path)
{
    if (shots.empty() || columns <= 0)
        return false;
    const int cellW = shots.front().width;
    const int cellH = shots.front().height;
    const int labelH = 20;
    const int gap = 6;
    // Rounds up so a part-filled last row gets its space: 7 shots in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    const int sheetW = gap + columns * (cellW + gap);
    const int sheetH = gap + rows * (cellH + labelH + gap);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetW, sheetH);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    // The pixels are written straight into the surface's memory, so cairo's pending drawing must
    // be flushed before, and the surface marked dirty after, before cairo draws on it again.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (size_t i = 0; i < shots.size(); ++i) {
        const Snapshot& shot = shots[i];
        const int ox = gap + static_cast<int>(i % columns) * (cellW + gap);
        const int oy = gap + static_cast<int>(i / columns) * (cellH + labelH + gap);
        for (int y = 0; y < std::min(cellH, shot.height); ++y) {
            // The stride counts bytes and may exceed the row's pixels, so the row is found in
            // bytes first and only then offset by ox pixels.
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(oy + y) * stride) + ox;
            for (int x = 0; x < std::min(cellW, shot.width); ++x) {
                const unsigned char* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
                // RGB24 holds a pixel in one 32-bit value with red above green above blue: bytes
                // 16, 32, 48 become 0xff102030.
                row[x] = 0xff000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13.0);
    // Labels come in a second pass, once the raw pixel writes are finished. The baseline sits 15
    // pixels below the picture, inside the 20 pixel strip.
    for (size_t i = 0; i < shots.size(); ++i) {
        const int ox = gap + static_cast<int>(i % columns) * (cellW + gap);
        const int oy = gap + static_cast<int>(i / columns) * (cellH + labelH + gap);
        cairo_set_source_rgb(cr, 0.92, 0.92, 0.86);
        cairo_move_to(cr, ox + 2, oy + cellH + 15);
        cairo_show_text(cr, shots[i].label.c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// Builds a fixed-width table, one row per level plus a total. The column widths in the header,
// level and total formats must be changed together or the columns drift apart.
std::string SummaryText(const std::vector<LevelSummary>& levels, const std::vector<int>& states, int finalScore,
                        unsigned seed, double frameMs)
{
    std::ostringstream out;
    char line[200];
    std::snprintf(line, sizeof line, "seed %u, frame %.4f ms\n", seed, frameMs);
    out << line << "states:";
    for (int state : states)
        out << ' ' << state;
    out << "\n";
    std::snprintf(line, sizeof line, "%-16s %7s %6s %6s %6s %7s %7s\n", "level", "frames", "kills", "seen", "quota",
                  "damage", "score");
    out << line;
    int frames = 0, kills = 0, damage = 0;
    for (const LevelSummary& level : levels) {
        std::snprintf(line, sizeof line, "%-16s %7d %6d %6d %6d %7d %7d\n", level.name.c_str(), level.frames,
                      level.kills, level.deathsSeen, level.quota, level.damage, level.score);
        out << line;
        frames += level.frames;
        kills += level.kills;
        damage += level.damage;
    }
    // Scores are not added up, since they carry on from level to level; the caller passes the
    // final one. The seen and quota columns stay blank.
    std::snprintf(line, sizeof line, "%-16s %7d %6d %6s %6s %7d %7d\n", "total", frames, kills, "", "", damage,
                  finalScore);
    out << line;
    return out.str();
}

// Returns the output lines that contain a fault word, in their original spelling and once each,
// however many words match. Matching ignores case.
std::vector<std::string> ErrorLines(const std::string& output)
{
    static const char* const kFaults[] = {"error",     "unknown", "missing",    "not found", "failed",  "fail to",
                                          "cannot",    "can't",   "could not",  "couldn't",  "unable",  "invalid",
                                          "malformed", "bad ",    "unreadable", "no such",   "skipped", "skipping"};
    std::vector<std::string> faults;
    std::istringstream in(output);
    std::string text;
    while (std::getline(in, text)) {
        // File names are not messages: a picture called "placeholder_missing" is no fault.
        std::string lower;
        std::istringstream words(text);
        std::string word;
        // Words with a slash are dropped, so "Loaded img/error.png" is searched as "loaded ".
        // Joining with single spaces lets "not   found" match, and the trailing space lets "bad "
        // match at a line's end without also matching "badge".
        while (words >> word)
            if (word.find('/') == std::string::npos)
                lower += word + " ";
        // tolower needs a value in unsigned char's range; a plain char may be negative for bytes
        // above 127.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* fault : kFaults) {
            if (lower.find(fault) != std::string::npos) {
                faults.push_back(text);
                break;
            }
        }
    }
    return faults;
}

}  // namespace playthrough
