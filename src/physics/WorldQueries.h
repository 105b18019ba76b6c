#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/Math.h"

struct GameObject;

// What a segment met in the physics world, as gameplay needs it.
struct RayHit {
    GameObject* object = nullptr;  // owner of the body hit; null when nothing (or an ownerless body) was hit
    bool hitBody = false;          // some body was hit
    bool polygon = false;          // the body hit is a polygon (a wall); false for a circle or nothing
    int edge = -1;                 // the polygon edge hit; -1 for a circle or nothing
    float t = 1.0f;                // 0 at the origin, 1 at origin + direction
    float radius = 0.0f;           // of the body hit, when it is a circle
    Vector point;
};

// The nearest enabled body of a game object on the segment from origin to origin + direction.
RayHit CastRay(const Vector& origin, const Vector& direction);

// Waypoints over the level's navigation mesh from start to goal, always ending with the goal: a cheapest
// portal chain, as the mesh's own path search finds (on an exact tie it may pick another of the same
// length). Just the goal when either point is off the mesh, both lie in one triangle, no mesh is loaded,
// or no route exists. Queries towards the same goal share one search over the mesh, so a crowd chasing
// the player costs one search a frame. The path array keeps its storage between calls.
void FindPathTo(const Vector& start, const Vector& goal, std::vector<Vector>& path);
std::vector<Vector> FindPathTo(const Vector& start, const Vector& goal);

// Drops the shared search; call after replacing the navigation mesh other than through BuildLevelNavMesh.
void ForgetPathField();

// Replaces the level's navigation mesh with the one in the file (an unreadable file is reported and
// leaves no mesh, so enemies walk straight at the player).
void LoadLevelNavMesh(const std::string& path);

// The level's navigation mesh, built from vertex and corner lists (tests and tools); the corners of each
// triangle are indices into the vertices, clockwise with y up.
void BuildLevelNavMesh(const std::vector<Vector>& vertices, const std::vector<std::vector<int>>& triangles);

// The same from the text of a navigation file (a baked mesh not yet written, or read back).
void BuildLevelNavMeshFromText(const std::string& text);
// The triangles of the level's navigation mesh as it is built, each clockwise; empty when there is none.
std::vector<std::array<Vector, 3>> LevelNavMeshTriangles();

// The corners of the named-mesh table's polygon at the index, in its own units; none for an unknown index.
std::vector<Vector> ColliderMeshCorners(int colliderID);

class Collision;
// Turns the component's body into a polygon on the named mesh (no shape when the mesh is unknown).
void SetPolygonCollider(Collision& collision, const char* meshName);
