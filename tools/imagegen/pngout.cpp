/*
 * Turns a finished cairo image into a PNG on disk. The pixels are first copied out of cairo's
 * premultiplied 32-bit words into a plain RGBA byte buffer, then the fully transparent pixels near
 * visible ones get a colour, and only then does libpng receive the buffer row by row. Alpha has to
 * be divided out before the colour spreads, because the spreading weighs straight colours by their
 * alpha.
 */
#include "pngout.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Expects 32-bit ARGB pixels with premultiplied colour. Adding a / 2 before the division rounds to
// nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 is left out to avoid
// dividing by zero, and 255 needs no change.
std::vector<uint8_t> StraightRgba(cairo_surface_t* s, int w, int h)
{
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* o = &out[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a > 0 && a < 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            o[4 * x] = static_cast<uint8_t>(r > 255 ? 255 : r);
            o[4 * x + 1] = static_cast<uint8_t>(g > 255 ? 255 : g);
            o[4 * x + 2] = static_cast<uint8_t>(b > 255 ? 255 : b);
            o[4 * x + 3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

// One pass of colour bleeding: each transparent pixel without colour takes the alpha-weighted
// mean colour of its coloured neighbours. known marks pixels whose colour counts.
void BleedPass(std::vector<uint8_t>& px, std::vector<uint8_t>& known, int w, int h)
{
    // Newly filled pixels are marked in a copy, so they cannot feed others within the same pass
    // and the scan direction leaves no smear.
    std::vector<uint8_t> next = known;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            size_t i = static_cast<size_t>(y) * w + x;
            if (known[i])
                continue;
            unsigned sr = 0, sg = 0, sb = 0, sw = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                int yy = y + dy;
                if (yy < 0 || yy >= h)
                    continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    if (xx < 0 || xx >= w || (dx == 0 && dy == 0))
                        continue;
                    size_t j = static_cast<size_t>(yy) * w + xx;
                    if (!known[j])
                        continue;
                    // A pixel filled by the earlier pass still has alpha 0, so it counts with
                    // weight 1. Red 200 at alpha 255 beside red 80 at alpha 51 gives 55080 / 306 =
                    // 180.
                    unsigned wt = px[4 * j + 3] > 0 ? px[4 * j + 3] : 1;
                    sr += px[4 * j] * wt;
                    sg += px[4 * j + 1] * wt;
                    sb += px[4 * j + 2] * wt;
                    sw += wt;
                }
            }
            if (sw == 0)
                continue;
            px[4 * i] = static_cast<uint8_t>(sr / sw);
            px[4 * i + 1] = static_cast<uint8_t>(sg / sw);
            px[4 * i + 2] = static_cast<uint8_t>(sb / sw);
            next[i] = 1;
        }
    }
    known.swap(next);
}

void Bleed(std::vector<uint8_t>& px, int w, int h)
{
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < known.size(); ++i)
        known[i] = px[4 * i + 3] > 0;
    BleedPass(px, known, w, h);
    BleedPass(px, known, w, h);
}

}  // namespace

bool WritePng(cairo_surface_t* surface, const std::string& path)
{
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    std::vector<uint8_t> px = StraightRgba(surface, w, h);
    Bleed(px, w, h);

    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::printf("imagegen: cannot write %s\n", tmp.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by jumping back to this setjmp, so the branch also cleans up
    // after a failure in the png calls below. The null tests come first because png_jmpbuf needs a
    // valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(tmp.c_str());
        std::printf("imagegen: PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 4);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, &px[static_cast<size_t>(y) * w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the disk only at fclose, so the rename waits for its
    // success.
    if (std::fclose(f) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        std::printf("imagegen: cannot finish %s\n", path.c_str());
        return false;
    }
    return true;
}
