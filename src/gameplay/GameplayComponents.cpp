/*
 * Fills the lookup tables through which components, AI behaviours and contact reactions are
 * reached by kind, so that code outside gameplay can use them without naming these classes. Each
 * behaviour is default-constructed on demand and handed over as an owning AI_base pointer.
 */
#include "gameplay/GameplayComponents.h"

#include "gameplay/AI.h"
#include "gameplay/Combat.h"
#include "gameplay/Hits.h"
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
    RegisterComponentMaker(ComponentType::Target, MakeComponent<Target>);
    RegisterComponentMaker(ComponentType::Shooter, MakeComponent<Shooter>);
    RegisterComponentMaker(ComponentType::Swing, MakeComponent<Swing>);
    RegisterComponentMaker(ComponentType::Shield, MakeComponent<Shield>);
    RegisterComponentMaker(ComponentType::EnemyShooter, MakeComponent<EnemyShooter>);
    RegisterComponentMaker(ComponentType::EnemySwing, MakeComponent<EnemySwing>);
    RegisterComponentMaker(ComponentType::AI, MakeComponent<AI>);
    RegisterBehaviour(AIKind::Melee, MakeBehaviour<melee>);
    RegisterBehaviour(AIKind::Custom, MakeBehaviour<custom>);
    RegisterContactHandlers();
}
