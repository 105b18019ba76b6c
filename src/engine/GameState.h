#pragma once

namespace StateId {
enum : int {
    SimpleHallway = 0,
    Reception = 1,
    FinalHall = 2,
    Intro = 3,
    MainMenu = 5,
    Death = 6,
    NotesTest = 7,
    Editor = 8,
    Tutorial = 9,
    BossArena = 10,
    Win = 11,
    Restart = 14,  // leave the running state and initialise it again
    Quit = 15,     // leave the running state and end the loop
};
}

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

extern int currentState;
extern int nextState;       // any code leaves the running state by writing another id here
extern int previousState;   // the target of a restart
extern float gameClock;     // seconds over every frame since start, paused frames included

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
