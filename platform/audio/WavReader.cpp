/*
 * Decodes a RIFF WAVE file held in memory into 16-bit samples. ReadWav walks the chunks once,
 * remembering the first format chunk and the first data chunk, and checks the format fields before
 * it writes to out, so a refused file leaves out as it was. ConvertSample then turns each stored
 * sample into a short, floats passing through ClampToShort. No state is kept between calls.
 */
#include "platform/audio/WavReader.h"

#include <cmath>
#include <cstring>

namespace audio
{

namespace
{

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 1000000;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters.
uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

int16_t ClampToShort(double value)
{
    // Only NaN differs from itself. It becomes silence, as converting it to an integer would be
    // undefined.
    if (!(value == value))
        return 0;
    // 1.0 gives 32767 and -1.0 gives -32767; only values below -1.0 reach the limit of -32768.
    double scaled = std::round(value * 32767.0);
    if (scaled > 32767.0)
        return 32767;
    if (scaled < -32768.0)
        return -32768;
    return static_cast<int16_t>(scaled);
}

// One sample of the file's encoding as a signed 16-bit value.
int16_t ConvertSample(const uint8_t* p, uint16_t format, int bits)
{
    if (format == kFormatFloat)
    {
        if (bits == 32)
        {
            uint32_t raw = Read32(p);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            return ClampToShort(value);
        }
        uint64_t raw = Read32(p) | (static_cast<uint64_t>(Read32(p + 4)) << 32);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return ClampToShort(value);
    }
    switch (bits)
    {
    // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
    case 8:
        return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
        return static_cast<int16_t>(Read16(p));
    // Wider integers keep their top 16 bits, so the low bytes are skipped and not rounded:
    // 0x123456 becomes 0x1234.
    case 24:
        return static_cast<int16_t>(Read16(p + 1));
    default:
        return static_cast<int16_t>(Read16(p + 2));
    }
}

} // namespace

bool LooksLikeWav(const uint8_t* data, size_t size)
{
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool ReadWav(const uint8_t* data, size_t size, PcmData& out, std::string& error)
{
    if (!LooksLikeWav(data, size))
    {
        error = "not a RIFF WAVE file";
        return false;
    }
    // The RIFF size may promise more than the file holds; the chunks are checked one by one.
    size_t end = size;
    // The RIFF size excludes its own 8-byte header. A smaller size than the file's hides trailing
    // bytes from the walk; a value below 4 could not cover the WAVE tag and is ignored.
    uint32_t riffSize = Read32(data + 4);
    if (riffSize >= 4 && static_cast<size_t>(riffSize) + 8 < end)
        end = static_cast<size_t>(riffSize) + 8;

    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* samples = nullptr;
    uint32_t dataSize = 0;
    size_t at = 12;
    while (at + 8 <= end)
    {
        const uint8_t* chunk = data + at;
        uint32_t chunkSize = Read32(chunk + 4);
        // The loop condition keeps this subtraction from wrapping, whereas adding chunkSize to at
        // could overflow where size_t has 32 bits.
        if (chunkSize > end - at - 8)
        {
            error = "WAVE file is truncated: a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !fmt)
        {
            fmt = chunk + 8;
            fmtSize = chunkSize;
        }
        else if (std::memcmp(chunk, "data", 4) == 0 && !samples)
        {
            samples = chunk + 8;
            dataSize = chunkSize;
        }
        // Chunks start on even offsets: one of 5 bytes advances by 8 + 5 + 1 = 14. If the last pad
        // byte is absent, at passes end and the loop simply stops.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
    }
    if (!fmt)
    {
        error = "WAVE file has no format chunk";
        return false;
    }
    if (!samples)
    {
        error = "WAVE file has no data chunk";
        return false;
    }
    if (fmtSize < 16)
    {
        error = "WAVE format chunk is too short";
        return false;
    }

    uint16_t format = Read16(fmt);
    uint16_t channels = Read16(fmt + 2);
    uint32_t rate = Read32(fmt + 4);
    uint16_t blockAlign = Read16(fmt + 12);
    uint16_t bits = Read16(fmt + 14);
    if (format == kFormatExtensible)
    {
        // 16 basic bytes, a 2-byte extension size and 22 bytes of extension make 40.
        if (fmtSize < 40 || Read16(fmt + 16) < 22)
        {
            error = "WAVE extensible format chunk is too short";
            return false;
        }
        // The sub-format GUID begins with the plain format tag.
        format = Read16(fmt + 24);
    }
    if (format != kFormatPcm && format != kFormatFloat)
    {
        error = "WAVE sample format " + std::to_string(format) + " is not supported";
        return false;
    }
    if (channels != 1 && channels != 2)
    {
        error = "WAVE files of " + std::to_string(channels) + " channels are not supported";
        return false;
    }
    bool bitsOk =
        format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
    if (!bitsOk)
    {
        error = "WAVE samples of " + std::to_string(bits) + " bits are not supported";
        return false;
    }
    if (rate == 0 || rate > kMaxRate)
    {
        error = "WAVE sample rate " + std::to_string(rate) + " is out of range";
        return false;
    }
    int sampleBytes = bits / 8;
    // Passing this also means blockAlign is not zero, which the division below relies on.
    if (blockAlign != channels * sampleBytes)
    {
        error = "WAVE block alignment does not match its channels and sample size";
        return false;
    }

    // An incomplete last frame is dropped: 10 bytes in frames of 4 give 2 frames, so the loop
    // never reads past the data chunk.
    size_t frames = dataSize / blockAlign;
    out.rate = static_cast<int>(rate);
    out.channels = channels;
    out.sourceFrameBytes = blockAlign;
    out.samples.resize(frames * channels);
    const uint8_t* p = samples;
    for (size_t i = 0; i < out.samples.size(); ++i, p += sampleBytes)
        out.samples[i] = ConvertSample(p, format, bits);
    return true;
}

} // namespace audio
