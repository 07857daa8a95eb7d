/*
 * Decides whether a ray's hit on a textured triangle counts, by looking at the texture's alpha
 * under the hit. The filter takes the three corners' texture coordinates from the vertex buffer,
 * blends them with the hit's u and v, and looks the result up in a copy of the texture's alpha.
 * Whatever stops the lookup, such as a missing texture, a failed lock or a format without alpha,
 * leaves the hit standing.
 */
#include "LightmapAlphaFilter.h"

#include "driver/TextureFormat.h"
#include "driver/VertexFormat.h"
#include "driver/qBitmap.h"
#include "driver/qMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
int32_t TexelIndex(float coordinate, int32_t size)
{
    // floor, not a single ±1, so tiled coordinates far outside 0..1 wrap too.
    const float wrapped = coordinate - std::floor(coordinate);
    // For size 4, -0.25 wraps to 0.75 and gives index 3. A tiny negative coordinate can round to
    // exactly 1.0 and give index 4, which the clamp brings back to 3.
    const int32_t index = static_cast<int32_t>(wrapped * static_cast<float>(size));
    return std::clamp(index, 0, size - 1);
}

uint8_t AlphaOf(const uint8_t* texel, int32_t format)
{
    // In the 16-bit formats the alpha sits at the top of the second byte: one bit gives 0 or 128,
    // four bits give 0 to 240 in steps of 16. Full alpha need not reach 255, because TransparentAt
    // only tests for 0.
    switch (format)
    {
    case kFormatARGB32:
        return texel[3];
    case kFormatARGB1555:
        return static_cast<uint8_t>((texel[1] >> 7) * 128);
    case kFormatARGB4444:
        return static_cast<uint8_t>((texel[1] >> 4) * 16);
    default:
        return 255;
    }
}

bool FilteredFormat(int32_t format)
{
    return format == kFormatARGB32 || format == kFormatARGB1555 || format == kFormatARGB4444;
}
} // namespace

bool TextureAlpha::TransparentAt(float u, float v) const
{
    if (width <= 0 || height <= 0)
        return false;
    const int32_t column = TexelIndex(u, width);
    const int32_t row = TexelIndex(v, height);
    return alpha[static_cast<size_t>(row) * width + column] == 0;
}

std::shared_ptr<const TextureAlpha> ReadTextureAlpha(qBitmap* texture)
{
    if (texture == nullptr)
        return nullptr;
    const int32_t format = texture->GetFormat();
    if (!FilteredFormat(format))
        return nullptr;
    const int32_t width = texture->GetWidth(), height = texture->GetHeight();
    const int32_t pitch = texture->GetPitch(), bytes = texture->GetBytesPerPixel();
    // AlphaOf reads byte 3 of a 32-bit texel and byte 1 of a 16-bit one, so smaller texels are
    // turned away.
    if (width <= 0 || height <= 0 || bytes < (format == kFormatARGB32 ? 4 : 2))
        return nullptr;
    const auto* pixels = static_cast<const uint8_t*>(texture->Lock(0));
    if (pixels == nullptr)
        return nullptr;
    auto out = std::make_shared<TextureAlpha>();
    out->width = width;
    out->height = height;
    out->alpha.resize(static_cast<size_t>(width) * height);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
            out->alpha[static_cast<size_t>(row) * width + column] =
                AlphaOf(pixels + static_cast<size_t>(row) * pitch + static_cast<size_t>(column) * bytes, format);
    texture->Unlock();
    return out;
}

void HitTexCoords(const float uv0[2], const float uv1[2], const float uv2[2], float u, float v, float out[2])
{
    // Corner 0 has the remaining weight 1 - u - v: u = v = 0 gives uv0, and u = 1 with v = 0 gives
    // uv1.
    for (int k = 0; k < 2; ++k)
        out[k] = uv0[k] + u * (uv1[k] - uv0[k]) + v * (uv2[k] - uv0[k]);
}

bool LightmapAlphaFilter(RenderPrimitive* primitive, float, float u, float v, uint16_t* vertex0, uint16_t* vertex1,
                         uint16_t* vertex2)
{
    if (primitive == nullptr || primitive->material == nullptr || primitive->material->texture == nullptr)
        return true;
    qBitmap* texture = primitive->material->texture;
    if (!FilteredFormat(texture->GetFormat()))
        return true;
    VertexFormat format;
    primitive->GetFormat(&format);
    const int32_t offset = format.TexCoord(0);
    if (offset < 0 || format.stride <= 0)
        return true;
    const int32_t count = primitive->GetVertexCount();
    const uint16_t corners[3] = {*vertex0, *vertex1, *vertex2};
    if (corners[0] >= count || corners[1] >= count || corners[2] >= count)
        return true;
    const auto* vertices = static_cast<const uint8_t*>(primitive->LockVertices(0));
    if (vertices == nullptr)
        return true;
    float uv[3][2];
    // Copied as bytes, so the coordinates need no float alignment inside the vertex.
    for (int k = 0; k < 3; ++k)
        std::memcpy(uv[k], vertices + static_cast<size_t>(corners[k]) * format.stride + offset, sizeof uv[k]);
    primitive->UnlockVertices();
    float at[2];
    HitTexCoords(uv[0], uv[1], uv[2], u, v, at);
    const std::shared_ptr<const TextureAlpha> alpha = ReadTextureAlpha(texture);
    return alpha == nullptr || !alpha->TransparentAt(at[0], at[1]);
}
