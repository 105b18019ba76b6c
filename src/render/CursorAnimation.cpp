/*
 * Gives an object the cursor's sprite animation and restarts it on request; a null cursor, or a
 * restart without an Animation component, is ignored.
 */
#include "render/CursorAnimation.h"

#include <memory>

#include "objects/GameObject.h"
#include "render/Animation.h"

void AttachCursorAnimation(GameObject* cursor, int animation)
{
    if (!cursor)
        return;
    cursor->AddComponent(std::make_unique<Animation>(30.0f, AnimationSet::Cursor, 640, 64));
    RestartCursorAnimation(cursor, animation);
}

void RestartCursorAnimation(GameObject* cursor, int animation)
{
    if (Animation* cursorAnimation = cursor ? cursor->Find<Animation>() : nullptr)
        cursorAnimation->Play(animation);
}
