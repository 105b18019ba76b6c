#include "ui/ScoreDisplay.h"

void CreateScoreDisplay(float, float) {}
void UpdateScoreDisplay() {}
