#pragma once

#include <cstdint>

// Pixel formats of driver bitmaps and textures. Their byte layouts are fixed here once,
// because lightmap, octree and exported picture files store pixels in them. Multi-byte
// pixels are little-endian words; rows run top to bottom, GetPitch bytes apart.

//! 24-bit colour, three bytes a pixel: blue, green, red.
constexpr int32_t kFormatRGB24 = 1;
//! 32-bit colour with alpha: the word 0xAARRGGBB (bytes blue, green, red, alpha).
constexpr int32_t kFormatARGB32 = 2;
//! 32-bit colour without alpha: the word 0xXXRRGGBB, the top byte ignored.
constexpr int32_t kFormatXRGB32 = 3;
//! 16-bit colour 5:6:5, red in bits 11..15, green 5..10, blue 0..4.
constexpr int32_t kFormatRGB565 = 4;
//! 16-bit colour 5:5:5, red in bits 10..14, green 5..9, blue 0..4; bit 15 ignored.
constexpr int32_t kFormatXRGB1555 = 5;
//! 16-bit colour with one alpha bit: bit 15 alpha, then 5:5:5 as in kFormatXRGB1555.
constexpr int32_t kFormatARGB1555 = 8;
//! 16-bit colour with four alpha bits: alpha in bits 12..15, red 8..11, green 4..7, blue 0..3.
constexpr int32_t kFormatARGB4444 = 10;
//! Block-compressed colour (BC1/DXT1): 8 bytes per 4 by 4 texels, blocks in row order.
constexpr int32_t kFormatBC1 = 18;
//! Block-compressed colour with explicit 4-bit alpha (BC2/DXT3): 16 bytes per 4 by 4 texels.
constexpr int32_t kFormatBC2 = 19;
//! Block-compressed colour with interpolated alpha (BC3/DXT5): 16 bytes per 4 by 4 texels.
constexpr int32_t kFormatBC3 = 20;
//! 8-bit alpha, one byte a pixel; the colour reads as white.
constexpr int32_t kFormatA8 = 22;

//! Whether a format carries alpha in the sense the engine's loaders test (2, 8, 10, 22).
constexpr bool FormatHasAlpha(int32_t format)
{
    return format == kFormatARGB32 || format == kFormatARGB1555 || format == kFormatARGB4444 || format == kFormatA8;
}

//! Bitmap flag word (qBitmap::SetFlags): no mip levels.
constexpr int32_t kBitmapNoMipMaps = 2;
//! Bitmap flag word: the cells drawn with a tile texture lie in one column.
constexpr int32_t kBitmapOneColumn = 16;
//! Bitmap flag word: the cells drawn with a tile texture lie in one row.
constexpr int32_t kBitmapOneRow = 32;
//! Bitmap flag word, as the driver reports it: the picture has an alpha channel.
constexpr int32_t kBitmapHasAlpha = 0x40;
