/*
 * Does the colour arithmetic on packed 0xAARRGGBB values and saves finished pictures. Each
 * function unpacks bytes, computes in float and repacks through ClampByte, so no channel can spill
 * into its neighbour.
 */
#include "Picture.h"

#include "platform/renderer/pixels/PictureFile.h"
#include "platform/renderer/pixels/PixelImage.h"

#include <algorithm>

namespace
{
uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

uint32_t ClampByte(float value)
{
    // Adding a half rounds to nearest, as the cast drops the fraction. Clamping comes first
    // because converting an out-of-range float to an integer is undefined.
    return static_cast<uint32_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}
} // namespace

uint32_t MixColour(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float ca = static_cast<float>(Channel(a, shift));
        const float cb = static_cast<float>(Channel(b, shift));
        out |= ClampByte(ca + (cb - ca) * t) << shift;
    }
    return out;
}

uint32_t ShadeColour(uint32_t colour, float factor)
{
    uint32_t out = colour & 0xFF000000;
    // Stopping at 24 leaves out the alpha byte, already copied above.
    for (int shift = 0; shift < 24; shift += 8)
        out |= ClampByte(static_cast<float>(Channel(colour, shift)) * factor) << shift;
    return out;
}

uint32_t WithAlpha(uint32_t colour, float alpha)
{
    return (colour & 0x00FFFFFF) | ClampByte(alpha * 255.0f) << 24;
}

Picture::Picture(int width_, int height_, uint32_t fill)
    : width(width_), height(height_), pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill)
{
}

bool Picture::SaveTga(const std::string& path, bool alpha, std::string& error) const
{
    PixelImage image;
    // Allocation must succeed before any pixels are written; the layout chosen here decides
    // whether their alpha survives.
    if (!image.Allocate(width, height, alpha ? PixelLayout::A8R8G8B8 : PixelLayout::B8G8R8))
    {
        error = "picture size not supported: " + path;
        return false;
    }
    image.WriteArgb(0, 0, width, height, pixels.data());
    return SavePicture(image, path, error);
}
