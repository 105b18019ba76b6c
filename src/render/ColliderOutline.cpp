#include "render/ColliderOutline.h"

#include "engine/Platform.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"

// The collider display reads the physics side's tables; it shows them once they are in the build.
#if __has_include("physics/Collision.h")
#include "physics/Collision.h"
#define VAELMARK_HAS_COLLISION 1
#endif
#if __has_include("tessark/PhysicsBody.h")
#include "tessark/PhysicsBody.h"
#define VAELMARK_HAS_WORLD_TREE 1
#endif

#ifdef VAELMARK_HAS_COLLISION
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
#else
void AppendColliderOutline(std::vector<LineSegment>&, const GameObject&) {}
#endif

#ifdef VAELMARK_HAS_WORLD_TREE
void DrawWorldTreeOutline()
{
    static std::vector<LineSegment> lines;
    lines.clear();
    AppendRegionOutlines(lines, Tessark::WorldTree, renderer.worldToNdc);
    DrawLines(lines);
}
#else
void DrawWorldTreeOutline() {}
#endif
