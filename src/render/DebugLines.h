#pragma once

#include <vector>

#include "tessark/Matrix.h"
#include "tessark/Vector.h"

// One debug line, both ends already in normalised device coordinates.
struct LineSegment {
    Tessark::Vector a;
    Tessark::Vector b;
};

// A closed polygon: the edge from the last corner to the first, then each corner to the next.
void AppendPolygonOutline(std::vector<LineSegment>& out, const std::vector<Tessark::Vector>& corners,
                          const Tessark::Matrix3& toNdc);
// The closed 20-segment polygon round a circle, starting straight above the centre and turning left.
void AppendCircleOutline(std::vector<LineSegment>& out, const Tessark::Vector& center, float radius,
                         const Tessark::Matrix3& worldToNdc);
// The axis-aligned rectangle between two homogeneous corners, each taken to NDC first.
void AppendBoxOutline(std::vector<LineSegment>& out, const Tessark::Vector& corner, const Tessark::Vector& farCorner,
                      const Tessark::Matrix3& worldToNdc);

// A quadtree region's box, then its four children's while the region is active and split.
// RegionT needs center, size, active, split and Children() returning four pointers.
template <class RegionT>
void AppendRegionOutlines(std::vector<LineSegment>& out, const RegionT& region, const Tessark::Matrix3& worldToNdc)
{
    const Tessark::Vector half(region.size.x * 0.5f, region.size.y * 0.5f, 0.0f);
    const Tessark::Vector low(region.center.x - half.x, region.center.y - half.y, 1.0f);
    const Tessark::Vector high(region.center.x + half.x, region.center.y + half.y, 1.0f);
    AppendBoxOutline(out, low, high, worldToNdc);
    if (!(region.active && region.split))
        return;
    for (const auto* child : region.Children())
        if (child)
            AppendRegionOutlines(out, *child, worldToNdc);
}

// Red lines about 2 pixels wide over the current viewport, in the order given. The lines use a
// small program of their own (the context has no fixed-function pipeline) and leave the sprite
// quad's vertex array bound.
void DrawLines(const std::vector<LineSegment>& lines);
void DrawLine(const Tessark::Vector& a, const Tessark::Vector& b);
