/*
 * Starting values for the state machine's shared ids and clock.
 */
#include "framework/StateIds.h"

int currentState = StateId::Intro;
int nextState = StateId::Intro;
int previousState = StateId::StartUp;
float gameClock = 0.0f;
