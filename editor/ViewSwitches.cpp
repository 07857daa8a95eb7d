/*
 * Turns the saved integers into the menu commands that start-up replays. Table position decides
 * the slot, so inserting an entry shifts those after it, and the input must hold 13 integers. With
 * 1 in slots 0 and 12, 2 in slot 6 and 0 elsewhere, the result is TerrainWireframe, DawnDusk,
 * ObjectWireframe.
 */
#include "ViewSwitches.h"

namespace
{
constexpr ViewSwitch kBeforeTime[] = {ViewSwitch::TerrainWireframe,     ViewSwitch::HideObjects,
                                      ViewSwitch::ShowInvisibleObjects, ViewSwitch::HideFog,
                                      ViewSwitch::HideTerrain,          ViewSwitch::HideWater};
constexpr ViewSwitch kTimes[] = {ViewSwitch::Day, ViewSwitch::Night, ViewSwitch::DawnDusk, ViewSwitch::DayWeather,
                                 ViewSwitch::NightWeather};
constexpr ViewSwitch kAfterTime[] = {ViewSwitch::HideEntireSky,       ViewSwitch::HideClouds,
                                     ViewSwitch::HideSkyImage,        ViewSwitch::HideStars,
                                     ViewSwitch::HideTerrainLighting, ViewSwitch::ObjectWireframe};
} // namespace

std::vector<ViewSwitch> SavedViewSwitches(const int32_t* saved)
{
    std::vector<ViewSwitch> order;
    int slot = 0;
    // The slot advances whether or not the switch is on, which keeps it level with the table.
    for (ViewSwitch command : kBeforeTime)
        if (saved[slot++] != 0)
            order.push_back(command);
    int32_t time = saved[kTimeOfDaySlot];
    if (time >= 0 && time < static_cast<int32_t>(std::size(kTimes)))
        order.push_back(kTimes[time]);
    slot = kTimeOfDaySlot + 1;
    for (ViewSwitch command : kAfterTime)
        if (saved[slot++] != 0)
            order.push_back(command);
    return order;
}
