#include "gameplay/ArchetypeExtras.h"

#include <memory>

#include "gameplay/Combat.h"
#include "gameplay/PlayState.h"
#include "gameplay/Player.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "render/Animation.h"

namespace {

// The knight's and the enemies' sheets: 5120 x 5120 in 256 x 256 cells, 30 cells per second.
void AddCharacterAnimation(GameObject* object, int set)
{
    object->AddComponent(std::make_unique<Animation>(30.0f, set, 5120, 256));
}

}  // namespace

void ApplyArchetypeExtras(int archetypeIndex, GameObject* object)
{
    switch (archetypeIndex) {
    case ObjectType::Player:
        AddCharacterAnimation(object, AnimationSet::Player);
        PlayerDead = false;
        // A new knight starts without the last one's hurt lock, timers or death overlay.
        ResetPlayerState();
        break;
    case ObjectType::Enemy: AddCharacterAnimation(object, AnimationSet::Enemy); break;
    case ObjectType::Sword: SetUpPlayerSword(object); break;
    default: break;
    }
}
