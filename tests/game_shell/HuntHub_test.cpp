// The hunt hub: the area definition files, StartHunt's cash and record fields, auto-equip,
// the area scroll and the tag views.
#include "ShellFixture.h"
#include "game/hunt/CareerRecord.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/shell/HuntHubScreen.h"
#include "game/shell/ImageButton.h"
#include "game/shell/PlayMovie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// Works on the program's global hub, hunt session and movie screen, not on private copies. The
// area names and movies are global too, so a test that changes them has to put them back.
class HuntHub : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        std::filesystem::create_directories("Maps");
        ASSERT_TRUE(Start());
        // Taken only after Start has succeeded. The fixture borrows the screen and does not delete
        // it.
        hub = gHuntHubScreen;
    }

    // Gives the live record by reference, so what a test writes here is what the hub reads.
    CareerRecord& Career() { return gHuntSession->career; }

    // Sends press and release through the app, 2 pixels inside the widget's corner, so the normal
    // mouse handling is tested as well. A null widget ends only this helper; the calling test goes
    // on.
    void Click(const Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        app.OnMouseDown(0, widget->x + 2, widget->y + 2);
        app.OnMouseUp(0, widget->x + 2, widget->y + 2);
    }

    //! Enters the hub in quick mode at the area.
    void EnterQuick(int32_t area)
    {
        // Area, mode and return screen are set before SetScreen, so the hub already has them when
        // it is entered.
        hub->areaNumber = area;
        hub->hubMode = 0;
        hub->returnScreen = &screen;
        app.SetScreen(hub);
    }

    HuntHubScreen* hub = nullptr;
};

// Keeps just the strings, in order, so tests compare wording and sequence and nothing else of each
// text.
std::vector<std::string> Texts(const std::vector<ScreenText>& texts)
{
    std::vector<std::string> out;
    for (const ScreenText& text : texts)
        out.push_back(text.text);
    return out;
}
} // namespace

// Entering the hub reads the area files, so the test writes its file first and then checks the
// tables and the log.
TEST_F(HuntHub, AreaFilesGiveSixTagsAndCutNamesAndMissingFilesWarn)
{
    // A tag line gives a species, then up to three pairs of tag count and price; pairs left out
    // are 0. Keywords match in either case, and a tab separates as well as a comma. Species 126
    // and -1 are refused without using up an entry, so 3 to 8 fill the six places and species 9 is
    // dropped without a warning.
    std::ofstream("Maps/area1-app.txt") << "/ comment, tag,1,1,1,1,1,1\n"
                                           "TAG,3,1,100,2,150,0,0\n"
                                           "tag,126,1,1,1,1,1,1\n"
                                           "tag,-1,1,1,1,1,1,1\n"
                                           "tag,4,0,0,1,75\n"
                                           "tag,5,1,10,1,20,1,30\n"
                                           "tag,6\n"
                                           "tag,7,1,1,1,1,1,1\n"
                                           "tag,8,1,1,1,1,1,1\n"
                                           "tag,9,9,9,9,9,9,9\n"
                                           "areaname,Blue Ridge Hollow and the Long Valley Beyond\n"
                                           "movie\tblueridge_hollow_and_the_long_valley\n"
                                           "Weather Early Rain 5 3\n";
    // Cleared after Start, so that the log compared below holds only what entering the hub adds.
    host.device.debugLines.clear();
    EnterQuick(0);
    const struct
    {
        // The sum adds the prices without regard to the tag counts: species 3 offers 1 tag at 100
        // and 2 at 150, which gives 250, not 400.
        int32_t species, tags[3], prices[3], sum;
    } expected[6] = {{3, {1, 2, 0}, {100, 150, 0}, 250}, {4, {0, 1, 0}, {0, 75, 0}, 75},
                     {5, {1, 1, 1}, {10, 20, 30}, 60},   {6, {0, 0, 0}, {0, 0, 0}, 0},
                     {7, {1, 1, 1}, {1, 1, 1}, 3},       {8, {1, 1, 1}, {1, 1, 1}, 3}};
    for (int entry = 0; entry < 6; ++entry)
    {
        SCOPED_TRACE(entry);
        const AreaTagOffer& offer = AreaTagOffers[0][entry];
        EXPECT_EQ(offer.species, expected[entry].species);
        for (int season = 0; season < 3; ++season)
        {
            EXPECT_EQ(offer.tags[season], expected[entry].tags[season]);
            EXPECT_EQ(offer.prices[season], expected[entry].prices[season]);
        }
        EXPECT_EQ(offer.priceSum, expected[entry].sum);
    }
    // Names and movies keep 31 characters. The cut falls right after the space behind "Long", so
    // the trailing space belongs to the expected text.
    EXPECT_STREQ(AreaNames[0], "Blue Ridge Hollow and the Long ");
    EXPECT_STREQ(AreaMovies[0], "blueridge_hollow_and_the_long_v");
    EXPECT_EQ(std::strlen(AreaNames[0]), 31u);
    // An area without a file has -1 as its first species and keeps its built-in name.
    EXPECT_EQ(AreaTagOffers[1][0].species, -1);
    EXPECT_STREQ(AreaNames[1], "Desert Southwest");
    const std::vector<std::string> expectedLog = {
        "Warning: Line 3 of Maps/area1-app.txt names species 126, outside 0..125; left out",
        "Warning: Line 4 of Maps/area1-app.txt names species -1, outside 0..125; left out",
        "Pick Map Warning: No animal definition file Maps/area2-dsw.txt",
        "Pick Map Warning: No animal definition file Maps/area3-gt.txt",
        "Pick Map Warning: No animal definition file Maps/area4-bc.txt",
        "Pick Map Warning: No animal definition file Maps/area5-pnw.txt",
        "Pick Map Warning: No animal definition file Maps/area6-co.txt",
        "Pick Map Warning: No animal definition file Maps/area7-ak.txt",
        "Pick Map Warning: No animal definition file Maps/area8-nwt.txt"};
    EXPECT_EQ(host.device.debugLines, expectedLog);
    // Restore the defaults for the tests that follow in this program.
    std::strcpy(AreaNames[0], "Appalachia");
    std::strcpy(AreaMovies[0], "appalachia");
}

TEST_F(HuntHub, StartHuntCreditsStartCashAndResetsTheHuntsFields)
{
    // Expected cash is the 100 held, plus the area's start cash, less what was bought: 100 + 2600
    // - 37 = 2663 with item 27. A later campaign area leaves the 100 alone, even with item 27 in
    // the pack. Row 8 has no map of its own: area -1, empty name, and a path that is only the
    // extension.
    const struct
    {
        const char* name;
        int32_t mode, area, pack0;
        int32_t cash, mapArea;
        const char *mapPath, *areaName, *movie;
    } cases[] = {
        {"quick Colorado, nothing bought", 0, 5, -1, 100 + 2400, 5, "Maps/area6-co.mpb", "Colorado",
         "Movies/Transitions/colorado"},
        {"quick Appalachia with item 27", 0, 0, 27, 100 + 2600 - 37, 0, "Maps/area1-app.mpb", "Appalachia",
         "Movies/Transitions/appalachia"},
        {"campaign start", 1, 0, 27, 100 + 2600 - 37, 0, "Maps/area1-app.mpb", "Appalachia",
         "Movies/Transitions/CampaignIntro"},
        {"campaign's later area", 1, 3, 27, 100, 3, "Maps/area4-bc.mpb", "British Columbia",
         "Movies/Transitions/britishcolumbia"},
        {"custom map row", 0, 8, -1, 100, -1, ".mpb", "", "Movies/Transitions/"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case before leaves its start running, and a running start makes the next one do
        // nothing, so both fields are put back by hand.
        hub->launching = 0;
        hub->introPending = 0;
        hub->areaNumber = c.area;
        hub->hubMode = c.mode;
        CareerRecord& r = Career();
        r.cash = 100;
        r.season = 2;
        // -1 marks an empty slot. With pack, ammunition and outfit all empty, the case's own item
        // is the only thing to pay for.
        std::fill(std::begin(r.packItems), std::end(r.packItems), -1);
        r.packItems[0] = c.pack0;
        r.ammoItems[0] = r.ammoItems[1] = -1;
        r.outfit = -1;
        // Five counters get a value other than 0, so that the sum checked after the start shows
        // whether they were reset. The season above is the opposite check: it must stay 2.
        r.trophyCount = r.penaltyPoints = r.hubCounters[1] = r.rivalKills[7] = r.huntPenaltyCounts[0] = 4;
        r.weatherStart = 1;
        // Zeroed first, so that the -1 found later can only come from StartHunt.
        std::memset(r.areaMapMarks, 0, sizeof r.areaMapMarks);
        app.SetScreen(&screen);
        hub->StartHunt(HuntHubScreen::kStart);
        EXPECT_EQ(r.cash, c.cash);
        EXPECT_STREQ(r.mapPath, c.mapPath);
        EXPECT_STREQ(r.areaName, c.areaName);
        EXPECT_EQ(r.area, c.mapArea);
        EXPECT_EQ(r.season, 2);
        EXPECT_EQ(r.missionResult, -1);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.hubStarted, 2);
        EXPECT_EQ(r.trophyCount + r.penaltyPoints + r.hubCounters[1] + r.rivalKills[7] + r.huntPenaltyCounts[0], 0);
        EXPECT_EQ(r.weatherStart, 0);
        // Reads the first four bytes of a mark as a number, whatever the mark's type; -1 means
        // that all four are 0xFF. The first and the last mark together show that the fill reaches
        // both ends of the array.
        int32_t firstMark = 0, lastMark = 0;
        std::memcpy(&firstMark, r.areaMapMarks[0], 4);
        std::memcpy(&lastMark, r.areaMapMarks[CareerRecord::kMapMarks - 1], 4);
        EXPECT_EQ(firstMark, -1);
        EXPECT_EQ(lastMark, -1);
        // The movie hands control back to the hub when it ends, so the start is not over when
        // StartHunt returns.
        EXPECT_EQ(gPlayMovie->nextScreen, hub);
        EXPECT_STREQ(gPlayMovie->moviePath, c.movie);
        // A second start while this one runs is ignored.
        r.cash = 7;
        // The 7 acts as a marker: in the Colorado case, a second credit would turn it into 2407.
        hub->StartHunt(HuntHubScreen::kStart);
        EXPECT_EQ(r.cash, 7);
    }
}

TEST_F(HuntHub, AFailedAreaLoadShowsItsTextAndEndsTheProgram)
{
    // No such map file is written, so the load fails. Setting launching by hand puts the hub in
    // the state of a start under way, without the movie.
    std::strcpy(Career().mapPath, "Maps/area1-app.mpb");
    hub->launching = 1;
    hub->EnterHunt();
    EXPECT_EQ(hub->launching, 0);
    EXPECT_EQ(app.running, 0);
    EXPECT_EQ(host.errorBoxes, (std::vector<std::string>{"Can't open Maps/area1-app.mpb"}));
    // Only the last line is compared, because earlier steps may have logged lines of their own. It
    // must match the text in the error box.
    EXPECT_EQ(host.device.debugLines.back(), "Can't open Maps/area1-app.mpb");
    EXPECT_EQ(app.currentScreen, nullptr);
}

TEST_F(HuntHub, AutoEquipFillsThePackForEachArea)
{
    // Only what differs between areas is listed. Pack slots 2 to 8 hold the same seven items
    // everywhere and are written out in the comparison below. A second scope entry of -1 means
    // there is none; area 4 alone has two, entry 14 with value 2 and entry 2 with value 1.
    const struct
    {
        int32_t outfit, pack0, pack1, ammo0, ammo1, pack9, pack10, pack11;
        int32_t scopeEntry, scopeValue, scopeEntry2, scopeValue2;
    } kits[8] = {
        {8, 59, 48, 61, 28, 24, 26, 71, 13, 2, -1, 0}, {9, 12, 65, 31, 39, 23, 47, 69, 1, 2, -1, 0},
        {7, 17, 66, 37, 67, 74, 69, 73, 3, 1, -1, 0},  {6, 18, 40, 34, 42, 69, 26, 75, 4, 1, -1, 0},
        {6, 62, 13, 63, 33, 22, 70, 75, 14, 2, 2, 1},  {8, 13, 3, 32, 28, 75, 24, 69, 2, 2, -1, 0},
        {6, 48, 12, 28, 30, 71, 47, 69, 1, 1, -1, 0},  {7, 48, 13, 29, 32, 71, 69, 26, 2, 2, -1, 0},
    };
    for (int32_t area = 0; area < 8; ++area)
    {
        SCOPED_TRACE(area);
        CareerRecord& r = Career();
        // Filled with 9, a value no kit uses, so that a scope entry AutoEquip leaves untouched can
        // be told from one it sets to 0.
        std::fill(r.scopes, r.scopes + CareerRecord::kGuns, 9);
        hub->areaNumber = area;
        hub->AutoEquip();
        const auto& k = kits[area];
        EXPECT_EQ(r.outfit, k.outfit);
        EXPECT_EQ(std::vector<int32_t>(std::begin(r.packItems), std::end(r.packItems)),
                  (std::vector<int32_t>{k.pack0, k.pack1, 2, 11, 27, 4, 21, 16, 14, k.pack9, k.pack10, k.pack11}));
        EXPECT_EQ(r.ammoItems[0], k.ammo0);
        EXPECT_EQ(r.ammoItems[1], k.ammo1);
        for (int32_t entry = 0; entry < CareerRecord::kGuns; ++entry)
        {
            // Entry 16 comes first because it must keep its 9 in every area. A scopeEntry2 of -1
            // never equals an entry, so it needs no test of its own.
            const int32_t want = entry == 16                ? 9
                                 : entry == k.scopeEntry    ? k.scopeValue
                                 : entry == k.scopeEntry2   ? k.scopeValue2
                                                            : 0;
            EXPECT_EQ(r.scopes[entry], want) << "entry " << entry;
        }
    }
    // Clearing does not leave the hunter without an outfit: pack and ammunition go to -1, but the
    // outfit becomes 6, which has a price.
    hub->ClearEquipment();
    const CareerRecord& r = Career();
    EXPECT_EQ(std::count(std::begin(r.packItems), std::end(r.packItems), -1), 12);
    EXPECT_EQ(r.ammoItems[0] + r.ammoItems[1], -2);
    EXPECT_EQ(r.outfit, 6);
    EXPECT_EQ(std::count(r.scopes, r.scopes + 16, 0), 16);
    EXPECT_EQ(r.scopes[16], 9) << "the last entry is no rifle's";
}

// Starts at area 7, the last one, so that a single step down has to wrap to 0 and a step up has to
// wrap back.
TEST_F(HuntHub, ScrollingWrapsAndReEquipsAndTheCashShownFollows)
{
    Career().autoEquip = 1;
    Career().cash = 0;
    EnterQuick(7);
    Click(hub->scrollDownButton);
    EXPECT_EQ(hub->areaNumber, 0);
    // 59 is the first pack item of area 0's kit and 48 that of area 7's, which shows that each
    // scroll equips anew for the area reached.
    EXPECT_EQ(Career().packItems[0], 59);
    Click(hub->scrollUpButton);
    EXPECT_EQ(hub->areaNumber, 7);
    EXPECT_EQ(Career().packItems[0], 48);
    EXPECT_EQ(Career().ammoItems[0], 29);
    // Area 7's kit: outfit 7, ammunition 29 and 32, and the pack.
    int32_t cost = TestItemPrice(7) + TestItemPrice(29) + TestItemPrice(32);
    for (int32_t id : {48, 13, 2, 11, 27, 4, 21, 16, 14, 71, 69, 26})
        cost += TestItemPrice(id);
    EXPECT_EQ(hub->EquipmentCost(), cost);
    // The career holds no cash here, so the 2650 is area 7's start cash alone. The cash shown
    // already has the equipment taken off, before any hunt starts.
    EXPECT_EQ(hub->ShownCash(), 2650 - cost);
    // Auto-equip off by its button: cleared, first hunt set again.
    app.OnMouseDown(0, hub->autoEquipButton->x + 2, hub->autoEquipButton->y + 2);
    // Only a press was sent, with no release: this button acts on mouse down, unlike the scroll
    // buttons, which are tested with a full click.
    EXPECT_EQ(Career().autoEquip, 0);
    EXPECT_EQ(Career().firstHunt, 1);
    EXPECT_EQ(Career().packItems[0], -1);
    // The cleared kit still costs the price of outfit 6, the one that clearing puts on.
    EXPECT_EQ(hub->ShownCash(), 2650 - TestItemPrice(6));
}

TEST_F(HuntHub, TheDetailedViewShowsTagsPricesAndAwards)
{
    // The id ties this species to the tag line "tag,3" below; the name and value shown by the hub
    // come from here. The object is handed to the session's list and not deleted by the test.
    auto* elk = new SpeciesInfo;
    elk->id = 3;
    std::strcpy(elk->name, "Elk");
    elk->value = 250;
    gHuntSession->species.AddHead(elk);
    std::ofstream("Maps/area1-app.txt") << "tag,3,1,100,3,150,0,0\n";
    Career().autoEquip = 0;
    std::strcpy(Career().hunterName, "Ann");
    EnterQuick(0);
    // The simple view ends in one number per species. It is 3 here, not the total over the three
    // seasons, which would be 1 + 3 + 0 = 4.
    hub->detailedView = 0;
    EXPECT_EQ(Texts(hub->HubTexts()), (std::vector<std::string>{"Player: Ann", "Area: Appalachia", "Cash: $" +
                                                                    std::to_string(hub->ShownCash()),
                                                                "Game:", "Season Tags", "Elk", "3"}));
    // With a value of 250, one tag awards $62 and three award $187: a quarter and three quarters,
    // 62.5 and 187.5, with the fraction cut off. Prices and awards are padded to four characters
    // including the dollar sign, so the trailing spaces count.
    hub->detailedView = 1;
    EXPECT_EQ(Texts(hub->HubTexts()),
              (std::vector<std::string>{"Player: Ann", "Area: Appalachia", "Cash: $" + std::to_string(hub->ShownCash()),
                                        "Game:", "Number tags for season : Cost : Cash awarded", "Elk",
                                        "Tags  S 1:$100:$62 ", "E 3:$150:$187", "L 0:$0  :$0  "}));
}
