/*
 * Supplies the defaults a component falls back on: unless overridden, it saves nothing, ignores
 * its file block and shows only its type's display name in the editor.
 */
#include "objects/Component.h"

#include <imgui.h>

Component::~Component() = default;

void Component::WriteJson(std::ostream&, bool, bool) const { }

// The name goes in as an argument, not as the format, so a percent sign in it would print
// literally.
void Component::DrawEditorPanel() { ImGui::Text("%s", ComponentEditorName(type)); }

void Component::ReadJson(const Json::Value&) { }

const char* ComponentEditorName(int type)
{
    switch (type) {
    case ComponentType::Base: return "Base";
    case ComponentType::Name: return "Name";
    case ComponentType::Transform: return "Transform";
    case ComponentType::Collision: return "Collision";
    case ComponentType::Sound: return "Sound";
    case ComponentType::Target: return "Target";
    case ComponentType::Shooter: return "Shooter";
    case ComponentType::Swing: return "Swing";
    case ComponentType::UI: return "UI";
    case ComponentType::Shield: return "Shield";
    case ComponentType::Animation: return "Animation";
    case ComponentType::Spawner: return "Spawner";
    case ComponentType::EnemyShooter: return "Enemy Shooter";
    case ComponentType::EnemySwing: return "Enemy Swing";
    case ComponentType::Function: return "FUNC";
    // Ids without a case, such as 14, 15 and 17, end here, so callers always get printable text.
    default: return "Unkown Component: Contact Dorrin";
    }
}
