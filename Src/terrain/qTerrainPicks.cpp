// Picks: the nearest hit of a ray, or of the camera's ray under a pixel, with what the
// last visible set holds (its patches and its objects).
#include "terrain/qTerrain.h"

#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/TerrainFrameShared.h"
#include "terrain/qTerrainPatch.h"

namespace
{
//! The ray with a unit direction, so that terrain and object distances are both lengths.
RayHit UnitRay(const RayHit& ray)
{
    RayHit unit;
    unit.origin = ray.origin;
    const float length = Length(ray.direction);
    // A zero direction is kept as it is, since dividing by its length would give no usable
    // numbers. Otherwise (0, -4, 0), of length 4, becomes (0, -1, 0).
    unit.direction = length > 0.0f ? ray.direction * (1.0f / length) : ray.direction;
    // The caller's own distance is dropped, so it does not limit how far a pick reaches.
    unit.distance = kNoHit;
    return unit;
}
} // namespace

void qTerrain::PickTerrainRay(const RayHit& ray, TerrainRayHit* out, RayFilter filter)
{
    *out = TerrainRayHit::Cleared();
    out->distance = kNoHit;
    const RayHit unit = UnitRay(ray);
    for (int32_t i = 0; i < visiblePatchCount; ++i)
    {
        TerrainRayHit hit;
        if (!visiblePatches[i]->TraceRay(&unit, &hit, filter))
            continue;
        const float distance = Length(hit.point - unit.origin);
        // Negated so that a distance that is not a number is skipped too. On a tie the earlier
        // patch stays.
        if (!(distance < out->distance))
            continue;
        out->point = hit.point;
        out->distance = distance;
        out->material = hit.material;
        out->normal = hit.normal;
        out->column = hit.column;
        out->row = hit.row;
    }
}

void qTerrain::PickObjectRay(const RayHit& ray, TerrainRayHit* out, const qTerrainObject* excluded, RayFilter filter)
{
    *out = TerrainRayHit::Cleared();
    const RayHit unit = UnitRay(ray);
    RayHit best;
    best.distance = kNoHit;
    for (int32_t i = 0; i < visibleObjectCount; ++i)
    {
        qTerrainObject* object = visibleObjects[i];
        // A null excluded shuts nothing out, because null entries are skipped already.
        if (object == nullptr || (object->hidden && !showHidden) || object == excluded)
            continue;
        qVisual* part = terrain_frame::PlacedVisual(object);
        if (part == nullptr)
            continue;
        // Each object gets a fresh copy of the ray, so what one test writes into it cannot carry
        // over to the next.
        RayHit test = unit;
        if (!part->RayIntersect(&test, filter) || !(test.distance < best.distance))
            continue;
        best = test;
        out->material = static_cast<qMaterial*>(test.hitObject);
        out->normal = test.normal;
        out->object = object;
        // A position in visibleObjects, so it holds only while that list is unchanged.
        out->index = i;
    }
    out->distance = kNoHit;
    // The object pointer is the sign of a hit: it stays null unless a part was struck, and without
    // one the distance remains kNoHit.
    if (out->object != nullptr)
    {
        out->point = best.hitPoint;
        out->distance = best.distance;
    }
}

void qTerrain::PickRay(const RayHit& ray, TerrainRayHit* out, const qTerrainObject* excluded, RayFilter filter)
{
    TerrainRayHit ground, object;
    PickTerrainRay(ray, &ground, filter);
    PickObjectRay(ray, &object, excluded, filter);
    const bool groundHit = ground.distance != kNoHit;
    const bool objectHit = object.object != nullptr;
    // On a tie the object wins: ground and object both at 12 give the object. With neither hit the
    // object's result is copied as well, and its distance is kNoHit.
    if (!groundHit || (objectHit && !(ground.distance < object.distance)))
        *out = object;
    else
        *out = ground;
}

namespace
{
//! The camera's ray under pixel (x, y); without a camera false, and out says nothing was hit.
bool ScreenRay(qCamera* camera, int32_t x, int32_t y, RayHit* ray, TerrainRayHit* out)
{
    if (camera != nullptr)
    {
        camera->PickRay(x, y, ray);
        return true;
    }
    *out = TerrainRayHit::Cleared();
    out->distance = kNoHit;
    return false;
}
} // namespace

void qTerrain::PickTerrain(int32_t x, int32_t y, TerrainRayHit* out, RayFilter filter)
{
    RayHit ray;
    // When ScreenRay returns false it has already written the miss into out.
    if (ScreenRay(camera, x, y, &ray, out))
        PickTerrainRay(ray, out, filter);
}

void qTerrain::PickObject(int32_t x, int32_t y, TerrainRayHit* out, const qTerrainObject* excluded, RayFilter filter)
{
    RayHit ray;
    if (ScreenRay(camera, x, y, &ray, out))
        PickObjectRay(ray, out, excluded, filter);
}

void qTerrain::Pick(int32_t x, int32_t y, TerrainRayHit* out, const qTerrainObject* excluded, RayFilter filter)
{
    RayHit ray;
    if (ScreenRay(camera, x, y, &ray, out))
        PickRay(ray, out, excluded, filter);
}
