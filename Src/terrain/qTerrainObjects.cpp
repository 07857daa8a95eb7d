// Placed objects as the terrain sees them: their reach in patches, their binning, and the
// traces against the ground and the objects under a point.
#include "terrain/qTerrain.h"

#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>
#include <cmath>

// Returns how many patches to walk on each side of the object's own and, through out, its scaled
// radius in world units. The 2 added makes up for rounding down: with cells of 10 a patch is 160
// wide, so a radius of 400 is 2.5 patches and gives 4. An object without a mesh has radius 0 and
// reach 2. fmin also turns a NaN into the limit, which keeps the conversion to int defined.
int32_t qTerrain::GetObjectRadius(const qTerrainObject* object, float* out) const
{
    float radius = 0.0f;
    const qTerrainDB* record = object->GetEntry();
    const qVisual* part = record != nullptr ? record->GetPart() : nullptr;
    if (part != nullptr && part->mesh != nullptr)
        radius = part->mesh->GetRadius() * object->instance->scale;
    if (out != nullptr)
        *out = radius;
    const double patches = radius / (static_cast<double>(cellSize) * qTerrainPatch::kCells);
    // A radius beyond the whole map reaches every patch; larger values add nothing.
    const double reach = std::fmin(std::fabs(patches), 1.0e6);
    return static_cast<int32_t>(reach) + 2;
}

// On a map 8 patches wide, patch column 1 with reach 3 gives columns 0 to 4. An object far off the
// map gets a first column beyond the last, say 18 and 7, and the callers' loops then run over
// nothing.
qTerrain::PatchSpan qTerrain::PatchesAround(const qTerrainObject* object, float* out) const
{
    int32_t column, row;
    WorldToGrid(object->instance->x, object->instance->z, &column, &row);
    const int64_t patchColumn = column / qTerrainPatch::kCells;
    const int64_t patchRow = row / qTerrainPatch::kCells;
    const int64_t reach = GetObjectRadius(object, out);
    // A reach past the map walks no patch beyond it, however large the object is.
    PatchSpan span;
    span.firstColumn = static_cast<int32_t>(std::max<int64_t>(patchColumn - reach, 0));
    span.lastColumn = static_cast<int32_t>(std::min<int64_t>(patchColumn + reach, int64_t{patchesX} - 1));
    span.firstRow = static_cast<int32_t>(std::max<int64_t>(patchRow - reach, 0));
    span.lastRow = static_cast<int32_t>(std::min<int64_t>(patchRow + reach, int64_t{patchesZ} - 1));
    return span;
}

// Enters the object in each patch whose box its circle touches. It stops with false at the first
// patch that is full; patches already filled keep the object until RemoveObject clears them.
bool qTerrain::BinObject(qTerrainObject* object)
{
    const float x = object->instance->x;
    const float z = object->instance->z;
    float radius = 0.0f;
    const PatchSpan span = PatchesAround(object, &radius);
    for (int32_t r = span.firstRow; r <= span.lastRow; ++r)
        for (int32_t c = span.firstColumn; c <= span.lastColumn; ++c)
        {
            qTerrainPatch* patch = PatchAt(c, r);
            if (CircleOverlapsBox(patch->bounds, x, z, radius) && !patch->AddObj(object))
                return false;
        }
    return true;
}

namespace
{
//! The patch over the point's cell, or null off the map or past the last whole patch.
qTerrainPatch* PatchUnder(const qTerrain& terrain, const Vector3& point)
{
    int32_t column, row;
    terrain.WorldToGrid(point.x, point.z, &column, &row);
    if (!terrain.InsideMap(column, row))
        return nullptr;
    return terrain.PatchAt(column / qTerrainPatch::kCells, row / qTerrainPatch::kCells);
}
} // namespace

// Returns the height of the ground, or kNoHit. Off the map the hit record is left as it was; over
// a patch it is cleared first, so a miss there leaves no old data in it.
float qTerrain::TraceGround(const Vector3& point, TerrainRayHit* hit, RayFilter filter)
{
    qTerrainPatch* patch = PatchUnder(*this, point);
    if (patch == nullptr)
        return kNoHit;
    if (hit != nullptr)
        *hit = TerrainRayHit::Cleared();
    return patch->TraceDown(point.x, point.y, point.z, hit, filter);
}

// Looks for the nearest object straight below the point. One patch is enough, because BinObject
// enters an object in every patch its circle overlaps.
float qTerrain::TraceObjects(const Vector3& point, TerrainRayHit* hit, RayFilter filter)
{
    qTerrainPatch* patch = PatchUnder(*this, point);
    if (patch == nullptr)
        return kNoHit;

    RayHit best;
    best.distance = kNoHit;
    qTerrainObject* bestObject = nullptr;
    // Removed objects leave empty slots between filled ones, so the loop counts those it has met
    // and ends once it has seen objectCount of them.
    int32_t seen = 0;
    for (int32_t slot = 0; slot < patch->objectCapacity && seen < patch->objectCount; ++slot)
    {
        qTerrainObject* object = patch->objects[slot];
        if (object == nullptr)
            continue;
        ++seen;
        if (object->hidden)
            continue;
        const qTerrainDB* record = object->GetEntry();
        qVisual* part = record != nullptr ? record->GetPart() : nullptr;
        if (part == nullptr)
            continue;
        // The part belongs to the library entry, which several objects can use, so it must be
        // given this object's transform before each test.
        object->UpdateTransform(&part->world);
        RayHit ray;
        ray.origin = point;
        ray.direction = Vector3(0.0f, -1.0f, 0.0f);
        ray.distance = kNoHit;
        if (part->RayIntersect(&ray, filter) && ray.distance < best.distance)
        {
            best = ray;
            bestObject = object;
        }
    }
    if (bestObject == nullptr)
        return kNoHit;
    if (hit != nullptr)
    {
        *hit = TerrainRayHit::Cleared();
        hit->object = bestObject;
        hit->material = static_cast<qMaterial*>(best.hitObject);
        hit->normal = best.normal;
        hit->point = best.hitPoint;
        hit->distance = best.distance;
    }
    // The result is the height of the hit; its distance from the point is only in the hit record.
    return best.hitPoint.y;
}
