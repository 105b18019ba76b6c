#pragma once

#include "objects/Component.h"

// Runs a callback on its object every frame and keeps the time since it was made.
class Function : public Component {
public:
    static constexpr int kType = ComponentType::Function;
    using Callback = void (*)(GameObject* object);

    float elapsed = 0.0f;
    Callback callback = nullptr;

    // Made by the factory it keeps type 0, so the editor lists it as "Base".
    explicit Function(Callback cb = nullptr, int kind = ComponentType::Base) : Component(kind), callback(cb) { }

    void Update() override;
    std::unique_ptr<Component> Clone() const override;
};

// Alternates the object between textures 149 and 150 every frame and destroys it after one second.
void FlashAndExpire(GameObject* object);
