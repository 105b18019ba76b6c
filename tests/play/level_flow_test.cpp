// The five levels in the real loop with a fixed seed: exits, quotas, the two endings, death and restart,
// and level starts whose files are missing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "audio/Sound.h"
#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/AI.h"
#include "gameplay/Boss.h"
#include "gameplay/Hits.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "physics/WorldQueries.h"
#include "play_test_support.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "ui/Hud.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/UI.h"

namespace {

constexpr double kFrameMs = 25.0;
constexpr unsigned kSeed = 20261221u;

// Live objects drawn with the texture on the layer.
int CountLive(int textureId, int layer)
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i) {
        const GameObject& o = Pool.records[i];
        if (o.typeId != -1 && o.textureId == textureId && o.layer == layer)
            ++n;
    }
    return n;
}

// Enemies that can still be killed: an AI with a behaviour, neither dying nor paid for.
std::vector<GameObject*> KillableEnemies()
{
    std::vector<GameObject*> out;
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& o = Pool.records[i];
        if (o.typeId != TypeIdOf(ObjectType::Enemy))
            continue;
        const AI* ai = o.Find<AI>();
        if (ai && ai->behaviour && ai->state != AIState::Death && !ai->killPaid)
            out.push_back(&o);
    }
    return out;
}

const char* const kAreaClear = "event:/SFX/Area_Clear";

Vector PlayerAt()
{
    Vector p;
    PlayerPosition(p);
    return p;
}

void MovePlayer(float x, float y)
{
    if (Transform* t = PlayerTransform())
        t->position = Vector(x, y, 1.0f);
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLevelSeed(kSeed);
        savedInvulnerable = PlayerInvulnerable;
        PlayerInvulnerable = true;
        PlayerAutopilot = false;
    }

    void TearDown() override
    {
        PlayerInvulnerable = savedInvulnerable;
        UseClockLevelSeed();
    }

    void Enter(int state)
    {
        driver.Start(state);
        ASSERT_EQ(currentState, state);
        driver.Frame();
    }

    // A sword blow that finds the health already spent: the enemy starts its death, its kill is paid.
    static void Kill(GameObject* enemy)
    {
        enemy->Find<AI>()->behaviour->health = 0;
        OnSwordHitsEnemy(PlayerObject, enemy);
    }

    static void KillGuardian(GameObject* guardian)
    {
        AI_base& b = *guardian->Find<AI>()->behaviour;
        b.health = 0;
        b.hitLock = false;
        OnSwordHitsBoss(PlayerObject, guardian);
    }

    // Kills one enemy at a time, as they come, until KillCount reaches target; onKill runs after the
    // frame in which each kill was counted.
    bool KillUntil(int target, const std::function<void()>& onKill = {}, int maxFrames = 6000)
    {
        for (int frame = 0; frame < maxFrames && KillCount < target; ++frame) {
            if (currentState != startState())
                return false;
            std::vector<GameObject*> enemies = KillableEnemies();
            const int before = KillCount;
            bool dying = false;
            for (int i = 0; i < Pool.liveCount; ++i) {
                const GameObject& o = Pool.records[i];
                const AI* ai = o.Find<AI>();
                if (o.typeId == TypeIdOf(ObjectType::Enemy) && ai && ai->state == AIState::Death)
                    dying = true;
            }
            if (!dying && !enemies.empty())
                Kill(enemies.front());
            driver.Frame();
            if (KillCount != before && onKill)
                onKill();
        }
        return KillCount >= target;
    }

    int startState() const { return stateUnderTest; }

    PlayDriver driver{kFrameMs};
    int stateUnderTest = -1;
    bool savedInvulnerable = false;
};

TEST_F(LevelFlow, TutorialExitDarkensWithTheStepsPastItAndChangesTheLevel)
{
    stateUnderTest = StateId::Tutorial;
    Enter(StateId::Tutorial);
    const LevelExitRecord& exit = CurrentLevel.exit;
    ASSERT_NE(exit.marker, nullptr);
    ASSERT_NE(exit.fade, nullptr);
    EXPECT_EQ(exit.marker->color.a, 1.0f);  // quota 0: open from the start
    EXPECT_EQ(exit.fade->color.a, 0.0f);

    // The exit faces down (-y) at y -1100 with a fade distance of 100.
    MovePlayer(0.0f, -1150.0f);
    driver.Frame();
    EXPECT_NEAR(exit.fade->color.a, (-1100.0f - PlayerAt().y) / 100.0f, 0.02f);
    EXPECT_NEAR(exit.fade->color.a, 0.5f, 0.05f);
    const float halfDark = exit.fade->color.a;

    MovePlayer(0.0f, -900.0f);
    driver.Frames(5);
    EXPECT_EQ(exit.fade->color.a, halfDark);  // stepping back keeps the darkness
    EXPECT_EQ(currentState, StateId::Tutorial);

    MovePlayer(0.0f, -1230.0f);
    driver.Frames(2);
    EXPECT_EQ(currentState, StateId::SimpleHallway);
    EXPECT_EQ(KillQuota, 10);
    ASSERT_NE(PlayerObject, nullptr);
    EXPECT_NEAR(PlayerAt().x, -750.0f, 1.0f);
}

// The power-up display after the level changes: its icon and its ammo digits show together, both of the
// weapon the knight carries, or neither where he carries none (the autopilot's shots leave ammo without a
// weapon), from the first frame of the new level.
struct CarriedWeapon {
    const char* name;
    std::vector<float> pickups;  // x of the tutorial pads walked over, in order (y -820)
    int leftoverAmmo;            // > 0: ammo without a weapon, as the autopilot's shots leave it
    int texture;                 // the icon in the next level, 0 for none
};

void PrintTo(const CarriedWeapon& c, std::ostream* out) { *out << c.name; }

class WeaponAcrossLevels : public LevelFlow, public ::testing::WithParamInterface<CarriedWeapon> { };

TEST_P(WeaponAcrossLevels, IconAndAmmoAgreeAfterTheLevelChanges)
{
    const CarriedWeapon& c = GetParam();
    PowerUpWeapon = PowerUp::None;
    PowerUpAmmo = 0;
    stateUnderTest = StateId::Tutorial;
    Enter(StateId::Tutorial);
    for (float x : c.pickups) {
        MovePlayer(x, -820.0f);
        driver.Frames(3);
    }
    if (c.leftoverAmmo > 0) {
        PowerUpAmmo = c.leftoverAmmo;
        SetPowerUpIcon(0);
    }
    const int ammo = PowerUpAmmo;
    MovePlayer(0.0f, -1230.0f);
    driver.Frames(2);
    ASSERT_EQ(currentState, StateId::SimpleHallway);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NE(PowerUpIcon(), nullptr);
        ASSERT_NE(AmmoDigit(1), nullptr);
        const int tens = AmmoDigit(0)->Find<Animation>()->currentFrame;
        const int units = AmmoDigit(1)->Find<Animation>()->currentFrame;
        if (c.texture) {
            EXPECT_EQ(PowerUpIcon()->textureId, c.texture) << "frame " << frame;
            EXPECT_EQ(PowerUpIcon()->color.a, 1.0f) << "frame " << frame;
            EXPECT_EQ(tens, ammo > 9 ? ammo / 10 : 10) << "frame " << frame;
            EXPECT_EQ(units, ammo % 10) << "frame " << frame;
        } else {
            EXPECT_EQ(PowerUpIcon()->color.a, 0.0f) << "frame " << frame;
            EXPECT_EQ(tens, 10) << "frame " << frame;
            EXPECT_EQ(units, 10) << "frame " << frame << ": digits beside no icon";
        }
        driver.Frame();
    }
    PowerUpWeapon = PowerUp::None;
    PowerUpAmmo = 0;
    SetPowerUpIcon(0);
}

const CarriedWeapon kCarriedWeapons[] = {
    {"SpreadThenSingle", {320.0f, -320.0f}, 0, 117},
    {"SingleThenSpread", {-320.0f, 320.0f}, 0, 119},
    {"AmmoWithoutAWeapon", {}, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(LevelFlow, WeaponAcrossLevels, ::testing::ValuesIn(kCarriedWeapons),
                         [](const ::testing::TestParamInfo<CarriedWeapon>& info) { return info.param.name; });

TEST_F(LevelFlow, TutorialBrawlersWaitInTheirBayUntilTheKnightComesNothingHurtsHimAtTheStart)
{
    PlayerInvulnerable = false;
    stateUnderTest = StateId::Tutorial;
    Enter(StateId::Tutorial);
    const Vector start = PlayerAt();
    int lowestHealth = PlayerHealth;
    int enemyShots = 0;
    float nearestEnemy = 1e9f;
    for (int frame = 0; frame < 60 * 40; ++frame) {  // 60 s at 25 ms
        driver.Frame();
        ASSERT_EQ(currentState, StateId::Tutorial);
        lowestHealth = std::min(lowestHealth, PlayerHealth);
        for (int i = 0; i < Pool.liveCount; ++i) {
            const GameObject& o = Pool.records[i];
            if (o.typeId == TypeIdOf(ObjectType::EnemyBullet) || o.typeId == TypeIdOf(ObjectType::EnemySword))
                ++enemyShots;
            if (o.typeId == TypeIdOf(ObjectType::Enemy))
                if (const Transform* t = o.Find<Transform>())
                    nearestEnemy = std::min(nearestEnemy, std::hypot(t->position.x - start.x, t->position.y - start.y));
        }
    }
    EXPECT_EQ(lowestHealth, 10);
    EXPECT_EQ(enemyShots, 0) << "enemy bullet or sword frames while the knight waited";
    // The first bay ends at its divider, 300 below the start: nothing of the later bays comes past it.
    EXPECT_GT(nearestEnemy, 300.0f);

    // At the sword's sign in the second bay the nearer brawler wakes, comes to him and strikes.
    PlayerInvulnerable = true;
    MovePlayer(-300.0f, 70.0f);
    EXPECT_TRUE(driver.RunUntil(
        [] {
            for (int i = 0; i < Pool.liveCount; ++i)
                if (Pool.records[i].typeId == TypeIdOf(ObjectType::EnemySword))
                    return true;
            return false;
        },
        40 * 5));
}

TEST_F(LevelFlow, SimpleHallwayTenthKillShowsOneCaptionOneFlashAndOneSound)
{
    Log::SetVerbose(true);  // reads progress lines
    stateUnderTest = StateId::SimpleHallway;
    Enter(StateId::SimpleHallway);
    EXPECT_EQ(MusicSound.events.count(kAreaClear), 1u);  // the hallway loads the sound itself
    EXPECT_EQ(CurrentLevel.exit.marker->color.a, 0.0f);

    // Every start of a sound writes its path on a line.
    const std::string started = std::string(kAreaClear) + ":";
    StdoutCapture first;
    ASSERT_TRUE(KillUntil(9));
    EXPECT_EQ(Count(first.End(), started), 0);
    EXPECT_EQ(CountLive(TextureSlot::CaptionAreaClear, 6), 0);
    EXPECT_EQ(CountLive(TextureSlot::FlashWhite, 6), 0);
    EXPECT_EQ(CurrentLevel.exit.marker->color.a, 0.0f);

    StdoutCapture tenth;
    ASSERT_TRUE(KillUntil(10));
    EXPECT_EQ(Count(tenth.End(), started), 1);
    EXPECT_EQ(CountLive(TextureSlot::CaptionAreaClear, 6), 1);
    EXPECT_EQ(CountLive(TextureSlot::FlashWhite, 6), 1);
    EXPECT_EQ(CurrentLevel.exit.marker->color.a, 1.0f);

    // Later kills add nothing: the caption stays the one, the flash is gone, no second sound starts.
    StdoutCapture later;
    ASSERT_TRUE(KillUntil(12));
    EXPECT_EQ(Count(later.End(), started), 0);
    EXPECT_EQ(CountLive(TextureSlot::CaptionAreaClear, 6), 1);
    EXPECT_EQ(CountLive(TextureSlot::FlashWhite, 6), 0);
    EXPECT_EQ(SpawnCount, 10);
}

TEST_F(LevelFlow, ReceptionOpensItsExitAtTheThirtiethKillAndLeadsToTheFinalHall)
{
    stateUnderTest = StateId::Reception;
    Enter(StateId::Reception);
    EXPECT_EQ(KillQuota, 30);
    ASSERT_TRUE(KillUntil(29));
    EXPECT_EQ(CurrentLevel.exit.marker->color.a, 0.0f);
    EXPECT_FALSE(CurrentLevel.areaCleared);

    // Walking past a closed exit does nothing.
    MovePlayer(570.0f, 1000.0f);
    driver.Frames(2);
    EXPECT_EQ(CurrentLevel.exit.fade->color.a, 0.0f);
    EXPECT_EQ(currentState, StateId::Reception);
    MovePlayer(-1200.0f, -800.0f);

    ASSERT_TRUE(KillUntil(30));
    EXPECT_TRUE(CurrentLevel.areaCleared);
    EXPECT_EQ(CountLive(TextureSlot::CaptionAreaClear, 6), 1);
    EXPECT_EQ(CurrentLevel.exit.marker->color.a, 1.0f);
    // The two placed enemies count towards the quota: the spawners have made the other 28.
    EXPECT_EQ(SpawnCount, 28);

    MovePlayer(570.0f, 1010.0f);
    driver.Frames(2);
    EXPECT_EQ(currentState, StateId::FinalHall);
}

TEST_F(LevelFlow, FinalHallSpawnsFourThenTheSentinelsDeathOpensThePortalIntoTheBossArena)
{
    stateUnderTest = StateId::FinalHall;
    BossDead = true;  // as a sentinel of an earlier play-through leaves it
    Enter(StateId::FinalHall);
    EXPECT_FALSE(BossDead);
    GameObject* sentinel = CurrentLevel.guardian;
    ASSERT_NE(sentinel, nullptr);
    EXPECT_EQ(sentinel->typeId, TypeIdOf(ObjectType::Boss));
    EXPECT_EQ(sentinel->textureId, TextureSlot::SentinelIdleSheet);
    EXPECT_EQ(SpawnCount, 1);

    ASSERT_TRUE(KillUntil(4));
    EXPECT_EQ(SpawnCount, 5);
    driver.Frames(400);  // ten seconds: the spawners make no fifth enemy
    EXPECT_EQ(SpawnCount, 5);
    EXPECT_TRUE(KillableEnemies().empty());
    EXPECT_FALSE(CurrentLevel.portalStarted);
    EXPECT_EQ(CurrentLevel.endingTimer, 0.0f);

    KillGuardian(sentinel);
    ASSERT_TRUE(driver.RunUntil([] { return KillCount == 5; }, 400));
    driver.Frame();
    EXPECT_TRUE(CurrentLevel.areaCleared);
    EXPECT_TRUE(CurrentLevel.portalStarted);
    ASSERT_NE(SwirlIn, nullptr);
    const Vector portal = SwirlIn->Find<Transform>()->position;
    EXPECT_EQ(portal.x, 700.0f);
    EXPECT_EQ(portal.y, 0.0f);

    // Two seconds on, the ending still waits for the player at the portal.
    driver.Frames(120);
    EXPECT_GT(CurrentLevel.endingTimer, 2.0f);
    EXPECT_EQ(CurrentLevel.endOverlay, nullptr);
    MovePlayer(690.0f, 0.0f);
    ASSERT_TRUE(driver.RunUntil([] { return CurrentLevel.endOverlay != nullptr; }, 10));
    EXPECT_TRUE(PlayerFrozen);
    ASSERT_TRUE(driver.RunUntil([] { return currentState == StateId::BossArena; }, 400));
    EXPECT_FALSE(PlayerFrozen);
    EXPECT_FALSE(BossDead);
    ASSERT_NE(CurrentLevel.guardian, nullptr);
    EXPECT_EQ(CurrentLevel.guardian->Find<AI>()->state, AIState::Dormant);
}

TEST_F(LevelFlow, BossArenaEndsInTheWinScreenAfterTheWizardsDeath)
{
    stateUnderTest = StateId::BossArena;
    BossDead = true;
    Enter(StateId::BossArena);
    EXPECT_FALSE(BossDead);
    GameObject* wizard = CurrentLevel.guardian;
    ASSERT_NE(wizard, nullptr);
    ASSERT_NE(CurrentLevel.backdrop, nullptr);
    driver.Frames(160);  // four seconds with the flag clear: no ending starts on its own
    EXPECT_EQ(currentState, StateId::BossArena);
    EXPECT_EQ(CurrentLevel.endingTimer, 0.0f);

    KillGuardian(wizard);
    ASSERT_TRUE(driver.RunUntil([] { return BossDead; }, 800));
    ASSERT_NE(SwirlIn, nullptr);
    driver.Frames(90);
    EXPECT_EQ(CurrentLevel.endOverlay, nullptr);
    const Vector portal = SwirlIn->Find<Transform>()->position;
    MovePlayer(portal.x + 10.0f, portal.y);
    ASSERT_TRUE(driver.RunUntil([] { return CurrentLevel.endOverlay != nullptr; }, 10));
    ASSERT_TRUE(driver.RunUntil([] { return currentState == StateId::Win; }, 400));
    EXPECT_FALSE(PlayerFrozen);
}

TEST_F(LevelFlow, DeathInEveryLevelLeadsToTheDeathScreen)
{
    PlayerInvulnerable = false;
    driver.Start(StateId::Tutorial);
    for (int level :
         {StateId::Tutorial, StateId::SimpleHallway, StateId::Reception, StateId::FinalHall, StateId::BossArena}) {
        SCOPED_TRACE(level);
        if (currentState != level) {
            nextState = level;
            driver.Frame();
        }
        ASSERT_EQ(currentState, level);
        driver.Frame();
        EXPECT_EQ(PlayerHealth, 10);
        ASSERT_FALSE(PlayerDead);
        DamagePlayer(PlayerHealth);
        EXPECT_TRUE(driver.RunUntil([] { return currentState == StateId::Death; }, 1500));
        slowMotionTimer = 0.0f;
    }
}

TEST_F(LevelFlow, RestartStartsTheLevelOverWithFullHealthAndTheSameScore)
{
    stateUnderTest = StateId::Reception;
    Enter(StateId::Reception);
    Score = 1000;
    ASSERT_TRUE(KillUntil(2));
    const int score = Score;
    EXPECT_GT(score, 1000);
    PlayerHealth = 3;
    MovePlayer(0.0f, 0.0f);

    nextState = StateId::Restart;
    driver.Frame();
    EXPECT_EQ(currentState, StateId::Reception);
    EXPECT_EQ(PlayerHealth, 10);
    EXPECT_EQ(Score, score);
    EXPECT_EQ(KillCount, 0);
    EXPECT_EQ(SpawnCount, 0);
    EXPECT_NEAR(PlayerAt().x, -1200.0f, 1.0f);
    EXPECT_NEAR(PlayerAt().y, -800.0f, 1.0f);
    EXPECT_FALSE(CurrentLevel.areaCleared);
}

// Where each enemy stood in the first frame it was seen, over the given number of frames.
std::vector<Vector> SpawnPlaces(PlayDriver& driver, int frames)
{
    std::vector<const GameObject*> seen;
    std::vector<Vector> places;
    for (int f = 0; f < frames; ++f) {
        driver.Frame();
        for (int i = 0; i < Pool.liveCount; ++i) {
            const GameObject& o = Pool.records[i];
            if (o.typeId != TypeIdOf(ObjectType::Enemy) || !o.Find<AI>())
                continue;
            if (std::find(seen.begin(), seen.end(), &o) != seen.end())
                continue;
            seen.push_back(&o);
            places.push_back(o.Find<Transform>()->position);
        }
    }
    return places;
}

bool SamePlaces(const std::vector<Vector>& a, const std::vector<Vector>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1.0f || std::fabs(a[i].y - b[i].y) > 1.0f)
            return false;
    return true;
}

TEST_F(LevelFlow, AFixedSeedReplaysTheSpawnsAndAnotherSeedDoesNot)
{
    stateUnderTest = StateId::SimpleHallway;
    driver.Start(StateId::SimpleHallway);
    const int placed = 3;
    const int frames = 300;  // long enough for both spawners to have made enemies
    const std::vector<Vector> first = SpawnPlaces(driver, frames);
    ASSERT_GT(static_cast<int>(first.size()), placed);

    nextState = StateId::Restart;
    driver.Frame();
    EXPECT_TRUE(SamePlaces(SpawnPlaces(driver, frames), first));

    SetLevelSeed(kSeed + 1);
    nextState = StateId::Restart;
    driver.Frame();
    EXPECT_FALSE(SamePlaces(SpawnPlaces(driver, frames), first));
}

bool MenuShown()
{
    const GameObject* background = PauseBackground();
    return background && background->Find<UI>() && background->Find<UI>()->visible;
}

int CursorAnimation() { return CursorObject ? CursorObject->Find<Animation>()->currentAnimation : -1; }

TEST_F(LevelFlow, PauseShowsTheMenuOnceAndTheFirstFrameAfterItHidesIt)
{
    stateUnderTest = StateId::SimpleHallway;
    Enter(StateId::SimpleHallway);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(CursorAnimation(), 2);

    driver.TapKey(SDLK_ESCAPE);
    driver.Frames(2);
    ASSERT_TRUE(gamePaused);
    EXPECT_TRUE(CurrentLevel.pauseTransition);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(CursorAnimation(), 0);
    // Staying paused leaves the menu up: it is flipped on the first paused frame only.
    const Vector held = PlayerAt();
    driver.Frames(20);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(PlayerAt(), held);

    driver.TapKey(SDLK_ESCAPE);
    driver.Frames(2);
    ASSERT_FALSE(gamePaused);
    EXPECT_FALSE(CurrentLevel.pauseTransition);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(CursorAnimation(), 2);
}

struct CameraCase {
    int state;
    float p, q, m;
    Vector offset;
};

TEST_F(LevelFlow, CameraFollowsPlayerOffsetAndMouseWithEachLevelsWeights)
{
    const CameraCase cases[] = {
        {StateId::Tutorial, 0.5f, 0.2f, 0.3f, Vector(0.0f, 0.0f, 1.0f)},
        {StateId::SimpleHallway, 0.3f, 0.5f, 0.2f, Vector(0.0f, 0.0f, 1.0f)},
        {StateId::Reception, 0.5f, 0.2f, 0.3f, Vector(0.0f, 0.0f, 1.0f)},
        {StateId::FinalHall, 0.3f, 0.5f, 0.2f, Vector(0.0f, 0.0f, 1.0f)},
        {StateId::BossArena, 0.7f, 1.0f, 0.2f, Vector(89.0f, 70.0f, 0.1f)},
    };
    driver.Start(StateId::Tutorial);
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.state);
        nextState = c.state;
        driver.Frame();
        ASSERT_EQ(currentState, c.state);
        driver.input.MoveMouse(1300, 200);
        driver.Frames(3);
        // The camera is placed before the component pass moves anything, from the mouse of the last draw.
        const Vector player = PlayerAt();
        const Vector mouse = renderer.mouseWorld;
        driver.Frame();
        const Vector expected = player * c.p + c.offset * c.q + mouse * c.m;
        const Vector& camera = renderer.camera.position;
        EXPECT_NEAR(camera.x, expected.x, 0.5f);
        EXPECT_NEAR(camera.y, expected.y, 0.5f);
        EXPECT_NEAR(camera.z, expected.z, 1e-4f);
    }
}

TEST_F(LevelFlow, MissingLevelAndMeshFilesAreReportedOnceAndTheLevelStillStarts)
{
    Enter(StateId::Tutorial);
    const std::string dir = testing::TempDir();
    const std::string missingLevel = dir + "no_such_level.json";
    const std::string missingMesh = dir + "no_such_navmesh.txt";
    const std::string mesh = dir + "level_flow_navmesh.txt";
    std::remove(missingLevel.c_str());
    std::remove(missingMesh.c_str());
    // An L of three squares: between the ends of the L the way bends round its inner corner.
    WriteFile(mesh, "0,0;\n0,200;\n200,200;\n200,0;\n400,0;\n400,200;\n400,400;\n200,400|\n"
                    "0,1,2;\n0,2,3;\n3,2,5;\n3,5,4;\n2,7,6;\n2,6,5;\n");

    StdoutCapture capture;
    BeginLevel(missingLevel);
    SetLevelNavMesh(missingMesh);
    const std::string out = capture.End();
    EXPECT_EQ(Count(out, "\n"), 2) << out;
    EXPECT_EQ(Count(out, missingLevel), 1) << out;
    EXPECT_EQ(Count(out, missingMesh), 1) << out;
    EXPECT_EQ(PlayerObject, nullptr);
    for (int i = 0; i < Pool.liveCount; ++i) {
        if (Pool.records[i].typeId != -1) {
            EXPECT_EQ(Pool.records[i].typeId, TypeIdOf(ObjectType::ParticleSystem)) << "object " << i;
        }
    }

    const Vector start(40.0f, 160.0f, 1.0f);
    const Vector goal(360.0f, 330.0f, 1.0f);
    const std::vector<Vector> straight = FindPathTo(start, goal);
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_EQ(straight[0], goal);

    SetLevelNavMesh(mesh);
    const std::vector<Vector> bent = FindPathTo(start, goal);
    ASSERT_GE(bent.size(), 2u);
    EXPECT_EQ(bent.back(), goal);
    // No waypoint cuts across the missing square of the L.
    for (const Vector& p : bent)
        EXPECT_FALSE(p.x < 199.0f && p.y > 201.0f) << p.x << ", " << p.y;
    // An empty path names no mesh: the one loaded before is dropped, not searched.
    SetLevelNavMesh("");
    EXPECT_EQ(FindPathTo(start, goal).size(), 1u);

    // The frame still runs on the empty world.
    driver.Frames(5);
    EXPECT_EQ(currentState, StateId::Tutorial);
}

}  // namespace
