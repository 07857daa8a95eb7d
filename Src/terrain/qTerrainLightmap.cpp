// What the patches, placed objects and detail objects ask of the terrain's lightmap. While
// there is none: no patch texture, and white as every patch's colour and every point's light.
#include "terrain/qTerrain.h"

#include <algorithm>

qBitmap* qTerrain::GetPatchLightmap(int32_t patchIndex)
{
    if (!lightmap.IsOpen() || device == nullptr)
        return nullptr;
    return lightmapTextures.Get(device, lightmap, patchIndex);
}

void qTerrain::GetPatchColor(ARGB* out, int32_t patchIndex)
{
    // A patch with a texture block has no colour of its own: it is shown unlit when its
    // texture can't be made.
    if (!lightmap.IsOpen() || patchIndex < 0 || patchIndex >= lightmap.PatchCount() || lightmap.HasTexture(patchIndex))
    {
        *out = 0xFFFFFFFFu;
        return;
    }
    // The file keeps blue where the patch drawing reads red and red where it reads blue;
    // exchanged here, a one-colour patch shows the colour its texture would have shown.
    const uint32_t word = lightmap.Entry(patchIndex).color;
    const uint32_t blue = (word >> 16) & 0xFF, red = (word >> 8) & 0xFF, green = word & 0xFF;
    *out = 0xFF000000u | red << 16 | blue << 8 | green;
}

void qTerrain::GetLightmapColor(const Vector3& point, ARGB* out, bool interpolate) const
{
    if (!lightmap.IsOpen())
    {
        *out = 0xFFFFFFFFu;
        return;
    }
    int32_t column = 0, row = 0;
    WorldToGrid(point.x, point.z, &column, &row);
    if (!interpolate)
    {
        *out = lightmap.VertexColor(column, row);
        return;
    }
    // Points off the map take the colour of its nearest edge.
    column = std::clamp(column, 0, width - 1);
    row = std::clamp(row, 0, height - 1);
    Vector3 corner;
    GridToWorld(column, row, &corner);
    const double fx = (static_cast<double>(point.x) - corner.x) / cellSize;
    const double fz = (static_cast<double>(corner.z) - point.z) / cellSize;
    *out = lightmap.BlendedColor(column, row, fx, fz);
}
