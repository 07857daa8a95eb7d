#include "SkyPictures.h"

#include "Noise.h"

#include <cmath>

namespace
{
constexpr int kSkySize = 128;

float Radius(float u, float v)
{
    return std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
}

//! A disc of the given radius with a soft edge of the given width, as alpha.
float Disc(float u, float v, float radius, float edge)
{
    return 1.0f - SmoothStep(radius - edge, radius, Radius(u, v));
}
} // namespace

Picture SkyPicture(int section)
{
    struct Colours
    {
        uint32_t zenith, horizon;
    };
    static const Colours kSections[] = {
        {0xFF1E56B4, 0xFF7FAEE0}, // Day
        {0xFF000208, 0xFF0A1638}, // Night
        {0xFF2A2F6A, 0xFFE8904A}, // DawnDusk
        {0xFF5A646E, 0xFF9AA2AA}, // DayWeather
        {0xFF020304, 0xFF24262E}, // NightWeather
    };
    const Colours colours = kSections[section];
    Picture picture(kSkySize, kSkySize);
    picture.Fill(
        [&](float u, float v)
        {
            // The zenith's colour reaches well down the dome; the horizon's is a band
            // just above the skyline, a little apart from the fog's colour.
            const float t = std::fmin(Radius(u, v) / 0.45f, 1.0f);
            return MixColour(colours.zenith, colours.horizon, t * t * t);
        });
    return picture;
}

Picture CloudsPicture()
{
    Picture picture(kSkySize, kSkySize);
    picture.Fill(
        [](float u, float v)
        {
            const float thickness = SmoothStep(-0.25f, 0.35f, TilingFractal(u * 4, v * 4, 4, 5, 900));
            return WithAlpha(MixColour(0xFFB8BCC4, 0xFFFFFFFF, thickness), thickness * 0.9f);
        });
    return picture;
}

Picture SunPicture()
{
    Picture picture(64, 64);
    picture.Fill(
        [](float u, float v)
        {
            const float core = Disc(u, v, 0.2f, 0.03f);
            const float glow = std::pow(1.0f - SmoothStep(0.0f, 0.5f, Radius(u, v)), 2.0f) * 0.6f;
            return WithAlpha(MixColour(0xFFFFD890, 0xFFFFFFF0, core), std::fmax(core, glow));
        });
    return picture;
}

Picture MoonPicture()
{
    Picture picture(64, 64);
    picture.Fill(
        [](float u, float v)
        {
            const float seas = SmoothStep(0.1f, 0.4f, FractalNoise(u * 5, v * 5, 3, 910));
            return WithAlpha(MixColour(0xFFE8E8F0, 0xFF9C9CA8, seas), Disc(u, v, 0.42f, 0.04f));
        });
    return picture;
}

Picture StarsPicture()
{
    Picture picture(kSkySize, kSkySize);
    picture.Fill(
        [](float u, float v)
        {
            // One candidate star per cell of a 32 by 32 grid, lit when its hash is high.
            const float fu = u * 32, fv = v * 32;
            const float du = fu - std::floor(fu) - 0.5f, dv = fv - std::floor(fv) - 0.5f;
            const float pick = ValueNoise(std::floor(fu) + 0.5f, std::floor(fv) + 0.5f, 920);
            if (pick > 0.35f && du * du + dv * dv < 0.03f)
                return ShadeColour(0xFFFFFFFF, 0.5f + pick * 0.5f);
            return 0xFF000000u;
        });
    return picture;
}

Picture WaterPicture(int layer)
{
    Picture picture(64, 64);
    if (layer == 0)
        picture.Fill(
            [](float u, float v)
            {
                const float n = TilingFractal(u * 4, v * 4, 4, 3, 930);
                return WithAlpha(MixColour(0xFF1A4670, 0xFF245C80, n * 0.5f + 0.5f), 0.8f);
            });
    else
        picture.Fill(
            [](float u, float v)
            {
                const float ripple = std::fabs(TilingFractal(u * 8, v * 8, 8, 2, 940));
                // Added over the first layer, and the water is never lit: kept dark, so the
                // lake does not glow at night.
                return MixColour(0xFF0C141C, 0xFF04060A, SmoothStep(0.0f, 0.3f, ripple));
            });
    return picture;
}

Picture EnvironmentMapPicture()
{
    Picture picture(64, 64);
    picture.Fill([](float u, float v)
                 { return MixColour(0xFF1C2838, 0xFF0C1420, SmoothStep(0.0f, 0.5f, Radius(u, v))); });
    return picture;
}
