#pragma once

#include <vector>

#include "framework/Math.h"
#include "physics/PhysicsDebug.h"

// One debug line, both ends already in normalised device coordinates.
struct LineSegment {
    Vector a;
    Vector b;
};

// A closed polygon: the edge from the last corner to the first, then each corner to the next.
void AppendPolygonOutline(std::vector<LineSegment>& out, const std::vector<Vector>& corners, const Matrix3& toNdc);
// The closed 20-segment polygon round a circle, starting straight above the centre and turning left.
void AppendCircleOutline(std::vector<LineSegment>& out, const Vector& center, float radius, const Matrix3& worldToNdc);
// The axis-aligned rectangle between two homogeneous corners, each taken to NDC first.
void AppendBoxOutline(std::vector<LineSegment>& out, const Vector& corner, const Vector& farCorner,
                      const Matrix3& worldToNdc);

// A quadtree region's box, then its four children's while the region is active and split.
template <class RegionT>
void AppendRegionOutlines(std::vector<LineSegment>& out, const RegionT& region, const Matrix3& worldToNdc)
{
    VisitRegionBoxes(region,
                     [&](const Vector& low, const Vector& high) { AppendBoxOutline(out, low, high, worldToNdc); });
}

// How a set of lines is drawn: colour and opacity, and width in pixels.
struct LineStyle {
    float r = 1.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    float width = 2.0f;
};

// Lines over the current viewport, in the order given: red and about 2 pixels wide unless a style says
// otherwise; a style below full opacity blends over what is drawn. The lines use a small program of
// their own (the context has no fixed-function pipeline) and leave the sprite quad's vertex array bound.
// While the draw pass gathers a frame they join its list and are drawn with it.
void DrawLines(const std::vector<LineSegment>& lines, const LineStyle& style = LineStyle{});
void DrawLine(const Vector& a, const Vector& b);
// Forgets the line program and its buffers without touching GL: they belonged to a context that is
// gone (a new start-up); the next outline builds them again.
void ForgetDebugLines();
