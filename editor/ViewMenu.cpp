// The View menu: the switches of the view's drawing and the time of day, each kept in the
// editor's configuration.
#include "Mapunit.h"

#include "Configunit.h"
#include "Globalunit.h"
#include "ViewSwitches.h"
#include "Viewunit.h"

#include "driver/qDevice.h"

#include <QAction>

namespace
{
// Configuration integers of the switches.
enum SwitchSlot
{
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
} // namespace

bool TMainForm::ToggleViewSwitch(int index, QAction* item)
{
    bool& state = viewSwitches[index];
    state = !state;
    item->setChecked(state);
    ConfigForm->config.saved[index] = state ? 1 : 0;
    return state;
}

void TMainForm::ChooseTimeOfDay(int section)
{
    GlobalForm->SelectTab(section);
    GlobalForm->TabControl1Change();
    ConfigForm->config.saved[kTimeOfDaySlot] = section;
}

void TMainForm::HideFog1Click()
{
    // The frame loop reads the check each frame.
    bool hidden = ToggleViewSwitch(kHideFog, HideFog1);
    if (ViewForm->device)
        ViewForm->device->SetFogEnable(!hidden);
}

void TMainForm::ObjectWireframe1Click()
{
    // The frame loop reads the check each frame.
    ToggleViewSwitch(kObjectWireframe, ObjectWireframe1);
}

// The switches' effects on the terrain and its sky are not built yet.
void TMainForm::TerrainWireframe1Click()
{
    ToggleViewSwitch(kTerrainWireframe, TerrainWireframe1);
}
void TMainForm::HideObjects1Click()
{
    ToggleViewSwitch(kHideObjects, HideObjects1);
}
void TMainForm::ShowInvisibleObjects1Click()
{
    ToggleViewSwitch(kShowInvisibleObjects, ShowInvisibleObjects1);
}
void TMainForm::HideTerrain1Click()
{
    ToggleViewSwitch(kHideTerrain, HideTerrain1);
}
void TMainForm::HideWater1Click()
{
    ToggleViewSwitch(kHideWater, HideWater1);
}
void TMainForm::HideEntireSky1Click()
{
    ToggleViewSwitch(kHideEntireSky, HideEntireSky1);
}
void TMainForm::HideClouds1Click()
{
    ToggleViewSwitch(kHideClouds, HideClouds1);
}
void TMainForm::HideSkyImage1Click()
{
    ToggleViewSwitch(kHideSkyImage, HideSkyImage1);
}
void TMainForm::HideStars1Click()
{
    ToggleViewSwitch(kHideStars, HideStars1);
}
void TMainForm::HideTerrainLighting1Click()
{
    ToggleViewSwitch(kHideTerrainLighting, HideTerrainLighting1);
}

// Disable LOD is not built yet.
void TMainForm::DisableLOD1Click()
{
    DisableLOD1->setChecked(lodDisabled);
}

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
