#pragma once

#include <cstdint>

namespace movie
{

//! The layout of a target picture's pixels: 16 bits with the bit masks of red, green and
//! blue (5-6-5, 5-5-5 or 4-4-4; the bits outside them are left 0), or 24 bits (bytes blue,
//! green, red) or 32 bits (bytes blue, green, red, and one left at 255), little-endian.
struct PixelLayout
{
    int bits = 24;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;

    static PixelLayout Masks16(uint32_t red, uint32_t green, uint32_t blue) { return {16, red, green, blue}; }
    static PixelLayout Bits(int bits) { return {bits, 0, 0, 0}; }
    int BytesPerPixel() const { return bits / 8; }
};

//! Whether frames can be drawn in the layout: 24 or 32 bits, or 16 bits with three masks,
//! each one run of at most 8 bits, that do not overlap.
bool Drawable(const PixelLayout& layout);

//! Packs a row of 32-bit blue, green, red, x pixels into 16-bit pixels of the layout's masks,
//! keeping the top bits of each channel.
void PackRow16(const PixelLayout& layout, const uint8_t* bgrx, uint16_t* out, int count);

} // namespace movie
