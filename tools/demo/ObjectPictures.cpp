/*
 * Draws the textures for models and effects as formulas over a position (u, v) in 0..1, with no
 * source images. Patterns that need no parameters are plain functions turned into pictures by
 * Make, while the others fill a Picture themselves. Colour variation comes from the tiling noise
 * with fixed seeds, so each run gives the same pixels. ModelTexturePictures pairs every result
 * with its file name and the flag that decides whether alpha is saved.
 */
#include "ObjectPictures.h"

#include "Noise.h"
#include "tools/model/ModelShapes.h"

#include <cmath>

namespace
{
constexpr int kSize = 64;

// Scaling u and v by the same number as the period makes the noise wrap exactly once across the
// picture, so its left and right edges, and its top and bottom, join.
float Grain(float u, float v, uint32_t seed, int period = 4)
{
    return TilingFractal(u * period, v * period, period, 3, seed);
}

// Takes a plain function pointer, so a shade that needs captured values, as in Foliage, has to
// call Fill itself.
Picture Make(uint32_t (*shade)(float, float))
{
    Picture picture(kSize, kSize);
    picture.Fill(shade);
    return picture;
}

//! Foliage: clumps of the two colours, transparent between them.
Picture Foliage(uint32_t dark, uint32_t light, uint32_t seed, float coverage)
{
    Picture picture(kSize, kSize);
    picture.Fill(
        [=](float u, float v)
        {
            const float clumps = TilingFractal(u * 8, v * 8, 8, 2, seed);
            // A higher coverage lowers the threshold and leaves fewer holes. With 0.05, alpha
            // climbs from 0 at noise -0.1 to 1 at noise 0, which gives the clumps a narrow soft
            // edge.
            const float alpha = SmoothStep(-coverage - 0.05f, -coverage + 0.05f, clumps);
            return WithAlpha(MixColour(dark, light, Grain(u, v, seed + 1) * 0.5f + 0.5f), alpha);
        });
    return picture;
}

//! Upright blades of grass or reeds over the given part of the picture's width.
uint32_t Blade(float u, float v, float count, uint32_t dark, uint32_t light, uint32_t seed)
{
    const float lane = std::floor(u * count);
    const float within = u * count - lane;
    // The noise is read at one fixed point per lane, so every pixel of a blade agrees on its
    // height, which lies between 0.35 and 0.95 of the picture.
    const float height = 0.35f + 0.6f * (ValueNoise(lane + 0.5f, 0.5f, seed) * 0.5f + 0.5f);
    const float top = 1.0f - height;
    // Half the blade's width in lane units: 0 at the tip and 0.35 at the bottom edge, so a blade
    // never reaches into the next lane.
    const float width = 0.35f * (v - top) / height;
    const bool inside = v > top && std::fabs(within - 0.5f) < width;
    return WithAlpha(MixColour(light, dark, v), inside ? 1.0f : 0.0f);
}

uint32_t Bark(float u, float v)
{
    // Sixteen noise cells across but two down stretch the pattern into upright streaks.
    const float streaks = TilingFractal(u * 16, v * 2, 16, 3, 1000);
    return ShadeColour(MixColour(0xFF4E3A28, 0xFF6E5238, streaks * 0.5f + 0.5f), 0.9f + 0.1f * Grain(u, v, 1001));
}

uint32_t BirchBark(float u, float v)
{
    // The reverse of Bark's proportions: two cells across and sixteen down flatten the noise into
    // sideways dashes, and only peaks above 0.22 turn dark.
    const float marks = TilingFractal(u * 2, v * 16, 2, 2, 1010);
    return marks > 0.22f ? 0xFF2A2A2Au : ShadeColour(0xFFE4E0D6, 0.9f + 0.1f * Grain(u, v, 1011));
}

uint32_t RockTexture(float u, float v)
{
    return ShadeColour(MixColour(0xFF8A8680, 0xFF5E5B56, Grain(u, v, 1020, 8) * 0.5f + 0.5f), 1.0f);
}

uint32_t Logs(float u, float v)
{
    // Horizontal logs, darker at their seams.
    const float across = v * 6 - std::floor(v * 6);
    // The sine is 0 at a seam and 1 along the middle of a log, so brightness runs from 0.55 to 1.
    const float round = std::sin(across * 3.14159f);
    return ShadeColour(MixColour(0xFF6A4A2E, 0xFF8C6842, Grain(u, v, 1030) * 0.5f + 0.5f), 0.55f + 0.45f * round);
}

uint32_t Roof(float u, float v)
{
    const float row = std::floor(v * 8);
    // Odd rows slide by half a tile. The count across is whole, so a shifted row still meets
    // itself at the picture's sides: 0.5 at the left edge and 8.5 at the right have the same
    // fraction.
    const float shift = std::fmod(row, 2.0f) * 0.5f;
    const float across = u * 8 + shift - std::floor(u * 8 + shift);
    const float down = v * 8 - row;
    const float edge = (across < 0.06f || down > 0.9f) ? 0.6f : 1.0f;
    return ShadeColour(MixColour(0xFF4A3A34, 0xFF5E4A40, Grain(u, v, 1040) * 0.5f + 0.5f), edge);
}

uint32_t Door(float u, float v)
{
    const float plank = u * 4 - std::floor(u * 4);
    // Compares squared distance, so 0.002 means a radius of about 0.045 of the picture.
    const float handle = (u - 0.8f) * (u - 0.8f) + (v - 0.55f) * (v - 0.55f) < 0.002f ? 0.3f : 1.0f;
    return ShadeColour(0xFF7A5634, (plank < 0.05f ? 0.6f : 0.95f) * handle);
}

uint32_t Stone(float u, float v)
{
    const float row = std::floor(v * 4);
    const float shift = std::fmod(row, 2.0f) * 0.5f;
    const float across = u * 3 + shift - std::floor(u * 3 + shift);
    const float down = v * 4 - row;
    const bool mortar = across < 0.05f || down < 0.07f;
    return mortar ? 0xFFB0ACA0u : ShadeColour(0xFF8C867C, 0.85f + 0.15f * Grain(u, v, 1050));
}

uint32_t Shade(float u, float v)
{
    // Baked shade: light at the top, darker towards the ground.
    return ShadeColour(0xFFFFFFFF, 1.0f - 0.45f * v);
}

uint32_t Planks(float u, float v)
{
    const float plank = v * 5 - std::floor(v * 5);
    return ShadeColour(MixColour(0xFF7E6244, 0xFF967652, Grain(u, v, 1060) * 0.5f + 0.5f),
                       plank < 0.06f ? 0.55f : 1.0f);
}

uint32_t Metal(float u, float v)
{
    return ShadeColour(0xFF3C4044, 0.85f + 0.15f * Grain(u, v, 1070));
}

uint32_t Lamp(float u, float v)
{
    return MixColour(0xFFFFF4C8, 0xFFFFD27A, v);
}

uint32_t Marker(float u, float v)
{
    // u + v is constant along a diagonal, so alternating its eighths gives slanting stripes.
    return std::fmod(std::floor((u + v) * 8), 2.0f) == 0 ? 0xFFE040C0u : 0xFF202020u;
}

uint32_t Sign(float u, float v)
{
    // Every other twelfth of the width inside a central band is light, suggesting lettering; the
    // rest falls through to the plank pattern.
    const bool letters = v > 0.35f && v < 0.65f && std::fmod(std::floor(u * 12), 2.0f) == 0 && u > 0.15f && u < 0.85f;
    return letters ? 0xFFF0E8D0u : Planks(u, v);
}

Picture Detail()
{
    Picture picture(kSize, kSize);
    picture.Fill(
        [](float u, float v)
        {
            // Doubling u spreads the six blades over just the left half.
            if (u < 0.5f)
                return Blade(u * 2, v, 6, 0xFF2E5A22, 0xFF7AAA48, 1080);
            // Flowers: a stem and a round head in each of three lanes.
            const float lane = std::floor((u - 0.5f) * 6);
            const float within = (u - 0.5f) * 6 - lane;
            const float head = (within - 0.5f) * (within - 0.5f) + (v - 0.3f) * (v - 0.3f) * 4;
            if (head < 0.06f)
                return lane == 1 ? 0xFFF0F0F0u : 0xFFE8C83Au;
            return std::fabs(within - 0.5f) < 0.06f && v > 0.3f ? 0xFF3E6A2Au : 0x00000000u;
        });
    return picture;
}

Picture Reeds()
{
    Picture picture(kSize, kSize);
    picture.Fill([](float u, float v) { return Blade(u, v, 8, 0xFF4A5A2A, 0xFFA8A060, 1090); });
    return picture;
}
} // namespace

Picture SoftSpot(uint32_t colour, float strength, int size)
{
    Picture picture(size, size);
    picture.Fill(
        [=](float u, float v)
        {
            // Distance from the middle, scaled to reach 1 halfway along each side. Corners lie at
            // about 1.41, where SmoothStep clamps, so alpha has faded out by the border and no
            // square outline shows.
            const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
            const float fall = 1.0f - SmoothStep(0.0f, 1.0f, r);
            return WithAlpha(colour, fall * strength);
        });
    return picture;
}

Picture HoofprintPicture()
{
    Picture picture(32, 32);
    picture.Fill(
        [](float u, float v)
        {
            // Each oval reaches about 0.11 sideways and 0.32 up and down. With centres at 0.36 and
            // 0.64, a gap of about 0.06 stays clear, two pixels at this size.
            auto half = [&](float cx)
            { return ((u - cx) * (u - cx)) / 0.012f + ((v - 0.5f) * (v - 0.5f)) / 0.1f < 1.0f; };
            return half(0.36f) || half(0.64f) ? 0xC0201810u : 0x00000000u;
        });
    return picture;
}

std::vector<NamedPicture> ModelTexturePictures()
{
    std::vector<NamedPicture> pictures;
    // The flag has to be true for any picture drawn with transparency, because saving without it
    // writes 24 bits and drops the alpha.
    auto add = [&](const char* name, bool alpha, Picture picture) {
        pictures.push_back({name, alpha, std::move(picture)});
    };
    add(ModelTextures::kBark, false, Make(Bark));
    add(ModelTextures::kLeaves, true, Foliage(0xFF2E5E22, 0xFF5E9A3A, 1100, 0.05f));
    add(ModelTextures::kRock, false, Make(RockTexture));
    add(ModelTextures::kLogs, false, Make(Logs));
    add(ModelTextures::kRoof, false, Make(Roof));
    add(ModelTextures::kDoor, false, Make(Door));
    add(ModelTextures::kStone, false, Make(Stone));
    add(ModelTextures::kShade, false, Make(Shade));
    add(DemoTextures::kBirchBark, false, Make(BirchBark));
    // Coverage 0.15 against 0.05 for the leaves makes the needles denser.
    add(DemoTextures::kNeedles, true, Foliage(0xFF1C3A1C, 0xFF34603A, 1110, 0.15f));
    add(DemoTextures::kBush, true, Foliage(0xFF3A6A2A, 0xFF6EA448, 1120, 0.1f));
    add(DemoTextures::kReeds, true, Reeds());
    add(DemoTextures::kDetail, true, Detail());
    add(DemoTextures::kPlanks, false, Make(Planks));
    add(DemoTextures::kMetal, false, Make(Metal));
    add(DemoTextures::kLamp, false, Make(Lamp));
    add(DemoTextures::kMarker, false, Make(Marker));
    add(DemoTextures::kSign, false, Make(Sign));
    add(DemoTextures::kGlow, true, SoftSpot(0xFFFFE0A0, 1.0f));
    add(DemoTextures::kTreeShadow, true, SoftSpot(0xFF000000, 0.6f));
    add(DemoTextures::kHoofprint, true, HoofprintPicture());
    return pictures;
}
