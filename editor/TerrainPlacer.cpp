/*
 * Answers questions about ground, water and grid corners from one terrain and puts objects on it.
 * Place keeps its object in last, which SetLastRotation and SetLastScale then change, so they have
 * to follow the Place they are meant for.
 */
#include "TerrainPlacer.h"

#include "props/qTerrainObject.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrain.h"

float TerrainPlacer::GroundHeight(float x, float z)
{
    return terrain.TraceGround(Vector3(x, 0.0f, z), nullptr, nullptr);
}

float TerrainPlacer::WaterHeight(float x, float z)
{
    return terrain.GetWaterHeight(Vector3(x, 0.0f, z));
}

void TerrainPlacer::CellCorner(int32_t column, int32_t row, float* x, float* z)
{
    Vector3 corner;
    terrain.GridToWorld(column, row, &corner);
    *x = corner.x;
    *z = corner.z;
}

bool TerrainPlacer::Place(int32_t type, const Vector3& point)
{
    // A failed placement sets last to null, so later rotation or scale calls don't touch the
    // object before it.
    last = terrain.PlaceObject(type, point, IdentityMatrix3, 1.0f);
    return last != nullptr;
}

void TerrainPlacer::SetLastRotation(const Matrix3& rotation)
{
    if (last)
        last->SetRotation(rotation);
}

void TerrainPlacer::SetLastScale(float scale)
{
    if (last && last->instance)
        last->instance->scale = scale;
}
