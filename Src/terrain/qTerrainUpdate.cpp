// The part of the terrain's per-frame update that is not wind: the near updates and the
// lights around the camera, the update list and the waves.
#include "terrain/qTerrain.h"

#include "props/qTerrainObject.h"
#include "terrain/TerrainFrameShared.h"
#include "terrain/qTerrainLight.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>

using namespace terrain_frame;

namespace
{
float SquaredDistance(const qTerrainLight* record, const Vector3& eye)
{
    const qLight* light = record->light;
    const Vector3 d = Vector3(light->position[0], light->position[1], light->position[2]) - eye;
    return Dot(d, d);
}
} // namespace

void qTerrain::UpdateObjects(float timeStep)
{
    frameTime = timeStep;
    for (int32_t i = 0; i < nearestLightCount; ++i)
        if (nearestLights[i] != nullptr && nearestLights[i]->light != nullptr)
            nearestLights[i]->light->Enable(false);
    nearestLightCount = 0;

    if (camera != nullptr && patches != nullptr)
    {
        const Vector3 eye = Eye(*camera);
        int32_t column, row;
        CellUnder(eye.x, eye.z, width, height, cellSize, &column, &row);
        const int32_t patchColumn = PatchOf(column);
        const int32_t patchRow = PatchOf(row);
        const int32_t reach = PatchesWithin(camera->GetFarClip() * 1.78, cellSize);

        // An object binned into several patches is met once per patch; its near update
        // runs once a frame all the same.
        metObjects.Clear();
        const int32_t lastRow = std::min<int64_t>(int64_t{patchRow} + reach - 1, patchesZ - 1);
        const int32_t lastColumn = std::min<int64_t>(int64_t{patchColumn} + reach - 1, patchesX - 1);
        for (int32_t r = std::max<int64_t>(int64_t{patchRow} - reach, 0); r <= lastRow; ++r)
            for (int32_t c = std::max<int64_t>(int64_t{patchColumn} - reach, 0); c <= lastColumn; ++c)
            {
                ForEachObject(*PatchAt(c, r),
                              [&](qTerrainObject* object)
                              {
                                  if (!metObjects.Insert(object))
                                      return;
                                  if (object->nearUpdate)
                                      RunProps(object, kPropNearUpdate, timeStep);
                                  qTerrainLight* light =
                                      objectHooks.light != nullptr ? objectHooks.light(object) : nullptr;
                                  if (light == nullptr || light->light == nullptr)
                                      return;
                                  if (static_cast<size_t>(nearestLightCount) < nearestLights.size())
                                      nearestLights[nearestLightCount] = light;
                                  else
                                      nearestLights.push_back(light);
                                  ++nearestLightCount;
                              });
            }

        const int32_t allowed = std::max(maxNearestLights, 0);
        if (nearestLightCount > allowed)
        {
            for (int32_t i = 0; i < nearestLightCount; ++i)
                nearestLights[i]->distance = SquaredDistance(nearestLights[i], eye);
            std::stable_sort(nearestLights.begin(), nearestLights.begin() + nearestLightCount,
                             [](const qTerrainLight* a, const qTerrainLight* b) { return a->distance < b->distance; });
            nearestLightCount = allowed;
        }
        for (int32_t i = 0; i < nearestLightCount; ++i)
            nearestLights[i]->light->Enable(true);
    }

    // A hook may remove its own object (and so its node): the walk keeps the next node
    // where RemoveObject can step past it.
    for (qListNode<qTerrainObject>* node = updateList.head; node != nullptr; node = updateCursor)
    {
        updateCursor = node->next;
        RunProps(node->item, kPropUpdate, timeStep);
    }
    updateCursor = nullptr;

    wavePhase += timeStep;
}
