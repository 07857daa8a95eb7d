/*
 * These functions read the surroundings through the globals gGameApp, gHuntSession and
 * qTerrainPatch::terrain and keep no state of their own. Camera, hunter and terrain may each be
 * absent, and the answer is then zeros, null or false. CameraPosition falls back on HunterPlace,
 * while the patch search and the ground and water tests start from CreatureTerrain.
 */
#include "game/hunt/CreatureWorld.h"

#include "driver/qDevice.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"
#include "props/MarkerProps.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/TerrainRayHit.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <cmath>

Vector3 CameraPosition()
{
    qCamera* camera = gGameApp && gGameApp->device ? gGameApp->device->GetCamera() : nullptr;
    // Elements 12 to 14 of a world matrix are its translation row.
    if (camera)
        return Vector3{camera->world[12], camera->world[13], camera->world[14]};
    Vector3 hunter;
    Matrix3 unused;
    // The result can be ignored: without a hunter HunterPlace writes zeros, so the origin is
    // returned.
    HunterPlace(&hunter, &unused);
    return hunter;
}

qTerrain* CreatureTerrain()
{
    return qTerrainPatch::terrain;
}

Vector3 AreaHalfExtent(const qTerrain* terrain)
{
    if (!terrain)
        return {};
    // Example: 256 cells of 8 units give a half extent of 1024.
    return Vector3{terrain->cellSize * static_cast<float>(terrain->width) * 0.5f, 0.0f,
                   terrain->cellSize * static_cast<float>(terrain->height) * 0.5f};
}

bool HunterPlace(Vector3* position, Matrix3* orientation)
{
    const Hunter* hunter = gHuntSession ? gHuntSession->hunter : nullptr;
    if (!hunter)
    {
        *position = Vector3{};
        *orientation = Matrix3{};
        return false;
    }
    *position = Vector3{hunter->world[12], hunter->world[13], hunter->world[14]};
    // Each row of the world matrix is one axis. Dividing by its length takes any scale out, and an
    // axis of length zero stays zero instead of being divided by it.
    for (int row = 0; row < 3; ++row)
    {
        Vector3 axis{hunter->world[row * 4], hunter->world[row * 4 + 1], hunter->world[row * 4 + 2]};
        const float length = Length(axis);
        if (length > 0.0f)
            axis *= 1.0f / length;
        orientation->at(row, 0) = axis.x;
        orientation->at(row, 1) = axis.y;
        orientation->at(row, 2) = axis.z;
    }
    return true;
}

bool HunterCrouched()
{
    return gHuntSession && gHuntSession->hunter && gHuntSession->hunter->crouched;
}

Vector3 WaypointPoint(const WaypointProp* waypoint)
{
    return Vector3{waypoint->position[0], waypoint->position[1], waypoint->position[2]};
}

qTerrainObject* NearestPatchObject(const Vector3& point, float range2)
{
    qTerrain* terrain = CreatureTerrain();
    if (!terrain)
        return nullptr;
    int32_t column = 0, row = 0;
    terrain->WorldToGrid(point.x, point.z, &column, &row);
    // A patch spans 16 cells, so column 37 lies in patch 2. Division truncates towards zero and
    // column -5 would also give patch 0, which is why the signs are tested as well.
    const qTerrainPatch* patch = terrain->PatchAt(column / 16, row / 16);
    if (!patch || column < 0 || row < 0)
        return nullptr;
    for (int32_t slot = 0; slot < qTerrainPatch::kMaxObjects; ++slot)
    {
        qTerrainObject* object = patch->objects[slot];
        if (!object || !object->instance)
            continue;
        const Vector3 offset =
            Vector3{object->instance->x, object->instance->y, object->instance->z} - point;
        // Squares are compared, so no root is taken. An object exactly at the range does not
        // count.
        if (Dot(offset, offset) < range2)
            return object;
    }
    return nullptr;
}

bool GroundHeightAt(const Vector3& point, float* height)
{
    qTerrain* terrain = CreatureTerrain();
    if (!terrain)
        return false;
    TerrainRayHit hit;
    // The trace starts at y 2000 whatever the point's own height, so a point below the ground
    // finds it too.
    const float ground = terrain->TraceGround(Vector3{point.x, 2000.0f, point.z}, &hit, nullptr);
    if (ground == kNoHit)
        return false;
    *height = ground;
    return true;
}

bool WaterBlocks(const Vector3& point, Vector3* normal, void*)
{
    qTerrain* terrain = CreatureTerrain();
    if (!terrain)
        return false;
    TerrainRayHit hit;
    const float ground = terrain->TraceGround(Vector3{point.x, 2000.0f, point.z}, &hit, nullptr);
    // Water level with the ground does not block. The normal is written only when the result is
    // true.
    if (ground == kNoHit || !(terrain->GetWaterHeight(point) > ground))
        return false;
    *normal = hit.normal;
    return true;
}
