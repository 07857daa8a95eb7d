#pragma once

// The engine only reads lightmap files (".lmp"); this writes them for the tests and the
// demo data. Colours are given as 0xRRGGBB and stored in the file's byte order (blue,
// green, red); a patch is one colour (no texture block) or a texture of texSize × texSize
// texels compressed into the driver's block format 18.

#include "terrain/LightmapFile.h"

#include <cstdint>
#include <string>
#include <vector>

class LightmapWriter
{
public:
    //! A lightmap for a map of width × height vertices cut into patchesX × patchesZ patches:
    //! every vertex white, every patch one white colour.
    LightmapWriter(int32_t width, int32_t height, int32_t patchesX, int32_t patchesZ, int32_t texSize);

    LightmapHeader header;

    //! Colour of vertex (column, row).
    void SetVertex(int32_t column, int32_t row, uint32_t rgb);
    //! Every vertex the colour.
    void FillVertices(uint32_t rgb);
    //! The patch is one colour, without texture block.
    void SetUniform(int32_t patch, uint32_t rgb);
    //! The patch's texture block as stored (texSize × texSize / 2 bytes of format 18).
    void SetBlock(int32_t patch, std::vector<uint8_t> block);
    //! The patch's texels, texSize × texSize colours row by row: one colour when every texel
    //! has the first one's colour, else compressed into a texture block.
    void SetTexels(int32_t patch, const std::vector<uint32_t>& rgb);
    //! Whether the patch is stored as one colour.
    bool IsUniform(int32_t patch) const { return patches[static_cast<size_t>(patch)].block.empty(); }
    //! The patch's texture block (empty for a one-colour patch).
    const std::vector<uint8_t>& Block(int32_t patch) const { return patches[static_cast<size_t>(patch)].block; }

    //! The file's bytes: header, vertex colours, the texture blocks in patch order, the table.
    std::vector<uint8_t> Bytes() const;
    //! Writes the file; an existing file is replaced only once the new one is complete.
    //! False when it could not be written.
    bool Save(const std::string& path) const;

    //! Format-18 data of a side × side picture (side a multiple of 4) of 0xRRGGBB texels.
    static std::vector<uint8_t> Compress(const std::vector<uint32_t>& rgb, int32_t side);

private:
    struct Patch
    {
        uint32_t rgb = 0xFFFFFF;
        std::vector<uint8_t> block;
    };
    std::vector<uint8_t> vertexColours;
    std::vector<Patch> patches;
};
