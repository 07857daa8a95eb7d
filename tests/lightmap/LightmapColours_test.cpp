// The colours the terrain answers from its lightmap: vertex colours, nearest and blended,
// and the one colour of uniform patches as the patch drawing shows it.
#include "lightmap/LightmapFixture.h"
#include "terrain/qTerrainPatch.h"

#include <cstdio>

namespace
{
using Colours = LightmapFixture;

// Starts from 0, which no expected colour equals because they all have alpha 0xFF, so an answer
// that was not written shows up as a failure.
ARGB ColourAt(qTerrain& terrain, const Vector3& point, bool interpolate)
{
    ARGB out = 0;
    terrain.GetLightmapColor(point, &out, interpolate);
    return out;
}

ARGB PatchColour(qTerrain& terrain, int32_t patch)
{
    ARGB out = 0;
    terrain.GetPatchColor(&out, patch);
    return out;
}
} // namespace

TEST_F(Colours, VertexColoursNearestAndBlendedWithTheEdgeRepeatingItself)
{
    LightmapWriter writer = Writer();
    writer.FillVertices(0x000000);
    // These four vertices are the corners of cell (4, 6), with different colours so that swapped
    // weights or channels change the result.
    writer.SetVertex(4, 6, 0x804020);
    writer.SetVertex(5, 6, 0x00C000);
    writer.SetVertex(4, 7, 0x0000FF);
    writer.SetVertex(5, 7, 0x408000);
    // The vertices on the last column and last row have no neighbour beyond them, which makes the
    // edge cases below depend on the repeated edge.
    writer.SetVertex(31, 9, 0xFF0000);
    writer.SetVertex(31, 10, 0x00FF00);
    writer.SetVertex(30, 31, 0x0000FF);
    writer.SetVertex(31, 31, 0x102030);
    writer.SetVertex(31, 0, 0x123456);
    writer.SetVertex(0, 6, 0x404040);
    writer.SetVertex(0, 7, 0x808080);
    Load(writer);
    ASSERT_NE(terrain->vertexShade, nullptr);

    struct Case
    {
        const char* what;
        Vector3 point;
        bool interpolate;
        ARGB expected;
    };
    // Without interpolation the fractions are dropped, not rounded: (0.75, 0.75) still answers
    // vertex (4, 6). Blended channels are cut to whole numbers. For red in the third case, 0x80 *
    // 3/8 + 0x40 * 1/8 = 48 + 8 = 0x38; blue is 12 + 31.875 = 43.875, stored as 0x2B. Off the map
    // the column or row is clamped, but the fraction along the other axis still counts: at column
    // 40, 3/4 of 0xFF and 1/4 of 0xFF give 0xBF and 0x3F.
    const Case cases[] = {
        {"nearest takes the cell's first vertex, red green blue in that order", PointIn(4, 6, 0.75f, 0.75f), false,
         0xFF804020u},
        {"blended at the cell's vertex", PointIn(4, 6, 0.0f, 0.0f), true, 0xFF804020u},
        // weights: (4, 6) 3/8, (4, 7) 1/8, (5, 6) 3/8, (5, 7) 1/8
        {"blended a quarter down and half across", PointIn(4, 6, 0.5f, 0.25f), true, 0xFF38702Bu},
        {"last column blends with itself", PointIn(31, 9, 0.5f, 0.5f), true, 0xFF7F7F00u},
        {"last row blends with itself", PointIn(30, 31, 0.5f, 0.5f), true, 0xFF081097u},
        {"last corner is its own colour", PointIn(31, 31, 0.9f, 0.9f), true, 0xFF102030u},
        {"off the map to the right, nearest: the last column", PointIn(40, 9, 0.5f, 0.25f), false, 0xFFFF0000u},
        {"off the map to the right, blended down the last column", PointIn(40, 9, 0.5f, 0.25f), true, 0xFFBF3F00u},
        {"on the far edge, nearest: row 0", PointIn(31, 0, 0.5f, 0.0f), false, 0xFF123456u},
        {"beyond the far edge, blended: row 0", PointIn(31, -3, 0.5f, 0.5f), true, 0xFF123456u},
        {"beyond the near edge, nearest: the last row", PointIn(31, 40, 0.5f, 0.5f), false, 0xFF102030u},
        {"left of the map, blended down column 0", PointIn(-5, 6, 0.5f, 0.25f), true, 0xFF505050u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourAt(*terrain, c.point, c.interpolate), c.expected) << c.what;
}

TEST_F(Colours, UniformPatchesShowTheirOwnColourInThePatchDrawing)
{
    const uint32_t colours[4] = {0xC02010, 0x10C020, 0x2010C0, 0x808080};
    LightmapWriter writer = Writer();
    for (int32_t patch = 0; patch < 4; ++patch)
        writer.SetUniform(patch, colours[patch]);
    const std::vector<uint8_t> bytes = writer.Bytes();
    Load(bytes);

    // The entry table is the last part of the file, so it is found by counting four entries back
    // from the end.
    const size_t table = bytes.size() - 4 * kLightmapEntrySize;
    // Factors of 1 leave the colour unscaled, so the drawing's result can be compared with the
    // original.
    const float unscaled[3] = {1.0f, 1.0f, 1.0f};
    for (int32_t patch = 0; patch < 4; ++patch)
    {
        const uint32_t rgb = colours[patch];
        // Bytes 4 to 7 of an entry form the colour, lowest byte first. Patch 0's 0xC02010 is
        // therefore stored as 0xFF10C020.
        const uint8_t* entry = &bytes[table + patch * kLightmapEntrySize];
        // The file keeps blue in bits 16..23, red in 8..15 and green in 0..7.
        EXPECT_EQ(entry[4] | entry[5] << 8 | entry[6] << 16 | static_cast<uint32_t>(entry[7]) << 24,
                  0xFF000000u | (rgb & 0xFF) << 16 | (rgb >> 16) << 8 | ((rgb >> 8) & 0xFF))
            << patch;
        // The way back must undo the file's channel order, or red, green and blue would come out
        // exchanged.
        EXPECT_EQ(qTerrainPatch::UniformVertexColor(PatchColour(*terrain, patch), unscaled), rgb) << std::hex << rgb;
        EXPECT_EQ(terrain->GetPatchLightmap(patch), nullptr);
    }
}

TEST_F(Colours, WithoutLightmapEverythingIsWhite)
{
    struct Case
    {
        const char* what;
        int32_t width, height, patchesX, patchesZ;
        bool write;
    };
    // The terrain stays at 32 × 32 vertices and 2 × 2 patches. The last two files match its
    // vertices and differ only in the patch grid, so both pairs of sizes have to be compared.
    const Case cases[] = {
        {"no file", 32, 32, 2, 2, false},
        {"file for a wider map", 48, 32, 3, 2, true},
        {"file for a taller map", 32, 48, 2, 3, true},
        {"file with other patch columns", 32, 32, 1, 2, true},
        {"file with other patch rows", 32, 32, 2, 1, true},
    };
    for (const Case& c : cases)
    {
        // The cases share one folder, so the previous case's file has to go first.
        std::filesystem::remove(LightmapPath());
        if (c.write)
        {
            LightmapWriter writer(c.width, c.height, c.patchesX, c.patchesZ, 16);
            writer.FillVertices(0x102030);
            // Two-colour patches would get textures if the file were accepted, so the null texture
            // below shows that it was refused.
            for (int32_t patch = 0; patch < c.patchesX * c.patchesZ; ++patch)
                writer.SetTexels(patch, TwoColourTexels(16, 0x400000, 0x004000));
            Load(writer);
        }
        else
            terrain->LoadLightmaps();
        EXPECT_EQ(terrain->vertexShade, nullptr) << c.what;
        EXPECT_EQ(ColourAt(*terrain, PointIn(3, 3, 0.5f, 0.5f), true), 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(ColourAt(*terrain, PointIn(3, 3, 0.5f, 0.5f), false), 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(PatchColour(*terrain, 0), 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(terrain->GetPatchLightmap(0), nullptr) << c.what;
        // A lightmap made for another map is no fault worth a log line.
        EXPECT_TRUE(device.debugLines.empty()) << c.what;
    }
    // Not even the staging bitmap may be left over from a refused file.
    EXPECT_TRUE(LiveBitmaps().empty());
}
