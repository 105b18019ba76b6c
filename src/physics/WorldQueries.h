#pragma once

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

// Waypoints over the level's navigation mesh from start to goal, always ending with the goal;
// just the goal when either point is off the mesh, when no mesh is loaded, or when no route exists.
// The path array keeps its storage between calls.
void FindPathTo(const Vector& start, const Vector& goal, std::vector<Vector>& path);
std::vector<Vector> FindPathTo(const Vector& start, const Vector& goal);

// The level's navigation mesh, built from vertex and corner lists (tests and tools); the corners of each
// triangle are indices into the vertices, clockwise with y up.
void BuildLevelNavMesh(const std::vector<Vector>& vertices, const std::vector<std::vector<int>>& triangles);

class Collision;
// Turns the component's body into a polygon on the named mesh (no shape when the mesh is unknown).
void SetPolygonCollider(Collision& collision, const char* meshName);
