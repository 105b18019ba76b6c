/*
 * Turns colliders and the world tree's boxes into NDC line segments. One function appends to the
 * caller's list for later drawing; the other gathers its own list and draws it at once.
 */
#include "render/ColliderOutline.h"

#include "framework/Renderer.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "physics/PhysicsDebug.h"

void AppendColliderOutline(std::vector<LineSegment>& out, const GameObject& object)
{
    const auto* collision = static_cast<const Collision*>(object.FindComponent(ComponentType::Collision));
    const Transform* transform = object.Find<Transform>();
    static ColliderShape shape;
    if (!collision || !transform || !DescribeCollider(*collision, shape))
        return;
    // Polygon corners are in the collider's local space and need all three matrices; the circle's
    // centre is already in world space.
    if (shape.polygon)
        AppendPolygonOutline(out, shape.corners, renderer.worldToNdc * transform->worldMatrix * collision->localMatrix);
    else
        AppendCircleOutline(out, shape.center, shape.radius, renderer.worldToNdc);
}

void DrawWorldTreeOutline()
{
    // Static so that the lambda below can reach it without a capture; hence the clear at each
    // call.
    static std::vector<LineSegment> lines;
    lines.clear();
    VisitWorldTreeBoxes(
        [](const Vector& low, const Vector& high) { AppendBoxOutline(lines, low, high, renderer.worldToNdc); });
    DrawLines(lines);
}
