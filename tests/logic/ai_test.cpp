// The AI component, its file block, the shared behaviour base, the melee patrol and the Custom kind.
#include <sstream>

#include "framework/Log.h"
#include "gameplay/AI.h"
#include "gameplay_test_support.h"
#include "json_test_support.h"
#include "physics/Collision.h"
#include "render/Animation.h"

namespace {

class AITest : public GameplayTest {
protected:
    // An enemy of the archetype with a behaviour of the given kind read from a block.
    GameObject* Enemy(const char* kind, float x = 0.0f)
    {
        // The kind in the block decides the behaviour that ReadJson creates, so "Melee" and
        // "Custom" give the enemy one, while a name that is not known leaves it with a null
        // behaviour. Tests that go through ai->behaviour must therefore pass one of the known
        // kinds.
        GameObject* enemy = At(ObjectType::Enemy, x, 0.0f);
        enemy->Get<AI>()->ReadJson(ParseJson(std::string(R"({"type": ")") + kind + "\"}"));
        return enemy;
    }
    // n frames of the component pass.
    static void Run(int n)
    {
        // The length of a frame is whatever renderer.frameTimeMs holds, so a test that counts
        // seconds sets it before calling Run. Animation cells do not step here; the Custom test
        // calls Advance itself for that.
        for (int i = 0; i < n; ++i)
            UpdateAllObjects();
    }
};

// Counts its own destruction, so a test can see a behaviour being freed.
struct Counted : melee {
    static int destroyed;
    // The override makes the compiler insist on a virtual destructor in the base. The component
    // deletes its behaviour through a base pointer, and without a virtual destructor this count
    // would not be reliable.
    ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

TEST_F(AITest, BlockKindsRoundTripAndMakeTheirBehaviours)
{
    struct Case {
        // text is what the block says and written is what WriteJson gives back. They differ for an
        // unknown name: "Sideways" is saved as "ERROR", and "ERROR" is itself read as Unknown, so
        // the kind survives a second trip even though the name is lost.
        const char* text;
        int kind;
        const char* written;
        bool hasBehaviour;
    } cases[] = {
        {"Melee", AIKind::Melee, "Melee", true},       {"Custom", AIKind::Custom, "Custom", true},
        {"Sideways", AIKind::Unknown, "ERROR", false}, {"ERROR", AIKind::Unknown, "ERROR", false},
        {"", AIKind::Unknown, "ERROR", false},
    };
    for (const Case& c : cases) {
        AI ai;
        ai.ReadJson(ParseJson(std::string(R"({"type": ")") + c.text + "\"}"));
        EXPECT_EQ(ai.kind, c.kind) << c.text;
        EXPECT_EQ(ai.behaviour != nullptr, c.hasBehaviour) << c.text;
        std::ostringstream out;
        ai.WriteJson(out, true, true);
        // The block begins with a comma because it is written as a further member of an object
        // that already has some.
        EXPECT_EQ(out.str(), std::string(",\n\t\t\t\"AI\": {\n\t\t\t\t\"type\": \"") + c.written + "\"\n\t\t\t}")
            << c.text;
        AI back;
        // Cutting at the first quote drops the leading comma and white space, and the added braces
        // turn the member into a complete JSON object that can be indexed by "AI".
        back.ReadJson(ParseJson("{" + out.str().substr(out.str().find('"')) + "}")["AI"]);
        EXPECT_EQ(back.kind, c.kind) << c.text;
    }
    // Without the flags the block is one line.
    AI plain;
    // Nothing has been read into this component, so the text also fixes the default kind, Melee.
    std::ostringstream out;
    plain.WriteJson(out, false, false);
    EXPECT_EQ(out.str(), ",\"AI\": {\"type\": \"Melee\"}");
    // A block that is not an object, or has no type, is an unknown kind.
    AI odd;
    odd.ReadJson(ParseJson("[1, 2]"));
    EXPECT_EQ(odd.kind, AIKind::Unknown);
    EXPECT_EQ(odd.behaviour, nullptr);
}

TEST_F(AITest, ReadingAgainReplacesAndFreesTheBehaviour)
{
    // The counter is static and outlives a test, so it starts again from zero here.
    Counted::destroyed = 0;
    AI ai;
    ai.SetBehaviour(std::make_unique<Counted>());
    ai.ReadJson(ParseJson(R"({"type": "Custom"})"));
    // Exactly one destruction shows that the old behaviour was freed when the new one took its
    // place, neither leaked nor freed twice.
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_NE(dynamic_cast<custom*>(ai.behaviour.get()), nullptr);
    // An unknown kind must also drop the behaviour that was there. Keeping it would leave an enemy
    // that acts by a kind its block no longer names.
    ai.ReadJson(ParseJson(R"({"type": "Nobody"})"));
    EXPECT_EQ(ai.behaviour, nullptr);
}

TEST_F(AITest, CloneCopiesStateKindAndBehaviourFields)
{
    AI ai;
    ai.ReadJson(ParseJson(R"({"type": "Melee"})"));
    ai.state = AIState::Move;
    // The cast is valid because the block read just above asked for Melee. The same holds for the
    // copy once its kind has been checked.
    auto* m = static_cast<melee*>(ai.behaviour.get());
    m->patrolTimer = 3.5f;
    m->patrolDirection = -1;
    m->health = 1;
    m->killUncounted = false;
    auto copy = ai.Clone();
    auto* c = static_cast<AI*>(copy.get());
    EXPECT_EQ(c->state, AIState::Move);
    EXPECT_EQ(c->kind, AIKind::Melee);
    ASSERT_NE(c->behaviour, nullptr);
    // The copy needs a behaviour object of its own. With a shared one, the patrol timer and health
    // of one enemy would change those of the other.
    EXPECT_NE(c->behaviour.get(), ai.behaviour.get());
    auto* cm = static_cast<melee*>(c->behaviour.get());
    EXPECT_EQ(cm->patrolTimer, 3.5f);
    EXPECT_EQ(cm->patrolDirection, -1);
    EXPECT_EQ(cm->health, 1);
    EXPECT_FALSE(cm->killUncounted);

    // An archetype copy: the enemy from the archetype carries the archetype's kind.
    EXPECT_EQ(CreateObject(ObjectType::Enemy)->Find<AI>()->kind, AIKind::Mixed);
}

TEST_F(AITest, HitClockWrapsEverySecondAndClearsTheLock)
{
    GameObject* enemy = Enemy("Custom");
    AI* ai = enemy->Find<AI>();
    ai->behaviour->hitTimer = 0.0f;
    ai->behaviour->hitLock = true;
    // A quarter of a second has an exact binary value, so four frames add up to exactly 1.0 and
    // the test can tell "above one second" from "one second reached". The fifth frame makes 1.25,
    // which clears the lock and sets the timer to 0, not to the 0.25 left over.
    renderer.frameTimeMs = 250.0;
    Run(4);  // exactly 1.0: not above it yet
    EXPECT_TRUE(ai->behaviour->hitLock);
    EXPECT_FLOAT_EQ(ai->behaviour->hitTimer, 1.0f);
    Run(1);
    EXPECT_FALSE(ai->behaviour->hitLock);
    EXPECT_FLOAT_EQ(ai->behaviour->hitTimer, 0.0f);
}

TEST_F(AITest, MeleePatrolsTwoSecondsStillFiveMoving)
{
    Log::SetVerbose(true);  // reads progress lines
    GameObject* enemy = Enemy("Melee", 100.0f);
    AI* ai = enemy->Find<AI>();
    const Transform* t = enemy->Find<Transform>();
    // Each frame is 0.125 s, also exact in binary. Standing lasts 16 frames (2.0 s) and a walk
    // ends on the 40th frame after it began (5.0 s). At 6.25 units a frame the enemy covers 40 *
    // 6.25 = 250 units, from 100 to 350, before it turns.
    renderer.frameTimeMs = 125.0;  // 6.25 units of walking per frame
    StdoutCapture capture;
    Run(15);
    EXPECT_EQ(ai->state, AIState::Rest);
    Run(1);  // 2.0 s reached: the same frame already walks
    EXPECT_EQ(ai->state, AIState::Move);
    EXPECT_FLOAT_EQ(t->position.x, 106.25f);
    Run(39);
    EXPECT_EQ(ai->state, AIState::Move);
    EXPECT_FLOAT_EQ(t->position.x, 350.0f);
    Run(1);  // 5.0 s of walking: turn round and stand
    EXPECT_EQ(ai->state, AIState::Rest);
    EXPECT_FLOAT_EQ(t->position.x, 350.0f);
    Run(16);
    EXPECT_EQ(ai->state, AIState::Move);
    Run(8);
    // The frame that ended the second rest already walked once, so these eight make nine steps to
    // the left: 350 - 56.25 = 293.75.
    EXPECT_FLOAT_EQ(t->position.x, 350.0f - 9 * 6.25f);
    const std::string out = capture.End();
    // The runs add up to 15 + 1 + 39 + 1 + 16 + 8 = 80 frames. Of these, 40 + 9 = 49 walk, and 15
    // + 1 + 15 = 31 stand, the single one being the frame of the turn.
    EXPECT_EQ(Count(out, "melee update\n"), 80);
    EXPECT_EQ(Count(out, "melee stationary\n"), 31);
    EXPECT_EQ(Count(out, "melee moving\n"), 49);
    EXPECT_EQ(Count(out, "melee shooting\n"), 0);
}

TEST_F(AITest, MeleeReturnsFromHitStatesAndNeverCountsAKill)
{
    GameObject* enemy = Enemy("Melee");
    AI* ai = enemy->Find<AI>();
    // Health is already at zero, so this also shows that the melee kind goes back to Rest without
    // adding to KillCount even then.
    ai->behaviour->health = 0;
    for (int state : {3, 4, 7}) {
        ai->state = state;
        StdoutCapture capture;
        Run(1);
        capture.End();
        EXPECT_EQ(ai->state, AIState::Rest) << state;
    }
    EXPECT_EQ(KillCount, 0);
}

TEST_F(AITest, BehavioursDecideButDoNotActOnceThePlayerIsDead)
{
    Log::SetVerbose(true);  // reads progress lines
    GameObject* enemy = Enemy("Melee");
    AI* ai = enemy->Find<AI>();
    ai->state = AIState::Move;
    auto* m = static_cast<melee*>(ai->behaviour.get());
    PlayerDead = true;
    StdoutCapture capture;
    Run(10);
    const std::string out = capture.End();
    EXPECT_EQ(enemy->Find<Transform>()->position.x, 0.0f);
    // The timer still runs for ten frames of 1/60 s, so the state logic goes on while the position
    // and the "melee moving" line show that the acting part is skipped.
    EXPECT_NEAR(m->patrolTimer, 10.0f / 60.0f, 1e-4);
    EXPECT_EQ(Count(out, "melee update\n"), 10);
    EXPECT_EQ(Count(out, "melee moving\n"), 0);
}

TEST_F(AITest, NoBehaviourDoesNothing)
{
    GameObject* enemy = Enemy("Sideways");
    AI* ai = enemy->Find<AI>();
    // Death is the state in which the Custom kind counts a kill. With no behaviour to handle it,
    // the state stays as set and nothing is counted.
    ai->state = AIState::Death;
    Run(5);
    EXPECT_EQ(ai->state, AIState::Death);
    EXPECT_EQ(KillCount, 0);
}

TEST_F(AITest, CustomIsHurtStandingStillThenFightsOnAndDiesCountingOnce)
{
    GameObject* enemy = Enemy("Custom");
    AI* ai = enemy->Find<AI>();
    Animation* anim = enemy->Find<Animation>();
    Collision* collision = enemy->Find<Collision>();
    Run(3);
    EXPECT_EQ(ai->state, AIState::Rest);
    // States Rest to Attack leave everything to other components.
    EXPECT_EQ(anim->currentAnimation, CharacterAnimation::Idle);

    // A speed other than zero is needed here, or the check that Hurt stops the enemy would pass
    // without anything having been done.
    collision->velocity = Vector(100.0f, 0.0f, 0.0f);
    ai->state = AIState::Hurt;
    Run(1);
    EXPECT_EQ(anim->currentAnimation, CharacterAnimation::Hurt);
    EXPECT_EQ(collision->velocity, Vector(0.0f, 0.0f, 0.0f));
    // The hurt animation plays out through the draw pass's clock.
    for (int i = 0; i < 40 && anim->currentAnimation == CharacterAnimation::Hurt; ++i) {
        // Advance comes before the component pass, so the behaviour sees the new animation in the
        // same turn: on the step that ends the hurt animation the state must already be Rest. The
        // limit of 40 makes a hurt animation that does not end fail the checks below instead of
        // looping for ever.
        anim->Advance();
        Run(1);
        EXPECT_EQ(ai->state, anim->currentAnimation == CharacterAnimation::Hurt ? AIState::Hurt : AIState::Rest);
    }
    EXPECT_EQ(anim->currentAnimation, CharacterAnimation::Idle);
    EXPECT_EQ(ai->state, AIState::Rest);

    ai->state = AIState::Death;
    // Three passes in the Death state, yet one kill: the behaviour has to remember that it has
    // already counted.
    Run(3);
    EXPECT_EQ(anim->currentAnimation, CharacterAnimation::Death);
    EXPECT_EQ(KillCount, 1);
    EXPECT_EQ(ai->state, AIState::Death);
}

TEST_F(AITest, FacingRotationPointsTheSpriteUpAxisAlongTheDirection)
{
    // Turning the up axis (0, 1) by r gives (-sin r, cos r), so pointing right needs -pi/2 and
    // pointing left pi/2. Straight down is expected as +pi, not as the equal turn -pi, and a zero
    // direction gives the same angle as pointing right.
    struct Case {
        float dx, dy, expected;
    } cases[] = {
        {0, 1, 0.0f},       {1, 0, -1.570795f}, {-1, 0, 3.14159f - 1.570795f}, {0, -1, 4.712385f - 1.570795f},
        {0, 0, -1.570795f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FacingRotation(c.dx, c.dy), c.expected, 1e-4) << c.dx << "," << c.dy;
}

}  // namespace
