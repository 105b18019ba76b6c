#pragma once

#include <array>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "Quadtree.h"
#include "Vector.h"

namespace Tessark {

struct NavTriangle;

// A point on an edge shared by two triangles; paths run from portal to portal.
struct NavPortal {
    int index = -1;  // position in the portal array
    Vector position;
    NavTriangle* firstTriangle = nullptr;  // the triangle with the lower index
    int firstEdge = -1;
    int firstSlot = -1;
    NavTriangle* secondTriangle = nullptr;
    int secondEdge = -1;
    int secondSlot = -1;
};

// Distance from one portal of a triangle to a portal on another of its edges; -1 when either is missing.
struct NavLink {
    int edge = -1;
    int slot = -1;
    float distance = -1.0f;
};

struct NavTriangle {
    std::array<Vector, 3> vertices;  // clockwise (y up)
    std::array<Vector, 3> normals;   // outward unit normal of the edge from corner k to k + 1
    // links[j][k]: from the portal in slot k of edge j, the three slots of edge j + 1, then of edge j + 2.
    NavLink links[3][3][6];
    NavPortal* portals[3][3] = {};   // [edge][slot]
    NavTriangle* neighbors[3] = {};  // across each edge
    Vector boxSize;
    Vector boxCenter;
    std::unique_ptr<Node> node;
    int index = -1;  // position in the triangle list
};

struct NavMesh {
    std::vector<NavTriangle> triangles;  // file order
    std::vector<NavPortal> portals;
};

extern NavMesh NavMeshData;
// One Node per triangle, over -512..512 on both axes.
extern Quadtree<4>& NavTree;

using NavCorners = std::array<int, 3>;

// Reads the vertex and triangle sections of a navigation file. Returns false when the file cannot be opened.
// A malformed record is reported on standard output and ends the reading.
bool ReadNavMeshFile(const std::string& path, std::vector<Vector>& vertices, std::vector<NavCorners>& triangles);
void ReadNavMesh(std::istream& in, std::vector<Vector>& vertices, std::vector<NavCorners>& triangles);

// Replaces the mesh. Triangles with a corner index outside the vertex list, and triangles that repeat an
// earlier one (the same corners from any starting corner), are reported and left out. An edge links only
// the first two triangles that use it, when they run along it in opposite directions; later ones are
// reported. The work grows with the number of triangles, whatever their shape.
void BuildNavMesh(const std::vector<Vector>& vertices, const std::vector<NavCorners>& triangles, float clearance);
// Reads a file and builds it with no clearance; an unreadable file gives an empty mesh.
void LoadNavMesh(const std::string& path);

// The triangle strictly containing p (points on an edge are outside), or null.
NavTriangle* FindNavTriangle(const Vector& p);

// Waypoints from start to goal over the portals, ending with the goal: the cheapest portal chain by the
// sum of its straight legs (of chains that tie, any one). [goal] when no chain leads there, either point is
// off the mesh, or both lie in one triangle.
std::vector<Vector> FindPath(const Vector& start, const Vector& goal);
// The same into a caller's array, which keeps its storage between calls.
void FindPath(const Vector& start, const Vector& goal, std::vector<Vector>& path);

}  // namespace Tessark
