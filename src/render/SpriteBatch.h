#pragma once

#include "framework/Math.h"
#include "objects/GameObject.h"

struct AlphaCells;

// Quads gathered in draw order during the object pass and drawn with one call per run of quads that
// share a texture. Outside the pass (the loading screen, a lone particle) quads draw at once, one call
// each, with the sprite program; that path is also the reference the batched picture must match.

// Off: every quad is its own draw call, as outside the pass. On by default.
void SetSpriteBatching(bool enabled);
// Off: the batch draws every quad it is given, even those CulledSpriteQuads counts (for measuring
// what leaving them out saves). On by default.
void SetSpriteCulling(bool enabled);

// Off: every quad is drawn whole, none in pieces, and no quad hides the quads under it (for measuring
// what that saves). On by default.
void SetSpriteFillSaving(bool enabled);

// Starts gathering (when batching is on and its program could be built); the texture bound on unit 0
// is what a quad with a texture id that stands for nothing draws with.
void BeginSpriteBatch();
// Draws what has been gathered so far; anything that draws with another program in between (debug
// lines, the editor window) calls this first so the order on screen stays the order of the calls.
void FlushSpriteBatch();
// Draws the rest and leaves the GL state as drawing quad by quad would have: sprite program in use,
// blending off, the last texture bound on unit 0, the shared quad's vertex array bound.
void EndSpriteBatch();
// Counts changes of the batching, culling and fill-saving switches (a frame drawn another way is
// drawn whole, even where it shows what the screen holds).
unsigned int SpriteSwitchChanges();
bool SpriteBatchGathering();

// The texture later quads draw with while gathering, in place of binding it.
void SetBatchTexture(unsigned int texture);
// One quad of the shared -1..1 square taken to the world by modelToWorld, tinted, with six texture
// coordinates in the quad's vertex order.
void AddBatchQuad(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords);

// Draw calls issued by the pass since the last BeginSpriteBatch (quad by quad, each quad counts one).
int SpriteDrawCalls();
// Quads drawn without blending since the last BeginSpriteBatch: opaque pictures with a tint of alpha 1
// or more, and split quads with pieces that read opaque texels alone. Each replaces what it covers, and
// the pixels an unturned one surely covers are not drawn for any quad gathered before it.
int OpaqueSpriteQuads();
// Quads the pass left out since the last BeginSpriteBatch, none of which would change a pixel: wholly
// off the screen, of a wholly clear picture, or gathered before an opaque quad (opaque picture,
// alpha 1 or more) that covers the whole screen.
int CulledSpriteQuads();
// Quads left out since the last BeginSpriteBatch because unturned opaque quads gathered after them
// cover every pixel they would draw (quads they cover in part are drawn in the rest alone).
int HiddenSpriteQuads();
// Quads drawn as pieces since the last BeginSpriteBatch: large unturned quads of a picture with wholly
// clear or wholly opaque cells, whose pixels that read only clear texels are left out and those that
// read only opaque ones draw without blending (at a tint of alpha 1), to the same picture.
int SplitSpriteQuads();
// Whether the quad, drawn now, would replace every pixel of the screen (an opaque picture at alpha 1 or
// more over all of it), so that nothing drawn before it shows; always false while culling is off.
bool HidesEverythingBelow(unsigned int texture, const Matrix3& modelToWorld, const Rgba& color);
// Counts one draw of the quad-by-quad path.
void CountSpriteDrawCall();

// Forgets the batch program and buffers without touching GL (the context they lived in is gone or
// the sprite program was rebuilt); they are made again on the next use.
void ForgetSpriteBatch();
