// Placing a new object through the document and removing a placed one.
#include "terrain/qTerrain.h"

#include "core/Quaternion.h"
#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/TerrainFrameShared.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <limits>

qTerrainObject* qTerrain::PlaceObject(int32_t index, const Vector3& position, const Matrix3& rotation, float scale)
{
    // The document stores the entry index in 16 bits.
    if (areaFile == nullptr || index < 0 || index > std::numeric_limits<int16_t>::max())
        return nullptr;
    Quaternion q;
    MatrixToQuaternion(q, rotation);
    AreaInstance* instance = areaFile->AddInstance(static_cast<int16_t>(index), position.x, position.y, position.z, q.x,
                                                   q.y, q.z, q.w, scale);
    if (instance == nullptr)
        return nullptr;
    qTerrainObject* object = CreateObject(instance);
    if (object == nullptr)
        areaFile->RemoveInstance(instance);
    return object;
}

void qTerrain::RemoveObject(qTerrainObject* object)
{
    if (object == nullptr)
        return;
    AreaInstance* instance = object->instance;
    if (instance != nullptr && patches != nullptr)
    {
        // The square BinObject filled around the object's position.
        int32_t column, row;
        WorldToGrid(instance->x, instance->z, &column, &row);
        const int32_t patchColumn = column / terrain_frame::kPatchCells;
        const int32_t patchRow = row / terrain_frame::kPatchCells;
        const int32_t reach = GetObjectRadius(object, nullptr);
        const int32_t lastRow = std::min<int64_t>(int64_t{patchRow} + reach, patchesZ - 1);
        const int32_t lastColumn = std::min<int64_t>(int64_t{patchColumn} + reach, patchesX - 1);
        for (int32_t r = std::max<int64_t>(int64_t{patchRow} - reach, 0); r <= lastRow; ++r)
            for (int32_t c = std::max<int64_t>(int64_t{patchColumn} - reach, 0); c <= lastColumn; ++c)
                PatchAt(c, r)->RemoveObj(object);
    }

    for (int32_t i = 0; i < visibleObjectCount; ++i)
        if (visibleObjects[i] == object)
            visibleObjects[i] = nullptr;
    object->visible = 0;

    // The update walk must not be left holding the object's node.
    while (updateCursor != nullptr && updateCursor->item == object)
        updateCursor = updateCursor->next;

    if (object->prev != nullptr)
        object->prev->next = object->next;
    else if (objects == object)
        objects = object->next;
    if (object->next != nullptr)
        object->next->prev = object->prev;
    object->next = object->prev = nullptr;

    if (objectHooks.destroy != nullptr)
        objectHooks.destroy(object);
    if (instance != nullptr && areaFile != nullptr)
        areaFile->RemoveInstance(instance);
}
