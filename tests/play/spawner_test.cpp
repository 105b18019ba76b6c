// Spawners in the real loop: the kill quota, the cap on live enemies, the spawn rectangle, the file block.
#include <algorithm>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

#include "enemy_support.h"
#include "gameplay/Spawner.h"

using namespace enemy_test;

namespace {

class Spawners : public EnemyArena {
protected:
    // The scale sizes the spawn rectangle, 80 units to each unit of scale, with the spawner's
    // position as its lower corner. The rate is the number of seconds between two spawns.
    static GameObject* PlaceSpawner(float x, float y, float scaleX, float scaleY, float rate = 0.1f)
    {
        GameObject* spawner = Place(ObjectType::Spawner, x, y);
        spawner->Find<Transform>()->scale = Vector(scaleX, scaleY, 0.0f);
        spawner->Find<Spawner>()->rate = rate;
        return spawner;
    }
};

struct QuotaCase {
    const char* label;
    int quota;
    int spawners;
    int liveAtStart;
    int expectedSpawned;
};

// The live count blocks spawning above 50, not at 50, so the last two rows sit on either side of
// that edge.
const QuotaCase kQuotaCases[] = {
    {"quota 10 shared by three spawners", 10, 3, 0, 10},
    {"quota 0 spawns nothing", 0, 2, 0, 0},
    {"51 alive: none more", 10, 1, 51, 0},
    {"50 alive: exactly one more, then 51 blocks", 10, 2, 50, 1},
};

TEST_F(Spawners, QuotaAndLiveCapStopTheSpawning)
{
    for (const QuotaCase& c : kQuotaCases) {
        SCOPED_TRACE(c.label);
        FreshWorld();
        for (int i = 0; i < c.spawners; ++i)
            PlaceSpawner(-400.0f + 300.0f * i, 300.0f, 1.0f, 1.0f);
        KillQuota = c.quota;
        // Only the counter is set; no enemies are placed to match it.
        LiveEnemyCount = c.liveAtStart;
        Log().Reset();
        // Three spawners could make about 90 enemies in this time, so a total of 10 shows the
        // shared quota stopping them, not the clock.
        driver.Frames(120);  // three seconds: thirty periods
        EXPECT_EQ(Log().count[ObjectType::Enemy], c.expectedSpawned);
        EXPECT_EQ(SpawnCount, c.expectedSpawned);
        EXPECT_EQ(LiveEnemyCount, c.liveAtStart + c.expectedSpawned);
    }
}

TEST_F(Spawners, SpawningResumesWhenEnemiesDieAndWaitsOutItsPeriod)
{
    PlaceSpawner(0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    KillQuota = 5;
    LiveEnemyCount = 51;
    // Forty frames of 25 ms cover two periods of 0.5 s.
    driver.Frames(40);  // one second blocked: the timer keeps growing
    EXPECT_EQ(SpawnCount, 0);
    LiveEnemyCount = 50;
    driver.Frame();  // the first frame that allows it
    // The timer is already past its period, so the spawn comes at once, but the two blocked
    // periods yield one enemy, not two.
    EXPECT_EQ(SpawnCount, 1);
    EXPECT_EQ(LiveEnemyCount, 51);
    // Well below the cap, so from here only the timer holds the spawner back.
    LiveEnemyCount = 10;
    driver.Frames(19);  // 0.475 s: before the next period
    EXPECT_EQ(SpawnCount, 1);
    // Now 21 frames, 0.525 s, have passed since the last spawn.
    driver.Frames(2);
    EXPECT_EQ(SpawnCount, 2);
}

TEST_F(Spawners, EnemiesLandInsideTheRectangle)
{
    const struct {
        float scaleX, scaleY;
    } cases[] = {{0.0f, 0.0f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scaleX);
        FreshWorld();
        // Stepped by hand, so each enemy is seen where it was put, before bodies push the crowd apart.
        Spawner* spawner = PlaceSpawner(100.0f, -200.0f, c.scaleX, c.scaleY, 0.0f)->Find<Spawner>();
        // With a rate of 0 each update makes one enemy, and the quota just covers the twenty
        // updates.
        KillQuota = 20;
        float spreadX = 0.0f;
        for (int i = 0; i < 20; ++i) {
            spawner->Update();
            ASSERT_EQ(Log().count[ObjectType::Enemy], i + 1);
            const Vector p = PositionOf(Log().last[ObjectType::Enemy]);
            EXPECT_GE(p.x, 100.0f);
            // For scale 2 by 1 the rectangle runs from 100 to 260 in x and from -200 to -120 in y;
            // scale 0 shrinks it to the spawner's own point.
            EXPECT_LE(p.x, 100.0f + 80.0f * c.scaleX);
            EXPECT_GE(p.y, -200.0f);
            EXPECT_LE(p.y, -200.0f + 80.0f * c.scaleY);
            EXPECT_EQ(p.z, 1.0f);
            spreadX = std::max(spreadX, p.x - 100.0f);
        }
        if (c.scaleX > 0.0f) {
            EXPECT_GT(spreadX, 40.0f);  // spread over the rectangle, not piled on its corner
        }
    }
}

TEST_F(Spawners, FileBlockKeepsRateAndArchetypeButNotTheCheckBox)
{
    Spawner spawner;
    Json::Value block;
    block["rate"] = 0.25;
    block["enemy arch"] = 14;
    spawner.ReadJson(block);
    // Both values differ from a new spawner's, so the checks below can tell whether writing or
    // cloning carries them over.
    spawner.enabled = false;
    spawner.timer = 3.0f;
    std::ostringstream out;
    spawner.WriteJson(out, true, true);
    EXPECT_EQ(out.str(),
              ",\n\t\t\t\"ComponentSpawner\": {\n\t\t\t\t\"rate\": 0.25,\n\t\t\t\t\"enemy arch\": 14\n\t\t\t}\n");

    Json::Value back;
    // The block starts with a comma because it follows other members; dropping it and adding
    // braces makes a complete object.
    ASSERT_TRUE(Json::Reader().parse("{" + out.str().substr(1) + "}", back));
    Spawner reread;
    reread.ReadJson(back["ComponentSpawner"]);
    EXPECT_EQ(reread.rate, 0.25f);
    EXPECT_EQ(reread.enemyArchetype, 14);
    EXPECT_TRUE(reread.enabled);

    const std::unique_ptr<Component> copy = spawner.Clone();
    const Spawner* cloned = static_cast<const Spawner*>(copy.get());
    EXPECT_EQ(cloned->rate, 0.25f);
    EXPECT_EQ(cloned->enemyArchetype, 14);
    EXPECT_TRUE(cloned->enabled);
    EXPECT_EQ(cloned->timer, 0.0f);

    // Missing members: rate 0, the plain enemy.
    Spawner bare;
    bare.ReadJson(Json::Value(Json::objectValue));
    EXPECT_EQ(bare.rate, 0.0f);
    EXPECT_EQ(bare.enemyArchetype, 1);
}

TEST_F(Spawners, ADisabledSpawnerMakesNothing)
{
    PlaceSpawner(0.0f, 0.0f, 1.0f, 1.0f)->Find<Spawner>()->enabled = false;
    KillQuota = 10;
    // One second is ten periods at the default rate, with quota to spare.
    driver.Frames(40);
    EXPECT_EQ(SpawnCount, 0);
    EXPECT_EQ(Log().count[ObjectType::Enemy], 0);
}

}  // namespace
