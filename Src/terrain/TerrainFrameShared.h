#pragma once

// What the terrain's per-frame passes share: where the camera stands, how many patches a
// distance spans, the walk over a patch's objects and an object's placed visual.

#include "core/Vector3.h"
#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "qFrame/qCamera.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainPatch.h"

#include <cmath>
#include <cstdint>

namespace terrain_frame
{
constexpr int32_t kPatchCells = 16;

//! The camera's world position (the fourth row of its world matrix).
inline Vector3 Eye(const qCamera& camera)
{
    return Vector3(camera.world.m[12], camera.world.m[13], camera.world.m[14]);
}

//! The direction the camera looks along (the third row of its world matrix).
inline Vector3 Forward(const qCamera& camera)
{
    return Vector3(camera.world.m[8], camera.world.m[9], camera.world.m[10]);
}

//! The grid cell under world x, z as WorldToGrid gives it, but rounded down, so that a
//! point a little before the map's first column or last row lies outside the map.
inline void CellUnder(float x, float z, int32_t width, int32_t height, float cellSize, int32_t* column, int32_t* row)
{
    auto whole = [](double value) -> int32_t
    {
        if (!(value > -1.0e9))
            return -1000000000;
        return value > 1.0e9 ? 1000000000 : static_cast<int32_t>(std::floor(value));
    };
    const double size = cellSize;
    *column = whole((width * size * 0.5 + x) / size);
    *row = height - 1 - whole((size * height * 0.5 + z) / size);
}

//! The patch holding grid index cell: cells before the map lie in patches before it, so a
//! camera off the low edges is never taken for one in the first patch.
inline int32_t PatchOf(int32_t cell)
{
    return cell >= 0 ? cell / kPatchCells : -1 - (-1 - cell) / kPatchCells;
}

//! trunc(distance / (cellSize × 16)): how many whole patches the distance spans, kept
//! small enough that ranges built from it cannot overflow.
inline int32_t PatchesWithin(double distance, float cellSize)
{
    const double patches = distance / (static_cast<double>(cellSize) * kPatchCells);
    if (!(patches > 0.0))
        return 0;
    return patches >= 1.0e6 ? 1000000 : static_cast<int32_t>(patches);
}

//! 0xFFRRGGBB from three channels 0..1 (each × 255, truncated, kept within a byte).
inline uint32_t PackChannels(double red, double green, double blue)
{
    auto channel = [](double value) -> uint32_t
    {
        if (!(value > 0.0))
            return 0;
        return value >= 1.0 ? 255u : static_cast<uint32_t>(value * 255.0);
    };
    return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}
//! Runs the object's property hooks of one kind through the property module.
inline void RunProps(qTerrainObject* object, int kind, float frameTime)
{
    if (qTerrain::objectHooks.runProps != nullptr)
        qTerrain::objectHooks.runProps(object, kind, frameTime);
}

//! Calls visit(object) for each object in the patch's slots, in slot order. Slots are read
//! afresh after each call, so a visit may remove objects.
template <class Visit> void ForEachObject(qTerrainPatch& patch, Visit visit)
{
    int32_t filled = 0;
    for (int32_t slot = 0; slot < patch.objectCapacity && filled < patch.objectCount; ++slot)
    {
        qTerrainObject* object = patch.objects[slot];
        // The objects lie apart in memory; asking for one a few slots on hides most of the
        // wait for each.
        if (slot + 4 < patch.objectCapacity && patch.objects[slot + 4] != nullptr)
            __builtin_prefetch(patch.objects[slot + 4]);
        if (object == nullptr)
            continue;
        ++filled;
        visit(object);
    }
}

//! The object's visual part, given the object's transform; null without one.
inline qVisual* PlacedVisual(qTerrainObject* object)
{
    const qTerrainDB* record = object->GetEntry();
    qVisual* part = record != nullptr ? record->GetPart() : nullptr;
    if (part != nullptr)
        object->UpdateTransform(&part->world);
    return part;
}
} // namespace terrain_frame
