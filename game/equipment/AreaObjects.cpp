#include "game/equipment/AreaObjects.h"

#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <cstdio>
#include <strings.h>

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

bool IsVehicleOfKind(const qTerrainObject* object, const char* kind)
{
    const char* line = object->FindPropertyLine("VEHICLES");
    if (!line)
        return false;
    char first[kPropertyLineSize] = {}, second[kPropertyLineSize] = {};
    if (std::sscanf(line, "%254s %254s", first, second) < 2)
        return false;
    return strcasecmp(second, kind) == 0;
}
