#include "objects/Name.h"

#include <cstring>

#include <imgui.h>
#include <json/json.h>

Name::Name(const std::string& text) : Component(kType) { Set(text); }

void Name::Set(const std::string& text)
{
    const size_t n = text.size() < kCapacity - 1 ? text.size() : kCapacity - 1;
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
}

std::unique_ptr<Component> Name::Clone() const
{
    auto copy = std::make_unique<Name>();
    std::memcpy(copy->name, name, sizeof name);
    copy->owner = owner;
    return copy;
}

void Name::DrawEditorPanel()
{
    if (ImGui::TreeNode("Name")) {
        ImGui::InputText("Name", name, sizeof name);
        ImGui::TreePop();
    }
}

void Name::ReadJson(const Json::Value& block)
{
    if (block.isString())
        Set(block.asString());
}
