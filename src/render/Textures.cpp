#include "render/Textures.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include <GL/glew.h>

#include "framework/Log.h"
#include "framework/Renderer.h"
#include "render/ImageDecode.h"

// Texture row 0 is the image's first pixel row, the top of the sprite.
const float kQuadTexCoords[12] = {0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0};

namespace {

// A quad whose texels would cover more than this many pixels each is minified enough to alias.
constexpr float kMinifiedTexelsPerPixel = 2.0f;

bool mipmapsSampled = true;
unsigned int textureChanges = 0;
struct TextureRecord {
    int width = 0, height = 0;
    bool mipmapped = false;
};
// Every texture UploadDecoded made, by name; a name that comes back from a deleted texture is
// described anew by its upload.
std::unordered_map<GLuint, TextureRecord> textureRecords;

GLint MinFilter() { return mipmapsSampled ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; }

bool texelsPacked = true;

// The quad most minified so far of a texture whose picture is still to come: what MipmapIfMinified
// judges by, kept for the upload.
struct MostMinified {
    float texCoordArea = 0.0f;
    float pixels = 1.0f;
};
// Names made before their pictures (ReserveTexture), by name.
std::unordered_map<GLuint, MostMinified> reservedTextures;

bool Minified(const TextureRecord& record, float texCoordArea, float pixels)
{
    const float texels = texCoordArea * static_cast<float>(record.width) * static_cast<float>(record.height);
    return texels > kMinifiedTexelsPerPixel * pixels;
}

// Bound on unit 0 for the call, the binding left as it was.
void GenerateMipmaps(GLuint texture, TextureRecord& record)
{
    record.mipmapped = true;
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

struct TexelFormat {
    GLint internalFormat = GL_RGBA;
    GLenum format = GL_RGBA;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

GLint ZeroOrOne(unsigned char value) { return value == 255 ? GL_ONE : GL_ZERO; }

// The texture format that stores the layout, with the swizzle that gives back what it leaves out.
TexelFormat FormatOf(const DecodedImage& image)
{
    TexelFormat f;
    switch (image.layout) {
    case TexelLayout::Alpha:
        f.internalFormat = GL_R8;
        f.format = GL_RED;
        for (int c = 0; c < 3; ++c)
            f.swizzle[c] = ZeroOrOne(image.firstTexel[c]);
        f.swizzle[3] = GL_RED;
        break;
    case TexelLayout::Grey:
        f.internalFormat = GL_R8;
        f.format = GL_RED;
        f.swizzle[0] = f.swizzle[1] = f.swizzle[2] = GL_RED;
        f.swizzle[3] = ZeroOrOne(image.firstTexel[3]);
        break;
    case TexelLayout::GreyAlpha:
        f.internalFormat = GL_RG8;
        f.format = GL_RG;
        f.swizzle[0] = f.swizzle[1] = f.swizzle[2] = GL_RED;
        f.swizzle[3] = GL_GREEN;
        break;
    case TexelLayout::Rgba: break;
    }
    return f;
}

bool SwizzleSupported() { return GLEW_VERSION_3_3 || GLEW_ARB_texture_swizzle; }

}  // namespace

// The upload itself; the picture is reported instead when it has no pixels or no texture can hold it.
bool UploadDecoded(const std::string& path, const DecodedImage& image, unsigned int& texture)
{
    const auto reservation = reservedTextures.find(texture);
    const bool reserved = reservation != reservedTextures.end();
    const MostMinified mostMinified = reserved ? reservation->second : MostMinified{};
    if (reserved)
        reservedTextures.erase(reservation);
    if (!image.ok()) {
        Log::Error("Error: %s\n", image.error.c_str());
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest > 0 && (image.width > largest || image.height > largest)) {
        Log::Error("Error: %s: %d x %d pixels is larger than the largest texture here, %d x %d\n", path.c_str(),
                   image.width, image.height, largest, largest);
        return false;
    }
    PixelBuffer unpacked(nullptr, PixelRelease{0});
    const unsigned char* texels = image.pixels.get();
    TexelFormat format;
    if (image.layout != TexelLayout::Rgba && SwizzleSupported()) {
        format = FormatOf(image);
    } else if (image.layout != TexelLayout::Rgba) {
        // Without a swizzle a packed picture goes up as RGBA again.
        unpacked = UnpackedTexels(image);
        texels = unpacked.get();
        if (!texels) {
            Log::Error("Error: %s: not enough memory for %d x %d pixels\n", path.c_str(), image.width, image.height);
            return false;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    if (!reserved)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are packed; the GUI library's uploads may have left other unpacking settings behind.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (SwizzleSupported())
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, image.width, image.height, 0, format.format, GL_UNSIGNED_BYTE,
                 texels);
    // Mip levels come when the picture is first drawn smaller than its texels (MipmapIfMinified).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TextureRecord& record = textureRecords[texture];
    record = TextureRecord{image.width, image.height, false};
    // A reserved texture's first picture changes no frame already shown: every quad drawn with it
    // had it uploaded first.
    if (!reserved)
        ++textureChanges;
    SetTextureOpacity(texture, image.opaque, image.clear);
    SetTextureCells(texture, image.width, image.height, image.cells);
    // Drawn minified before its picture came: its mip levels come with it, before that quad is drawn.
    if (reserved && Minified(record, mostMinified.texCoordArea, mostMinified.pixels))
        GenerateMipmaps(texture, record);
    return true;
}

unsigned int ReserveTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture != 0)
        reservedTextures[texture] = MostMinified{};
    return texture;
}

void ForgetReservation(unsigned int texture) { reservedTextures.erase(texture); }

void SetTextureMipmaps(bool sampled)
{
    mipmapsSampled = sampled;
    ++textureChanges;
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (const auto& [texture, record] : textureRecords)
        if (record.mipmapped && glIsTexture(texture)) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter());
        }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void MipmapIfMinified(unsigned int texture, const Matrix3& modelToWorld, const float* texCoords)
{
    const auto found = textureRecords.find(texture);
    const auto reservation = found == textureRecords.end() ? reservedTextures.find(texture) : reservedTextures.end();
    if ((found == textureRecords.end() && reservation == reservedTextures.end()) ||
        (found != textureRecords.end() && found->second.mipmapped))
        return;
    const Matrix3 toNdc = renderer.worldToNdc * modelToWorld;
    // The quad spans 2 x 2 model units; device units are half the viewport's pixels.
    const float pixels = std::fabs(toNdc.m[0][0] * toNdc.m[1][1] - toNdc.m[0][1] * toNdc.m[1][0]) *
                         static_cast<float>(renderer.viewportWidth) * static_cast<float>(renderer.viewportHeight);
    const float texCoordArea = std::fabs((texCoords[2] - texCoords[0]) * (texCoords[5] - texCoords[3]));
    if (reservation != reservedTextures.end()) {
        MostMinified& most = reservation->second;
        if (texCoordArea * most.pixels > most.texCoordArea * pixels)
            most = MostMinified{texCoordArea, pixels};
        return;
    }
    if (Minified(found->second, texCoordArea, pixels)) {
        GenerateMipmaps(texture, found->second);
        ++textureChanges;
    }
}

bool TextureMipmapsSampled() { return mipmapsSampled; }

void SetTexelPacking(bool packed) { texelsPacked = packed; }
bool TexelPacking() { return texelsPacked; }

unsigned int TextureChanges() { return textureChanges; }

namespace {

std::unordered_map<GLuint, TextureInfo> textureInfo;

}  // namespace

const TextureInfo& TextureInfoOf(unsigned int texture)
{
    static const TextureInfo unknown;
    const auto known = textureInfo.find(texture);
    return known != textureInfo.end() ? known->second : unknown;
}

void SetTextureOpacity(unsigned int texture, bool opaque, bool clear)
{
    TextureInfo& info = textureInfo[texture];
    info.opacity = opaque ? Opacity::Opaque : clear ? Opacity::Clear : Opacity::Translucent;
    info.cells = CellSums{};
}

void SetTextureCells(unsigned int texture, int width, int height, const AlphaCells& cells)
{
    CellSums& sums = textureInfo[texture].cells;
    sums = CellSums{};
    if (cells.empty() || cells.kinds.size() != static_cast<size_t>(cells.columns) * cells.rows || cells.cellSize <= 0 ||
        (cells.columns - 1) * cells.cellSize >= width || cells.columns * cells.cellSize < width ||
        (cells.rows - 1) * cells.cellSize >= height || cells.rows * cells.cellSize < height)
        return;
    sums.width = width;
    sums.height = height;
    sums.cellSize = cells.cellSize;
    sums.columns = cells.columns;
    sums.rows = cells.rows;
    const size_t stride = static_cast<size_t>(cells.columns) + 1;
    sums.opaque.assign(stride * (cells.rows + 1), 0);
    sums.clear.assign(stride * (cells.rows + 1), 0);
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.columns; ++c) {
            const unsigned char kind = cells.kinds[static_cast<size_t>(r) * cells.columns + c];
            const size_t at = (r + 1) * stride + c + 1;
            sums.opaque[at] = sums.opaque[at - 1] + sums.opaque[at - stride] - sums.opaque[at - stride - 1] +
                              (kind == AlphaCells::Opaque ? 1 : 0);
            sums.clear[at] = sums.clear[at - 1] + sums.clear[at - stride] - sums.clear[at - stride - 1] +
                             (kind == AlphaCells::Clear ? 1 : 0);
        }
}
