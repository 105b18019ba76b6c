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
#include "objects/Archetypes.h"
#include "objects/ObjectPool.h"
#include "particles/ParticleComponents.h"
#include "particles/ParticleDraw.h"
#include "physics/PhysicsComponents.h"
#include "physics/World.h"
#include "render/Animation.h"
#include "render/Cursor.h"
#include "render/DrawHooks.h"
#include "render/RenderComponents.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/UiComponents.h"
#include "ui/UiVisibility.h"

namespace {

void FocusChanged(bool active)
{
    if (active)
        Audio_UnPause();
    else
        Audio_Pause();
}

void AskToQuit()
{
    // The editor asks with its own dialog, and only when there is unsaved work to lose.
    if (currentState == StateId::Editor)
        RequestEditorQuit();
    // The notes test makes no menu, so there is nothing to ask with.
    else if (currentState == StateId::NotesTest)
        nextState = StateId::Quit;
    else
        OpenQuitConfirmation();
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
    SetFocusHook(FocusChanged);
    SetQuitRequestHook(AskToQuit);
    // Bodies first: an archetype's extras may look at a live body.
    AddArchetypeHook(RestTemplateBody);
    AddCreateObjectHook(WakeCreatedBody);
    AddCreateObjectHook(ApplyArchetypeExtras);
    AddCreateObjectHook(AddParticleSystemEmitter);
    SetElementHiddenHook(UiElementHidden);
    SetElementOnTopHook(UiElementOnTop);
    SetObjectParticlesHook(DrawObjectParticles);
    SetEditorGuiHook(DrawEditorGui);
    SetDeathFadeHook(StartDeathOverlayFade);
    HoldAnimationsWhile(&gamePaused);
}

}  // namespace

void WireLayers()
{
    static bool wired = false;
    if (wired)
        return;
    wired = true;
    RegisterAllComponents();
    InstallHooks();
}
