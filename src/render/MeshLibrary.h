#pragma once

#include <vector>

#include "framework/Math.h"

constexpr int kUnitPolygonCount = 7;

// The unit polygons by mesh index (0 "LineMesh" to 6 "OctogonMesh"), corners clockwise with z 0.
const char* UnitPolygonName(int index);
// Empty for an index outside the library.
const std::vector<Vector>& UnitPolygon(int index);

// Registers the seven unit polygons (line to octagon) in the physics mesh table, in index order.
void BuildMeshLibrary();
