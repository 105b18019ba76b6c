/*
 * Runs the library's segment queries and reduces their results to a SurfaceHit, so callers never
 * handle bodies.
 */
#include "physics/SurfaceQueries.h"

#include "tessark/PhysicsBody.h"
#include "tessark/WorldQueries.h"

namespace {

SurfaceHit FromRaycast(const Tessark::RaycastHit& h)
{
    SurfaceHit out;
    out.point = h.point;
    out.t = h.t;
    // A miss still reports point and t, which are set before this return.
    if (!h.body)
        return out;
    out.hit = true;
    const Tessark::PhysicsBody& body = *h.body;
    if (body.IsPolygon()) {
        const auto& normals = body.worldMesh.normals;
        // An edge outside the normals leaves the default normal, though hit is already true.
        if (h.edge >= 0 && static_cast<size_t>(h.edge) < normals.size())
            out.normal = normals[static_cast<size_t>(h.edge)];
    } else {
        out.normal = h.point - body.position;
    }
    return out;
}

}  // namespace

SurfaceHit CastToSurface(const Vector& origin, const Vector& direction)
{
    return FromRaycast(Tessark::Raycast(origin, direction));
}

SurfaceHit SurfaceEntryPoint(const Vector& point, const Vector& direction)
{
    return FromRaycast(Tessark::FindEntryPoint(point, direction));
}
