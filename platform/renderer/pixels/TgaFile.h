#pragma once

#include "platform/renderer/pixels/PixelImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//! The fields of a TGA file's 18-byte header that reading needs.
struct TgaHeader
{
    int imageType = 0; //!< 1..3 plain, 9..11 run-length (colour-mapped, true colour, grey)
    int width = 0;
    int height = 0;
    int bits = 0;           //!< bits per pixel
    int descriptor = 0;     //!< 0x20: rows top first; 0x10: columns right to left
    size_t pixelOffset = 0; //!< where the pixel data starts (after the id and colour map)
};

//! Reads the header when the bytes can be a TGA file of a kind pictures use; false otherwise.
bool ReadTgaHeader(const uint8_t* data, size_t size, TgaHeader& header);

//! True when the file holds all width x height pixels its header promises (run-length
//! packets included).
bool TgaPixelsComplete(const TgaHeader& header, const uint8_t* data, size_t size);

//! Decodes a 16-bit true-colour TGA picture into X1R5G5B5 words, every bit kept (the general
//! decoder would widen them to 8 bits a channel and drop the top bit). False with the reason
//! in error for a broken file.
bool DecodeTga16(const TgaHeader& header, const uint8_t* data, size_t size, PixelImage& out, std::string& error);

//! Whether DecodeTga16 reads this kind of TGA file.
inline bool IsTga16(const TgaHeader& header)
{
    return (header.imageType == 2 || header.imageType == 10) && (header.bits == 15 || header.bits == 16);
}

//! The image as a TGA file: 16-bit layouts with 5-bit channels as 16-bit words, layouts
//! with alpha as 32 bits, everything else as 24 bits, rows top first.
std::vector<uint8_t> EncodeTga(const PixelImage& image);
