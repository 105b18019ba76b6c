#pragma once

#include <memory>

#include "framework/Math.h"
#include "objects/Component.h"
#include "tessark/PhysicsBody.h"

class Transform;

// Gives an object a physics body. Gameplay moves the object by setting velocity; every step the body
// takes the object's place from its Transform and afterwards hands back what the step did to it.
class Collision : public Component {
public:
    static constexpr int kType = ComponentType::Collision;

    Vector velocity{0.0f, 0.0f, 0.0f};  // copied into the body before every step
    Vector scale{1.0f, 1.0f, 0.0f};     // the collider relative to the object
    Vector offset{0.0f, 0.0f, 1.0f};
    float rot = 0.0f;
    Matrix3 localMatrix;  // T(offset) x R(rot) x S(scale)
    std::unique_ptr<Tessark::PhysicsBody> body;
    bool initialised = false;

    Collision() : Component(kType) { }
    ~Collision() override;

    // The first call installs the body's hooks; later calls do nothing.
    void Update() override;
    // Default local transform and velocity, a new body with the source body's settings, no hooks.
    std::unique_ptr<Component> Clone() const override;
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    void DrawEditorPanel() override;
    void ReadJson(const Json::Value& block) override;

    // A fresh body is an enabled, immovable "SquareMesh" polygon in no group.
    void EnsureBody();
    // The body's preStep and postStep.
    void SyncFromTransform(const Transform& transform);
    void SyncToTransform(Transform& transform);
};
