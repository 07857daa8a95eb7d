/*
 * Builds the whole landscape in the constructor and afterwards only answers queries about it. Four
 * passes run in a fixed order and hand their results on through the member arrays: Shape makes
 * float heights, wet flags and forest weights, PlaceWater sets the patch levels and rounds the
 * heights to bytes, PaintTiles picks ground tiles from those, and AddTransitions swaps some grass
 * for edge tiles. The first three passes all ask LakeDistance, so they agree on where the shore
 * lies. Noise and random picks are seeded from kSeed, so each run gives the same map.
 */
#include "DemoTerrain.h"

#include "DemoRandom.h"
#include "DemoTiles.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace
{
// 256 / 16 gives 16 patches a side. kSize must stay a multiple of kPatchCells, or the last samples
// would have no patch.
constexpr int32_t kPatches = DemoTerrain::kSize / DemoTerrain::kPatchCells;
constexpr float kRiverHalfWidth = 0.011f;

float MapU(int32_t column)
{
    return static_cast<float>(column) / static_cast<float>(DemoTerrain::kSize - 1);
}

float Peak(float u, float v, float cu, float cv, float radius, float height)
{
    const float du = (u - cu) / radius, dv = (v - cv) / radius;
    return height * std::exp(-(du * du + dv * dv));
}

//! Height of the valley floor across the map: highest at the river's source.
float ValleyFloor(float v)
{
    return 82.0f - 14.0f * std::min(v, 0.7f) / 0.7f;
}
} // namespace

const std::vector<std::pair<float, float>>& DemoTerrain::RiverLine()
{
    static const std::vector<std::pair<float, float>> line = {
        {0.30f, 0.00f}, {0.35f, 0.10f}, {0.31f, 0.22f}, {0.37f, 0.34f}, {0.44f, 0.47f}, {0.49f, 0.58f}, {0.53f, 0.67f}};
    return line;
}

float DemoTerrain::RiverDistance(float u, float v)
{
    // The line's corners are softened by a slow sideways wobble.
    u += 0.012f * ValueNoise(v * 14.0f, 0.5f, kSeed + 3);
    const auto& line = RiverLine();
    float best = 1e9f;
    for (size_t i = 0; i + 1 < line.size(); ++i)
    {
        const float ax = line[i].first, ay = line[i].second;
        const float bx = line[i + 1].first, by = line[i + 1].second;
        const float dx = bx - ax, dy = by - ay;
        // t is where the point projects onto the segment, 0 at its start and 1 at its end.
        // Neighbouring points of the line must differ, or this divides by zero.
        float t = ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy);
        // Without the clamp each segment would count as an endless line, and the river would run
        // on past its last point in the lake.
        t = std::clamp(t, 0.0f, 1.0f);
        const float px = ax + dx * t - u, py = ay + dy * t - v;
        best = std::min(best, std::sqrt(px * px + py * py));
    }
    return best;
}

// Each axis is divided by its own radius, so the result counts radii, not map units: 0.12 beside
// the centre or 0.09 below it both give 1 before the shore noise.
float DemoTerrain::LakeDistance(float u, float v)
{
    const float du = (u - kLakeU) / kLakeRadiusU, dv = (v - kLakeV) / kLakeRadiusV;
    // An uneven shore: the rim moves in and out by up to a tenth of the radius.
    return std::sqrt(du * du + dv * dv) * (1.0f + 0.1f * ValueNoise(u * 9.0f, v * 9.0f, kSeed + 11));
}

DemoTerrain::DemoTerrain()
    : shape(kSize * kSize), heights(kSize * kSize), wet(kSize * kSize), forest(kSize * kSize), floorLevel(kSize),
      tiles(kSize * kSize), water(kPatches * kPatches)
{
    Shape();
    PlaceWater();
    PaintTiles();
    AddTransitions();
}

void DemoTerrain::Shape()
{
    for (int32_t row = 0; row < kSize; ++row)
    {
        const float v = MapU(row);
        floorLevel[row] = ValleyFloor(v);
        for (int32_t column = 0; column < kSize; ++column)
        {
            const float u = MapU(column);
            const float river = RiverDistance(u, v);
            const float lake = LakeDistance(u, v);
            // Distance to the nearest water in rough map units. The lake's radii are about a tenth
            // of the map, so the distance beyond its rim is scaled by 0.1 to compare with the
            // river's.
            const float valley = std::min(river, std::max(0.0f, lake - 1.0f) * 0.1f);
            const float open = SmoothStep(0.02f, 0.2f, valley);

            float h = floorLevel[row] + 135.0f * SmoothStep(0.03f, 0.42f, valley);
            h += (Peak(u, v, 0.12f, 0.22f, 0.12f, 55) + Peak(u, v, 0.85f, 0.25f, 0.14f, 70) +
                  Peak(u, v, 0.82f, 0.84f, 0.12f, 45) + Peak(u, v, 0.15f, 0.86f, 0.10f, 35)) *
                 open;
            h += 22.0f * FractalNoise(u * 5, v * 5, 5, kSeed) * (0.3f + 0.7f * open);
            h += 3.0f * FractalNoise(u * 23, v * 23, 2, kSeed + 7);

            // The lake bed is a bowl, 56 steps high at the rim and 60 - 4 - 22 = 34 at the centre.
            // From the rim out to 1.35 radii the ground blends from 62 back to its own height.
            // Taking the minimum means that carving only lowers ground.
            if (lake < 1.0f)
                h = std::min(h, kLakeLevel - 4.0f - 22.0f * (1.0f - lake * lake));
            else if (lake < 1.35f)
                h = std::min(h, kLakeLevel + 2.0f + (lake - 1.0f) / 0.35f * (h - kLakeLevel - 2.0f));
            // The bed lies 8 steps under the valley floor at its edge and 14 in the middle. The
            // banks are capped at the floor's height beside the bed, rising to 6 above it at 2.5
            // half widths.
            if (river < kRiverHalfWidth)
            {
                const float t = river / kRiverHalfWidth;
                h = std::min(h, floorLevel[row] - 8.0f - 6.0f * (1.0f - t * t));
            }
            else if (river < kRiverHalfWidth * 2.5f)
            {
                const float t = (river - kRiverHalfWidth) / (kRiverHalfWidth * 1.5f);
                h = std::min(h, floorLevel[row] + t * 6.0f);
            }

            const size_t k = Index(column, row);
            shape[k] = std::clamp(h, 1.0f, 250.0f);
            wet[k] = lake < 1.0f || river < kRiverHalfWidth;
            forest[k] = SmoothStep(-0.15f, 0.15f, FractalNoise(u * 3.5f, v * 3.5f, 4, kSeed + 31)) *
                        SmoothStep(0.05f, 0.12f, valley);
        }
    }
}

void DemoTerrain::PlaceWater()
{
    // A patch is filled to one level: the lake's, or for the river a little below the
    // valley floor there. Its dry ground is kept above that level and its wet ground below,
    // so the water shows exactly over the lake and the river bed.
    for (int32_t pr = 0; pr < kPatches; ++pr)
        for (int32_t pc = 0; pc < kPatches; ++pc)
        {
            bool lake = false, river = false;
            // The scan takes in the patch's far edge, 17 by 17 samples, because neighbouring
            // patches share their edge samples.
            for (int32_t r = pr * kPatchCells; r <= std::min(pr * kPatchCells + kPatchCells, kSize - 1); ++r)
                for (int32_t c = pc * kPatchCells; c <= std::min(pc * kPatchCells + kPatchCells, kSize - 1); ++c)
                    if (wet[Index(c, r)])
                        (LakeDistance(MapU(c), MapU(r)) < 1.0f ? lake : river) = true;
            // 0 stands for no water, and the lake wins in a patch that touches both. In the top
            // row of patches the floor at row 8 is about 81.4, so a river patch gets 78.4, cut to
            // 78.
            uint16_t level = 0;
            if (lake)
                level = kLakeLevel;
            else if (river)
                level = static_cast<uint16_t>(floorLevel[std::min(pr * kPatchCells + 8, kSize - 1)] - 3.0f);
            water[static_cast<size_t>(pr) * kPatches + pc] = level;
        }

    for (int32_t row = 0; row < kSize; ++row)
        for (int32_t column = 0; column < kSize; ++column)
        {
            // A sample on a patch edge belongs to up to four patches.
            float lowest = 1e9f, highest = 0;
            // On a patch edge, one step back reaches the patch before: row 32 gives patch rows 2
            // and 1, row 33 gives 2 twice. Row 0 gives 0 twice, as -1 / 16 rounds towards zero.
            for (int32_t dr = 0; dr <= 1; ++dr)
                for (int32_t dc = 0; dc <= 1; ++dc)
                {
                    const int32_t pr = (row - dr * (row % kPatchCells == 0 ? 1 : 0)) / kPatchCells;
                    const int32_t pc = (column - dc * (column % kPatchCells == 0 ? 1 : 0)) / kPatchCells;
                    if (pr < 0 || pc < 0 || pr >= kPatches || pc >= kPatches)
                        continue;
                    const uint16_t level = water[static_cast<size_t>(pr) * kPatches + pc];
                    if (level == 0)
                        continue;
                    lowest = std::min(lowest, static_cast<float>(level));
                    highest = std::max(highest, static_cast<float>(level));
                }
            const size_t k = Index(column, row);
            // Where levels 78 and 77 meet, wet ground goes down to 74 or lower and dry ground up
            // to 81 or higher, which suits both patches. Samples with no water in their patches
            // keep their shape.
            if (highest > 0)
                shape[k] = wet[k] ? std::min(shape[k], lowest - 3.0f) : std::max(shape[k], highest + 3.0f);
            heights[k] = static_cast<uint8_t>(std::lround(std::clamp(shape[k], 1.0f, 250.0f)));
        }
}

// Column 40, row 20 lies in patch column 2 of patch row 1, entry 18. A sample on a shared edge
// gets the patch that starts there.
uint16_t DemoTerrain::WaterLevel(int32_t column, int32_t row) const
{
    return water[static_cast<size_t>(row / kPatchCells) * kPatches + column / kPatchCells];
}

// Measures the slope between the neighbours on both sides, 20 world units apart. A difference of
// 40 height steps is also 20 units and gives 20 / sqrt(800), about 0.71, which PaintTiles turns to
// rock away from the shore.
float DemoTerrain::Flatness(int32_t column, int32_t row) const
{
    auto h = [this](int32_t c, int32_t r)
    {
        c = std::clamp(c, 0, kSize - 1);
        r = std::clamp(r, 0, kSize - 1);
        return static_cast<float>(Height(c, r)) * kHeightScale;
    };
    const float dx = h(column - 1, row) - h(column + 1, row);
    const float dz = h(column, row + 1) - h(column, row - 1);
    const float up = 2.0f * kCellSize;
    return up / std::sqrt(dx * dx + up * up + dz * dz);
}

void DemoTerrain::PaintTiles()
{
    // Numbers are drawn in scan order and only for shore and plain grass, so changing a rule below
    // also changes the variations picked for later samples.
    DemoRandom random(kSeed + 5);
    for (int32_t row = 0; row < kSize; ++row)
        for (int32_t column = 0; column < kSize; ++column)
        {
            const float u = MapU(column), v = MapU(row);
            const size_t k = Index(column, row);
            bool nearWater = false;
            for (int32_t dr = -2; dr <= 2 && !nearWater; ++dr)
                for (int32_t dc = -2; dc <= 2; ++dc)
                {
                    const int32_t c = column + dc, r = row + dr;
                    if (c >= 0 && r >= 0 && c < kSize && r < kSize && wet[Index(c, r)])
                        nearWater = true;
                }
            const bool lowShore = LakeDistance(u, v) < 1.3f && heights[k] < kLakeLevel + 8;
            uint16_t tile;
            // The first rule that fits wins: a steep bank beside water becomes sand, not rock, and
            // steep woodland becomes rock.
            if (wet[k])
                tile = DemoTiles::kMud;
            else if (nearWater || lowShore)
                tile = random.Chance(0.6f) ? DemoTiles::kSand : DemoTiles::kSandVariation;
            else if (Flatness(column, row) < 0.78f || heights[k] > 215)
                tile = DemoTiles::kRock;
            else if (forest[k] > 0.5f)
                tile = DemoTiles::kForestFloor;
            else if (FractalNoise(u * 7, v * 7, 3, kSeed + 77) > 0.3f)
                tile = DemoTiles::kMeadow;
            else
                tile = random.Chance(0.6f) ? DemoTiles::kGrass : DemoTiles::kGrassVariation;
            tiles[k] = tile;
        }
}

void DemoTerrain::AddTransitions()
{
    // As the editor's Generate Transitions does it: each grass sample next to sand or mud
    // takes the transition tile of the side where they lie, judged on the tiles before
    // any change.
    const DemoTiles::TransitionSlots group = DemoTiles::GrassToSandGroup();
    const std::vector<uint16_t> before = tiles;
    auto in = [&](int slot, int32_t c, int32_t r)
    {
        // Off the map reads as -1. Only slots 0 and 1 are asked for and neither holds a -1, so the
        // outside counts as neither ground.
        const int32_t tile = c < 0 || r < 0 || c >= kSize || r >= kSize ? -1 : before[Index(c, r)];
        return std::find(group[slot].begin(), group[slot].end(), tile) != group[slot].end();
    };
    for (int32_t row = 0; row < kSize; ++row)
        for (int32_t column = 0; column < kSize; ++column)
        {
            if (!in(0, column, row))
                continue;
            auto second = [&](int32_t dc, int32_t dr) { return in(1, column + dc, row + dr); };
            // Sand to the left and above gives slot 10, whose tile is 4 + 10 - 2 = 12. With no
            // sand or mud around, the slot is -1 and the grass stays.
            const int slot = DemoTiles::TransitionSlotFor(second(-1, 0), second(0, -1), second(1, 0), second(0, 1),
                                                          second(-1, -1), second(1, -1), second(1, 1), second(-1, 1));
            if (slot >= 0)
                tiles[Index(column, row)] = static_cast<uint16_t>(group[slot][0]);
        }
}

std::vector<uint8_t> DemoTerrain::HeightMap() const
{
    std::vector<uint8_t> map(heights.size() * 3);
    for (size_t k = 0; k < heights.size(); ++k)
        map[k * 3] = map[k * 3 + 1] = map[k * 3 + 2] = heights[k];
    return map;
}

// Puts column 128 at x = 0 and column 0 at x = -1280. Rows run against z, so row 0 lies at z =
// 1280. The height is passed through unscaled.
Vector3 DemoTerrain::WorldOf(float column, float row, float height)
{
    return {column * kCellSize - kCellSize * kSize * 0.5f, height, kCellSize * kSize * 0.5f - row * kCellSize};
}

void DemoTerrain::GridOf(float x, float z, float* column, float* row)
{
    *column = (x + kCellSize * kSize * 0.5f) / kCellSize;
    *row = (kCellSize * kSize * 0.5f - z) / kCellSize;
}

float DemoTerrain::GroundAt(float x, float z) const
{
    float column, row;
    GridOf(x, z, &column, &row);
    // Stopping at 254.999 keeps c + 1 and r + 1 inside the grid. Points beyond the map get the
    // height at its edge.
    column = std::clamp(column, 0.0f, kSize - 1.001f);
    row = std::clamp(row, 0.0f, kSize - 1.001f);
    const int32_t c = static_cast<int32_t>(column), r = static_cast<int32_t>(row);
    const float fx = column - c, fz = row - r;
    auto h = [this](int32_t cc, int32_t rr) { return static_cast<float>(Height(cc, rr)) * kHeightScale; };
    // The four weights add up to 1: fx = 0.25 and fz = 0.5 give 0.375, 0.125, 0.375 and 0.125.
    return (1 - fx) * (1 - fz) * h(c, r) + fx * (1 - fz) * h(c + 1, r) + (1 - fx) * fz * h(c, r + 1) +
           fx * fz * h(c + 1, r + 1);
}
