#pragma once

// The bytes of a lightmap file, assembled whole in memory: the one writer of the format,
// used by the editor's generator and by the tools that make fixtures and demo data.

#include "core/BinaryWriter.h"
#include "terrain/LightmapFile.h"

#include <cstdint>
#include <vector>

//! One patch as the file keeps it: a texture block, or no block and the uniform word.
struct LightmapPatchData
{
    std::vector<uint8_t> block; //!< texSize × texSize / 2 bytes, or empty for a uniform patch
    uint32_t uniformWord = 0;   //!< the table's colour word of a uniform patch
};

//! Header, the vertex colours as given (width × height × 3 bytes), the blocks in patch
//! order and the table: offsets of the blocks, -1 and the word for uniform patches.
//! Inline, so that builds of either engine variant and the variant-free tools share it.
inline std::vector<uint8_t> LightmapFileBytes(const LightmapHeader& header, const std::vector<uint8_t>& vertexColours,
                                              const std::vector<LightmapPatchData>& patches)
{
    BinaryWriter out;
    size_t blockBytes = 0;
    for (const LightmapPatchData& patch : patches)
        blockBytes += patch.block.size();
    out.Reserve(kLightmapHeaderSize + vertexColours.size() + blockBytes + patches.size() * kLightmapEntrySize);
    out.I32(header.width);
    out.I32(header.height);
    out.I32(header.patchesX);
    out.I32(header.patchesZ);
    out.I32(header.texSize);
    out.Zeros(kLightmapHeaderSize - 20);
    out.Bytes(vertexColours.data(), vertexColours.size());
    std::vector<int32_t> offsets;
    offsets.reserve(patches.size());
    for (const LightmapPatchData& patch : patches)
    {
        offsets.push_back(patch.block.empty() ? kLightmapUniformPatch : static_cast<int32_t>(out.Data().size()));
        out.Bytes(patch.block.data(), patch.block.size());
    }
    for (size_t i = 0; i < patches.size(); ++i)
    {
        out.I32(offsets[i]);
        out.U32(patches[i].block.empty() ? patches[i].uniformWord : 0);
    }
    return out.Data();
}
