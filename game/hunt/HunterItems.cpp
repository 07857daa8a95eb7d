// The hunter's items: the item factory that fills the pack, the tools each hunt makes by
// area, and letting go of a tool that is about to be destroyed.

#include "game/equipment/ItemTable.h"
#include "game/equipment/Tool.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/shell/GameApp.h"
#include "game/shell/OutfitterScreen.h"

#include <algorithm>

#include <cctype>
#include <cstring>
#include <string>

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
constexpr int32_t kArcheryRange = -3;
constexpr int32_t kLodgeArea = -4;
constexpr int32_t kWeaponCategory = 4;
//! Pack slots that move to the bar slots of the same position on the ranges (F1..F6).
constexpr int32_t kRangeBarSlots = 6;

bool IsBow(const ItemInfo& item)
{
    return std::strcmp(item.name, "Recurve Bow") == 0 || std::strcmp(item.name, "Compound Bow") == 0;
}

//! The scopes are "4X Scope" and "6X Scope": the word is matched in any case.
bool NamesScope(const char* name)
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("scope") != std::string::npos;
}

bool CarriedOnRifleRange(const ItemInfo& item)
{
    return (item.category == kWeaponCategory || NamesScope(item.name)) && !IsBow(item);
}

bool CarriedOnArcheryRange(const ItemInfo& item)
{
    return (item.category == kWeaponCategory && IsBow(item)) || std::strstr(item.folder, "Binoc") ||
           std::strstr(item.folder, "RFinder");
}
constexpr int32_t kTrackFinderSlot = 7;
} // namespace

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

void Hunter::AreaPackIds(int32_t area, const int32_t (&career)[kPackSlots], int32_t (&ids)[kPackSlots])
{
    std::fill(std::begin(ids), std::end(ids), -1);
    if (area == kLodgeArea)
        return;
    if (area != kRifleRange && area != kArcheryRange)
    {
        std::copy(std::begin(career), std::end(career), std::begin(ids));
        return;
    }
    int32_t kept = 0;
    for (int32_t id : career)
    {
        const ItemInfo* item = gOutfitterScreen ? gOutfitterScreen->GetItemInfo(id) : nullptr;
        if (item && (area == kRifleRange ? CarriedOnRifleRange(*item) : CarriedOnArcheryRange(*item)))
            ids[kept++] = id;
    }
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
    if (area < -1)
        for (int32_t i = 0; i < kRangeBarSlots; ++i)
            if (pack[i])
            {
                quickSlots[i] = pack[i];
                pack[i] = nullptr;
            }
    if (gGameApp->settings.autoFillQuickSlots && gOutfitterScreen)
        gOutfitterScreen->AutoFillQuickSlots();
}
