/*
 * Builds sound files in memory and gives a test a throwaway current folder to keep them in. The
 * Put helpers append little-endian fields to a byte vector; MakeWav fills a format block and a
 * sample block with them first, since the chunk sizes ahead of the data depend on both.
 * CurrentScratchFolder writes such bytes to disk through WriteBytes, and it changes the current
 * folder of the whole process, so two of them must be nested, not interleaved.
 */
#include "SoundFixtures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{

// Low byte first. The casts drop everything above bit 15, so a sign-extended negative sample can
// be passed as it is.
void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// Expects value within -1 to 1. Format 3 copies the bits of a float, or of a double for a width
// other than 32; other formats scale to a 32-bit integer and keep its top bits.
void PutSample(std::vector<uint8_t>& out, double value, uint16_t format, uint16_t bits)
{
    if (format == 3)
    {
        if (bits == 32)
        {
            float f = static_cast<float>(value);
            uint32_t raw;
            std::memcpy(&raw, &f, 4);
            Put32(out, raw);
        }
        else
        {
            uint64_t raw;
            std::memcpy(&raw, &value, 8);
            Put32(out, static_cast<uint32_t>(raw));
            Put32(out, static_cast<uint32_t>(raw >> 32));
        }
        return;
    }
    // 0.5 becomes 1073741824 (0x40000000), which gives 192 in 8 bits, 16384 in 16 and the bytes 00
    // 00 40 in 24. The 8-bit case adds 128 because WAVE stores that width unsigned.
    int32_t full = static_cast<int32_t>(std::lround(value * 2147483647.0));
    switch (bits)
    {
    case 8:
        out.push_back(static_cast<uint8_t>((full >> 24) + 128));
        break;
    case 16:
        Put16(out, static_cast<uint32_t>(full >> 16));
        break;
    case 24:
        out.push_back(static_cast<uint8_t>(full >> 8));
        Put16(out, static_cast<uint32_t>(full >> 16));
        break;
    default:
        Put32(out, static_cast<uint32_t>(full));
    }
}

} // namespace

std::vector<uint8_t> MakeWav(const WavLayout& w)
{
    uint16_t blockAlign = static_cast<uint16_t>(w.channels * w.bits / 8);
    std::vector<uint8_t> fmt;
    Put16(fmt, w.extensible ? 0xFFFE : w.format);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    Put32(fmt, w.rate * blockAlign);
    Put16(fmt, blockAlign);
    Put16(fmt, w.bits);
    if (w.extensible)
    {
        // Bytes that follow this field: 2 for the valid bits, 4 for the speaker mask, 2 for the
        // format and 14 for the tail.
        Put16(fmt, 22);
        Put16(fmt, w.bits);
        Put32(fmt, w.channels == 1 ? 4 : 3);
        // Sub-format GUID: the format tag, then the standard tail.
        Put16(fmt, w.format);
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), tail, tail + 14);
    }
    std::vector<uint8_t> samples;
    for (uint32_t i = 0; i < w.frames; ++i)
    {
        double value = w.level * std::sin(2.0 * M_PI * 440.0 * i / w.rate);
        for (int c = 0; c < w.channels; ++c)
            PutSample(samples, value, w.format, w.bits);
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Counts all that follows this field, pad byte included, while the data chunk's own size
    // leaves the pad out. With 2205 bytes of 8-bit mono the data size is 2205 and this one 4 + 8 +
    // 16 + 8 + 2205 + 1 = 2242.
    Put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + samples.size() + (samples.size() & 1)));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, static_cast<uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    if (samples.size() & 1)
        out.push_back(0);
    return out;
}

std::vector<uint8_t> MakeMpegSilence(int frames)
{
    // 32 kbit/s at 32 kHz makes every layer I frame 48 bytes: the header, then no bits
    // allocated to any subband.
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i)
    {
        const uint8_t header[4] = {0xFF, 0xFF, 0x18, 0xC0};
        out.insert(out.end(), header, header + 4);
        out.insert(out.end(), 44, 0);
    }
    return out;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, since writing to an unopened stream sets its error state.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadText(const std::filesystem::path& path)
{
    // A missing file reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CurrentScratchFolder::CurrentScratchFolder() : previous(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sound-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    path = pattern;
    std::filesystem::current_path(path);
}

CurrentScratchFolder::~CurrentScratchFolder()
{
    std::error_code error;
    // Leave the folder before removing it, or the process would be left in a deleted one. The
    // error_code overloads keep a failure from throwing out of the destructor.
    std::filesystem::current_path(previous, error);
    std::filesystem::remove_all(path, error);
}

std::string CurrentScratchFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    std::filesystem::path file = path / name;
    // Lets name hold subfolders, as in "Miles/prov.rnk".
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, bytes);
    return file.string();
}

std::string CurrentScratchFolder::WriteText(const std::string& name, const std::string& text) const
{
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}
