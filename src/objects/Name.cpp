/*
 * Holds an object's name in a fixed 50-byte buffer, cutting longer text so that the result stays
 * terminated and ends on a whole UTF-8 character.
 */
#include "objects/Name.h"

#include <cstring>

#include <imgui.h>
#include <json/json.h>

#include "framework/Log.h"

Name::Name(const std::string& text) : Component(kType) { Set(text); }

size_t Utf8Prefix(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    // Index n is the first byte dropped. With 48 ASCII letters and a two-byte character against a
    // limit of 49, byte 49 is a continuation byte, so n falls to 48 and the character goes whole.
    size_t n = maxBytes;
    // Back up over continuation bytes (10xxxxxx) so the cut falls between whole characters.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

bool Name::Set(const std::string& text)
{
    const size_t n = Utf8Prefix(text, kCapacity - 1);
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
    return n == text.size();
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
        ImGui::TextDisabled("%zu of %d bytes", std::strlen(name), kCapacity - 1);
        ImGui::TreePop();
    }
}

void Name::ReadJson(const Json::Value& block)
{
    // A block of another kind leaves the current name, such as one copied from the archetype.
    if (!block.isString())
        return;
    const std::string text = block.asString();
    if (!Set(text))
        Log::Error("Name \"%s\" is longer than %d bytes; cut to \"%s\"\n", text.c_str(), kCapacity - 1, name);
}
