#pragma once

// A small terrain built in code with the test properties in force: 128 × 128 samples of
// 2 units (8 × 8 patches of 32 units; x and z run from -128 to 128), flat at height 0
// with tile 0 opaque and tile 1 blended.

#include "patch/TerrainWorld.h"
#include "terrain_render/RenderProps.h"

#include <gtest/gtest.h>

class RenderWorldTest : public ::testing::Test
{
protected:
    RenderWorldTest() : world(128, 128, 2.0f, 1.0f)
    {
        InstallRenderProps();
        world.AddTile(0);
        world.AddTile(1, true);
        world.Build();
    }
    ~RenderWorldTest() override
    {
        RemoveRenderProps();
        qTerrain::EditorMode = 0;
    }

    TerrainWorld world;
    qTerrain& terrain() { return *world.terrain; }

    //! Builds the patches again after the maps changed (before objects are placed).
    void Rebuild() { world.Build(); }

    //! The camera at position looking along forward (not straight up or down unless given
    //! an up of its own).
    void Look(const Vector3& position, const Vector3& forward, float farClip,
              const Vector3& upHint = Vector3(0.0f, 1.0f, 0.0f))
    {
        const Vector3 z = forward * (1.0f / Length(forward));
        Vector3 x = Cross(upHint, z);
        x *= 1.0f / Length(x);
        const Vector3 y = Cross(z, x);
        Matrix3& o = world.camera->orientation;
        o.m[0] = x.x, o.m[1] = x.y, o.m[2] = x.z;
        o.m[3] = y.x, o.m[4] = y.y, o.m[5] = y.z;
        o.m[6] = z.x, o.m[7] = z.y, o.m[8] = z.z;
        world.SetCamera(position, farClip);
    }

    //! A placed object of a square model (half size, top) with property lines.
    qTerrainObject* Put(float x, float z, std::vector<const char*> lines = {}, float half = 1.0f, float top = 1.0f,
                        float y = 0.0f)
    {
        const int16_t entry = world.AddModel(half, top, std::move(lines));
        return world.Place(world.AddInstance(entry, x, y, z));
    }

    //! The patches of the visible list, in order.
    std::vector<const qTerrainPatch*> VisiblePatches()
    {
        return {terrain().visiblePatches.begin(), terrain().visiblePatches.begin() + terrain().visiblePatchCount};
    }
    bool PatchVisible(int32_t column, int32_t row)
    {
        for (const qTerrainPatch* patch : VisiblePatches())
            if (patch == terrain().PatchAt(column, row))
                return true;
        return false;
    }
    bool ObjectVisible(const qTerrainObject* object)
    {
        for (int32_t i = 0; i < terrain().visibleObjectCount; ++i)
            if (terrain().visibleObjects[i] == object)
                return true;
        return false;
    }
};
