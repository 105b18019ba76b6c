#pragma once

#include "framework/Math.h"
#include "objects/GameObject.h"

// Quads gathered in draw order during the object pass and drawn with one call per run of quads that
// share a texture. Outside the pass (the loading screen, a lone particle) quads draw at once, one call
// each, with the sprite program; that path is also the reference the batched picture must match.

// Off: every quad is its own draw call, as outside the pass. On by default.
void SetSpriteBatching(bool enabled);
// Off: the batch draws every quad it is given, even those CulledSpriteQuads counts (for measuring
// what leaving them out saves). On by default.
void SetSpriteCulling(bool enabled);

// Starts gathering (when batching is on and its program could be built); the texture bound on unit 0
// is what a quad with a texture id that stands for nothing draws with.
void BeginSpriteBatch();
// Draws what has been gathered so far; anything that draws with another program in between (debug
// lines, the editor window) calls this first so the order on screen stays the order of the calls.
void FlushSpriteBatch();
// Draws the rest and leaves the GL state as drawing quad by quad would have: sprite program in use,
// blending off, the last texture bound on unit 0, the shared quad's vertex array bound.
void EndSpriteBatch();
bool SpriteBatchGathering();

// The texture later quads draw with while gathering, in place of binding it.
void SetBatchTexture(unsigned int texture);
// One quad of the shared -1..1 square taken to the world by modelToWorld, tinted, with six texture
// coordinates in the quad's vertex order.
void AddBatchQuad(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords);

// Draw calls issued by the pass since the last BeginSpriteBatch (quad by quad, each quad counts one).
int SpriteDrawCalls();
// Quads drawn in the opaque pass since the last BeginSpriteBatch: opaque pictures with a tint of alpha
// 1 or more, drawn nearest first with the depth test so that what they cover is never shaded.
int OpaqueSpriteQuads();
// Quads the pass left out since the last BeginSpriteBatch, none of which would change a pixel: wholly
// off the screen, of a wholly clear picture, or gathered before an opaque quad (opaque picture,
// alpha 1 or more) that covers the whole screen.
int CulledSpriteQuads();
// What the texture's picture was found to be while decoding: every texel of alpha 1 (opaque), every
// texel of alpha 0 (clear), or neither. Textures never described count as neither.
void SetTextureOpacity(unsigned int texture, bool opaque, bool clear);
// Whether the quad, drawn now, would replace every pixel of the screen (an opaque picture at alpha 1 or
// more over all of it), so that nothing drawn before it shows; always false while culling is off.
bool HidesEverythingBelow(unsigned int texture, const Matrix3& modelToWorld, const Rgba& color);
// Counts one draw of the quad-by-quad path.
void CountSpriteDrawCall();

// Forgets the batch program and buffers without touching GL (the context they lived in is gone or
// the sprite program was rebuilt); they are made again on the next use.
void ForgetSpriteBatch();
