#pragma once

#include <cstdint>
#include <vector>

//! The View menu commands whose state the configuration file keeps.
enum class ViewSwitch
{
    TerrainWireframe,
    HideObjects,
    ShowInvisibleObjects,
    HideFog,
    HideTerrain,
    HideWater,
    Day,
    Night,
    DawnDusk,
    DayWeather,
    NightWeather,
    HideEntireSky,
    HideClouds,
    HideSkyImage,
    HideStars,
    HideTerrainLighting,
    ObjectWireframe,
};

//! Saved integer that holds the time of day (0 Day .. 4 Night Weather).
constexpr int kTimeOfDaySlot = 6;

//! The commands that bring back the saved switches, in the order start-up runs them:
//! integers 0 to 5, the time of day of integer 6 (none for a value outside 0..4), then
//! 7 to 12. A switch runs when its integer is not 0; each command toggles from the
//! state the main window starts with.
std::vector<ViewSwitch> SavedViewSwitches(const int32_t* saved);
