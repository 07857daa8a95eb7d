// The game's passage from one time-of-day section to another.
#include "terrain/qTerrain.h"

#if defined(TESK_BUILD_GAME)

#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrainSky.h"

namespace
{
// Both clear night and night weather count as night, so a passage between those two keeps the moon
// up.
bool IsNight(int32_t section)
{
    return section == kSectionNight || section == kSectionNightWeather;
}

//! from + factor × (to - from), one value of two sections.
class SectionMix
{
public:
    SectionMix(float factor, int32_t from, int32_t to) : factor(factor), from(from), to(to) {}

    float operator()(const float (&values)[kAreaSectionCount]) const
    {
        // The factor is not clamped here: 0 gives the from value, 1 the to value, and 0.25 between
        // 100 and 200 gives 125.
        return values[from] + factor * (values[to] - values[from]);
    }
    //! The mixed colour, each channel × 255 cut toward zero.
    ARGB Color(const float (&colors)[kAreaSectionCount][3]) const
    {
        // Alpha starts at full and the loop only fills the lower 24 bits, so a mixed colour is
        // always opaque.
        uint32_t packed = 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            packed |= ColorChannel(colors[from][c] + factor * (colors[to][c] - colors[from][c])) << (16 - 8 * c);
        return packed;
    }

private:
    float factor;
    int32_t from;
    int32_t to;
};
} // namespace

void qTerrain::BlendTimeOfDay(float factor, int32_t from, int32_t to)
{
    // Both sections index fixed arrays of the document, so a bad one is refused before any state
    // changes.
    if (from < 0 || from >= kAreaSectionCount || to < 0 || to >= kAreaSectionCount || areaFile == nullptr ||
        device == nullptr)
        return;
    const AreaFile& document = *areaFile;
    const SectionMix mix(factor, from, to);
    targetSection = to;
    section = from;
    sectionBlend = factor;

    device->SetAmbientColor(mix.Color(document.ambient));
    if (sunLight != nullptr)
    {
        sunLight->color = mix.Color(document.sun);
        sunLight->Commit();
    }

    qCamera* view = device->GetCamera();
    if (view == nullptr)
        view = camera;
    const float fogStart = mix(document.fogStart);
    // A mixed start of 1 or more would lie at or past the fog end of 1.0 set below, so it means no
    // fog.
    terrainFog = fogStart >= 1.0f ? 1 : 0;
    if (terrainFog)
    {
        device->SetFogEnable(false);
    }
    else
    {
        device->SetFogEnable(!fogDisabled);
        if (view != nullptr)
        {
            view->SetFogStart(fogStart);
            view->SetFogEnd(1.0f);
        }
    }
    const ARGB fogColor = mix.Color(document.fogColor);
    if (view != nullptr)
        view->SetFogColor(fogColor);
    // The background takes the fog colour even with fog off.
    device->SetBackgroundColor(fogColor);

    if (sky == nullptr)
        return;
    sky->SetCloudAlpha(mix(document.cloudAlpha));
    // The layer shows the section passed from, weighted out, and the one passed to, weighted in.
    sky->layerTextureA = from;
    sky->layerTextureB = to;
    sky->layerWeightA = 1.0f - factor;
    sky->layerWeightB = factor;

    float sunFade = 1.0f;
    float moonFade = 0.0f;
    bool sunShown = true;
    // Passing into night or day weather fades the sun out. Day to night at 0.25 gives sun 0.75 and
    // moon 0.25.
    if (IsNight(to) || to == kSectionDayWeather)
    {
        if (IsNight(to))
            moonFade = factor;
        if (IsNight(from))
            moonFade = 1.0f;
        sunFade = 1.0f - factor;
        // Staying within one such section, or coming from night, there is no sun left to fade, so
        // it is hidden outright.
        sunShown = from != to && !IsNight(from);
    }
    else if (IsNight(from) || from == kSectionDayWeather)
    {
        // Here the target is neither night nor day weather, so the sun comes in as the factor
        // grows and a night's moon goes out.
        sunFade = factor;
        if (IsNight(from))
            moonFade = 1.0f - factor;
    }
    sky->SetSunFade(sunFade);
    sky->SetMoonFade(moonFade);
    sky->showSun = sunShown ? 1 : 0;
}

#endif
