/*
 * Each test gets a running game whose objects it places itself and whose creations it can count.
 * SetUp empties the started state, swaps in the JSON table below and switches on a log fed by a
 * creation hook; TearDown switches the log off and loads the game's own table again. The player
 * pointer, health, kill counters and log are globals that outlive a test, so a test with several
 * cases calls FreshWorld before each one and then places its objects anew.
 */
#pragma once

// A small arena for the enemy behaviours: the game running its tutorial state, emptied, with a table of
// archetypes of its own (bodies in their groups, an AI block on the enemy), a creation log and helpers
// to place the player and the enemies.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "framework/Input.h"
#include "framework/Math.h"
#include "framework/StateIds.h"
#include "gameplay/AI.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/Collision.h"
#include "physics/WorldQueries.h"
#include "render/Animation.h"

namespace enemy_test {

// Positions are all zero because Place writes the real one after creation; the scales stay as
// given here unless PlaceWall replaces them.
inline const char* const kArchetypes = R"({
  "Player": {"Components": {"Name": "Player", "Object": {"TypeID": 1, "TexID": 1, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 2.5, "y": 2.5}},
    "Collision": {"enabled": true, "type": 0, "mass": 1, "mask": 0, "radius": 40}}},
  "Enemy": {"Components": {"Name": "Enemy", "Object": {"TypeID": 2, "TexID": 5, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 2.5, "y": 2.5}},
    "Collision": {"enabled": true, "type": 0, "mass": 1, "mask": 1, "radius": 40},
    "AI": {"type": "Mixed"}}},
  "Enemy Bullet": {"Components": {"Name": "Enemy Bullet", "Object": {"TypeID": 5, "TexID": 9, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 0.75, "y": 0.75}},
    "Collision": {"enabled": true, "type": 0, "mass": 1, "mask": 4, "radius": 10},
    "EnemyShooter": {}}},
  "Enemy Sword": {"Components": {"Name": "Enemy Sword", "Object": {"TypeID": 6, "TexID": 8, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 1.5, "y": 1.5}},
    "Collision": {"enabled": true, "type": 0, "mass": 1, "mask": 5, "radius": 30},
    "EnemySwing": {}}},
  "BGO": {"Components": {"Name": "BGO", "Object": {"TypeID": 9, "TexID": 0, "layer": 1},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 1, "y": 1}}}},
  "BGO_COLLIDABLE": {"Components": {"Name": "BGO_COLLIDABLE", "Object": {"TypeID": 10, "TexID": 0, "layer": 2},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 1, "y": 1}},
    "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": 6, "Collider": "SquareMesh"}}},
  "Spawner": {"Components": {"Name": "Spawner", "Object": {"TypeID": 11, "TexID": 0, "layer": 0},
    "Transform": {"pos": {"x": 0, "y": 0}, "scale": {"x": 1, "y": 1}},
    "ComponentSpawner": {"rate": 0.1, "enemy arch": 1}}}
})";

// Objects made per archetype since the last Reset, and the last one of each.
struct CreationLog {
    std::array<int, kArchetypeCount> count{};
    // Not owned, and not cleared when an object is removed: use a pointer only while its object is
    // known to be in the world. Null means none was made since the last Reset.
    std::array<GameObject*, kArchetypeCount> last{};
    std::vector<GameObject*> made[kArchetypeCount];
    // Reset leaves this flag alone, so FreshWorld in the middle of a test does not stop the
    // logging.
    bool recording = false;
    void Reset()
    {
        count.fill(0);
        last.fill(nullptr);
        for (auto& list : made)
            list.clear();
    }
};

inline CreationLog& Log()
{
    // One log for the whole test program, since a static local of an inline function is shared by
    // every source file that includes it.
    static CreationLog log;
    return log;
}

inline void RecordCreation(int archetype, GameObject* object)
{
    CreationLog& log = Log();
    // The hook stays registered between tests, so the flag keeps out creations made then; the
    // range check protects the arrays indexed below.
    if (!log.recording || archetype < 0 || archetype >= kArchetypeCount)
        return;
    ++log.count[archetype];
    log.last[archetype] = object;
    log.made[archetype].push_back(object);
}

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// GoogleTest builds a new fixture for each test, so the driver is new each time while the game's
// globals carry over.
class EnemyArena : public ::testing::Test {
protected:
    // 40 frames make one second: an animation of 16 cells at 30 a second lasts about 533 ms, or
    // some 22 frames.
    static constexpr double kFrameMs = 25.0;

    void SetUp() override
    {
        // The initialiser runs only in the first SetUp of the process, so later tests do not
        // register the hook again and one creation is not counted twice.
        static const bool hooked = (AddCreateObjectHook(RecordCreation), true);
        (void)hooked;
        driver.Start(StateId::Tutorial);
        // Removes what the started state placed before the archetype table is replaced.
        FreshWorld();
        if (useTestArchetypes) {
            FreeArchetypeTable();
            AllocateArchetypeTable();
            Json::Value root;
            Json::Reader().parse(kArchetypes, root);
            LoadArchetypesFrom(root, "test archetypes");
        }
        savedInvulnerable = PlayerInvulnerable;
        // Enemies can attack without ending the test; a test about harm to the player sets this to
        // false itself, and FreshWorld leaves that choice in place.
        PlayerInvulnerable = true;
        Log().recording = true;
    }

    void TearDown() override
    {
        Log().recording = false;
        ClearAllObjects();
        // These would point at objects that have just been cleared.
        PlayerObject = nullptr;
        SwirlIn = nullptr;
        SwirlOut = nullptr;
        PlayerInvulnerable = savedInvulnerable;
        if (useTestArchetypes) {
            FreeArchetypeTable();
            LoadArchetypes();
        }
        BuildLevelNavMesh({}, {});
    }

    // An empty world without a navigation mesh, counters at zero.
    void FreshWorld()
    {
        ClearAllObjects();
        PlayerObject = nullptr;
        SwirlIn = nullptr;
        SwirlOut = nullptr;
        PlayerDead = false;
        PlayerHealth = 10;
        // Slow motion left from one case must not stretch the next.
        slowMotionTimer = 0.0f;
        ResetPlayerState();
        KillCount = 0;
        KillQuota = 0;
        SpawnCount = 0;
        LiveEnemyCount = 0;
        BuildLevelNavMesh({}, {});
        Log().Reset();
    }

    static GameObject* Place(int archetype, float x, float y)
    {
        GameObject* object = CreateObject(archetype);
        Transform* transform = object->Find<Transform>();
        transform->position = Vector(x, y, 1.0f);
        return object;
    }

    GameObject* PlacePlayer(float x, float y, bool withBody = true)
    {
        GameObject* player = Place(ObjectType::Player, x, y);
        // VelocityOf reads the Collision, so it is not for a player placed this way.
        if (!withBody)
            player->RemoveComponent(ComponentType::Collision);
        PlayerObject = player;
        PlayerDead = false;
        return player;
    }

    static GameObject* PlaceWall(float x, float y, float scaleX, float scaleY)
    {
        GameObject* wall = Place(ObjectType::BGOCollidable, x, y);
        wall->Find<Transform>()->scale = Vector(scaleX, scaleY, 0.0f);
        return wall;
    }

    // An "Enemy" whose AI runs the given behaviour in the given state.
    static GameObject* PlaceEnemy(float x, float y, std::unique_ptr<AI_base> behaviour, int state)
    {
        GameObject* enemy = Place(ObjectType::Enemy, x, y);
        AI* ai = enemy->Find<AI>();
        // With null, the enemy keeps the behaviour its archetype's AI block gave it.
        if (behaviour)
            ai->SetBehaviour(std::move(behaviour));
        // Written last, so the requested state holds whatever SetBehaviour does to it.
        ai->state = state;
        return enemy;
    }

    template <class T>
    static T* Behaviour(GameObject* enemy)
    {
        // Null when the enemy runs another kind of behaviour; the AI keeps ownership.
        return dynamic_cast<T*>(enemy->Find<AI>()->behaviour.get());
    }

    static Vector PositionOf(GameObject* object) { return object->Find<Transform>()->position; }
    static Vector VelocityOf(GameObject* object) { return object->Find<Collision>()->velocity; }

    PlayDriver driver{kFrameMs};
    bool savedInvulnerable = false;
    // SetUp and TearDown both read it, so a derived fixture sets it in its constructor and leaves
    // it unchanged during the test.
    bool useTestArchetypes = true;  // false: the game's own archetype file
};

}  // namespace enemy_test
