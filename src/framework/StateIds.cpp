/*
 * Defines the state variables, with current and next both starting at Intro.
 */
#include "framework/StateIds.h"

int currentState = StateId::Intro;
int nextState = StateId::Intro;
int previousState = 13;
float gameClock = 0.0f;
