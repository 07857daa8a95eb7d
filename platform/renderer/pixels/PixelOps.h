#pragma once

#include "platform/renderer/pixels/PixelImage.h"

#include <cstdint>
#include <optional>

//! A rectangle of pixels as left, top, width and height; fractions are allowed.
struct PixelRect
{
    float x, y, w, h;
};

//! Copies the rectangle `from` of the source into the rectangle `to` of the target,
//! converting between layouts and scaling to the nearest pixel when the sizes differ.
//! Parts outside either image are left out. Source pixels whose colour equals the key
//! (compared at the source's precision, alpha ignored) are not copied. Pixels of the same
//! layout are copied unchanged.
void BlitPixels(const PixelImage& src, const PixelRect& from, PixelImage& dst, const PixelRect& to,
                std::optional<uint32_t> key);

//! Copies the whole source with its top-left corner at (x, y) of the target.
void CopyPixels(const PixelImage& src, PixelImage& dst, int x, int y, std::optional<uint32_t> key);

//! Sets every pixel of the rectangle (clipped to the image) to the colour.
void FillPixels(PixelImage& dst, int x, int y, int w, int h, uint32_t argb);

//! Draws a one-pixel line between the two points (rounded to the nearest pixel), both ends
//! included; pixels outside the image are skipped.
void DrawLinePixels(PixelImage& dst, float x1, float y1, float x2, float y2, uint32_t argb);

//! The next smaller mip level in A8R8G8B8: half the size (at least 1 pixel), each pixel the
//! mean of the up to 2x2 pixels it covers. Empty when the image is.
PixelImage HalveImage(const PixelImage& image);
