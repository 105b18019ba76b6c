/*
 * Keeps a fixed table of unit polygons and registers each one, by name and corners, with the
 * physics colliders. The lookups and the registration loop read the same array, so reordering its
 * entries changes both the index callers use and the registration order.
 */
#include "render/MeshLibrary.h"

#include <string>

#include "physics/PhysicsDebug.h"

namespace {

struct UnitPolygonEntry {
    const char* name;
    // Each coordinate lies between -0.5 and 0.5; the line has just two corners.
    std::vector<Vector> vertices;
};

// Three-decimal corners as the colliders were tuned with, not recomputed from sines.
const UnitPolygonEntry kUnitPolygons[kUnitPolygonCount] = {
    {"LineMesh", {{0.0f, -0.5f}, {0.0f, 0.5f}}},
    {"TriangleMesh", {{0.0f, 0.5f}, {0.433f, -0.25f}, {-0.433f, -0.25f}}},
    {"SquareMesh", {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}}},
    {"PentagonMesh", {{0.0f, 0.5f}, {0.476f, 0.155f}, {0.294f, -0.405f}, {-0.294f, -0.405f}, {-0.476f, 0.155f}}},
    {"HexagonMesh",
     {{0.5f, 0.0f}, {0.25f, -0.433f}, {-0.25f, -0.433f}, {-0.5f, 0.0f}, {-0.25f, 0.433f}, {0.25f, 0.433f}}},
    {"HeptagonMesh",
     {{0.0f, 0.5f},
      {0.391f, 0.312f},
      {0.487f, -0.111f},
      {0.217f, -0.45f},
      {-0.217f, -0.45f},
      {-0.487f, -0.111f},
      {-0.391f, 0.312f}}},
    {"OctogonMesh",
     {{0.462f, 0.191f},
      {0.462f, -0.191f},
      {0.191f, -0.462f},
      {-0.191f, -0.462f},
      {-0.462f, -0.191f},
      {-0.462f, 0.191f},
      {-0.191f, 0.462f},
      {0.191f, 0.462f}}},
};

}  // namespace

const char* UnitPolygonName(int index)
{
    // Index -1 or 7 fails the range test before the array is read and yields an empty string, not
    // null.
    return index >= 0 && index < kUnitPolygonCount ? kUnitPolygons[index].name : "";
}

const std::vector<Vector>& UnitPolygon(int index)
{
    // Static because a reference to it is returned; an ordinary local would dangle.
    static const std::vector<Vector> none;
    return index >= 0 && index < kUnitPolygonCount ? kUnitPolygons[index].vertices : none;
}

void BuildMeshLibrary()
{
    // The table derives normals, centre and bounding radius from the corners itself.
    for (const UnitPolygonEntry& polygon : kUnitPolygons)
        RegisterColliderPolygon(polygon.name, polygon.vertices);
}
