/*
 * Builds a 24-bit bitmap file in memory: a 54-byte header, written field by field with the low
 * byte first, then the pixels. EncodeBmp asks the image for one row of 0xAARRGGBB colours at a
 * time, so the image's own layout does not matter. Alpha is dropped.
 */
#include "platform/renderer/pixels/BmpFile.h"

namespace
{

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

std::vector<uint8_t> EncodeBmp(const PixelImage& image)
{
    const uint32_t width = uint32_t(image.Width()), height = uint32_t(image.Height());
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes of colour and is stored as 16.
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = rowBytes * height;
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put(out, 54 + pixelBytes, 4);
    Put(out, 0, 4);
    Put(out, 54, 4); // where the pixels start
    Put(out, 40, 4); // size of the information header
    Put(out, width, 4);
    Put(out, height, 4); // positive: rows bottom first
    Put(out, 1, 2);      // planes
    Put(out, 24, 2);     // bits a pixel
    Put(out, 0, 4);      // no compression
    Put(out, pixelBytes, 4);
    Put(out, 2835, 4); // 72 dots an inch
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    std::vector<uint32_t> colours(width);
    for (uint32_t row = 0; row < height; ++row)
    {
        image.ReadArgb(0, int(height - 1 - row), int(width), 1, colours.data());
        for (uint32_t colour : colours)
            Put(out, colour & 0xFFFFFF, 3);
        // The gap is 0 to 3 bytes; readers find each row by rowBytes, so leaving it out would skew
        // the picture.
        out.resize(out.size() + (rowBytes - width * 3), 0);
    }
    return out;
}
