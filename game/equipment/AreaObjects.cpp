#include "game/equipment/AreaObjects.h"

#include "props/qTerrainObject.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <cstdio>
#include <strings.h>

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
