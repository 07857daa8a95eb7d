#include "platform/renderer/pixels/PictureChecks.h"

#include "platform/renderer/pixels/TgaFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length)
{
    return size >= length && std::memcmp(data, magic, length) == 0;
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Contains(const uint8_t* data, size_t size, const char* marker, size_t length)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(marker);
    return std::search(data, data + size, bytes, bytes + length) != data + size;
}

} // namespace

bool IsPng(const uint8_t* data, size_t size)
{
    return StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8);
}

bool IsJpeg(const uint8_t* data, size_t size)
{
    // The decoder skips any number of 0xFF fill bytes before the start marker.
    size_t at = 0;
    while (at < size && data[at] == 0xFF)
        ++at;
    return at > 0 && at < size && data[at] == 0xD8;
}

bool IsBmp(const uint8_t* data, size_t size)
{
    return StartsWith(data, size, "BM", 2);
}

// The decoders fill what a cut-off file lacks with zeros instead of failing, so every kind
// of file is first checked for the end its format promises.
bool IsComplete(const uint8_t* data, size_t size)
{
    if (IsPng(data, size))
        return Contains(data, size, "IEND", 4);
    if (IsJpeg(data, size))
        return Contains(data, size, "\xFF\xD9", 2); // the end marker never occurs inside coded data
    if (IsBmp(data, size))
    {
        if (size < 26)
            return false;
        const uint32_t pixelOffset = Get32(data + 10);
        int64_t width = 0, height = 0;
        int bits = 0;
        uint32_t compression = 0;
        if (Get32(data + 14) == 12)
        {
            // The old header: 16-bit sizes, no compression.
            width = data[18] | data[19] << 8;
            height = data[20] | data[21] << 8;
            bits = data[24] | data[25] << 8;
        }
        else
        {
            if (size < 34)
                return false;
            width = int32_t(Get32(data + 18));
            height = int32_t(Get32(data + 22));
            bits = data[28] | data[29] << 8;
            compression = Get32(data + 30);
        }
        // Run-length data (which the decoder refuses) and sizes it refuses anyway are left to
        // it; every other compression code it reads as plain rows.
        if (compression == 1 || compression == 2 || std::abs(width) > (1 << 24) || std::abs(height) > (1 << 24))
            return true;
        // Depths above 16 other than 24 are read as 32-bit words.
        const int64_t readBits = bits > 16 && bits != 24 ? 32 : bits;
        const int64_t rowBytes = (std::abs(width) * readBits + 31) / 32 * 4;
        return pixelOffset <= size && rowBytes * std::abs(height) <= int64_t(size - pixelOffset);
    }
    TgaHeader tga;
    if (ReadTgaHeader(data, size, tga))
        return TgaPixelsComplete(tga, data, size);
    return true;
}
