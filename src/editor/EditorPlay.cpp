/*
 * Plays the level inside the editor and afterwards rebuilds it from text held in memory. Start
 * stores that text, the record order, the camera, the pause flag and the game's counters in one
 * shared struct, then turns history recording off. Stop empties the pool, loads the text, points
 * the history at the new records and gives the rest back. The playing flag makes a second start or
 * a stray stop do nothing.
 */
#include "editor/EditorPlay.h"

#include <map>
#include <string>
#include <vector>

#include <json/json.h>

#include "editor/EditorHistory.h"
#include "editor/EditorLevels.h"
#include "editor/EditorMessage.h"
#include "editor/EditorSelection.h"
#include "editor/EditorSession.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "gameplay/PlayState.h"
#include "objects/JsonRead.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "particles/Effects.h"
#include "ui/MenuState.h"

namespace {

constexpr int kFullHealth = 10;

// What Play found and Stop gives back.
struct Played {
    std::string savedForm;
    std::vector<GameObject*> records;  // the world's objects in the order the form holds them
    Vector camera{0.0f, 0.0f, 1.0f};
    bool paused = true;
    int score = 0, killCount = 0, killQuota = 0, spawnCount = 0, health = kFullHealth;
    int weapon = 0, ammo = 0;
};

Played played;

void KeepGlobals()
{
    played.score = Score;
    played.killCount = KillCount;
    played.killQuota = KillQuota;
    played.spawnCount = SpawnCount;
    played.health = PlayerHealth;
    played.weapon = PowerUpWeapon;
    played.ammo = PowerUpAmmo;
}

void GiveGlobalsBack()
{
    Score = played.score;
    KillCount = played.killCount;
    KillQuota = played.killQuota;
    SpawnCount = played.spawnCount;
    PlayerHealth = played.health;
    PowerUpWeapon = played.weapon;
    PowerUpAmmo = played.ammo;
    PlayerDead = false;
}

}  // namespace

bool StartEditorPlay()
{
    if (EditorPlaying())
        return true;
    const std::vector<const GameObject*> world = WorldObjects();
    std::string why;
    // Done before anything else changes, so a world that cannot be written stays in editing with
    // its selection, camera and counters untouched.
    if (!SavedFormOf(world, &played.savedForm, &why)) {
        ShowEditorMessage("Cannot play: " + why, true);
        return false;
    }
    // The same objects, in the form's order, for the history to follow them into their new records.
    played.records.clear();
    // WorldObjects gives const pointers into the pool; the subtraction yields the index, which
    // leads to the same record in writable form.
    for (const GameObject* object : world)
        played.records.push_back(&Pool.records[object - Pool.records]);
    played.camera = renderer.camera.position;
    played.paused = gamePaused;
    KeepGlobals();
    SetHistoryRecording(false);
    SetSelection({});
    // A level's start: the score and the quota from nothing, the knight whole, the effects made.
    Score = KillCount = SpawnCount = 0;
    KillQuota = kPlayKillQuota;
    PlayerHealth = kFullHealth;
    PlayerDead = false;
    MakeBuiltinEffects();
    gamePaused = false;
    SetEditorPlaying(true);
    Log::Info("Editor: playing the level\n");
    ShowEditorMessage("Playing: Stop or F5 puts the level back", false);
    return true;
}

void StopEditorPlay()
{
    if (!EditorPlaying())
        return;
    SetEditorPlaying(false);
    ClearAllObjects();
    ReleaseBuiltinEffects();
    // The record it pointed to has just been cleared, so it is reset before the reload begins.
    PlayerObject = nullptr;
    LiveEnemyCount = 0;
    Json::Value level;
    std::string errors;
    std::vector<GameObject*> made;
    if (JsonRead::ParseText(played.savedForm, level, errors))
        made = AddLevelObjects(level, "the level as it was before Play");
    else
        Log::Error("Editor: the level before Play could not be read back (%s)\n", errors.c_str());
    std::map<GameObject*, GameObject*> moved;
    // Pairs by position: the third object written is the third one made. If the text could not be
    // read, made is empty, the map stays empty and the history's steps lose their objects.
    for (size_t i = 0; i < made.size() && i < played.records.size(); ++i)
        moved[played.records[i]] = made[i];
    // The history still refers to the cleared records, so it is moved to the new ones before
    // recording is turned on again.
    RebindHistory(moved);
    SetHistoryRecording(true);
    // Comes after the reload, so whatever loading did to these counters is overwritten.
    GiveGlobalsBack();
    renderer.camera.position = played.camera;
    gamePaused = played.paused;
    played.savedForm.clear();
    played.records.clear();
    Log::Info("Editor: stopped; the level is as it was before Play\n");
    ShowEditorMessage("Stopped: the level is as it was before Play", false);
}

void ToggleEditorPlay()
{
    if (EditorPlaying())
        StopEditorPlay();
    else
        StartEditorPlay();
}

void FollowInPlay()
{
    if (!EditorPlaying() || !PlayerObject)
        return;
    // Only x and y follow the player; the camera's third component keeps its value.
    if (const Transform* transform = PlayerObject->Find<Transform>()) {
        renderer.camera.position.x = transform->position.x;
        renderer.camera.position.y = transform->position.y;
    }
}

void ResetEditorPlay()
{
    // Start turned recording off, so leaving in the middle of play must turn it on. The world is
    // not rebuilt here: the kept text is discarded with the rest.
    if (EditorPlaying())
        SetHistoryRecording(true);
    played = Played{};
    SetEditorPlaying(false);
}
