/*
 * Makes the ranged, mixed and boss behaviours and the Spawner available by kind: each behaviour
 * kind gets a factory that default-constructs its class and hands it over as an owning AI_base
 * pointer.
 */
#include "gameplay/EnemyBehaviours.h"

#include "gameplay/AI.h"
#include "gameplay/Boss.h"
#include "gameplay/Ranged.h"
#include "gameplay/Spawner.h"
#include "objects/ComponentFactory.h"

namespace {

template <class T>
std::unique_ptr<AI_base> MakeBehaviour()
{
    return std::make_unique<T>();
}

}  // namespace

void RegisterEnemyBehaviours()
{
    RegisterBehaviour(AIKind::Ranged, MakeBehaviour<ranged>);
    RegisterBehaviour(AIKind::Mixed, MakeBehaviour<both>);
    RegisterBehaviour(AIKind::Boss, MakeBehaviour<boss>);
    RegisterComponentMaker(ComponentType::Spawner, MakeComponent<Spawner>);
}
