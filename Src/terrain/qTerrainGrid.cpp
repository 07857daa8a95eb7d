// Conversions between world points and grid samples, and the water levels of the grid.
#include "terrain/qTerrain.h"

#include "terrain/qTerrainPatch.h"

#include <cmath>

namespace
{
// Truncation towards zero that stays defined for points far off the map (or not a number).
int32_t TruncToGrid(double value)
{
    if (!(value > -1.0e9))
        return INT32_MIN / 2;
    if (value > 1.0e9)
        return INT32_MAX / 2;
    return static_cast<int32_t>(value);
}
} // namespace

void qTerrain::WorldToGrid(float x, float z, int32_t* column, int32_t* row) const
{
    const double size = cellSize;
    *column = TruncToGrid((width * size * 0.5 + x) / size);
    *row = height - 1 - TruncToGrid((size * height * 0.5 + z) / size);
}

void qTerrain::GridToWorld(int32_t column, int32_t row, Vector3* out) const
{
    out->x = column * cellSize - cellSize * width * 0.5f;
    out->z = cellSize * height * 0.5f - row * cellSize;
    out->y = InsideMap(column, row) && heightMap != nullptr ? SampleHeight(column, row) : 0.0f;
}

int32_t qTerrain::GetWaterLevel(int32_t column, int32_t row) const
{
    if (!InsideMap(column, row) || waterMap == nullptr)
        return -1;
    const int32_t patchColumn = column / qTerrainPatch::kCells;
    const int32_t patchRow = row / qTerrainPatch::kCells;
    const int32_t rowLength = width / qTerrainPatch::kCells;
    // Samples beyond the last whole patch have no water entry of their own.
    if (patchColumn >= rowLength || patchRow >= height / qTerrainPatch::kCells)
        return -1;
    return waterMap[patchRow * rowLength + patchColumn];
}

float qTerrain::GetWaterSurface(int32_t column, int32_t row) const
{
    return GetWaterLevel(column, row) * HeightScale();
}

float qTerrain::GetWaveOffset(const Vector3& point) const
{
#if defined(TESK_BUILD_GAME)
    return 0.0f;
#else
    return waveAmplitude *
           std::sin(waveFrequency * (wavePhase + (point.x + 10.0f) * 320.0f + (point.z + 10.0f) * 80.0f));
#endif
}

bool CircleOverlapsBox(const BoundingBox& box, float x, float z, float radius)
{
    const float nearX = std::fmax(box.min.x, std::fmin(x, box.max.x));
    const float nearZ = std::fmax(box.min.z, std::fmin(z, box.max.z));
    if (nearX == x && nearZ == z)
        return true;
    const float dx = x - nearX;
    const float dz = z - nearZ;
    return dx * dx + dz * dz < radius * radius;
}
