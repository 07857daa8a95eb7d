#pragma once

// The vertex and index arrays every patch draws from, built by the first Init after the
// last patch went away.

#include "driver/VertexFormat.h"
#include "driver/qMaterial.h"
#include "render/PrimitiveLock.h"
#include "terrain/TerrainVertex.h"

#include <cstdint>

namespace patch_shared
{
constexpr int kSamples = 17;
constexpr int kGridVertices = kSamples * kSamples;
constexpr int kPatchIndices = 16 * 16 * 6;
constexpr int kGridLineIndices = 16 * 16 * 4;
#if defined(TESK_BUILD_GAME)
constexpr int kWaterSide = 3; //!< water vertices along a side, every eighth sample
#else
constexpr int kWaterSide = 5; //!< water vertices along a side, every fourth sample
#endif
constexpr int kWaterVertices = kWaterSide * kWaterSide;
constexpr int kWaterIndices = (kWaterSide - 1) * (kWaterSide - 1) * 6;

struct Arrays
{
    bool built = false;
    float cellSize = 0.0f; //!< the cell size the grid positions were built for
    TerrainVertex grid[kGridVertices];
    TerrainVertex scratch[kGridVertices];
    MeshVertex water[kWaterVertices];
    uint16_t patchIndices[kPatchIndices];
    uint16_t waterIndices[kWaterIndices];
    uint16_t gridLines[kGridLineIndices];
    //! Carries a cell's tile material to the traces' surface filters.
    RenderPrimitive* scratchPrimitive = nullptr;
    //! What the wireframe is drawn with.
    qMaterial lineMaterial;
};

//! The arrays, built for this cell size when they are not.
Arrays& Get(float cellSize);
//! Releases the scratch primitive and marks the arrays for rebuilding.
void Reset();
} // namespace patch_shared
