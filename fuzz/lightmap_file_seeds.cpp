// Writes the seed files of the lightmap_file fuzz target into the folder given:
//   lightmap_file_seeds fuzz/corpus/lightmap_file
#include "tools/lightmap/LightmapWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
//! texSize × texSize texels in four bands of colour from top to bottom.
std::vector<uint32_t> Bands(int32_t texSize, uint32_t base)
{
    std::vector<uint32_t> texels(static_cast<size_t>(texSize) * texSize);
    for (size_t k = 0; k < texels.size(); ++k)
        texels[k] = base + 0x101010u * static_cast<uint32_t>(k / texSize * 4 / texSize);
    return texels;
}

//! A map of columns × rows vertices with vertex colours in a gradient.
LightmapWriter Map(int32_t columns, int32_t rows, int32_t texSize)
{
    LightmapWriter writer(columns, rows, columns / 16, rows / 16, texSize);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            writer.SetVertex(column, row, static_cast<uint32_t>(column * 8 << 16 | row * 8 << 8 | 0x40));
    return writer;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool written = true;

    // One patch with a texture.
    LightmapWriter single = Map(16, 16, 4);
    single.SetTexels(0, Bands(4, 0x202020));
    written &= single.Save(folder + "single.lmp");

    // Four patches: two textured, two of one colour each.
    LightmapWriter mixed = Map(32, 32, 8);
    mixed.SetTexels(0, Bands(8, 0x400000));
    mixed.SetUniform(1, 0x804020);
    mixed.SetUniform(2, 0x102030);
    mixed.SetTexels(3, Bands(8, 0x000040));
    written &= mixed.Save(folder + "mixed.lmp");

    // Every patch one colour: no texture blocks at all.
    LightmapWriter uniform = Map(32, 16, 16);
    uniform.SetUniform(0, 0x556677);
    uniform.SetUniform(1, 0x998877);
    written &= uniform.Save(folder + "uniform.lmp");

    // A map without whole patches: vertex colours only.
    written &= Map(8, 12, 4).Save(folder + "no_patches.lmp");

    if (!written)
        std::fprintf(stderr, "could not write the seeds into %s\n", folder.c_str());
    return written ? 0 : 1;
}
