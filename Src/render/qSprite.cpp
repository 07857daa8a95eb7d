/*
 * Draws a textured rectangle straight in window pixels and owns the texture it shows. Load creates
 * the texture and fills it from a file, Draw turns position, texture rectangle, scale and colour
 * into four screen vertices, and Release gives the texture back. The free helpers turn floats into
 * pixel counts and colour bytes without leaving the integer range, and Draw relies on them for its
 * sizes and its vertex colour.
 */
#include "render/qSprite.h"

#include "core/TeskError.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace
{
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
//! Bitmap::Load flags of a sprite's picture: no mip levels.
constexpr int32_t kSpriteLoadFlags = kBitmapNoMipMaps;
} // namespace

int32_t TruncateToInt(float value)
{
    // NaN fails both range comparisons below, so without this test it would reach the cast, which
    // is undefined for values int32_t cannot hold.
    if (std::isnan(value))
        return 0;
    // As a float, 2147483647 rounds up to 2147483648, so >= catches the first value that is too
    // large; the next float below, 2147483520, still converts exactly.
    if (value >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

uint32_t ColorChannel(float value)
{
    // 0.5 gives 127.5 and so 127; 1.2 gives 306 and is cut to 255; -0.1 gives -25 and becomes 0. A
    // channel therefore never spills into its neighbours when it is shifted into a colour word.
    const int32_t channel = TruncateToInt(value * 255.0f);
    return static_cast<uint32_t>(channel < 0 ? 0 : (channel > 255 ? 255 : channel));
}

int32_t SpriteWidth(const qSprite& sprite)
{
    // A stored width of 0 counts as the sprite's own; only a negative one asks the texture.
    if (sprite.width >= 0)
        return sprite.width;
    return sprite.material.texture != nullptr ? sprite.material.texture->GetWidth() : 0;
}

int32_t SpriteHeight(const qSprite& sprite)
{
    if (sprite.height >= 0)
        return sprite.height;
    return sprite.material.texture != nullptr ? sprite.material.texture->GetHeight() : 0;
}

qSprite::qSprite()
{
    material.srcBlend = 5;
    material.dstBlend = 6;
    material.lighting = 0;
    material.flags = 0;
}

qSprite::qSprite(qDevice* device, const char* file) : qSprite()
{
    // The delegated constructor has finished by now, so if Load throws, the destructor still runs;
    // it finds loaded at 0 and does not release again.
    Load(device, file);
}

qSprite::~qSprite()
{
    if (loaded)
        Release();
}

void qSprite::Load(qDevice* device, const char* file)
{
    // A picture loaded before is given back rather than lost.
    Release();
    device->CreateTexture(&material.texture);
    if (material.texture->Load(file, 0, kSpriteLoadFlags) < 0)
    {
        const char* reason = material.texture->GetErrorString(0);
        // The error is built while the texture still exists, since the reason text was obtained
        // from it.
        TeskError error("Error loading %s for sprite: %s", file, reason != nullptr ? reason : "");
        Release();
        throw error;
    }
    loaded = 1;
}

void qSprite::Release()
{
    if (material.texture != nullptr)
        material.texture->Release();
    // Clearing the pointer makes a repeated Release do nothing, which Load depends on when it
    // starts with one.
    material.texture = nullptr;
}

bool qSprite::Draw(qDevice* device)
{
    qBitmap* texture = material.texture;
    const int32_t w = width == -1 && texture != nullptr ? texture->GetWidth() : width;
    const int32_t h = height == -1 && texture != nullptr ? texture->GetHeight() : height;
    // The edges are cut to whole texels before their difference is scaled: width 100 with u from
    // 0.25 to 0.75 gives 25 and 75, so at scale 2 the rectangle is 100 pixels wide.
    const int32_t left = TruncateToInt(static_cast<float>(w) * texTopLeft.u);
    const int32_t top = TruncateToInt(static_cast<float>(h) * texTopLeft.v);
    const int32_t right = TruncateToInt(static_cast<float>(w) * texBottomRight.u);
    const int32_t bottom = TruncateToInt(static_cast<float>(h) * texBottomRight.v);
    const float drawnWidth = static_cast<float>(right - left) * scale;
    const float drawnHeight = static_cast<float>(bottom - top) * scale;

    device->SetLighting(false);
    const bool fog = device->GetFogEnable();
    device->SetFogEnable(false);

    ARGB color = ColorChannel(alpha) << 24;
    if (material.lighting != 0)
    {
        // Lit sprites take the material's colour under the ambient light.
        ARGB ambient = 0;
        device->GetAmbientColor(&ambient);
        for (int shift : {16, 8, 0})
        {
            // Both colours are multiplied as fractions: 128 under an ambient 128 gives 0.502 ×
            // 0.502 = 0.252, stored as 64.
            const float lit = static_cast<float>((material.color >> shift) & 0xFF) / 255.0f *
                              (static_cast<float>((ambient >> shift) & 0xFF) / 255.0f);
            color |= ColorChannel(lit) << shift;
        }
    }
    else
        color |= ColorChannel(red) << 16 | ColorChannel(green) << 8 | ColorChannel(blue);

    const float x0 = static_cast<float>(x);
    const float y0 = static_cast<float>(y);
    ScreenVertex corners[4];
    // Corners run clockwise on the screen from the top left. The four arrays must keep this order,
    // because kQuadIndices splits the quad along the diagonal from corner 0 to corner 2.
    const float cornerX[4] = {x0, x0 + drawnWidth, x0 + drawnWidth, x0};
    const float cornerY[4] = {y0, y0, y0 + drawnHeight, y0 + drawnHeight};
    const float cornerU[4] = {texTopLeft.u, texBottomRight.u, texBottomRight.u, texTopLeft.u};
    const float cornerV[4] = {texTopLeft.v, texTopLeft.v, texBottomRight.v, texBottomRight.v};
    for (int k = 0; k < 4; ++k)
    {
        corners[k].x = cornerX[k];
        corners[k].y = cornerY[k];
        corners[k].z = depth;
        corners[k].rhw = rhw;
        corners[k].color = color;
        corners[k].u = cornerU[k];
        corners[k].v = cornerV[k];
    }
    const VertexFormat format = ScreenVertexFormat();
    device->DrawIndexed(kTriangleList, corners, 4, &format, kQuadIndices, 6, &material);

    device->SetLighting(true);
    device->SetFogEnable(fog);
    return true;
}
