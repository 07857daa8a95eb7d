/*
 * Creates, keeps and destroys the game's tools. Two maker tables, filled during static
 * initialisation, stand beside two instance arrays that own the finished tools. An item id or a
 * SetupTool value indexes both the maker and the place of its instance. Whenever a tool is
 * replaced or destroyed, its place is cleared first and DestroyTool then removes the hunt's and
 * the menu's pointers to it before deleting it.
 */
#include "game/equipment/ItemTable.h"

#include "game/equipment/AreaMap.h"
#include "game/equipment/Atv.h"
#include "game/equipment/Boat.h"
#include "game/equipment/CallsAndLures.h"
#include "game/equipment/Canteen.h"
#include "game/equipment/DecoysAndFeeders.h"
#include "game/equipment/Gps.h"
#include "game/equipment/HuntingBlind.h"
#include "game/equipment/Optics.h"
#include "game/equipment/PhotoCamera.h"
#include "game/equipment/Radio.h"
#include "game/equipment/RangeTargets.h"
#include "game/equipment/Scope4X.h"
#include "game/equipment/Snowmobile.h"
#include "game/equipment/TrackFinder.h"
#include "game/equipment/Truck.h"
#include "game/equipment/WeaponMaker.h"
#include "game/equipment/SleepPanel.h"
#include "game/equipment/Tent.h"
#include "game/equipment/TreeStand.h"
#include "game/hunt/HuntSession.h"
#include "game/shell/BuyTagsPanel.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/EscMenuPanel.h"
#include "game/shell/Lodge.h"
#include "game/shell/TrophyDisplay.h"
#include "game/shell/LoadGamePanel.h"
#include "game/shell/SaveGamePanel.h"

#include <array>
#include <memory>

namespace
{
// The unique_ptr holds the tool while Load runs, so an exception from Load deletes it. Ownership
// passes to the caller after a successful load. The id is not used here.
template <class T> Tool* Make(qDevice* device, int32_t)
{
    auto tool = std::make_unique<T>();
    tool->Load(device);
    return tool.release();
}

//! A tool with nothing to load.
template <class T> Tool* MakeUnloaded(qDevice*, int32_t)
{
    return new T;
}

// Ids without an assignment keep a null maker and a false flag, which ProvideItemInstance answers
// with null. The position in the array is the item id itself, so changing a number here changes
// which tool an id makes.
std::array<ItemClass, kItemIdCount> BuildItemClasses()
{
    std::array<ItemClass, kItemIdCount> classes{};
    for (int32_t id : kWeaponIds)
        classes[static_cast<size_t>(id)] = {&MakeWeapon, true};
    classes[kCanteenItem] = {&Make<Canteen>, true};
    classes[kRadioItem] = {&Make<Radio>, false};
    classes[5] = {&Make<Tent1>, false};
    classes[10] = {&Make<Tent2>, false};
    classes[11] = {&Make<Tent3>, false};
    classes[26] = {&Make<TreeStand>, false};
    classes[0] = {&Make<Binoculars2X>, false};
    classes[1] = {&Make<Binoculars4X>, false};
    classes[2] = {&Make<AreaMap>, false};
    classes[15] = {&Make<RangeFinder4X>, false};
    classes[16] = {&Make<RangeFinder6X>, false};
    classes[27] = {&Make<Gps>, false};
    classes[46] = {&Make<PhotoCamera>, false};
    classes[47] = {&Make<HuntingBlind>, false};
    classes[21] = {&Make<CoverScent>, false};
    classes[22] = {&Make<DeerCall>, false};
    classes[23] = {&Make<RattlingBag>, false};
    classes[24] = {&Make<WhitetailLure>, false};
    classes[25] = {&Make<MuleDeerLure>, false};
    classes[70] = {&Make<ElkLure>, false};
    classes[71] = {&Make<BearLure>, false};
    classes[72] = {&Make<PronghornCall>, false};
    classes[73] = {&Make<MooseCall>, false};
    classes[74] = {&Make<ElkCall>, false};
    classes[75] = {&Make<PredatorCall>, false};
    classes[76] = {&Make<TurkeyCall>, false};
    classes[43] = {&Make<DeerDecoy>, false};
    classes[45] = {&Make<TurkeyDecoy>, false};
    classes[68] = {&Make<PronghornDecoy>, false};
    classes[44] = {&Make<Feeder>, false};
    classes[69] = {&Make<AllSpeciesFeeder>, false};
    return classes;
}

const std::array<ItemClass, kItemIdCount> kItemClasses = BuildItemClasses();

// Count comes last in the enum, so its value is the number of real entries, now 21. A tool added
// before it makes both Setup arrays grow.
constexpr size_t kSetupToolCount = static_cast<size_t>(SetupTool::Count);

// Filled by enumerator, so the order of these lines does not matter. An enumerator left out would
// keep a null maker, and MakeSetupTool would leave its place empty.
std::array<ItemMaker, kSetupToolCount> BuildSetupMakers()
{
    std::array<ItemMaker, kSetupToolCount> makers{};
    makers[static_cast<size_t>(SetupTool::EscMenuPanel)] = &Make<EscMenuPanel>;
    makers[static_cast<size_t>(SetupTool::BuyTagsPanel)] = &Make<BuyTagsPanel>;
    makers[static_cast<size_t>(SetupTool::ConversationPanel)] = &Make<ConversationPanel>;
    makers[static_cast<size_t>(SetupTool::Boat)] = &Make<Boat>;
    makers[static_cast<size_t>(SetupTool::Atv)] = &Make<Atv>;
    makers[static_cast<size_t>(SetupTool::Truck)] = &Make<Truck>;
    makers[static_cast<size_t>(SetupTool::Snowmobile)] = &Make<Snowmobile>;
    makers[static_cast<size_t>(SetupTool::TrackFinder)] = &Make<TrackFinder>;
    makers[static_cast<size_t>(SetupTool::TrophyDisplay)] = &Make<TrophyDisplay>;
    makers[static_cast<size_t>(SetupTool::Lodge)] = &Make<Lodge>;
    makers[static_cast<size_t>(SetupTool::SaveGamePanel)] = &Make<SaveGamePanel>;
    makers[static_cast<size_t>(SetupTool::LoadGamePanel)] = &Make<LoadGamePanel>;
    makers[static_cast<size_t>(SetupTool::SleepPanel)] = &MakeUnloaded<SleepPanel>;
    makers[static_cast<size_t>(SetupTool::Target5)] = &Make<Target5>;
    makers[static_cast<size_t>(SetupTool::Target25)] = &Make<Target25>;
    makers[static_cast<size_t>(SetupTool::Target50)] = &Make<Target50>;
    makers[static_cast<size_t>(SetupTool::Target95)] = &Make<Target95>;
    makers[static_cast<size_t>(SetupTool::TargetIn)] = &Make<TargetIn>;
    makers[static_cast<size_t>(SetupTool::TargetOut)] = &Make<TargetOut>;
    makers[static_cast<size_t>(SetupTool::Scope4X)] = &Make<Scope4X>;
    makers[static_cast<size_t>(SetupTool::Scope6X)] = &Make<Scope6X>;
    return makers;
}

const std::array<ItemMaker, kSetupToolCount> kSetupMakers = BuildSetupMakers();

std::array<Tool*, kItemIdCount> itemInstances{};
std::array<Tool*, kSetupToolCount> setupInstances{};

// Must come before the cast to size_t, which would turn a negative id into a huge index.
bool ValidId(int32_t id)
{
    return id >= 0 && id < kItemIdCount;
}
} // namespace

// An id out of range gives an empty class, so a caller can test make alone instead of checking the
// range as well.
ItemClass ItemClassOf(int32_t id)
{
    return ValidId(id) ? kItemClasses[static_cast<size_t>(id)] : ItemClass{};
}

Tool* GetItemInstance(int32_t id)
{
    return ValidId(id) ? itemInstances[static_cast<size_t>(id)] : nullptr;
}

Tool* ProvideItemInstance(qDevice* device, int32_t id)
{
    const ItemClass itemClass = ItemClassOf(id);
    // Also catches ids out of range, which makes the unchecked index below valid.
    if (!itemClass.make)
        return nullptr;
    // A reference to the array's place, not a copy of the pointer: DestroyItemInstance nulls that
    // place, and the test below sees it. For the canteen, id 14, an existing instance is
    // destroyed, instance reads null and a new one is made; a radio, id 4, is returned as it is.
    Tool*& instance = itemInstances[static_cast<size_t>(id)];
    if (instance && itemClass.remadeEachCall)
        DestroyItemInstance(id);
    // If the maker throws, nothing is assigned and the place stays null.
    if (!instance)
        instance = itemClass.make(device, id);
    return instance;
}

// The index is not checked, so which must be an enumerator below Count.
Tool* GetSetupTool(SetupTool which)
{
    return setupInstances[static_cast<size_t>(which)];
}

Tool* MakeSetupTool(qDevice* device, SetupTool which)
{
    const size_t index = static_cast<size_t>(which);
    Tool* old = setupInstances[index];
    // Cleared before the old tool is destroyed, so that a lookup made meanwhile finds null instead
    // of a dying tool. It also leaves the place empty if the maker throws.
    setupInstances[index] = nullptr;
    DestroyTool(old);
    // Setup tools have no item id, so the maker gets -1; the makers in this table ignore it.
    if (kSetupMakers[index])
        setupInstances[index] = kSetupMakers[index](device, -1);
    return setupInstances[index];
}

namespace
{
// Takes the place by reference and empties it before destroying the old tool, as MakeSetupTool
// does. The new tool must not be the one already there, because that one is deleted before the
// pointer is stored. A null tool just empties the place.
Tool* Replace(Tool*& place, Tool* tool)
{
    Tool* old = place;
    place = nullptr;
    DestroyTool(old);
    place = tool;
    return tool;
}
} // namespace

Tool* PlaceSetupTool(SetupTool which, Tool* tool)
{
    return Replace(setupInstances[static_cast<size_t>(which)], tool);
}

Tool* PlaceItemInstance(int32_t id, Tool* tool)
{
    return ValidId(id) ? Replace(itemInstances[static_cast<size_t>(id)], tool) : nullptr;
}

void DestroyTool(Tool* tool)
{
    if (!tool)
        return;
    // Must precede the delete, or the hunt's slots and active tool could still point at freed
    // memory.
    if (gHuntSession)
        gHuntSession->ForgetTool(tool);
    // A vehicle made anew (a changed outfit rebuilds them) must not stay the menu's way back.
    if (auto* menu = dynamic_cast<EscMenuPanel*>(GetSetupTool(SetupTool::EscMenuPanel)); menu && menu->returnTool == tool)
        menu->returnTool = nullptr;
    // When the menu itself is being destroyed through this table, its place is already null, so
    // the check above finds no menu and does not touch it.
    delete tool;
}

void DestroyItemInstance(int32_t id)
{
    if (!ValidId(id))
        return;
    Tool* tool = itemInstances[static_cast<size_t>(id)];
    itemInstances[static_cast<size_t>(id)] = nullptr;
    DestroyTool(tool);
}

// Items go first, then the Setup tools in enum order. EscMenuPanel is the first of these, so for
// the tools after it there is no menu left whose returnTool needs clearing.
void DestroyAllTools()
{
    for (int32_t id = 0; id < kItemIdCount; ++id)
        DestroyItemInstance(id);
    for (Tool*& tool : setupInstances)
    {
        Tool* old = tool;
        tool = nullptr;
        DestroyTool(old);
    }
}
