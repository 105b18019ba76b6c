#include "gameplay/GameplayComponents.h"

#include "gameplay/AI.h"
#include "objects/ComponentFactory.h"

namespace {

template <typename T>
std::unique_ptr<AI_base> MakeBehaviour()
{
    return std::make_unique<T>();
}

}  // namespace

void RegisterGameplayComponents()
{
    RegisterComponentMaker(ComponentType::AI, MakeComponent<AI>);
    RegisterBehaviour(AIKind::Melee, MakeBehaviour<melee>);
    RegisterBehaviour(AIKind::Custom, MakeBehaviour<custom>);
}
