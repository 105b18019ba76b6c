/*
 * Ties the UI component type to its maker in the factory.
 */
#include "ui/UiComponents.h"

#include "objects/ComponentFactory.h"
#include "ui/UI.h"

void RegisterUiComponents() { RegisterComponentMaker(ComponentType::UI, MakeComponent<UI>); }
