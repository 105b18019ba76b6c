#include "gameplay/Spawner.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include <imgui.h>

#include "framework/Input.h"
#include "framework/Renderer.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/JsonRead.h"
#include "objects/JsonWrite.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"
#include "ui/MenuState.h"

namespace {

// The spawn offsets were tuned for a generator that tops out at 32767; glibc's goes up to 2^31 - 1,
// which would scatter enemies far outside the rectangle. Keep the low 15 bits.
constexpr int kRandomTop = 32767;

float SpawnFraction(int draw) { return static_cast<float>(draw & kRandomTop) / kRandomTop; }

}  // namespace

Spawner::~Spawner()
{
    if (owner && owner->drawOutline == DrawOutline::SpawnArea)
        owner->drawOutline = DrawOutline::None;
}

void ShowSpawnArea(GameObject* object)
{
    if (object && object->typeId == TypeIdOf(ObjectType::Spawner) && object->FindComponent(ComponentType::Spawner))
        object->drawOutline = DrawOutline::SpawnArea;
}

void MarkCreatedSpawner(int, GameObject* object) { ShowSpawnArea(object); }

void Spawner::Update()
{
    ShowSpawnArea(owner);
    if (gamePaused)
        return;
    // Both numbers are drawn every frame, spawn or not, so a seeded level replays the same way.
    const int a = std::rand();
    const int b = std::rand();
    timer += static_cast<float>(renderer.frameTimeMs * 0.0010000000474974513);

    if (!enabled || timer < rate || LiveEnemyCount > kMaxLiveEnemies || SpawnCount >= KillQuota)
        return;

    GameObject* enemy = CreateObject(enemyArchetype);
    // A full pool spawns nothing; the timer keeps running, so the spawner tries again next frame.
    if (!enemy)
        return;
    ++LiveEnemyCount;
    ++SpawnCount;

    const Transform* own = owner ? owner->Find<Transform>() : nullptr;
    if (Transform* placed = enemy->Find<Transform>(); placed && own) {
        placed->position = own->position;
        placed->position.x += SpawnFraction(a) * own->scale.x * kUnitsPerScale;
        placed->position.y += SpawnFraction(b) * own->scale.y * kUnitsPerScale;
    }
    timer = 0.0f;
}

std::unique_ptr<Component> Spawner::Clone() const
{
    auto copy = std::make_unique<Spawner>();
    copy->rate = rate;
    copy->enemyArchetype = enemyArchetype;
    return copy;
}

void Spawner::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    const char* nl = newlines ? "\n" : "";
    auto t = [tabs](int n) { return tabs ? std::string(n, '\t') : std::string(); };
    out << "," << nl << t(3) << "\"ComponentSpawner\": {" << nl << t(4) << "\"rate\": " << JsonNumber(rate) << "," << nl
        << t(4) << "\"enemy arch\": " << enemyArchetype << nl << t(3) << "}" << nl;
}

void Spawner::DrawEditorPanel()
{
    if (!ImGui::TreeNode("Spawner"))
        return;
    ImGui::Checkbox("enabled", &enabled);
    ImGui::TreePop();
}

void Spawner::ReadJson(const Json::Value& block)
{
    rate = JsonRead::Float(block, "rate", 0.0f);
    enemyArchetype = JsonRead::Int(block, "enemy arch", ObjectType::Enemy);
}
