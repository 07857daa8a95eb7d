/*
 * Finds the loaded area's terrain and the placed objects on it by their property lines, tests what
 * vehicle kind an object has, and puts a truck on its stop. The object lookup walks the list that
 * hangs from the terrain, so without a terrain it answers null.
 */
#include "game/equipment/AreaObjects.h"

#include "core/Matrix3.h"
#include "props/MarkerProps.h"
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
    // A line with only its key converts one word and is refused.
    if (std::sscanf(line, "%254s %254s", first, second) < 2)
        return false;
    return strcasecmp(second, kind) == 0;
}

void ParkAtTruckStop(qTerrainObject* truck, const TruckStopProp& stop)
{
    truck->SetPosition(stop.position[0], stop.position[1], stop.position[2]);
    // Without a placed object the truck is still moved but keeps its own rotation.
    if (!stop.object)
        return;
    Matrix3 rotation;
    stop.object->GetRotation(&rotation);
    truck->SetRotation(rotation);
}
