#include "audio/AudioComponents.h"

#include "objects/ComponentFactory.h"
#include "audio/Sound.h"

void RegisterAudioComponents()
{
    RegisterComponentMaker(ComponentType::Sound, MakeComponent<Sound>);
}
