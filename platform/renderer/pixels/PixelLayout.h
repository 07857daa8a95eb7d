#pragma once

#include <cstddef>
#include <cstdint>

//! How the pixels of a bitmap lie in memory. Colours cross every interface as 0xAARRGGBB
//! words; the layouts name the channels from the most significant bit of a little-endian
//! word down, as the driver's format codes do (B8G8R8 is the byte order blue, green, red).
enum class PixelLayout : uint8_t
{
    Unknown,
    B8G8R8,   //!< 3 bytes: blue, green, red
    A8R8G8B8, //!< 32-bit word 0xAARRGGBB
    X8R8G8B8, //!< 32-bit word, top byte unused
    R5G6B5,   //!< 16-bit word
    X1R5G5B5, //!< 16-bit word, top bit unused (kept as data)
    A1R5G5B5, //!< 16-bit word, top bit is alpha
    A4R4G4B4, //!< 16-bit word, top nibble is alpha
    A8,       //!< 1 byte of alpha; the colour reads as white
    Bc1,      //!< 4x4 blocks of 8 bytes: two 5:6:5 end colours and 2-bit indices
    Bc2,      //!< 4x4 blocks of 16 bytes: explicit 4-bit alpha, then a colour block
    Bc3,      //!< 4x4 blocks of 16 bytes: interpolated alpha, then a colour block
};

struct LayoutTraits
{
    int bytesPerPixel;   //!< 0 for block layouts
    int bytesPerBlock;   //!< 0 for pixel layouts; blocks are 4 x 4 pixels
    bool hasAlpha;       //!< the layout stores an alpha channel
    uint32_t colourMask; //!< bits of a pixel word that hold colour (no alpha, no unused bits)
};

LayoutTraits TraitsOf(PixelLayout layout);

inline bool IsBlockLayout(PixelLayout layout)
{
    return TraitsOf(layout).bytesPerBlock != 0;
}

//! Bytes of one row of pixels, or of one row of 4x4 blocks for the block layouts.
size_t RowBytes(PixelLayout layout, int width);

//! Number of rows as stored: the height, or the number of block rows.
int StoredRows(PixelLayout layout, int height);

//! The pixel at p as 0xAARRGGBB; layouts without alpha give alpha 0xFF. Pixel layouts only.
uint32_t DecodePixel(PixelLayout layout, const uint8_t* p);

//! Writes an 0xAARRGGBB colour at p, rounded to the layout's precision; unused bits are set.
//! Pixel layouts only.
void EncodePixel(PixelLayout layout, uint8_t* p, uint32_t argb);

//! The colour as the layout would store and give it back (block layouts round as 5:6:5).
uint32_t QuantizeColour(PixelLayout layout, uint32_t argb);

//! Converts count pixels between pixel layouts; equal layouts are copied unchanged.
void ConvertPixels(PixelLayout from, const uint8_t* src, PixelLayout to, uint8_t* dst, int count);
