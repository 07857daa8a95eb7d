/*
 * Scatters objects over a map by walking a grid of points, shifting each by random jitter and
 * offering it to the terrain. GlobalPlace walks the map at a spacing set by density, and PaintCell
 * walks one cell at a spacing set by the painted red. Both hand their points to PlaceCandidate,
 * which checks the water, chooses the type, then turns and scales what was placed. The Random is
 * shared throughout, so the order and number of draws decide the result for a given seed.
 */
#include "ObjectPlacement.h"

#include "ViewEditRules.h"

#include "core/Random.h"

#include <cmath>

namespace
{
constexpr float kTwoPi = 3.1415927f * 2.0f;
constexpr int32_t kLowestPaintRed = 155;
constexpr float kLowestPaintDensity = 0.01f;
} // namespace

Matrix3 HeadingMatrix(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix3 m;
    m.at(0, 0) = c;
    m.at(0, 1) = 0.0f;
    m.at(0, 2) = -s;
    m.at(1, 0) = 0.0f;
    m.at(1, 1) = 1.0f;
    m.at(1, 2) = 0.0f;
    m.at(2, 0) = s;
    m.at(2, 1) = 0.0f;
    m.at(2, 2) = c;
    return m;
}

float RandomHeading(Random& random)
{
    return UnitDraw(random.Next()) * kTwoPi;
}

float RandomScale(Random& random, int32_t minPercent, int32_t maxPercent)
{
    const float low = static_cast<float>(minPercent) * 0.01f;
    const float high = static_cast<float>(maxPercent) * 0.01f;
    return low + UnitDraw(random.Next()) * (high - low);
}

bool PlaceCandidate(CandidatePlacer& placer, Random& random, const PlacementOptions& options, float x, float z)
{
    // The water test comes before any draw, so a point dropped here leaves the random sequence
    // where it was.
    const float y = placer.GroundHeight(x, z);
    if (!options.underWater && y < placer.WaterHeight(x, z))
        return false;
    int32_t type = options.selectedType;
    if (options.randomGroup)
        type = RandomGroupEntry(options.entryGroups, options.selectedType, random.Next());
    if (!placer.Place(type, Vector3(x, y, z)))
        return false;
    // Rotation and scale act on the object placed last, so they must follow a successful Place;
    // after a refusal they would alter an earlier object.
    if (options.randomRotate)
        placer.SetLastRotation(HeadingMatrix(RandomHeading(random)));
    if (options.randomScale)
        placer.SetLastScale(RandomScale(random, options.scaleMinPercent, options.scaleMaxPercent));
    return true;
}

float GlobalPlaceSpacing(int32_t density)
{
    // Density 1 gives 500 and density 100 gives 5; from 101 up the result is zero or negative,
    // which GlobalPlace turns away.
    return static_cast<float>(505 - 5 * density);
}

int32_t GlobalPlace(CandidatePlacer& placer, Random& random, const PlacementOptions& options, int32_t density,
                    int32_t width, int32_t height, float cellSize, const std::function<void()>& tick)
{
    const float s = GlobalPlaceSpacing(density);
    // The dialog gives 1..100; a spacing that would not advance places nothing.
    if (!(s > 0.0f))
        return 0;
    const float halfWidth = static_cast<float>(width) * cellSize * 0.5f;
    const float halfHeight = static_cast<float>(height) * cellSize * 0.5f;
    int32_t placed = 0;
    // The far edges are excluded: a side of 1000 at spacing 500 has points at -500 and 0, so four
    // candidates in all.
    for (float z = -halfHeight; z < halfHeight; z += s)
        for (float x = -halfWidth; x < halfWidth; x += s)
        {
            if (tick)
                tick();
            // A draw of 0 gives z - s/4 and a draw of 1 gives z + s/4, so neighbouring points keep
            // about half a spacing between them. Z is drawn before x.
            const float jitterZ = UnitDraw(random.Next()) * s * 0.5f + z - s * 0.25f;
            const float jitterX = UnitDraw(random.Next()) * s * 0.5f + x - s * 0.25f;
            placed += PlaceCandidate(placer, random, options, jitterX, jitterZ) ? 1 : 0;
        }
    return placed;
}

float PaintDensity(int32_t red)
{
    // Keeps the density above zero, which PaintCell divides by. Above this, red 190 gives 1 and
    // red 255 about 2.86.
    if (red <= kLowestPaintRed)
        return kLowestPaintDensity;
    return static_cast<float>(red - kLowestPaintRed) / 35.0f;
}

int32_t PaintCell(CandidatePlacer& placer, Random& random, const PlacementOptions& options, int32_t column,
                  int32_t row, int32_t red, float cellSize)
{
    const float density = PaintDensity(red);
    // At red 255 the step is 0.35 of a cell, giving 3 x 3 candidates; at red 172 it is about two
    // cells, leaving one candidate with a 48 in 100 chance.
    const float o = cellSize / density;
    if (!(o > 0.0f))
        return 0;
    float nearX = 0.0f, nearZ = 0.0f, farX = 0.0f, farZ = 0.0f;
    placer.CellCorner(column, row, &nearX, &nearZ);
    placer.CellCorner(column + 1, row + 1, &farX, &farZ);
    const int32_t chance = static_cast<int32_t>(density * 100.0f);
    int32_t placed = 0;
    // Z runs upward from the corner of row + 1, so that corner must have the smaller z or the loop
    // places nothing.
    for (float z = farZ; z < nearZ; z += o)
        for (float x = nearX; x < farX; x += o)
        {
            // At density 1 or more the test stops early and uses no draw.
            if (density < 1.0f && random.Next() % 100 >= chance)
                continue;
            const float jitterZ = UnitDraw(random.Next()) * o + z - o * 0.5f;
            const float jitterX = UnitDraw(random.Next()) * o + x - o * 0.5f;
            placed += PlaceCandidate(placer, random, options, jitterX, jitterZ) ? 1 : 0;
        }
    return placed;
}
