#pragma once

#include <string>

#include "objects/Component.h"

// The length of the longest prefix of text that fits maxBytes without splitting a UTF-8 character.
size_t Utf8Prefix(const std::string& text, size_t maxBytes);

class Name : public Component {
public:
    static constexpr int kType = ComponentType::Name;
    static constexpr int kCapacity = 50;  // 49 characters and the terminator

    char name[kCapacity] = {};

    Name() : Component(kType) { }
    explicit Name(const std::string& text);

    // Longer text is cut to what the field holds, between whole UTF-8 characters; returns false then.
    bool Set(const std::string& text);

    void Update() override { }
    std::unique_ptr<Component> Clone() const override;
    void DrawEditorPanel() override;
    void ReadJson(const Json::Value& block) override;
};
