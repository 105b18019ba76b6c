#pragma once

#include <vector>

struct GameObject;

// The notes test scene: a bar and a note that slides right at 300 units per second.
void NotesInitialize();
void NotesUpdate();

extern std::vector<GameObject*> Notes;
