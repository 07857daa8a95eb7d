// The mission files and the challenge hub on the recording device.
#include "ShellFixture.h"

#include "game/hunt/HuntSession.h"
#include "game/shell/AreaTables.h"
#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/HuntBooks.h"
#include "game/shell/ImageButton.h"
#include "game/shell/MainMenuScreen.h"
#include "game/shell/MissionRecord.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
// Checks the mission text files from the parser up to the hunt they start. The first tests feed
// text straight to the parser; the fixtures after them write numbered mission files to disk and
// enter the challenge hub, which reads them on entry. The tests then drive the hub by clicks, keys
// or direct calls and look at its fields, the recorded blits, the debug lines and the shared
// career record. That record belongs to the global hunt session, so it can be reached only after
// the start-up in the fixture. Files the hub should see must exist before the screen is entered.
TEST(MissionRecord, LinesSetTheirFieldsAndDescTakesTheRestOfTheFile)
{
    // The text mixes the forms a line may take: keywords in any case, a comma or a space between
    // the numbers, a carriage return before the line end, and a comment and a blank line that are
    // skipped.
    RecordingDevice log;
    MissionRecord record;
    record.name = "kept";
    record.Parse("/ a comment\n"
                 "\n"
                 "NAME  The Early Bucks\r\n"
                 "Map 3\n"
                 "game 12 3\n"
                 "game 40,2\n"
                 "game 12 1\n"
                 "varmints 5\n"
                 "weather 2\n"
                 "season 0\n"
                 "colour 9\n"
                 "desc ignored on its own line\n"
                 "Take a buck.\nmap 5\n",
                 &log);
    // One space after the keyword is the separator and the second belongs to the name, so the text
    // starts with a space. The carriage return is dropped.
    EXPECT_EQ(record.name, " The Early Bucks");
    EXPECT_EQ(record.map, 3);
    // Game 12 is given twice, first 3 and then 1; the later line wins.
    EXPECT_EQ(record.game[12], 1);
    EXPECT_EQ(record.game[40], 2);
    EXPECT_EQ(record.game[0], 0);
    EXPECT_EQ(record.varmints, 5);
    EXPECT_EQ(record.weather, 2);
    EXPECT_EQ(record.season, 0);
    // The words on the desc line itself are dropped and everything after it is taken verbatim. The
    // "map 5" in there is text, which is why map above is still 3.
    EXPECT_EQ(record.description, "Take a buck.\nmap 5\n");
    // The unknown keyword "colour" is passed over without a warning.
    EXPECT_TRUE(log.debugLines.empty());
}

// Each row parses a single line into a record that already holds other values. The accepted ranges
// are 0 to 7 for map, 0 to 2 for weather and season, and 0 to 125 for the game index, tried at or
// just past their ends.
TEST(MissionRecord, ValuesOutOfRangeKeepTheClearedRecordsWithAWarning)
{
    struct Case
    {
        const char* line;
        int32_t map, weather, season;
        // An empty text means that no warning may be logged.
        const char* warning;
    };
    const Case cases[] = {
        {"map 8\n", 0, 0, 1, "Warning: map value 8 out of range in m1.txt"},
        {"map -1\n", 0, 0, 1, "Warning: map value -1 out of range in m1.txt"},
        {"map 7\n", 7, 0, 1, ""},
        {"weather 3\n", 0, 0, 1, "Warning: weather value 3 out of range in m1.txt"},
        {"weather 1\n", 0, 1, 1, ""},
        {"season 3\n", 0, 0, 1, "Warning: season value 3 out of range in m1.txt"},
        {"season 2\n", 0, 0, 2, ""},
        {"game 126 4\n", 0, 0, 1, "Warning: game value 126 out of range in m1.txt"},
        {"game -1 4\n", 0, 0, 1, "Warning: game value -1 out of range in m1.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        RecordingDevice log;
        MissionRecord record;
        // Old values show that Parse clears the record first: after the refused "map 8" the map is
        // 0, not this 5, and the season is the cleared record's 1.
        record.map = 5;
        record.game[125] = 9;
        record.Parse(c.line, &log, "m1.txt");
        EXPECT_EQ(record.map, c.map);
        EXPECT_EQ(record.weather, c.weather);
        EXPECT_EQ(record.season, c.season);
        EXPECT_EQ(record.game[125], 0);
        // The whole log is compared, so a second warning or a stray line fails the case too.
        EXPECT_EQ(log.debugLines, *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

// Overlong texts are cut without disturbing the lines that follow. A null log is accepted here as
// well.
TEST(MissionRecord, LongTextsAreCutToTheirBounds)
{
    MissionRecord record;
    const std::string longName(300, 'n'), longText(5000, 'd');
    record.Parse("name " + longName + "\nmap 1\ndesc\n" + longText, nullptr);
    // Of the 300 letters 255 are kept. The other 45 do not spill into the next line, as map still
    // reads 1.
    EXPECT_EQ(record.name, std::string(255, 'n'));
    EXPECT_EQ(record.map, 1);
    EXPECT_EQ(record.description, std::string(MissionRecord::kDescriptionMax, 'd'));
    // A line past 1023 characters reads on as a line of its own.
    record.Parse(std::string(1023, ' ') + "map 4\n", nullptr);
    // The 1023 spaces fill one whole line, so "map 4" is read as the start of the next one and
    // takes effect.
    EXPECT_EQ(record.map, 4);
}

// Adds mission files on disk to the shell fixture. The paths are relative, so the files land below
// the current directory.
class Missions : public ShellTest
{
protected:
    void WriteMission(int32_t number, const std::string& text)
    {
        // The folder has to exist first, since an output stream does not create it. The stream is
        // a temporary that closes at the end of its statement, so the file is complete when the
        // helper returns.
        fs::create_directories("GameData/Missions");
        std::ofstream(MissionPath(number)) << text;
    }
};

// The count walks up from mission 1 and ends at the first number without a file, or at fifty.
TEST_F(Missions, CountStopsAtTheFirstGapAndAtFifty)
{
    EXPECT_EQ(ChallengeHubScreen::CountMissions(), 0);
    for (int32_t n = 1; n <= 3; ++n)
        WriteMission(n, "map 1\n");
    // Mission 5 lies behind the gap at 4, so with files 1, 2, 3 and 5 the count is 3.
    WriteMission(5, "map 1\n");
    EXPECT_EQ(ChallengeHubScreen::CountMissions(), 3);
    for (int32_t n = 4; n <= 60; ++n)
        WriteMission(n, "map 1\n");
    EXPECT_EQ(ChallengeHubScreen::CountMissions(), 50);
    MissionRecord record;
    // The limit of fifty belongs to the count, not to Read: m60 loads, while m61, which was not
    // written, returns false.
    EXPECT_FALSE(record.Read("GameData/Missions/m61.txt", nullptr));
    ASSERT_TRUE(record.Read("GameData/Missions/m60.txt", nullptr));
    EXPECT_EQ(record.map, 1);
}
} // namespace

namespace
{
// Starts the whole shell for the hub tests, with the career marked as a challenge career.
class ChallengeHub : public Missions
{
protected:
    void SetUp() override
    {
        Missions::SetUp();
        // If the start fails, GoogleTest skips the test body, so the bodies may use the global
        // screens without checking them.
        ASSERT_TRUE(Start());
        career().challengeCareer = 1;
    }

    static CareerRecord& career() { return gHuntSession->career; }

    void WriteAreaFile(const std::string& text)
    {
        // Area file 1 goes with a mission's map 0: the number in the file name is one more than
        // the map value.
        fs::create_directories("Maps");
        std::ofstream("Maps/area1-app.txt") << text;
    }

    //! The pictures the last frame copied to the back buffer, by name and place.
    std::vector<std::string> Blits()
    {
        // The log is emptied first, so the result holds this one frame and not the blits of
        // earlier ones.
        host.device.log.Clear();
        app.Render();
        return host.device.log.Texts("Blit");
    }
};

// With an empty list there is no selection to start, so StartMission must return with the hub
// still current and the launching flag down.
TEST_F(ChallengeHub, WithoutMissionFilesNothingIsSelectableAndHuntDoesNothing)
{
    app.SetScreen(gChallengeHubScreen);
    EXPECT_TRUE(gChallengeHubScreen->missions.empty());
    EXPECT_EQ(gChallengeHubScreen->selectableCount, 0);
    app.Render();
    EXPECT_EQ(gChallengeHubScreen->scrollUpButton->visible, 0);
    EXPECT_EQ(gChallengeHubScreen->scrollDownButton->visible, 0);
    EXPECT_EQ(gChallengeHubScreen->MissionsCompletedText(career()), "Missions Completed: 0/0");
    gChallengeHubScreen->StartMission(ChallengeHubScreen::kStart);
    EXPECT_EQ(app.currentScreen, gChallengeHubScreen);
    EXPECT_EQ(gChallengeHubScreen->launching, 0);
}

// One mission more than those completed can be selected: 1 of 50 at first, 2 after one success.
// Files 51 to 60 are not listed.
TEST_F(ChallengeHub, SelectableMissionsGrowWithTheCompletedOnesAndFiftyAreListed)
{
    for (int32_t n = 1; n <= 60; ++n)
        WriteMission(n, "name Mission " + std::to_string(n) + "\nmap 1\n");
    app.SetScreen(gChallengeHubScreen);
    EXPECT_EQ(gChallengeHubScreen->missions.size(), 50u);
    EXPECT_EQ(gChallengeHubScreen->missions[49].name, "Mission 50");
    EXPECT_EQ(gChallengeHubScreen->selectableCount, 1);
    EXPECT_EQ(gChallengeHubScreen->MissionsCompletedText(career()), "Missions Completed: 0/50");
    app.Render();
    EXPECT_EQ(gChallengeHubScreen->scrollUpButton->visible, 0);

    career().difficulty = 1;
    career().missionIndex = 0;
    RecordMissionSuccess(career());
    // A success on difficulty 1 is stored as 2, which the hub shows as Medium.
    EXPECT_EQ(career().missionBest[0], 2);
    // Going to another screen and back makes this a fresh entry, after which the new count is
    // checked.
    app.SetScreen(&screen);
    app.SetScreen(gChallengeHubScreen);
    EXPECT_EQ(gChallengeHubScreen->selectableCount, 2);
    EXPECT_EQ(gChallengeHubScreen->CompletedText(career()), "(Completed on Medium Difficulty)");
    EXPECT_EQ(gChallengeHubScreen->MissionsCompletedText(career()), "Missions Completed: 1/50");
    app.Render();
    EXPECT_EQ(gChallengeHubScreen->scrollDownButton->visible, 1);
    // Scrolling wraps within the selectable missions.
    for (int32_t expected : {1, 0, 1})
    {
        // The point two pixels inside the button's corner hits it wherever the layout puts it.
        // From mission 0 of two the clicks give 1, then 0 by wrapping, then 1.
        app.OnMouseDown(0, gChallengeHubScreen->scrollDownButton->x + 2, gChallengeHubScreen->scrollDownButton->y + 2);
        app.OnMouseUp(0, gChallengeHubScreen->scrollDownButton->x + 2, gChallengeHubScreen->scrollDownButton->y + 2);
        EXPECT_EQ(gChallengeHubScreen->selectedMission, expected);
    }
    // Missions past those the record keeps a result for show none.
    gChallengeHubScreen->selectedMission = 30;
    EXPECT_EQ(gChallengeHubScreen->CompletedText(career()), "");
}

// The shown text joins two sources: the mission's level (0 "No", 1 "Light", 2 "Heavy") and the
// kind of weather the area file gives for the mission's season. Season 0 matches the Autumn lines,
// 1 the Early ones and 2 the Late ones.
TEST_F(ChallengeHub, StartWeatherNamesTheLevelAndTheAreasKindForTheSeason)
{
    struct Case
    {
        const char* mission;
        const char* area;
        const char* shown;
    };
    // In the first row the Scouting line does not count for season 1, so level 2 with Early Snow
    // gives "Heavy Snow". In the second row both lines are Early and the later one, Rain, decides.
    // NoWeather or a missing area file gives "None".
    const Case cases[] = {
        {"map 0\nseason 1\nweather 2\n", "Weather Scouting Rain 10 50\nWeather Early Snow 10 60\n",
         "Start Weather: Heavy Snow"},
        {"map 0\nseason 1\nweather 1\n", "Weather Early Snow 10 60\nWeather Early Rain 5 30\n",
         "Start Weather: Light Rain"},
        {"map 0\nseason 1\nweather 0\n", "Weather Early Rain 5 30\n", "Start Weather: No Rain"},
        {"map 0\nseason 0\nweather 2\n", "Weather Autumn Snow 5 30\n", "Start Weather: Heavy Snow"},
        {"map 0\nseason 2\nweather 2\n", "Weather Late NoWeather\n", "Start Weather: None"},
        {"map 0\nseason 1\nweather 2\n", nullptr, "Start Weather: None"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mission);
        WriteMission(1, c.mission);
        // Takes away the previous row's file, so the row without an area text really finds none.
        // Removing a file that does not exist is no error.
        fs::remove("Maps/area1-app.txt");
        if (c.area != nullptr)
            WriteAreaFile(c.area);
        host.device.debugLines.clear();
        app.SetScreen(gChallengeHubScreen);
        EXPECT_EQ(gChallengeHubScreen->StartWeatherText(), c.shown);
        std::vector<std::string> weatherWarnings;
        // Other debug lines may be logged on entry, so only those of this screen's prefix are
        // compared.
        std::copy_if(host.device.debugLines.begin(), host.device.debugLines.end(), std::back_inserter(weatherWarnings),
                     [](const std::string& line) { return line.starts_with("Pick Mission"); });
        const std::vector<std::string> expected =
            c.area != nullptr
                ? std::vector<std::string>{}
                : std::vector<std::string>{"Pick Mission Warning: No weather definition file Maps/area1-app.txt"};
        EXPECT_EQ(weatherWarnings, expected);
        // Leaves the hub so that the next row enters it anew and reads the rewritten files.
        app.SetScreen(&screen);
    }
}

// Mission 1 has no picture and falls back to the one of its map, 3.tga; mission 2 has its own
// M2.tga. Both are drawn at the same place.
TEST_F(ChallengeHub, AMissionWithoutAPictureShowsItsAreasMap)
{
    WriteMission(1, "map 3\n");
    WriteMission(2, "map 5\n");
    // The file is there for the hub's look; the device reads it as a picture.
    fs::create_directories("GameData/Missions/MissionPics");
    std::ofstream("GameData/Missions/MissionPics/M2.tga") << "x";
    host.device.files["GameData/Missions/MissionPics/M2.tga"] = PictureFile{200, 140, kFormatARGB32, true};
    // One completed mission makes the second one selectable.
    career().missionsCompleted = 1;
    app.SetScreen(gChallengeHubScreen);
    std::vector<std::string> blits = Blits();
    EXPECT_NE(std::find(blits.begin(), blits.end(), "GameData/Menus/Hubs/Mappics/3.tga.Blit(141, 100, backbuffer)"),
              blits.end());
    gChallengeHubScreen->selectedMission = 1;
    // Setting the index alone is not enough; SelectMission carries the choice over to the area
    // number and the picture.
    gChallengeHubScreen->SelectMission();
    EXPECT_EQ(gChallengeHubScreen->areaNumber, 5);
    blits = Blits();
    EXPECT_NE(std::find(blits.begin(), blits.end(), "GameData/Missions/MissionPics/M2.tga.Blit(141, 100, backbuffer)"),
              blits.end());
}

// The button is a toggle that acts on the press, since no release is sent. The first press puts on
// the kit for the area of map 4, the second takes everything off again.
TEST_F(ChallengeHub, AutoEquipFillsTheAreasKit)
{
    WriteMission(1, "map 4\n");
    app.SetScreen(gChallengeHubScreen);
    // A scope left from before must not survive the new kit, so scopes[5] is expected to be 0
    // below.
    career().scopes[5] = 7;
    app.OnMouseDown(0, gChallengeHubScreen->autoEquipButton->x + 2, gChallengeHubScreen->autoEquipButton->y + 2);
    EXPECT_EQ(career().autoEquip, 1);
    EXPECT_EQ(career().outfit, 9);
    const int32_t pack[CareerRecord::kPackSlots] = {62, 13, 2, 11, 27, 4, 21, 16, 14, 72, 70, 25};
    // The order counts as well as the ids, because each item has its own pack slot.
    EXPECT_TRUE(std::equal(std::begin(pack), std::end(pack), career().packItems));
    EXPECT_EQ(career().ammoItems[0], 63);
    EXPECT_EQ(career().ammoItems[1], 33);
    EXPECT_EQ(career().scopes[14], 2);
    EXPECT_EQ(career().scopes[2], 1);
    EXPECT_EQ(career().scopes[5], 0);
    app.OnMouseDown(0, gChallengeHubScreen->autoEquipButton->x + 2, gChallengeHubScreen->autoEquipButton->y + 2);
    EXPECT_EQ(career().autoEquip, 0);
    // Switched off, the outfit is 6 and the pack and ammunition slots hold -1, the mark of an
    // empty slot.
    EXPECT_EQ(career().outfit, 6);
    EXPECT_EQ(career().packItems[0], -1);
    EXPECT_EQ(career().ammoItems[1], -1);
    EXPECT_EQ(career().scopes[14], 0);
}

// Entry has already read the file into the list, but the start reads it again, and that second
// read is the one that fails here.
TEST_F(ChallengeHub, AMissionFileThatVanishedBeforeTheStartEndsTheRunWithItsText)
{
    WriteMission(1, "map 0\n");
    app.SetScreen(gChallengeHubScreen);
    fs::remove(MissionPath(1));
    try
    {
        gChallengeHubScreen->StartMission(ChallengeHubScreen::kStart);
        // Reached only if nothing was thrown; without it a start that returned normally would pass
        // the handler's check unnoticed.
        ADD_FAILURE() << "no error";
    }
    catch (const TeskError& error)
    {
        EXPECT_STREQ(error.what(), "Can't load mission file");
    }
    EXPECT_EQ(host.device.debugLines.back(), "Can't load mission file");
    // The flag must be down again even though the start was left by an exception.
    EXPECT_EQ(gChallengeHubScreen->launching, 0);
}

// The return screen serves for one visit. Leaving clears it, so the second Escape falls back to
// the main menu.
TEST_F(ChallengeHub, EscapeGoesBackToTheReturnScreenOnce)
{
    app.SetScreen(gChallengeHubScreen);
    gChallengeHubScreen->returnScreen = &screen;
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, &screen);
    app.SetScreen(gChallengeHubScreen);
    app.OnKeyDown(kKeyEscape);
    EXPECT_EQ(app.currentScreen, gMainMenuScreen);
}
} // namespace

namespace
{
// The area file read on entry names the area the mission takes along; the area itself is not
// there, so the start ends the program with the load's text rather than hunting nothing.
TEST_F(ChallengeHub, StartingAMissionSetsTheCareerAndAFailedAreaLoadShowsItsTextAndEnds)
{
    WriteMission(1, "name First\nmap 2\nseason 2\nweather 2\ngame 12 3\nvarmints 4\n");
    fs::create_directories("Maps");
    std::ofstream("Maps/area3-gt.txt") << "areaname\tHigh Peaks\ntag\t7\t0\t0\t1\t50\t1\t60\n";
    career().cash = 100;
    career().missionResult = -1;
    career().trophyCount = 5;
    career().penaltyPoints = 3;
    career().rivalKills[7] = 2;
    app.SetScreen(gChallengeHubScreen);
    // The first number of the tag line is the species, and the offer is already in the table after
    // entry, before any start.
    EXPECT_EQ(AreaTagOffers[2][0].species, 7);
    host.device.debugLines.clear();
    gChallengeHubScreen->StartMission(ChallengeHubScreen::kStart);
    const CareerRecord& c = career();
    EXPECT_STREQ(c.areaName, "High Peaks");
    // The area name table outlives this test, so its entry is set again before other tests read
    // it.
    std::strcpy(AreaNames[2], "Grand Teton");
    EXPECT_EQ(c.mode, 2);
    EXPECT_EQ(c.hubStarted, 2);
    // The area's start cash less what the hunter carries, at the item list's prices.
    int32_t carried = TestItemPrice(c.outfit);
    // An id below 0 is an empty slot and costs nothing.
    for (int32_t id : c.ammoItems)
        carried += id >= 0 ? TestItemPrice(id) : 0;
    for (int32_t id : c.packItems)
        carried += id >= 0 ? TestItemPrice(id) : 0;
    // Makes sure that the sum below really deducts something.
    EXPECT_GT(carried, 0);
    EXPECT_EQ(c.cash, 100 + 2925 - carried);
    EXPECT_EQ(c.season, 2);
    EXPECT_STREQ(c.mapPath, "Maps/area3-gt.mpb");
    EXPECT_EQ(c.area, 2);
    EXPECT_EQ(c.weatherStart, 1);
    EXPECT_EQ(c.missionIndex, 0);
    // The old result -1 is wiped along with the trophies, penalty points and rival kills set
    // above, so nothing of an earlier hunt leaks into this one.
    EXPECT_EQ(c.missionResult, 0);
    EXPECT_EQ(c.missionGame[12], 3);
    EXPECT_EQ(c.missionVarmints, 4);
    EXPECT_EQ(c.trophyCount, 0);
    EXPECT_EQ(c.penaltyPoints, 0);
    EXPECT_EQ(c.rivalKills[7], 0);
    int32_t mark = 0;
    // Copies the first bytes of the entry into an integer, so the check does not depend on the
    // entry's own type.
    std::memcpy(&mark, c.areaMapMarks[31], sizeof mark);
    EXPECT_EQ(mark, -1);

    EXPECT_EQ(gChallengeHubScreen->launching, 0);
    // After the failed load no screen is current and the program is no longer running, and the
    // same text is both in the error box and last in the log.
    EXPECT_EQ(app.currentScreen, nullptr);
    EXPECT_EQ(app.running, 0);
    EXPECT_EQ(host.errorBoxes, (std::vector<std::string>{"Can't open Maps/area3-gt.mpb"}));
    EXPECT_EQ(host.device.debugLines.back(), "Can't open Maps/area3-gt.mpb");
    EXPECT_EQ(gHuntSession->precipitationEnd, 0) << "no weather for a hunt that is not there";
}
} // namespace

namespace
{
TEST_F(ChallengeHub, TheGuideBlinksForFourSecondsWhenAsked)
{
    WriteMission(1, "map 0\n");
    host.device.frameTime = 150;
    std::vector<int> hovers;
    // Renders the given number of frames and notes the button's forced hover after each one. The
    // list is emptied per call, so each expectation stands alone.
    auto frames = [&](int count)
    {
        hovers.clear();
        for (int i = 0; i < count; ++i)
        {
            app.Render();
            hovers.push_back(gChallengeHubScreen->huntGuideButton->forcedHover);
        }
    };
    app.SetScreen(gChallengeHubScreen);
    frames(3);
    EXPECT_EQ(hovers, (std::vector<int>{0, 0, 0}));
    app.SetScreen(&screen);
    // The request is made while another screen is current and is picked up by the next entry.
    gChallengeHubScreen->guideBlinkRequest = 1;
    app.SetScreen(gChallengeHubScreen);
    // On for 400 ms, off for 400 ms, in frames of 150 ms, until 4000 ms have passed.
    frames(28);
    // A phase ends at the first frame past 400 ms, so it takes three frames, or 450 ms. Eight
    // phases fill 24 frames; the ninth is cut after two, because frame 27 stands at 27 x 150 =
    // 4050 ms.
    EXPECT_EQ(hovers, (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0}));
    // The request is used up by leaving.
    app.SetScreen(&screen);
    EXPECT_EQ(gChallengeHubScreen->guideBlinkRequest, 0);
}
} // namespace
