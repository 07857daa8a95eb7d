// The lightmap beside the area file, read by the terrain's Load and used by its patches.
#include "terrain/TerrainVertex.h"
#include "terrain/qTerrainPatch.h"
#include "terrain_load/AreaFixture.h"
#include "tools/lightmap/LightmapWriter.h"

namespace
{
using LightmapLoad = AreaFixture;

//! The colours of the vertices the device was last given to draw, without alpha.
std::vector<ARGB> DrawnColours(const RecordingDevice& device)
{
    std::vector<ARGB> colours;
    // Needs at least one recorded draw, which the callers assert first.
    const DrawnArrays& draw = device.draws.back();
    for (int32_t i = 0; i < draw.vertexCount; ++i)
        colours.push_back(draw.VertexAt<TerrainVertex>(i).color & 0xFFFFFF);
    return colours;
}
} // namespace

TEST_F(LightmapLoad, AreaLoadReadsTheLightmapBesideTheAreaFileAndUnloadDropsIt)
{
    LightmapWriter writer(kSize, kSize, 2, 2, 16);
    writer.FillVertices(0x204060);
    writer.SetUniform(0, 0xC08040);
    std::vector<uint32_t> texels(16 * 16, 0x0000FF);
    // One differing texel keeps patch 1 from being uniform, so it gets a texture.
    texels[5] = 0x00FF00;
    writer.SetTexels(1, texels);
    ASSERT_TRUE(writer.Save((root / "area.lmp").string()));
    Load();

    ASSERT_NE(terrain->vertexShade, nullptr);
    ARGB colour = 0;
    terrain->GetLightmapColor(Vector3(1.0f, 0.0f, 1.0f), &colour, true);
    EXPECT_EQ(colour, 0xFF204060u);

    // White ambient light leaves the uniform patch's colour unchanged in its vertices.
    device.ambient = 0xFFFFFFFF;
    device.draws.clear();
    terrain->PatchAt(0, 0)->Render();
    ASSERT_FALSE(device.draws.empty());
    for (ARGB drawn : DrawnColours(device))
        ASSERT_EQ(drawn, 0xC08040u);

    // A textured patch carries just the ambient colour in its vertices; the lightmap's colours are
    // in the texture. Grey ambient tells the two apart.
    device.ambient = 0xFF808080;
    device.draws.clear();
    terrain->PatchAt(1, 0)->Render();
    ASSERT_FALSE(device.draws.empty());
    for (ARGB drawn : DrawnColours(device))
        ASSERT_EQ(drawn, 0x808080u);
    // Nothing asked for this texture directly: drawing the patch made it.
    RecordingBitmap* texture = device.FindBitmap("patch1");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels, writer.Block(1));

    terrain->Unload();
    EXPECT_EQ(terrain->vertexShade, nullptr);
    // The recording device keeps released bitmaps, so they can still be asked after the unload
    // whether they were freed. The staging bitmap has to go along with the patch's texture.
    EXPECT_TRUE(texture->Freed());
    EXPECT_TRUE(device.FindBitmap("shadowLoader")->Freed());
}
