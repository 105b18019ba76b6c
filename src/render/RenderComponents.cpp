/*
 * Ties the Animation component type to the MakeComponent instance for Animation.
 */
#include "render/RenderComponents.h"

#include "objects/ComponentFactory.h"
#include "render/Animation.h"

void RegisterRenderComponents() { RegisterComponentMaker(ComponentType::Animation, MakeComponent<Animation>); }
