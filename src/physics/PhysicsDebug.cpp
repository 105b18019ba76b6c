/*
 * Gives the collider display its shapes and tree boxes, and enters new polygons, converting
 * between the physics library's types and the game's.
 */
#include "physics/PhysicsDebug.h"

#include "physics/Collision.h"
#include "tessark/ConvexMesh.h"
#include "tessark/PhysicsBody.h"

bool DescribeCollider(const Collision& collision, ColliderShape& shape)
{
    if (!collision.body)
        return false;
    const Tessark::PhysicsBody& body = *collision.body;
    shape.polygon = body.type == Tessark::convexMesh;
    // Callers may reuse one shape, so a circle must not inherit an earlier polygon's corners.
    shape.corners.clear();
    if (shape.polygon) {
        const Tessark::ConvexMesh* mesh = Tessark::MeshAt(body.colliderID);
        // On this failure polygon and corners have already been changed, while center and radius
        // have not.
        if (!mesh)
            return false;
        shape.corners.assign(mesh->vertices.begin(), mesh->vertices.end());
    }
    shape.center = body.position;
    shape.radius = body.radius;
    return true;
}

void VisitWorldTreeBoxes(const std::function<void(const Vector& low, const Vector& high)>& visit)
{
    VisitRegionBoxes(Tessark::WorldTree, visit);
}

int RegisterColliderPolygon(const std::string& name, const std::vector<Vector>& corners)
{
    return Tessark::RegisterMesh(name, std::vector<Tessark::Vector>(corners.begin(), corners.end()));
}
