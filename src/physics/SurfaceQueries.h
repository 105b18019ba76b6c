#pragma once

#include "framework/Math.h"

// What a moving point met in the physics world, for code that only needs the surface: whether a body
// was hit, where, the body's surface normal there (not normalised) and the segment parameter.
struct SurfaceHit {
    bool hit = false;
    Vector point;    // the hit, or the segment's end when nothing was hit
    Vector normal;   // a polygon's outward edge normal; for a circle the hit point minus its centre
    float t = 1.0f;  // 0 at the start of the segment, 1 at its end
};

// The nearest enabled body of any collision group on the segment from origin to origin + direction.
SurfaceHit CastToSurface(const Vector& origin, const Vector& direction);
// For a point inside a body after moving along direction: where it went in.
SurfaceHit SurfaceEntryPoint(const Vector& point, const Vector& direction);
