#pragma once

// The game's helpers around the engine's records; the records themselves (MeshVertex,
// MeshPrimitive, ScreenVertex, RayHit, TerrainRayHit) and their constructors are the
// engine's.

#include "driver/VertexFormat.h"

//! Copies the whole 44-byte vertex.
inline void CopyMeshVertex(MeshVertex& destination, const MeshVertex& source)
{
    destination = source;
}
