/*
 * Computes the ground pictures of the demo tiles from noise alone, pixel by pixel. TilePicture
 * sorts the tile number into a transition slot, a part of the paved square or a single ground,
 * then hands Fill a function from (u, v) to a colour. The ground functions keep no state, so the
 * same seed gives the same ground in another tile. The transitions rely on this when they blend
 * Grass and Sand.
 */
#include "TilePictures.h"

#include "DemoTiles.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace
{
// Noise lattices of the grounds repeat every kPeriod cells over a tile, so tiles join
// without seams.
constexpr int kPeriod = 4;

float Grain(float u, float v, uint32_t seed, int octaves = 3)
{
    return TilingFractal(u * kPeriod, v * kPeriod, kPeriod, octaves, seed);
}

float Fine(float u, float v, uint32_t seed)
{
    return TilingNoise(u * 32, v * 32, 32, seed);
}

// Uses seed for the patches and seed + 1 for the blades, so seeds of separate grounds must lie at
// least two apart, as 100 and 110 do.
uint32_t Grass(float u, float v, uint32_t seed)
{
    const float patchy = Grain(u, v, seed);
    const float blades = Fine(u, v, seed + 1);
    return ShadeColour(MixColour(0xFF4C8A36, 0xFF6E9A3C, patchy * 0.5f + 0.5f), 0.85f + 0.15f * blades);
}

uint32_t Sand(float u, float v, uint32_t seed)
{
    return ShadeColour(MixColour(0xFFC9B27E, 0xFFB89C68, Grain(u, v, seed) * 0.5f + 0.5f),
                       0.92f + 0.08f * Fine(u, v, seed + 1));
}

uint32_t Rock(float u, float v)
{
    // The absolute value turns the places where the noise changes sign into thin lines near 0,
    // darkened below as cracks. Doubling u and v runs through two whole periods, 0 to 8 with a
    // period of 4, so the tile's edges still meet.
    const float cracks = std::fabs(Grain(u * 2, v * 2, 301, 4));
    const uint32_t stone = MixColour(0xFF86837E, 0xFF6B6862, Grain(u, v, 300) * 0.5f + 0.5f);
    return ShadeColour(stone, cracks < 0.05f ? 0.6f : 0.95f + 0.1f * Fine(u, v, 302));
}

//! The paved square, u and v across the whole block: slabs in a running bond with grey
//! joints, and a darker ring around its middle, so each of its tiles looks different.
uint32_t Paving(float u, float v)
{
    constexpr float kSlabs = 6.0f;
    const float row = v * kSlabs;
    // Odd rows shift by half a slab. At v = 0.25 row is 1.5, so u = 0.25 gives 2.0, a joint; in
    // row 0 the same u gives 1.5, mid-slab.
    const float across = u * kSlabs + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
    const bool joint = row - std::floor(row) < 0.06f || across - std::floor(across) < 0.04f;
    const float ring = std::fabs(std::hypot(u - 0.5f, v - 0.5f) - 0.3f);
    const uint32_t slab = MixColour(0xFFA8A49A, 0xFF8E8A80, Grain(u, v, 700) * 0.5f + 0.5f);
    // Joints are tested before the ring, so they keep their grey where it crosses them.
    if (joint)
        return 0xFF5E5C58;
    return ring < 0.03f ? ShadeColour(slab, 0.7f) : slab;
}

uint32_t ForestFloor(float u, float v)
{
    const uint32_t ground = MixColour(0xFF3F4A26, 0xFF554A2C, Grain(u, v, 400) * 0.5f + 0.5f);
    return ShadeColour(ground, 0.85f + 0.2f * Fine(u, v, 401));
}

uint32_t Mud(float u, float v)
{
    return ShadeColour(MixColour(0xFF5B4A36, 0xFF463A2C, Grain(u, v, 500) * 0.5f + 0.5f),
                       0.95f + 0.05f * Fine(u, v, 501));
}

uint32_t Meadow(float u, float v)
{
    const uint32_t grass = Grass(u, v, 600);
    // Small flowers on a grid of 8 by 8 spots, each spot lit or not by the noise.
    const float fu = u * 8, fv = v * 8;
    const float du = fu - std::floor(fu) - 0.5f, dv = fv - std::floor(fv) - 0.5f;
    // Sampling at the cell's middle gives all its pixels the same pick, so a flower is drawn whole
    // or not at all.
    const float pick = TilingNoise(std::floor(fu) + 0.5f, std::floor(fv) + 0.5f, 8, 601);
    if (pick > 0.2f && du * du + dv * dv < 0.04f)
        return pick > 0.5f ? 0xFFE8D84A : 0xFFF2F0E8;
    return grass;
}

//! How much sand shows at (u, v) in transition slot 2..13: 1 at the sides and corners that
//! meet second ground, 0 where the tile meets grass.
float SandWeight(int slot, float u, float v)
{
    const DemoTiles::SlotShape shape = DemoTiles::ShapeOfSlot(slot);
    const float wobble = 0.07f * TilingNoise(u * 4, v * 4, 4, 700 + static_cast<uint32_t>(slot));
    // Leaving the wobble aside, the left side's sand is full up to u = 0.1 and gone from u = 0.55.
    auto side = [&](float towards) { return SmoothStep(0.45f, 0.9f, towards + wobble); };
    auto corner = [&](float cu, float cv)
    {
        const float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
        return 1.0f - SmoothStep(0.2f, 0.5f, d + wobble);
    };
    // The largest weight counts, not the sum, so overlapping sides and corners stay within 0..1.
    float weight = 0;
    if (shape.left)
        weight = std::max(weight, side(1 - u));
    if (shape.right)
        weight = std::max(weight, side(u));
    if (shape.above)
        weight = std::max(weight, side(1 - v));
    if (shape.below)
        weight = std::max(weight, side(v));
    if (shape.aboveLeft)
        weight = std::max(weight, corner(0, 0));
    if (shape.aboveRight)
        weight = std::max(weight, corner(1, 0));
    if (shape.belowRight)
        weight = std::max(weight, corner(1, 1));
    if (shape.belowLeft)
        weight = std::max(weight, corner(0, 1));
    return weight;
}
} // namespace

Picture TilePicture(uint16_t tile)
{
    Picture picture(kTilePictureSize, kTilePictureSize);
    using namespace DemoTiles;
    if (tile >= kFirstTransition && tile < kFirstTransition + kSlots - kFirstTransitionSlot)
    {
        const int slot = tile - kFirstTransition + kFirstTransitionSlot;
        // Seeds 100 and 200 are those of kGrass and kSand, so transitions continue the plain
        // tiles' pattern.
        picture.Fill([slot](float u, float v)
                     { return MixColour(Grass(u, v, 100), Sand(u, v, 200), SandWeight(slot, u, v)); });
        return picture;
    }
    if (tile >= kFirstPaving && tile < kFirstPaving + kPavingColumns * kPavingRows)
    {
        const int part = tile - kFirstPaving;
        picture.Fill(
            [part](float u, float v) {
                // Remainder and quotient are the tile's column and row in the block, so slabs and
                // ring run on across tile borders.
                return Paving((part % kPavingColumns + u) / kPavingColumns, (part / kPavingColumns + v) / kPavingRows);
            });
        return picture;
    }
    switch (tile)
    {
    case kGrass:
        picture.Fill([](float u, float v) { return Grass(u, v, 100); });
        break;
    case kGrassVariation:
        picture.Fill([](float u, float v) { return Grass(u, v, 110); });
        break;
    case kSand:
        picture.Fill([](float u, float v) { return Sand(u, v, 200); });
        break;
    case kSandVariation:
        picture.Fill([](float u, float v) { return Sand(u, v, 210); });
        break;
    case kRock:
        picture.Fill(Rock);
        break;
    case kForestFloor:
        picture.Fill(ForestFloor);
        break;
    case kMud:
        picture.Fill(Mud);
        break;
    case kMeadow:
        picture.Fill(Meadow);
        break;
    // An unlisted number is no error: its picture is returned unfilled.
    default:
        break;
    }
    return picture;
}
