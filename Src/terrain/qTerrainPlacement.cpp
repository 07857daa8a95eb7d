// Placing an area instance on the terrain as an object binned into its patches.
#include "terrain/qTerrain.h"

#include "props/qTerrainObject.h"
#include "terrain/AreaInstance.h"
#include "terrain/qTerrainPatch.h"

qTerrainObject* qTerrain::CreateObject(AreaInstance* instance)
{
    const float halfX = cellSize * width * 0.5f;
    const float halfZ = cellSize * height * 0.5f;
    // Written so that a position that is not a number is refused as well.
    if (!(instance->x >= -halfX && instance->x < halfX && instance->z >= -halfZ && instance->z < halfZ))
        return nullptr;
    if (instance->entry < 0 || instance->entry >= libraryCount || objectHooks.create == nullptr ||
        objectHooks.destroy == nullptr)
        return nullptr;

    qTerrainObject* object = objectHooks.create(this, instance);
    if (object == nullptr)
        return nullptr;
    object->prev = nullptr;
    object->next = objects;
    if (objects != nullptr)
        objects->prev = object;
    objects = object;

    if (BinObject(object))
        return object;

    const PatchSpan span = PatchesAround(object, nullptr);
    for (int32_t r = span.firstRow; r <= span.lastRow; ++r)
        for (int32_t c = span.firstColumn; c <= span.lastColumn; ++c)
            PatchAt(c, r)->RemoveObj(object);
    objects = object->next;
    if (objects != nullptr)
        objects->prev = nullptr;
    objectHooks.destroy(object);
    return nullptr;
}
