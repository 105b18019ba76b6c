#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Math.h"

struct AlphaCells;
struct DecodedImage;

// The quad's default texture coordinates: the whole image, upright.
extern const float kQuadTexCoords[12];

// Uploads a decoded picture into a new texture, or into the texture if it was reserved for it,
// described for MipmapIfMinified; false (the reason printed) when it has no pixels or no texture here
// can hold it.
bool UploadDecoded(const std::string& path, const DecodedImage& image, unsigned int& texture);
// A texture name made before its picture, so that quads can be gathered with it; sampled before the
// upload it reads as no texture does. MipmapIfMinified remembers how small it is drawn meanwhile.
unsigned int ReserveTexture();
// The name stays made but no picture will come for it.
void ForgetReservation(unsigned int texture);
// A picture drawn smaller than its texels gets mip levels the first time it is (MipmapIfMinified);
// on (the default), such pictures are sampled from them (trilinear), off from the full-size level
// alone (bilinear), for comparing the two. Applies to the textures already mipmapped and to later ones.
void SetTextureMipmaps(bool sampled);
bool TextureMipmapsSampled();
// Called before each quad is drawn with the texture: the first time a quad of it would cover fewer
// pixels than half its texels, the texture gets its mip levels. Pictures drawn at their size or
// larger keep the full-size level alone, where mip levels would cost memory and sampling time for
// nothing. Textures not uploaded from a picture are left as they are.
void MipmapIfMinified(unsigned int texture, const Matrix3& modelToWorld, const float* texCoords);
// On (the default), start-up keeps each picture in the smallest texture format that gives back every
// sampled value exactly (PackTexels); off, every picture goes up as RGBA, for comparing the two.
// Applies to the pictures decoded after it.
void SetTexelPacking(bool packed);
bool TexelPacking();
// Counts every change to what a texture samples (an upload, mip levels made, the mip switch), so that a
// kept picture can tell it may be stale.
unsigned int TextureChanges();

// Whether every texel of each uploaded texture has alpha 1, as its decoder found. Drawn with a tint of
// alpha 1 such a texture replaces what is below it exactly, so nothing drawn earlier under it shows.
// A wholly clear texture (alpha 0 everywhere) changes no pixel, blended as the pass draws it.
enum class Opacity { Translucent, Opaque, Clear };

// A translucent picture's coarse cells (AlphaCells), as running sums over the grid so that a block of
// cells can be asked at once whether it is all opaque or all clear.
struct CellSums {
    int width = 0, height = 0;  // texels
    int cellSize = 0, columns = 0, rows = 0;
    std::vector<uint32_t> opaque, clear;  // (columns + 1) x (rows + 1): cells above and left of each corner

    bool empty() const { return cellSize == 0; }
    // Cells [c0, c1] x [r0, r1], both ends included.
    uint32_t Count(const std::vector<uint32_t>& sums, int c0, int c1, int r0, int r1) const
    {
        const auto at = [&](int c, int r) { return sums[static_cast<size_t>(r) * (columns + 1) + c]; };
        return at(c1 + 1, r1 + 1) - at(c0, r1 + 1) - at(c1 + 1, r0) + at(c0, r0);
    }
};

struct TextureInfo {
    Opacity opacity = Opacity::Translucent;
    CellSums cells;
};
// What was learnt of the texture's picture; a texture never described is translucent, without cells.
const TextureInfo& TextureInfoOf(unsigned int texture);
// What the texture's picture was found to be while decoding: every texel of alpha 1 (opaque), every
// texel of alpha 0 (clear), or neither. Textures never described count as neither. Forgets its cells.
void SetTextureOpacity(unsigned int texture, bool opaque, bool clear);
// The same per cell of a w x h picture (after SetTextureOpacity); cells that do not fit the picture
// are ignored.
void SetTextureCells(unsigned int texture, int width, int height, const AlphaCells& cells);
