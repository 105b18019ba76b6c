#include <gtest/gtest.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "render/Cursor.h"

namespace {

// The real loop on the intro screen: the draw pass drives the cursor's animation, and the cursor
// follows the mouse through the mapping the draw pass writes.
TEST(CursorPlay, ClickAnimationReturnsToThePointerAndTheCursorFollowsTheMouse)
{
    PlayDriver driver(1000.0 / 60.0);
    driver.Start(StateId::Intro);
    ASSERT_NE(CursorObject, nullptr);
    Animation* animation = CursorObject->Find<Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->currentAnimation, CursorAnimation::PointerClick);

    driver.input.MoveMouse(1200, 225);
    // 12 shown cells at 30 a second take 0.4 s: 24 frames at 60 a second, and a few to spare.
    int framesToPointer = 0;
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            ++framesToPointer;
            return animation->currentAnimation == CursorAnimation::Pointer;
        },
        60));
    EXPECT_GE(framesToPointer, 24);
    EXPECT_LE(framesToPointer, 28);
    EXPECT_EQ(animation->currentFrame, 0);
    // The mapping of the previous draw is what the cursor takes in the next Update.
    const Transform* t = CursorObject->Find<Transform>();
    EXPECT_FLOAT_EQ(t->position.x, 400.0f);
    EXPECT_FLOAT_EQ(t->position.y, 225.0f);
    driver.Stop();
}

}  // namespace
