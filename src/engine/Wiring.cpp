#include "engine/Wiring.h"

#include "audio/AudioComponents.h"
#include "audio/AudioSystem.h"
#include "editor/EditorSaves.h"
#include "editor/EditorState.h"
#include "framework/Input.h"
#include "framework/MenuInput.h"
#include "framework/StateIds.h"
#include "gameplay/ArchetypeExtras.h"
#include "gameplay/Effects.h"
#include "gameplay/EnemyBehaviours.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/Spawner.h"
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "particles/ParticleComponents.h"
#include "physics/PhysicsComponents.h"
#include "physics/World.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "render/RenderComponents.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/UiComponents.h"

namespace {

void AskToQuit()
{
    // The editor asks with its own dialog, and only when there is unsaved work to lose.
    if (currentState == StateId::Editor)
        RequestEditorQuit();
    // The notes test makes no menu, so there is nothing to ask with.
    else if (currentState == StateId::NotesTest)
        nextState = StateId::Quit;
    else
        OpenQuitConfirmation(menuMode, gamePaused);
    // After the asking, which takes note of the pause and menu state the request found.
    EnterQuitConfirmation();
}

void RegisterAllComponents()
{
    RegisterPhysicsComponents();
    RegisterAudioComponents();
    RegisterRenderComponents();
    RegisterParticleComponents();
    RegisterUiComponents();
    RegisterGameplayComponents();
    RegisterEnemyBehaviours();
}

void InstallHooks()
{
    // Bodies first: an archetype's extras may look at a live body.
    AddArchetypeHook(RestTemplateBody);
    AddCreateObjectHook(WakeCreatedBody);
    AddCreateObjectHook(ApplyArchetypeExtras);
    AddCreateObjectHook(AddParticleSystemEmitter);
    HoldAnimationsWhile(&gamePaused);
    // What the draw pass reads of a spawner is on the record before its first frame.
    AddCreateObjectHook(MarkCreatedSpawner);
}

}  // namespace

void ActOnInputRequests()
{
    switch (TakeFocusChange()) {
    case FocusChange::Lost: Audio_Pause(); break;
    case FocusChange::Gained: Audio_UnPause(); break;
    case FocusChange::None: break;
    }
    if (TakeQuitRequest())
        AskToQuit();
}

void WireLayers()
{
    // System_Initialize can run several times in one process, for instance with one play driver
    // after another. Without this guard the archetype and creation hooks would be added again on
    // each start.
    static bool wired = false;
    if (wired)
        return;
    wired = true;
    RegisterAllComponents();
    InstallHooks();
}
