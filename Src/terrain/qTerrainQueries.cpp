// Questions about the ground under a point and the samples of the grid: heights, tiles,
// water levels, normals and the floor below a point.
#include "terrain/qTerrain.h"

#include "terrain/AreaFile.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kCells = qTerrainPatch::kCells;
} // namespace

int32_t qTerrain::GetHeight(int32_t column, int32_t row) const
{
    if (!InsideMap(column, row) || heightMap == nullptr)
        return -1;
    // A sample takes three bytes and the first one is read. With a width of 257, column 5 of row 2
    // starts at (2 * 257 + 5) * 3 = 1557.
    return heightMap[(static_cast<size_t>(row) * width + column) * 3];
}

void qTerrain::SetHeight(int32_t column, int32_t row, uint8_t value)
{
    if (!InsideMap(column, row) || heightMap == nullptr)
        return;
    uint8_t* sample = &heightMap[(static_cast<size_t>(row) * width + column) * 3];
    // All three bytes are kept equal. Only the map changes here; unlike SetTile, no patch is
    // rebuilt.
    sample[0] = sample[1] = sample[2] = value;
}

int32_t qTerrain::GetTile(int32_t column, int32_t row) const
{
    if (!InsideMap(column, row) || colorMap == nullptr)
        return -1;
    // The signed cast makes a stored 0xFFFF read as -1, the same answer as off the map, so callers
    // test for tile >= 0.
    return static_cast<int16_t>(colorMap[static_cast<size_t>(row) * width + column]);
}

void qTerrain::SetTile(int32_t column, int32_t row, uint16_t tile)
{
    if (!InsideMap(column, row) || colorMap == nullptr)
        return;
    colorMap[static_cast<size_t>(row) * width + column] = tile;
    // The map is written first, because the patch has to rebuild from the new tile. Where PatchAt
    // gives no patch, the map still keeps the tile.
    if (qTerrainPatch* patch = PatchAt(column / kCells, row / kCells))
        patch->RebuildTiles();
}

void qTerrain::SetWaterLevel(int32_t column, int32_t row, uint8_t level)
{
    // Cells past the last whole patch have no level of their own, as GetWaterLevel reads it.
    if (GetWaterLevel(column, row) < 0)
        return;
    // One level serves a whole patch. If a patch had 16 cells a side and the map were 64 wide,
    // column 35, row 20 would use entry 1 * 4 + 2 = 6.
    waterMap[(row / kCells) * (width / kCells) + column / kCells] = level;
}

Vector3 qTerrain::GetNormal(int32_t column, int32_t row) const
{
    if (heightMap == nullptr || width < 1 || height < 1)
        return Vector3(0.0f, 1.0f, 0.0f);
    // Off the map the nearest sample answers, so nothing is read outside the maps.
    const int32_t c = std::clamp(column, 0, width - 1);
    const int32_t r = std::clamp(row, 0, height - 1);
    auto h = [this](int32_t sc, int32_t sr)
    { return SampleHeight(std::clamp(sc, 0, width - 1), std::clamp(sr, 0, height - 1)); };

    float dx, dz;
    // Inside the map the difference spans two cells. At an edge only one cell is available, so it
    // is doubled to the same scale: heights 3 and 1 at columns 0 and 1 give dx = 4.
    if (c == 0)
        dx = 2.0f * (h(c, r) - h(c + 1, r));
    else if (c == width - 1)
        dx = 2.0f * (h(c - 1, r) - h(c, r));
    else
        dx = h(c - 1, r) - h(c + 1, r);
    // The signs are opposite to dx because z falls as the row number grows.
    if (r == 0)
        dz = 2.0f * (h(c, r + 1) - h(c, r));
    else if (r == height - 1)
        dz = 2.0f * (h(c, r) - h(c, r - 1));
    else
        dz = h(c, r + 1) - h(c, r - 1);

    // The y part matches the two-cell span. With cellSize 2, dx 4 and dz 0 this is (4, 4, 0),
    // which becomes about (0.71, 0.71, 0).
    const Vector3 normal(dx, 2.0f * cellSize, dz);
    const float length = Length(normal);
    return length > 0.0f ? normal * (1.0f / length) : Vector3(0.0f, 1.0f, 0.0f);
}

float qTerrain::GetHeightAt(const Vector3& point, TerrainRayHit* hit) const
{
    if (heightMap == nullptr || width < 1 || height < 1)
        return kNoHit;
    int32_t column, row;
    WorldToGrid(point.x, point.z, &column, &row);
    // The clamped copies choose the cell to interpolate; column and row stay as they were for the
    // tile lookup and the hit.
    int32_t c = std::max(column, 0);
    int32_t r = std::max(row, 0);
    if (c + 1 >= width)
        c = width - 2;
    if (r + 1 >= height)
        r = height - 2;

    Vector3 corner;
    GridToWorld(c, r, &corner);
    // The fractions are not clamped, so a point off the map continues the slope of the edge cell:
    // fx = -1 weighs the near column by 2 and the far one by -1.
    const float fx = (point.x - corner.x) / cellSize;
    const float fz = (corner.z - point.z) / cellSize;
    // A map one sample wide repeats that sample.
    auto h = [this](int32_t sc, int32_t sr)
    { return SampleHeight(std::clamp(sc, 0, width - 1), std::clamp(sr, 0, height - 1)); };
    // Bilinear weights that add up to 1: fx 0.25 and fz 0.5 give 0.375, 0.125, 0.375 and 0.125.
    const float result = (1.0f - fx) * (1.0f - fz) * h(c, r) + fx * (1.0f - fz) * h(c + 1, r) +
                         (1.0f - fx) * fz * h(c, r + 1) + fx * fz * h(c + 1, r + 1);

    if (hit != nullptr)
    {
        hit->point = Vector3(point.x, result, point.z);
        // Signed: negative when the point lies below the ground.
        hit->distance = point.y - result;
        hit->normal = Vector3();
        // Off the map there is no cell, so no tile material either.
        hit->material = nullptr;
        const int32_t tile = GetTile(column, row);
        if (tile >= 0 && tile < tileCount && static_cast<size_t>(tile) < tileMaterials.size())
            hit->material = tileMaterials[tile];
        hit->column = column;
        hit->row = row;
    }
    return result;
}

float qTerrain::GetWaterHeight(const Vector3& point) const
{
    int32_t column, row;
    WorldToGrid(point.x, point.z, &column, &row);
    return GetWaterSurface(std::max(column, 0), std::max(row, 0)) + GetWaveOffset(point);
}

float qTerrain::GetFloorHeight(const Vector3& point, TerrainRayHit* hit, RayFilter filter)
{
    // Started slightly higher so that a surface exactly at the point's height still lies below the
    // start.
    const Vector3 start(point.x, point.y + 0.01f, point.z);
    TerrainRayHit groundHit, objectHit;
    float groundY = TraceGround(start, &groundHit, filter);
    float objectY = TraceObjects(start, &objectHit, filter);

    // The ground does not count under a blended tile (water, glass) or above the point.
    const qMaterial* material = groundHit.material;
    if (groundY != kNoHit && material != nullptr && (material->srcBlend != 2 || material->dstBlend != 1))
        groundY = kNoHit;
    if (groundY != kNoHit && groundY > point.y)
        groundY = kNoHit;
    if (groundY == kNoHit && objectY == kNoHit)
        return kNoHit;
    // A missing surface is moved to the far bottom, so that the comparison of depths below picks
    // the other one.
    if (groundY == kNoHit)
        groundY = -kNoHit;
    const bool objectMissing = objectY == kNoHit;
    if (objectMissing)
        objectY = -kNoHit;

    // The smaller drop wins, and a tie goes to the ground. From 10.01, an object at 8 (drop 2.01)
    // beats ground at 6 (drop 4.01).
    if (objectMissing || !(start.y - objectY < start.y - groundY))
    {
        if (hit != nullptr)
            *hit = groundHit;
        return groundY;
    }
    if (hit != nullptr)
        *hit = objectHit;
    return objectY;
}
