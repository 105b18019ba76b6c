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
    StartUp = 13,  // no state: the one before the first, so the first intro knows it is the program's start
    Restart = 14,  // leave the running state and initialise it again
    Quit = 15,     // leave the running state and end the loop
};
}

extern int currentState;
extern int nextState;      // any code leaves the running state by writing another id here
extern int previousState;  // the target of a restart
extern float gameClock;    // seconds over every frame since start, paused frames included
