#pragma once

#include <string>

#include "framework/Math.h"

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
