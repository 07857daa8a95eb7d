// The registry of LIGHT lights and the choice of those nearest to the camera that a frame
// switches on.
#include "terrain/qTerrain.h"

#include "terrain/qTerrainLight.h"

#include <algorithm>

qTerrainLight* qTerrain::AddLight(qLight* light, int32_t value)
{
    auto* record = new qTerrainLight;
    record->light = light;
    record->value = value;
    lights.AddHead(record);
    if (light != nullptr)
        light->Enable(false);
    return record;
}

void qTerrain::RemoveLight(qLight* light)
{
    qListNode<qTerrainLight>* node = lights.head;
    while (node != nullptr && node->item->light != light)
        node = node->next;
    if (node == nullptr)
        return;
    qTerrainLight* record = node->item;
    std::replace(nearestLights.begin(), nearestLights.end(), record, static_cast<qTerrainLight*>(nullptr));
    lights.Unlink(node);
    delete record;
}
