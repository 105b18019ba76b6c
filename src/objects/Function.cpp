/*
 * Runs a callback on an object each update and keeps a clock in seconds, which FlashAndExpire
 * reads to end its object.
 */
#include "objects/Function.h"

#include "framework/Renderer.h"

#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"

void Function::Update()
{
    // Milliseconds become seconds, and the clock moves first, so the callback sees time that
    // includes this frame.
    elapsed = static_cast<float>(elapsed + renderer.frameTimeMs * 0.001);
    if (callback)
        callback(owner);
}

std::unique_ptr<Component> Function::Clone() const
{
    // Passing the type on keeps the copy under its own map key, 0 or 16.
    auto copy = std::make_unique<Function>(callback, type);
    copy->elapsed = elapsed;
    copy->owner = owner;
    return copy;
}

void FlashAndExpire(GameObject* object)
{
    // Any Function on the object carries the clock; the factory files it under 16, AddComponent under 0.
    auto* clock = static_cast<Function*>(object->FindComponent(ComponentType::Function));
    if (!clock)
        clock = static_cast<Function*>(object->FindComponent(ComponentType::Base));
    // DestroyObject only queues the object, so the texture change below still works on a live
    // record.
    if (clock && clock->elapsed >= 1.0f)
        DestroyObject(object);
    object->textureId = object->textureId == TextureSlot::WizardLightningBoltA ? TextureSlot::WizardLightningBoltB
                                                                               : TextureSlot::WizardLightningBoltA;
}
