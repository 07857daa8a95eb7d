#pragma once

// Object shadows in baked lighting pass through the fully transparent texels of a model's
// texture: leaves and fences cast the shadow of what they show, not of their quads.

#include "render/qMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

class qBitmap;

//! The alpha of every texel of a texture whose format has alpha (2, 8 or 10), row 0 first.
struct TextureAlpha
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> alpha;

    //! Whether the texel under the texture coordinates is fully transparent. Coordinates
    //! wrap into 0..1 however far outside they lie (tiled), and the texel indices stay inside
    //! the texture at both ends.
    bool TransparentAt(float u, float v) const;
};

//! The texture's alphas, read through a lock; null for a texture without alpha bits in a
//! format the filter knows (2, 8, 10), or one that does not lock.
std::shared_ptr<const TextureAlpha> ReadTextureAlpha(qBitmap* texture);

//! The texture coordinates of the hit: set 0 of the three corners weighted by u and v.
void HitTexCoords(const float uv0[2], const float uv1[2], const float uv2[2], float u, float v, float out[2]);

//! The lightmap generator's ray filter: a hit counts unless the primitive's material has a
//! texture of format 2, 8 or 10 whose texel under the hit is fully transparent.
bool LightmapAlphaFilter(RenderPrimitive* primitive, float distance, float u, float v, uint16_t* vertex0,
                         uint16_t* vertex1, uint16_t* vertex2);
