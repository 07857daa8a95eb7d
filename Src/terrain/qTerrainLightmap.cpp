// What the patches ask of the terrain's lightmap. Until a lightmap is read there is none:
// no patch texture, and white as every patch's colour.
#include "terrain/qTerrain.h"

qBitmap* qTerrain::GetPatchLightmap(int32_t patchIndex)
{
    return nullptr;
}

void qTerrain::GetPatchColor(ARGB* out, int32_t patchIndex)
{
    *out = 0xFFFFFFFFu;
}
