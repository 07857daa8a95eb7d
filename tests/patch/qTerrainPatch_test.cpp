// Terrain patches built from small maps: bounds, tile records, the drawn vertices and
// batches, water, cell triangles, traces and object slots.
#include "patch/TerrainWorld.h"

#include "driver/TextureFormat.h"
#include "terrain/TerrainVertex.h"
#include "terrain/qTerrainDB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
// 32 × 16 samples of 2 units: patches (0, 0) and (1, 0); the map spans x -32..32, z -16..16.
class PatchTest : public ::testing::Test
{
protected:
    // With a height scale of 1 a height byte is also the height in units, which keeps expected
    // values easy to read.
    TerrainWorld world{32, 16, 2.0f, 1.0f};
    // Only valid after Build, which makes the patches. The map is one patch deep, so the column
    // alone picks one.
    qTerrainPatch& Patch(int column) { return world.terrain->patches[column][0]; }

    std::vector<DrawnArrays> DrawsOf(const std::string& operation = "DrawIndexed") const
    {
        std::vector<DrawnArrays> out;
        for (const DrawnArrays& draw : world.device.draws)
            if (draw.operation == operation)
                out.push_back(draw);
        return out;
    }
    //! Position in the call log of the first call whose text begins with prefix.
    size_t LogIndex(const std::string& prefix) const
    {
        const std::vector<std::string> texts = world.device.log.Texts();
        // When nothing matches, the result is the size of the log. A check that one call comes
        // before another therefore fails if the first call was not made.
        return std::find_if(texts.begin(), texts.end(),
                            [&](const std::string& text) { return text.rfind(prefix, 0) == 0; }) -
               texts.begin();
    }
};

// Patch 1 starts at sample 16, which is x = (16 - 16) × 2 = 0 on the centred map. Its top is 256 ×
// 0.5 = 128, above the highest height a byte can give. The radius reaches from the centre to a
// corner over half sizes of 16, 64 and 16.
TEST_F(PatchTest, InitPlacesThePatchOnTheGrid)
{
    world.area.heightScale = 0.5f;
    world.Build();
    const qTerrainPatch& patch = Patch(1);
    EXPECT_EQ(patch.originX, 16);
    EXPECT_EQ(patch.originZ, 0);
    EXPECT_EQ(patch.index, 1);
    EXPECT_EQ(patch.bounds.min, Vector3(0.0f, 0.0f, -16.0f));
    EXPECT_EQ(patch.bounds.max, Vector3(32.0f, 128.0f, 16.0f));
    EXPECT_EQ(patch.centre, Vector3(16.0f, 64.0f, 0.0f));
    EXPECT_FLOAT_EQ(patch.radius, std::sqrt(16.0f * 16.0f * 2.0f + 64.0f * 64.0f));
    ASSERT_NE(patch.visibility, nullptr);
    EXPECT_EQ(patch.visibility[0], 1);
    EXPECT_EQ(patch.visibility[1], 1);
    EXPECT_EQ(patch.objectCount, 0);
#if defined(TESK_BUILD_GAME)
    // This build has the full room from the start; the other begins with 32 slots and grows on
    // demand, as the Slots tests check.
    EXPECT_EQ(patch.objectCapacity, 1024);
#else
    EXPECT_EQ(patch.objectCapacity, 32);
#endif
}

TEST_F(PatchTest, TileRecordsListEachTilesCellsInTileOrder)
{
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 16; ++r)
            world.SetTile(c, r, c < 16 ? 3 : 1);
    // Map column 16 + 5 is column 5 within patch 1. These three cells leave 256 - 3 = 253 for tile
    // 1.
    for (int r : {2, 3, 9})
        world.SetTile(16 + 5, r, 5);
    world.Build();

    ASSERT_EQ(Patch(0).tileRecords.size(), 1u);
    EXPECT_EQ(Patch(0).tileRecords[0].tile, 3);
    EXPECT_EQ(Patch(0).tileRecords[0].cellCount, 256);

    const std::vector<PatchTile>& records = Patch(1).tileRecords;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tile, 1);
    EXPECT_EQ(records[0].cellCount, 253);
    const PatchTile& five = records[1];
    EXPECT_EQ(five.tile, 5);
    // A cell is stored as its offset into the shared grid's index list: 6 indices a cell and 16 ×
    // 6 = 96 a row, so cell (5, 2) is 2 × 96 + 5 × 6 = 222.
    EXPECT_EQ(five.cells, (std::vector<uint16_t>{2 * 96 + 5 * 6, 3 * 96 + 5 * 6, 9 * 96 + 5 * 6}));
    EXPECT_EQ(five.cellCount, 3);
    EXPECT_EQ(five.minColumn, 5);
    EXPECT_EQ(five.maxColumn, 5);
    // The limits only bound the cells. Rows 2 to 9 are spanned although just three of them hold
    // the tile.
    EXPECT_EQ(five.minRow, 2);
    EXPECT_EQ(five.maxRow, 9);
}

TEST_F(PatchTest, ABlendedTileMarksThePatchForGood)
{
    world.AddTile(3);
    world.AddTile(7, true);
    world.SetTile(4, 4, 7);
    world.Build();
    EXPECT_EQ(Patch(0).hasBlendedTile, 1);
    EXPECT_EQ(Patch(1).hasBlendedTile, 0);
    world.SetTile(4, 4, 3);
    // The records are not tied to the map, so the edit shows only after this call. The rebuild
    // drops tile 7 from them but leaves hasBlendedTile set.
    Patch(0).RebuildTiles();
    for (const PatchTile& record : Patch(0).tileRecords)
        EXPECT_NE(record.tile, 7);
    EXPECT_EQ(Patch(0).hasBlendedTile, 1);
}

TEST_F(PatchTest, RenderFillsHeightsAndLightAndRepeatsTheMapsLastSample)
{
    world.area.heightScale = 0.5f;
    // The slopes differ by column and row, so swapped axes would show. The largest value is 3 × 31
    // + 7 × 15 + 20 = 218, which still fits a byte.
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 16; ++r)
            world.SetHeight(c, r, static_cast<uint8_t>(3 * c + 7 * r + 20));
    world.AddTile(0);
    world.Build();
    world.device.ambient = 0xFFFF3300;

    // Patch 1 touches the right and lower edges of the map, where the last vertices have no sample
    // of their own.
    Patch(1).Render();
    const std::vector<DrawnArrays> draws = DrawsOf();
    ASSERT_EQ(draws.size(), 1u) << "one tile over the whole patch: one call from the shared grid";
    const DrawnArrays& draw = draws[0];
    EXPECT_EQ(draw.type, kTriangleList);
    EXPECT_EQ(draw.material, world.terrain->tileMaterials[0]);
    // 17 × 17 = 289 vertices enclose 16 × 16 cells, and 256 cells × 6 indices make 1536.
    ASSERT_EQ(draw.vertexCount, 289);
    ASSERT_EQ(draw.format.stride, 32);
    EXPECT_EQ(draw.format.offsets[VertexFormat::kDiffuse], 12);
    EXPECT_EQ(draw.format.TexCoord(1), 24);
    ASSERT_EQ(draw.indices.size(), 1536u);
    EXPECT_EQ(std::vector<uint16_t>(draw.indices.begin(), draw.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 17, 1, 18, 17}));
    // The world matrix moves the patch to its centre at x 16, z 0, so the vertex positions below
    // are relative to that centre.
    EXPECT_EQ(world.device.world[12], 16.0f);
    EXPECT_EQ(world.device.world[14], 0.0f);

    // The same large number the patch starts from, so any real height is lower.
    float lowest = 3.4e38f;
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c)
        {
            const TerrainVertex v = draw.VertexAt<TerrainVertex>(r * 17 + c);
            // Vertex column 16 would need sample 32, one past the map, so sample 31 is repeated;
            // row 16 repeats row 15 in the same way.
            const int sampleColumn = std::min(16 + c, 31);
            const int sampleRow = std::min(r, 15);
            const float height = (3 * sampleColumn + 7 * sampleRow + 20) * 0.5f;
            lowest = std::min(lowest, height);
            ASSERT_EQ(v.position[0], (c - 8) * 2.0f);
            ASSERT_EQ(v.position[1], height) << c << "," << r;
            // Rows run towards smaller z: row 0 lies at +16 and row 16 at -16 from the centre.
            ASSERT_EQ(v.position[2], (8 - r) * 2.0f);
            ASSERT_EQ(v.color, 0xFFFF3300u) << "no lightmap: the ambient light, opaque";
            // The first coordinates repeat the tile texture once a cell, while the second set runs
            // from 0 to 1 over the whole patch.
            ASSERT_EQ(v.uv0[0], float(c));
            ASSERT_EQ(v.uv1[1], r / 16.0f);
        }
    EXPECT_EQ(Patch(1).lowestHeight, lowest);
    EXPECT_EQ(world.device.FindBitmap("tile0")->flags & (kBitmapOneColumn | kBitmapOneRow), 0);
}

TEST(PatchColor, UniformLightmapColoursAreScaledByTheAmbientFactors)
{
    struct Case
    {
        ARGB uniform;
        float factors[3];
        ARGB expected;
    };
    // The factors are in red, green, blue order and the result has green in the middle byte. For
    // 0x102030 that gives red 0x10 × 1 = 0x10, green 0x30 × 0.5 = 0x18 and blue 0x20 × 0.25 =
    // 0x08, hence 0x101808 with alpha 0.
    const Case cases[] = {
        {0xFFFFFFFFu, {1.0f, 1.0f, 1.0f}, 0x00FFFFFFu},
        // Bits 16..23 are red, 8..15 blue and 0..7 green.
        {0xFF102030u, {1.0f, 0.5f, 0.25f}, 0x00101808u},
        {0x00FF8040u, {0.0f, 1.0f, 0.5f}, 0x00004040u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qTerrainPatch::UniformVertexColor(c.uniform, c.factors), c.expected) << std::hex << c.uniform;
}

TEST_F(PatchTest, TerrainFogFadesTheVerticesThroughAlphaWithDeviceFogOff)
{
    world.AddTile(0);
    world.Build();
    world.terrain->terrainFog = 1;
    world.device.ambient = 0xFFFFFFFF;
    world.device.fogEnable = true;
    world.SetCamera(Vector3(16.0f, 1.0f, 0.0f), 20.0f);
    world.device.log.Clear();

    Patch(1).Render();
    // The blended copies of the tile materials go one triangle at a time.
    const std::vector<DrawnArrays> draws = DrawsOf();
    // 256 cells of two triangles each.
    ASSERT_EQ(draws.size(), 512u);
    // Keyed by position because neighbouring triangles repeat their shared corners; each repeat
    // should carry the same alpha.
    std::map<std::pair<float, float>, uint32_t> alphaAt;
    for (const DrawnArrays& draw : draws)
    {
        ASSERT_EQ(draw.material, world.terrain->tileBlendMaterials[0]);
        for (int i = 0; i < draw.vertexCount; ++i)
        {
            const TerrainVertex v = draw.VertexAt<TerrainVertex>(i);
            alphaAt[{v.position[0], v.position[2]}] = v.color >> 24;
        }
    }
    // Fog from 0.7 × 20 to 20; the camera stands 1 above the flat patch's centre.
    struct Case
    {
        int column, row;
        uint32_t alpha;
    };
    // The fade is linear in the squared distance. Vertex (16, 8) is 16 across and 1 below the
    // camera, so 257, and (400 - 257) / (400 - 196) × 255 is cut to 178. Squares below 196 stay at
    // 255 and those beyond 400 give 0.
    for (const Case& c : {Case{8, 8, 255}, Case{12, 4, 255}, Case{16, 8, 178}, Case{16, 12, 98}, Case{0, 0, 0}})
        EXPECT_EQ((alphaAt[{(c.column - 8) * 2.0f, (8 - c.row) * 2.0f}]), c.alpha) << c.column << "," << c.row;
    EXPECT_LT(LogIndex("SetFogEnable(false)"), LogIndex("DrawIndexed"));
    EXPECT_TRUE(world.device.fogEnable) << "restored";
}

struct BatchCase
{
    std::vector<std::pair<int, int>> cells; // column, row within patch 0
    // The bitmap flags the draw should leave on the tile's texture.
    int flag;
    int vertices;
    int indices;
};

// PatchTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TileBatches : public PatchTest, public ::testing::WithParamInterface<BatchCase>
{
};

TEST_P(TileBatches, APartTileIsCompactedAndClampedWhereItFitsOneColumnOrRow)
{
    const BatchCase& c = GetParam();
    world.AddTile(0);
    world.AddTile(6);
    for (auto [column, row] : c.cells)
        world.SetTile(column, row, 6);
    world.Build();
    Patch(0).Render();

    const std::vector<DrawnArrays> draws = DrawsOf();
    // Tile 0 covers the rest of the patch and is drawn first, so the tile under test is the second
    // call.
    ASSERT_EQ(draws.size(), 2u);
    const DrawnArrays& draw = draws[1];
    ASSERT_EQ(draw.material, world.terrain->tileMaterials[6]);
    EXPECT_EQ(draw.vertexCount, c.vertices);
    EXPECT_EQ(static_cast<int>(draw.indices.size()), c.indices);
    EXPECT_EQ(world.device.FindBitmap("tile6")->flags & (kBitmapOneColumn | kBitmapOneRow), c.flag);

    // Cell columns and rows end at 15, so 16 is replaced by the first cell.
    int minColumn = 16, minRow = 16;
    for (auto [column, row] : c.cells)
        minColumn = std::min(minColumn, column), minRow = std::min(minRow, row);
    for (uint16_t index : draw.indices)
    {
        ASSERT_LT(index, draw.vertexCount);
        const TerrainVertex v = draw.VertexAt<TerrainVertex>(index);
        // Compacted vertices keep their place; clamped coordinates start at 0.
        const float column = v.position[0] / 2.0f + 8.0f;
        const float row = 8.0f - v.position[2] / 2.0f;
        // For cells in column 5 alone, u runs from 0 to 1 instead of 5 to 6, and v keeps its rows.
        // The second coordinates below are not shifted, since they place the vertex within the
        // patch.
        EXPECT_EQ(v.uv0[0], (c.flag & kBitmapOneColumn) ? column - minColumn : column);
        EXPECT_EQ(v.uv0[1], (c.flag & kBitmapOneRow) ? row - minRow : row);
        EXPECT_EQ(v.uv1[0], column / 16.0f);
    }
}

// Shared corners are kept once: cells (5, 2) and (5, 3) share two, so three cells need 4 + 2 + 4 =
// 10 vertices. Cells (1, 1) and (2, 2) touch in one corner and need 7; they fit neither a single
// column nor a single row, so no flag is set.
INSTANTIATE_TEST_SUITE_P(Cells, TileBatches,
                         ::testing::Values(BatchCase{{{5, 2}, {5, 3}, {5, 9}}, kBitmapOneColumn, 10, 18},
                                           BatchCase{{{3, 4}, {4, 4}, {10, 4}}, kBitmapOneRow, 10, 18},
                                           BatchCase{{{7, 7}}, kBitmapOneColumn | kBitmapOneRow, 4, 6},
                                           BatchCase{{{1, 1}, {2, 2}}, 0, 7, 12}));

TEST_F(PatchTest, CompactedVerticesComeInOrderOfFirstUse)
{
    world.AddTile(0);
    world.AddTile(5);
    for (int r : {2, 3, 9})
        world.SetTile(5, r, 5);
    world.Build();
    Patch(0).Render();
    const std::vector<DrawnArrays> draws = DrawsOf();
    ASSERT_EQ(draws.size(), 2u);
    const DrawnArrays& draw = draws[1];
    // The first cell numbers its corners 0 to 3 as its triangles meet them. The cell below reuses
    // 2 and 3 and adds 4 and 5, and the separate cell in row 9 starts afresh at 6.
    EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 6, 7, 8, 7, 9, 8}));
    EXPECT_EQ(draw.VertexAt<TerrainVertex>(4).position[2], (8 - 4) * 2.0f);
}

TEST_F(PatchTest, BlendedTilesAreDrawnOneTriangleAtATimeAndUnknownTilesNotAtAll)
{
    world.AddTile(0);
    world.AddTile(7, true);
    world.SetTile(2, 2, 7);
    world.SetTile(3, 2, 7);
    // Tile 999 has no material, so its cell is missing from the picture but still leaves tile 0's
    // count: 256 - 2 - 1 = 253.
    world.SetTile(9, 9, 999);
    world.Build();
    Patch(0).Render();
    const std::vector<DrawnArrays> draws = DrawsOf();
    // One call for tile 0 and two triangles for each of the two blended cells.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].material, world.terrain->tileMaterials[0]);
    EXPECT_EQ(draws[0].indices.size(), 253u * 6);
    for (size_t i = 1; i < draws.size(); ++i)
    {
        EXPECT_EQ(draws[i].material, world.terrain->tileMaterials[7]);
        EXPECT_EQ(draws[i].vertexCount, 3);
        EXPECT_TRUE(draws[i].indices.empty());
    }
}

TEST_F(PatchTest, WireframeDrawsTheGridLinesAndHiddenTerrainDrawsNoTiles)
{
    world.AddTile(0);
    world.Build();
    world.terrain->wireframe = 1;
    world.terrain->drawTerrain = 0;
    Patch(0).Render();
    const std::vector<DrawnArrays> draws = DrawsOf();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, kLineList);
    EXPECT_EQ(draws[0].vertexCount, 289);
    // Each cell adds its upper edge (0, 1) and its right edge (1, 18): 256 × 2 lines × 2 indices =
    // 1024.
    ASSERT_EQ(draws[0].indices.size(), 1024u);
    EXPECT_EQ(std::vector<uint16_t>(draws[0].indices.begin(), draws[0].indices.begin() + 4),
              (std::vector<uint16_t>{0, 1, 1, 18}));
    // With tile drawing off the lowest height stays at its starting value.
    EXPECT_EQ(Patch(0).lowestHeight, 3.4e38f);
}

// ---- water ----

TEST_F(PatchTest, WaterIsDrawnOnlyWhereItCoversSomeGround)
{
    world.AddTile(0);
    world.AddTile(7, true);
    world.Build();
    world.SetCamera(Vector3(0.0f, 50.0f, 0.0f), 255.0f);
    struct Case
    {
        uint16_t level;
        uint8_t ground;
        bool blended, drawWater;
        size_t draws;
    };
    // The order matters: hasBlendedTile stays set after the fourth case, so cases that rely on a
    // patch without blended tiles must stand before it. Where water shows there are two draws, and
    // a blended tile brings it out even over ground higher than the level.
    const Case cases[] = {
        {0, 0, false, true, 0}, {5, 0, false, true, 2},  {5, 10, false, true, 0},
        {5, 10, true, true, 2}, {5, 0, false, false, 0},
    };
    for (const Case& c : cases)
    {
        for (int col = 16; col < 32; ++col)
            for (int row = 0; row < 16; ++row)
            {
                world.SetHeight(col, row, c.ground);
                world.SetTile(col, row, c.blended && col == 20 ? 7 : 0);
            }
        world.SetWater(1, 0, c.level);
        world.terrain->drawWater = c.drawWater;
        // The records must follow the changed tiles, and Render then refreshes the heights and
        // lowestHeight before the water is asked for. Its draws are cleared so that only the
        // water's are counted.
        Patch(1).RebuildTiles();
        Patch(1).Render();
        world.device.draws.clear();
        Patch(1).RenderWater();
        EXPECT_EQ(world.device.draws.size(), c.draws) << c.level << " " << int(c.ground) << " " << c.blended;
    }
}

#if defined(TESK_BUILD_GAME)
TEST_F(PatchTest, GameWaterIsAThreeByThreeGridAtTheWaterSurface)
{
    world.area.heightScale = 0.5f;
    world.Build();
    // Level 8 at a height scale of 0.5 puts the surface at 4.
    world.SetWater(1, 0, 8);
    Patch(1).Render();
    world.device.draws.clear();
    world.device.log.Clear();
    Patch(1).RenderWater();
    ASSERT_EQ(world.device.draws.size(), 2u);
    for (const DrawnArrays& draw : world.device.draws)
    {
        EXPECT_EQ(draw.vertexCount, 9);
        // A grid of 3 × 3 vertices has 4 cells of 6 indices.
        EXPECT_EQ(draw.indices.size(), 24u);
        EXPECT_EQ(draw.format.stride, 44);
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(draw.VertexAt<MeshVertex>(i).position[1], 4.0f);
            EXPECT_EQ(draw.VertexAt<MeshVertex>(i).diffuse, 0xFFFFFFFFu);
        }
    }
    // Fog is left alone here, while depth writing is switched off for the water and back on
    // afterwards.
    EXPECT_EQ(world.device.log.Count("SetFogEnable"), 0);
    EXPECT_EQ(world.device.log.Texts("SetDepthWrite"),
              (std::vector<std::string>{"SetDepthWrite(false)", "SetDepthWrite(true)"}));
}
#else
TEST_F(PatchTest, WaterVerticesStandAtTheLevelAndGrowOpaqueWithDistance)
{
    world.Build();
    world.SetWater(1, 0, 5);
    // Without waves each vertex stands exactly at the water level.
    world.terrain->waveAmplitude = 0.0f;
    world.device.fogEnable = true;
    // The first water vertex lies at (centre x - cell size - 16, centre z + 16) = (-2, 16).
    world.SetCamera(Vector3(-2.0f, 5.0f, 16.0f), 256.0f);
    qMaterial first, second;
    world.terrain->waterMaterials[0] = &first;
    world.terrain->waterMaterials[1] = &second;
    Patch(1).Render();
    world.device.draws.clear();
    world.device.log.Clear();
    Patch(1).RenderWater();
    // Taken out before the first ASSERT, which may return early and would leave the terrain
    // pointing at materials that no longer exist.
    world.terrain->waterMaterials[0] = world.terrain->waterMaterials[1] = nullptr;

    ASSERT_EQ(world.device.draws.size(), 2u);
    EXPECT_EQ(world.device.draws[0].material, &first);
    EXPECT_EQ(world.device.draws[1].material, &second);
    const DrawnArrays& draw = world.device.draws[0];
    // 5 × 5 vertices, four cells apart, with 4 × 4 × 6 = 96 indices.
    ASSERT_EQ(draw.vertexCount, 25);
    EXPECT_EQ(draw.indices.size(), 96u);
    EXPECT_EQ(std::vector<uint16_t>(draw.indices.begin(), draw.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 5, 1, 6, 5}));
    // Along the first row the distance grows by 8 a vertex: R = trunc(d / 256 × 255) and
    // alpha = R × trunc(R × 0.2) + 48.
    const uint32_t alphas[5] = {48, 55, 93, 140, 234};
    // For the third vertex d = 16, so R = 15, trunc(15 × 0.2) = 3 and the alpha is 15 × 3 + 48 =
    // 93.
    for (int j = 0; j < 5; ++j)
    {
        const MeshVertex v = draw.VertexAt<MeshVertex>(j);
        EXPECT_EQ(v.position[1], 5.0f);
        EXPECT_EQ(v.diffuse, alphas[j] << 24 | 0x00FFFFFFu) << j;
        EXPECT_EQ(v.normal[1], 1.0f);
        // The vertices are 4 cells apart and the texture repeats every 8 cells, so u grows by 0.5
        // a vertex.
        EXPECT_EQ(v.uv0[0], j * 4 / 8.0f);
    }
    EXPECT_LT(LogIndex("SetDepthWrite(false)"), LogIndex("SetFogEnable(false)"));
    EXPECT_EQ(world.device.log.Texts("SetFogEnable"),
              (std::vector<std::string>{"SetFogEnable(false)", "SetFogEnable(true)"}));
    EXPECT_TRUE(world.device.depthWrite);
}
#endif

// ---- cells and traces ----

TEST_F(PatchTest, CellTrianglesAtTheMapsEdgeRepeatTheLastSample)
{
    world.SetHeight(31, 5, 7);
    world.SetHeight(31, 6, 9);
    world.SetHeight(19, 2, 2);
    world.SetHeight(20, 2, 3);
    world.SetHeight(19, 3, 4);
    world.SetHeight(20, 3, 5);
    world.SetHeight(20, 15, 6);
    world.Build();
    Vector3 first[3], second[3];

    // Cell (3, 2) of patch 1 is sample (19, 2). The corners come back in world units, x = (19 -
    // 16) × 2 = 6 and z = (8 - 2) × 2 = 12, not relative to the patch centre as the drawn vertices
    // are.
    Patch(1).GetCellTriangles(3, 2, first, second);
    EXPECT_EQ(first[0], Vector3(6.0f, 2.0f, 12.0f));
    EXPECT_EQ(first[1], Vector3(8.0f, 3.0f, 12.0f));
    EXPECT_EQ(first[2], Vector3(6.0f, 4.0f, 10.0f));
    EXPECT_EQ(second[0], first[1]);
    EXPECT_EQ(second[1], Vector3(8.0f, 5.0f, 10.0f));
    EXPECT_EQ(second[2], first[2]);

    // The missing column 32 takes its height from column 31 but keeps its own place at x = 32, so
    // the ground reaches the map's edge.
    Patch(1).GetCellTriangles(15, 5, first, second);
    EXPECT_EQ(first[0], Vector3(30.0f, 7.0f, 6.0f));
    EXPECT_EQ(first[1], Vector3(32.0f, 7.0f, 6.0f)) << "the right neighbour repeats column 31";
    EXPECT_EQ(second[1], Vector3(32.0f, 9.0f, 4.0f));

    Patch(1).GetCellTriangles(4, 15, first, second);
    EXPECT_EQ(first[2].y, 6.0f) << "the lower neighbour repeats row 15";
    // The lower right corner repeats the one above it as well.
    EXPECT_EQ(second[1].y, first[1].y);
}

class Traces : public PatchTest
{
protected:
    void SetUp() override
    {
        // Cell (20, 4) spans x 8..10 and z 6..8; only its far right corner is raised, so
        // its first triangle is flat and its second slopes.
        world.SetHeight(21, 5, 10);
        world.AddTile(0);
        world.AddTile(4);
        // Only this cell has tile 4, so the material of a hit shows which cell was found.
        world.SetTile(20, 4, 4);
        world.Build();
    }
};

TEST_F(Traces, TraceDownHitsTheFirstTriangleOnTheDiagonalAndReportsTheCell)
{
    TerrainRayHit hit;
    // The point lies exactly on the diagonal, within both triangles, and the first one tested
    // wins. The result is the ground's height; the distance from the start is in the hit.
    EXPECT_EQ(Patch(1).TraceDown(9.0f, 50.0f, 7.0f, &hit, nullptr), 0.0f);
    EXPECT_EQ(hit.normal, Vector3(0.0f, 1.0f, 0.0f)) << "the flat first triangle";
    EXPECT_EQ(hit.point, Vector3(9.0f, 0.0f, 7.0f));
    EXPECT_EQ(hit.distance, 50.0f);
    EXPECT_EQ(hit.column, 20);
    EXPECT_EQ(hit.row, 4);
    EXPECT_EQ(hit.material, world.terrain->tileMaterials[4]);

    // The point is 0.9 of the way across the cell in both directions, so the slope gives 10 × (0.9
    // + 0.9 - 1) = 8. The start at height 0 is below that ground, which must not stop the hit.
    EXPECT_NEAR(Patch(1).TraceDown(9.8f, 0.0f, 6.2f, nullptr, nullptr), 8.0f, 1e-4f);
    EXPECT_NEAR(world.terrain->TraceGround(Vector3(9.8f, 0.0f, 6.2f), nullptr, nullptr), 8.0f, 1e-4f);
}

TEST_F(Traces, OffTheMapOrOffThePatchNothingIsHit)
{
    TerrainRayHit hit;
    hit.column = 77;
    // 3.4e38 is the answer for no hit. The map ends at x = -32 and z = 16, so both points are
    // outside.
    EXPECT_EQ(world.terrain->TraceGround(Vector3(-40.0f, 0.0f, 0.0f), &hit, nullptr), 3.4e38f);
    EXPECT_EQ(world.terrain->TraceGround(Vector3(0.0f, 0.0f, 17.0f), &hit, nullptr), 3.4e38f);
    EXPECT_EQ(hit.column, 77) << "untouched";
    // The point is on patch 1, and a patch answers only for its own cells.
    EXPECT_EQ(Patch(0).TraceDown(9.0f, 0.0f, 7.0f, nullptr, nullptr), 3.4e38f);
    // Numbers this large do not fit an int, so they must be refused before they are turned into a
    // cell index.
    EXPECT_EQ(world.terrain->TraceGround(Vector3(1e30f, 0.0f, -1e30f), nullptr, nullptr), 3.4e38f);
}

// The filter the traces were given: what it saw, and whether it refuses the next hit.
struct FilterLog
{
    std::vector<qMaterial*> materials;
    int refuse = 0;
};
// Global because the filter's parameters leave no room for a context of the test's own. It
// outlives a test, so users reset it first.
FilterLog filterLog;

// Returning true accepts the hit. The material is noted before the decision, so refused hits are
// in the log too.
bool RecordingFilter(RenderPrimitive* primitive, float distance, float u, float v, uint16_t*, uint16_t*, uint16_t*)
{
    filterLog.materials.push_back(primitive != nullptr ? primitive->material : nullptr);
    if (filterLog.refuse > 0)
    {
        --filterLog.refuse;
        return false;
    }
    return true;
}

TEST_F(Traces, TheFilterSeesTheTileMaterialAndMayRefuseHits)
{
    filterLog = {};
    filterLog.refuse = 1;
    TerrainRayHit hit;
    EXPECT_EQ(Patch(1).TraceDown(9.0f, 50.0f, 7.0f, &hit, RecordingFilter), 0.0f);
    EXPECT_LT(hit.normal.y, 0.99f) << "the first triangle was refused, the sloping second taken";
    // Two calls, one for each triangle on the diagonal, both with the cell's tile material.
    EXPECT_EQ(filterLog.materials, (std::vector<qMaterial*>(2, world.terrain->tileMaterials[4])));

    // More refusals than there are triangles to try, so every candidate is turned down and the
    // trace ends as a miss.
    filterLog.refuse = 1000;
    EXPECT_EQ(Patch(1).TraceDown(9.0f, 50.0f, 7.0f, nullptr, RecordingFilter), 3.4e38f);
    RayHit ray;
    ray.origin = Vector3(9.0f, 100.0f, 7.0f);
    ray.direction = Vector3(0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(Patch(1).TraceRay(&ray, nullptr, RecordingFilter));
    filterLog.refuse = 0;
}

TEST_F(Traces, TraceRayFindsTheNearestGroundAlongTheRay)
{
    struct Case
    {
        Vector3 origin, target;
        int patch;
        bool hits;
        int column, row;
    };
    // The second target, x -19 and z 5, lies in column (-19 + 32) / 2 = 6.5 and row (16 - 5) / 2 =
    // 5.5, so cell (6, 5). The last ray starts off the map and leads further away.
    const Case cases[] = {
        {{9.0f, 100.0f, 7.0f}, {9.0f, 0.0f, 7.0f}, 1, true, 20, 4},
        {{-30.0f, 40.0f, 0.0f}, {-19.0f, 0.0f, 5.0f}, 0, true, 6, 5},
        {{-19.0f, 0.5f, 5.0f}, {-19.0f, 9.0f, 5.0f}, 0, false, 0, 0}, // pointing up
        {{100.0f, 5.0f, 100.0f}, {200.0f, 5.0f, 150.0f}, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        RayHit ray;
        ray.origin = c.origin;
        const Vector3 towards = c.target - c.origin;
        // Scaled to length 1 so that the hit distance is in world units and can be compared with
        // the length of the way to the target.
        ray.direction = towards * (1.0f / Length(towards));
        TerrainRayHit hit;
        ASSERT_EQ(Patch(c.patch).TraceRay(&ray, &hit, nullptr), c.hits) << c.origin.x;
        if (!c.hits)
            continue;
        EXPECT_NEAR(hit.point.x, c.target.x, 1e-3f);
        EXPECT_NEAR(hit.point.y, c.target.y, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.target.z, 1e-3f);
        EXPECT_NEAR(hit.distance, Length(towards), 1e-3f);
        EXPECT_EQ(hit.column, c.column);
        EXPECT_EQ(hit.row, c.row);
    }
}

TEST_F(Traces, ARayOverTheSlopeStopsAtItsNearSide)
{
    // A level ray from the far side meets the slope where it reaches the ray's height.
    RayHit ray;
    // The start is outside the patch in z. At x = 9.9 the ray is 0.95 across the cell, so the
    // slope is 5 high where 10 × (0.95 + v - 1) = 5, which gives v = 0.55 and z = 8 - 1.1 = 6.9.
    ray.origin = Vector3(9.9f, 5.0f, 20.0f);
    ray.direction = Vector3(0.0f, 0.0f, -1.0f);
    TerrainRayHit hit;
    ASSERT_TRUE(Patch(1).TraceRay(&ray, &hit, nullptr));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 6.9f, 1e-4f);
    EXPECT_EQ(hit.column, 20);
    EXPECT_EQ(hit.row, 4);
}

// ---- object slots ----

class Slots : public PatchTest
{
protected:
    int16_t model = 0;
    AreaInstance* instance = nullptr;
    // The fixture owns these. They are not linked into the terrain's list, so the world's
    // destructor would not destroy them and TearDown has to.
    std::vector<qTerrainObject*> objects;

    void SetUp() override
    {
        world.area.heightScale = 0.05f; // patch tops at 12.8
        world.Build();
        model = world.AddModel(1.0f, 3.0f);
        instance = world.AddInstance(model, 0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        for (qTerrainObject* object : objects)
            delete object;
    }
    qTerrainObject* NewObject(AreaInstance* of)
    {
        objects.push_back(new qTerrainObject);
        objects.back()->instance = of;
        // These objects are made without the create hook that Place uses, so the static terrain
        // pointer is set by hand.
        qTerrainObject::terrain = world.terrain.get();
        return objects.back();
    }
};

TEST_F(Slots, GrowByThirtyTwoUpToTheLimitThenOverflow)
{
    qTerrainPatch& patch = Patch(0);
    for (int32_t i = 0; i < qTerrainPatch::kMaxObjects; ++i)
    {
        ASSERT_TRUE(patch.AddObj(NewObject(instance))) << i;
#if !defined(TESK_BUILD_GAME)
        if (i == 31)
        {
            EXPECT_EQ(patch.objectCapacity, 32);
        }
        // i counts from 0, so 31 is the object that fills the first 32 slots and 32 is the first
        // that needs more.
        if (i == 32)
        {
            EXPECT_EQ(patch.objectCapacity, 64) << "the 33rd object grows the slots";
        }
#endif
    }
    EXPECT_TRUE(world.device.debugLines.empty());
    qTerrainObject* extra = NewObject(instance);
    // A refused object leaves capacity, count and slots as they were and writes one debug line.
    EXPECT_FALSE(patch.AddObj(extra));
    EXPECT_EQ(world.device.debugLines, (std::vector<std::string>{"qTerrainPatch AddObj Overflow"}));
    EXPECT_EQ(patch.objectCapacity, qTerrainPatch::kMaxObjects);
    EXPECT_EQ(patch.objectCount, qTerrainPatch::kMaxObjects);
    EXPECT_EQ(SlotsHolding(patch, extra), 0);

    // A freed slot takes the next object.
    qTerrainObject* fifth = patch.objects[4];
    // Slot 4 is now the only empty one, so the refused object must land there and not at the end.
    patch.RemoveObj(fifth);
    EXPECT_EQ(patch.objectCount, qTerrainPatch::kMaxObjects - 1);
    EXPECT_TRUE(patch.AddObj(extra));
    EXPECT_EQ(patch.objects[4], extra);
}

TEST_F(Slots, RemovingEmptiesOneSlotAndIgnoresStrangers)
{
    qTerrainPatch& patch = Patch(0);
    qTerrainObject* a = NewObject(instance);
    qTerrainObject* b = NewObject(instance);
    patch.AddObj(a);
    patch.AddObj(b);
    // The same object may fill two slots, as adding does not look for duplicates. One removal
    // empties the first of them, slot 0, and leaves slot 2 in place without closing the gap.
    patch.AddObj(a);
    patch.RemoveObj(NewObject(instance));
    EXPECT_EQ(patch.objectCount, 3);
    patch.RemoveObj(a);
    EXPECT_EQ(patch.objectCount, 2);
    EXPECT_EQ(patch.objects[0], nullptr);
    EXPECT_EQ(patch.objects[2], a);
}

TEST_F(Slots, AnObjectRaisesThePatchTopToItsScaledModelAboveItsPosition)
{
    struct Case
    {
        float modelTop, y, scale, top;
    };
    // The model's height is scaled; the object's position is not.
    const Case cases[] = {{3.0f, 10.0f, 2.0f, 16.0f}, {10.0f, 100.0f, 0.5f, 105.0f}, {3.0f, 1.0f, 1.0f, 12.8f}};
    // The tops are 3 × 2 + 10 = 16 and 10 × 0.5 + 100 = 105. The third model reaches only 4, so
    // the patch keeps its own top of 12.8.
    for (const Case& c : cases)
    {
        // Built anew for each case, because the previous object has raised the patch's top.
        world.Build();
        qTerrainPatch& patch = Patch(0);
        const Vector3 oldCentre = patch.centre;
        AreaInstance* placed = world.AddInstance(world.AddModel(1.0f, c.modelTop), -16.0f, c.y, 0.0f, c.scale);
        ASSERT_TRUE(patch.AddObj(NewObject(placed)));
        EXPECT_FLOAT_EQ(patch.bounds.max.y, c.top) << c.modelTop << " " << c.y << " " << c.scale;
        EXPECT_FLOAT_EQ(patch.centre.y, c.top * 0.5f);
        const Vector3 corner = patch.bounds.max - oldCentre;
        // The radius is measured from the centre before it moves, to the farther of the two
        // corners. In the first case the old centre is at 6.4, so the top at 16 is 9.6 away and
        // outweighs the bottom.
        EXPECT_FLOAT_EQ(patch.radius, std::max(Length(corner), Length(patch.bounds.min - oldCentre)));
    }
}

TEST(Binning, AddsAnObjectToEveryPatchItsCircleReaches)
{
    // 4 × 4 patches of 32 units; the model's radius is about 4.4.
    TerrainWorld world(64, 64);
    world.Build();
    const int16_t wide = world.AddModel(3.0f, 1.0f);
    qTerrainObject* corner = world.Place(world.AddInstance(wide, 0.0f, 0.0f, 0.0f));
    qTerrainObject* inside = world.Place(world.AddInstance(wide, -48.0f, 0.0f, 48.0f));
    qTerrainObject* edge = world.Place(world.AddInstance(wide, -30.0f, 0.0f, 48.0f));
    ASSERT_TRUE(corner && inside && edge);
    // The point (0, 0) is where four patches meet, and the circle reaches into each of them.
    EXPECT_EQ(world.PatchesHolding(corner), 4);
    EXPECT_EQ(world.PatchesHolding(inside), 1);
    // The object stands 2 units from the border at x = -32, less than its radius, so the neighbour
    // holds it too. The one at (-48, 48) is in the middle of its patch, 16 from any border.
    EXPECT_EQ(world.PatchesHolding(edge), 2);
}
} // namespace
