/*
 * Collects zip members in memory and serialises them as one archive. Add computes the checksum and
 * encodes the data at once, so Bytes only has to lay out the local headers with their data, then
 * the central directory, then the end record with the comment. The offsets noted while writing the
 * first part are what link the directory to the members. Save writes those bytes to a temporary
 * file and renames it over the target.
 */
#include "tools/zip/ZipWriter.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace
{
// Writes the low byte first whatever the host's byte order; bits above the sixteenth are dropped.
void Put16(std::vector<unsigned char>& out, uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// Low half first, so 0x04034b50 comes out as the bytes 50 4b 03 04.
void Put32(std::vector<unsigned char>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutText(std::vector<unsigned char>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A fixed date (1 January 2000) keeps archives byte-identical from run to run.
constexpr uint32_t kDosTime = 0;
// Years since 1980 sit from bit 9 up, the month from bit 5 and the day in the low bits: 20 * 512 +
// 32 + 1 = 10273.
constexpr uint32_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
} // namespace

std::vector<unsigned char> DeflateRaw(std::string_view data)
{
    z_stream stream{};
    // Negative window bits make zlib leave out its header and trailer, which zip members must not
    // have.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // The bound depends on the stream's settings, so it is asked for after initialisation. A
    // buffer of this size lets a single Z_FINISH call complete.
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Released before the result is checked, so the throw below does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return out;
}

void ZipWriter::Add(std::string name, std::string_view data, uint16_t method, bool dataDescriptor)
{
    Member member;
    member.name = std::move(name);
    // The checksum and size describe data as passed in, before any compression done here.
    member.crc = static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    member.size = static_cast<uint32_t>(data.size());
    member.method = method;
    member.dataDescriptor = dataDescriptor;
    if (method == kDeflated)
        member.data = DeflateRaw(data);
    else
        member.data.assign(data.begin(), data.end());
    members.push_back(std::move(member));
}

std::vector<unsigned char> ZipWriter::Bytes() const
{
    std::vector<unsigned char> out;
    std::vector<uint32_t> offsets;
    for (const Member& m : members)
    {
        // Noted before the header is written, because the directory must point at the header and
        // not at the data.
        offsets.push_back(static_cast<uint32_t>(out.size()));
        // Bit 3 tells readers that the CRC and sizes follow the data.
        uint32_t flags = m.dataDescriptor ? 8 : 0;
        Put32(out, 0x04034b50);
        Put16(out, 20); // version needed
        Put16(out, flags);
        Put16(out, m.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, m.dataDescriptor ? 0 : m.crc);
        Put32(out, m.dataDescriptor ? 0 : static_cast<uint32_t>(m.data.size()));
        Put32(out, m.dataDescriptor ? 0 : m.size);
        Put16(out, static_cast<uint32_t>(m.name.size()));
        Put16(out, 0); // extra length
        PutText(out, m.name);
        out.insert(out.end(), m.data.begin(), m.data.end());
        if (m.dataDescriptor)
        {
            Put32(out, 0x08074b50);
            Put32(out, m.crc);
            Put32(out, static_cast<uint32_t>(m.data.size()));
            Put32(out, m.size);
        }
    }
    // For one stored member named "a" with 3 bytes and no descriptor, this is 30 + 1 + 3 = 34; its
    // directory entry then takes 46 + 1 = 47 bytes.
    uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < members.size(); ++i)
    {
        const Member& m = members[i];
        Put32(out, 0x02014b50);
        Put16(out, 20); // version made by
        Put16(out, 20); // version needed
        Put16(out, m.dataDescriptor ? 8 : 0);
        Put16(out, m.method);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        // The directory carries the real CRC and sizes even for members whose local header holds
        // zeros.
        Put32(out, m.crc);
        Put32(out, static_cast<uint32_t>(m.data.size()));
        Put32(out, m.size);
        Put16(out, static_cast<uint32_t>(m.name.size()));
        Put16(out, 0); // extra length
        Put16(out, 0); // comment length
        Put16(out, 0); // disk number
        Put16(out, 0); // internal attributes
        Put32(out, 0); // external attributes
        Put32(out, offsets[i]);
        PutText(out, m.name);
    }
    uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
    Put32(out, 0x06054b50);
    Put16(out, 0); // this disk
    Put16(out, 0); // disk with the directory
    // The entry count is written twice, for this disk and for the whole archive, which are the
    // same in a single-disk archive.
    Put16(out, static_cast<uint32_t>(members.size()));
    Put16(out, static_cast<uint32_t>(members.size()));
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, static_cast<uint32_t>(comment.size()));
    PutText(out, comment);
    return out;
}

bool ZipWriter::Save(const std::string& path) const
{
    std::vector<unsigned char> bytes = Bytes();
    std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the expression so that it runs even after a short write; it can
    // also report buffered data that failed to reach the disk.
    written = (std::fclose(file) == 0) && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
