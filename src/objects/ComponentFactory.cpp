/*
 * Keeps one table of maker functions indexed by component type. Registration writes a slot and
 * CreateComponent calls it; both go through Makers, which builds the table on first use.
 */
#include "objects/ComponentFactory.h"

#include "objects/Function.h"
#include "objects/Name.h"
#include "objects/Transform.h"

namespace {

// The object layer's own types are always there; the rest arrive through RegisterComponentMaker.
ComponentMaker* Makers()
{
    static ComponentMaker table[ComponentType::None] = {};
    // Runs once, before a caller can reach the table, so it cannot overwrite a later registration.
    static const bool filled = [] {
        table[ComponentType::Name] = MakeComponent<Name>;
        table[ComponentType::Transform] = MakeComponent<Transform>;
        table[ComponentType::Function] = MakeComponent<Function>;
        return true;
    }();
    (void)filled;
    return table;
}

}  // namespace

void RegisterComponentMaker(int type, ComponentMaker make)
{
    if (type > ComponentType::Base && type < ComponentType::None)
        Makers()[type] = make;
}

std::unique_ptr<Component> CreateComponent(int type)
{
    // The range test comes first because it also guards the table index.
    if (type <= ComponentType::Base || type >= ComponentType::None || !Makers()[type])
        return nullptr;
    return Makers()[type]();
}
