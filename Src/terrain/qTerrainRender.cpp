// Drawing what the visible set collected: the objects with their drawing hooks and light
// tint, then the detail objects, the water and the shadow volumes.
#include "terrain/qTerrain.h"

#include "model/qVisual.h"
#include "props/qTerrainObject.h"
#include "terrain/TerrainFrameShared.h"
#include "terrain/qTerrainPatch.h"

#include <algorithm>

using namespace terrain_frame;

namespace
{
//! colour's channels scaled by the factors.
ARGB Tinted(ARGB colour, const double factors[3])
{
    return PackChannels(((colour >> 16) & 0xFF) / 255.0 * factors[0], ((colour >> 8) & 0xFF) / 255.0 * factors[1],
                        (colour & 0xFF) / 255.0 * factors[2]);
}
} // namespace

void qTerrain::RenderObjects()
{
    if (device == nullptr)
        return;
    ARGB ambient = 0;
    device->GetAmbientColor(&ambient);

    for (int32_t i = 0; i < visibleObjectCount; ++i)
    {
        qTerrainObject* object = visibleObjects[i];
        if (object == nullptr || (object->hidden && !showHidden))
            continue;
        qVisual* part = PlacedVisual(object);
        if (part == nullptr)
            continue;
        if (object->preRender)
        {
            hookVisual = part;
            RunProps(object, kPropPreRender, frameTime);
            if (visibleObjects[i] != object)
                continue; // the hook removed its object
        }

        qMesh* mesh = part->mesh;
        const uint8_t showedBounds = mesh != nullptr ? mesh->showBounds : 0;
        if (object->selected && mesh != nullptr)
            mesh->showBounds = 1; // the selection is drawn with its box

        // The baked light at the object: its indoor shade, or the lightmap where it stands.
        ARGB tint = 0;
        bool tinted = false;
        if (object->indoor)
            tinted = objectHooks.indoorShade != nullptr && objectHooks.indoorShade(object, &tint);
        else if (vertexShade != nullptr && !(objectHooks.ignoresShadow != nullptr && objectHooks.ignoresShadow(object)))
        {
            GetLightmapColor(Vector3(part->world.m[12], part->world.m[13], part->world.m[14]), &tint, true);
            tinted = true;
        }
        const ARGB sunColour = sunLight != nullptr ? sunLight->color : 0;
        if (tinted)
        {
            // Even a black tint leaves a fifth of the light.
            double factors[3];
            for (int k = 0; k < 3; ++k)
                factors[k] = std::min(((tint >> (16 - 8 * k)) & 0xFF) / 255.0 + 0.2, 1.0);
            device->SetAmbientColor(Tinted(ambient, factors));
            if (sunLight != nullptr)
            {
                sunLight->color = Tinted(sunColour, factors);
                sunLight->Commit();
            }
        }

        if (part->Render(device))
            ++drawnObjectCount;

        if (tinted)
        {
            device->SetAmbientColor(ambient);
            if (sunLight != nullptr)
            {
                sunLight->color = sunColour;
                sunLight->Commit();
            }
        }
        if (mesh != nullptr)
            mesh->showBounds = showedBounds;
        object->selected = 0;
    }

    // Hidden objects too: their hooks keep watching them.
    for (int32_t i = 0; i < visibleObjectCount; ++i)
    {
        qTerrainObject* object = visibleObjects[i];
        if (object == nullptr || !object->postRender)
            continue;
        qVisual* part = PlacedVisual(object);
        if (part == nullptr)
            continue;
        hookVisual = part;
        RunProps(object, kPropPostRender, frameTime);
    }
}

void qTerrain::RenderTerrain()
{
    if (device == nullptr)
        return;
    if (detailOn && detailVertexCount > 0)
    {
        static constexpr VertexFormat kDetailFormat = TerrainVertexFormat();
        device->SetWorldMatrix(IdentityMatrix4.m);
        device->DrawIndexed(kTriangleList, detailVertices.data(), detailVertexCount, &kDetailFormat,
                            detailIndices.data(), detailIndexCount, detailMaterial);
    }
#if !defined(TESK_BUILD_GAME)
    for (int32_t i = 0; i < visiblePatchCount; ++i)
        visiblePatches[i]->RenderWater();
#endif
    if (stencilShadows)
        RenderShadowVolumes();
#if defined(TESK_BUILD_GAME)
    // The game's water lies over the darkened ground.
    for (int32_t i = 0; i < visiblePatchCount; ++i)
        visiblePatches[i]->RenderWater();
#endif
}
