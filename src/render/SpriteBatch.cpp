#include "render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include <GL/glew.h>

#include "framework/Log.h"
#include "framework/Renderer.h"
#include "render/ImageDecode.h"
#include "render/Shaders.h"
#include "render/TextureList.h"
#include "render/Textures.h"

namespace {

// The quad's corners in its vertex order, as the shared quad buffer holds them.
const float kCorners[12] = {-1, 1, 1, 1, 1, -1, 1, -1, -1, -1, -1, 1};

// The sprite program's sums with the model matrix carried per vertex instead of per draw: the same
// products in the same order, so every corner lands on exactly the pixel it lands on drawn alone.
const char* const kBatchVertexSource = "#version 330 core\n"
                                       "layout(location = 0) in vec2 position;\n"
                                       "layout(location = 1) in vec2 texCoord;\n"
                                       "layout(location = 2) in vec3 modelColumn0;\n"
                                       "layout(location = 3) in vec3 modelColumn1;\n"
                                       "layout(location = 4) in vec3 modelColumn2;\n"
                                       "layout(location = 5) in vec4 color;\n"
                                       "uniform mat3 WorldToNDC;\n"
                                       "out vec2 uv;\n"
                                       "out vec4 tint;\n"
                                       "void main()\n"
                                       "{\n"
                                       "    mat3 ModelToWorld = mat3(modelColumn0, modelColumn1, modelColumn2);\n"
                                       "    vec3 ndc = WorldToNDC * ModelToWorld * vec3(position, 1.0);\n"
                                       "    gl_Position = vec4(ndc.xy, 0.0, 1.0);\n"
                                       "    uv = texCoord;\n"
                                       "    tint = color;\n"
                                       "}\n";
// The tint is interpolated between the quad's equal corner values, which gives that value exactly; a
// flat input would keep the rasteriser from its faster interpolation.
const char* const kBatchFragmentSource = "#version 330 core\n"
                                         "in vec2 uv;\n"
                                         "in vec4 tint;\n"
                                         "uniform sampler2D sampler;\n"
                                         "out vec4 fragColor;\n"
                                         "void main() { fragColor = texture(sampler, uv) * tint; }\n";

struct BatchVertex {
    float position[2];
    float texCoord[2];
    float modelColumns[3][3];
    float color[4];
};

// Window pixels, from (x0, y0) up to but not including (x1, y1): GL's scissor box.
struct PixelRect {
    int x0, y0, x1, y1;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b)
{
    return PixelRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A quad, or one piece of a split quad, in the order gathered.
struct Item {
    GLuint texture;
    bool opaque;      // replaces every pixel it draws: drawn without blending, to the same value
    GLint first;      // the first of its quad's six vertices
    bool piece;       // drawn inside rect alone (the scissor box)
    PixelRect rect;   // a piece's pixels; a whole quad's bounds, which it draws nowhere outside
    PixelRect cover;  // pixels it surely replaces (opaque items); empty for none
};

// Consecutive whole quads with one texture and one opacity, their vertices side by side: one draw call.
// A piece, or what a later opaque quad leaves of a quad, draws in a rectangle of its own.
struct Run {
    GLuint texture;
    bool opaque;
    GLint first;
    GLsizei count;
    bool scissored;
    PixelRect rect;
};

struct SpriteBatch {
    bool enabled = true;
    bool culling = true;
    bool fillSaving = true;  // pieces and covers
    bool tried = false;      // program built (or failed) for the current context
    GLuint program = 0;
    GLint worldToNdcLocation = -1;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    bool gathering = false;
    bool drewAny = false;
    GLuint currentTexture = 0;          // what the next quad draws with
    GLuint boundTexture = 0;            // what unit 0 holds now
    std::vector<BatchVertex> vertices;  // reused from frame to frame
    std::vector<Item> items;            // this flush's, in order
    std::vector<Run> runs;
    std::vector<GLuint> runTextures;  // reused: what a flush draws with
    int drawCalls = 0;
    int opaqueQuads = 0;  // drawn without blending this frame
    int culledQuads = 0;  // left out this frame: off screen, clear, or under a later quad over the screen
    int hiddenQuads = 0;  // left out this frame: wholly under later opaque quads
    int splitQuads = 0;   // drawn as pieces this frame
    GLint viewport[4] = {0, 0, 0, 0};
    // Rows as the viewport's sums give them, bottom up, whatever the framebuffer: drawn upside down (clip
    // origin upper left, as the kept frame is), row y of those sums is framebuffer row flipRows - 1 - y.
    bool flipped = false;
    int flipRows = 0;
    // The scissor box in force when the batch began (a frame drawn again in part), which every draw of
    // the pass stays inside and which is left in force after it; clip is that box (upright) within the
    // viewport, or the viewport alone.
    bool outerScissor = false;
    GLint outerBox[4] = {0, 0, 0, 0};
    PixelRect clip{0, 0, 0, 0};
    bool scissoring = false;  // the scissor test is on
    bool boxIsOuter = false;  // the scissor box set is outerBox
    // The vertex stream: storage made once and grown, written in turn through unsynchronised maps, each
    // flush's span fenced so that a span is written again only once the draws that read it are done.
    GLsizeiptr streamCapacity = 0;
    GLsizeiptr streamOffset = 0;
    struct Span {
        GLsizeiptr begin, end;
        GLsync fence;
    };
    std::deque<Span> streamSpans;
};
SpriteBatch batch;
// Changes of the switches below, which change how a frame is drawn though not what it shows.
unsigned int switchChanges = 0;

// Where a quad lands in normalised device coordinates: the model square's centre and its two edge
// vectors, an affine map (the camera has no perspective).
struct NdcQuad {
    float a, b, c, d;  // model x and y axes: (a, c) and (b, d)
    float x, y;        // centre
};

NdcQuad ToNdc(const Matrix3& modelToWorld)
{
    const Matrix3 m = renderer.worldToNdc * modelToWorld;
    return NdcQuad{m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[0][2], m.m[1][2]};
}

// The margin the two tests below keep, in device units, so that rounding never tips a quad that
// touches the screen's edge over to the wrong side.
constexpr float kNdcMargin = 1.0e-3f;

// Wholly beyond one side of the screen: no pixel centre of it lies inside, so drawing it changes nothing.
bool OffScreen(const NdcQuad& q)
{
    const float halfX = std::fabs(q.a) + std::fabs(q.b);
    const float halfY = std::fabs(q.c) + std::fabs(q.d);
    const float limit = 1.0f + kNdcMargin;
    return q.x - halfX > limit || q.x + halfX < -limit || q.y - halfY > limit || q.y + halfY < -limit;
}

// Covers all four corners of the screen, so every pixel centre (the quad is convex).
bool CoversScreen(const NdcQuad& q)
{
    const float det = q.a * q.d - q.b * q.c;
    if (std::fabs(det) < 1.0e-12f)
        return false;
    const float limit = 1.0f - kNdcMargin;
    for (const float px : {-1.0f, 1.0f})
        for (const float py : {-1.0f, 1.0f}) {
            const float dx = px - q.x, dy = py - q.y;
            const float u = (q.d * dx - q.b * dy) / det;
            const float v = (-q.c * dx + q.a * dy) / det;
            if (std::fabs(u) > limit || std::fabs(v) > limit)
                return false;
        }
    return true;
}

// Quads smaller than this many pixels on screen are drawn whole: their pieces would save less than
// the draw calls cost.
constexpr int kSplitLeastPixels = 128 * 128;
// A quad that would need more pieces than this is drawn whole.
constexpr size_t kMostPieces = 64;
// Texels per pixel at or below which a picture is surely magnified, sampled from its full-size level
// alone (bilinear: the 2 x 2 texels about the sample point).
constexpr double kSurelyMagnified = 0.75;
// Pieces are at least this many pixels across (but at a quad's edge): below it, the draw calls would
// cost more than the pixels they save.
constexpr int kLeastBand = 32;

// How far (in full-size texels) from a pixel's sample point the texels that filtering reads can lie:
// a texel and a half for bilinear sampling, with rounding to spare; minified, a trilinear sample reads
// two mip levels whose texels each stand for 2^level full-size ones, and a level more is allowed
// for the driver's estimate of the level.
double FootprintTexels(double texelsPerPixel)
{
    if (texelsPerPixel <= kSurelyMagnified)
        return 2.0;
    const int level = std::max(1, static_cast<int>(std::floor(std::log2(texelsPerPixel))) + 2);
    return 3.0 * std::ldexp(1.0, level) + 1.0;
}

// Pixels along one axis that read the same cells: [p0, p1) read cells [c0, c1]; c0 < 0 where the
// texels read reach past the picture's edge (where wrapping would read the far side).
struct Band {
    int p0, p1;
    int c0, c1;
};

// Along one axis: pixel p's sample point p + 0.5 lies at texel texelAt + texelPerPixel x (p + 0.5).
void FindBands(int p0, int p1, double texelAt, double texelPerPixel, double footprint, int texels, int cellSize,
               int cells, std::vector<Band>& out)
{
    out.clear();
    for (int p = p0; p < p1; ++p) {
        const double t = texelAt + texelPerPixel * (p + 0.5);
        const double lo = t - footprint, hi = t + footprint;
        int c0 = -1, c1 = -1;
        if (lo >= 0.0 && hi <= texels) {
            c0 = std::min(cells - 1, static_cast<int>(lo / cellSize));
            c1 = std::min(cells - 1, static_cast<int>(hi / cellSize));
        }
        if (!out.empty() && out.back().c0 == c0 && out.back().c1 == c1)
            out.back().p1 = p + 1;
        else
            out.push_back(Band{p, p + 1, c0, c1});
    }
    // Bands narrower than kLeastBand join their neighbour, reading the cells of both: fewer pieces, each
    // left out or drawn opaque only where the wider band allows.
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (kept > 0 && out[kept - 1].p1 - out[kept - 1].p0 < kLeastBand) {
            Band& last = out[kept - 1];
            last.p1 = out[i].p1;
            if (last.c0 < 0 || out[i].c0 < 0) {
                last.c0 = last.c1 = -1;
            } else {
                last.c0 = std::min(last.c0, out[i].c0);
                last.c1 = std::max(last.c1, out[i].c1);
            }
        } else {
            out[kept++] = out[i];
        }
    }
    out.resize(kept);
}

enum class PieceKind { Skip, Opaque, Blend };

struct Piece {
    PixelRect rect;
    PieceKind kind;
};

// Where an unturned quad of a translucent picture can be drawn in parts, the pixels it covers as
// rectangles: those whose sample reads only clear texels are left out, those that read only opaque
// ones (at a tint of alpha 1) draw without blending and hide what lies under them, the rest are
// blended. Every pixel keeps exactly the value the whole quad gives it: each piece is the same quad, cut
// by the scissor box. False where the quad is to be drawn whole (turned, too small, texture coordinates
// not a rectangle, or no saving).
bool SplitQuad(const SpriteBatch& b, const NdcQuad& q, const float* tc, const CellSums& cells, bool opaqueAllowed,
               std::vector<Piece>& pieces)
{
    pieces.clear();
    if (cells.empty() || q.b != 0.0f || q.c != 0.0f || q.a == 0.0f || q.d == 0.0f)
        return false;
    // Corners in the quad's vertex order: (-1, 1), (1, 1), (1, -1), (1, -1), (-1, -1), (-1, 1).
    const bool rectangle = tc[8] == tc[0] && tc[4] == tc[2] && tc[3] == tc[1] && tc[9] == tc[5] && tc[6] == tc[4] &&
                           tc[7] == tc[5] && tc[10] == tc[0] && tc[11] == tc[1];
    if (!rectangle)
        return false;
    const double vx = b.viewport[0], vy = b.viewport[1], vw = b.viewport[2], vh = b.viewport[3];
    // Window x of model x = -1 and 1, window y of model y = 1 and -1 (GL's window y runs up).
    const double xLeft = vx + (q.x - q.a + 1.0) * vw / 2.0, xRight = vx + (q.x + q.a + 1.0) * vw / 2.0;
    const double yTop = vy + (q.y + q.d + 1.0) * vh / 2.0, yBottom = vy + (q.y - q.d + 1.0) * vh / 2.0;
    const int px0 = std::max(b.viewport[0], static_cast<int>(std::floor(std::min(xLeft, xRight))));
    const int px1 = std::min(b.viewport[0] + b.viewport[2], static_cast<int>(std::ceil(std::max(xLeft, xRight))));
    const int py0 = std::max(b.viewport[1], static_cast<int>(std::floor(std::min(yTop, yBottom))));
    const int py1 = std::min(b.viewport[1] + b.viewport[3], static_cast<int>(std::ceil(std::max(yTop, yBottom))));
    if (px1 <= px0 || py1 <= py0 || static_cast<double>(px1 - px0) * (py1 - py0) < kSplitLeastPixels)
        return false;
    // Texels per window pixel along each axis, and the texel at window coordinate 0.
    const double sPerPixel = (static_cast<double>(tc[2]) - tc[0]) * cells.width / (xRight - xLeft);
    const double tPerPixel = (static_cast<double>(tc[5]) - tc[1]) * cells.height / (yBottom - yTop);
    const double sAt = static_cast<double>(tc[0]) * cells.width - sPerPixel * xLeft;
    const double tAt = static_cast<double>(tc[1]) * cells.height - tPerPixel * yTop;
    const double footprint = FootprintTexels(std::max(std::fabs(sPerPixel), std::fabs(tPerPixel)));

    static std::vector<Band> columns, rows;
    FindBands(px0, px1, sAt, sPerPixel, footprint, cells.width, cells.cellSize, cells.columns, columns);
    FindBands(py0, py1, tAt, tPerPixel, footprint, cells.height, cells.cellSize, cells.rows, rows);

    // Row by row, runs of one kind; a run that repeats the one just above it grows that piece instead.
    static std::vector<size_t> above, here;
    above.clear();
    bool saving = false;
    for (const Band& row : rows) {
        here.clear();
        size_t column = 0;
        while (column < columns.size()) {
            const auto kindOf = [&](const Band& c) {
                if (row.c0 < 0 || c.c0 < 0)
                    return PieceKind::Blend;
                const uint32_t area = static_cast<uint32_t>((c.c1 - c.c0 + 1) * (row.c1 - row.c0 + 1));
                if (cells.Count(cells.clear, c.c0, c.c1, row.c0, row.c1) == area)
                    return PieceKind::Skip;
                if (opaqueAllowed && cells.Count(cells.opaque, c.c0, c.c1, row.c0, row.c1) == area)
                    return PieceKind::Opaque;
                return PieceKind::Blend;
            };
            const PieceKind kind = kindOf(columns[column]);
            const int x0 = columns[column].p0;
            while (column < columns.size() && kindOf(columns[column]) == kind)
                ++column;
            const int x1 = columns[column - 1].p1;
            if (kind == PieceKind::Skip) {
                saving = true;
                continue;
            }
            saving = saving || kind == PieceKind::Opaque;
            const auto same = std::find_if(above.begin(), above.end(), [&](size_t i) {
                const Piece& p = pieces[i];
                return p.kind == kind && p.rect.x0 == x0 && p.rect.x1 == x1 && p.rect.y1 == row.p0;
            });
            if (same != above.end()) {
                pieces[*same].rect.y1 = row.p1;
                here.push_back(*same);
            } else {
                pieces.push_back(Piece{PixelRect{x0, row.p0, x1, row.p1}, kind});
                here.push_back(pieces.size() - 1);
                if (pieces.size() > kMostPieces)
                    return false;
            }
        }
        std::swap(above, here);
    }
    return saving;
}

// The stream's least size in vertices; it grows to twice the largest flush it has met.
constexpr GLsizeiptr kStreamMinVertices = 4096;

void ReleaseStreamSpans(SpriteBatch& b)
{
    if (glDeleteSync == nullptr) {
        b.streamSpans.clear();
        return;
    }
    for (const SpriteBatch::Span& span : b.streamSpans)
        glDeleteSync(span.fence);
    b.streamSpans.clear();
}

// Writes the gathered vertices into the stream (bound to GL_ARRAY_BUFFER) and returns the index of
// the first. Fresh storage only when the stream must grow; otherwise the next free span, waiting
// first for the draws that still read an older one there (rare: a span comes round again only after
// the stream's whole length has been written since).
GLint StreamVertices(SpriteBatch& b)
{
    const GLsizeiptr count = static_cast<GLsizeiptr>(b.vertices.size());
    if (count > b.streamCapacity) {
        GLsizeiptr capacity = std::max(kStreamMinVertices, b.streamCapacity);
        while (capacity < 2 * count)
            capacity *= 2;
        ReleaseStreamSpans(b);
        // Draws still queued on the old storage keep it until they are done.
        glBufferData(GL_ARRAY_BUFFER, capacity * static_cast<GLsizeiptr>(sizeof(BatchVertex)), nullptr, GL_STREAM_DRAW);
        b.streamCapacity = capacity;
        b.streamOffset = 0;
    }
    // Without fences (a driver below GL 3.2 and without ARB_sync) there is no knowing when a span is
    // free again: fresh storage of the same size each time instead, which drivers recycle.
    const bool fenced = glFenceSync != nullptr && glClientWaitSync != nullptr && glDeleteSync != nullptr;
    if (!fenced) {
        glBufferData(GL_ARRAY_BUFFER, b.streamCapacity * static_cast<GLsizeiptr>(sizeof(BatchVertex)), nullptr,
                     GL_STREAM_DRAW);
        b.streamOffset = 0;
    }
    if (b.streamOffset + count > b.streamCapacity)
        b.streamOffset = 0;
    const GLsizeiptr begin = b.streamOffset, end = begin + count;
    while (!b.streamSpans.empty() && b.streamSpans.front().begin < end && b.streamSpans.front().end > begin) {
        glClientWaitSync(b.streamSpans.front().fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(b.streamSpans.front().fence);
        b.streamSpans.pop_front();
    }
    const GLintptr offset = begin * static_cast<GLintptr>(sizeof(BatchVertex));
    const GLsizeiptr bytes = count * static_cast<GLsizeiptr>(sizeof(BatchVertex));
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (mapped) {
        std::memcpy(mapped, b.vertices.data(), static_cast<size_t>(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, b.vertices.data());
    }
    b.streamOffset = end;
    return static_cast<GLint>(begin);
}

// Marks the span just drawn from, once its draws have been issued.
void FenceStreamSpan(SpriteBatch& b, GLint base)
{
    if (glFenceSync == nullptr)
        return;
    const GLsizeiptr begin = base;
    const GLsizeiptr end = begin + static_cast<GLsizeiptr>(b.vertices.size());
    b.streamSpans.push_back(SpriteBatch::Span{begin, end, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)});
}

// Upright rows to the framebuffer's, and back.
PixelRect FlipRows(const SpriteBatch& b, const PixelRect& r)
{
    return b.flipped ? PixelRect{r.x0, b.flipRows - r.y1, r.x1, b.flipRows - r.y0} : r;
}

void DrawRun(const Run& run, GLint base)
{
    SpriteBatch& b = batch;
    // A run's own rectangle lies inside clip; a whole run is kept inside the box in force around the pass.
    const bool scissored = run.scissored || b.outerScissor;
    if (scissored != b.scissoring) {
        if (scissored)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
        b.scissoring = scissored;
    }
    if (run.scissored) {
        const PixelRect box = FlipRows(b, run.rect);
        glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        b.boxIsOuter = false;
    } else if (b.outerScissor && !b.boxIsOuter) {
        glScissor(b.outerBox[0], b.outerBox[1], b.outerBox[2], b.outerBox[3]);
        b.boxIsOuter = true;
    }
    if (run.texture != b.boundTexture) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        b.boundTexture = run.texture;
    }
    glDrawArrays(GL_TRIANGLES, base + run.first, run.count);
    ++b.drawCalls;
}

void SetAttribute(GLuint location, GLint size, size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offset));
}

// Built on first use in each context; when it cannot be built the pass draws quad by quad.
bool PrepareBatch()
{
    SpriteBatch& b = batch;
    if (b.tried)
        return b.program != 0;
    b.tried = true;
    b.program = LinkStages(CompileSourceStage(GL_VERTEX_SHADER, kBatchVertexSource),
                           CompileSourceStage(GL_FRAGMENT_SHADER, kBatchFragmentSource), nullptr);
    if (b.program == 0) {
        Log::Error("Sprite batch program did not link; sprites are drawn one at a time\n");
        return false;
    }
    b.worldToNdcLocation = glGetUniformLocation(b.program, "WorldToNDC");
    glUseProgram(b.program);
    glUniform1i(glGetUniformLocation(b.program, "sampler"), 0);

    glGenVertexArrays(1, &b.vertexArray);
    glGenBuffers(1, &b.buffer);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    SetAttribute(0, 2, offsetof(BatchVertex, position));
    SetAttribute(1, 2, offsetof(BatchVertex, texCoord));
    for (GLuint column = 0; column < 3; ++column)
        SetAttribute(2 + column, 3, offsetof(BatchVertex, modelColumns) + column * 3 * sizeof(float));
    SetAttribute(5, 4, offsetof(BatchVertex, color));
    glBindVertexArray(renderer.quadVertexArray);
    return true;
}

}  // namespace

void SetSpriteBatching(bool enabled)
{
    if (!enabled && batch.gathering)
        EndSpriteBatch();
    // The next frame is drawn the new way, whole, even where its picture is the one on the screen.
    if (enabled != batch.enabled)
        ++switchChanges;
    batch.enabled = enabled;
}

void SetSpriteCulling(bool enabled)
{
    if (enabled != batch.culling)
        ++switchChanges;
    batch.culling = enabled;
}

unsigned int SpriteSwitchChanges() { return switchChanges; }

bool SpriteBatchGathering() { return batch.gathering; }

int SpriteDrawCalls() { return batch.drawCalls; }

int OpaqueSpriteQuads() { return batch.opaqueQuads; }

int CulledSpriteQuads() { return batch.culledQuads; }

int HiddenSpriteQuads() { return batch.hiddenQuads; }

void SetSpriteFillSaving(bool enabled)
{
    if (enabled != batch.fillSaving)
        ++switchChanges;
    batch.fillSaving = enabled;
}

bool HidesEverythingBelow(unsigned int texture, const Matrix3& modelToWorld, const Rgba& color)
{
    if (!batch.culling || color.a < 1.0f || !CoversScreen(ToNdc(modelToWorld)))
        return false;
    // Its picture's opacity decides: a picture still to come is needed now.
    UploadTexturesNow(&texture, 1);
    return TextureInfoOf(texture).opacity == Opacity::Opaque;
}

int SplitSpriteQuads() { return batch.splitQuads; }

void CountSpriteDrawCall() { ++batch.drawCalls; }

void BeginSpriteBatch()
{
    batch.drawCalls = 0;
    batch.drewAny = false;
    batch.opaqueQuads = 0;
    batch.culledQuads = 0;
    batch.hiddenQuads = 0;
    batch.splitQuads = 0;
    batch.vertices.clear();
    batch.items.clear();
    batch.gathering = batch.enabled && renderer.spriteProgram != 0 && PrepareBatch();
    if (!batch.gathering)
        return;
    // A quad whose texture id binds nothing draws with whatever unit 0 holds, as it would alone.
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    batch.boundTexture = static_cast<GLuint>(bound);
    batch.currentTexture = batch.boundTexture;
    SpriteBatch& b = batch;
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    GLint origin = GL_LOWER_LEFT;
    if (glClipControl != nullptr)
        glGetIntegerv(GL_CLIP_ORIGIN, &origin);
    b.flipped = origin == GL_UPPER_LEFT;
    b.flipRows = 2 * b.viewport[1] + b.viewport[3];
    b.clip = PixelRect{b.viewport[0], b.viewport[1], b.viewport[0] + b.viewport[2], b.viewport[1] + b.viewport[3]};
    b.outerScissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (b.outerScissor) {
        glGetIntegerv(GL_SCISSOR_BOX, b.outerBox);
        const PixelRect box{b.outerBox[0], b.outerBox[1], b.outerBox[0] + b.outerBox[2], b.outerBox[1] + b.outerBox[3]};
        b.clip = Intersect(b.clip, FlipRows(b, box));
    }
    b.scissoring = b.outerScissor;
    b.boxIsOuter = true;
}

void SetBatchTexture(unsigned int texture) { batch.currentTexture = texture; }

namespace {

// Rounding to spare, in pixels, where a quad's edge decides which pixels it surely covers.
constexpr double kEdgeMargin = 1.0 / 16.0;
// Opaque quads covering fewer pixels than this cut nothing from the quads under them: the rectangles
// left would cost more to draw than the pixels they save.
constexpr long long kLeastCover = 64 * 64;

// The window pixels the quad may draw (its bounding box), within the viewport and the scissor box.
PixelRect QuadBounds(const SpriteBatch& b, const NdcQuad& q)
{
    const double halfX = std::fabs(q.a) + std::fabs(q.b), halfY = std::fabs(q.c) + std::fabs(q.d);
    const double vw = b.viewport[2] / 2.0, vh = b.viewport[3] / 2.0;
    const PixelRect box{static_cast<int>(std::floor(b.viewport[0] + (q.x - halfX + 1.0) * vw)),
                        static_cast<int>(std::floor(b.viewport[1] + (q.y - halfY + 1.0) * vh)),
                        static_cast<int>(std::ceil(b.viewport[0] + (q.x + halfX + 1.0) * vw)),
                        static_cast<int>(std::ceil(b.viewport[1] + (q.y + halfY + 1.0) * vh))};
    return Intersect(box, b.clip);
}

// The window pixels whose centres lie inside an unturned quad with room to spare, so that the
// rasteriser surely covers them; empty for a turned quad.
PixelRect SurelyCovered(const SpriteBatch& b, const NdcQuad& q)
{
    if (q.b != 0.0f || q.c != 0.0f)
        return PixelRect{0, 0, 0, 0};
    const double vw = b.viewport[2] / 2.0, vh = b.viewport[3] / 2.0;
    const double left = b.viewport[0] + (q.x - std::fabs(q.a) + 1.0) * vw;
    const double right = b.viewport[0] + (q.x + std::fabs(q.a) + 1.0) * vw;
    const double bottom = b.viewport[1] + (q.y - std::fabs(q.d) + 1.0) * vh;
    const double top = b.viewport[1] + (q.y + std::fabs(q.d) + 1.0) * vh;
    // Pixel p's centre p + 0.5 lies strictly between the edges, a margin inside each.
    const PixelRect inside{static_cast<int>(std::floor(left + kEdgeMargin - 0.5)) + 1,
                           static_cast<int>(std::floor(bottom + kEdgeMargin - 0.5)) + 1,
                           static_cast<int>(std::ceil(right - kEdgeMargin - 0.5)),
                           static_cast<int>(std::ceil(top - kEdgeMargin - 0.5))};
    return Intersect(inside, QuadBounds(b, q));
}

void PushQuadVertices(SpriteBatch& b, const Matrix3& modelToWorld, const Rgba& color, const float* texCoords)
{
    for (int corner = 0; corner < 6; ++corner) {
        BatchVertex v;
        v.position[0] = kCorners[corner * 2];
        v.position[1] = kCorners[corner * 2 + 1];
        v.texCoord[0] = texCoords[corner * 2];
        v.texCoord[1] = texCoords[corner * 2 + 1];
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                v.modelColumns[column][row] = modelToWorld.m[row][column];
        v.color[0] = color.r;
        v.color[1] = color.g;
        v.color[2] = color.b;
        v.color[3] = color.a;
        b.vertices.push_back(v);
    }
}

// The quad's pieces, each an item of its own over the quad's one set of vertices.
void AddPieces(SpriteBatch& b, const std::vector<Piece>& pieces, const PixelRect& covered, const Matrix3& modelToWorld,
               const Rgba& color, const float* texCoords)
{
    const GLint first = static_cast<GLint>(b.vertices.size());
    PushQuadVertices(b, modelToWorld, color, texCoords);
    for (const Piece& piece : pieces) {
        // Pixels outside the scissor box in force are not drawn, whatever the piece.
        const PixelRect rect = Intersect(piece.rect, b.clip);
        if (rect.empty())
            continue;
        const bool opaque = piece.kind == PieceKind::Opaque;
        const PixelRect cover = opaque ? Intersect(rect, covered) : PixelRect{0, 0, 0, 0};
        b.items.push_back(Item{b.currentTexture, opaque, first, true, rect, cover});
    }
    ++b.splitQuads;
}

// What is left of the rectangles once the cover is taken out of them, in place.
void Subtract(std::vector<PixelRect>& rects, const PixelRect& cover, std::vector<PixelRect>& scratch)
{
    scratch.clear();
    for (const PixelRect& r : rects) {
        const PixelRect common = Intersect(r, cover);
        if (common.empty()) {
            scratch.push_back(r);
            continue;
        }
        // Below and above the cover across the whole rectangle, then left and right of it beside it.
        const PixelRect parts[4] = {{r.x0, r.y0, r.x1, common.y0},
                                    {r.x0, common.y1, r.x1, r.y1},
                                    {r.x0, common.y0, common.x0, common.y1},
                                    {common.x1, common.y0, r.x1, common.y1}};
        for (const PixelRect& part : parts)
            if (!part.empty())
                scratch.push_back(part);
    }
    rects.swap(scratch);
}

// Runs from the gathered items, latest first: each item loses the pixels that opaque items after it
// surely replace. A whole quad that loses none joins the run before it; what is left of one that loses
// some is drawn rectangle by rectangle; one that loses all is left out. Runs come out in draw order.
void BuildRuns(SpriteBatch& b)
{
    static std::vector<PixelRect> covers, left, scratch;
    covers.clear();
    b.runs.clear();
    for (auto item = b.items.rbegin(); item != b.items.rend(); ++item) {
        left.assign(1, item->rect);
        bool cut = false;
        for (const PixelRect& cover : covers) {
            if (Intersect(item->rect, cover).empty())
                continue;
            Subtract(left, cover, scratch);
            cut = true;
            // Past this many rectangles the rest is drawn as it is, covered pixels and all.
            if (left.empty() || left.size() > kMostPieces)
                break;
        }
        if (left.empty()) {
            if (!item->piece)
                ++b.hiddenQuads;
        } else if (!cut && !item->piece) {
            const Run* next = b.runs.empty() ? nullptr : &b.runs.back();
            const bool joins = next && !next->scissored && next->texture == item->texture &&
                               next->opaque == item->opaque && item->first + 6 == next->first;
            if (joins) {
                b.runs.back().first = item->first;
                b.runs.back().count += 6;
            } else {
                b.runs.push_back(Run{item->texture, item->opaque, item->first, 6, false, item->rect});
            }
        } else {
            for (const PixelRect& rect : left)
                b.runs.push_back(Run{item->texture, item->opaque, item->first, 6, true, rect});
        }
        if (item->cover.area() >= kLeastCover)
            covers.push_back(item->cover);
    }
    std::reverse(b.runs.begin(), b.runs.end());
}

}  // namespace

void AddBatchQuad(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords)
{
    SpriteBatch& b = batch;
    const NdcQuad onScreen = ToNdc(modelToWorld);
    // Whether this quad hides all gathered before it depends on its picture's opacity: a picture still
    // to come is needed now. Any other picture still to come has no cells and an unknown opacity until
    // it arrives: its quad is drawn whole and blended.
    if (b.culling && color.a >= 1.0f && CoversScreen(onScreen))
        UploadTexturesNow(&b.currentTexture, 1);
    const TextureInfo& info = TextureInfoOf(b.currentTexture);
    const Opacity opacity = info.opacity;
    if (b.culling && (opacity == Opacity::Clear || OffScreen(onScreen))) {
        ++b.culledQuads;
        return;
    }
    const bool fullAlpha = color.a >= 1.0f;
    const bool opaque = fullAlpha && opacity == Opacity::Opaque;
    if (b.culling && opaque && CoversScreen(onScreen)) {
        // Every pixel of what was gathered before is replaced by this quad: none of it needs shading.
        b.culledQuads += static_cast<int>(b.vertices.size() / 6);
        b.vertices.clear();
        b.items.clear();
    }
    const PixelRect bounds = QuadBounds(b, onScreen);
    static std::vector<Piece> pieces;
    if (b.culling && b.fillSaving && opacity == Opacity::Translucent &&
        SplitQuad(b, onScreen, texCoords, info.cells, fullAlpha, pieces)) {
        if (pieces.empty())
            ++b.culledQuads;  // every pixel it covers reads clear texels alone
        else
            AddPieces(b, pieces, SurelyCovered(b, onScreen), modelToWorld, color, texCoords);
        return;
    }
    const PixelRect cover = opaque && b.fillSaving ? SurelyCovered(b, onScreen) : PixelRect{0, 0, 0, 0};
    b.items.push_back(Item{b.currentTexture, opaque, static_cast<GLint>(b.vertices.size()), false, bounds, cover});
    PushQuadVertices(b, modelToWorld, color, texCoords);
}

void FlushSpriteBatch()
{
    SpriteBatch& b = batch;
    if (!b.gathering || b.vertices.empty())
        return;
    BuildRuns(b);
    // The pictures still to come of what is drawn now, and of nothing left out.
    b.runTextures.clear();
    for (const Run& run : b.runs)
        b.runTextures.push_back(run.texture);
    UploadTexturesNow(b.runTextures.data(), b.runTextures.size());
    glUseProgram(b.program);
    glUniformMatrix3fv(b.worldToNdcLocation, 1, GL_TRUE, &renderer.worldToNdc.m[0][0]);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    const GLint base = StreamVertices(b);
    glActiveTexture(GL_TEXTURE0);
    // In order, as drawing quad by quad would. An opaque run replaces what it covers whether blended
    // or not: it draws without blending, which costs less.
    bool blending = false;
    GLint countedFirst = -1;
    for (const Run& run : b.runs) {
        if (run.opaque == blending) {
            blending = !run.opaque;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (run.opaque && run.first != countedFirst) {
            // A quad's pieces share its vertices: count each quad once.
            b.opaqueQuads += run.count / 6;
            countedFirst = run.first;
        }
        DrawRun(run, base);
    }
    glDisable(GL_BLEND);
    // The scissor as it was before the pass: what draws next (lines, the next flush) relies on it.
    if (b.outerScissor) {
        if (!b.boxIsOuter)
            glScissor(b.outerBox[0], b.outerBox[1], b.outerBox[2], b.outerBox[3]);
        if (!b.scissoring)
            glEnable(GL_SCISSOR_TEST);
    } else if (b.scissoring) {
        glDisable(GL_SCISSOR_TEST);
    }
    b.scissoring = b.outerScissor;
    b.boxIsOuter = true;
    FenceStreamSpan(b, base);
    glBindVertexArray(renderer.quadVertexArray);
    b.vertices.clear();
    b.items.clear();
    b.runs.clear();
    b.drewAny = true;
}

void EndSpriteBatch()
{
    SpriteBatch& b = batch;
    if (!b.gathering)
        return;
    FlushSpriteBatch();
    b.gathering = false;
    if (b.currentTexture != b.boundTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.currentTexture);
        b.boundTexture = b.currentTexture;
    }
    if (b.drewAny)
        glUseProgram(renderer.spriteProgram);
}

void ForgetSpriteBatch()
{
    const bool enabled = batch.enabled, culling = batch.culling, fillSaving = batch.fillSaving;
    batch = SpriteBatch{};
    batch.enabled = enabled;
    batch.culling = culling;
    batch.fillSaving = fillSaving;
}
