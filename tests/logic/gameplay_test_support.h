/*
 * Sets up a small game world for gameplay tests and offers helpers to fill and inspect it. The
 * fixture loads the archetypes, empties the pool and puts the gameplay globals back to fixed
 * values before each test, then undoes this afterwards. Tests place objects through the helpers,
 * call game code on them and read the result from the pool, the kill list and the globals. A
 * destroyed object stays in the pool until the kill list is flushed, so the counting helpers leave
 * queued objects out.
 */
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "framework/FrameClock.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/Effects.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "render/Animation.h"
#include "ui/MenuState.h"

// Standard output from construction to End.
class StdoutCapture {
public:
    // GoogleTest allows one stdout capture at a time, so End has to be called once on each object
    // before the next one is constructed.
    StdoutCapture() { testing::internal::CaptureStdout(); }
    std::string End()
    {
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

// Counts matches that do not overlap, since each search resumes behind the last match: "aa" is
// found twice in "aaaa". The searched text must not be empty, or the position would never advance.
inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A world built from the real archetype file, a 1/60 s frame and the gameplay globals of a fresh level.
class GameplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        AllocateArchetypeTable();
        LoadArchetypes();
        ClearAllObjects();
        renderer.frameTimeMs = 1000.0 / 60.0;
        renderer.mouseWorld = Vector(0.0f, 0.0f, 1.0f);
        ResetGlobals();
    }
    void TearDown() override
    {
        // Objects are cleared before the table they came from. The reset then drops PlayerObject,
        // which would otherwise point at a cleared object.
        ClearAllObjects();
        FreeArchetypeTable();
        ResetGlobals();
    }

    static void ResetGlobals()
    {
        PlayerObject = nullptr;
        PlayerHealth = 10;
        PlayerDead = false;
        PlayerInvulnerable = false;
        PlayerAutopilot = false;
        Score = 0;
        KillCount = 0;
        LiveEnemyCount = 0;
        PowerUpWeapon = 0;
        PowerUpAmmo = 0;
        gamePaused = false;
        currentState = StateId::Tutorial;
        nextState = StateId::Tutorial;
        slowMotionTimer = 0.0f;
        ResetPlayerState();
    }

    static GameObject* At(int archetype, float x, float y)
    {
        // The archetype needs a Transform, because the result of Find is used unchecked. Objects
        // are placed at z = 1.
        GameObject* object = CreateObject(archetype);
        object->Find<Transform>()->position = Vector(x, y, 1.0f);
        return object;
    }

    static GameObject* MakePlayer(float x = 0.0f, float y = 0.0f)
    {
        // Also sets the global PlayerObject, which the game code reads.
        PlayerObject = At(ObjectType::Player, x, y);
        return PlayerObject;
    }

    static bool Queued(const GameObject* object)
    {
        // Compares addresses, so it answers for this very object and not for another of the same
        // type.
        for (const GameObject* queued : Pool.killList)
            if (queued == object)
                return true;
        return false;
    }

    // Live objects (not queued) made from an archetype, by their type id.
    static int CountLive(int archetype)
    {
        int n = 0;
        // A record's typeId is its archetype's index plus one, so objects made from archetype 3
        // carry typeId 4.
        for (int i = 0; i < Pool.liveCount; ++i)
            if (Pool.records[i].typeId == archetype + 1 && !Queued(&Pool.records[i]))
                ++n;
        return n;
    }
    static int CountLiveTexture(int textureId)
    {
        int n = 0;
        // Records with typeId -1 are skipped even if their texture id matches, so a leftover
        // picture is not counted.
        for (int i = 0; i < Pool.liveCount; ++i)
            if (Pool.records[i].typeId != -1 && Pool.records[i].textureId == textureId && !Queued(&Pool.records[i]))
                ++n;
        return n;
    }
};
