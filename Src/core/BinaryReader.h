#pragma once

#include "core/TeskError.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

//! Reads little-endian fields one after the other from bytes that came from outside
//! (a file read whole). Every read checks the remaining length first; a short block
//! throws TeskError naming the source and the field.
class BinaryReader
{
public:
    //! source names the data in messages (usually the file's path); it must outlive the reader.
    BinaryReader(const uint8_t* data, size_t size, const char* source) : data(data), size(size), source(source) {}

    size_t Position() const { return position; }
    size_t Size() const { return size; }
    size_t Remaining() const { return size - position; }

    //! Throws unless count more bytes remain; what names the field in the message.
    void Need(size_t count, const char* what) const
    {
        if (count > Remaining())
            throw TeskError("Can't load %s: the file ends inside %s (byte %zu of %zu, %zu more needed)", source, what,
                            position, size, count - Remaining());
    }

    //! The next count bytes, read in place.
    const uint8_t* Take(size_t count, const char* what)
    {
        Need(count, what);
        const uint8_t* at = data + position;
        position += count;
        return at;
    }

    void Skip(size_t count, const char* what) { Take(count, what); }
    void Bytes(void* out, size_t count, const char* what)
    {
        const uint8_t* at = Take(count, what);
        if (count)
            std::memcpy(out, at, count);
    }

    uint8_t U8(const char* what) { return *Take(1, what); }
    uint16_t U16(const char* what)
    {
        const uint8_t* b = Take(2, what);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    int16_t I16(const char* what) { return static_cast<int16_t>(U16(what)); }
    uint32_t U32(const char* what)
    {
        const uint8_t* b = Take(4, what);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
    float F32(const char* what) { return std::bit_cast<float>(U32(what)); }

    //! count 16-bit values into out.
    void U16Array(uint16_t* out, size_t count, const char* what)
    {
        // count may come straight from a file: keep count * 2 from wrapping.
        Need(count > SIZE_MAX / 2 ? SIZE_MAX : count * 2, what);
        const uint8_t* b = Take(count * 2, what);
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8);
    }

    //! A fixed-width text field: its width bytes go to out, cut at the first zero; a field
    //! that holds none is cut to width - 1 characters, so out always ends in a zero.
    void Text(char* out, size_t width, const char* what)
    {
        if (width == 0)
            return;
        const uint8_t* b = Take(width, what);
        std::memcpy(out, b, width);
        if (std::memchr(b, 0, width) == nullptr)
            out[width - 1] = '\0';
    }

private:
    const uint8_t* data;
    size_t size;
    const char* source;
    size_t position = 0;
};
