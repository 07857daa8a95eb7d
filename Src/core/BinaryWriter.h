#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

//! Builds a little-endian binary record field by field in memory; the caller writes
//! the finished bytes out in one go.
class BinaryWriter
{
public:
    const std::vector<uint8_t>& Data() const { return bytes; }
    void Reserve(size_t count) { bytes.reserve(count); }

    void Bytes(const void* data, size_t count)
    {
        const uint8_t* b = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), b, b + count);
    }
    void Zeros(size_t count) { bytes.resize(bytes.size() + count, 0); }

    void U8(uint8_t value) { bytes.push_back(value); }
    void U16(uint16_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void U32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }

    void U16Array(const uint16_t* values, size_t count)
    {
        size_t at = bytes.size();
        bytes.resize(at + count * 2);
        for (size_t i = 0; i < count; ++i)
        {
            bytes[at + 2 * i] = static_cast<uint8_t>(values[i]);
            bytes[at + 2 * i + 1] = static_cast<uint8_t>(values[i] >> 8);
        }
    }

    //! A fixed-width text field: the string (cut to width - 1 characters) and zeros up
    //! to the full width, so that equal documents give equal bytes.
    void Text(const char* text, size_t width)
    {
        size_t length = strnlen(text, width - 1);
        Bytes(text, length);
        Zeros(width - length);
    }

private:
    std::vector<uint8_t> bytes;
};
