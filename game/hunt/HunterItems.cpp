// The hunter's items: the item factory that fills the pack, the tools each hunt makes by
// area, and letting go of a tool that is about to be destroyed.

#include "game/equipment/ItemTable.h"
#include "game/equipment/Tool.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"

namespace
{
//! The rifle range's target controls and the bar slots they take.
constexpr struct
{
    SetupTool tool;
    int32_t barSlot;
} kRangeTargets[] = {{SetupTool::Target5, 2},  {SetupTool::Target25, 3}, {SetupTool::Target50, 4},
                     {SetupTool::Target95, 5}, {SetupTool::TargetIn, 6}, {SetupTool::TargetOut, 7}};

constexpr SetupTool kAreaPanelsAndVehicles[] = {
    SetupTool::EscMenuPanel, SetupTool::BuyTagsPanel,  SetupTool::ConversationPanel,
    SetupTool::SleepPanel,   SetupTool::SaveGamePanel, SetupTool::LoadGamePanel,
    SetupTool::Boat,         SetupTool::Atv,           SetupTool::Truck,
    SetupTool::Snowmobile,   SetupTool::TrackFinder};

constexpr int32_t kRifleRange = -2;
constexpr int32_t kLodgeArea = -4;
constexpr int32_t kTrackFinderSlot = 7;
} // namespace

void Hunter::ApplyOutfit()
{
    // The all-terrain vehicle's rider wears the outfit: the vehicle is made anew.
    if (GetSetupTool(SetupTool::Atv) && gGameApp)
        MakeSetupTool(gGameApp->device, SetupTool::Atv);
}

void Hunter::SetSlotItem(int32_t n, int32_t id)
{
    if (id < 0 || n < 0 || n >= kPackSlots)
        return;
    // An id that makes nothing leaves the slot and its item's id as they are, so a save
    // never stores an id the item does not have.
    Tool* tool = ProvideItemInstance(gGameApp->device, id);
    if (!tool)
        return;
    pack[n] = tool;
    tool->itemId = id;
}

void Hunter::ForgetTool(Tool* tool)
{
    for (Tool*& slot : quickSlots)
        if (slot == tool)
            slot = nullptr;
    for (Tool*& slot : pack)
        if (slot == tool)
            slot = nullptr;
    if (vehicle == tool)
        vehicle = nullptr;
    if (shelter == tool)
        shelter = nullptr;
    if (heldWeapon == tool)
        heldWeapon = nullptr;
}

void Hunter::SetupTools(const int32_t (&ids)[kPackSlots])
{
    qDevice* device = gGameApp->device;
    const int32_t area = gHuntSession->career.area;
    if (area >= -1)
    {
        // The ATV is made anew (and the old one destroyed) like every Setup tool.
        for (SetupTool tool : kAreaPanelsAndVehicles)
            MakeSetupTool(device, tool);
        ProvideItemInstance(device, kRadioItem);
        if (Tool* finder = GetSetupTool(SetupTool::TrackFinder))
            quickSlots[kTrackFinderSlot] = finder;
    }
    if (area >= -1 || area == kLodgeArea)
        MakeSetupTool(device, SetupTool::TrophyDisplay);
    if (area == kRifleRange)
        for (const auto& target : kRangeTargets)
            quickSlots[target.barSlot] = MakeSetupTool(device, target.tool);
    if (area == kLodgeArea)
        MakeSetupTool(device, SetupTool::Lodge);
    MakeSetupTool(device, SetupTool::Scope4X);
    MakeSetupTool(device, SetupTool::Scope6X);

    HuntSession::ShowLoadProgress(4, "Loading Items");
    for (int32_t i = 0; i < kPackSlots; ++i)
    {
        const float progress = 4.0f + 5.0f / 12.0f * static_cast<float>(i + 1);
        HuntSession::ShowLoadProgress(static_cast<int>(progress), "Loading Items");
        SetSlotItem(i, ids[i]);
    }
}
