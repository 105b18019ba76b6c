#pragma once

#include "framework/StateIds.h"

using StateFunction = void (*)();

// The six functions of one state, in the order the manager knows them.
struct StateFunctions {
    StateFunction load;
    StateFunction initialize;
    StateFunction update;
    StateFunction draw;
    StateFunction free;
    StateFunction unload;
};

void EmptyStateFunction();
// The six functions of a state id; ids without their own entry run the intro screens.
StateFunctions StateFunctionsFor(int id);

// Allocates the function record and sets the three ids to their start values.
void GSM_Start();
void GSM_Update();
void GSM_MainLoop();

// The loop in pieces, for drivers that run it a frame at a time. GSM_Begin enters the first
// state (false if there is nothing to run); GSM_Frame runs one frame and any state change that
// follows it (false once the quit state is reached).
bool GSM_Begin();
bool GSM_Frame();

// Called after a state's Free (and Unload) and before the next state's Load, with the state left and the
// state about to be entered (Restart and Quit included); null removes it. Play tests look at what a state
// leaves behind here.
void GSM_SetStateLeftHook(void (*hook)(int left, int entering));
