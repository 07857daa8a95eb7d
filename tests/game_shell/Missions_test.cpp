// The mission files and the challenge hub on the recording device.
#include "ShellFixture.h"

#include "game/shell/ChallengeHubScreen.h"
#include "game/shell/MissionRecord.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
TEST(MissionRecord, LinesSetTheirFieldsAndDescTakesTheRestOfTheFile)
{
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
    EXPECT_EQ(record.name, " The Early Bucks");
    EXPECT_EQ(record.map, 3);
    EXPECT_EQ(record.game[12], 1);
    EXPECT_EQ(record.game[40], 2);
    EXPECT_EQ(record.game[0], 0);
    EXPECT_EQ(record.varmints, 5);
    EXPECT_EQ(record.weather, 2);
    EXPECT_EQ(record.season, 0);
    EXPECT_EQ(record.description, "Take a buck.\nmap 5\n");
    EXPECT_TRUE(log.debugLines.empty());
}

TEST(MissionRecord, ValuesOutOfRangeKeepTheClearedRecordsWithAWarning)
{
    struct Case
    {
        const char* line;
        int32_t map, weather, season;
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
        record.map = 5;
        record.game[125] = 9;
        record.Parse(c.line, &log, "m1.txt");
        EXPECT_EQ(record.map, c.map);
        EXPECT_EQ(record.weather, c.weather);
        EXPECT_EQ(record.season, c.season);
        EXPECT_EQ(record.game[125], 0);
        EXPECT_EQ(log.debugLines, *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

TEST(MissionRecord, LongTextsAreCutToTheirBounds)
{
    MissionRecord record;
    const std::string longName(300, 'n'), longText(5000, 'd');
    record.Parse("name " + longName + "\nmap 1\ndesc\n" + longText, nullptr);
    EXPECT_EQ(record.name, std::string(255, 'n'));
    EXPECT_EQ(record.map, 1);
    EXPECT_EQ(record.description, std::string(MissionRecord::kDescriptionMax, 'd'));
    // A line past 1023 characters reads on as a line of its own.
    record.Parse(std::string(1023, ' ') + "map 4\n", nullptr);
    EXPECT_EQ(record.map, 4);
}

class Missions : public ShellTest
{
protected:
    void WriteMission(int32_t number, const std::string& text)
    {
        fs::create_directories("GameData/Missions");
        std::ofstream(MissionPath(number)) << text;
    }
};

TEST_F(Missions, CountStopsAtTheFirstGapAndAtFifty)
{
    EXPECT_EQ(ChallengeHubScreen::CountMissions(), 0);
    for (int32_t n = 1; n <= 3; ++n)
        WriteMission(n, "map 1\n");
    WriteMission(5, "map 1\n");
    EXPECT_EQ(ChallengeHubScreen::CountMissions(), 3);
    for (int32_t n = 4; n <= 60; ++n)
        WriteMission(n, "map 1\n");
    EXPECT_EQ(ChallengeHubScreen::CountMissions(), 50);
    MissionRecord record;
    EXPECT_FALSE(record.Read("GameData/Missions/m61.txt", nullptr));
    ASSERT_TRUE(record.Read("GameData/Missions/m60.txt", nullptr));
    EXPECT_EQ(record.map, 1);
}
} // namespace
