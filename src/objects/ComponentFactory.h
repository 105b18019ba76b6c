#pragma once

#include <memory>

#include "objects/Component.h"

// Makes a component of one type in its default state.
using ComponentMaker = std::unique_ptr<Component> (*)();

template <typename T>
std::unique_ptr<Component> MakeComponent()
{
    return std::make_unique<T>();
}

// Each subsystem registers the makers of its own component types at start-up, so the object layer
// never includes the subsystems above it. A second registration of a type replaces the first.
void RegisterComponentMaker(int type, ComponentMaker make);

// A new component of that type in its default state, or null for a type outside 1 to 16
// (or one that no subsystem has registered).
std::unique_ptr<Component> CreateComponent(int type);
