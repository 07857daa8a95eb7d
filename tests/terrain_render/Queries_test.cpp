// Heights, tiles, water levels and normals of the grid, the ground height under a point
// and the floor below it.
#include "terrain_render/RenderWorld.h"

#include "terrain/qTerrainPatch.h"

#include <cmath>

namespace
{
// Every test gets a fresh fixture, so changes to the maps in one test do not reach the next. Tests
// that write heights or tiles through world call Rebuild before they question the terrain, because
// those writes go to the maps and not through the terrain's own setters.
class QueriesTest : public RenderWorldTest
{
};

TEST_F(QueriesTest, GridAccessAnswersMinusOneAndChangesNothingOffTheMap)
{
    world.SetHeight(5, 7, 40);
    world.SetTile(5, 7, 1);
    // Water is stored per patch of 16 × 16 cells, so the level of patch (0, 0) also answers for
    // cell (5, 7): 5 / 16 and 7 / 16 are both 0.
    world.SetWater(0, 0, 9);
    Rebuild();
    EXPECT_EQ(terrain().GetHeight(5, 7), 40);
    EXPECT_EQ(terrain().GetTile(5, 7), 1);
    EXPECT_EQ(terrain().GetWaterLevel(5, 7), 9);

    // Full copies of the three maps, taken before the setters run, so that a stray write anywhere
    // in them fails the comparison at the end.
    const std::vector<uint8_t> heights = world.area.heightMap;
    const std::vector<uint16_t> tiles = world.area.colorMap;
    const std::vector<uint16_t> water = world.area.waterMap;
    struct Cell
    {
        int32_t column, row;
    };
    // One step past each edge, then the extremes of the integer range. Column and row must be
    // checked separately: (128, 5) gives the flat index 5 * 128 + 128 = 768, which is also that of
    // the valid cell (0, 6).
    for (const Cell cell : {Cell{-1, 0}, Cell{0, -1}, Cell{128, 5}, Cell{5, 128}, Cell{INT32_MIN, INT32_MAX}})
    {
        SCOPED_TRACE(::testing::Message() << cell.column << ", " << cell.row);
        EXPECT_EQ(terrain().GetHeight(cell.column, cell.row), -1);
        EXPECT_EQ(terrain().GetTile(cell.column, cell.row), -1);
        EXPECT_EQ(terrain().GetWaterLevel(cell.column, cell.row), -1);
        terrain().SetHeight(cell.column, cell.row, 200);
        terrain().SetTile(cell.column, cell.row, 1);
        terrain().SetWaterLevel(cell.column, cell.row, 30);
    }
    EXPECT_EQ(world.area.heightMap, heights);
    EXPECT_EQ(world.area.colorMap, tiles);
    EXPECT_EQ(world.area.waterMap, water);
}

TEST_F(QueriesTest, SettersWriteTheSampleThePatchLevelAndTheTileLists)
{
    terrain().SetHeight(3, 4, 77);
    // A sample takes three bytes, all holding the same height. Cell (3, 4) starts at byte (4 * 128
    // + 3) * 3 = 1545.
    const uint8_t* sample = &world.area.heightMap[(4 * 128 + 3) * 3];
    EXPECT_EQ(sample[0], 77);
    EXPECT_EQ(sample[1], 77);
    EXPECT_EQ(sample[2], 77);

    // Every cell of patch (1, 2) shares one level.
    terrain().SetWaterLevel(16 + 5, 32 + 9, 12);
    // The level was set at cell (21, 41). The first and last cells of that patch, (16, 32) and
    // (31, 47), must answer with it, while column 32 already belongs to patch (2, 2) and keeps 0.
    EXPECT_EQ(terrain().GetWaterLevel(16, 32), 12);
    EXPECT_EQ(terrain().GetWaterLevel(31, 47), 12);
    EXPECT_EQ(terrain().GetWaterLevel(32, 47), 0);

    qTerrainPatch* patch = terrain().PatchAt(1, 2);
    // The patch starts with tile 0 alone and so has one record. Setting a single cell to tile 1
    // must add a second one without a Rebuild.
    ASSERT_EQ(patch->tileRecords.size(), 1u);
    terrain().SetTile(16 + 2, 32 + 3, 1);
    EXPECT_EQ(terrain().GetTile(18, 35), 1);
    ASSERT_EQ(patch->tileRecords.size(), 2u);
}

TEST_F(QueriesTest, HeightAtInterpolatesInsideAndCarriesTheEdgePlaneOutside)
{
    // Heights rise by 2 per column near the left edge: column c has byte 2c.
    for (int32_t row = 0; row < 128; ++row)
        for (int32_t column = 0; column < 4; ++column)
            world.SetHeight(column, row, static_cast<uint8_t>(2 * column));
    Rebuild();
    Vector3 vertex;
    // Column 1 lies at x = -128 + 2 * 1 = -126 and has height 2, which is the expected value for
    // dx = 0.
    terrain().GridToWorld(1, 60, &vertex);
    struct Case
    {
        float dx, expected;
    };
    // Cells are 2 units wide, so the ground rises by 1 per unit of x.
    for (const Case& c : {Case{0.0f, 2.0f}, Case{0.5f, 2.5f}, Case{1.0f, 3.0f}, Case{-2.0f, 0.0f}, Case{-5.0f, -3.0f},
                          Case{-102.0f, -100.0f}})
    {
        // With dx = -5 the point is at x = -131, 3 units outside the map, and the slope of the
        // first cell carries on to 0 - 3 = -3. The height is neither clamped to the edge nor
        // refused, even 100 units out.
        SCOPED_TRACE(c.dx);
        EXPECT_NEAR(terrain().GetHeightAt(Vector3(vertex.x + c.dx, 50.0f, vertex.z - 0.7f)), c.expected, 1e-4f);
    }

    // The far edge in z: row 0 lies at z = 128; beyond it the first cell's plane goes on.
    EXPECT_NEAR(terrain().GetHeightAt(Vector3(vertex.x, 0.0f, 500.0f)), 2.0f, 1e-4f);
}

TEST_F(QueriesTest, HeightAtFillsTheHitRecordAndNamesNoTileOffTheMap)
{
    world.SetTile(64, 64, 1);
    Rebuild();
    Vector3 corner;
    terrain().GridToWorld(64, 64, &corner);
    TerrainRayHit hit;
    // Rows grow towards smaller z, so the point inside cell (64, 64) is reached by adding to x and
    // subtracting from z. The distance is the drop from the point to the ground: 10 - 0 = 10.
    const float y = terrain().GetHeightAt(Vector3(corner.x + 0.5f, 10.0f, corner.z - 0.5f), &hit);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(hit.distance, 10.0f);
    EXPECT_EQ(hit.material, world.terrain->tileMaterials[1]);
    EXPECT_EQ(hit.column, 64);
    EXPECT_EQ(hit.row, 64);

    // Beyond every edge there is no cell to read a tile from.
    for (const Vector3 outside : {Vector3(-300.0f, 5.0f, 0.0f), Vector3(300.0f, 5.0f, 0.0f),
                                  Vector3(0.0f, 5.0f, 300.0f), Vector3(0.0f, 5.0f, -300.0f)})
    {
        TerrainRayHit far;
        EXPECT_FLOAT_EQ(terrain().GetHeightAt(outside, &far), 0.0f);
        EXPECT_EQ(far.material, nullptr);
        // The record still gets a column and row, but they lie off the map, so a caller has to
        // test them with InsideMap before using them as an index.
        EXPECT_FALSE(terrain().InsideMap(far.column, far.row));
    }
}

TEST_F(QueriesTest, NormalsLeanAwayFromTheSlopeAlsoAtAndBeyondTheEdges)
{
    // A ramp along x: byte 4 × column over the first three columns, flat after.
    for (int32_t row = 0; row < 128; ++row)
        for (int32_t column = 0; column < 3; ++column)
            world.SetHeight(column, row, static_cast<uint8_t>(4 * (2 - column) + 8));
    // Columns 0, 1 and 2 now hold 16, 12 and 8, so the ground falls by 4 per column towards
    // positive x.
    Rebuild();
    // Column 0 uses twice the forward difference, column 1 the central one: both 8 down per 2 cells.
    for (int32_t column : {0, 1, -5})
    {
        SCOPED_TRACE(column);
        const Vector3 n = terrain().GetNormal(column, 60);
        // Column 0 gives 2 * (16 - 12) = 8 and column 1 gives 16 - 8 = 8. The y part is the 4
        // units that two cells span, and the length is sqrt(64 + 16) = sqrt(80). Column -5 must
        // answer as column 0 does.
        const Vector3 expected = Vector3(8.0f, 4.0f, 0.0f) * (1.0f / std::sqrt(80.0f));
        EXPECT_NEAR(n.x, expected.x, 1e-5f);
        EXPECT_NEAR(n.y, expected.y, 1e-5f);
        EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    }
    // Level ground in the middle, at the last sample and beyond the map: the normal points
    // straight up in each case.
    for (const auto& cell : {std::pair{64, 64}, std::pair{127, 127}, std::pair{200, -3}})
    {
        const Vector3 n = terrain().GetNormal(cell.first, cell.second);
        EXPECT_FLOAT_EQ(n.y, 1.0f);
    }
}

TEST_F(QueriesTest, FloorIsTheRoofOverABlendedTileAndTheGroundOtherwise)
{
    // Cells around (64, 64) are blended (water); a roof at height 6 stands over both kinds.
    for (int32_t row = 60; row < 68; ++row)
        for (int32_t column = 60; column < 64; ++column)
            world.SetTile(column, row, 1);
    for (int32_t row = 0; row < 128; ++row)
        for (int32_t column = 0; column < 128; ++column)
            world.SetHeight(column, row, 2);
    Rebuild();
    Vector3 blended, opaque;
    terrain().GridToWorld(62, 63, &blended);
    terrain().GridToWorld(66, 63, &opaque);
    // One unit in x and minus one in z moves from the corner to the middle of the 2-unit cell,
    // giving (-3, 1) for the blended cell and (5, 1) for the opaque one. Both are under the roof,
    // which reaches 20 units to each side.
    blended += Vector3(1.0f, 0.0f, -1.0f);
    opaque += Vector3(1.0f, 0.0f, -1.0f);
    // The roof is placed after Rebuild, since patches are to be built before objects are put on
    // them.
    qTerrainObject* roof = Put(0.0f, 0.0f, {}, 20.0f, 6.0f);
    ASSERT_NE(roof, nullptr);

    struct Case
    {
        const char* name;
        Vector3 point;
        float floor;
        bool onRoof;
    };
    // Only surfaces at or below the point count. At y = 5 the roof at 6 is too high, which leaves
    // the ground at 2 if its tile is opaque and nothing if it is blended. At y = 9 the roof wins
    // over either ground.
    for (const Case& c : {Case{"blended under the roof", Vector3(blended.x, 5.0f, blended.z), kNoHit, false},
                          Case{"blended above the roof", Vector3(blended.x, 9.0f, blended.z), 6.0f, true},
                          Case{"opaque under the roof", Vector3(opaque.x, 5.0f, opaque.z), 2.0f, false},
                          Case{"opaque above the roof", Vector3(opaque.x, 9.0f, opaque.z), 6.0f, true},
                          Case{"below the ground", Vector3(opaque.x, 1.0f, opaque.z), kNoHit, false},
                          Case{"open ground", Vector3(100.0f, 9.0f, 100.0f), 2.0f, false},
                          Case{"off the map", Vector3(400.0f, 9.0f, 0.0f), kNoHit, false}})
    {
        SCOPED_TRACE(c.name);
        TerrainRayHit hit;
        EXPECT_FLOAT_EQ(terrain().GetFloorHeight(c.point, &hit), c.floor);
        // The object is compared only where a floor was found.
        if (c.floor != kNoHit)
        {
            EXPECT_EQ(hit.object, c.onRoof ? roof : nullptr);
        }
    }
}

TEST_F(QueriesTest, TracesOffTheMapAnswerNoHitAndLeaveTheRecord)
{
    TerrainRayHit hit;
    // Marker values that a failed trace must leave as they are, so a caller can keep an earlier
    // result in the same record.
    hit.distance = 42.0f;
    hit.column = 7;
    // The points lie 3 units past the left edge, 1 unit past the far edge in z, and so far out
    // that the grid column would not fit an integer.
    for (const Vector3 point :
         {Vector3(-131.0f, 10.0f, 0.0f), Vector3(0.0f, 10.0f, 129.0f), Vector3(1e30f, 0.0f, 0.0f)})
    {
        EXPECT_EQ(terrain().TraceGround(point, &hit, nullptr), kNoHit);
        EXPECT_EQ(terrain().TraceObjects(point, &hit, nullptr), kNoHit);
        EXPECT_EQ(hit.distance, 42.0f);
        EXPECT_EQ(hit.column, 7);
    }
    world.SetHeight(10, 10, 30);
    Rebuild();
    Vector3 vertex;
    terrain().GridToWorld(10, 10, &vertex);
    // The ground drops from 30 to 0 within one cell, 15 per unit, so 0.01 off the vertex along
    // both axes costs at most 0.3. The tolerance of 0.5 covers that.
    EXPECT_NEAR(terrain().TraceGround(Vector3(vertex.x + 0.01f, 100.0f, vertex.z - 0.01f), &hit, nullptr), 30.0f, 0.5f);
}

TEST_F(QueriesTest, WaterHeightIsThePatchLevelWithTheWavesOfTheEditor)
{
    world.SetWater(4, 4, 5);
    terrain().waveAmplitude = 1.2f;
    terrain().waveFrequency = 2.0f;
    terrain().wavePhase = 0.3f;
    // The column is (8 + 128) / 2 = 68 and the row (128 + 8) / 2 = 68; 68 / 16 gives patch 4 both
    // ways, the one whose level was set to 5.
    const Vector3 point(8.0f, 0.0f, -8.0f); // grid (68, 68): patch (4, 4)
    const float waves = terrain().GetWaveOffset(point);
#if defined(TESK_BUILD_GAME)
    // The game build has no waves, even with amplitude, frequency and phase all set.
    EXPECT_EQ(waves, 0.0f);
#else
    EXPECT_FLOAT_EQ(waves, 1.2f * std::sin(2.0f * (0.3f + 18.0f * 320.0f + 2.0f * 80.0f)));
#endif
    // The offset is added to the patch level, so with an amplitude of 1.2 the surface stays
    // between 3.8 and 6.2.
    EXPECT_FLOAT_EQ(terrain().GetWaterHeight(point), 5.0f + waves);
}
} // namespace
