/*
 * Ties ComponentType::Sound to the maker function for Sound components.
 */
#include "audio/AudioComponents.h"

#include "audio/Sound.h"
#include "objects/ComponentFactory.h"

void RegisterAudioComponents() { RegisterComponentMaker(ComponentType::Sound, MakeComponent<Sound>); }
