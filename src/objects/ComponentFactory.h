#pragma once

#include <memory>

#include "objects/Component.h"

// A new component of that type in its default state, or null for a type outside 1 to 16
// (or one whose subsystem does not make components yet).
std::unique_ptr<Component> CreateComponent(int type);
