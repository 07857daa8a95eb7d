/*
 * Checks how candidate points become placed objects, with a placer that records the calls instead
 * of changing a terrain. GlobalPlace walks a grid over the whole map and PaintCell one over a
 * single cell; both jitter their points and ask the placer for heights, after which an accepted
 * candidate is placed and may be turned and scaled. The random numbers come from a seeded
 * generator, so several tests run a second generator with the same seed and work out the expected
 * result from it. That works only while the code and the test draw in the same order.
 */
#include "editor/ObjectPlacement.h"
#include "editor/ViewEditRules.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

//! A flat map of width x height cells cellSize apart centred on the origin, its ground at
//! groundAt(x, z) and its water at waterHeight, recording what is placed.
class FakePlacer : public CandidatePlacer
{
public:
    struct Placed
    {
        int32_t type;
        Vector3 point;
        Matrix3 rotation;
        float scale;
    };

    FakePlacer(int32_t width, int32_t height, float cellSize) : width(width), height(height), cellSize(cellSize) {}

    float GroundHeight(float x, float z) override
    {
        // Notes the query as well as answering it. The tests take one ground query as one
        // candidate, so tried also counts the candidates that are not placed.
        tried.push_back({x, z});
        return groundAt ? groundAt(x, z) : 0.0f;
    }
    float WaterHeight(float, float) override { return waterHeight; }
    void CellCorner(int32_t column, int32_t row, float* x, float* z) override
    {
        *x = column * cellSize - cellSize * width * 0.5f;
        *z = cellSize * height * 0.5f - row * cellSize;
    }
    bool Place(int32_t type, const Vector3& point) override
    {
        // Starts unturned at scale 1, so an object whose setters are not called still has known
        // values.
        placed.push_back({type, point, IdentityMatrix3, 1.0f});
        return true;
    }
    // Works on the newest object, so Place must have been called first; back() on an empty vector
    // is undefined.
    void SetLastRotation(const Matrix3& rotation) override { placed.back().rotation = rotation; }
    void SetLastScale(float scale) override { placed.back().scale = scale; }

    int32_t width, height;
    float cellSize;
    float waterHeight = -1000.0f;
    // A plain function pointer: a lambda assigned here cannot capture anything. Null means flat
    // ground at 0.
    float (*groundAt)(float x, float z) = nullptr;
    struct Point
    {
        float x, z;
    };
    std::vector<Point> tried;
    std::vector<Placed> placed;
};

void ExpectRows(const Matrix3& m, const float (&rows)[9], const char* name)
{
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(m.m[k], rows[k], 1e-6f) << name << " element " << k;
}

TEST(ObjectPlacementTest, HeadingMatrixTurnsAboutTheVerticalAxis)
{
    struct Case
    {
        const char* name;
        float angle;
        float rows[9];
    };
    // The rows are (cos, 0, -sin), (0, 1, 0) and (sin, 0, cos); the 30 degree case tells the sine
    // from the cosine and fixes their signs.
    const Case cases[] = {
        {"none", 0.0f, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"a quarter", kPi / 2, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
        {"a half", kPi, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        {"30 degrees", kPi / 6, {0.8660254f, 0, -0.5f, 0, 1, 0, 0.5f, 0, 0.8660254f}},
    };
    for (const Case& c : cases)
        ExpectRows(HeadingMatrix(c.angle), c.rows, c.name);
}

TEST(ObjectPlacementTest, GlobalPlaceTriesOneJitteredPointPerGridPoint)
{
    struct Case
    {
        int32_t density;
        float spacing;
        // The points along a side are 3840 / spacing rounded up, as the first lies on the edge
        // itself: 3840 / 500 = 7.68 gives 8, 3840 / 255 = 15.06 gives 16.
        int32_t perSide;
    };
    // A 256 by 256 map of cell size 15 spans -1920..1920.
    const Case cases[] = {{100, 5.0f, 768}, {1, 500.0f, 8}, {50, 255.0f, 16}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GlobalPlaceSpacing(c.density), c.spacing);
        FakePlacer placer(256, 256, 15.0f);
        Random random(4321);
        PlacementOptions options;
        options.selectedType = 3;
        int ticks = 0;
        const int32_t placed = GlobalPlace(placer, random, options, c.density, 256, 256, 15.0f, [&]() { ++ticks; });
        const size_t total = static_cast<size_t>(c.perSide) * c.perSide;
        ASSERT_EQ(placer.tried.size(), total) << "density " << c.density;
        EXPECT_EQ(placed, static_cast<int32_t>(total));
        EXPECT_EQ(ticks, static_cast<int>(total));
        // Rows of z outer; each point drawn z first, then x, from the seed's sequence.
        Random predicted(4321);
        for (size_t k = 0; k < total; ++k)
        {
            const float gridZ = -1920.0f + c.spacing * static_cast<float>(k / c.perSide);
            const float gridX = -1920.0f + c.spacing * static_cast<float>(k % c.perSide);
            // Half a spacing times a draw in 0..1, less a quarter: the point moves by up to a
            // quarter of the spacing either way, so neighbours stay about half a spacing apart or
            // more.
            const float z = UnitDraw(predicted.Next()) * c.spacing * 0.5f + gridZ - c.spacing * 0.25f;
            const float x = UnitDraw(predicted.Next()) * c.spacing * 0.5f + gridX - c.spacing * 0.25f;
            ASSERT_NEAR(placer.tried[k].x, x, 1e-3f) << "density " << c.density << " point " << k;
            ASSERT_NEAR(placer.tried[k].z, z, 1e-3f) << "density " << c.density << " point " << k;
            ASSERT_GE(placer.tried[k].x, gridX - c.spacing * 0.25f - 1e-3f);
            ASSERT_LT(placer.tried[k].x, gridX + c.spacing * 0.25f);
        }
        EXPECT_EQ(placer.placed.front().type, 3);
        EXPECT_EQ(placer.placed.front().point.y, 0.0f);
    }
}

TEST(ObjectPlacementTest, CandidatesUnderWaterAreDroppedUnlessAsked)
{
    // Ground below the water (height 10) west of x = -20, above it east.
    for (const bool underWater : {false, true})
    {
        FakePlacer placer(64, 64, 10.0f);
        placer.waterHeight = 10.0f;
        placer.groundAt = [](float x, float) { return x < -20.0f ? 4.0f : 12.0f; };
        Random random(9);
        PlacementOptions options;
        options.selectedType = 0;
        options.underWater = underWater;
        // Density 90: spacing 55 over -320..320 gives 12 by 12 points, 6 columns on each
        // side (the jitter keeps the columns at -45 and 10 apart).
        GlobalPlace(placer, random, options, 90, 64, 64, 10.0f, nullptr);
        ASSERT_EQ(placer.tried.size(), 144u);
        int west = 0, east = 0;
        for (const FakePlacer::Placed& object : placer.placed)
        {
            (object.point.x < -20.0f ? west : east) += 1;
            // A candidate kept under water lies on the ground at 4, not on the surface at 10.
            EXPECT_EQ(object.point.y, object.point.x < -20.0f ? 4.0f : 12.0f);
        }
        // The column at -45 moves to -31.25 at most and the one at 10 to -3.75 at least, so none
        // crosses -20 and the counts hold for any seed.
        EXPECT_EQ(east, 72) << underWater;
        EXPECT_EQ(west, underWater ? 72 : 0);
    }
}

TEST(ObjectPlacementTest, PlacedCandidatesTakeTheRandomGroupHeadingAndScale)
{
    FakePlacer placer(16, 16, 10.0f);
    Random random(77);
    PlacementOptions options;
    options.selectedType = 2;
    // Types 0 and 2 share group 5; types 1 and 3 are of group 6.
    options.entryGroups = {5, 6, 5, 6};
    options.randomGroup = true;
    options.randomRotate = true;
    options.randomScale = true;
    options.scaleMinPercent = 100;
    options.scaleMaxPercent = 150;
    Random predicted(77);
    for (int k = 0; k < 20; ++k)
    {
        ASSERT_TRUE(PlaceCandidate(placer, random, options, static_cast<float>(k), 1.0f));
        // Draws come in the order type, heading, scale, with one number for each; the position is
        // given and takes none.
        const int32_t type = RandomGroupEntry(options.entryGroups, 2, predicted.Next());
        const float heading = UnitDraw(predicted.Next()) * 3.1415927f * 2.0f;
        const float scale = 1.0f + UnitDraw(predicted.Next()) * 0.5f;
        const FakePlacer::Placed& object = placer.placed.back();
        EXPECT_TRUE(object.type == 0 || object.type == 2);
        EXPECT_EQ(object.type, type);
        EXPECT_NEAR(object.rotation.at(0, 0), std::cos(heading), 1e-6f);
        EXPECT_NEAR(object.rotation.at(2, 0), std::sin(heading), 1e-6f);
        EXPECT_EQ(object.scale, scale);
        EXPECT_GE(object.scale, 1.0f);
        EXPECT_LT(object.scale, 1.5f);
    }
    // Without the options nothing is drawn: the type is the selected one, unturned at 1.
    options.randomGroup = options.randomRotate = options.randomScale = false;
    // A copy of the generator's state: if the call drew anything, the next numbers of the two
    // would differ.
    const Random before = random;
    ASSERT_TRUE(PlaceCandidate(placer, random, options, 0.0f, 0.0f));
    EXPECT_EQ(placer.placed.back().type, 2);
    EXPECT_EQ(placer.placed.back().scale, 1.0f);
    EXPECT_EQ(random.Next(), Random(before).Next());
}

TEST(ObjectPlacementTest, PaintedRedSetsTheDensityAndTheCandidatesOfACell)
{
    struct Case
    {
        int32_t red;
        float density;
    };
    // The density is (red - 155) / 35, so 190 gives 1 and 205 gives 50 / 35. At 155 that would be
    // 0, with no finite spacing, so 0.01 takes its place.
    const Case densities[] = {{155, 0.01f}, {156, 1.0f / 35}, {190, 1.0f}, {205, 50.0f / 35}, {255, 100.0f / 35}};
    for (const Case& c : densities)
        EXPECT_FLOAT_EQ(PaintDensity(c.red), c.density) << c.red;
    EXPECT_NEAR(PaintDensity(255), 2.857f, 1e-3f);

    PlacementOptions options;
    options.selectedType = 1;
    // Cell (3, 5) of a 16 by 16 map of cell size 15 runs x -75..-60 and z 30..45.
    const float cellX = -75.0f, cellZ = 30.0f;
    {
        // Red 190: one candidate per cell, jittered by up to half a cell about its corner.
        FakePlacer placer(16, 16, 15.0f);
        Random random(5);
        EXPECT_EQ(PaintCell(placer, random, options, 3, 5, 190, 15.0f), 1);
        Random predicted(5);
        // The first draw is already the z jitter: at density 1 no number is spent on whether to
        // keep the candidate.
        const float z = UnitDraw(predicted.Next()) * 15.0f + cellZ - 7.5f;
        const float x = UnitDraw(predicted.Next()) * 15.0f + cellX - 7.5f;
        ASSERT_EQ(placer.tried.size(), 1u);
        EXPECT_FLOAT_EQ(placer.tried[0].x, x);
        EXPECT_FLOAT_EQ(placer.tried[0].z, z);
    }
    {
        // Red 255: spacing 5.25, three along each side, all nine kept.
        FakePlacer placer(16, 16, 15.0f);
        Random random(6);
        EXPECT_EQ(PaintCell(placer, random, options, 3, 5, 255, 15.0f), 9);
        const float o = 15.0f / PaintDensity(255);
        ASSERT_EQ(placer.tried.size(), 9u);
        for (size_t k = 0; k < 9; ++k)
        {
            const float gridZ = cellZ + o * static_cast<float>(k / 3);
            const float gridX = cellX + o * static_cast<float>(k % 3);
            EXPECT_GE(placer.tried[k].z, gridZ - o * 0.5f - 1e-4f) << k;
            EXPECT_LT(placer.tried[k].z, gridZ + o * 0.5f) << k;
            EXPECT_GE(placer.tried[k].x, gridX - o * 0.5f - 1e-4f) << k;
            EXPECT_LT(placer.tried[k].x, gridX + o * 0.5f) << k;
        }
    }
    {
        // Red 155: one candidate point per cell, kept when the draw mod 100 is below 1.
        FakePlacer placer(16, 16, 15.0f);
        Random random(11);
        Random predicted(11);
        int expected = 0;
        for (int cell = 0; cell < 1000; ++cell)
        {
            // The chance is drawn before the two jitter draws, and a rejected candidate skips
            // those. Drawing them here regardless would put predicted out of step for the cells
            // that follow.
            const bool kept = predicted.Next() % 100 < 1;
            if (kept)
            {
                predicted.Next();
                predicted.Next();
                ++expected;
            }
            EXPECT_EQ(PaintCell(placer, random, options, 3, 5, 155, 15.0f), kept ? 1 : 0) << cell;
        }
        EXPECT_EQ(static_cast<int>(placer.placed.size()), expected);
        // Makes sure the seed keeps at least one candidate, or the kept branch would go untested.
        EXPECT_GT(expected, 0);
        EXPECT_EQ(random.Next(), predicted.Next());
    }
}

TEST(ObjectPlacementTest, RedsBelowTheLowestDensityEndLikeIt)
{
    // A red below 155 would give a negative spacing and a loop that never ends.
    for (const int32_t red : {154, 100, 0})
    {
        EXPECT_EQ(PaintDensity(red), 0.01f) << red;
        FakePlacer placer(16, 16, 15.0f);
        Random random(1);
        // A density of 0.01 gives a spacing of 15 / 0.01 = 1500, far wider than the cell, so there
        // is one candidate point at most, kept with a chance of 1 in 100.
        EXPECT_LE(PaintCell(placer, random, PlacementOptions{}, 0, 0, red, 15.0f), 1) << red;
        EXPECT_LE(placer.tried.size(), 1u) << red;
    }
}
} // namespace
