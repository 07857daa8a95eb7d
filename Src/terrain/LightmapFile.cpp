/*
 * Opens a lightmap file, keeps its vertex colours and patch table in memory and leaves the file
 * open so that texture blocks can be read one by one later. Open checks the header, the sizes and
 * the table in that order and leaves through Close or Fail on a mismatch, so the object ends up
 * either wholly open or empty. The file pointer is the state IsOpen tests, and the colour and
 * block lookups depend on it. Block reads position the file themselves, so patches can be asked
 * for in any order.
 */
#include "terrain/LightmapFile.h"

#include "pack/PackFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Bytes are joined one at a time, so neither the machine's byte order nor the alignment of the
// pointer matters. Four bytes of 0xFF give -1, the mark of a uniform patch.
int32_t Get32(const uint8_t* at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

// The arguments arrive as long long, so each number in a format string must be written %lld. Text
// past 255 characters is cut.
std::string Format(const char* format, long long a, long long b = 0, long long c = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

//! A block side the texture formats can hold and the texture budget can keep one of, even
//! at 16 bits a texel.
bool UsableTexSize(int32_t texSize)
{
    // A side of 2000 takes exactly 8000000 bytes at 16 bits and passes; 2004 would take 8032032
    // and is refused.
    return texSize >= kLightmapBlockSide && texSize % kLightmapBlockSide == 0 &&
           static_cast<int64_t>(texSize) * texSize * 2 <= LightmapFile::kTextureByteBudget;
}
} // namespace

LightmapFile::~LightmapFile()
{
    Close();
}

void LightmapFile::Close()
{
    // Also runs on an object that holds no file, since Open and the destructor call it regardless.
    if (file != nullptr)
        PackClose(file);
    file = nullptr;
    length = 0;
    header = LightmapHeader();
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(vertexColours);
    std::vector<LightmapPatchEntry>().swap(patchTable);
}

LightmapOpenResult LightmapFile::Fail(const std::string& reason)
{
    // Close leaves path and error alone, so the reason can still be asked for afterwards.
    error = path + ": " + reason;
    Close();
    return LightmapOpenResult::Broken;
}

bool LightmapFile::ReadAt(int64_t offset, void* out, size_t count)
{
    return PackSeek(file, static_cast<long>(offset), SEEK_SET) == 0 && PackRead(out, 1, count, file) == count;
}

LightmapOpenResult LightmapFile::Open(const std::string& filePath, int32_t width, int32_t height, int32_t patchesX,
                                      int32_t patchesZ)
{
    Close();
    path = filePath;
    error.clear();
    file = PackOpen(path.c_str(), "rb");
    if (file == nullptr)
        return LightmapOpenResult::Missing;
    length = file->uncompressedSize;

    uint8_t raw[kLightmapHeaderSize];
    if (PackRead(raw, 1, sizeof raw, file) != sizeof raw)
        return Fail(Format("the file ends inside its header (%lld bytes)", length));
    header.width = Get32(raw);
    header.height = Get32(raw + 4);
    header.patchesX = Get32(raw + 8);
    header.patchesZ = Get32(raw + 12);
    header.texSize = Get32(raw + 16);
    // The last 8 bytes are reserved.

    if (header.width != width || header.height != height || header.patchesX != patchesX ||
        header.patchesZ != patchesZ || width <= 0 || height <= 0 || patchesX < 0 || patchesZ < 0)
    {
        // A file made for another map is not an error, so Error() stays empty. This test comes
        // before the texture size is judged.
        Close();
        return LightmapOpenResult::OtherSize;
    }
    if (!UsableTexSize(header.texSize))
        return Fail(Format("patch texture size %lld is not a multiple of 4 from 4 to 2000", header.texSize));

    // Each product of two counts fits 64 bits; it is compared with the room the file has
    // before it is multiplied any further.
    const int64_t vertexCount = static_cast<int64_t>(width) * height;
    const int64_t patchCount = static_cast<int64_t>(patchesX) * patchesZ;
    const int64_t room = length - static_cast<int64_t>(kLightmapHeaderSize);
    // A map of 3 by 3 vertices with one patch needs 28 + 27 + 8 = 63 bytes: room is 35, 9 is
    // within 35 / 3 = 11, and 1 is within (35 - 27) / 8 = 1. With 62 bytes the second quotient is
    // 0 and the file is refused.
    if (vertexCount > room / 3 || patchCount > (room - vertexCount * 3) / static_cast<int64_t>(kLightmapEntrySize))
        return Fail(
            Format("%lld bytes are too few for %lld vertex colours and %lld patches", length, vertexCount, patchCount));
    const int64_t colourBytes = vertexCount * 3;
    const int64_t dataStart = static_cast<int64_t>(kLightmapHeaderSize) + colourBytes;
    // The table is found by counting back from the file's end; the check above keeps this from
    // falling before dataStart.
    const int64_t tableStart = length - patchCount * static_cast<int64_t>(kLightmapEntrySize);

    vertexColours.resize(static_cast<size_t>(colourBytes));
    // This read carries on where the header ended, so it must come before ReadAt moves the
    // position to the table.
    if (PackRead(vertexColours.data(), 1, vertexColours.size(), file) != vertexColours.size())
        return Fail("the vertex colours can't be read");

    std::vector<uint8_t> table(static_cast<size_t>(patchCount) * kLightmapEntrySize);
    if (!table.empty() && !ReadAt(tableStart, table.data(), table.size()))
        // Members of archives can be positioned in the game's build only.
        return Fail(file->plainFile == nullptr
                        ? Format("the patch table at byte %lld can't be reached inside its archive", tableStart)
                        : Format("the patch table at byte %lld can't be read", tableStart));
    patchTable.resize(static_cast<size_t>(patchCount));
    // When fewer bytes than one block lie between the colours and the table, the upper bound below
    // drops under the lower one and only uniform entries pass.
    const int64_t blockBytes = BlockBytes();
    for (size_t i = 0; i < patchTable.size(); ++i)
    {
        LightmapPatchEntry& entry = patchTable[i];
        entry.offset = Get32(table.data() + i * kLightmapEntrySize);
        entry.color = static_cast<uint32_t>(Get32(table.data() + i * kLightmapEntrySize + 4));
        // A block must lie between the vertex colours and the table.
        if (entry.offset != kLightmapUniformPatch &&
            (entry.offset < dataStart || entry.offset > tableStart - blockBytes))
            return Fail(Format("patch %lld has its texture block at byte %lld, outside the texture data (bytes "
                               "%lld on)",
                               static_cast<long long>(i), entry.offset, dataStart));
    }
    return LightmapOpenResult::Opened;
}

bool LightmapFile::HasTexture(int32_t patch) const
{
    // The range tests must come before Entry, which indexes the table unchecked.
    return IsOpen() && patch >= 0 && patch < PatchCount() && Entry(patch).offset != kLightmapUniformPatch;
}

bool LightmapFile::ReadBlock(int32_t patch, uint8_t* out)
{
    // HasTexture keeps the uniform mark -1 from being used as a file position.
    return HasTexture(patch) && ReadAt(Entry(patch).offset, out, static_cast<size_t>(BlockBytes()));
}

uint32_t LightmapFile::VertexColor(int32_t column, int32_t row) const
{
    // Opaque white stands in while closed; the clamps below need a width and height of at least 1.
    if (!IsOpen())
        return 0xFFFFFFFFu;
    column = std::clamp(column, 0, header.width - 1);
    row = std::clamp(row, 0, header.height - 1);
    // Stored bytes 0x10, 0x20, 0x30 are blue, green, red and come out as 0xFF302010.
    const uint8_t* bgr = vertexColours.data() + (static_cast<size_t>(row) * header.width + column) * 3;
    return 0xFF000000u | static_cast<uint32_t>(bgr[2]) << 16 | static_cast<uint32_t>(bgr[1]) << 8 | bgr[0];
}

uint32_t LightmapFile::BlendedColor(int32_t column, int32_t row, double fx, double fz) const
{
    if (!IsOpen())
        return 0xFFFFFFFFu;
    column = std::clamp(column, 0, header.width - 1);
    row = std::clamp(row, 0, header.height - 1);
    // The last column and row blend with themselves.
    const int32_t nextColumn = column + 1 < header.width ? column + 1 : column;
    const int32_t nextRow = row + 1 < header.height ? row + 1 : row;
    // clamp would let a NaN through, and converting the resulting channel to an integer would be
    // undefined.
    fx = std::isnan(fx) ? 0.0 : std::clamp(fx, 0.0, 1.0);
    fz = std::isnan(fz) ? 0.0 : std::clamp(fz, 0.0, 1.0);
    const uint32_t corners[4] = {VertexColor(column, row), VertexColor(column, nextRow), VertexColor(nextColumn, row),
                                 VertexColor(nextColumn, nextRow)};
    // The weights follow the order of corners and add up to 1: fx 0.25 and fz 0.5 give 0.375,
    // 0.375, 0.125, 0.125. Left corners of 100 and right corners of 200 then blend to 125.
    const double weights[4] = {(1 - fx) * (1 - fz), (1 - fx) * fz, fx * (1 - fz), fx * fz};
    uint32_t out = 0xFF000000u;
    // Shifts 0, 8 and 16 cover blue, green and red; alpha is already set.
    for (int shift = 0; shift < 24; shift += 8)
    {
        double channel = 0.0;
        for (int k = 0; k < 4; ++k)
            channel += weights[k] * ((corners[k] >> shift) & 0xFF);
        // Equal corners give their own value back despite rounding in the weights.
        out |= static_cast<uint32_t>(std::min(255.0, channel + 1e-6)) << shift;
    }
    return out;
}
