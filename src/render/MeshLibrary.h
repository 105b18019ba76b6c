#pragma once

// Registers the seven unit polygons (line to octagon) in the physics mesh table.
void BuildMeshLibrary();
