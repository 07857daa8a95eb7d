/*
 * Converts 4x4 pixel blocks between the Bc1, Bc2 and Bc3 layouts and 0xAARRGGBB words. Decoding is
 * done by hand: the colour half fills all sixteen pixels as a palette lookup, then Bc2 and Bc3
 * replace the top byte with their own alpha. Encoding reorders the pixels into bytes for stb_dxt,
 * except that Bc2 alpha is packed here. Bc1 blocks take 8 bytes; the other two take 16, alpha
 * first.
 */
#include "platform/renderer/pixels/BlockCompression.h"

#include <cstring>

// The encoder is compiled here with internal linkage, so no other copy can clash with it.
#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_dxt.h>
#pragma GCC diagnostic pop

namespace
{

// Repeats each channel's high bits in its low ones so that full scale reaches 255: a five-bit 31
// becomes 255 and 16 becomes 132. The top byte stays 0 for the caller to fill.
uint32_t Expand565(uint16_t c)
{
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Blends each colour channel separately, rounding down: 255 and 0 weighted 2 to 1 give 170. Alpha
// is dropped, so callers set it again.
uint32_t Mix(uint32_t a, uint32_t b, int wa, int wb)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
    }
    return out;
}

// The colour half of every block layout; Bc1 alone may use the three-colour mode with
// transparent black.
void DecodeColourBlock(const uint8_t* block, bool allowTransparent, uint32_t argb[16])
{
    uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
    uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
    uint32_t palette[4];
    palette[0] = 0xFF000000u | Expand565(c0);
    palette[1] = 0xFF000000u | Expand565(c1);
    // The order of the raw 16-bit endpoints selects the mode; equal endpoints count as
    // three-colour where that is allowed.
    if (c0 > c1 || !allowTransparent)
    {
        palette[2] = 0xFF000000u | Mix(palette[0], palette[1], 2, 1);
        palette[3] = 0xFF000000u | Mix(palette[0], palette[1], 1, 2);
    }
    else
    {
        palette[2] = 0xFF000000u | Mix(palette[0], palette[1], 1, 1);
        palette[3] = 0;
    }
    uint32_t indices =
        uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    // Two bits a pixel, the first pixel in the lowest bits.
    for (int i = 0; i < 16; ++i)
        argb[i] = palette[(indices >> (2 * i)) & 3];
}

void ToRgba(const uint32_t argb[16], uint8_t rgba[64])
{
    // stb_dxt reads bytes in red, green, blue, alpha order, whatever the host's byte order.
    for (int i = 0; i < 16; ++i)
    {
        rgba[4 * i + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(argb[i]);
        rgba[4 * i + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
}

} // namespace

void DecodeBlock(PixelLayout layout, const uint8_t* block, uint32_t argb[16])
{
    switch (layout)
    {
    case PixelLayout::Bc1:
        DecodeColourBlock(block, true, argb);
        return;
    case PixelLayout::Bc2:
        DecodeColourBlock(block + 8, false, argb);
        for (int i = 0; i < 16; ++i)
        {
            // Two pixels share a byte, the even one in the low half. Multiplying by 17 spreads
            // 0..15 over 0..255, so 8 becomes 136.
            uint32_t a = (block[i / 2] >> (4 * (i % 2))) & 0xF;
            argb[i] = (argb[i] & 0xFFFFFF) | (a * 17) << 24;
        }
        return;
    case PixelLayout::Bc3:
    {
        DecodeColourBlock(block + 8, false, argb);
        uint32_t a0 = block[0], a1 = block[1];
        uint32_t alpha[8] = {a0, a1};
        // A larger first endpoint gives six steps in between: 255 and 0 yield 218 at k = 1.
        // Otherwise there are four steps, and the last two entries are fixed at 0 and 255.
        if (a0 > a1)
        {
            for (uint32_t k = 1; k < 7; ++k)
                alpha[k + 1] = ((7 - k) * a0 + k * a1) / 7;
        }
        else
        {
            for (uint32_t k = 1; k < 5; ++k)
                alpha[k + 1] = ((5 - k) * a0 + k * a1) / 5;
            alpha[6] = 0;
            alpha[7] = 255;
        }
        // The 3-bit indices straddle byte borders, so the six bytes are joined into one 48-bit
        // number first.
        uint64_t bits = 0;
        for (int k = 0; k < 6; ++k)
            bits |= uint64_t(block[2 + k]) << (8 * k);
        for (int i = 0; i < 16; ++i)
            argb[i] = (argb[i] & 0xFFFFFF) | alpha[(bits >> (3 * i)) & 7] << 24;
        return;
    }
    default:
        for (int i = 0; i < 16; ++i)
            argb[i] = 0;
        return;
    }
}

void EncodeBlock(PixelLayout layout, const uint32_t argb[16], uint8_t* block)
{
    uint8_t rgba[64];
    ToRgba(argb, rgba);
    switch (layout)
    {
    case PixelLayout::Bc1:
        stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
        return;
    case PixelLayout::Bc2:
        for (int i = 0; i < 8; ++i)
        {
            // Adding 127 rounds to the nearest step: 128 becomes 8. Alphas decoded from Bc2 return
            // to the same four bits.
            uint32_t lo = ((argb[2 * i] >> 24) * 15 + 127) / 255;
            uint32_t hi = ((argb[2 * i + 1] >> 24) * 15 + 127) / 255;
            block[i] = static_cast<uint8_t>(lo | hi << 4);
        }
        stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
        return;
    case PixelLayout::Bc3:
        // Flag 1 makes the encoder write 8 alpha bytes ahead of the colour; with 0 it writes the 8
        // colour bytes alone.
        stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
        return;
    default:
        // Other layouts leave the output block untouched.
        return;
    }
}
