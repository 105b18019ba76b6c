#include "render/MeshLibrary.h"

// No polygons are registered until the renderer's mesh library exists.
void BuildMeshLibrary() {}
