#pragma once

#include <string>
#include <vector>

#include "framework/Math.h"
#include "render/DebugLines.h"

// "Bake Navigation": the level's navigation mesh baked from its own objects, written beside the level in
// the player's level folder as "<level>_navmesh.txt" and loaded at once, so enemies of a played level
// walk it.

// The mesh file of a level file of the player's folder: "reception.json" gives "reception_navmesh.txt".
std::string NavMeshFileName(const std::string& levelFileName);

// Bakes the world's mesh and loads it; with a level file it is written beside it, and a world without a
// name keeps it until its first save. False, with the reason on the message line, when no mesh comes of
// the world or the file cannot be written.
bool BakeEditorNavigation();
// A save under the name: the baked mesh a world without a name kept goes beside it.
void SaveBakedNavigation(const std::string& levelFileName);
// A level loaded in the editor: the mesh baked for it in the player's folder, else the game level's own
// fixed mesh, else none.
void LoadEditorNavigation(const std::string& levelFileName);
// A new level, or leaving the editor: no mesh, nothing kept.
void ForgetEditorNavigation();

// The "Navigation" header of the editor window; while it is open the mesh is drawn over the world.
void DrawNavigationHeader();
// Every edge of the loaded mesh, in NDC, while the header is open.
void AppendNavigationLines(std::vector<LineSegment>& out, const Matrix3& worldToNdc);
