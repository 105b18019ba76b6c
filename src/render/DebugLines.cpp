/*
 * Turns polygons, circles and boxes into line segments in NDC and draws such segments as thin
 * filled quads through OpenGL. The Append functions only add to the caller's list; DrawLines
 * either records a list or widens each segment into two triangles and draws them in one call. The
 * GL objects live in one shared LineRenderer, built on the first real draw and kept until
 * ForgetDebugLines.
 */
#include "render/DebugLines.h"

#include "framework/Log.h"
#include "framework/Renderer.h"
#include "render/FrameRedraw.h"

#include <cmath>
#include <cstdio>

#include <GL/glew.h>

namespace {

constexpr int kCirclePoints = 20;
// Twenty steps of 0.314 make 6.28 radians, just under a full turn; the closing segment in
// AppendCircleOutline covers the last step.
constexpr float kCircleStep = 0.314f;

const char* const kLineVertexSource = "#version 330 core\n"
                                      "layout(location = 0) in vec2 position;\n"
                                      "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* const kLineFragmentSource = "#version 330 core\n"
                                        "uniform vec4 lineColor;\n"
                                        "out vec4 fragColor;\n"
                                        "void main() { fragColor = lineColor; }\n";

struct LineRenderer {
    // Stays true after a failed link, so the build is attempted once and later draws give up at
    // once on program 0.
    bool tried = false;
    GLuint program = 0;
    GLint colorLocation = -1;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    std::vector<float> vertices;  // reused from frame to frame
};
LineRenderer lineRenderer;

GLuint CompileLineStage(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    // The compile status is not read here: a stage that failed makes the link fail, and
    // PrepareLineRenderer checks that.
    glCompileShader(shader);
    return shader;
}

// Built on first use, so a run that never shows outlines never pays for it.
bool PrepareLineRenderer()
{
    LineRenderer& lr = lineRenderer;
    if (lr.tried)
        return lr.program != 0;
    lr.tried = true;
    const GLuint vs = CompileLineStage(GL_VERTEX_SHADER, kLineVertexSource);
    const GLuint fs = CompileLineStage(GL_FRAGMENT_SHADER, kLineFragmentSource);
    lr.program = glCreateProgram();
    glAttachShader(lr.program, vs);
    glAttachShader(lr.program, fs);
    glLinkProgram(lr.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(lr.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::Error("Debug line program did not link; collider outlines are off\n");
        glDeleteProgram(lr.program);
        lr.program = 0;
        return false;
    }
    lr.colorLocation = glGetUniformLocation(lr.program, "lineColor");
    glGenVertexArrays(1, &lr.vertexArray);
    glGenBuffers(1, &lr.buffer);
    glBindVertexArray(lr.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, lr.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(renderer.quadVertexArray);
    return true;
}

// A line as a thin quad: wide lines are not part of a core-profile context.
void AppendLineQuad(std::vector<float>& v, const LineSegment& line, float widthPixels, float pixelX, float pixelY)
{
    // Work in pixels so the width is the same whatever the direction.
    const float dx = (line.b.x - line.a.x) / pixelX;
    // pixelX and pixelY are NDC units per pixel, so dividing gives pixels and multiplying below
    // goes back to NDC.
    const float dy = (line.b.y - line.a.y) / pixelY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A zero-length segment has no direction and would divide by zero below.
    if (length <= 0.0f)
        return;
    const float half = widthPixels * 0.5f;
    // The perpendicular, half the line's width long. For a level line of width 2 in a viewport
    // 1000 pixels high, nx is 0 and ny is 1 * 0.002 in size: one pixel to each side.
    const float nx = -dy / length * half * pixelX;
    const float ny = dx / length * half * pixelY;
    const float corners[6][2] = {
        {line.a.x + nx, line.a.y + ny}, {line.b.x + nx, line.b.y + ny}, {line.b.x - nx, line.b.y - ny},
        {line.b.x - nx, line.b.y - ny}, {line.a.x - nx, line.a.y - ny}, {line.a.x + nx, line.a.y + ny},
    };
    for (const auto& c : corners) {
        v.push_back(c[0]);
        v.push_back(c[1]);
    }
}

Vector ToNdc(const Matrix3& m, const Vector& p) { return m * p; }

}  // namespace

void AppendPolygonOutline(std::vector<LineSegment>& out, const std::vector<Vector>& corners, const Matrix3& toNdc)
{
    const size_t n = corners.size();
    if (n < 2)
        return;
    // Starting from the last corner closes the outline: a triangle gives 2-0, 0-1, 1-2. The third
    // component 1 lets the matrix's translation apply.
    Vector previous = ToNdc(toNdc, Vector(corners[n - 1].x, corners[n - 1].y, 1.0f));
    for (const Vector& corner : corners) {
        const Vector next = ToNdc(toNdc, Vector(corner.x, corner.y, 1.0f));
        out.push_back({previous, next});
        previous = next;
    }
}

void AppendCircleOutline(std::vector<LineSegment>& out, const Vector& center, float radius, const Matrix3& worldToNdc)
{
    Vector points[kCirclePoints];
    float theta = 0.0f;
    for (Vector& point : points) {
        // Angle 0 is straight above the centre in world y, and the points run towards negative x
        // from there.
        point =
            ToNdc(worldToNdc, Vector(center.x - radius * std::sin(theta), center.y + radius * std::cos(theta), 1.0f));
        theta += kCircleStep;
    }
    for (int i = 0; i < kCirclePoints; ++i)
        out.push_back({points[i], points[(i + 1) % kCirclePoints]});
}

// Only two opposite corners are transformed and the other two are put together from them, so the
// matrix must not rotate: the box has to stay level in NDC.
void AppendBoxOutline(std::vector<LineSegment>& out, const Vector& corner, const Vector& farCorner,
                      const Matrix3& worldToNdc)
{
    const Vector low = ToNdc(worldToNdc, corner);
    const Vector high = ToNdc(worldToNdc, farCorner);
    const Vector lowRight(high.x, low.y, 1.0f);
    const Vector highLeft(low.x, high.y, 1.0f);
    out.push_back({low, lowRight});
    out.push_back({lowRight, high});
    out.push_back({high, highLeft});
    out.push_back({highLeft, low});
}

void DrawLines(const std::vector<LineSegment>& lines, const LineStyle& style)
{
    // Recording comes before the empty test and needs no GL objects, so an empty list is recorded
    // too.
    if (FrameRecording()) {
        RecordLines(lines, style);
        return;
    }
    if (lines.empty() || !PrepareLineRenderer())
        return;
    LineRenderer& lr = lineRenderer;
    const int viewportWidth = renderer.viewportWidth > 0 ? renderer.viewportWidth : renderer.width;
    const int viewportHeight = renderer.viewportHeight > 0 ? renderer.viewportHeight : renderer.height;
    // One pixel in NDC units on each axis.
    const float pixelX = 2.0f / static_cast<float>(viewportWidth);
    const float pixelY = 2.0f / static_cast<float>(viewportHeight);
    lr.vertices.clear();
    for (const LineSegment& line : lines)
        AppendLineQuad(lr.vertices, line, style.width, pixelX, pixelY);
    if (lr.vertices.empty())
        return;

    glUseProgram(lr.program);
    glUniform4f(lr.colorLocation, style.r, style.g, style.b, style.a);
    const bool blend = style.a < 1.0f;
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindVertexArray(lr.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, lr.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lr.vertices.size() * sizeof(float)), lr.vertices.data(),
                 GL_STREAM_DRAW);
    // Two floats make a vertex: one segment is 12 floats, so 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lr.vertices.size() / 2));
    // A translucent draw leaves blending off, whatever it was before; an opaque one does not touch
    // it.
    if (blend)
        glDisable(GL_BLEND);
    glBindVertexArray(renderer.quadVertexArray);
    glUseProgram(0);
}

void DrawLine(const Vector& a, const Vector& b) { DrawLines({{a, b}}); }

// Drops the GL names without deleting the objects, so it suits a context that is already gone.
// tried is false again, and the next draw rebuilds everything in the current context.
void ForgetDebugLines() { lineRenderer = LineRenderer{}; }
