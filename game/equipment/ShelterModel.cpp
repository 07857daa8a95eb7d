/*
 * Loads a model, shrinks its mesh to a tenth and hands the new visual to the caller, who must
 * delete it.
 */
#include "game/equipment/ShelterModel.h"

#include "model/qVisual.h"
#include "render/qMesh.h"

#include <memory>

qVisual* LoadShelterModel(qDevice* device, const char* path)
{
    // Held here until the end, so a load that throws frees the visual.
    auto visual = std::make_unique<qVisual>();
    visual->LoadModel(device, path, nullptr, 0);
    if (visual->mesh)
        visual->mesh->Scale(0.1f);
    return visual.release();
}
