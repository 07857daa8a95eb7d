/*
 * Reads TGA headers and 16-bit TGA pictures, and writes images as uncompressed TGA files.
 * ReadTgaHeader comes first, as the other readers rely on the values it has checked. ReadPixels
 * walks the data both for the completeness test and for decoding, so the two agree on what counts
 * as cut off. DecodeTga16 unpacks the pixels in file order and then turns rows and columns the
 * right way round.
 */
#include "platform/renderer/pixels/TgaFile.h"

#include <algorithm>

namespace
{

uint16_t Get16(const uint8_t* p)
{
    // Low byte first: D0 02 gives 0x02D0 = 720.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Walks the pixel data, plain or run-length, and copies each pixel's bytes to out when
// given; false when the data ends before the last pixel.
bool ReadPixels(const TgaHeader& header, const uint8_t* data, size_t size, uint8_t* out)
{
    // Rounded up, so 15 bits take 2 bytes. The header has to come from ReadTgaHeader: bits of 0
    // would give 0 here and a division by zero below.
    const size_t pixelBytes = size_t(header.bits + 7) / 8;
    const size_t count = size_t(header.width) * size_t(header.height);
    size_t offset = header.pixelOffset;
    // Has to come before the subtractions below, which would wrap around for an offset past the
    // end.
    if (offset > size)
        return false;
    if (header.imageType < 8)
    {
        if ((size - offset) / pixelBytes < count)
            return false;
        if (out)
            std::copy(data + offset, data + offset + count * pixelBytes, out);
        return true;
    }
    size_t done = 0;
    while (done < count)
    {
        if (offset >= size)
            return false;
        const uint8_t packet = data[offset++];
        const bool repeat = packet & 0x80;
        // The low seven bits hold the run less one: 0x83 repeats the one pixel after it 4 times,
        // 0x03 is followed by 4 separate pixels. A run that goes past the last pixel is cut short,
        // not refused.
        const size_t run = std::min<size_t>((packet & 0x7F) + 1, count - done);
        const size_t needed = repeat ? pixelBytes : run * pixelBytes;
        if (size - offset < needed)
            return false;
        if (out)
        {
            for (size_t i = 0; i < run; ++i)
                std::copy_n(data + offset + (repeat ? 0 : i * pixelBytes), pixelBytes, out + (done + i) * pixelBytes);
        }
        offset += needed;
        done += run;
    }
    return true;
}

} // namespace

bool ReadTgaHeader(const uint8_t* data, size_t size, TgaHeader& header)
{
    // The decoder reads missing header bytes as zeros, so a cut-off header still names a
    // picture (whose pixels are then missing).
    uint8_t bytes[18] = {};
    std::copy_n(data, std::min<size_t>(size, sizeof bytes), bytes);
    const int mapType = bytes[1], imageType = bytes[2], bits = bytes[16];
    const int mapLength = Get16(bytes + 5), mapEntryBits = bytes[7];
    // Clears the run-length bit, so 9..11 are checked as 1..3; type 8 becomes 0 and is refused.
    const int plainType = imageType & ~8;
    if (size == 0 || mapType > 1 || plainType < 1 || plainType > 3 || imageType > 11)
        return false;
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return false;
    header.imageType = imageType;
    header.width = Get16(bytes + 12);
    header.height = Get16(bytes + 14);
    header.bits = bits;
    header.descriptor = bytes[17];
    header.pixelOffset = 18 + size_t(bytes[0]);
    // A colour map is skipped whatever the image type: 256 entries of 24 bits and no id put the
    // pixels at 18 + 768 = 786.
    if (mapType == 1)
        header.pixelOffset += size_t(mapLength) * size_t((mapEntryBits + 7) / 8);
    return true;
}

bool TgaPixelsComplete(const TgaHeader& header, const uint8_t* data, size_t size)
{
    return ReadPixels(header, data, size, nullptr);
}

bool DecodeTga16(const TgaHeader& header, const uint8_t* data, size_t size, PixelImage& out, std::string& error)
{
    const int width = header.width, height = header.height;
    if (width == 0 || height == 0)
    {
        error = "Invalid TGA picture size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    PixelImage image;
    if (!image.Allocate(width, height, PixelLayout::X1R5G5B5))
    {
        error = "Picture too large: " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Holds 2 bytes a pixel, so the header has to satisfy IsTga16; wider pixels would be written
    // past the end.
    std::vector<uint8_t> words(size_t(width) * size_t(height) * 2);
    if (!ReadPixels(header, data, size, words.data()))
    {
        error = "Truncated TGA picture";
        return false;
    }
    const bool topFirst = header.descriptor & 0x20, rightFirst = header.descriptor & 0x10;
    for (int y = 0; y < height; ++y)
    {
        // For a file stored bottom row first with height 4, row 0 of the image is taken from row 3
        // of the data.
        const uint8_t* in = words.data() + size_t(topFirst ? y : height - 1 - y) * width * 2;
        uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x)
            std::copy_n(in + 2 * size_t(rightFirst ? width - 1 - x : x), 2, row + 2 * size_t(x));
    }
    out = std::move(image);
    return true;
}

std::vector<uint8_t> EncodeTga(const PixelImage& image)
{
    std::vector<uint8_t> out;
    const PixelLayout layout = image.Layout();
    // Only the layouts with 5-bit channels stay 16 bits wide; R5G6B5 is written as 24 bits and
    // A4R4G4B4 as 32.
    const bool words = layout == PixelLayout::X1R5G5B5 || layout == PixelLayout::A1R5G5B5;
    const bool alpha = TraitsOf(layout).hasAlpha;
    const int bits = words ? 16 : alpha ? 32 : 24;
    const int alphaBits = layout == PixelLayout::A1R5G5B5 ? 1 : bits == 32 ? 8 : 0;
    const PixelLayout written = words ? layout : alpha ? PixelLayout::A8R8G8B8 : PixelLayout::B8G8R8;

    out.reserve(18 + size_t(image.Width()) * image.Height() * (bits / 8));
    // Image type 2 is uncompressed true colour. These 12 bytes and the 6 pushed below make up the
    // 18-byte header.
    const uint8_t header[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.insert(out.end(), header, header + sizeof header);
    Put16(out, unsigned(image.Width()));
    Put16(out, unsigned(image.Height()));
    out.push_back(static_cast<uint8_t>(bits));
    // The low bits give the number of alpha bits, so 32-bit files get 0x28 and A1R5G5B5 gets 0x21.
    out.push_back(static_cast<uint8_t>(0x20 | alphaBits)); // rows top first

    const size_t rowBytes = size_t(image.Width()) * (bits / 8);
    std::vector<uint32_t> colours(size_t(image.Width()));
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < image.Height(); ++y)
    {
        if (written == layout)
        {
            // Copied row by row, as the file has no padding between rows.
            out.insert(out.end(), image.Row(y), image.Row(y) + rowBytes);
            continue;
        }
        image.ReadArgb(0, y, image.Width(), 1, colours.data());
        for (int x = 0; x < image.Width(); ++x)
            EncodePixel(written, row.data() + size_t(x) * (bits / 8), colours[size_t(x)]);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
