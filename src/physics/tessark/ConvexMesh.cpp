/*
 * Builds convex polygons from vertex lists and keeps the named ones in a single table addressed by
 * index. TransformMesh is the common path: it places the vertices, then derives edge normals,
 * centre and bounding radius from them, and RegisterMesh runs it with the identity matrix. Point
 * tests rely on those normals matching the vertices one to one.
 */
#include "ConvexMesh.h"

#include <cmath>
#include <map>

namespace Tessark {

namespace {

struct MeshTable {
    std::vector<ConvexMesh> meshes;
    std::vector<std::string> names;
    std::map<std::string, int> indexOfName;
};

MeshTable& Store()
{
    // Built on the first call, so the table is ready even for a registration made during static
    // initialisation.
    static MeshTable store;
    return store;
}

// Centre and bounding radius are derived from the vertices alone.
void ComputeCenterAndRadius(ConvexMesh& mesh)
{
    Vector sum;
    for (const Vector& v : mesh.vertices)
        sum += v;
    const size_t n = mesh.vertices.size();
    // The mean of the corners, not the centroid of the area. Corners (0,0), (0,2), (2,2), (2,0)
    // give centre (1,1) and a squared radius of 2.
    mesh.center = n ? sum / static_cast<float>(n) : Vector();
    float largest = 0.0f;
    for (const Vector& v : mesh.vertices) {
        const float dx = v.x - mesh.center.x;
        const float dy = v.y - mesh.center.y;
        const float d2 = dx * dx + dy * dy;
        if (d2 > largest)
            largest = d2;
    }
    mesh.radiusSquared = largest;
}

Vector TransformVertex(const Matrix3& m, const Vector& v)
{
    // The translation column is added whatever the vertex's third component holds, so each vertex
    // is treated as a point.
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2], m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2],
            m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2]};
}

}  // namespace

void TransformMesh(ConvexMesh& destination, const std::vector<Vector>& source, const Matrix3& matrix)
{
    // The source must not be the destination's own vertex list, as it would be emptied here before
    // being read.
    destination.vertices.clear();
    for (const Vector& v : source)
        destination.vertices.push_back(TransformVertex(matrix, v));
    // Taken afresh from the placed edges, so normals stay perpendicular and of unit length under
    // uneven scaling.
    ComputeNormals(destination);
    ComputeCenterAndRadius(destination);
}

void TransformMesh(ConvexMesh& destination, const ConvexMesh& source, const Matrix3& matrix)
{
    TransformMesh(destination, source.vertices, matrix);
}

void TranslateMesh(ConvexMesh& mesh, const Vector& d)
{
    // Moving changes neither edge directions nor distances from the centre, so normals and radius
    // stay valid.
    for (Vector& v : mesh.vertices)
        v += d;
    mesh.center += d;
}

void ComputeNormals(ConvexMesh& mesh)
{
    const size_t n = mesh.vertices.size();
    mesh.normals.clear();
    for (size_t i = 0; i < n; ++i) {
        const Vector e = mesh.vertices[i + 1 == n ? 0 : i + 1] - mesh.vertices[i];
        const float length = std::sqrt(e.x * e.x + e.y * e.y);
        // Points outward for clockwise corners with y up: the edge (0,0) to (0,1) gives (-1,0). A
        // zero-length edge gets an empty normal, which keeps the indices aligned.
        mesh.normals.push_back(length != 0.0f ? Vector(-e.y / length, e.x / length, 0.0f) : Vector());
    }
}

bool ContainsPoint(const ConvexMesh& mesh, const Vector& p)
{
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vector& n = mesh.normals[i];
        const Vector& v = mesh.vertices[i];
        // Negative means the point lies beyond this edge's line. A point exactly on the edge
        // counts as inside, and a mesh without vertices contains every point.
        if (n.x * (v.x - p.x) + n.y * (v.y - p.y) < 0.0f)
            return false;
    }
    return true;
}

int RegisterMesh(const std::string& name, const std::vector<Vector>& vertices)
{
    MeshTable& store = Store();
    const int index = static_cast<int>(store.meshes.size());
    store.meshes.emplace_back();
    TransformMesh(store.meshes.back(), vertices, Matrix3::Identity());
    // A reused name now finds the new mesh, while the earlier one stays reachable by its index.
    store.indexOfName[name] = index;
    store.names.push_back(name);
    return index;
}

int FindMesh(const std::string& name)
{
    const MeshTable& store = Store();
    const auto found = store.indexOfName.find(name);
    return found == store.indexOfName.end() ? -1 : found->second;
}

std::string MeshName(int index)
{
    const MeshTable& store = Store();
    if (index < 0 || index >= static_cast<int>(store.names.size()))
        return std::string();
    return store.names[index];
}

int MeshCount() { return static_cast<int>(Store().meshes.size()); }

const ConvexMesh* MeshAt(int index)
{
    const MeshTable& store = Store();
    if (index < 0 || index >= static_cast<int>(store.meshes.size()))
        return nullptr;
    // Points into the vector's storage, so it holds only until the next registration or clear.
    return &store.meshes[index];
}

namespace {
std::uint64_t clears = 0;
}

std::uint64_t MeshTableClears() { return clears; }

void ClearMeshTable()
{
    // Indices start again from 0 after a clear, so an old index may come to mean another mesh; a
    // changed count reveals that.
    ++clears;
    MeshTable& store = Store();
    store.meshes.clear();
    store.names.clear();
    store.indexOfName.clear();
}

}  // namespace Tessark
