#pragma once

#include "framework/Math.h"
#include "objects/Component.h"

// Scale 1 is 80 world units of sprite size.
constexpr float kUnitsPerScale = 80.0f;

class Transform : public Component {
public:
    static constexpr int kType = ComponentType::Transform;

    Vector position{0.0f, 0.0f, 1.0f};  // w (z) is only written to files
    Vector scale{1.0f, 1.0f, 0.0f};
    float rotation = 0.0f;  // radians, counter-clockwise
    Matrix3 worldMatrix;    // valid after the first Update

    Transform() : Component(kType) { }

    // T x R x S with S scaled to world units.
    static Matrix3 ComposeMatrix(const Vector& position, const Vector& scale, float rotation);

    void Update() override;
    std::unique_ptr<Component> Clone() const override;
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    void DrawEditorPanel() override;
    void ReadJson(const Json::Value& block) override;
};
