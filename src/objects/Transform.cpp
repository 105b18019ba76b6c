/*
 * Holds an object's position, scale and rotation, and derives from them the world matrix. Reading
 * a file or dragging a value in the editor changes only those three; worldMatrix lags behind until
 * the next Update.
 */
#include "objects/Transform.h"

#include <cmath>
#include <ostream>

#include <imgui.h>
#include <json/json.h>

#include "objects/JsonRead.h"
#include "objects/JsonWrite.h"

// A scale of (2, 0.5) becomes 160 by 40 world units. The z components take no part.
Matrix3 Transform::ComposeMatrix(const Vector& position, const Vector& scale, float rotation)
{
    return RotateScaleTranslate(position.x, position.y, rotation, scale.x * kUnitsPerScale, scale.y * kUnitsPerScale);
}

void Transform::Update() { worldMatrix = ComposeMatrix(position, scale, rotation); }

// worldMatrix is not copied, so a clone needs its own Update first. The owner is carried over and
// still names the original's object until it is set anew.
std::unique_ptr<Component> Transform::Clone() const
{
    auto copy = std::make_unique<Transform>();
    copy->position = position;
    copy->scale = scale;
    copy->rotation = rotation;
    copy->owner = owner;
    return copy;
}

// Opens with a comma, so another member must already stand before it in the same object, and ends
// without one.
void Transform::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    const char* nl = newlines ? "\n" : "";
    auto t = [tabs](int n) { return tabs ? std::string(n, '\t') : std::string(); };
    out << "," << nl << t(3) << "\"Transform\": {" << nl << t(4) << "\"pos\": {" << nl << t(5)
        << "\"x\": " << JsonNumber(position.x) << "," << nl << t(5) << "\"y\": " << JsonNumber(position.y) << "," << nl
        << t(5) << "\"w\": " << JsonNumber(position.z) << nl << t(4) << "}," << nl << t(4) << "\"scale\": {" << nl
        << t(5) << "\"x\": " << JsonNumber(scale.x) << "," << nl << t(5) << "\"y\": " << JsonNumber(scale.y) << ","
        << nl << t(5) << "\"w\": " << JsonNumber(scale.z) << nl << t(4) << "}," << nl << t(4)
        << "\"rot\": " << JsonNumber(rotation) << nl << t(3) << "}";
}

void Transform::DrawEditorPanel()
{
    if (!ImGui::TreeNode("Transform"))
        return;
    ImGui::Text("Position");
    ImGui::DragFloat("X", &position.x, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Y", &position.y, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Text("Scale");
    ImGui::DragFloat("Scale X", &scale.x, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Scale Y", &scale.y, 0.1f, 0.0f, 0.0f, "%.3f");
    ImGui::Text("Rotation");
    float degrees = rotation * 360.0f / 6.2831855f;
    // Written back only when the slider moves, so merely showing the panel never rounds the stored
    // radians. A quarter turn, 1.5708, shows as 90.
    if (ImGui::SliderFloat("Rot", &degrees, -360.0f, 360.0f, "%.0f deg"))
        rotation = degrees * 6.2831855f / 360.0f;
    ImGui::TreePop();
}

namespace {

// "pos": 0 in a file means "no position", as does a missing member.
bool PresentAndNotZero(const Json::Value& block, const char* key)
{
    const Json::Value& v = JsonRead::Member(block, key);
    if (v.isNull())
        return false;
    return !(v.isIntegral() && v.asLargestInt() == 0);
}

}  // namespace

void Transform::ReadJson(const Json::Value& block)
{
    if (PresentAndNotZero(block, "pos")) {
        const Json::Value& pos = JsonRead::Member(block, "pos");
        position.x = JsonRead::Float(pos, "x", 0.0f);
        position.y = JsonRead::Float(pos, "y", 0.0f);
    }
    // A block that gives only "x" sets the other axis to 0, not to the default 1; without the
    // block the scale stays as it was.
    if (PresentAndNotZero(block, "scale")) {
        const Json::Value& s = JsonRead::Member(block, "scale");
        scale.x = JsonRead::Float(s, "x", 0.0f);
        scale.y = JsonRead::Float(s, "y", 0.0f);
    }
    // Unlike the two above, a missing "rot" resets the rotation to 0.
    rotation = JsonRead::Float(block, "rot", 0.0f);
}
