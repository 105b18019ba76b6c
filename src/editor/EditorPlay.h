#pragma once

#include "editor/EditorSession.h"

// "Play" and "Stop": the level runs as the game runs it (the knight, enemies, spawners, effects) from
// the world exactly as it stands, and Stop puts every object back as it was before Play, in its saved
// form. Nothing done while the level plays enters the history.

// Spawners of a played level add enemies until this many have come.
constexpr int kPlayKillQuota = 20;

// Play: remembers the world's saved form and lets it run; false (and a line on the message line) when
// the world cannot be written.
bool StartEditorPlay();
// Stop: the world from the form Play remembered, the history and the view as they were.
void StopEditorPlay();
// F5 and the "Play"/"Stop" button.
void ToggleEditorPlay();
// One frame of a played level after the world's step: the camera follows the knight.
void FollowInPlay();
// Leaving the editor: a played level is dropped with the world, and nothing of it is kept.
void ResetEditorPlay();
