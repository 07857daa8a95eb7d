#include "game/equipment/AreaObjects.h"

#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

qTerrain* AreaTerrain()
{
    return qTerrainPatch::terrain;
}

qTerrainObject* FindAreaObject(const char* key)
{
    const qTerrain* terrain = AreaTerrain();
    if (!terrain)
        return nullptr;
    for (qTerrainObject* object = terrain->objects; object; object = object->next)
        if (object->FindPropertyLine(key))
            return object;
    return nullptr;
}
