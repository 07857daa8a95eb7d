// The five time-of-day sections of an area: light, fog, background and sky.
#include "terrain/qTerrain.h"

#include "core/TeskError.h"
#include "platform/os/FolderGuard.h"
#include "qFrame/qCamera.h"
#include "render/qSprite.h"
#include "terrain/AreaFile.h"
#include "terrain/qTerrainSky.h"

namespace
{
// Packs an opaque colour: alpha is fixed at 255, red sits in bits 16 to 23, green in 8 to 15 and
// blue in 0 to 7.
ARGB SectionColor(const float (&rgb)[3])
{
    return 0xFF000000u | ColorChannel(rgb[0]) << 16 | ColorChannel(rgb[1]) << 8 | ColorChannel(rgb[2]);
}
} // namespace

// Switches at once, without a transition: both section fields get the same value and the blend is
// complete. A section out of range, or a missing document or device, leaves everything as it was.
void qTerrain::SetTimeOfDay(int32_t newSection)
{
    if (newSection < 0 || newSection >= kAreaSectionCount || areaFile == nullptr || device == nullptr)
        return;
    const AreaFile& document = *areaFile;
    section = targetSection = newSection;
    sectionBlend = 1.0f;
    device->SetAmbientColor(SectionColor(document.ambient[newSection]));
    if (sunLight != nullptr)
    {
        sunLight->color = SectionColor(document.sun[newSection]);
        sunLight->Commit();
    }

    qCamera* view = device->GetCamera();
    if (view == nullptr)
        view = camera;
    // A fog start of 1 or more turns the device's fog off and sets terrainFog instead. A start of
    // 0.6 gives device fog from 0.6 to 1, unless fogDisabled is set.
    terrainFog = document.fogStart[newSection] >= 1.0f ? 1 : 0;
    if (terrainFog)
    {
        device->SetFogEnable(false);
    }
    else
    {
        device->SetFogEnable(!fogDisabled);
        if (view != nullptr)
        {
            view->SetFogStart(document.fogStart[newSection]);
            view->SetFogEnd(1.0f);
        }
    }
    const ARGB fogColor = SectionColor(document.fogColor[newSection]);
    if (view != nullptr)
        view->SetFogColor(fogColor);
    device->SetBackgroundColor(fogColor);

    if (sky == nullptr)
        return;
    sky->SetCloudAlpha(document.cloudAlpha[newSection]);
    // The section number doubles as the picture index. Weight 0 keeps the second picture from
    // being drawn.
    sky->layerTextureA = newSection;
    sky->layerWeightA = 1.0f;
    sky->layerTextureB = 0;
    sky->layerWeightB = 0.0f;
    sky->SetSunFade(1.0f);
    sky->SetMoonFade(0.0f);
    sky->showSun = 1;
    // Day weather shows neither sun nor moon: it loses the sun here but is not among the night
    // sections that get the moon below.
    if (newSection == kSectionNight || newSection == kSectionDayWeather || newSection == kSectionNightWeather)
    {
        sky->SetSunFade(0.0f);
        sky->showSun = 0;
    }
    if (newSection == kSectionNight || newSection == kSectionNightWeather)
        sky->SetMoonFade(1.0f);
}

void qTerrain::ResetSky()
{
    if (areaFile == nullptr || device == nullptr)
        return;
    FolderGuard folderGuard;
    if (!EnterDocumentFolder())
        throw TeskError("Can't open the map's folder %s", areaFile->folder);
    // The old sky goes only once the folder is open, so a failure above keeps it. The new one is
    // stored before Load, so whatever a throwing Load made still has an owner.
    delete sky;
    sky = new qTerrainSky;
    sky->Load(device, areaFile);
    SetTimeOfDay(section);
}
