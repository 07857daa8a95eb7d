/*
 * Builds small terrains and images and checks what the painter makes of them. PainterBackground
 * turns a terrain and a camera position into a picture of one pixel a cell. DensityPainting.Start
 * takes a picture as its background, Paint and Erase then change a separate layer, and Picture
 * shows the background with the painted layer over it. PaintObjects reads that layer, where a
 * painted pixel's red is the density of its cell, and hands candidates to a CandidatePlacer.
 */
#include "editor/ObjectPainter.h"
#include "editor/ObjectPlacement.h"

#include "core/Random.h"
#include "patch/TerrainWorld.h"
#include "props/PropKeywords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr QRgb kWhite = 0xFFFFFFFF;

//! A 16 x 16 map 2 units a cell (-16..16 in x and z), every sample at height 100 + its
//! column, and its one patch with water up to 60.
class ObjectPainterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UsePropKeywords(nullptr);
        // The heights 100..115 lie above the water at 60, so a cell counts as water just where a
        // test lowers it. As the column is in the height, the grey of a plain pixel tells its
        // column: 106 in column 6.
        for (int32_t row = 0; row < 16; ++row)
            for (int32_t column = 0; column < 16; ++column)
                world.SetHeight(column, row, static_cast<uint8_t>(100 + column));
        world.SetWater(0, 0, 60);
    }

    //! An object with the property lines in the middle of cell (column, row).
    void PlaceAt(int32_t column, int32_t row, std::vector<const char*> lines)
    {
        const int16_t entry = world.AddModel(0.5f, 1.0f, std::move(lines));
        ASSERT_NE(world.Place(world.AddInstance(entry, CellX(column), 100.0f, CellZ(row))), nullptr);
    }
    // Two units a cell from the left edge at -16, plus 1 for the middle: column 2 gives 4 - 16 + 1
    // = -11.
    static float CellX(int32_t column) { return static_cast<float>(column) * 2.0f - 16.0f + 1.0f; }
    static float CellZ(int32_t row) { return 16.0f - static_cast<float>(row) * 2.0f - 1.0f; }

    TerrainWorld world{16, 16};
};

TEST_F(ObjectPainterTest, BackgroundShowsStructuresWaterCameraAndHeights)
{
    world.SetHeight(10, 12, 20);
    world.SetHeight(3, 14, 59);
    world.Build();
    PlaceAt(5, 7, {"COLLISION", "STRUCTURE 150 90 40"});
    // Two in one cell: the first in the terrain's list, the one placed last.
    PlaceAt(12, 12, {"STRUCTURE 1 2 3"});
    PlaceAt(12, 12, {"STRUCTURE 4 5 6"});
    // Row 0 and column 0: the neighbours off the picture are left out.
    PlaceAt(8, 0, {"STRUCTURE"});
    // A number left out after the first counts as 0, giving (0, 128, 0), while STRUCTURE with no
    // numbers at all gives the red (255, 0, 0) expected in row 0.
    PlaceAt(0, 5, {"STRUCTURE 0 128"});
    PlaceAt(14, 9, {"COLLISION"});

    const QImage picture = PainterBackground(*world.terrain, CellX(2), CellZ(3));
    ASSERT_EQ(picture.size(), QSize(16, 16));
    struct Case
    {
        const char* what;
        int32_t column, row;
        QRgb colour;
    };
    // A mark covers its cell and the neighbours to the left, above and above-left, a block of 2 by
    // 2 pixels. The cases therefore look on the right and below as well, where the grey 100 +
    // column must survive.
    const Case cases[] = {
        {"a structure's cell", 5, 7, qRgb(150, 90, 40)},
        {"left of it", 4, 7, qRgb(150, 90, 40)},
        {"above it", 5, 6, qRgb(150, 90, 40)},
        {"above-left of it", 4, 6, qRgb(150, 90, 40)},
        {"right of it stays grey", 6, 7, qRgb(106, 106, 106)},
        {"below it stays grey", 5, 8, qRgb(105, 105, 105)},
        {"two in a cell", 12, 12, qRgb(4, 5, 6)},
        {"two in a cell, above-left", 11, 11, qRgb(4, 5, 6)},
        {"a structure in row 0", 8, 0, qRgb(255, 0, 0)},
        {"left of it in row 0", 7, 0, qRgb(255, 0, 0)},
        {"below it in row 1", 8, 1, qRgb(108, 108, 108)},
        {"a structure in column 0", 0, 5, qRgb(0, 128, 0)},
        {"above it in column 0", 0, 4, qRgb(0, 128, 0)},
        {"water below its level", 10, 12, qRgb(32, 30, 255)},
        {"water one below its level", 3, 14, qRgb(32, 30, 255)},
        {"the camera's cell", 2, 3, qRgb(255, 0, 255)},
        {"left of the camera", 1, 3, qRgb(255, 0, 255)},
        {"above the camera", 2, 2, qRgb(255, 0, 255)},
        {"above-left of the camera", 1, 2, qRgb(255, 0, 255)},
        {"right of the camera", 3, 3, qRgb(103, 103, 103)},
        {"an object without STRUCTURE", 14, 9, qRgb(114, 114, 114)},
        {"the far corner", 15, 15, qRgb(115, 115, 115)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture.pixel(c.column, c.row), c.colour) << c.what;
}

// In cell (0, 0) the left and upper neighbours would be column -1 and row -1, so one pixel remains
// of the block of four.
TEST_F(ObjectPainterTest, CameraInTheCornerMarksOnlyItsCell)
{
    world.Build();
    const QImage picture = PainterBackground(*world.terrain, CellX(0), CellZ(0));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(101, 101, 101));
    EXPECT_EQ(picture.pixel(0, 1), qRgb(100, 100, 100));
}

TEST(DensityPaintingTest, StrokesPaintExactRedsAndErasingGivesTheBackgroundBack)
{
    QImage background(32, 32, QImage::Format_RGB32);
    background.fill(qRgb(70, 70, 70));
    DensityPainting painting;
    painting.Start(background);
    EXPECT_EQ(painting.Layer().pixel(0, 0), kWhite);
    EXPECT_EQ(painting.Picture().pixel(5, 5), qRgb(70, 70, 70));

    painting.Paint(QPoint(4, 10), QPoint(27, 10), 6, 190);
    // Every pixel of the layer is either white or the painted red: no blended edge.
    int painted = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const QRgb pixel = painting.Layer().pixel(x, y);
            // The red is read back as a density, so a smoothed edge pixel would place objects at a
            // density nobody chose.
            ASSERT_TRUE(pixel == kWhite || pixel == qRgb(190, 0, 0)) << x << "," << y;
            painted += pixel != kWhite;
            EXPECT_EQ(painting.Picture().pixel(x, y), pixel == kWhite ? qRgb(70, 70, 70) : pixel);
        }
    EXPECT_EQ(painting.Layer().pixel(15, 10), qRgb(190, 0, 0));
    EXPECT_EQ(painting.Layer().pixel(15, 8), qRgb(190, 0, 0));
    EXPECT_EQ(painting.Layer().pixel(15, 16), kWhite);
    EXPECT_EQ(painting.Layer().pixel(15, 4), kWhite);

    // A press alone paints a dot of the pen's size.
    painting.Paint(QPoint(20, 25), QPoint(20, 25), 4, 255);
    EXPECT_EQ(painting.Layer().pixel(20, 25), qRgb(255, 0, 0));
    EXPECT_EQ(painting.Layer().pixel(20, 29), kWhite);

    painting.Erase(QPoint(0, 10), QPoint(12, 10), 8);
    EXPECT_EQ(painting.Layer().pixel(8, 10), kWhite);
    EXPECT_EQ(painting.Picture().pixel(8, 10), qRgb(70, 70, 70));
    EXPECT_EQ(painting.Picture().pixel(20, 10), qRgb(190, 0, 0));
    EXPECT_EQ(painting.Picture().pixel(20, 25), qRgb(255, 0, 0));
}

TEST(DensityPaintingTest, ControlPointsMapToPicturePoints)
{
    const QImage picture(256, 128, QImage::Format_RGB32);
    struct Case
    {
        int x, y, w, h;
        QPoint point;
    };
    // Coordinates scale by picture size over control size and round down: 399 * 256 / 400 = 255.36
    // gives 255, and 3 gives 1.92, so 1. A control with no size gives (0, 0) instead of a division
    // by zero.
    const Case cases[] = {
        {0, 0, 400, 300, {0, 0}},
        {399, 299, 400, 300, {255, 127}},
        {200, 150, 400, 300, {128, 64}},
        {3, 5, 400, 300, {1, 2}},
        {10, 10, 0, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturePoint(c.x, c.y, c.w, c.h, picture), c.point) << c.x << "," << c.y;
}

//! Records the points placed on a 4 x 4 map of cell size 15.
class RecordingPlacer : public CandidatePlacer
{
public:
    float GroundHeight(float, float) override { return 0.0f; }
    float WaterHeight(float, float) override { return -1.0f; }
    // Gives the corner with the smallest x and the greatest z. For cell (1, 2) that is (-15, 0),
    // and the cell reaches down to z = -15, where its candidate grid starts.
    void CellCorner(int32_t column, int32_t row, float* x, float* z) override
    {
        *x = column * 15.0f - 30.0f;
        *z = 30.0f - row * 15.0f;
    }
    bool Place(int32_t, const Vector3& point) override
    {
        points.push_back(point);
        return true;
    }
    void SetLastRotation(const Matrix3&) override {}
    void SetLastScale(float) override {}
    std::vector<Vector3> points;
};

TEST(DensityPaintingTest, ObjectPaintPlacesOnlyInPaintedCells)
{
    QImage background(4, 4, QImage::Format_RGB32);
    background.fill(qRgb(10, 10, 10));
    DensityPainting painting;
    painting.Start(background);
    // Cell (1, 2) at red 190 (one object), cell (3, 0) at red 255 (nine).
    painting.Paint(QPoint(1, 2), QPoint(1, 2), 0, 190);
    // A pen size of 0 marks a single pixel; one more painted pixel would raise the total above 1 +
    // 9.
    painting.Paint(QPoint(3, 0), QPoint(3, 0), 0, 255);
    RecordingPlacer placer;
    Random random(3);
    PlacementOptions options;
    int ticks = 0;
    EXPECT_EQ(PaintObjects(painting.Layer(), placer, random, options, 15.0f, [&]() { ++ticks; }), 10);
    // One tick a cell, 4 * 4, painted or not. Fourteen of these are white, whose red is 255 as
    // well, so PaintObjects has to tell them from full red by another channel.
    EXPECT_EQ(ticks, 16);
    ASSERT_EQ(placer.points.size(), 10u);
    // Row 0 comes first: nine about cell (3, 0), x 15..30, z 15..30 (jittered by o / 2).
    for (size_t k = 0; k < 9; ++k)
    {
        // Red 255 gives a spacing of 15 / (100 / 35) = 5.25. The grid lines are at 15, 20.25 and
        // 25.5, with a jitter of 2.625 either way, so x runs from 12.375 to below 28.125.
        EXPECT_GE(placer.points[k].x, 15.0f - 2.625f) << k;
        EXPECT_LT(placer.points[k].x, 30.0f) << k;
        EXPECT_GE(placer.points[k].z, 15.0f - 2.625f) << k;
        EXPECT_LT(placer.points[k].z, 30.0f) << k;
    }
    EXPECT_GE(placer.points[9].x, -15.0f - 7.5f);
    EXPECT_LT(placer.points[9].x, -15.0f + 7.5f);
    EXPECT_GE(placer.points[9].z, -15.0f - 7.5f);
    EXPECT_LT(placer.points[9].z, -15.0f + 7.5f);

    // Erased again, the cells place nothing.
    painting.Erase(QPoint(1, 2), QPoint(1, 2), 0);
    painting.Erase(QPoint(3, 0), QPoint(3, 0), 0);
    RecordingPlacer none;
    // The tick callback may be null.
    EXPECT_EQ(PaintObjects(painting.Layer(), none, random, options, 15.0f, nullptr), 0);
    EXPECT_TRUE(none.points.empty());
}
} // namespace
