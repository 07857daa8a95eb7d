#pragma once

#include "driver/VertexFormat.h"

#include <cstddef>

//! The 32-byte vertex of the terrain patches and of the detail objects.
struct TerrainVertex
{
    float position[3] = {0, 0, 0};
    ARGB color = 0xFFFFFFFF;
    float uv0[2] = {0, 0}; //!< tile texture
    float uv1[2] = {0, 0}; //!< lightmap
};
static_assert(sizeof(TerrainVertex) == 32);
static_assert(offsetof(TerrainVertex, color) == 12 && offsetof(TerrainVertex, uv0) == 16 &&
              offsetof(TerrainVertex, uv1) == 24);

//! The layout of TerrainVertex as the driver is told it.
constexpr VertexFormat TerrainVertexFormat()
{
    VertexFormat f;
    f.offsets[VertexFormat::kPosition] = 0;
    f.offsets[VertexFormat::kDiffuse] = 12;
    f.offsets[VertexFormat::kTexCoord0] = 16;
    f.offsets[VertexFormat::kTexCoord0 + 1] = 24;
    f.stride = sizeof(TerrainVertex);
    return f;
}
