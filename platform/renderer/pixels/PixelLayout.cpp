/*
 * Knows how each layout stores a pixel and converts single pixels to and from 0xAARRGGBB, the
 * common form between layouts. The 16-bit layouts share one pair of routines driven by the channel
 * widths from PackingOf; the others are handled case by case. Block layouts have only their sizes
 * here, so DecodePixel and EncodePixel do nothing useful for them. Words are put together byte by
 * byte, low byte first, so neither the processor's byte order nor alignment matters.
 */
#include "platform/renderer/pixels/PixelLayout.h"

#include <cstring>

namespace
{

// Channel widths of the packed 16-bit layouts, alpha first; 0 where absent.
struct Packed16
{
    int a, r, g, b;
};

// Red is wider than 0 in each 16-bit layout, so callers test r to learn whether the layout is one
// of them.
Packed16 PackingOf(PixelLayout layout)
{
    switch (layout)
    {
    case PixelLayout::R5G6B5:
        return {0, 5, 6, 5};
    case PixelLayout::X1R5G5B5:
        return {0, 5, 5, 5};
    case PixelLayout::A1R5G5B5:
        return {1, 5, 5, 5};
    case PixelLayout::A4R4G4B4:
        return {4, 4, 4, 4};
    default:
        return {0, 0, 0, 0};
    }
}

// n-bit value to 8 bits by repeating its bits, so 0 and the maximum map to 0 and 255.
uint32_t Expand(uint32_t v, int bits)
{
    // The 5-bit value 22 gives 22 << 3 = 176, then 22 >> 2 = 5 for the low bits, together 181. The
    // width must not be 0, or filled would never grow and the loop would not end.
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8)
    {
        int shift = 8 - filled - bits;
        out |= shift >= 0 ? v << shift : v >> -shift;
        filled += bits;
    }
    return out & 0xFF;
}

// 8 bits to n bits, rounded to the nearest level.
uint32_t Reduce(uint32_t v, int bits)
{
    uint32_t max = (1u << bits) - 1;
    // Adding 127, half of 255, does the rounding: 128 to 5 bits is (128 * 31 + 127) / 255 = 16.
    // Values made by Expand come back unchanged: 181 gives 22 again.
    return (v * max + 127) / 255;
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Write16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Write32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Channels lie from the low bits up as blue, green, red, alpha. As R5G6B5, 0xF800 has red 31 and
// nothing else, and decodes to 0xFFFF0000.
uint32_t Decode16(Packed16 k, uint32_t w)
{
    uint32_t b = w & ((1u << k.b) - 1);
    uint32_t g = (w >> k.b) & ((1u << k.g) - 1);
    uint32_t r = (w >> (k.b + k.g)) & ((1u << k.r) - 1);
    // The test also keeps a width of 0 away from Expand.
    uint32_t a = k.a ? Expand((w >> (k.b + k.g + k.r)) & ((1u << k.a) - 1), k.a) : 0xFF;
    return a << 24 | Expand(r, k.r) << 16 | Expand(g, k.g) << 8 | Expand(b, k.b);
}

uint32_t Encode16(Packed16 k, uint32_t argb)
{
    uint32_t w = Reduce(argb & 0xFF, k.b) | Reduce((argb >> 8) & 0xFF, k.g) << k.b |
                 Reduce((argb >> 16) & 0xFF, k.r) << (k.b + k.g);
    int used = k.r + k.g + k.b;
    // Without alpha the bits above the colours are set to 1: black in X1R5G5B5 becomes 0x8000.
    // R5G6B5 uses all 16 bits, so nothing is added.
    if (k.a)
        w |= Reduce(argb >> 24, k.a) << used;
    else
        w |= (0xFFFFu << used) & 0xFFFF;
    return w;
}

} // namespace

// A layout has either a pixel size or a block size, and the other is 0; callers take the block
// path when the block size is not 0. The last value masks the colour bits of a stored pixel,
// without alpha or unused bits.
LayoutTraits TraitsOf(PixelLayout layout)
{
    switch (layout)
    {
    case PixelLayout::B8G8R8:
        return {3, 0, false, 0xFFFFFF};
    case PixelLayout::A8R8G8B8:
        return {4, 0, true, 0xFFFFFF};
    case PixelLayout::X8R8G8B8:
        return {4, 0, false, 0xFFFFFF};
    case PixelLayout::R5G6B5:
        return {2, 0, false, 0xFFFF};
    case PixelLayout::X1R5G5B5:
        return {2, 0, false, 0x7FFF};
    case PixelLayout::A1R5G5B5:
        return {2, 0, true, 0x7FFF};
    case PixelLayout::A4R4G4B4:
        return {2, 0, true, 0x0FFF};
    case PixelLayout::A8:
        return {1, 0, true, 0};
    case PixelLayout::Bc1:
        return {0, 8, false, 0};
    case PixelLayout::Bc2:
    case PixelLayout::Bc3:
        return {0, 16, true, 0};
    case PixelLayout::Unknown:
        break;
    }
    // Unknown has both sizes 0, so its rows take no bytes.
    return {0, 0, false, 0};
}

size_t RowBytes(PixelLayout layout, int width)
{
    LayoutTraits t = TraitsOf(layout);
    // A partly covered block is stored whole: a Bc1 row 5 pixels wide takes 2 blocks, 16 bytes.
    // StoredRows rounds the height the same way.
    if (t.bytesPerBlock)
        return size_t((width + 3) / 4) * size_t(t.bytesPerBlock);
    return size_t(width) * size_t(t.bytesPerPixel);
}

int StoredRows(PixelLayout layout, int height)
{
    return IsBlockLayout(layout) ? (height + 3) / 4 : height;
}

uint32_t DecodePixel(PixelLayout layout, const uint8_t* p)
{
    switch (layout)
    {
    case PixelLayout::B8G8R8:
        return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case PixelLayout::A8R8G8B8:
        return Read32(p);
    case PixelLayout::X8R8G8B8:
        return Read32(p) | 0xFF000000u;
    case PixelLayout::A8:
        // A8 holds no colour, so it reads as white with the stored alpha.
        return uint32_t(p[0]) << 24 | 0xFFFFFF;
    default:
        break;
    }
    Packed16 k = PackingOf(layout);
    if (k.r)
        return Decode16(k, Read16(p));
    // Block layouts and Unknown end here; EncodePixel leaves the bytes untouched for them.
    return 0;
}

void EncodePixel(PixelLayout layout, uint8_t* p, uint32_t argb)
{
    switch (layout)
    {
    case PixelLayout::B8G8R8:
        p[0] = static_cast<uint8_t>(argb);
        p[1] = static_cast<uint8_t>(argb >> 8);
        p[2] = static_cast<uint8_t>(argb >> 16);
        return;
    case PixelLayout::A8R8G8B8:
        Write32(p, argb);
        return;
    case PixelLayout::X8R8G8B8:
        Write32(p, argb | 0xFF000000u);
        return;
    case PixelLayout::A8:
        p[0] = static_cast<uint8_t>(argb >> 24);
        return;
    default:
        break;
    }
    Packed16 k = PackingOf(layout);
    if (k.r)
        Write16(p, Encode16(k, argb));
}

// Gives the colour that would come back after storing argb in the layout, by encoding and decoding
// one pixel.
uint32_t QuantizeColour(PixelLayout layout, uint32_t argb)
{
    // Blocks keep their end colours as R5G6B5, so that stands in for them; the alpha returned is
    // then 0xFF.
    if (IsBlockLayout(layout))
        layout = PixelLayout::R5G6B5;
    if (layout == PixelLayout::Unknown)
        return argb;
    uint8_t pixel[4];
    EncodePixel(layout, pixel, argb);
    return DecodePixel(layout, pixel);
}

void ConvertPixels(PixelLayout from, const uint8_t* src, PixelLayout to, uint8_t* dst, int count)
{
    int inSize = TraitsOf(from).bytesPerPixel;
    int outSize = TraitsOf(to).bytesPerPixel;
    // Copying the bytes keeps what a decode would lose, such as the top bit of X1R5G5B5, which
    // EncodePixel sets to 1 each time. The two buffers must not overlap.
    if (from == to)
    {
        std::memcpy(dst, src, size_t(count) * size_t(inSize));
        return;
    }
    // Meant for plain layouts: a block layout has a pixel size of 0, so the pointer would not
    // advance.
    for (int i = 0; i < count; ++i)
        EncodePixel(to, dst + size_t(i) * outSize, DecodePixel(from, src + size_t(i) * inSize));
}
