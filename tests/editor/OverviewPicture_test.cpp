/*
 * Checks the overview picture of a small terrain, together with the clicks made on it and the
 * marker drawn over it. The fixture builds flat ground standing above its water; the tests then
 * change single cells or place objects and read the resulting bytes back by cell. The click test
 * turns picture pixels into world positions and camera heights. The marker test needs no world and
 * goes the other way, from fractions of the picture to screen positions.
 */
#include "editor/OverviewPicture.h"

#include "patch/TerrainWorld.h"
#include "props/PropKeywords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using Pixel = std::array<uint8_t, 3>;

//! A 16 x 16 map 2 units a cell (-16..16 in x and z), every sample at height 150, and one
//! patch with water up to 100.
class OverviewPictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UsePropKeywords(nullptr);
        for (int32_t row = 0; row < 16; ++row)
            for (int32_t column = 0; column < 16; ++column)
                world.SetHeight(column, row, 150);
        world.SetWater(0, 0, 100);
        world.Build();
    }

    //! An object with the property lines in the middle of cell (column, row).
    void PlaceAt(int32_t column, int32_t row, std::vector<const char*> lines)
    {
        const int16_t entry = world.AddModel(0.5f, 1.0f, std::move(lines));
        // Cells are 2 units wide and the added 1 reaches the middle, so column 0 gives x = -15.
        // Rows run against z: row 0 gives z = 15 and higher rows lie further towards -z.
        const float x = static_cast<float>(column) * 2.0f - 16.0f + 1.0f;
        const float z = 16.0f - static_cast<float>(row) * 2.0f - 1.0f;
        // A failed ASSERT_NE leaves only this helper, not the test that called it, and it compiles
        // here only because the method returns void.
        ASSERT_NE(world.Place(world.AddInstance(entry, x, 150.0f, z)), nullptr);
    }

    static Pixel At(const std::vector<uint8_t>& pixels, int32_t column, int32_t row)
    {
        // Cells are stored row by row, so cell (3, 4) starts at byte (4 * 16 + 3) * 3 = 201. The
        // 16 is the width of the fixture's map and has to change with it.
        const size_t at = (static_cast<size_t>(row) * 16 + column) * kOverviewPixelBytes;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    TerrainWorld world{16, 16};
};

TEST_F(OverviewPictureTest, HeightsWaterAndStructuresInBlueGreenRedOrder)
{
    world.SetHeight(3, 4, 100);
    // At 99 this cell is under water, and it also gets a structure below, so it shows which of the
    // two colours wins.
    world.SetHeight(5, 4, 99);
    world.SetHeight(6, 4, 200);
    PlaceAt(0, 0, {"STRUCTURE"});
    PlaceAt(15, 1, {"COLLISION", "STRUCTURE 0 255 0"});
    PlaceAt(5, 4, {"STRUCTURE 1 2 3"});
    // Two in one cell: the later one in the terrain's list, which is the first placed.
    PlaceAt(8, 8, {"STRUCTURE 10 20 30"});
    PlaceAt(8, 8, {"STRUCTURE 40 50 60"});
    PlaceAt(9, 9, {"COLLISION"});
    // This lands at x = 65, z = -65, outside the map. No pixel belongs to it, and the picture must
    // keep its size.
    PlaceAt(40, 40, {"STRUCTURE"});

    const std::vector<uint8_t> pixels = DrawOverviewPixels(*world.terrain);
    ASSERT_EQ(pixels.size(), 16u * 16u * 3u);
    struct Case
    {
        const char* what;
        int32_t column, row;
        Pixel bytes;
    };
    // The three numbers of a STRUCTURE line end up in the bytes in the order written, and a line
    // without numbers gives blue. Bare ground is grey, with the height in all three bytes. A
    // height equal to the water level still counts as ground.
    const Case cases[] = {
        {"default structure at the far -x corner: pure blue", 0, 0, {255, 0, 0}},
        {"a green structure", 15, 1, {0, 255, 0}},
        {"a structure over water", 5, 4, {1, 2, 3}},
        {"two in one cell", 8, 8, {10, 20, 30}},
        {"height at the water level", 3, 4, {100, 100, 100}},
        {"height above it", 6, 4, {200, 200, 200}},
        {"an object without STRUCTURE", 9, 9, {150, 150, 150}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(pixels, c.column, c.row), c.bytes) << c.what;

    // One below the level is water.
    world.SetHeight(5, 5, 99);
    // The picture is drawn again because the earlier vector is a separate copy that does not
    // follow later height changes.
    EXPECT_EQ(At(DrawOverviewPixels(*world.terrain), 5, 5), (Pixel{255, 32, 32}));
}

TEST_F(OverviewPictureTest, AClickMovesTheCameraAndLiftsItAboveHigherGround)
{
    // The centre of a 270 x 270 picture: slightly left of and behind the map's centre.
    const OverviewPoint centre = OverviewClickPoint(135, 135, 270, 270, 16, 16, 2.0f);
    // The click is shifted by 4 pixels, 135 - 4 = 131, and its fraction of the picture is
    // stretched by 1.025, which gives x of about -0.09. Picture rows grow downwards while z grows
    // upwards, so z uses one minus the fraction and comes to about 0.89.
    EXPECT_FLOAT_EQ(centre.x, 32.0f * (131.0f / 270.0f * 1.025f) - 16.0f);
    EXPECT_FLOAT_EQ(centre.z, 32.0f * ((1.0f - 131.0f / 270.0f) * 1.025f) - 16.0f);
    EXPECT_LT(centre.x, 0.0f);

    struct Case
    {
        const char* what;
        int x, y;
        float cameraY, expectedY;
    };
    // The ground is at 150, so a camera at 100 is raised to 150 + 6 = 156. Pixel (0, 0) maps to
    // about x = -16.5, z = 17.3, past the map's edge at 16, where there is no ground to lift the
    // camera above.
    const Case cases[] = {
        {"below the ground: 6 above it", 135, 135, 100.0f, 156.0f},
        {"above the ground: height kept", 135, 135, 400.0f, 400.0f},
        {"off the map: height kept", 0, 0, 100.0f, 100.0f},
    };
    for (const Case& c : cases)
    {
        const Vector3 moved = OverviewClickCamera(*world.terrain, Vector3(3.0f, c.cameraY, -7.0f), c.x, c.y, 270, 270);
        const OverviewPoint expected = OverviewClickPoint(c.x, c.y, 270, 270, 16, 16, 2.0f);
        EXPECT_EQ(moved.x, expected.x) << c.what;
        EXPECT_EQ(moved.z, expected.z) << c.what;
        EXPECT_FLOAT_EQ(moved.y, c.expectedY) << c.what;
    }
}

TEST(OverviewMarkerTest, TheMarkerStandsAtItsFractionAndTheTipPointsAlongTheHeading)
{
    struct Case
    {
        float fx, fz, yaw;
        OverviewMarker marker;
    };
    const float pi = 3.14159265f;
    // The corner is the picture's origin (3, 31) plus the fraction of 270 with decimals dropped:
    // 0.4875 * 270 = 131.6 gives 131. The tip starts 2 pixels right of and below the corner and
    // moves 5 pixels along the heading, which is down the screen for a yaw of pi.
    const Case cases[] = {
        // Looking along +z, the tip is above the marker's corner.
        {0.4875f, 0.4875f, 0.0f, {3 + 131, 31 + 131, 136, 31 + 131 + 2 - 5}},
        // Looking along +x, it is to the right.
        {0.0f, 0.975f, pi / 2.0f, {3, 31 + 263, 3 + 2 + 5, 31 + 263 + 2}},
        {0.25f, 0.1f, pi, {3 + 67, 31 + 27, 3 + 67 + 2, 31 + 27 + 2 + 5}},
    };
    for (const Case& c : cases)
    {
        const OverviewMarker got = PlaceOverviewMarker(3, 31, 270, 270, c.fx, c.fz, c.yaw);
        EXPECT_EQ(got.arrowLeft, c.marker.arrowLeft) << c.yaw;
        EXPECT_EQ(got.arrowTop, c.marker.arrowTop) << c.yaw;
        EXPECT_EQ(got.tipLeft, c.marker.tipLeft) << c.yaw;
        EXPECT_EQ(got.tipTop, c.marker.tipTop) << c.yaw;
    }
}
} // namespace
