// What the game's collision asks of the terrain: the tile material and the two triangles of
// a cell, and the placed objects that may reach a point.
#include "terrain/qTerrain.h"

#if defined(TESK_BUILD_GAME)

#include "core/Matrix4.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrainDB.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>

qMaterial* qTerrain::GetTileAt(int32_t column, int32_t row) const
{
    const int32_t tile = GetTile(column, row);
    if (tile < 0 || tile >= tileCount || static_cast<size_t>(tile) >= tileMaterials.size())
        return nullptr;
    return tileMaterials[tile];
}

bool qTerrain::GetCellTriangles(int32_t column, int32_t row, Vector3 first[3], Vector3 second[3]) const
{
    if (column < 0 || row < 0)
        return false;
    const qTerrainPatch* patch = PatchAt(column / qTerrainPatch::kCells, row / qTerrainPatch::kCells);
    if (patch == nullptr)
        return false;
    patch->GetCellTriangles(column % qTerrainPatch::kCells, row % qTerrainPatch::kCells, first, second);
    return true;
}

namespace
{
//! Whether the object's model, in the object's own space, comes within radius (world units)
//! of the world point: its bounding sphere first, then its box.
bool ObjectReaches(const qTerrainObject& object, const Vector3& point, float radius)
{
    const qTerrainDB* record = object.GetEntry();
    const qMesh* mesh = record != nullptr ? record->GetMesh() : nullptr;
    if (mesh == nullptr || object.instance == nullptr)
        return false;
    const AreaInstance& instance = *object.instance;
    const float scale = std::fabs(instance.scale);
    const float reach = radius + mesh->GetRadius() * scale;
    const Vector3 position(instance.x, instance.y, instance.z);
    const Vector3 offset = point - position;
    if (reach * reach < Dot(offset, offset))
        return false;

    Matrix4 inverse;
    object.UpdateTransform(&inverse);
    if (!InvertMatrix4(inverse))
        return false;
    const Vector3 local = TransformPoint(point, inverse);
    // The radius is a world length: in the object's space it is divided by the scale, or a
    // small object would be missed by a mover right beside it.
    const float half = radius / scale;
    BoundingBox box;
    mesh->GetBounds(&box);
    for (int axis = 0; axis < 3; ++axis)
        if (local[axis] + half < box.min[axis] || local[axis] - half > box.max[axis])
            return false;
    return true;
}
} // namespace

void qTerrain::GetObjectsNear(const Vector3& point, float radius, qList<qTerrainObject>* out) const
{
    if (out == nullptr || patches == nullptr || !(cellSize > 0.0f) || !(radius >= 0.0f))
        return;
    int32_t column, row;
    WorldToGrid(point.x, point.z, &column, &row);
    const int32_t patchColumn = column / qTerrainPatch::kCells;
    const int32_t patchRow = row / qTerrainPatch::kCells;
    // A reach past the whole grid covers the whole grid.
    const double patches = radius / (static_cast<double>(cellSize) * qTerrainPatch::kCells);
    const int32_t gridSpan = std::max(patchesX, patchesZ);
    const int32_t reach = patches < gridSpan ? static_cast<int32_t>(patches) + 1 : gridSpan;

    const int64_t firstColumn = std::max<int64_t>(int64_t{patchColumn} - reach, 0);
    const int64_t lastColumn = std::min<int64_t>(int64_t{patchColumn} + reach, patchesX - 1);
    const int64_t firstRow = std::max<int64_t>(int64_t{patchRow} - reach, 0);
    const int64_t lastRow = std::min<int64_t>(int64_t{patchRow} + reach, patchesZ - 1);
    for (int64_t c = firstColumn; c <= lastColumn; ++c)
        for (int64_t r = firstRow; r <= lastRow; ++r)
        {
            const qTerrainPatch& patch = *PatchAt(static_cast<int32_t>(c), static_cast<int32_t>(r));
            int32_t seen = 0;
            for (int32_t slot = 0; slot < patch.objectCapacity && seen < patch.objectCount; ++slot)
            {
                qTerrainObject* object = patch.objects[slot];
                if (object == nullptr)
                    continue;
                ++seen;
                if (out->Find(object) == nullptr && ObjectReaches(*object, point, radius))
                    out->AddHead(object);
            }
        }
}

#endif
