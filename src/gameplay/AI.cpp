/*
 * Runs an enemy as a small state machine: the component holds the state number, and a behaviour
 * object made for the enemy's kind reads and changes it. Makers have to be registered per kind
 * first; reading a level block then turns a name into a kind and asks the registry for a fresh
 * behaviour. Because the state lives outside the behaviour, other code can write Death or Hurt
 * between frames, and the next decision meets it.
 */
#include "gameplay/AI.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include <imgui.h>
#include <json/json.h>

#include "framework/Log.h"
#include "gameplay/EnemyKit.h"
#include "gameplay/PlayState.h"
#include "objects/GameObject.h"
#include "objects/JsonRead.h"
#include "objects/Transform.h"
#include "render/Animation.h"

namespace {

const char* const kKindNames[] = {"Melee", "Ranged", "Mixed", "Boss", "Custom"};
constexpr int kNamedKinds = 5;

BehaviourMaker behaviourMakers[AIKind::Unknown + 1] = {};

}  // namespace

// ---- behaviour registry and kind names ----

void RegisterBehaviour(int kind, std::unique_ptr<AI_base> (*make)())
{
    // Kinds outside 0 to 4 are dropped silently, so the slot for Unknown stays null.
    if (kind >= 0 && kind < AIKind::Unknown)
        behaviourMakers[kind] = make;
}

std::unique_ptr<AI_base> CreateBehaviour(int kind)
{
    if (kind < 0 || kind >= AIKind::Unknown || !behaviourMakers[kind])
        return nullptr;
    return behaviourMakers[kind]();
}

const char* AIKindName(int kind) { return kind >= 0 && kind < kNamedKinds ? kKindNames[kind] : "ERROR"; }

int AIKindFromName(const char* name)
{
    if (!name)
        return AIKind::Unknown;
    for (int kind = 0; kind < kNamedKinds; ++kind)
        if (std::strcmp(name, kKindNames[kind]) == 0)
            return kind;
    return AIKind::Unknown;
}

float FacingRotation(float dx, float dy)
{
    // Up, (0, 1), gives 1.5708 - 1.5708 = 0. Down, (0, -1), gives -1.5708, wrapped to 4.7124, less
    // the quarter turn 3.1416. The wrap comes before the subtraction, so the result can still be
    // negative: (1, 0) gives -1.5708.
    float angle = std::atan2(dy, dx);
    if (angle < 0.0f)
        angle += 6.28318f;
    return angle - 1.570795f;
}

// ---- AI_base ----

AI_base::~AI_base() = default;

void AI_base::Act(int state, GameObject* owner)
{
    switch (state) {
    case AIState::Rest: State0(owner); break;
    case AIState::Move: State1(owner); break;
    case AIState::Attack: State2(owner); break;
    case AIState::Death: State3(owner); break;
    case AIState::Hurt: State4(owner); break;
    default: break;
    }
}

void AI_base::State3(GameObject*) { CountKill(); }

void AI_base::State4(GameObject*) { }

void AI_base::CountKill()
{
    // State3 runs on every frame spent in Death, so without this flag one enemy would be counted
    // again each frame.
    if (killUncounted) {
        ++KillCount;
        killUncounted = false;
    }
}

// ---- AI component ----

AI::~AI() = default;

void AI::Update()
{
    if (!behaviour)
        return;
    behaviour->hitTimer += FrameSeconds();
    // The clock runs on by itself: a lock set when it stands at 0.7 goes about 0.3 seconds later,
    // unless whoever sets it also restarts the clock.
    if (behaviour->hitTimer > 1.0f) {
        behaviour->hitLock = false;
        behaviour->hitTimer = 0.0f;
    }
    behaviour->Decide(state, *this);
    // Decide may have swapped the behaviour (a boss changing phase); act on the current one.
    if (!PlayerDead && behaviour)
        behaviour->Act(state, owner);
}

std::unique_ptr<Component> AI::Clone() const
{
    auto copy = std::make_unique<AI>();
    copy->state = state;
    copy->kind = kind;
    copy->killPaid = killPaid;
    // Copied through the virtual Clone, so the copy gets its own health and timers.
    if (behaviour)
        copy->behaviour = behaviour->Clone();
    copy->owner = owner;
    return copy;
}

void AI::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    const char* nl = newlines ? "\n" : "";
    auto t = [tabs](int n) { return tabs ? std::string(n, '\t') : std::string(); };
    out << "," << nl << t(3) << "\"AI\": {" << nl << t(4) << "\"type\": \"" << AIKindName(kind) << "\"" << nl << t(3)
        << "}";
}

void AI::DrawEditorPanel()
{
    if (ImGui::TreeNode("AI")) {
        ImGui::Text("%s", AIKindName(kind));
        ImGui::TreePop();
    }
}

void AI::ReadJson(const Json::Value& block)
{
    const std::string name = JsonRead::String(block, "type", "");
    kind = AIKindFromName(name.c_str());
    // A level element over its archetype's copy: the old behaviour goes.
    behaviour = CreateBehaviour(kind);
}

void AI::SetBehaviour(std::unique_ptr<AI_base> made) { behaviour = std::move(made); }

// ---- melee ----

void melee::Decide(int& state, AI&)
{
    patrolTimer += FrameSeconds();
    Log::Verbose("melee update\n");
    // One timer serves both phases, so it is cleared at each change. Five seconds at 50 units a
    // second is about 250 units out, then, after a two-second stand, 250 back.
    switch (state) {
    case AIState::Rest:
        if (patrolTimer >= 2.0f) {
            patrolTimer = 0.0f;
            state = AIState::Move;
        }
        break;
    case AIState::Move:
        if (patrolTimer >= 5.0f) {
            patrolTimer = 0.0f;
            patrolDirection = -patrolDirection;
            state = AIState::Rest;
        }
        break;
    case AIState::Attack: break;
    // Death and Hurt written from outside become Rest here before Act runs, so State3 is never
    // reached through AI::Update.
    default: state = AIState::Rest; break;
    }
}

std::unique_ptr<AI_base> melee::Clone() const { return std::make_unique<melee>(*this); }

void melee::State0(GameObject*) { Log::Verbose("melee stationary\n"); }

void melee::State1(GameObject* owner)
{
    Log::Verbose("melee moving\n");
    if (Transform* transform = owner ? owner->Find<Transform>() : nullptr)
        transform->position.x += static_cast<float>(patrolDirection) * 50.0f * FrameSeconds();
}

void melee::State2(GameObject*) { Log::Verbose("melee shooting\n"); }

// ---- custom ----

void custom::Decide(int& state, AI& ai)
{
    if (state == AIState::Hurt) {
        // Once the hurt animation has started and the Animation has left it, fight on.
        const Animation* anim = ai.owner ? ai.owner->Find<Animation>() : nullptr;
        // hurtStarted is set by State4, which runs after this in the frame. Without it, the first
        // pass could find the animation not yet on Hurt and drop the state before it was shown.
        // With no Animation, Hurt ends at once.
        if (!anim || (hurtStarted && anim->currentAnimation != CharacterAnimation::Hurt)) {
            hurtStarted = false;
            state = AIState::Rest;
        }
    } else if (state > 4 || state < 0) {
        state = AIState::Rest;
    }
}

std::unique_ptr<AI_base> custom::Clone() const { return std::make_unique<custom>(*this); }

void custom::State0(GameObject*) { }
void custom::State1(GameObject*) { }
void custom::State2(GameObject*) { }

void custom::State3(GameObject* owner)
{
    ReleaseBody(owner);
    PlayToTheEnd(owner ? owner->Find<Animation>() : nullptr, CharacterAnimation::Death);
    CountKill();
}

void custom::State4(GameObject* owner)
{
    StopMoving(owner);
    PlayToTheEnd(owner ? owner->Find<Animation>() : nullptr, CharacterAnimation::Hurt);
    hurtStarted = true;
}
