// The View menu: the switches of the view's drawing and the time of day, each kept in the
// editor's configuration.
#include "Mapunit.h"

#include "Configunit.h"
#include "Globalunit.h"
#include "ViewSwitches.h"
#include "Viewunit.h"

#include "driver/qDevice.h"
#include "props/VisibilityProps.h"
#include "terrain/qTerrain.h"
#include "terrain/qTerrainSky.h"

#include <QAction>

#include <algorithm>

namespace
{
// Configuration integers of the switches.
enum SwitchSlot
{
    // Each value is an index both into viewSwitches and into the configuration's saved integers,
    // and SavedViewSwitches reads the same slots by table position. Renumbering one here alone
    // would make start-up restore a different switch. Slot 6 is left out because kTimeOfDaySlot
    // keeps the time of day there.
    kTerrainWireframe = 0,
    kHideObjects = 1,
    kShowInvisibleObjects = 2,
    kHideFog = 3,
    kHideTerrain = 4,
    kHideWater = 5,
    kHideEntireSky = 7,
    kHideClouds = 8,
    kHideSkyImage = 9,
    kHideStars = 10,
    kHideTerrainLighting = 11,
    kObjectWireframe = 12,
};

// Gives null both while there is no view and while the view has no terrain, so callers have a
// single pointer to test.
qTerrain* ViewTerrain()
{
    return ViewForm ? ViewForm->terrain : nullptr;
}

qTerrainSky* ViewSky()
{
    qTerrain* terrain = ViewTerrain();
    return terrain ? terrain->sky : nullptr;
}

//! The terrain's own fog of the time of day it shows: the patches fade out by themselves
//! where the section has no device fog.
uint8_t SectionTerrainFog(const qTerrain& terrain)
{
    // Without an area file there is no fog start to read, so the answer is 0.
    if (terrain.areaFile == nullptr)
        return 0;
    // The clamp keeps the index inside the fogStart array: a section of -1 reads entry 0.
    const int section = std::clamp(terrain.section, 0, kAreaSectionCount - 1);
    // ApplyFog tests the same limit from the other side. A start of 0.6 gives 0 here and leaves
    // the fading to device fog, while a start of 1.0 gives 1.
    return terrain.areaFile->fogStart[section] >= 1.0f ? 1 : 0;
}
} // namespace

// Flips the stored state and copies it to the menu check and the saved integer, so the three agree
// after a click. The index serves both arrays. The new state is returned for the handler to apply
// to the engine.
bool TMainForm::ToggleViewSwitch(int index, QAction* item)
{
    bool& state = viewSwitches[index];
    state = !state;
    item->setChecked(state);
    ConfigForm->config.saved[index] = state ? 1 : 0;
    return state;
}

// Writes the stored switches to the terrain and sky without flipping them, so repeated calls give
// the same result. The object wireframe is absent because RenderFrame reads its menu check
// directly.
void TMainForm::KeepViewSwitchesInForce()
{
    qTerrain* terrain = ViewTerrain();
    if (!terrain)
        return;
    terrain->wireframe = viewSwitches[kTerrainWireframe];
    terrain->hideObjects = viewSwitches[kHideObjects];
    terrain->showHidden = viewSwitches[kShowInvisibleObjects];
    // Unchecked, these two leave what the area and its time of day gave the terrain.
    if (viewSwitches[kHideFog])
        terrain->terrainFog = 0;
    if (viewSwitches[kHideTerrain])
        terrain->drawTerrain = 0;
    terrain->drawWater = !viewSwitches[kHideWater];
    terrain->hideSky = viewSwitches[kHideEntireSky];
    terrain->hideLighting = viewSwitches[kHideTerrainLighting];
    if (qTerrainSky* sky = ViewSky())
    {
        sky->showClouds = !viewSwitches[kHideClouds];
        sky->showSkyLayer = !viewSwitches[kHideSkyImage];
        sky->showStars = !viewSwitches[kHideStars];
    }
}

// The section number is also the saved value: Night Weather saves 4, and at the next start
// SavedViewSwitches turns 4 back into the command that calls NightWeather1Click.
void TMainForm::ChooseTimeOfDay(int section)
{
    GlobalForm->SelectTab(section);
    GlobalForm->TabControl1Change();
    ConfigForm->config.saved[kTimeOfDaySlot] = section;
}

void TMainForm::HideFog1Click()
{
    // The frame loop also reads the check each frame.
    bool hidden = ToggleViewSwitch(kHideFog, HideFog1);
    // This holds until the next frame, when ApplyFog decides again from the check and the
    // section's fog start.
    if (ViewForm->device)
        ViewForm->device->SetFogEnable(!hidden);
    // Hiding overwrote the terrain's own fog with 0, so showing it again has to work the value out
    // afresh.
    if (qTerrain* terrain = ViewTerrain())
        terrain->terrainFog = hidden ? 0 : SectionTerrainFog(*terrain);
}

void TMainForm::ObjectWireframe1Click()
{
    // The frame loop reads the check each frame.
    ToggleViewSwitch(kObjectWireframe, ObjectWireframe1);
}

void TMainForm::TerrainWireframe1Click()
{
    bool on = ToggleViewSwitch(kTerrainWireframe, TerrainWireframe1);
    if (qTerrain* terrain = ViewTerrain())
        terrain->wireframe = on;
}

void TMainForm::HideObjects1Click()
{
    bool hidden = ToggleViewSwitch(kHideObjects, HideObjects1);
    if (qTerrain* terrain = ViewTerrain())
        terrain->hideObjects = hidden;
}

void TMainForm::ShowInvisibleObjects1Click()
{
    bool shown = ToggleViewSwitch(kShowInvisibleObjects, ShowInvisibleObjects1);
    if (qTerrain* terrain = ViewTerrain())
        terrain->showHidden = shown;
}

void TMainForm::HideTerrain1Click()
{
    bool hidden = ToggleViewSwitch(kHideTerrain, HideTerrain1);
    // Written both ways here, whereas KeepViewSwitchesInForce only ever clears it.
    if (qTerrain* terrain = ViewTerrain())
        terrain->drawTerrain = !hidden;
}

void TMainForm::HideWater1Click()
{
    bool hidden = ToggleViewSwitch(kHideWater, HideWater1);
    if (qTerrain* terrain = ViewTerrain())
        terrain->drawWater = !hidden;
}

void TMainForm::HideEntireSky1Click()
{
    bool hidden = ToggleViewSwitch(kHideEntireSky, HideEntireSky1);
    if (qTerrain* terrain = ViewTerrain())
        terrain->hideSky = hidden;
}

void TMainForm::HideClouds1Click()
{
    bool hidden = ToggleViewSwitch(kHideClouds, HideClouds1);
    // With no sky the click still changes the check and the saved integer; KeepViewSwitchesInForce
    // can apply them to a later sky.
    if (qTerrainSky* sky = ViewSky())
        sky->showClouds = !hidden;
}

void TMainForm::HideSkyImage1Click()
{
    bool hidden = ToggleViewSwitch(kHideSkyImage, HideSkyImage1);
    if (qTerrainSky* sky = ViewSky())
        sky->showSkyLayer = !hidden;
}

void TMainForm::HideStars1Click()
{
    bool hidden = ToggleViewSwitch(kHideStars, HideStars1);
    if (qTerrainSky* sky = ViewSky())
        sky->showStars = !hidden;
}

void TMainForm::HideTerrainLighting1Click()
{
    bool hidden = ToggleViewSwitch(kHideTerrainLighting, HideTerrainLighting1);
    if (qTerrain* terrain = ViewTerrain())
        terrain->hideLighting = hidden;
}

void TMainForm::DisableLOD1Click()
{
    // The engine switch alone; the configuration does not keep it.
    lodDisabled = !lodDisabled;
    DisableLOD1->setChecked(lodDisabled);
    LODProp::Enabled = lodDisabled ? 0 : 1;
}

// The numbers these five handlers pass must match the order of kTimes in ViewSwitches.cpp, or a
// restart would bring back another time of day.
void TMainForm::Day1Click()
{
    ChooseTimeOfDay(0);
}
void TMainForm::Night1Click()
{
    ChooseTimeOfDay(1);
}
void TMainForm::DawnDusk1Click()
{
    ChooseTimeOfDay(2);
}
void TMainForm::DayWeather1Click()
{
    ChooseTimeOfDay(3);
}
void TMainForm::NightWeather1Click()
{
    ChooseTimeOfDay(4);
}
