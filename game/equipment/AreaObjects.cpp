#include "game/equipment/AreaObjects.h"

#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

qTerrainObject* FindAreaObject(const char* key)
{
    // The terrain that holds the loaded area, as the hunter walks on it.
    const qTerrain* terrain = qTerrainPatch::terrain;
    if (!terrain)
        return nullptr;
    for (qTerrainObject* object = terrain->objects; object; object = object->next)
        if (object->FindPropertyLine(key))
            return object;
    return nullptr;
}
