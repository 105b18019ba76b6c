#include "render/SpriteBatch.h"

#include <cstddef>
#include <cstdio>
#include <vector>

#include <GL/glew.h>

#include "framework/Renderer.h"

namespace {

// The quad's corners in its vertex order, as the shared quad buffer holds them.
const float kCorners[12] = {-1, 1, 1, 1, 1, -1, 1, -1, -1, -1, -1, 1};

// The sprite program's sums with the model matrix carried per vertex instead of per draw: the same
// products in the same order, so every corner lands on exactly the pixel it lands on drawn alone.
const char* const kBatchVertexSource =
    "#version 330 core\n"
    "layout(location = 0) in vec2 position;\n"
    "layout(location = 1) in vec2 texCoord;\n"
    "layout(location = 2) in vec3 modelColumn0;\n"
    "layout(location = 3) in vec3 modelColumn1;\n"
    "layout(location = 4) in vec3 modelColumn2;\n"
    "layout(location = 5) in vec4 color;\n"
    "uniform mat3 WorldToNDC;\n"
    "out vec2 uv;\n"
    "flat out vec4 tint;\n"
    "void main()\n"
    "{\n"
    "    mat3 ModelToWorld = mat3(modelColumn0, modelColumn1, modelColumn2);\n"
    "    vec3 ndc = WorldToNDC * ModelToWorld * vec3(position, 1.0);\n"
    "    gl_Position = vec4(ndc.xy, 0.0, 1.0);\n"
    "    uv = texCoord;\n"
    "    tint = color;\n"
    "}\n";
// Flat: the tint is the quad's own, taken as it is rather than interpolated between equal values.
const char* const kBatchFragmentSource =
    "#version 330 core\n"
    "in vec2 uv;\n"
    "flat in vec4 tint;\n"
    "uniform sampler2D sampler;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = texture(sampler, uv) * tint; }\n";

struct BatchVertex {
    float position[2];
    float texCoord[2];
    float modelColumns[3][3];
    float color[4];
};

// Consecutive quads with one texture: one draw call.
struct Run {
    GLuint texture;
    GLint first;
    GLsizei count;
};

struct SpriteBatch {
    bool enabled = true;
    bool tried = false;        // program built (or failed) for the current context
    GLuint program = 0;
    GLint worldToNdcLocation = -1;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    bool gathering = false;
    bool drewAny = false;
    GLuint currentTexture = 0; // what the next quad draws with
    GLuint boundTexture = 0;   // what unit 0 holds now
    std::vector<BatchVertex> vertices;  // reused from frame to frame
    std::vector<Run> runs;
    int drawCalls = 0;
};
SpriteBatch batch;

GLuint CompileBatchStage(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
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
    const GLuint vs = CompileBatchStage(GL_VERTEX_SHADER, kBatchVertexSource);
    const GLuint fs = CompileBatchStage(GL_FRAGMENT_SHADER, kBatchFragmentSource);
    b.program = glCreateProgram();
    glAttachShader(b.program, vs);
    glAttachShader(b.program, fs);
    glLinkProgram(b.program);
    glDetachShader(b.program, vs);
    glDetachShader(b.program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(b.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::printf("Sprite batch program did not link; sprites are drawn one at a time\n");
        glDeleteProgram(b.program);
        b.program = 0;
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
    batch.enabled = enabled;
}

bool SpriteBatchingEnabled() { return batch.enabled; }

bool SpriteBatchGathering() { return batch.gathering; }

int SpriteDrawCalls() { return batch.drawCalls; }

void CountSpriteDrawCall() { ++batch.drawCalls; }

void BeginSpriteBatch()
{
    batch.drawCalls = 0;
    batch.drewAny = false;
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
    if (b.runs.empty() || b.runs.back().texture != b.currentTexture)
        b.runs.push_back(Run{b.currentTexture, static_cast<GLint>(b.vertices.size()), 0});
    b.runs.back().count += 6;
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

void FlushSpriteBatch()
{
    SpriteBatch& b = batch;
    if (!b.gathering || b.vertices.empty())
        return;
    glUseProgram(b.program);
    glUniformMatrix3fv(b.worldToNdcLocation, 1, GL_TRUE, &renderer.worldToNdc.m[0][0]);
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    // One upload for everything gathered; fresh storage, so draws still queued on the old contents
    // never make the driver wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(BatchVertex)),
                 b.vertices.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : b.runs) {
        if (run.texture != b.boundTexture) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            b.boundTexture = run.texture;
        }
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++b.drawCalls;
    }
    glDisable(GL_BLEND);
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
    const bool enabled = batch.enabled;
    batch = SpriteBatch{};
    batch.enabled = enabled;
}
