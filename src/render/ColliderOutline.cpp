#include "render/ColliderOutline.h"

#include "framework/Renderer.h"

#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "tessark/PhysicsBody.h"

void AppendColliderOutline(std::vector<LineSegment>& out, const GameObject& object)
{
    const auto* collision = static_cast<const Collision*>(object.FindComponent(ComponentType::Collision));
    const Transform* transform = object.Find<Transform>();
    if (!collision || !collision->body || !transform)
        return;
    const auto& body = *collision->body;
    if (body.type == Tessark::convexMesh) {
        if (const Tessark::ConvexMesh* mesh = Tessark::MeshAt(body.colliderID))
            AppendPolygonOutline(out, mesh->vertices,
                                 renderer.worldToNdc * transform->worldMatrix * collision->localMatrix);
    } else {
        AppendCircleOutline(out, body.position, body.radius, renderer.worldToNdc);
    }
}

void DrawWorldTreeOutline()
{
    static std::vector<LineSegment> lines;
    lines.clear();
    AppendRegionOutlines(lines, Tessark::WorldTree, renderer.worldToNdc);
    DrawLines(lines);
}
