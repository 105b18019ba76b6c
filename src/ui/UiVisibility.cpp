#include "ui/UiVisibility.h"

#include "objects/GameObject.h"
#include "ui/UI.h"

bool UiElementHidden(const GameObject& object)
{
    // Checked: another layer may file a component of its own under the UI type.
    const UI* ui = dynamic_cast<const UI*>(object.FindComponent(ComponentType::UI));
    return ui && !ui->visible;
}
