#include "render/ImageDecode.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kCancelCheckRows = 64;
constexpr size_t kPngMessageSize = 256;

// SDL_image's loaders keep shared state of their own (lazy initialisation of the format libraries);
// only the formats it reads for us go through it, one at a time.
std::mutex sdlImageMutex;

}  // namespace

void PixelRelease::operator()(unsigned char* pixels) const
{
    if (pixels)
        munmap(pixels, bytes);
}

PixelBuffer AllocatePixels(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return PixelBuffer(nullptr, PixelRelease{0});
    return PixelBuffer(static_cast<unsigned char*>(mapped), PixelRelease{bytes});
}

// libpng reports errors by a long jump. The two functions that set the jump target hold nothing that
// needs a destructor, so the jump never skips one; everything that does lives in ImageFile.
struct ImageFile::Png {
    FILE* file = nullptr;
    png_structp read = nullptr;
    png_infop info = nullptr;
    int passes = 1;
    char message[kPngMessageSize] = {};

    ~Png()
    {
        if (read)
            png_destroy_read_struct(&read, info ? &info : nullptr, nullptr);
        if (file)
            std::fclose(file);
    }
};

namespace {

void OnPngError(png_structp read, png_const_charp message)
{
    // The error pointer is the message buffer of the reader's Png record.
    std::snprintf(static_cast<char*>(png_get_error_ptr(read)), kPngMessageSize, "%s", message);
    png_longjmp(read, 1);
}

// Warnings (a damaged ancillary chunk, an odd colour profile) do not stop the picture.
void OnPngWarning(png_structp, png_const_charp) { }

// The header, and the transformations that turn every PNG colour type and depth into 8-bit RGBA:
// palettes and grey expanded, a transparent colour made an alpha channel, 16 bits cut to their high
// byte, opaque alpha added where the file has none. False with png.message set on a damaged header.
bool ReadPngHeader(png_structp read, png_infop info, int& passes, png_uint_32& width, png_uint_32& height)
{
    if (setjmp(png_jmpbuf(read)))
        return false;
    png_set_user_limits(read, kLargestImageSide, kLargestImageSide);
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC already guards the compressed bytes; the stream's own checksum over the
    // inflated ones would cost a pass over every picture for nothing more.
    png_set_option(read, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(read, info);
    const int colorType = png_get_color_type(read, info);
    png_set_expand(read);
    png_set_strip_16(read);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(read);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(read, info, PNG_INFO_tRNS))
        png_set_add_alpha(read, 0xFF, PNG_FILLER_AFTER);
    passes = png_set_interlace_handling(read);
    png_read_update_info(read, info);
    if (png_get_rowbytes(read, info) != static_cast<size_t>(png_get_image_width(read, info)) * 4)
        png_error(read, "unexpected pixel layout after conversion to RGBA");
    width = png_get_image_width(read, info);
    height = png_get_image_height(read, info);
    return true;
}

// The per-cell AND and OR of alpha, gathered row by row while decoding.
struct CellAlphaGather {
    int width = 0, height = 0, cellSize = 0, columns = 0, rows = 0;
    std::vector<unsigned char> all, any;  // per cell

    void Start(int w, int h)
    {
        width = w;
        height = h;
        cellSize = AlphaCellSize(w, h);
        columns = (w + cellSize - 1) / cellSize;
        rows = (h + cellSize - 1) / cellSize;
        all.assign(static_cast<size_t>(columns) * rows, 255);
        any.assign(static_cast<size_t>(columns) * rows, 0);
    }
    // Row y of the RGBA picture, before it is packed.
    void Row(const unsigned char* row, int y)
    {
        const size_t cellRow = static_cast<size_t>(y / cellSize) * columns;
        for (int column = 0; column < columns; ++column) {
            const int end = std::min(width, (column + 1) * cellSize);
            unsigned char cellAll = 255, cellAny = 0;
            for (int x = column * cellSize; x < end; ++x) {
                cellAll &= row[x * 4 + 3];
                cellAny |= row[x * 4 + 3];
            }
            all[cellRow + column] &= cellAll;
            any[cellRow + column] |= cellAny;
        }
    }
};

// Gathers, row by row, what every texel of a picture shares.
class TexelScan {
public:
    void Row(const unsigned char* row, size_t pixels)
    {
        if (pixels == 0)
            return;
        if (!started_) {
            std::memcpy(&first_, row, 4);
            started_ = true;
        }
        std::uint32_t differs = 0;
        unsigned char notGrey = 0, all = 255, any = 0;
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned char* texel = row + i * 4;
            std::uint32_t bytes = 0;
            std::memcpy(&bytes, texel, 4);
            differs |= bytes ^ first_;
            notGrey |= static_cast<unsigned char>((texel[0] ^ texel[1]) | (texel[1] ^ texel[2]));
            all &= texel[3];
            any |= texel[3];
        }
        differs_ |= differs;
        notGrey_ |= notGrey;
        all_ &= all;
        any_ |= any;
    }
    void Finish(DecodedImage& image) const
    {
        image.opaque = all_ == 255;
        image.clear = any_ == 0;
        std::memcpy(image.firstTexel, &first_, 4);
        const unsigned char* differs = reinterpret_cast<const unsigned char*>(&differs_);
        image.constantChannels = 0;
        for (int c = 0; c < 4; ++c)
            if (differs[c] == 0)
                image.constantChannels = static_cast<unsigned char>(image.constantChannels | (1 << c));
        image.grey = notGrey_ == 0;
    }

private:
    bool started_ = false;
    std::uint32_t first_ = 0;
    std::uint32_t differs_ = 0;
    unsigned char notGrey_ = 0;
    unsigned char all_ = 255;
    unsigned char any_ = 0;
};

// The gathered cells into the picture, where they say more than the whole picture's opacity does.
void FinishCells(const CellAlphaGather& cells, DecodedImage& image)
{
    if (image.opaque || image.clear)
        return;
    AlphaCells& out = image.cells;
    out.cellSize = cells.cellSize;
    out.columns = cells.columns;
    out.rows = cells.rows;
    out.kinds.resize(cells.all.size());
    for (size_t i = 0; i < out.kinds.size(); ++i)
        out.kinds[i] = cells.all[i] == 255 ? AlphaCells::Opaque
                       : cells.any[i] == 0 ? AlphaCells::Clear
                                           : AlphaCells::Mixed;
}

// Each row's alpha is read right after its last pass, while the row is still in the cache. The cells are
// the caller's: a jump out of libpng's error handler must not pass over their destruction.
bool ReadPngRows(png_structp read, int passes, unsigned char* pixels, png_uint_32 width, png_uint_32 height,
                 const std::atomic<bool>* cancel, CellAlphaGather& cells, DecodedImage& image)
{
    if (setjmp(png_jmpbuf(read)))
        return false;
    const size_t stride = static_cast<size_t>(width) * 4;
    TexelScan scan;
    cells.Start(static_cast<int>(width), static_cast<int>(height));
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            if (cancel && y % kCancelCheckRows == 0 && cancel->load(std::memory_order_relaxed))
                png_error(read, "cancelled");
            png_read_row(read, pixels + stride * y, nullptr);
            if (pass == passes - 1) {
                scan.Row(pixels + stride * y, width);
                cells.Row(pixels + stride * y, static_cast<int>(y));
            }
        }
    }
    scan.Finish(image);
    // The trailing chunks say nothing about the pixels; a file cut after its image data still shows.
    return true;
}

}  // namespace

ImageFile::ImageFile(const std::string& path) : path_(path)
{
    if (path.empty()) {
        Fail("empty image path");
        return;
    }
    png_ = std::make_unique<Png>();
    png_->file = std::fopen(path.c_str(), "rb");
    if (!png_->file) {
        Fail("Couldn't open " + path + ": " + std::strerror(errno));
        return;
    }
    unsigned char signature[8] = {};
    const size_t got = std::fread(signature, 1, sizeof signature, png_->file);
    if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0) {
        otherFormat_ = true;
        png_.reset();
        return;
    }
    png_->read = png_create_read_struct(PNG_LIBPNG_VER_STRING, png_->message, OnPngError, OnPngWarning);
    png_->info = png_->read ? png_create_info_struct(png_->read) : nullptr;
    if (!png_->info) {
        Fail(path + ": out of memory for the PNG reader");
        return;
    }
    png_init_io(png_->read, png_->file);
    png_set_sig_bytes(png_->read, sizeof signature);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadPngHeader(png_->read, png_->info, png_->passes, width, height)) {
        Fail(path + ": " + png_->message);
        return;
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
}

ImageFile::~ImageFile() = default;

void ImageFile::Fail(const std::string& why)
{
    error_ = why;
    png_.reset();
}

DecodedImage ImageFile::Decode(const std::atomic<bool>* cancel)
{
    DecodedImage image;
    if (!ok()) {
        image.error = error_;
        return image;
    }
    if (otherFormat_) {
        std::lock_guard<std::mutex> lock(sdlImageMutex);
        SDL_Surface* loaded = IMG_Load(path_.c_str());
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded)
            SDL_FreeSurface(loaded);
        if (!rgba) {
            image.error = path_ + ": " + (loaded ? SDL_GetError() : IMG_GetError());
            return image;
        }
        if (rgba->w > kLargestImageSide || rgba->h > kLargestImageSide) {
            image.error = path_ + ": " + std::to_string(rgba->w) + " x " + std::to_string(rgba->h) +
                          " is larger than a texture can be";
            SDL_FreeSurface(rgba);
            return image;
        }
        image.width = rgba->w;
        image.height = rgba->h;
        image.pixels = AllocatePixels(image.bytes());
        if (image.pixels) {
            const size_t stride = static_cast<size_t>(rgba->w) * 4;
            TexelScan scan;
            CellAlphaGather cells;
            cells.Start(rgba->w, rgba->h);
            for (int y = 0; y < rgba->h; ++y) {
                unsigned char* row = image.pixels.get() + stride * static_cast<size_t>(y);
                std::memcpy(row, static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * y,
                            stride);
                scan.Row(row, static_cast<size_t>(rgba->w));
                cells.Row(row, y);
            }
            scan.Finish(image);
            FinishCells(cells, image);
        } else {
            image.error = path_ + ": not enough memory for " + std::to_string(rgba->w) + " x " +
                          std::to_string(rgba->h) + " pixels";
            image.width = 0;
            image.height = 0;
        }
        SDL_FreeSurface(rgba);
        return image;
    }

    image.width = width_;
    image.height = height_;
    image.pixels = AllocatePixels(image.bytes());
    CellAlphaGather cells;
    if (!image.pixels) {
        image.error =
            path_ + ": not enough memory for " + std::to_string(width_) + " x " + std::to_string(height_) + " pixels";
    } else if (!ReadPngRows(png_->read, png_->passes, image.pixels.get(), static_cast<png_uint_32>(width_),
                            static_cast<png_uint_32>(height_), cancel, cells, image)) {
        image.error = path_ + ": " + png_->message;
        image.pixels.reset();
    } else {
        FinishCells(cells, image);
    }
    if (!image.ok()) {
        image.width = 0;
        image.height = 0;
        image.opaque = image.clear = image.grey = false;
        image.constantChannels = 0;
        image.cells = AlphaCells{};
    }
    // Done with the file: the reader and its buffers go now, not when the ImageFile does.
    png_.reset();
    error_ = image.ok() ? "already decoded" : image.error;
    return image;
}

int AlphaCellSize(int w, int h)
{
    constexpr int kMostCells = 64, kLeastSide = 8;
    const int longer = std::max(w, h);
    return std::max(kLeastSide, (longer + kMostCells - 1) / kMostCells);
}

DecodedImage DecodeImage(const std::string& path)
{
    ImageFile file(path);
    return file.Decode();
}

int TexelBytes(TexelLayout layout)
{
    switch (layout) {
    case TexelLayout::Alpha:
    case TexelLayout::Grey: return 1;
    case TexelLayout::GreyAlpha: return 2;
    case TexelLayout::Rgba: break;
    }
    return 4;
}

const char* TexelLayoutName(TexelLayout layout)
{
    switch (layout) {
    case TexelLayout::Alpha: return "alpha";
    case TexelLayout::Grey: return "grey";
    case TexelLayout::GreyAlpha: return "grey+alpha";
    case TexelLayout::Rgba: break;
    }
    return "rgba";
}

namespace {

bool Constant(const DecodedImage& image, int channel) { return (image.constantChannels >> channel) & 1; }
bool ConstantZeroOrFull(const DecodedImage& image, int channel)
{
    return Constant(image, channel) && (image.firstTexel[channel] == 0 || image.firstTexel[channel] == 255);
}

}  // namespace

TexelLayout SmallestLayout(const DecodedImage& image)
{
    if (!image.ok() || image.layout != TexelLayout::Rgba)
        return image.layout;
    if (ConstantZeroOrFull(image, 0) && ConstantZeroOrFull(image, 1) && ConstantZeroOrFull(image, 2))
        return TexelLayout::Alpha;
    if (image.grey)
        return ConstantZeroOrFull(image, 3) ? TexelLayout::Grey : TexelLayout::GreyAlpha;
    return TexelLayout::Rgba;
}

void PackTexels(DecodedImage& image)
{
    const TexelLayout layout = SmallestLayout(image);
    if (layout == image.layout)
        return;
    // Each packed texel is written at or before the place its RGBA texel is read from.
    const size_t texels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    unsigned char* bytes = image.pixels.get();
    switch (layout) {
    case TexelLayout::Alpha:
        for (size_t i = 0; i < texels; ++i)
            bytes[i] = bytes[i * 4 + 3];
        break;
    case TexelLayout::Grey:
        for (size_t i = 0; i < texels; ++i)
            bytes[i] = bytes[i * 4];
        break;
    case TexelLayout::GreyAlpha:
        for (size_t i = 0; i < texels; ++i) {
            bytes[i * 2] = bytes[i * 4];
            bytes[i * 2 + 1] = bytes[i * 4 + 3];
        }
        break;
    case TexelLayout::Rgba: break;
    }
    image.layout = layout;
    // The whole pages past the packed texels go back to the system now.
    PixelRelease& release = image.pixels.get_deleter();
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t kept = (image.bytes() + page - 1) / page * page;
    if (kept < release.bytes && munmap(bytes + kept, release.bytes - kept) == 0)
        release.bytes = kept;
}

PixelBuffer UnpackedTexels(const DecodedImage& image)
{
    const size_t texels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    PixelBuffer rgba = AllocatePixels(texels * 4);
    if (!rgba || !image.ok())
        return rgba;
    const unsigned char* packed = image.pixels.get();
    unsigned char* out = rgba.get();
    const int bytes = TexelBytes(image.layout);
    for (size_t i = 0; i < texels; ++i) {
        const unsigned char* texel = packed + i * static_cast<size_t>(bytes);
        unsigned char* to = out + i * 4;
        switch (image.layout) {
        case TexelLayout::Alpha:
            std::memcpy(to, image.firstTexel, 3);
            to[3] = texel[0];
            break;
        case TexelLayout::Grey:
            to[0] = to[1] = to[2] = texel[0];
            to[3] = image.firstTexel[3];
            break;
        case TexelLayout::GreyAlpha:
            to[0] = to[1] = to[2] = texel[0];
            to[3] = texel[1];
            break;
        case TexelLayout::Rgba: std::memcpy(to, texel, 4); break;
        }
    }
    return rgba;
}
