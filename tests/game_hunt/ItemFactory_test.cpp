// The item factory and the item table: making, reusing and re-making instances, stamping
// ids, ids that name no class, the lookup, the built classes' flags, destroying an instance
// everywhere it is referenced, and the tools Setup makes by area.
#include "HunterFixture.h"

#include "game/equipment/AreaMap.h"
#include "game/equipment/Canteen.h"
#include "game/equipment/Gps.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/PhotoCamera.h"
#include "game/equipment/RangeTargets.h"
#include "render/qSprite.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace
{
//! A tool the test owns, to stand in a slot.
class PlainTool : public Tool
{
};

// Runs every test against a hunter that already has its item files in place, and counts picture
// loads from the recording device's log so that a test can tell a reused instance from a rebuilt
// one.
class ItemFactoryTest : public HunterTest
{
protected:
    void SetUp() override
    {
        HunterTest::SetUp();
        ProvideItemFiles();
    }
    int Loads(const std::string& path) const
    {
        // Adds one for each logged Load call whose text contains the path. The match is on a
        // substring, so a short path also counts longer ones that contain it.
        int loads = 0;
        for (const std::string& call : host.device.log.Texts("Load"))
            loads += call.find(path) != std::string::npos;
        return loads;
    }
};

TEST_F(ItemFactoryTest, NegativeAndClasslessIdsChangeNothing)
{
    // The held tool carries id 21, so a call that swapped the pointer or stamped its own id on the
    // tool already in the slot would show in one of the two checks.
    PlainTool held;
    held.itemId = 21;
    for (int32_t id : {-1, -7, 6, 9, 28, 67, 77, 200})
    {
        hunter->pack[3] = &held;
        hunter->SetSlotItem(3, id);
        EXPECT_EQ(hunter->pack[3], &held) << id;
        EXPECT_EQ(held.itemId, 21) << id;
    }
    // Only the radio, which the hunter's setup makes for every hunt, exists.
    for (int32_t id = 0; id < kItemIdCount; ++id)
        EXPECT_EQ(GetItemInstance(id) != nullptr, id == kRadioItem) << id;
    // The held tool is a local that dies with the test body, before the fixture is torn down, so
    // the slot must not go on pointing at it.
    hunter->pack[3] = nullptr;
}

TEST_F(ItemFactoryTest, AnIdMadeOnceSitsInEverySlotItIsGiven)
{
    hunter->SetSlotItem(0, 27);
    // Id 27 is not marked remadeEachCall, so the second call has to hand out the instance made by
    // the first. The single load of each picture below confirms that nothing was built twice.
    hunter->SetSlotItem(5, 27);
    Tool* gps = GetItemInstance(27);
    ASSERT_NE(dynamic_cast<Gps*>(gps), nullptr);
    EXPECT_EQ(hunter->pack[0], gps);
    EXPECT_EQ(hunter->pack[5], gps);
    EXPECT_EQ(gps->itemId, 27);
    EXPECT_EQ(Loads("GameData/Items/GPS/gps.tga"), 1);
    EXPECT_EQ(Loads("GameData/Items/GPS/icon.tga"), 1);
}

TEST_F(ItemFactoryTest, TheCanteenComesBackFullAndTheOldOneIsNowhere)
{
    hunter->SetSlotItem(2, kCanteenItem);
    auto* old = dynamic_cast<Canteen*>(GetItemInstance(kCanteenItem));
    ASSERT_NE(old, nullptr);
    // Each activation takes one drink, so two calls bring the count from 10 to 8. That marks this
    // canteen as the used one.
    hunt->SetActiveTool(old);
    hunt->SetActiveTool(old);
    EXPECT_EQ(old->drinks, 8);
    // The old pointer is planted by hand in each place that may refer to a tool, so that the
    // checks after the second SetSlotItem cover every one of them.
    hunter->quickSlots[4] = old;
    hunt->activeTool = old;
    hunt->draggedTool = old;
    // The entry sits at index 1 while the count is 1. Removing it has to null that entry and bring
    // the count down to 0.
    hunt->placedAttractors[1] = old;
    hunt->placedAttractorCount = 1;

    // From here on the old pointer must not be followed. The new canteen is recognised by its 10
    // drinks instead of 8, not by its address, because a new allocation may land where the old one
    // was.
    hunter->SetSlotItem(2, kCanteenItem);
    auto* fresh = dynamic_cast<Canteen*>(GetItemInstance(kCanteenItem));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(hunter->pack[2], fresh);
    EXPECT_EQ(fresh->drinks, 10);
    EXPECT_EQ(fresh->itemId, kCanteenItem);
    EXPECT_EQ(hunter->quickSlots[4], nullptr);
    EXPECT_EQ(hunt->activeTool, nullptr);
    EXPECT_EQ(hunt->draggedTool, nullptr);
    EXPECT_EQ(hunt->placedAttractors[1], nullptr);
    EXPECT_EQ(hunt->placedAttractorCount, 0);
}

TEST_F(ItemFactoryTest, LookupMakesNothingAndAnswersOnlyMadeInstances)
{
    // Mixes ids that have no class with ids that could be built, such as 27 and 46. Both give
    // null, because a lookup never builds what has not yet been asked for through a slot.
    for (int32_t id : {-1, 77, 6, 27, 46, kCanteenItem})
        EXPECT_EQ(GetItemInstance(id), nullptr) << id;
    hunter->SetSlotItem(1, 46);
    EXPECT_NE(dynamic_cast<PhotoCamera*>(GetItemInstance(46)), nullptr);
    // Making 46 must not bring 27 into being along with it.
    EXPECT_EQ(GetItemInstance(27), nullptr);
    EXPECT_EQ(hunter->pack[1]->itemId, 46);
}

TEST_F(ItemFactoryTest, TheTableMarksWeaponsAndTheCanteenAsMadeAnew)
{
    const std::set<int32_t> remade = {3, 12, 13, 14, 17, 18, 19, 20, 40, 48, 49, 50, 51, 52, 59, 62, 65, 66};
    // The loop goes one step past both ends of the id range, so ItemClassOf must give an answer
    // for -1 and for kItemIdCount too. It compares in both directions: an id newly marked as
    // remade fails here until it is added to the set above.
    for (int32_t id = -1; id <= kItemIdCount; ++id)
        EXPECT_EQ(ItemClassOf(id).remadeEachCall, remade.count(id) == 1) << id;
    for (int32_t id : {2, 14, 27, 46})
        EXPECT_NE(ItemClassOf(id).make, nullptr) << id;
    // An entry with a null make is what leaves SetSlotItem with nothing to build; 6, 9, 28, 67 and
    // 77 are used that way in the first test.
    for (int32_t id : {-1, 6, 7, 8, 9, 28, 39, 41, 42, 53, 58, 60, 61, 63, 64, 67, 77})
        EXPECT_EQ(ItemClassOf(id).make, nullptr) << id;
}

TEST(ToolFlags, BuiltClassesStartAsTabled)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<Tool> tool;
        uint8_t allowsRunning, movable, wantsUpdate;
    };
    // A plain array lets each unique_ptr be built in place. A braced list in the loop, or a loop
    // variable taken by value, would need copies that unique_ptr does not allow.
    Case cases[] = {
        {"Canteen", std::make_unique<Canteen>(), 1, 1, 0},         {"Gps", std::make_unique<Gps>(), 1, 1, 0},
        {"PhotoCamera", std::make_unique<PhotoCamera>(), 0, 1, 0}, {"Target5", std::make_unique<Target5>(), 0, 0, 0},
        {"Target25", std::make_unique<Target25>(), 0, 0, 0},       {"Target50", std::make_unique<Target50>(), 0, 0, 0},
        {"Target95", std::make_unique<Target95>(), 0, 0, 0},       {"TargetIn", std::make_unique<TargetIn>(), 0, 0, 0},
        {"TargetOut", std::make_unique<TargetOut>(), 0, 0, 0},
        {"AreaMap", std::make_unique<AreaMap>(), 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.tool->allowsRunning, c.allowsRunning) << c.name;
        EXPECT_EQ(c.tool->movable, c.movable) << c.name;
        // The raw field and its accessor are checked separately, so a class that overrides the
        // accessor to disagree with its own flag would fail.
        EXPECT_EQ(c.tool->IsMovable(), c.movable == 1) << c.name;
        EXPECT_EQ(c.tool->wantsUpdate, c.wantsUpdate) << c.name;
        EXPECT_EQ(c.tool->WantsUpdate(), c.wantsUpdate == 1) << c.name;
        EXPECT_EQ(c.tool->inUse, 0) << c.name;
        EXPECT_EQ(c.tool->itemId, -1) << c.name;
        EXPECT_EQ(c.tool->icon, nullptr) << c.name;
    }
    EXPECT_EQ(Canteen().drinks, 10);
}

TEST_F(ItemFactoryTest, RemovingAPackItemDestroysItsInstanceWhereverItIs)
{
    hunter->SetSlotItem(0, 27);
    Tool* gps = GetItemInstance(27);
    // The same GPS is put in a quick slot, in the vehicle pointer and in the active tool besides
    // its pack slot, so removing it through slot 0 has to clear references that RemovePackItem was
    // not told about.
    hunter->quickSlots[0] = gps;
    hunter->vehicle = gps;
    hunt->SetActiveTool(gps);
    hunter->RemovePackItem(0);
    EXPECT_EQ(GetItemInstance(27), nullptr);
    EXPECT_EQ(hunter->pack[0], nullptr);
    EXPECT_EQ(hunter->quickSlots[0], nullptr);
    EXPECT_EQ(hunter->vehicle, nullptr);
    EXPECT_EQ(hunt->activeTool, nullptr);
    // Deactivated on the way out: its buttons are gone.
    EXPECT_EQ(app.widgets.count, 0);

    // A slot whose item has no id is left alone.
    PlainTool plain;
    hunter->pack[1] = &plain;
    hunter->RemovePackItem(1);
    EXPECT_EQ(hunter->pack[1], &plain);
    // The tool is still in the slot because it was left alone, and it is a local, so it is taken
    // out by hand before DestroyItems runs below.
    hunter->pack[1] = nullptr;

    // One item that is remade on each call and one that is kept, 46, go in together, so
    // DestroyItems is tried on both kinds.
    hunter->SetSlotItem(2, kCanteenItem);
    hunter->SetSlotItem(3, 46);
    hunter->DestroyItems();
    for (int32_t id : {kCanteenItem, 46})
        EXPECT_EQ(GetItemInstance(id), nullptr) << id;
    EXPECT_EQ(hunter->pack[2], nullptr);
    EXPECT_EQ(hunter->pack[3], nullptr);
}

TEST_F(ItemFactoryTest, AnActiveGpsOutlivesTheApplicationsWidgets)
{
    // Shut-down empties the widget list before the session unloads the hunter.
    hunter->SetSlotItem(0, 27);
    hunt->SetActiveTool(GetItemInstance(27));
    // Activating the GPS adds four widgets. The count is asserted first because the loop below
    // would prove nothing on an empty list.
    ASSERT_EQ(app.widgets.count, 4);
    // Always takes the current head, so it ends only because RemoveWidget unlinks that entry on
    // each pass.
    while (app.widgets.head)
        app.RemoveWidget(app.widgets.head->item);
    // Unloading destroys a GPS that is still active although its widgets have already left the
    // list, so its deactivation has to cope with widgets that are no longer there.
    hunt->Unload();
    EXPECT_EQ(GetItemInstance(27), nullptr);
    EXPECT_EQ(hunt->activeTool, nullptr);
}

TEST_F(ItemFactoryTest, SetupFillsThePackAndTheRifleRangesTargetSlots)
{
    struct Case
    {
        int32_t area;
        bool targets;
        //! The ranges and the lodge carry neither the GPS nor the canteen.
        bool carried;
    };
    // The quick-slot fill would move the GPS out of the pack; its own tests cover it.
    app.settings.autoFillQuickSlots = 0;
    // The same hunter goes through Setup for all five areas, so the order matters: area -2 must
    // empty the pack that 0 and -1 filled, and -3 must drop the targets that -2 made.
    for (const Case c : {Case{0, false, true}, Case{-1, false, true}, Case{-2, true, false}, Case{-3, false, false},
                         Case{-4, false, false}})
    {
        hunt->career.area = c.area;
        // An id of -1 stands for an empty slot. Clearing all of them leaves just the GPS in slot 7
        // and the canteen in slot 9.
        std::fill(std::begin(hunt->career.packItems), std::end(hunt->career.packItems), -1);
        hunt->career.packItems[7] = 27;
        hunt->career.packItems[9] = kCanteenItem;
        hunter->Setup(1000.0f);
        if (c.carried)
        {
            EXPECT_EQ(hunter->pack[7], GetItemInstance(27)) << c.area;
            EXPECT_EQ(hunter->pack[9], GetItemInstance(kCanteenItem)) << c.area;
            // Without this check the two comparisons above would also pass if neither tool had
            // been made, as null equals null.
            EXPECT_NE(hunter->pack[7], nullptr) << c.area;
        }
        else
            EXPECT_TRUE(std::all_of(std::begin(hunter->pack), std::end(hunter->pack), [](Tool* t) { return !t; }))
                << c.area;
        const SetupTool targets[] = {SetupTool::Target5,  SetupTool::Target25, SetupTool::Target50,
                                     SetupTool::Target95, SetupTool::TargetIn, SetupTool::TargetOut};
        for (int slot = 2; slot < 8; ++slot)
        {
            // Slots 2 to 7 match entries 0 to 5 of the list, so slot 2 holds Target5 and slot 7
            // holds TargetOut.
            Tool* target = GetSetupTool(targets[slot - 2]);
            if (!c.targets)
            {
                EXPECT_EQ(target, nullptr) << c.area << " " << slot;
                continue;
            }
            ASSERT_NE(target, nullptr) << slot;
            EXPECT_EQ(hunter->quickSlots[slot], target) << slot;
            EXPECT_FALSE(target->IsMovable()) << slot;
            // Targets are fetched with GetSetupTool and not by item id, so their id stays at -1.
            EXPECT_EQ(target->itemId, -1) << slot;
            ASSERT_NE(target->icon, nullptr) << slot;
        }
    }
    // Setup has run five times, but only the pass for area -2 makes the targets, so the icon is
    // loaded once.
    EXPECT_EQ(Loads("GameData/Items/TargetOut/icon.tga"), 1);
}
} // namespace
