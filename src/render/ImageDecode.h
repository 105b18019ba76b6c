#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Pixel buffers are mapped from the system for each picture and unmapped when it is done with. From
// the allocator, a buffer a worker thread took and the GL thread freed would stay cached in that
// worker's arena (and the allocator's rising threshold for mapping large blocks would keep later ones
// there too), so start-up's peak would stay resident for the whole run.
struct PixelRelease {
    size_t bytes = 0;
    void operator()(unsigned char* pixels) const;
};
using PixelBuffer = std::unique_ptr<unsigned char[], PixelRelease>;
// Uninitialised; null when the system has no room.
PixelBuffer AllocatePixels(size_t bytes);

// A coarse grid over a picture: for each cell, whether its texels are all opaque, all clear, or
// neither. Cells are square, cellSize texels a side, row 0 at the picture's first row; the last column
// and row may be cut short by the picture's edge.
struct AlphaCells {
    enum Kind : unsigned char { Mixed = 0, Opaque = 1, Clear = 2 };
    int cellSize = 0;
    int columns = 0;
    int rows = 0;
    std::vector<unsigned char> kinds;  // columns x rows, row by row

    bool empty() const { return kinds.empty(); }
};
// The cell size for a picture of w x h texels: at most 64 cells along its longer side, never under 8
// texels a side.
int AlphaCellSize(int w, int h);

// How a picture's texels lie in its pixel buffer. The packed layouts keep only what varies from texel
// to texel; what they leave out is the same in every texel, 0 or 255, and the texture's swizzle gives
// it back, so every sampled value is the one the RGBA picture gives.
enum class TexelLayout : unsigned char {
    Rgba,       // 4 bytes: red, green, blue, alpha
    Alpha,      // 1 byte, alpha: red, green and blue each 0 in every texel or 255 in every texel
    Grey,       // 1 byte, red = green = blue: alpha 0 in every texel or 255 in every texel
    GreyAlpha,  // 2 bytes, red = green = blue, then alpha
};
int TexelBytes(TexelLayout layout);
const char* TexelLayoutName(TexelLayout layout);

// A picture as the texture upload reads it: first file row first, rows packed without padding
// (TexelBytes x width bytes each); decoded as 8-bit RGBA, then perhaps packed (PackTexels).
struct DecodedImage {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;
    TexelLayout layout = TexelLayout::Rgba;
    // Every pixel has alpha 255, learnt while decoding (the draw pass's opaque pictures).
    bool opaque = false;
    // Every pixel has alpha 0: drawn with blending, the picture changes nothing.
    bool clear = false;
    // The same per cell of a coarse grid; left empty for a wholly opaque or wholly clear picture.
    AlphaCells cells;
    // Also learnt while decoding: the first texel's RGBA bytes, which channels hold that value in
    // every texel (bit c for channel c), and whether red, green and blue are equal in every texel.
    unsigned char firstTexel[4] = {};
    unsigned char constantChannels = 0;
    bool grey = false;
    // Why there are no pixels: one line naming the file, without a line break.
    std::string error;

    bool ok() const { return pixels != nullptr; }
    size_t bytes() const
    {
        return static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(TexelBytes(layout));
    }
};

// The smallest layout that keeps every texel of the decoded RGBA picture.
TexelLayout SmallestLayout(const DecodedImage& image);
// Rewrites an RGBA picture's texels in its smallest layout, in place, and gives the system back the
// pages the packed picture no longer needs.
void PackTexels(DecodedImage& image);
// The packed picture's texels as RGBA again, in a buffer of their own (null when there is no room).
PixelBuffer UnpackedTexels(const DecodedImage& image);

// Larger pictures are refused before anything is allocated for them: no GL driver we run on takes a
// wider texture, and a damaged header must not make us reserve gigabytes.
constexpr int kLargestImageSide = 16384;

// One image file, opened and its header read on construction, so its decoded size is known before
// the pixels are read. PNG files are decoded by libpng straight into RGBA; any other format SDL_image
// reads is loaded through it and converted.
class ImageFile {
public:
    explicit ImageFile(const std::string& path);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // False when the file cannot be opened or its header is unreadable; Decode then only reports.
    bool ok() const { return error_.empty(); }
    size_t bytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

    // Reads the pixels. Stops early (an image with an error) once cancel reads true.
    DecodedImage Decode(const std::atomic<bool>* cancel = nullptr);

private:
    struct Png;

    void Fail(const std::string& why);

    std::string path_;
    std::unique_ptr<Png> png_;
    bool otherFormat_ = false;
    int width_ = 0;
    int height_ = 0;
    std::string error_;
};

// Both steps at once.
DecodedImage DecodeImage(const std::string& path);
