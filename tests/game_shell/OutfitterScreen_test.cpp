// The outfitter screen on the recording device: its pictures, buying and selling with the
// mouse, the auto-equip question, leaving, and the hunter's slots in a hunt.
#include "ShellFixture.h"
#include "ShopItems.h"
#include "game/equipment/ItemTable.h"
#include "game/equipment/Tool.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/Hunter.h"
#include "game/platform/BitmapFont.h"
#include "game/shell/ConversationPanel.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MessageDialog.h"
#include "game/shell/OutfitterScreen.h"
#include "game/shell/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

namespace
{
using Ids = std::array<int32_t, 12>;

// Builds a full pack from its first ids: Pack({12}) is item 12 followed by eleven times -1, the
// mark of an empty slot. At most twelve ids may be given, since the copy does not check the size.
Ids Pack(std::initializer_list<int32_t> ids)
{
    Ids pack;
    pack.fill(-1);
    std::copy(ids.begin(), ids.end(), pack.begin());
    return pack;
}

// Opens the outfitter with a known item list, 5000 in cash and an empty pack. The helpers work
// through mouse messages at the places where the screen draws its buttons, rows and slots, so the
// tests cover the hit areas as well as the shop's rules. What a purchase changes is read back from
// the session's career record.
class Outfitter : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The item list is written and the icons are registered before the start, so that both are
        // there when the shell and the shop load them.
        WriteShopItems();
        for (int32_t id = 0; id < kShopItemCount; ++id)
            host.device.files["GameData/Items/F" + std::to_string(id) + "/icon.tga"] =
                PictureFile{64, 64, kFormatARGB32, true};
        ASSERT_TRUE(Start());
        shop = gOutfitterScreen;
        CareerRecord& record = Career();
        record.cash = 5000;
        record.outfit = 6;
        // With this flag at 0 the auto-equip question does not open over the other tests.
        record.firstHunt = 0;
        std::fill(std::begin(record.packItems), std::end(record.packItems), -1);
        std::fill(std::begin(record.ammoItems), std::end(record.ammoItems), -1);
    }

    void TearDown() override
    {
        // The hunter belongs to the test, so the session must let go of it before the shell is
        // taken down.
        gHuntSession->hunter = nullptr;
        ShellTest::TearDown();
    }

    CareerRecord& Career() { return gHuntSession->career; }
    Ids PackIds() const
    {
        Ids ids;
        std::copy(std::begin(gHuntSession->career.packItems), std::end(gHuntSession->career.packItems), ids.begin());
        return ids;
    }

    void Open()
    {
        // Set on every call, because leaving the shop clears the return screen.
        shop->returnScreen = &screen;
        app.SetScreen(shop);
    }

    void Click(const Widget* widget, int32_t button = 0)
    {
        ASSERT_NE(widget, nullptr);
        app.OnMouseDown(button, widget->x + 2, widget->y + 2);
        app.OnMouseUp(button, widget->x + 2, widget->y + 2);
    }
    void ClickAt(int32_t x, int32_t y, int32_t button = 0)
    {
        app.OnMouseDown(button, x, y);
        app.OnMouseUp(button, x, y);
    }
    void Answer(MessageDialog* dialog, bool yes)
    {
        ASSERT_NE(dialog, nullptr);
        // The buttons sit at fixed offsets in the dialog: a lone OK at 110, Yes at 157 and No at
        // 210. With an OK dialog the answer passed in makes no difference.
        const int32_t left = dialog->kind == MessageDialog::kOk ? 110 : yes ? 157 : 210;
        ClickAt(dialog->x + left + 4, dialog->y + 163 + 4);
    }
    //! Double-clicks the list row k.
    void BuyRow(int32_t row)
    {
        WindowMessage message;
        message.type = WindowMessage::Type::DoubleClick;
        message.x = shop->x0 + 40;
        // Rows are 78 pixels high, so row 2 is clicked at y0 + 286.
        message.y = shop->y0 + 130 + 78 * row;
        app.WindowProc(message);
    }
    //! Selects the tab and double-clicks the row that shows the item.
    void Buy(int32_t tab, int32_t id)
    {
        Click(shop->tabButtons[tab]);
        const std::vector<int32_t> list = shop->shop.TabItems(tab);
        const auto at = std::find(list.begin(), list.end(), id);
        ASSERT_NE(at, list.end()) << id;
        // Four rows are visible, so the list is scrolled until the item is in the last of them.
        // Item index 10 needs scroll 7 and is then row 3; the first four need no scrolling.
        while (shop->scroll < at - list.begin() - 3)
            Click(shop->downButton);
        BuyRow(static_cast<int32_t>(at - list.begin()) - shop->scroll);
    }
    void PackSlot(int32_t slot, int32_t button)
    {
        // The pack is a grid of three columns. Slot 7 is column 1 of row 2, so the click lands at
        // x0 + 490, y0 + 213.
        ClickAt(shop->x0 + 412 + 73 * (slot % 3) + 5, shop->y0 + 64 + 72 * (slot / 3) + 5, button);
    }

    RecordingScreen screen{"back"};
    OutfitterScreen* shop = nullptr;
};

// A tool with nothing but its id, which is what the shop's slot handling is tested on.
struct FakeTool : Tool
{
    explicit FakeTool(int32_t id) { itemId = id; }
};

//! A hunter with tools of the test's own: none of them is an item factory instance.
class OutfitterInHunt : public Outfitter
{
protected:
    void SetUp() override
    {
        Outfitter::SetUp();
        // Runs after the base set-up, which starts the shell and so the session the hunter is hung
        // into.
        hunter = std::make_unique<Hunter>();
        gHuntSession->hunter = hunter.get();
        // Leaving makes the pack's optics, which load their pictures.
        for (const char* folder : {"Binoc2X", "Binoc4X", "RFinder4X", "RFinder6X"})
            host.device.files[std::string("GameData/Items/") + folder + "/icon.tga"] =
                PictureFile{64, 64, kFormatARGB32, true};
        for (const char* picture : {"Binoc2X/binoc.tga", "Binoc2X/crossH.tga", "RFinder4X/rangesw.tga",
                                    "RFinder4X/rangerec.tga", "RFinder4X/rangerecsw.tga"})
            host.device.files[std::string("GameData/Items/") + picture] = PictureFile{64, 64, kFormatARGB32, true};
    }
    Tool* Make(int32_t id)
    {
        // The fixture keeps the tool, and the pointer stays valid when the vector grows, as only
        // the owning pointers move.
        tools.push_back(std::make_unique<FakeTool>(id));
        return tools.back().get();
    }
    std::array<int32_t, 8> QuickIds() const
    {
        std::array<int32_t, 8> ids;
        // An empty slot reads as -1, and so does a tool whose own id is -1; tests that care about
        // the difference look at the slot itself.
        for (int i = 0; i < 8; ++i)
            ids[i] = hunter->quickSlots[i] != nullptr ? hunter->quickSlots[i]->itemId : -1;
        return ids;
    }
    Ids HunterPackIds() const
    {
        Ids ids;
        for (int i = 0; i < 12; ++i)
            ids[i] = hunter->pack[i] != nullptr ? hunter->pack[i]->itemId : -1;
        return ids;
    }

    // Declared before the hunter and therefore destroyed after it, so the tools outlive the slots
    // that point to them.
    std::vector<std::unique_ptr<FakeTool>> tools;
    std::unique_ptr<Hunter> hunter;
};
} // namespace

// Widths 800 and 1024 have a background of their own; 640 and 1280 share the plain one. The
// content is centred as a block 640 wide, so x0 is 80 at width 800 and 320 at 1280.
TEST_F(Outfitter, TheBackgroundFollowsTheScreenWidthAndEverythingIsReleasedOnLeaving)
{
    const std::map<int32_t, std::string> backgrounds = {{640, "GameData/Menus/Equip/Equip.tga"},
                                                        {800, "GameData/Menus/Equip/Equip800.tga"},
                                                        {1024, "GameData/Menus/Equip/Equip1024.tga"},
                                                        {1280, "GameData/Menus/Equip/Equip.tga"}};
    for (const auto& [width, path] : backgrounds)
    {
        SCOPED_TRACE(width);
        host.device.screenWidth = width;
        // Bitmaps from this index on were made by the visit under test, and only those are looked
        // at and counted as released.
        const size_t first = host.device.bitmaps.size();
        Open();
        EXPECT_EQ(shop->x0, (width - 640) / 2);
        // This visit's picture of the path, not an earlier one's.
        const RecordingBitmap* background = nullptr;
        for (size_t index = first; index < host.device.bitmaps.size() && background == nullptr; ++index)
            if (host.device.bitmaps[index]->Label() == path)
                background = host.device.bitmaps[index].get();
        ASSERT_NE(background, nullptr);
        EXPECT_FALSE(background->Freed());
        EXPECT_NE(host.device.FindBitmap("GameData/Items/F76/icon.tga"), nullptr);
        EXPECT_FALSE(shop->eqButton->visible);
        EXPECT_TRUE(shop->tabButtons[0]->forcedPressed);
        app.SetScreen(&screen);
        EXPECT_TRUE(AllBitmapsReleased(first));
        EXPECT_EQ(shop->returnScreen, nullptr);
    }
}

// Entry loads the icons one after another and throws at the missing one. The pictures loaded
// before it must be released, and no button may be left behind.
TEST_F(Outfitter, AMissingIconStopsTheEntryAndLeavesNothingBehind)
{
    host.device.files.erase("GameData/Items/F40/icon.tga");
    const size_t first = host.device.bitmaps.size();
    shop->returnScreen = &screen;
    EXPECT_THROW(app.SetScreen(shop), TeskError);
    EXPECT_TRUE(AllBitmapsReleased(first));
    EXPECT_EQ(shop->continueButton, nullptr);
}

// Follows one purchase from start to finish: weapon, scope, refused exit, ammunition, exit.
TEST_F(Outfitter, ARifleWithItsScopeThenAmmunitionThenOutThroughContinue)
{
    Open();
    Buy(OutfitterShop::kWeapons, 12);
    ASSERT_TRUE(shop->scopeChooserOpen);
    // Picking the weapon only opens the chooser; it enters the pack once a scope is chosen.
    EXPECT_EQ(PackIds(), Pack({}));
    const std::vector<ScreenText> chooser = shop->ShopTexts();
    for (const char* text : {"Choose Scope:", "No Scope", "4X44 M Frostmere", "6X44 M Frostmere"})
        EXPECT_TRUE(std::any_of(chooser.begin(), chooser.end(), [&](const ScreenText& t) { return t.text == text; }))
            << text;
    // A double-click while the chooser is open buys nothing.
    BuyRow(0);
    // The chooser's lines are 30 pixels apart starting at y0 + 210, so this hits the second, the
    // 4X scope, stored as 1.
    ClickAt(shop->x0 + 180, shop->y0 + 240 + 5);
    EXPECT_FALSE(shop->scopeChooserOpen);
    EXPECT_EQ(PackIds(), Pack({12}));
    EXPECT_EQ(Career().scopes[1], 1);
    // The scope itself costs nothing extra.
    EXPECT_EQ(Career().cash, 5000 - ShopPrice(12));

    std::vector<std::string> slotTexts;
    // Picks out the texts at the left edge of the first pack slot: the calibre below and the scope
    // above.
    for (const ScreenText& text : shop->ShopTexts())
        if (text.x == shop->x0 + 411)
            slotTexts.push_back(text.text + "@" + std::to_string(text.y - shop->y0));
    EXPECT_EQ(slotTexts, (std::vector<std::string>{".243@107", "4X Scope@63"}));

    // No ammunition yet: Continue is refused with its text.
    Click(shop->continueButton);
    ASSERT_NE(shop->message, nullptr);
    EXPECT_STREQ(shop->message->text, "Each weapon must have\nappropriate ammo in\norder to hunt.");
    EXPECT_EQ(app.currentScreen, shop);
    Answer(shop->message, true);
    EXPECT_EQ(shop->message, nullptr);

    Buy(OutfitterShop::kAmmo, 31);
    EXPECT_EQ(Career().ammoItems[0], 31);
    // The second purchase of the same ammunition is refused, and the cash at the end shows it was
    // charged once.
    Buy(OutfitterShop::kAmmo, 31);
    ASSERT_NE(shop->message, nullptr);
    EXPECT_STREQ(shop->message->text, "You already own this item");
    // Esc is ignored while a message is open.
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, shop);
    Answer(shop->message, true);
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(Career().cash, 5000 - ShopPrice(12) - ShopPrice(31));
}

// A right click names the item in a slot, a left click asks whether to sell it.
TEST_F(Outfitter, PackSlotsNameTheItemAndSellOnYes)
{
    Career().packItems[4] = 27;
    Career().packItems[5] = 3;
    // Ammunition that goes with the weapon in slot 5; it is sold together with it below.
    Career().ammoItems[1] = 28;
    Open();
    PackSlot(4, 1);
    ASSERT_NE(shop->tooltip, nullptr);
    EXPECT_STREQ(shop->tooltip->text, "Item27");
    // The tooltip is still up after the click and has to be gone 3001 ms later.
    host.device.NextFrame(3001);
    app.Update();
    EXPECT_EQ(shop->tooltip, nullptr);

    PackSlot(5, 0);
    ASSERT_NE(shop->removalQuestion, nullptr);
    EXPECT_STREQ(shop->removalQuestion->text, "Remove item from inventory?");
    Answer(shop->removalQuestion, false);
    // No leaves the pack as it was, and the same slot can be asked about again.
    EXPECT_EQ(PackIds(), Pack({-1, -1, -1, -1, 27, 3}));
    PackSlot(5, 0);
    Answer(shop->removalQuestion, true);
    EXPECT_EQ(PackIds(), Pack({-1, -1, -1, -1, 27}));
    EXPECT_EQ(Career().ammoItems[1], -1);
    // Weapon and ammunition each bring half their price, halved separately before they are added.
    EXPECT_EQ(Career().cash, 5000 + ShopPrice(3) / 2 + ShopPrice(28) / 2);
    EXPECT_EQ(shop->pendingRemoval, -1);
}

// The question opens on entry while the record is marked as a first hunt, and either answer clears
// that mark.
TEST_F(Outfitter, TheFirstHuntOffersAutoEquipForTheArea)
{
    Career().firstHunt = 1;
    Career().area = 1;
    Career().outfit = 7;
    Open();
    ASSERT_NE(shop->autoEquipQuestion, nullptr);
    EXPECT_STREQ(shop->autoEquipQuestion->text, "Would you like to Auto Equip?");
    // The question is modal: a tab click does nothing.
    Click(shop->tabButtons[OutfitterShop::kAmmo]);
    // Camping is the tab the shop opens with, so this shows that the click on the ammunition tab
    // was swallowed.
    EXPECT_EQ(shop->tab, OutfitterShop::kCamping);
    Answer(shop->autoEquipQuestion, true);
    EXPECT_EQ(shop->autoEquipQuestion, nullptr);
    EXPECT_EQ(Career().firstHunt, 0);
    EXPECT_EQ(gHuntHubScreen->areaNumber, 1);
    const Ids kit = Pack({12, 65, 2, 11, 27, 4, 21, 16, 14, 23, 47, 69});
    EXPECT_EQ(PackIds(), kit);
    EXPECT_EQ(Career().outfit, 9);
    EXPECT_EQ(Career().scopes[1], 2);
    // The kit costs the new outfit 9, two kinds of ammunition and the twelve pack items.
    int32_t cost = ShopPrice(9) + ShopPrice(31) + ShopPrice(39);
    for (int32_t id : kit)
        cost += ShopPrice(id);
    // The old outfit 7 is taken back at its full price, unlike items sold from the pack, which
    // bring half.
    EXPECT_EQ(Career().cash, 5000 + ShopPrice(7) - cost);

    // No: nothing changes but the question goes for good.
    Career().firstHunt = 1;
    // The shop was still open, so it is left first and the question comes with a new entry.
    app.SetScreen(&screen);
    Open();
    Answer(shop->autoEquipQuestion, false);
    EXPECT_EQ(Career().firstHunt, 0);
    EXPECT_EQ(Career().cash, 5000 + ShopPrice(7) - cost);
}

// With 25 kinds of ammunition and four rows the furthest scroll is 21; thirty clicks on the arrow
// run past it and must stop there.
TEST_F(Outfitter, TabsAndArrowsKeepTheScrollInsideTheList)
{
    Open();
    Click(shop->tabButtons[OutfitterShop::kAmmo]);
    const int32_t ammoCount = static_cast<int32_t>(shop->shop.TabItems(OutfitterShop::kAmmo).size());
    ASSERT_EQ(ammoCount, 25);
    for (int i = 0; i < 30; ++i)
        Click(shop->downButton);
    EXPECT_EQ(shop->scroll, ammoCount - 4);
    int32_t rows[4];
    shop->VisibleRows(rows);
    EXPECT_EQ(std::vector<int32_t>(rows, rows + 4), (std::vector<int32_t>{61, 63, 64, 67}));
    ClickAt(shop->x0 + 40, shop->y0 + 130 + 78 * 2);
    EXPECT_EQ(shop->selectedRow, 2);
    Click(shop->upButton);
    EXPECT_EQ(shop->scroll, ammoCount - 5);
    // Scrolling drops the selection, because the selected row would now show another item.
    EXPECT_EQ(shop->selectedRow, -1);
    Click(shop->tabButtons[OutfitterShop::kClothing]);
    EXPECT_EQ(shop->scroll, 0);
    EXPECT_TRUE(shop->tabButtons[OutfitterShop::kClothing]->forcedPressed);
    EXPECT_FALSE(shop->tabButtons[OutfitterShop::kAmmo]->forcedPressed);
    // The arrows' visibility is checked after a frame, as rendering brings it up to date.
    app.Render();
    EXPECT_FALSE(shop->downButton->visible) << "four clothes need no arrows";

    // The custom map's camping list has no area map.
    Career().area = -1;
    Click(shop->tabButtons[OutfitterShop::kCamping]);
    shop->VisibleRows(rows);
    EXPECT_EQ(std::vector<int32_t>(rows, rows + 4), (std::vector<int32_t>{4, 5, 10, 11}));
}

// The width function counts 10 per letter, so the breaks can be worked out by hand. "a bb" is 40
// wide and adding "ccc" would make 80, past the limit of 60.
TEST(OutfitterText, DescriptionsWrapAtSpacesWithinTheLineWidth)
{
    const auto width = [](const std::string& text) { return static_cast<int32_t>(text.size()) * 10; };
    EXPECT_EQ(WrapWords("a bb ccc dddd", 60, width), (std::vector<std::string>{"a bb", "ccc", "dddd"}));
    // Runs of spaces shrink to one, and "spaced out" fits although it is exactly 100 wide.
    EXPECT_EQ(WrapWords("  spaced   out  ", 100, width), (std::vector<std::string>{"spaced out"}));
    // A word wider than the line is not split but gets a line of its own.
    EXPECT_EQ(WrapWords("unbreakableword x", 50, width), (std::vector<std::string>{"unbreakableword", "x"}));
    EXPECT_TRUE(WrapWords("", 50, width).empty());
}

// The list holds the ids 0 to 76. The first ones past either end and a far one give null, which
// callers use to recognise foreign ids.
TEST_F(Outfitter, GetItemInfoRefusesIdsOutsideTheList)
{
    ASSERT_NE(shop->GetItemInfo(0), nullptr);
    EXPECT_STREQ(shop->GetItemInfo(76)->name, "Item76");
    EXPECT_EQ(shop->GetItemInfo(76)->category, 3);
    EXPECT_EQ(shop->GetItemInfo(77), nullptr);
    EXPECT_EQ(shop->GetItemInfo(100000), nullptr);
    EXPECT_EQ(shop->GetItemInfo(-1), nullptr);
}

// Weapons take quick slots 0 and 1 in pack order, and slot 2 goes to the best of 0, 1, 15 and 16,
// ranked in that order with 16 highest. The other fixed items have a slot each and fill it only if
// it is empty.
TEST_F(OutfitterInHunt, AutoFillPutsWeaponsOpticsAndTheFixedItemsIntoTheirQuickSlots)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> pack;
        //! A tool already in quick slot 3 (-1 none).
        int32_t inSlot3;
        std::array<int32_t, 8> quickAfter;
        Ids packAfter;
    } cases[] = {
        {"weapons to 0 then 1, a third stays",
         {12, 27, 3, 17},
         -1,
         {12, 3, -1, -1, -1, 27, -1, -1},
         Pack({-1, -1, -1, 17})},
        {"16 outranks 0, which goes back to 16's pack slot",
         {0, 16, 1, 15},
         -1,
         {-1, -1, 16, -1, -1, -1, -1, -1},
         Pack({-1, 0, 1, 15})},
        {"1 replaces 0, 15 replaces 1", {1, 0, 15}, -1, {-1, -1, 15, -1, -1, -1, -1, -1}, Pack({-1, 0, 1})},
        {"the map, radio and GPS only into empty slots",
         {2, 4, 27, 21},
         46,
         {-1, -1, -1, 46, 4, 27, -1, -1},
         Pack({2, -1, -1, 21})},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // Empties the quick slots too: the second case expects slot 0 free although the first one
        // left a rifle there.
        hunter->ClearPack();
        for (size_t slot = 0; slot < entry.pack.size(); ++slot)
            hunter->pack[slot] = Make(entry.pack[slot]);
        if (entry.inSlot3 >= 0)
            hunter->quickSlots[3] = Make(entry.inSlot3);
        shop->AutoFillQuickSlots();
        EXPECT_EQ(QuickIds(), entry.quickAfter);
        EXPECT_EQ(HunterPackIds(), entry.packAfter);
    }
    // With the setting off the same call must leave the rifle in the pack.
    app.settings.autoFillQuickSlots = 0;
    hunter->ClearPack();
    hunter->pack[0] = Make(12);
    shop->AutoFillQuickSlots();
    EXPECT_EQ(HunterPackIds(), Pack({12}));
}

// While the shop is open the items of the quick slots are shown in the pack; on leaving they
// return to the quick slots they came from.
TEST_F(OutfitterInHunt, TheHuntersSlotsFoldIntoThePackAndComeBackOnLeaving)
{
    app.settings.autoFillQuickSlots = 0;
    Tool* binoculars = Make(0);
    Tool* map = Make(2);
    hunter->quickSlots[0] = Make(12);
    hunter->quickSlots[2] = binoculars;
    hunter->quickSlots[3] = map;
    // A tool in the eighth quick slot, which must neither appear in the pack nor be moved.
    hunter->quickSlots[7] = Make(-1);
    // The cover scent's and the radio's own instances: leaving the shop takes the pack's tools
    // from the item table.
    hunter->pack[0] = PlaceItemInstance(21, new FakeTool(21));
    hunter->pack[2] = PlaceItemInstance(4, new FakeTool(4));
    hunter->controlMode = Hunter::kMouseLook;
    hunter->forward = hunter->running = 1;
    Career().ammoItems[0] = 30;
    Open();
    // The items from the quick slots fill the gaps in order: 12 goes into free slot 1, then 0 and
    // 2 into slots 3 and 4, around the 21 and the 4 already there.
    EXPECT_EQ(PackIds(), Pack({21, 12, 4, 0, 2}));
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    EXPECT_EQ(hunter->forward, 0);
    EXPECT_EQ(hunter->running, 0);
    EXPECT_EQ(gHuntSession->shopOpen, 1);

    // Sell the map; the rifle stays.
    PackSlot(4, 0);
    Answer(shop->removalQuestion, true);
    ASSERT_EQ(PackIds(), Pack({21, 12, 4, 0}));
    app.OnKeyDown(kKeyEscape);
    ASSERT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);
    EXPECT_EQ(gHuntSession->shopOpen, 0);
    // The sold map's quick slot 3 stays empty, while the rifle and the binoculars are back in 0
    // and 2.
    EXPECT_EQ(QuickIds(), (std::array<int32_t, 8>{12, -1, 0, -1, -1, -1, -1, -1}));
    // The binoculars come back as the hunt's own instance of their id.
    ASSERT_NE(GetItemInstance(0), nullptr);
    EXPECT_EQ(hunter->quickSlots[2], GetItemInstance(0));
    EXPECT_EQ(HunterPackIds(), Pack({21, -1, 4}));
    EXPECT_EQ(hunter->quickSlots[7]->itemId, -1) << "the eighth quick slot is not the shop's";
    EXPECT_EQ(hunter->pack[0], GetItemInstance(21));
    EXPECT_EQ(hunter->pack[2], GetItemInstance(4));
    // These two were placed in the item table by the test, so they are taken out again before it
    // ends.
    DestroyItemInstance(21);
    DestroyItemInstance(4);
}

// The talk leads into the shop, and the shop must lead back into the talk. Choosing the shop
// option closes the conversation; leaving through Continue reopens the same topic at entry 2.
TEST_F(OutfitterInHunt, TheExpertHunterSendsThePlayerHereAndTalksOnAtEntryTwoAfterward)
{
    app.settings.autoFillQuickSlots = 0;
    std::filesystem::create_directories("GameData/Converse/Map2");
    // Option target 10000 is the one that opens the shop. Entry 2 is not reachable from this menu,
    // so arriving there shows that the shop chose it.
    std::ofstream("GameData/Converse/Map2/ExpertHunter.cnv")
        << ":1 menu -1\n10000 Outfitter\n-1 Bye\n:2 text 3 1\nAnything else?\n";
    // Area 1 goes with the folder Map2, as the folder numbers start at 1.
    Career().area = 1;
    auto* talk = dynamic_cast<ConversationPanel*>(MakeSetupTool(&host.device, SetupTool::ConversationPanel));
    ASSERT_NE(talk, nullptr);
    hunter->controlMode = Hunter::kMouseLook;
    app.SetScreen(gHuntSession);
    // A return screen left from another way in is not where this visit goes back to.
    shop->returnScreen = &screen;
    StartAreaConversation("ExpertHunter");
    ASSERT_EQ(gHuntSession->activeTool, talk);
    ASSERT_EQ(talk->optionTargets.size(), 2u);
    ASSERT_EQ(talk->optionTargets[0], ConversationPanel::kOutfitter);
    talk->GoTo(talk->optionTargets[0]);
    ASSERT_EQ(app.currentScreen, shop);
    // The null return screen replaces the one set above, so this visit ends in the hunt.
    EXPECT_EQ(shop->returnScreen, nullptr);
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
    EXPECT_TRUE(talk->topic.empty());
    EXPECT_EQ(gHuntSession->shopOpen, 1);

    Click(shop->continueButton);
    ASSERT_EQ(app.currentScreen, gHuntSession);
    EXPECT_EQ(gHuntSession->shopOpen, 0);
    ASSERT_EQ(gHuntSession->activeTool, talk);
    EXPECT_EQ(talk->topic, "Map2/ExpertHunter");
    EXPECT_EQ(talk->currentId, 2);
    EXPECT_EQ(talk->entryType, ConversationEntry::kText);
    EXPECT_EQ(talk->textLines, std::vector<std::string>{"Anything else?"});
    // The pointer stays free while the talk runs; closing it gives back the mouse look from before
    // the whole detour.
    EXPECT_EQ(hunter->controlMode, Hunter::kPointer);
    talk->KeyDown(kKeyEscape);
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
    EXPECT_EQ(hunter->controlMode, Hunter::kMouseLook);

    // Leaving for a screen other than the hunt starts no talk.
    shop->returnScreen = &screen;
    app.SetScreen(shop);
    Click(shop->continueButton);
    EXPECT_EQ(app.currentScreen, &screen);
    EXPECT_EQ(gHuntSession->activeTool, nullptr);
    // Removes the conversation panel made above.
    DestroyAllTools();
}

// Random clicks on the tabs, the arrows, the rows and the pack slots, with double-clicks and
// answers to whatever opens, over a record with ids outside the list: the tab, the scroll,
// the selection and the visible rows stay inside their tables, and the pack holds only what
// it held or ids of the list.
TEST_F(Outfitter, RandomClicksKeepEveryIndexInsideItsTable)
{
    // The fixed seed makes a failing step repeat in the next run.
    std::mt19937 random(5722);
    // 500, 77, 1000000 and -7 are outside the list of 0 to 76; the others are valid items among
    // them.
    const Ids hostile = Pack({500, -7, 27, 12, 77, -1, 1000000, 3});
    std::copy(hostile.begin(), hostile.end(), Career().packItems);
    Career().ammoItems[0] = 99;
    Career().ammoItems[1] = 30;
    Career().outfit = 4000;
    Open();
    for (int step = 0; step < 400; ++step)
    {
        SCOPED_TRACE(step);
        switch (random() % 6)
        {
        case 0:
            Click(shop->tabButtons[random() % OutfitterShop::kTabs]);
            break;
        case 1:
            Click(random() % 2 ? shop->upButton : shop->downButton);
            break;
        case 2:
            BuyRow(static_cast<int32_t>(random() % 4));
            break;
        case 3:
            PackSlot(static_cast<int32_t>(random() % 12), static_cast<int32_t>(random() % 2));
            break;
        case 4:
            // One of the chooser's three lines; when no chooser is open this is a click like any
            // other.
            ClickAt(shop->x0 + 180, shop->y0 + 210 + 30 * static_cast<int32_t>(random() % 3) + 5);
            break;
        default:
            for (MessageDialog* dialog : {shop->message, shop->removalQuestion, shop->autoEquipQuestion})
                if (dialog != nullptr)
                {
                    Answer(dialog, random() % 2 == 0);
                    // One answer per step. The pointers were copied before the loop, and answering
                    // may close a dialog, so the copies are not used again.
                    break;
                }
        }
        ASSERT_GE(shop->tab, 0);
        ASSERT_LT(shop->tab, OutfitterShop::kTabs);
        // Floor and ceiling depend on the tab, so both are asked for the current one after every
        // step.
        ASSERT_GE(shop->scroll, shop->shop.ScrollFloor(shop->tab));
        ASSERT_LE(shop->scroll, shop->shop.ScrollCeiling(shop->tab));
        ASSERT_GE(shop->selectedRow, -1);
        ASSERT_LT(shop->selectedRow, OutfitterScreen::kRows);
        int32_t rows[OutfitterScreen::kRows];
        shop->VisibleRows(rows);
        for (int32_t id : rows)
            ASSERT_TRUE(id == -1 || shop->GetItemInfo(id) != nullptr) << id;
        for (int slot = 0; slot < 12; ++slot)
        {
            const int32_t id = Career().packItems[slot];
            // A foreign id may stay in the slot it began in, but may not turn up in another one.
            ASSERT_TRUE(id == -1 || id == hostile[slot] || (id >= 0 && id < kShopItemCount)) << slot << ": " << id;
        }
        // Drawing has to cope with the foreign ids as well.
        app.Render();
    }
}

// A row shows the name, the price right-aligned on x0+351 and the description wrapped into
// lines of at most 252 pixels of half-size text, 10 pixels apart; the cash sits under the
// list, centred on x0+338.
TEST_F(Outfitter, RowsShowNamePriceAndTheWrappedDescription)
{
    host.device.screenWidth = 800;
    host.device.screenHeight = 600;
    const std::string description =
        "A long description of a pup tent that sleeps one hunter and pitches fast "
        "in any weather the area brings through the season, from the first frost of the early "
        "weeks to the deep snow of the late ones, and packs small";
    // Replaces the loaded text before the shop is opened. The copy is bounded by the field, so the
    // text must fit for the last comparison to hold.
    std::snprintf(shop->items.items[5].description, sizeof shop->items.items[5].description, "%s", description.c_str());
    Open();
    BitmapFont* regular = app.fonts[GameApp::kRegularFont];
    BitmapFont* small = app.fonts[GameApp::kSmallFont];
    ASSERT_NE(regular, nullptr);
    // The origin of the centred 640x480 block in 800x600.
    const int32_t x0 = 80, y0 = 60;
    std::vector<ScreenText> lines;
    bool name = false, price = false, cash = false;
    for (const ScreenText& text : shop->ShopTexts())
    {
        // Row 2 of the camping list is the pup tent (id 5).
        if (text.y == y0 + 124 + 156 && text.text == "Item5")
            name = text.x == x0 + 101 && text.font == GameApp::kSmallFont;
        if (text.y == y0 + 124 + 156 && text.text == "Price: $51")
            price = text.x + static_cast<int32_t>(small->GetTextWidth("Price: $51") * 0.5f) == x0 + 351;
        // The lines between the name of row 2 and the top of row 3 at the name's left edge are its
        // description.
        if (text.y >= y0 + 136 + 156 && text.y < y0 + 124 + 78 * 3 && text.x == x0 + 101)
            lines.push_back(text);
        if (text.text == "$5000")
            cash = text.y == y0 + 454 &&
                   std::abs(text.x + static_cast<int32_t>(small->GetTextWidth("$5000") * 0.25f) - (x0 + 338)) <= 1;
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(price);
    EXPECT_TRUE(cash);
    // At least two lines are needed, or the wrapping would not be tested.
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (size_t line = 0; line < lines.size(); ++line)
    {
        EXPECT_EQ(lines[line].y, y0 + 136 + 156 + 10 * static_cast<int32_t>(line));
        EXPECT_LE(regular->GetTextWidth(lines[line].text.c_str()) * 0.5f, 252.0f) << lines[line].text;
        joined += (line == 0 ? "" : " ") + lines[line].text;
    }
    // The text has single spaces, so joining the lines with one space each must give it back
    // without a word lost.
    EXPECT_EQ(joined, description);
}
