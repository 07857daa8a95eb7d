// The stencil pass that ends the terrain's drawing: the visible objects' shadow volumes
// counted into the stencil buffer (depth-pass), then the counted pixels darkened.
#include "terrain/qTerrain.h"

#include "props/qTerrainObject.h"
#include "render/qSprite.h"

namespace
{
// Direct3D's compare functions and stencil operations, as the driver takes them.
constexpr int32_t kCompareLessEqual = 4;
constexpr int32_t kCompareAlways = 8;
constexpr int32_t kStencilKeep = 1;
constexpr int32_t kStencilIncrementSaturate = 4;
constexpr int32_t kStencilDecrementSaturate = 5;
// Material flags that select the culled side: the faces towards the viewer, then away.
constexpr int32_t kFrontFacesFlags = 4;
constexpr int32_t kBackFacesFlags = 0;
} // namespace

void qTerrain::RenderShadowVolumes()
{
    // Leaves the colour buffer as it is: only the stencil counts.
    qMaterial volumeMaterial;
    volumeMaterial.lighting = 0;
    volumeMaterial.SetBlendPreset(13);
    volumeMaterial.srcBlend = 1;
    volumeMaterial.dstBlend = 2;

    device->SetDepthWrite(false);
    device->SetLighting(false);
    device->SetDepthTest(true);
    device->SetStencilEnable(true);
    device->SetStencilFunc(kCompareAlways);
    device->SetStencilFail(kStencilKeep);
    device->SetStencilZFail(kStencilKeep);
    device->SetStencilRef(1);
    device->SetStencilMask(0xFFFFFFFFu);
    device->SetStencilWriteMask(0xFFFFFFFFu);
    shadowVolumeCount = 0;

    if (objectHooks.hasShadowVolume != nullptr && objectHooks.drawShadowVolume != nullptr)
        for (int32_t i = 0; i < visibleObjectCount; ++i)
        {
            qTerrainObject* object = visibleObjects[i];
            if (object == nullptr || object->hidden || !objectHooks.hasShadowVolume(object))
                continue;
            Matrix4 transform;
            object->UpdateTransform(&transform);
            device->SetWorldMatrix(transform.m);

            device->SetStencilPass(kStencilIncrementSaturate);
            volumeMaterial.flags = kFrontFacesFlags;
            device->SetMaterial(&volumeMaterial, 1);
            objectHooks.drawShadowVolume(object, &volumeMaterial);

            device->SetStencilPass(kStencilDecrementSaturate);
            volumeMaterial.flags = kBackFacesFlags;
            device->SetMaterial(&volumeMaterial, 1);
            objectHooks.drawShadowVolume(object, &volumeMaterial);
            ++shadowVolumeCount;
        }

    device->SetStencilEnable(false);
    device->SetLighting(true);
    device->SetDepthWrite(true);
    if (shadowVolumeCount < 1)
        return;

    device->SetStencilEnable(true);
    device->SetStencilFunc(kCompareLessEqual);
    device->SetStencilPass(kStencilKeep);
    qSprite shade;
    shade.width = device->GetScreenWidth();
    shade.height = device->GetScreenHeight();
    shade.red = shade.green = shade.blue = 0.6f;
    shade.alpha = 1.0f;
    shade.material.SetBlendPreset(4); // multiplies what lies under it by its colour
    // The screen-sized quad must leave the depth buffer alone, or whatever is drawn after
    // the pass (the game's water) would lie behind it.
    device->SetDepthWrite(false);
    shade.Draw(device);
    device->SetDepthWrite(true);
    device->SetStencilEnable(false);
}
