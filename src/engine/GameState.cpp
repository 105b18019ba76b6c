/*
 * Runs the game as a state machine: one record holds the six functions of the running state, and
 * the frame loop calls through it. GSM_Begin enters the first state; GSM_Frame then runs a frame
 * and, once nextState differs from currentState, frees the old state and enters the next. A state
 * asks for a change by writing nextState. Restart and Quit are requests rather than states with
 * functions of their own.
 */
#include "engine/GameState.h"

#include <cstdio>
#include <memory>

#include "editor/EditorState.h"
#include "engine/NotesTest.h"
#include "engine/Wiring.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "objects/ObjectPool.h"
#include "particles/ParticleDraw.h"
#include "physics/World.h"
#include "render/DrawFrame.h"
#include "render/Graphics.h"
#include "ui/MenuState.h"
#include "ui/Screens.h"

namespace {

std::unique_ptr<StateFunctions> functions;
void (*stateLeftHook)(int left, int entering) = nullptr;

StateFunctions Level(StateFunction initialize, StateFunction update)
{
    return {EmptyStateFunction, initialize, update, DrawFrame, EndLevel, EmptyStateFunction};
}

StateFunctions Screen(StateFunction initialize, StateFunction update)
{
    return {ClearAllObjects, initialize, update, DrawFrame, ScreenFree, ScreenUnload};
}

// A new game starts on the first screen; the death and win screens show the score gameplay keeps.
void IntroStateInitialize()
{
    StartNewGame();
    IntroInitialize();
}
void DeathStateInitialize() { DeathInitialize(Score); }
void DeathStateUpdate() { DeathUpdate(Score); }
void WinStateInitialize() { WinInitialize(Score); }
void WinStateUpdate() { WinUpdate(Score); }

// Expects currentState and nextState to be equal, and for a restart previousState to hold the
// state just freed. Restarting Reception arrives with previousState Reception, sets all three ids
// to it and runs only its Initialize.
void EnterCurrentState()
{
    if (currentState == StateId::Restart) {
        // The restarted state's functions are still in the record: no Load, no "Next Level".
        currentState = nextState = previousState;
    } else {
        GSM_Update();
        functions->load();
    }
    functions->initialize();
}

void RunOneFrame()
{
    Log::Tick();
    functions->update();
    ActOnInputRequests();
    // The step takes seconds, so a 16 ms frame passes 0.016. The clock below it advances by the
    // same amount even while paused or inactive.
    if (!gamePaused && !windowInactive)
        StepWorld(static_cast<float>(renderer.frameTimeMs * 0.001));
    gameClock = static_cast<float>(gameClock + renderer.frameTimeMs * 0.001);
    // What the draw pass shows of the layers above it is handed down before it runs.
    SubmitAllParticles();
    functions->draw();
    UploadReadyTextures();
    MapMouseToWorld();
}

}  // namespace

void EmptyStateFunction() { }

StateFunctions StateFunctionsFor(int id)
{
    switch (id) {
    case StateId::SimpleHallway: return Level(SimpleHallwayInitialize, SimpleHallwayUpdate);
    case StateId::Reception: return Level(ReceptionInitialize, ReceptionUpdate);
    case StateId::FinalHall: return Level(FinalHallInitialize, FinalHallUpdate);
    case StateId::Tutorial: return Level(TutorialInitialize, TutorialUpdate);
    case StateId::BossArena: return Level(BossArenaInitialize, BossArenaUpdate);
    case StateId::MainMenu: return Screen(MainMenuInitialize, MainMenuUpdate);
    case StateId::Death: return Screen(DeathStateInitialize, DeathStateUpdate);
    case StateId::Win: return Screen(WinStateInitialize, WinStateUpdate);
    case StateId::NotesTest:
        return {ClearAllObjects, NotesInitialize, NotesUpdate, DrawFrame, ClearAllObjects, EmptyStateFunction};
    case StateId::Editor:
        return {EditorLoad, EditorInitialize, EditorUpdate, EditorDraw, ClearAllObjects, EditorUnload};
    default: return {IntroLoad, IntroStateInitialize, IntroUpdate, DrawFrame, IntroFree, IntroUnload};
    }
}

void GSM_SetStateLeftHook(void (*hook)(int left, int entering)) { stateLeftHook = hook; }

void GSM_Start()
{
    functions = std::make_unique<StateFunctions>(StateFunctionsFor(StateId::Intro));
    nextState = StateId::Intro;
    currentState = StateId::Intro;
    previousState = StateId::StartUp;
}

void GSM_Update()
{
    Log::Info("GSM:Update\n");
    Log::Info("Next Level: %d\n", nextState);
    *functions = StateFunctionsFor(nextState);
}

bool GSM_Begin()
{
    Log::Info("GSM:MainLoop\n");
    // An existing record is kept together with its ids, so a driver can call GSM_Start first and
    // set currentState and nextState to another state before beginning.
    if (!functions)
        GSM_Start();
    if (currentState == StateId::Quit)
        return false;
    EnterCurrentState();
    return true;
}

bool GSM_Frame()
{
    // Initialize may already have asked for another state, in which case no frame of this one
    // runs. The second test catches a request made during the frame, which is still drawn to its
    // end.
    if (nextState == currentState)
        RunOneFrame();
    if (nextState == currentState)
        return true;

    functions->free();
    // A restart skips Unload because EnterCurrentState will skip Load as well; the two have to
    // stay paired.
    if (nextState != StateId::Restart)
        functions->unload();
    // Runs before the ids below change, while currentState still names the state being left.
    if (stateLeftHook)
        stateLeftHook(currentState, nextState);
    previousState = currentState;
    currentState = nextState;
    if (currentState == StateId::Quit)
        return false;
    EnterCurrentState();
    return true;
}

void GSM_MainLoop()
{
    if (!GSM_Begin())
        return;
    while (GSM_Frame()) { }
}
