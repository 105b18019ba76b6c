// The reception's droids in the real loop with its own level file and mesh: every droid a spawner makes at
// the hatch in front of an enemy door finds its way across the lobby to where the knight waits for it.
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/StateIds.h"
#include "gameplay/AI.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "gameplay/Ranged.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"

namespace {

constexpr double kFrameMs = 25.0;
constexpr float kReachedDistance = 400.0f;
// A droid walks about 40 units a second, and the far rooms are some 2000 units from the knight.
constexpr int kFramesToArrive = 2400;  // 60 seconds
constexpr int kSpawningFrames = 720;   // every spawner's first five droids
                                       // the lobby's centre, between the holo table and the desk

// The door a droid comes from, by the quarter of the lobby its hatch is in: the south-west hatch lies
// before the door in the bottom wall, the other three before doors in the side walls.
std::string RoomOf(const Vector& p)
{
    if (p.y < -780.0f && p.x > -1000.0f)
        return "south west";
    if (p.x < 0.0f)
        return "north west";
    return p.y > 0.0f ? "north east" : "south east";
}

// Where the knight waits, beside the holo table in the lobby's centre, and the rooms whose droids come
// for him there (a droid made beyond its aggro range of him never sets out). Between them the two
// places call droids through all four enemy doors.
struct WaitCase {
    const char* name;
    float x, y;
    std::vector<const char*> rooms;
};

const WaitCase kWaits[] = {
    {"EastOfTheTable", 300.0f, 0.0f, {"north east", "south east", "south west"}},
    {"WestOfTheTable", -300.0f, 0.0f, {"north west", "south west"}},
};

void PrintTo(const WaitCase& wait, std::ostream* out) { *out << wait.name; }

struct Droid {
    int bornFrame = 0;
    std::string room;
    bool called = false;  // the knight was within its aggro range when it was made
    int arrivedFrame = -1;
};

class ReceptionDroids : public ::testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override
    {
        SetLevelSeed(20261221u);
        savedInvulnerable = PlayerInvulnerable;
        PlayerInvulnerable = true;
        PlayerAutopilot = false;
    }
    void TearDown() override
    {
        PlayerInvulnerable = savedInvulnerable;
        UseClockLevelSeed();
    }

    PlayDriver driver{kFrameMs};
    bool savedInvulnerable = false;
};

TEST_P(ReceptionDroids, EveryDroidFromADoorsHatchReachesTheKnightInTheLobby)
{
    const Vector waitAt(GetParam().x, GetParam().y, 1.0f);
    driver.Start(StateId::Reception);
    ASSERT_EQ(currentState, StateId::Reception);
    driver.Frame();
    Transform* knight = PlayerTransform();
    ASSERT_NE(knight, nullptr);
    knight->position = waitAt;

    // The two placed guards are there before the first frame; everything else is a spawned droid.
    std::map<const GameObject*, Droid> droids;
    std::map<const GameObject*, bool> placed;
    for (int i = 0; i < Pool.liveCount; ++i)
        if (Pool.records[i].typeId == TypeIdOf(ObjectType::Enemy))
            placed[&Pool.records[i]] = true;

    const int lastFrame = kSpawningFrames + kFramesToArrive;
    for (int frame = 0; frame < lastFrame; ++frame) {
        driver.Frame();
        ASSERT_EQ(currentState, StateId::Reception);
        knight->position = waitAt;  // standing still: nothing may push him about
        for (int i = 0; i < Pool.liveCount; ++i) {
            const GameObject& o = Pool.records[i];
            if (o.typeId != TypeIdOf(ObjectType::Enemy) || placed.count(&o))
                continue;
            const Vector at = o.Find<Transform>()->position;
            const float dx = at.x - waitAt.x, dy = at.y - waitAt.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            auto found = droids.find(&o);
            if (found == droids.end()) {
                Droid d;
                d.bornFrame = frame;
                d.room = RoomOf(at);
                const auto* chaser = dynamic_cast<const gunner*>(o.Find<AI>()->behaviour.get());
                ASSERT_NE(chaser, nullptr) << "a droid without the mixed behaviour";
                d.called = distance < chaser->aggroRange;
                found = droids.emplace(&o, d).first;
            }
            if (found->second.arrivedFrame < 0 && distance <= kReachedDistance)
                found->second.arrivedFrame = frame;
        }
        if (frame >= kSpawningFrames) {
            bool waiting = false;
            for (const auto& entry : droids)
                waiting = waiting || (entry.second.called && entry.second.bornFrame < kSpawningFrames &&
                                      entry.second.arrivedFrame < 0);
            if (!waiting)
                break;
        }
    }

    // Every spawn room sends droids that the knight calls, and every one of them reaches him in time.
    std::map<std::string, int> calledPerRoom;
    int checked = 0;
    for (const auto& [object, d] : droids) {
        if (!d.called || d.bornFrame >= kSpawningFrames)
            continue;
        ++calledPerRoom[d.room];
        ++checked;
        EXPECT_GE(d.arrivedFrame, 0) << "a droid from the " << d.room << " room, made in frame " << d.bornFrame
                                     << ", never came within " << kReachedDistance << " of the knight; it is at ("
                                     << object->Find<Transform>()->position.x << ", "
                                     << object->Find<Transform>()->position.y << ")";
        if (d.arrivedFrame >= 0) {
            EXPECT_LE(d.arrivedFrame - d.bornFrame, kFramesToArrive);
        }
    }
    for (const char* room : GetParam().rooms)
        EXPECT_GE(calledPerRoom[room], 2) << "too few droids from the " << room << " room were checked";
    EXPECT_GE(checked, 6);
}

INSTANTIATE_TEST_SUITE_P(Reception, ReceptionDroids, ::testing::ValuesIn(kWaits),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

}  // namespace
