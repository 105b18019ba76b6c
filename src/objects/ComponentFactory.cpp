#include "objects/ComponentFactory.h"

#include "audio/Sound.h"
#include "objects/Function.h"
#include "objects/Name.h"
#include "objects/Transform.h"
#include "physics/Collision.h"
#include "render/Animation.h"

std::unique_ptr<Component> CreateComponent(int type)
{
    switch (type) {
    case ComponentType::Name: return std::make_unique<Name>();
    case ComponentType::Transform: return std::make_unique<Transform>();
    case ComponentType::Collision: return std::make_unique<Collision>();
    case ComponentType::Sound: return std::make_unique<Sound>();
    case ComponentType::Animation: return std::make_unique<Animation>();
    case ComponentType::Function: return std::make_unique<Function>();
    default: return nullptr;
    }
}
