#pragma once

#include <vector>

#include "render/DebugLines.h"

struct GameObject;

// The outline of the object's collider in NDC: its mesh polygon, or the 20-segment circle of a
// circle body. Nothing for an object without a Collision component.
void AppendColliderOutline(std::vector<LineSegment>& out, const GameObject& object);
// Every region of the physics world's quadtree, descending into active split regions.
void DrawWorldTreeOutline();
