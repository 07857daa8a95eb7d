/*
 * Builds a lightmap in memory and writes it out as a file. The constructor sizes the vertex
 * colours and patches, the setters overwrite single entries, and Bytes hands everything to
 * LightmapFileBytes. A patch holds either a colour or a compressed block, and an empty block is
 * what marks it as one colour. The arrays keep their first size, so the header's dimensions must
 * not change afterwards.
 */
#include "tools/lightmap/LightmapWriter.h"

#include "platform/renderer/pixels/BlockCompression.h"
#include "terrain/LightmapBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

LightmapWriter::LightmapWriter(int32_t width, int32_t height, int32_t patchesX, int32_t patchesZ, int32_t texSize)
    : header{width, height, patchesX, patchesZ, texSize},
      vertexColours(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 3, 0xFF),
      patches(static_cast<size_t>(std::max(patchesX, 0)) * std::max(patchesZ, 0))
{
}

void LightmapWriter::SetVertex(int32_t column, int32_t row, uint32_t rgb)
{
    // Stores the low byte first: 0x112233 becomes 33 22 11. Column and row must lie within the
    // map.
    uint8_t* at = &vertexColours[(static_cast<size_t>(row) * header.width + column) * 3];
    at[0] = static_cast<uint8_t>(rgb);
    at[1] = static_cast<uint8_t>(rgb >> 8);
    at[2] = static_cast<uint8_t>(rgb >> 16);
}

void LightmapWriter::FillVertices(uint32_t rgb)
{
    for (int32_t row = 0; row < header.height; ++row)
        for (int32_t column = 0; column < header.width; ++column)
            SetVertex(column, row, rgb);
}

void LightmapWriter::SetUniform(int32_t patch, uint32_t rgb)
{
    patches[static_cast<size_t>(patch)] = Patch{rgb & 0xFFFFFF, {}};
}

void LightmapWriter::SetBlock(int32_t patch, std::vector<uint8_t> block)
{
    // The block must not be empty, or the patch would count as uniform black.
    patches[static_cast<size_t>(patch)] = Patch{0, std::move(block)};
}

void LightmapWriter::SetTexels(int32_t patch, const std::vector<uint32_t>& rgb)
{
    // The top byte is ignored, and an empty list ends as a uniform black patch.
    const uint32_t first = rgb.empty() ? 0 : rgb.front() & 0xFFFFFF;
    const bool uniform =
        std::all_of(rgb.begin(), rgb.end(), [first](uint32_t texel) { return (texel & 0xFFFFFF) == first; });
    if (uniform)
        SetUniform(patch, first);
    else
        SetBlock(patch, Compress(rgb, header.texSize));
}

std::vector<uint8_t> LightmapWriter::Compress(const std::vector<uint32_t>& rgb, int32_t side)
{
    const int32_t blocks = side / 4;
    // Each 4 by 4 block takes 8 bytes, so side 64 gives 16 * 16 * 8 = 2048.
    std::vector<uint8_t> out(static_cast<size_t>(blocks) * blocks * 8);
    for (int32_t by = 0; by < blocks; ++by)
        for (int32_t bx = 0; bx < blocks; ++bx)
        {
            uint32_t argb[16];
            // For side 64, k = 6 in block bx = 1, by = 0 reads row 1, column 6, which is index 70.
            // Alpha is set to opaque because BC1 can also encode transparent texels.
            for (int32_t k = 0; k < 16; ++k)
                argb[k] = 0xFF000000u | rgb[static_cast<size_t>(by * 4 + k / 4) * side + bx * 4 + k % 4];
            EncodeBlock(PixelLayout::Bc1, argb, &out[(static_cast<size_t>(by) * blocks + bx) * 8]);
        }
    return out;
}

std::vector<uint8_t> LightmapWriter::Bytes() const
{
    std::vector<LightmapPatchData> stored;
    stored.reserve(patches.size());
    for (const Patch& patch : patches)
        stored.push_back(
            {patch.block, LightmapUniformWord(static_cast<uint8_t>(patch.rgb), static_cast<uint8_t>(patch.rgb >> 8),
                                              static_cast<uint8_t>(patch.rgb >> 16))});
    return LightmapFileBytes(header, vertexColours, stored);
}

bool LightmapWriter::Save(const std::string& path) const
{
    const std::vector<uint8_t> bytes = Bytes();
    const std::filesystem::path target(path);
    std::filesystem::path partial = target;
    partial += ".part";
    std::error_code failed;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the stream, so a write that fails only then is still caught before the
        // rename replaces the target.
        out.close();
        if (out)
            std::filesystem::rename(partial, target, failed);
        else
            failed = std::make_error_code(std::errc::io_error);
    }
    if (!failed)
        return true;
    std::error_code ignored;
    // A separate error code keeps a failed clean-up from throwing.
    std::filesystem::remove(partial, ignored);
    return false;
}
