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
#include "render/FrameRedraw.h"
#include "render/Graphics.h"
#include "render/Shaders.h"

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
                                       "layout(location = 6) in float depth;\n"
                                       "uniform mat3 WorldToNDC;\n"
                                       "out vec2 uv;\n"
                                       "out vec4 tint;\n"
                                       "void main()\n"
                                       "{\n"
                                       "    mat3 ModelToWorld = mat3(modelColumn0, modelColumn1, modelColumn2);\n"
                                       "    vec3 ndc = WorldToNDC * ModelToWorld * vec3(position, 1.0);\n"
                                       "    gl_Position = vec4(ndc.xy, depth, 1.0);\n"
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
    float depth;  // later quads nearer: only the opaque pass tests and writes it
};

// Consecutive quads with one texture and one opacity: one draw call.
struct Run {
    GLuint texture;
    bool opaque;
    GLint first;
    GLsizei count;
};

// Quads per frame that get a depth of their own. Depths are this many 24-bit steps apart, so
// neighbours never round to one value; past the limit a frame's later quads simply draw on top.
constexpr int kDepthQuadLimit = 1 << 20;
constexpr double kDepthStep = 1.0 / (kDepthQuadLimit + 2.0);
constexpr GLint kDepthBitsNeeded = 24;

struct SpriteBatch {
    bool enabled = true;
    bool culling = true;
    bool tried = false;  // program built (or failed) for the current context
    GLuint program = 0;
    GLint worldToNdcLocation = -1;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    bool gathering = false;
    bool drewAny = false;
    GLuint currentTexture = 0;          // what the next quad draws with
    GLuint boundTexture = 0;            // what unit 0 holds now
    std::vector<BatchVertex> vertices;  // reused from frame to frame
    std::vector<Run> runs;
    std::vector<GLuint> runTextures;  // reused: what a flush draws with
    int drawCalls = 0;
    bool depthChecked = false;
    GLint depthFramebuffer = 0;  // the framebuffer depthChecked is for
    bool haveDepth = false;      // the window has a depth buffer fine enough to order a frame's quads
    bool depthCleared = false;   // this frame
    int frameQuads = 0;          // quads gathered this frame, the next quad's depth order
    int opaqueQuads = 0;         // drawn in the opaque pass this frame
    bool anyOpaque = false;      // among the gathered quads
    int culledQuads = 0;         // left out this frame: off screen, or under a later quad over all of it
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

// Whether every texel of each uploaded texture has alpha 1, as its decoder found. Drawn with a tint of
// alpha 1 such a texture replaces what is below it exactly, so nothing drawn earlier under it shows.
// Kept apart from the batch: it describes the textures, which outlive a rebuilt batch program.
// A wholly clear texture (alpha 0 everywhere) changes no pixel, blended as the pass draws it.
enum class Opacity { Translucent, Opaque, Clear };
std::unordered_map<GLuint, Opacity> textureOpacity;

Opacity OpacityOf(GLuint texture)
{
    const auto known = textureOpacity.find(texture);
    return known != textureOpacity.end() ? known->second : Opacity::Translucent;
}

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

bool WindowHasDepth()
{
    // Asked again whenever the pass draws into another framebuffer (the window's, or a kept frame's).
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (!batch.depthChecked || batch.depthFramebuffer != target) {
        batch.depthChecked = true;
        batch.depthFramebuffer = target;
        GLint bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, target == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        // Reading the attachment's size can raise an error on a window without depth; leave none behind.
        while (glGetError() != GL_NO_ERROR) { }
        batch.haveDepth = bits >= kDepthBitsNeeded;
    }
    return batch.haveDepth;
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

void DrawRun(const Run& run, GLint base)
{
    SpriteBatch& b = batch;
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
    SetAttribute(6, 1, offsetof(BatchVertex, depth));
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
        RequestFullRedraw();
    batch.enabled = enabled;
}

void SetSpriteCulling(bool enabled)
{
    if (enabled != batch.culling)
        RequestFullRedraw();
    batch.culling = enabled;
}

bool SpriteBatchGathering() { return batch.gathering; }

int SpriteDrawCalls() { return batch.drawCalls; }

int OpaqueSpriteQuads() { return batch.opaqueQuads; }

int CulledSpriteQuads() { return batch.culledQuads; }

void SetTextureOpacity(unsigned int texture, bool opaque, bool clear)
{
    textureOpacity[texture] = opaque ? Opacity::Opaque : clear ? Opacity::Clear : Opacity::Translucent;
}

bool HidesEverythingBelow(unsigned int texture, const Matrix3& modelToWorld, const Rgba& color)
{
    if (!batch.culling || color.a < 1.0f || !CoversScreen(ToNdc(modelToWorld)))
        return false;
    // Its picture's opacity decides: a picture still to come is needed now.
    UploadTexturesNow(&texture, 1);
    return OpacityOf(texture) == Opacity::Opaque;
}

void CountSpriteDrawCall() { ++batch.drawCalls; }

void BeginSpriteBatch()
{
    batch.drawCalls = 0;
    batch.drewAny = false;
    batch.depthCleared = false;
    batch.frameQuads = 0;
    batch.opaqueQuads = 0;
    batch.anyOpaque = false;
    batch.culledQuads = 0;
    batch.vertices.clear();
    batch.runs.clear();
    batch.gathering = batch.enabled && renderer.spriteProgram != 0 && PrepareBatch();
    if (!batch.gathering)
        return;
    // A quad whose texture id binds nothing draws with whatever unit 0 holds, as it would alone.
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    batch.boundTexture = static_cast<GLuint>(bound);
    batch.currentTexture = batch.boundTexture;
}

void SetBatchTexture(unsigned int texture) { batch.currentTexture = texture; }

void AddBatchQuad(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords)
{
    SpriteBatch& b = batch;
    const NdcQuad onScreen = ToNdc(modelToWorld);
    // Whether this quad hides all gathered before it depends on its picture's opacity: a picture still
    // to come is needed now.
    if (b.culling && color.a >= 1.0f && CoversScreen(onScreen))
        UploadTexturesNow(&b.currentTexture, 1);
    const Opacity opacity = OpacityOf(b.currentTexture);
    if (b.culling && (opacity == Opacity::Clear || OffScreen(onScreen))) {
        ++b.culledQuads;
        return;
    }
    // Only quads with a depth of their own can go to the opaque pass.
    const bool opaque = color.a >= 1.0f && b.frameQuads < kDepthQuadLimit && opacity == Opacity::Opaque;
    if (b.culling && opaque && CoversScreen(onScreen)) {
        // Every pixel of what was gathered before is replaced by this quad: none of it needs shading.
        b.culledQuads += static_cast<int>(b.vertices.size() / 6);
        b.vertices.clear();
        b.runs.clear();
        b.anyOpaque = false;
    }
    if (b.runs.empty() || b.runs.back().texture != b.currentTexture || b.runs.back().opaque != opaque)
        b.runs.push_back(Run{b.currentTexture, opaque, static_cast<GLint>(b.vertices.size()), 0});
    b.runs.back().count += 6;
    b.anyOpaque = b.anyOpaque || opaque;
    // Window depth 1 - (order + 1) x step, in normalised device z.
    const float depth = b.frameQuads < kDepthQuadLimit ? static_cast<float>(1.0 - 2.0 * (b.frameQuads + 1) * kDepthStep)
                                                       : static_cast<float>(-1.0 + kDepthStep);
    ++b.frameQuads;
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
        v.depth = depth;
        b.vertices.push_back(v);
    }
}

void FlushSpriteBatch()
{
    SpriteBatch& b = batch;
    if (!b.gathering || b.vertices.empty())
        return;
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
    // Depth is needed only up to the last opaque run: nothing drawn after it can be covered.
    size_t lastOpaque = 0;
    for (size_t i = 0; i < b.runs.size(); ++i)
        if (b.runs[i].opaque)
            lastOpaque = i;
    const bool depthOrder = b.anyOpaque && WindowHasDepth();
    if (depthOrder) {
        // Opaque quads first, nearest first: each pixel keeps the last opaque quad drawn over it,
        // and whatever lies under that quad is never shaded.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        if (!b.depthCleared) {
            // Stencil is unused; clearing it along with depth keeps the clear a plain fill.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            b.depthCleared = true;
        }
        for (auto run = b.runs.rbegin(); run != b.runs.rend(); ++run)
            if (run->opaque) {
                DrawRun(*run, base);
                b.opaqueQuads += run->count / 6;
            }
        // Then the rest in order, blended, where no later opaque quad covers them.
        glDepthMask(GL_FALSE);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t i = 0; i < b.runs.size(); ++i) {
        if (depthOrder && b.runs[i].opaque)
            continue;
        // Past the last opaque run nothing can cover a quad: the depth test would pass everywhere.
        if (depthOrder && i == lastOpaque + 1)
            glDisable(GL_DEPTH_TEST);
        DrawRun(b.runs[i], base);
    }
    glDisable(GL_BLEND);
    if (depthOrder) {
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    b.anyOpaque = false;
    FenceStreamSpan(b, base);
    glBindVertexArray(renderer.quadVertexArray);
    b.vertices.clear();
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
    const bool enabled = batch.enabled, culling = batch.culling;
    batch = SpriteBatch{};
    batch.enabled = enabled;
    batch.culling = culling;
}
