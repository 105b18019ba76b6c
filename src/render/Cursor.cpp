/*
 * Keeps one shared pointer object on the mouse and plays its animations. CreateCursor has to
 * succeed first: until then the other two functions do nothing.
 */
#include "render/Cursor.h"

#include "framework/Gamepad.h"
#include "framework/Renderer.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/CursorAnimation.h"

// Whoever removes the object must also null this pointer, since the functions below use any
// non-null value as a live object.
GameObject* CursorObject = nullptr;

void CreateCursor(int animation)
{
    // A repeated call reuses the object, moving it to the mouse and restarting its animation. If
    // creation yields null, there is simply no cursor.
    if (!CursorObject)
        CursorObject = CreateObject(ObjectType::BGO);
    if (!CursorObject)
        return;
    auto* transform = CursorObject->Get<Transform>();
    transform->position.x = renderer.mouseWorld.x;
    transform->position.y = renderer.mouseWorld.y;
    transform->scale.x = 0.5f;
    transform->scale.y = 0.5f;
    transform->rotation = 0.0f;
    AttachCursorAnimation(CursorObject, animation);
    CursorObject->layer = 6;
    CursorObject->textureId = TextureSlot::CursorSheet;
}

void UpdateCursor()
{
    if (!CursorObject)
        return;
    auto* transform = CursorObject->Get<Transform>();
    transform->position.x = renderer.mouseWorld.x;
    transform->position.y = renderer.mouseWorld.y;
    // While the pad is in charge the pointer points at nothing: it shows again when the mouse moves.
    CursorObject->color.a = PadInCharge() ? 0.0f : 1.0f;
}

void SetCursorAnimation(int animation)
{
    if (CursorObject)
        RestartCursorAnimation(CursorObject, animation);
}
