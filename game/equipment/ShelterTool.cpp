/*
 * Loads and owns the icon and the scaled-down model of a tool that is set up in the world.
 */
#include "game/equipment/ShelterTool.h"

#include "render/qMesh.h"

#include <memory>

ShelterTool::~ShelterTool()
{
    ShelterTool::Release();
}

void ShelterTool::Release()
{
    delete model;
    model = nullptr;
    Tool::Release();
}

void ShelterTool::LoadFiles(qDevice* device, const char* icon, const char* modelPath)
{
    LoadIcon(device, icon);
    auto visual = std::make_unique<qVisual>();
    visual->LoadModel(device, modelPath, nullptr, 0);
    if (visual->mesh)
        visual->mesh->Scale(0.1f);
    // The old model goes only after the new one has loaded; a throwing load leaves it in place.
    delete model;
    model = visual.release();
}
