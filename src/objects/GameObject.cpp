/*
 * Keeps an object's components in a map keyed by type id, so a second component of one type
 * replaces the first. The map is built on first access, and lookups, additions and archetype
 * copies all go through it. The methods that store a component also point its owner back at this
 * object.
 */
#include "objects/GameObject.h"

#include "objects/ComponentFactory.h"
#include "objects/Name.h"
#include "objects/Transform.h"

void ComponentMapPtr::Build() const
{
    // The map must exist before AddComponent runs, because that call comes back through the same
    // accessor and would otherwise enter Build again without end.
    map = std::make_unique<ComponentMap>();
    owner->AddComponent(std::make_unique<Name>());
    owner->AddComponent(std::make_unique<Transform>());
}

GameObject::GameObject() : components(this) { }

GameObject::~GameObject() = default;

Component* GameObject::GetComponent(int type)
{
    if (Component* found = FindComponent(type))
        return found;
    std::unique_ptr<Component> made = CreateComponent(type);
    if (!made)
        return nullptr;
    made->owner = this;
    // Taken before the move empties the smart pointer. The entry is filed under the requested
    // type, so a Function made for 16 sits at key 16 although its own type is 0.
    Component* raw = made.get();
    (*components)[type] = std::move(made);
    return raw;
}

Component* GameObject::FindComponent(int type) const
{
    auto it = components->find(type);
    return it == components->end() ? nullptr : it->second.get();
}

void GameObject::AddComponent(std::unique_ptr<Component> component)
{
    if (!component)
        return;
    component->owner = this;
    // Read before the move, which leaves component null.
    const int key = component->type;
    (*components)[key] = std::move(component);
}

void GameObject::RemoveComponent(int type) { components->erase(type); }

void GameObject::DeleteAllComponents()
{
    // Ascending type order, one at a time, so a destructor that looks at its siblings finds the later ones alive.
    while (!components->empty())
        components->erase(components->begin());
}

void GameObject::CopyFromArchetype(const GameObject& source)
{
    typeId = source.typeId;
    textureId = source.textureId;
    layer = source.layer;
    color = source.color;
    fadeOut = source.fadeOut;
    fadeIn = source.fadeIn;
    fadeSettingDelay = source.fadeSettingDelay;
    // The source must be a different record, since this object's own components are gone before
    // the source's are cloned.
    DeleteAllComponents();
    ClearDrawFlags();
    for (const auto& entry : *source.components) {
        std::unique_ptr<Component> copy = entry.second->Clone();
        if (!copy)
            continue;
        copy->owner = this;
        const int key = copy->type;
        (*components)[key] = std::move(copy);
    }
}

void GameObject::ClearDrawFlags()
{
    drawHidden = false;
    drawOnTop = false;
    drawOutline = DrawOutline::None;
}
