/*
 * Clears the dead flag when the index is the player's; other indices change nothing.
 */
#include "objects/ArchetypeExtras.h"

#include "gameplay/Globals.h"
#include "objects/Archetypes.h"

void ApplyArchetypeExtras(int archetypeIndex, GameObject*)
{
    switch (archetypeIndex) {
    case ObjectType::Player:
        PlayerDead = false;
        break;
    default:
        break;
    }
}
