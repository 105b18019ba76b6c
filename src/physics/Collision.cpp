/*
 * Ties an object's Transform to a physics body around every physics step, and loads, saves and
 * edits that body's settings. The first Update, or a load before it, creates the body; Update then
 * installs the hooks, and from there the physics step drives the rest. Before a step the body is
 * placed from the Transform and the local offset, rotation and scale; after it only the
 * displacement goes back. Contacts go on to the handler table by way of DispatchContact.
 */
#include "physics/Collision.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include <imgui.h>
#include <json/json.h>

#include "framework/Log.h"
#include "objects/GameObject.h"
#include "objects/JsonRead.h"
#include "objects/JsonWrite.h"
#include "objects/Transform.h"
#include "physics/CollisionTables.h"
#include "tessark/CollisionGroups.h"
#include "tessark/ConvexMesh.h"

using Tessark::PhysicsBody;

namespace {

Matrix3 LocalMatrix(const Vector& offset, float rot, const Vector& scale)
{
    return RotateScaleTranslate(offset.x, offset.y, rot, scale.x, scale.y);
}

// Zero scale on both axes would collapse the shape: keep the place, drop the collapse.
void GuardDegenerate(Tessark::Matrix3& m)
{
    // Squared lengths of the matrix's two axis columns. With a combined scale of (0, 2) and no
    // rotation they are 0 and 4, so the matrix stays; only when both are 0 is it replaced.
    const float first = m.m[0][0] * m.m[0][0] + m.m[1][0] * m.m[1][0];
    const float second = m.m[0][1] * m.m[0][1] + m.m[1][1] * m.m[1][1];
    if (first != 0.0f || second != 0.0f)
        return;
    // Identity overwrites the translation too, so it is saved first and put back.
    const float tx = m.m[0][2];
    const float ty = m.m[1][2];
    m = Matrix3::Identity();
    m.m[0][2] = tx;
    m.m[1][2] = ty;
}

// "local trans": 0 in a file means "no local transform", as does a missing member.
bool PresentAndNotZero(const Json::Value& block, const char* key)
{
    const Json::Value& v = JsonRead::Member(block, key);
    return !v.isNull() && !(v.isIntegral() && v.asLargestInt() == 0);
}

Transform* OwnerTransform(const Collision& collision)
{
    return collision.owner ? collision.owner->Find<Transform>() : nullptr;
}

const char* TypeText(int type)
{
    if (type == Tessark::circle)
        return "circle";
    if (type == Tessark::convexMesh)
        return "convexMesh";
    return "error";
}

}  // namespace

Collision::~Collision() = default;

void Collision::EnsureBody()
{
    // An existing body is kept, so settings read by ReadJson survive the later first Update.
    if (!body)
        body = std::make_unique<PhysicsBody>("SquareMesh", Tessark::convexMesh, 0.0f, 0.0f);
}

void Collision::Update()
{
    if (initialised)
        return;
    // A clone starts with this false, so its own first Update installs hooks that capture the
    // clone and not its source.
    initialised = true;
    EnsureBody();
    body->owner = owner;
    // The Transform is looked up at every call, so an editor that replaces it leaves no dangling hook.
    body->preStep = [this] {
        if (const Transform* transform = OwnerTransform(*this))
            SyncFromTransform(*transform);
    };
    body->postStep = [this] {
        if (Transform* transform = OwnerTransform(*this))
            SyncToTransform(*transform);
    };
    body->onContact = [this](PhysicsBody& other, int, Tessark::Vector) { return DispatchContact(*this, other); };
}

// Rebuilds everything from the component at each step, so an edited offset, scale or velocity
// counts from the next step on. The position is read from the matrix before the guard, which keeps
// the translation, so both still name the same point when the step begins.
void Collision::SyncFromTransform(const Transform& transform)
{
    localMatrix = LocalMatrix(offset, rot, scale);
    body->velocity = velocity;
    body->matrix = transform.worldMatrix * localMatrix;
    body->position = Vector(body->matrix.m[0][2], body->matrix.m[1][2], 0.0f);
    GuardDegenerate(body->matrix);
}

void Collision::SyncToTransform(Transform& transform)
{
    Tessark::Matrix3& m = body->matrix;
    // The body stands at the object's place plus the collider offset, so only the difference is
    // handed back. If the matrix says (10, 5) and the step left the body at (12, 5), the Transform
    // moves by (2, 0) whatever the offset.
    const Vector d = body->position - Vector(m.m[0][2], m.m[1][2], 0.0f);
    transform.position += d;
    // SyncFromTransform places the body from worldMatrix, so the matrix moves along with the
    // position; otherwise a step that runs before the matrix is rebuilt would start from the old
    // place.
    transform.worldMatrix.m[0][2] += d.x;
    transform.worldMatrix.m[1][2] += d.y;
    // Hand each displacement over once: a disabled body gets no preStep to reset the matrix, and would
    // otherwise repeat its last move every frame.
    m.m[0][2] = body->position.x;
    m.m[1][2] = body->position.y;
}

std::unique_ptr<Component> Collision::Clone() const
{
    auto copy = std::make_unique<Collision>();
    if (body) {
        copy->body = std::make_unique<PhysicsBody>(body->colliderID, body->type, body->radius, body->mass);
        copy->body->enabled = body->enabled;
        copy->body->SetMask(body->mask);
    }
    return copy;
}

void Collision::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    // A component added in the editor and saved before its first update has no body yet: write the
    // settings it will get.
    const bool enabled = body ? body->enabled : true;
    const int bodyType = body ? body->type : Tessark::convexMesh;
    const float mass = body ? body->mass : 0.0f;
    const int mask = body ? body->mask : -1;
    const int colliderID = body ? body->colliderID : Tessark::FindMesh("SquareMesh");
    const float radius = body ? body->radius : 0.0f;

    const char* nl = newlines ? "\n" : "";
    auto t = [tabs](int n) { return tabs ? std::string(n, '\t') : std::string(); };
    // The text starts with a comma, so the caller must already have written a member before this
    // one.
    out << "," << nl << t(3) << "\"Collision\": {" << nl << t(4) << "\"enabled\": " << (enabled ? "true" : "false")
        << "," << nl << t(4) << "\"local trans\": {" << nl << t(5) << "\"offset\": {" << nl << t(6)
        << "\"x\": " << JsonNumber(offset.x) << "," << nl << t(6) << "\"y\": " << JsonNumber(offset.y) << nl << t(5)
        << "}," << nl << t(5) << "\"scale\": {" << nl << t(6) << "\"x\": " << JsonNumber(scale.x) << "," << nl << t(6)
        << "\"y\": " << JsonNumber(scale.y) << nl << t(5) << "}," << nl << t(5) << "\"rot\": " << JsonNumber(rot) << nl
        << t(4) << "}," << nl << t(4) << "\"type\": " << bodyType << "," << nl << t(4)
        << "\"mass\": " << JsonNumber(mass) << "," << nl << t(4) << "\"mask\": " << mask;
    // A type other than circle or mesh (the editor offers "error") has no member after the mask, and a
    // comma there would leave a level that never loads again.
    if (bodyType == Tessark::convexMesh)
        out << "," << nl << t(4) << "\"Collider\": \"" << Tessark::MeshName(colliderID) << "\"";
    if (bodyType == Tessark::circle)
        out << "," << nl << t(4) << "\"radius\": " << JsonNumber(radius);
    out << nl << t(3) << "}";
}

void Collision::ReadJson(const Json::Value& block)
{
    EnsureBody();
    // A missing member loads as disabled, while a body fresh from EnsureBody is enabled.
    body->enabled = JsonRead::Bool(block, "enabled", false);
    body->type = JsonRead::Int(block, "type", 0);
    body->mass = JsonRead::Float(block, "mass", 0.0f);
    const int mask = JsonRead::Int(block, "mask", -1);
    if (!IsValidMask(mask))
        Log::Error("Collision: mask %d names no collision group, using none\n", mask);
    body->SetMask(IsValidMask(mask) ? mask : -1);
    // Only the member that fits the type is read; the other shape's setting stays as it was.
    if (body->type == Tessark::convexMesh)
        body->colliderID = Tessark::FindMesh(JsonRead::String(block, "Collider", ""));
    if (body->type == Tessark::circle)
        body->radius = JsonRead::Float(block, "radius", 50.0f);

    // Returning here leaves offset, scale and rot untouched, which on a new component means no
    // shift, unit scale and no turn.
    if (!PresentAndNotZero(block, "local trans"))
        return;
    const Json::Value& local = JsonRead::Member(block, "local trans");
    if (JsonRead::Has(local, "offset")) {
        Log::Verbose("local trans\n");
        const Json::Value& o = JsonRead::Member(local, "offset");
        offset.x = JsonRead::Float(o, "x", 0.0f);
        offset.y = JsonRead::Float(o, "y", 0.0f);
    }
    if (JsonRead::Has(local, "scale")) {
        const Json::Value& s = JsonRead::Member(local, "scale");
        scale.x = JsonRead::Float(s, "x", 1.0f);
        scale.y = JsonRead::Float(s, "y", 1.0f);
    }
    // Unlike offset and scale, which keep their values when absent, a missing rot is reset to 0.
    rot = JsonRead::Float(local, "rot", 0.0f);
}

void Collision::DrawEditorPanel()
{
    if (!ImGui::TreeNode("Collision"))
        return;
    // Before the first Update or load there is no body to edit, and the node opens empty.
    if (body) {
        ImGui::Checkbox("Enabled", &body->enabled);
        if (ImGui::TreeNode("Local Transform")) {
            ImGui::Text("Offset");
            ImGui::DragFloat("X", &offset.x, 0.01f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat("Y", &offset.y, 0.01f, 0.0f, 0.0f, "%.3f");
            ImGui::Text("Scale");
            ImGui::DragFloat("Scale X", &scale.x, 0.01f, 0.0f, 0.0f, "%.3f");
            ImGui::DragFloat("Scale Y", &scale.y, 0.01f, 0.0f, 0.0f, "%.3f");
            ImGui::Text("Rotation");
            // The slider shows degrees, while rot itself stays in radians.
            ImGui::SliderAngle("Rot", &rot, -360.0f, 360.0f, "%.0f deg");
            ImGui::TreePop();
        }
        ImGui::InputFloat("Mass", &body->mass);
        ImGui::DragFloat("Circle Radius", &body->radius, 1.0f, 0.0f, 0.0f, "%.3f");
        ImGui::InputInt("ColliderID", &body->colliderID, 1, 100);

        if (ImGui::Button("Collider Type"))
            ImGui::OpenPopup("Type");
        ImGui::SameLine();
        ImGui::Text("%s", TypeText(body->type));
        if (ImGui::BeginPopup("Type")) {
            for (int kind = 0; kind < 3; ++kind)
                if (ImGui::Selectable(TypeText(kind)))
                    body->type = kind;
            ImGui::EndPopup();
        }

        if (ImGui::Button("Mask"))
            ImGui::OpenPopup("mesk");
        ImGui::SameLine();
        ImGui::Text("%s", Tessark::CollisionGroupName(body->mask).c_str());
        if (ImGui::BeginPopup("mesk")) {
            // The list ends at the first index with an empty name, so it follows the registered
            // groups without needing their count.
            for (int group = 0; !Tessark::CollisionGroupName(group).empty(); ++group)
                if (ImGui::Selectable(Tessark::CollisionGroupName(group).c_str()))
                    body->SetMask(group);
            ImGui::EndPopup();
        }
    }
    ImGui::TreePop();
}
