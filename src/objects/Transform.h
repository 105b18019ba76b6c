#pragma once

#include "objects/Component.h"
#include "tessark/Matrix.h"
#include "tessark/Vector.h"

// Scale 1 is 80 world units of sprite size.
constexpr float kUnitsPerScale = 80.0f;

class Transform : public Component {
public:
    static constexpr int kType = ComponentType::Transform;

    Tessark::Vector position{0.0f, 0.0f, 1.0f};  // w (z) is only written to files
    Tessark::Vector scale{1.0f, 1.0f, 0.0f};
    float rotation = 0.0f;                        // radians, counter-clockwise
    Tessark::Matrix3 worldMatrix;                 // valid after the first Update

    Transform() : Component(kType) {}

    // T x R x S with S scaled to world units.
    static Tessark::Matrix3 ComposeMatrix(const Tessark::Vector& position, const Tessark::Vector& scale, float rotation);

    void Update() override;
    std::unique_ptr<Component> Clone() const override;
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    void DrawEditorPanel() override;
    void ReadJson(const Json::Value& block) override;
};
