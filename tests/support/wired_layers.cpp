// Suites that make components or objects without the game's start-up still need every layer's
// component types and hooks in place, as start-up would leave them.
#include "engine/Wiring.h"

namespace {

const bool wired = (WireLayers(), true);

}  // namespace
