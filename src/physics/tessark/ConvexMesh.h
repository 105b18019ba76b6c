#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "Matrix.h"
#include "Vector.h"

namespace Tessark {

// A convex polygon with clockwise corners (y up), so every edge normal points outwards.
struct ConvexMesh {
    std::vector<Vector> vertices;
    std::vector<Vector> normals;  // normals[i] belongs to the edge from vertex i to vertex i + 1
    Vector center;                // mean of the vertices
    float radiusSquared = 0.0f;   // largest squared x-y distance from center to a vertex
};

// Rebuilds destination from source under matrix (z of the source is ignored, the full row 3 gives z).
// Reuses destination's storage.
void TransformMesh(ConvexMesh& destination, const ConvexMesh& source, const Matrix3& matrix);
void TransformMesh(ConvexMesh& destination, const std::vector<Vector>& source, const Matrix3& matrix);
// Moves the vertices and the centre; normals and radius stay valid.
void TranslateMesh(ConvexMesh& mesh, const Vector& d);
// Unit outward normal per edge, (-e.y, e.x, 0) / |e|; a zero-length edge gets the zero normal.
void ComputeNormals(ConvexMesh& mesh);
// True when p is inside or on the boundary; an empty mesh contains every point.
bool ContainsPoint(const ConvexMesh& mesh, const Vector& p);

// The table of named polygons, filled at start-up. Indices never change.
int RegisterMesh(const std::string& name, const std::vector<Vector>& vertices);
// Index of the most recent mesh registered under name, or -1.
int FindMesh(const std::string& name);
// Name of a mesh, or "" for an index outside the table.
std::string MeshName(int index);
int MeshCount();
// The mesh at index, or null for an index outside the table.
const ConvexMesh* MeshAt(int index);
// Empties the table (tests and tools only; bodies keep indices that may no longer exist).
void ClearMeshTable();
// How many times the table has been emptied: a mesh index names the same mesh while this stays.
std::uint64_t MeshTableClears();

}  // namespace Tessark
