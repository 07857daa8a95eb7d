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
    return StartsWith(data, size, "\xFF\xD8", 2);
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
        if (size < 34)
            return false;
        const uint32_t pixelOffset = Get32(data + 10), compression = Get32(data + 30);
        const int64_t width = int32_t(Get32(data + 18)), height = int32_t(Get32(data + 22));
        const int bits = data[28] | data[29] << 8;
        if (compression != 0 && compression != 3)
            return true; // run-length data: the decoder checks what it reads
        const int64_t rowBytes = (std::abs(width) * bits + 31) / 32 * 4;
        return pixelOffset <= size && rowBytes * std::abs(height) <= int64_t(size - pixelOffset);
    }
    TgaHeader tga;
    if (ReadTgaHeader(data, size, tga))
        return TgaPixelsComplete(tga, data, size);
    return true;
}

bool JpegTablesFit(const uint8_t* data, size_t size)
{
    size_t pos = 2;
    while (pos + 4 <= size)
    {
        if (data[pos] != 0xFF)
            return true; // not a marker where one belongs: the decoder reports that itself
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF)
        {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
        {
            pos += 2;
            continue;
        }
        const size_t length = size_t(data[pos + 2]) << 8 | data[pos + 3];
        if (length < 2)
            return true;
        if (marker == 0xC4)
        {
            // Each table: class and id, 16 counts, then as many symbols as the counts add up to.
            // More than 256 symbols overruns the decoder's tables.
            size_t at = pos + 4, end = pos + 2 + length;
            while (at < end)
            {
                if (at > size || size - at < 17)
                    return true;
                size_t symbols = 0;
                for (int i = 1; i <= 16; ++i)
                    symbols += data[at + i];
                if (symbols > 256)
                    return false;
                at += 17 + symbols;
            }
        }
        pos += 2 + length;
        if (marker == 0xDA)
        {
            // Coded data runs to the next marker that is neither a stuffed 0xFF nor a restart.
            while (pos + 1 < size &&
                   !(data[pos] == 0xFF && data[pos + 1] != 0 && (data[pos + 1] < 0xD0 || data[pos + 1] > 0xD7)))
                ++pos;
        }
    }
    return true;
}
