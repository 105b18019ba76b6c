// The knight and his enemies in a small room, played through the real loop with scripted input: walking,
// aiming, the sword and the power-ups; enemies of the archetype that chase, strike, shoot, are hurt and
// die; a spawner that stops at the quota; the knight hurt, recovering and dying into the death screen.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/GameState.h"
#include "engine/PlayDriver.h"
#include "framework/FrameClock.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/AI.h"
#include "gameplay/Combat.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "render/Animation.h"

namespace fs = std::filesystem;

namespace {

// A room 1600 x 900 closed at the top by a wall; the knight in the middle, a spread-shot pickup below him,
// a single-shot pickup to his left, two droids of the archetype to the right, a brawler to the left, and a
// spawner far off in a corner.
const char* const kRoom = R"([
  {"Archetype": 9, "Components": {"Name": "North wall", "Object": {"TexID": 22, "layer": 2},
    "Transform": {"pos": {"x": 0, "y": 450}, "scale": {"x": 20, "y": 1}},
    "Collision": {"enabled": true, "type": 1, "mass": 0, "mask": 6, "Collider": "SquareMesh"}}},
  {"Archetype": 0, "Components": {"Name": "Knight", "Transform": {"pos": {"x": 0, "y": 0}}}},
  {"Archetype": 13, "Components": {"Name": "Spread", "Object": {"TexID": 119, "layer": 3},
    "Transform": {"pos": {"x": 0, "y": -300}}}},
  {"Archetype": 13, "Components": {"Name": "Single", "Object": {"TexID": 117, "layer": 3},
    "Transform": {"pos": {"x": -300, "y": -300}}}},
  {"Archetype": 1, "Components": {"Name": "Droid A", "Transform": {"pos": {"x": 2600, "y": 0}}}},
  {"Archetype": 1, "Components": {"Name": "Droid B", "Transform": {"pos": {"x": 2600, "y": -300}}}},
  {"Archetype": 1, "Components": {"Name": "Brawler", "Object": {"TexID": 5, "layer": 3, "R": 1, "G": 0.7, "B": 0.7},
    "Transform": {"pos": {"x": -2600, "y": 0}}, "Target": {}, "AI": {"type": "Custom"}}},
  {"Archetype": 10, "Components": {"Name": "Spawner", "Transform": {"pos": {"x": 4000, "y": 4000}, "scale": {"x": 0, "y": 0}},
    "ComponentSpawner": {"rate": 0.1, "enemy arch": 1}}}
])";

GameObject* Named(const char* name)
{
    for (int i = 0; i < Pool.liveCount; ++i) {
        GameObject& o = Pool.records[i];
        if (const Name* n = o.Find<Name>(); n && o.typeId != -1 && std::string(n->name) == name)
            return &o;
    }
    return nullptr;
}

bool Queued(const GameObject* object)
{
    for (const GameObject* queued : Pool.killList)
        if (queued == object)
            return true;
    return false;
}

int CountLive(int archetype)
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        if (Pool.records[i].typeId == archetype + 1 && !Queued(&Pool.records[i]))
            ++n;
    return n;
}

int CountTexture(int textureId)
{
    int n = 0;
    for (int i = 0; i < Pool.liveCount; ++i)
        if (Pool.records[i].typeId != -1 && Pool.records[i].textureId == textureId)
            ++n;
    return n;
}

Vector PositionOf(const GameObject* o) { return o->Find<Transform>()->position; }

class GameplayPlay : public testing::Test {
protected:
    void SetUp() override
    {
        driver.Start(StateId::Tutorial);
        const fs::path file = fs::temp_directory_path() / ("vaelmark_room_" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << kRoom;
        EndLevel();  // the tutorial's own world and exit go; the room is loaded in their place
        PlayerDead = false;
        PlayerHealth = 10;
        PlayerInvulnerable = false;
        PowerUpWeapon = PowerUp::None;
        PowerUpAmmo = 0;
        Score = 0;
        KillCount = 0;
        KillQuota = 0;
        SpawnCount = 0;
        slowMotionTimer = 0.0f;
        LoadLevel(file.string());
        fs::remove(file);
        knight = Named("Knight");
        ASSERT_NE(knight, nullptr);
        PlayerObject = knight;
        LiveEnemyCount = 3;  // the placed enemies count like spawned ones
        Aim(Vector(0.0f, 300.0f, 1.0f));
        driver.Frames(2);
    }
    void TearDown() override
    {
        driver.input.ReleaseAllKeys();
        PlayerInvulnerable = false;
        slowMotionTimer = 0.0f;
    }

    // The pointer over a world point, as seen from the origin (the level's camera leans a little after it).
    void Aim(const Vector& at) { driver.input.MoveMouse(static_cast<int>(800 + at.x), static_cast<int>(450 - at.y)); }
    void ClickAt(const Vector& at, int button)
    {
        driver.Click(static_cast<int>(800 + at.x), static_cast<int>(450 - at.y), button);
        driver.Frame();  // the release reaches the game with the next frame's events
    }
    void Hold(SDL_Keycode key, int frames)
    {
        driver.input.HoldKey(key);
        driver.Frames(frames);
        driver.input.ReleaseKey(key);
        driver.Frame();
    }
    Vector KnightAt() const { return PositionOf(knight); }
    int KnightAnimation() const { return knight->Find<Animation>()->currentAnimation; }
    // Takes the far enemies out of the room so a test can watch one thing at a time.
    void Remove(const char* name)
    {
        if (GameObject* o = Named(name))
            DestroyObject(o);
    }

    PlayDriver driver{1000.0 / 60.0};
    GameObject* knight = nullptr;
};

TEST_F(GameplayPlay, KnightWalksFacesTheMouseSwingsAndFiresHisPowerUp)
{
    Remove("Droid A");
    Remove("Droid B");
    Remove("Brawler");
    Aim(Vector(400.0f, 0.0f, 1.0f));
    // The level's camera leans towards the mouse: a few frames let it settle on the new pointer.
    driver.Frames(8);
    EXPECT_NEAR(knight->Find<Transform>()->rotation, -1.570795f, 0.02f);  // facing +x

    Vector start = KnightAt();
    Hold(SDLK_w, 30);
    EXPECT_NEAR(KnightAt().y - start.y, 250.0f, 12.0f);
    EXPECT_NEAR(KnightAt().x, start.x, 1e-3);
    // W and S together go up; A and D together go left.
    start = KnightAt();
    driver.input.HoldKey(SDLK_s);
    Hold(SDLK_w, 6);
    driver.input.ReleaseKey(SDLK_s);
    EXPECT_GT(KnightAt().y, start.y);
    start = KnightAt();
    driver.input.HoldKey(SDLK_d);
    Hold(SDLK_a, 6);
    driver.input.ReleaseKey(SDLK_d);
    EXPECT_LT(KnightAt().x, start.x);
    // The wall stops him: the body keeps its radius from the wall's face at 410.
    Hold(SDLK_w, 60);
    EXPECT_LT(KnightAt().y, 410.0f - 50.0f);
    EXPECT_GT(KnightAt().y, 300.0f);

    // Down onto the spread-shot pickup.
    Hold(SDLK_s, 80);
    EXPECT_EQ(PowerUpWeapon, PowerUp::SpreadShot);
    EXPECT_EQ(PowerUpAmmo, 10);
    EXPECT_EQ(Named("Spread"), nullptr);
    driver.Frames(20);  // let the walk settle into idle

    // The left button swings the sword, once per swing.
    ClickAt(Vector(300.0f, KnightAt().y, 1.0f), SDL_BUTTON_LEFT);
    EXPECT_EQ(KnightAnimation(), 3);
    EXPECT_EQ(CountLive(ObjectType::Sword), 1);
    ClickAt(Vector(300.0f, KnightAt().y, 1.0f), SDL_BUTTON_LEFT);
    EXPECT_EQ(CountLive(ObjectType::Sword), 1);
    ASSERT_TRUE(driver.RunUntil([] { return CountLive(ObjectType::Sword) == 0; }, 60));
    EXPECT_NE(KnightAnimation(), 3);

    // The right button fires the fan upwards; the wall ends the five bullets.
    const int impacts = CountTexture(TextureSlot::VfxBulletImpact);
    ClickAt(Vector(KnightAt().x, 400.0f, 1.0f), SDL_BUTTON_RIGHT);
    EXPECT_EQ(PowerUpAmmo, 9);
    EXPECT_EQ(KnightAnimation(), 5);
    EXPECT_EQ(CountLive(ObjectType::Bullet), 5);
    EXPECT_EQ(CountTexture(TextureSlot::VfxPlayerMuzzleFlash), 1);  // the muzzle flash at his side
    ASSERT_TRUE(driver.RunUntil([] { return CountLive(ObjectType::Bullet) == 0; }, 60));
    EXPECT_GE(CountTexture(TextureSlot::VfxBulletImpact), impacts + 5);

    // The single-shot pickup replaces the spread shot with its full ammo.
    start = KnightAt();
    Hold(SDLK_a, 40);
    EXPECT_EQ(PowerUpWeapon, PowerUp::SingleShot);
    EXPECT_EQ(PowerUpAmmo, 20);
    driver.Frames(20);
    ClickAt(Vector(KnightAt().x, 400.0f, 1.0f), SDL_BUTTON_RIGHT);
    EXPECT_EQ(CountLive(ObjectType::Bullet), 1);
    EXPECT_EQ(PowerUpAmmo, 19);
}

TEST_F(GameplayPlay, EnemiesOfTheArchetypeChaseShootAreHurtAndDieWithTheirEffectsScoreAndDrops)
{
    PlayerInvulnerable = true;
    Remove("Brawler");
    GameObject* droid = Named("Droid A");
    GameObject* other = Named("Droid B");
    ASSERT_NE(droid, nullptr);
    ASSERT_NE(droid->Find<AI>()->behaviour, nullptr) << "the archetype's Mixed behaviour";
    droid->Find<Transform>()->position.x = 1500.0f;
    other->Find<Transform>()->position.x = 1500.0f;
    const float startDistance = PositionOf(droid).x;
    driver.Frames(90);
    EXPECT_LT(PositionOf(droid).x, startDistance - 150.0f) << "it chases";
    EXPECT_TRUE(droid->Find<AI>()->state == AIState::Move || droid->Find<AI>()->state == AIState::Attack);

    // From beyond 500 with a clear line, they shoot.
    ASSERT_TRUE(driver.RunUntil(
        [] { return CountTexture(TextureSlot::VfxEnemyMuzzleFlash) > 0 || CountLive(ObjectType::EnemyBullet) > 0; },
        240));

    // Bullets: each hit hurts, a hurt droid takes none, and the hit that finds no health kills.
    PowerUpWeapon = PowerUp::SingleShot;
    PowerUpAmmo = 20;
    const int remainsBefore = CountTexture(TextureSlot::VfxRemainsShot) + CountTexture(TextureSlot::VfxRemainsSlash);
    bool sawHurt = false;
    for (int shot = 0; shot < 16 && droid->Find<AI>()->state != AIState::Death && !Queued(droid); ++shot) {
        ClickAt(PositionOf(droid), SDL_BUTTON_RIGHT);
        for (int i = 0; i < 40 && droid->typeId != -1; ++i) {
            driver.Frame();
            sawHurt = sawHurt || droid->Find<Animation>()->currentAnimation == CharacterAnimation::Hurt;
            if (droid->Find<AI>()->state == AIState::Death)
                break;
        }
    }
    EXPECT_TRUE(sawHurt);
    EXPECT_EQ(Score, 50);
    EXPECT_EQ(LiveEnemyCount, 2);
    EXPECT_EQ(CountTexture(TextureSlot::VfxRemainsShot) + CountTexture(TextureSlot::VfxRemainsSlash),
              remainsBefore + 1);
    // The death animation plays out, counts the kill and removes the droid.
    ASSERT_TRUE(driver.RunUntil([&] { return Named("Droid A") == nullptr; }, 120));
    EXPECT_EQ(KillCount, 1);
    ASSERT_NE(Named("Droid B"), nullptr);

    // The sword: it keeps shooting from afar, so the knight walks up to it; three blows kill it.
    bool close = false;
    for (int i = 0; i < 600 && !close; ++i) {
        const Vector d = PositionOf(other) - KnightAt();
        close = std::sqrt(d.x * d.x + d.y * d.y) < 130.0f;
        driver.input.ReleaseAllKeys();
        if (!close) {
            if (std::fabs(d.x) > 60.0f)
                driver.input.HoldKey(d.x > 0 ? SDLK_d : SDLK_a);
            if (std::fabs(d.y) > 60.0f)
                driver.input.HoldKey(d.y > 0 ? SDLK_w : SDLK_s);
        }
        driver.Frame();
    }
    driver.input.ReleaseAllKeys();
    ASSERT_TRUE(close) << PositionOf(other).x << "," << PositionOf(other).y << " state " << other->Find<AI>()->state;
    for (int blow = 0; blow < 12 && other->Find<AI>()->state != AIState::Death; ++blow) {
        ClickAt(PositionOf(other), SDL_BUTTON_LEFT);
        driver.Frames(30);
    }
    EXPECT_EQ(Score, 50 + 75);
    EXPECT_EQ(KillCount, 2);
    EXPECT_EQ(LiveEnemyCount, 1);
}

TEST_F(GameplayPlay, TheBrawlerWalksAndStrikesThroughTargetAndDiesThroughItsCustomBehaviour)
{
    Remove("Droid A");
    Remove("Droid B");
    GameObject* brawler = Named("Brawler");
    ASSERT_NE(brawler, nullptr);
    brawler->Find<Transform>()->position.x = -1200.0f;
    ASSERT_NE(brawler->Find<Target>(), nullptr);
    ASSERT_NE(dynamic_cast<custom*>(brawler->Find<AI>()->behaviour.get()), nullptr);

    // It walks in and strikes: an enemy sword appears and the knight is hurt.
    ASSERT_TRUE(driver.RunUntil([] { return CountLive(ObjectType::EnemySword) > 0; }, 60 * 20));
    ASSERT_TRUE(driver.RunUntil([] { return PlayerHealth < 10; }, 120));

    PlayerInvulnerable = true;
    for (int blow = 0; blow < 12 && brawler->Find<AI>()->state != AIState::Death; ++blow) {
        ClickAt(PositionOf(brawler), SDL_BUTTON_LEFT);
        driver.Frames(30);
    }
    EXPECT_EQ(brawler->Find<AI>()->state, AIState::Death);
    EXPECT_EQ(Score, 75);
    EXPECT_EQ(KillCount, 1);
    ASSERT_TRUE(driver.RunUntil(
        [&] { return brawler->typeId == -1 || std::string(brawler->Find<Name>()->name) != "Brawler"; }, 120));
    EXPECT_EQ(CountLive(ObjectType::EnemySword), 0);
}

TEST_F(GameplayPlay, TheKnightIsHurtRecoversAndDiesIntoTheDeathScreen)
{
    Remove("Brawler");
    Remove("Droid B");
    Named("Droid A")->Find<Transform>()->position.x = 1200.0f;
    ASSERT_TRUE(driver.RunUntil([] { return PlayerHealth < 10; }, 60 * 20));
    EXPECT_TRUE(PlayerHurtLock);
    // Enemies gone, he recovers a point four seconds after the last hit.
    for (int i = 0; i < Pool.liveCount; ++i) {
        const int t = Pool.records[i].typeId;
        if (t == ObjectType::Enemy + 1 || t == ObjectType::EnemyBullet + 1 || t == ObjectType::EnemySword + 1)
            DestroyObject(&Pool.records[i]);
    }
    driver.Frames(2);
    const int hurt = PlayerHealth;
    ASSERT_TRUE(driver.RunUntil([&] { return PlayerHealth > hurt; }, 60 * 5));
    EXPECT_FALSE(PlayerHurtLock);
    EXPECT_EQ(knight->color.a, 1.0f);

    // A crowd of droids finishes him.
    for (int i = 0; i < 4; ++i) {
        GameObject* droid = CreateObject(ObjectType::Enemy);
        droid->Find<Transform>()->position = Vector(-150.0f + 100.0f * i, -200.0f, 1.0f);
    }
    ASSERT_TRUE(driver.RunUntil([] { return PlayerDead; }, 60 * 60));
    EXPECT_EQ(PlayerHealth, 0);
    EXPECT_EQ(KnightAnimation(), 7);
    EXPECT_GT(slowMotionTimer, 0.0f);
    const float rotation = knight->Find<Transform>()->rotation;
    Aim(Vector(-400.0f, -400.0f, 1.0f));
    driver.input.HoldKey(SDLK_d);
    driver.Frames(30);
    EXPECT_EQ(knight->Find<Collision>()->velocity, Vector(0.0f, 0.0f, 0.0f));
    driver.input.ReleaseKey(SDLK_d);
    EXPECT_EQ(knight->Find<Transform>()->rotation, rotation);
    ASSERT_TRUE(driver.RunUntil([] { return currentState == StateId::Death; }, 60 * 30));
}

TEST_F(GameplayPlay, TheSpawnerStopsAtTheQuota)
{
    PlayerInvulnerable = true;
    KillQuota = 3;
    const int before = CountLive(ObjectType::Enemy);
    driver.Frames(60);
    EXPECT_EQ(SpawnCount, 3);
    EXPECT_EQ(CountLive(ObjectType::Enemy), before + 3);
    EXPECT_EQ(LiveEnemyCount, 3 + 3);
    driver.Frames(60);
    EXPECT_EQ(SpawnCount, 3);
}

}  // namespace
