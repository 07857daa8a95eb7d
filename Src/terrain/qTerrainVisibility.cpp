// The visible set of a frame: the patches around the camera that pass the distance and
// frustum tests, nearest first, drawn with the sky, and the objects binned into them.
#include "terrain/qTerrain.h"

#include "props/qTerrainObject.h"
#include "terrain/TerrainFrameShared.h"
#include "terrain/qTerrainPatch.h"
#include "terrain/qTerrainSky.h"

#include <algorithm>

using namespace terrain_frame;

void qTerrain::BuildVisibleSet()
{
    for (int32_t i = 0; i < visibleObjectCount; ++i)
        if (visibleObjects[i] != nullptr)
            visibleObjects[i]->visible = 0;
    visibleObjectCount = drawnObjectCount = visiblePatchCount = 0;
    visibleOverflowLogged = 0;
    if (camera == nullptr || device == nullptr)
        return;

    const Vector3 eye = Eye(*camera);
    const Vector3 forward = Forward(*camera);
    int32_t column, row;
    CellUnder(eye.x, eye.z, width, height, cellSize, &column, &row);
    const int32_t cameraColumn = PatchOf(column);
    const int32_t cameraRow = PatchOf(row);
    const double reach = camera->GetFarClip() * 1.414;
    const double reach2 = reach * reach;
    visibleRadius = PatchesWithin(reach * 1.78, cellSize) + 1;

    // Every patch that passes, however many: the nearest of them fill the visible list.
    std::vector<qTerrainPatch*>& passed = passedPatches;
    passed.clear();
    const int32_t lastRow = std::min<int64_t>(int64_t{cameraRow} + visibleRadius - 1, patchesZ - 1);
    const int32_t lastColumn = std::min<int64_t>(int64_t{cameraColumn} + visibleRadius - 1, patchesX - 1);
    for (int32_t r = std::max<int64_t>(int64_t{cameraRow} - visibleRadius, 0); r <= lastRow; ++r)
        for (int32_t c = std::max<int64_t>(int64_t{cameraColumn} - visibleRadius, 0); c <= lastColumn; ++c)
        {
            qTerrainPatch* patch = PatchAt(c, r);
            if (const qTerrainPatch* ahead = PatchAt(c + 2, r))
                ahead->PrefetchFields();
            if (Dot(eye - patch->centre, forward) >= patch->radius)
                continue; // wholly behind the camera

            // The view volume first: it needs only the patch's box, while the reach test reads
            // the height map at the patch's corners.
            device->SetWorldMatrix(IdentityMatrix4.m);
            const float box[6] = {patch->bounds.min.x, patch->bounds.min.y, patch->bounds.min.z,
                                  patch->bounds.max.x, patch->bounds.max.y, patch->bounds.max.z};
            if (camera->BoxInFrustum(box) == qCamera::kOutside)
                continue;
            if (c != cameraColumn || r != cameraRow)
            {
                const int32_t x0 = patch->originX, z0 = patch->originZ;
                const int32_t corners[4][2] = {
                    {x0, z0}, {x0 + kPatchCells, z0}, {x0 + kPatchCells, z0 + kPatchCells}, {x0, z0 + kPatchCells}};
                bool near = false;
                for (const auto& corner : corners)
                {
                    Vector3 point;
                    GridToWorld(corner[0], corner[1], &point);
                    const Vector3 d = point - eye;
                    near = near || static_cast<double>(Dot(d, d)) < reach2;
                }
                if (!near)
                    continue;
            }
            const Vector3 d = eye - patch->centre;
            patch->distance = Dot(d, d);
            passed.push_back(patch);
        }

    std::stable_sort(passed.begin(), passed.end(),
                     [](const qTerrainPatch* a, const qTerrainPatch* b) { return a->distance < b->distance; });
    visiblePatchCount = static_cast<int32_t>(std::min<size_t>(passed.size(), kMaxVisiblePatches));
    std::copy(passed.begin(), passed.begin() + visiblePatchCount, visiblePatches.begin());

    for (int32_t i = 0; i < std::min<int32_t>(visiblePatchCount, 2); ++i)
        visiblePatches[i]->PrefetchDraw();
    if (!hideSky && sky != nullptr)
        sky->Render(device);
    detailVertexCount = detailIndexCount = 0;
    for (int32_t i = 0; i < visiblePatchCount; ++i)
    {
        // The patches lie apart in memory: what the next ones read is asked for while this
        // one is drawn.
        if (i + 3 < visiblePatchCount)
            visiblePatches[i + 3]->PrefetchFields();
        if (i + 2 < visiblePatchCount)
            visiblePatches[i + 2]->PrefetchDraw();
        if (i + 1 < visiblePatchCount)
            visiblePatches[i + 1]->PrefetchTiles();
        const qTerrainPatch* patch = visiblePatches[i];
        DrawPatch(patch->originX / kPatchCells, patch->originZ / kPatchCells, cameraColumn, cameraRow, false);
    }
}

void qTerrain::DrawPatch(int32_t column, int32_t row, int32_t cameraColumn, int32_t cameraRow, bool clipping)
{
    qTerrainPatch* patch = PatchAt(column, row);
    if (patch == nullptr)
        return;
    // The camera's patch says which patches it sees; from outside the map every one is drawn.
    const qTerrainPatch* cameraPatch = PatchAt(cameraColumn, cameraRow);
    const bool seen = EditorMode || cameraPatch == nullptr || cameraPatch->visibility == nullptr ||
                      cameraPatch->visibility[patch->index] != 0;
    if (seen)
    {
        if (clipping)
            device->SetClipping(false);
        patch->Render();
        if (clipping)
            device->SetClipping(true);
    }

    if (!hideObjects)
    {
        ForEachObject(*patch,
                      [this](qTerrainObject* object)
                      {
                          if (!object->visible)
                              AddVisibleObject(object);
                      });
    }
    patch->drawnThisFrame = 1;
}

void qTerrain::AddVisibleObject(qTerrainObject* object)
{
    if (visibleObjectCount >= kMaxVisibleObjects)
    {
        // The objects past the list are left out of this frame, said once a frame.
        if (!visibleOverflowLogged && device != nullptr)
        {
            const Vector3 eye = camera != nullptr ? Eye(*camera) : Vector3();
            device->DebugLog("ERROR: **Too many visible objects!**");
            device->DebugLog("Camera Location: %.2f, %.2f %.2f", eye.x, eye.y, eye.z);
        }
        visibleOverflowLogged = 1;
        return;
    }
    visibleObjects[visibleObjectCount++] = object;
    object->visible = 1;
}
