// The hunt's lines of an area's definition file: weather by season, tag offers and the
// scenery animals allowed.
#include "game/hunt/AreaDefinition.h"
#include "game/hunt/CareerRecord.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Words = std::vector<std::string>;

TEST(AreaDefinitionTest, TheDefinitionFileStandsBesideTheAreaFile)
{
    // The cases pin three rules. A closing .mpb in either case is swapped for .txt, a name without
    // one has .txt added, and a dot in a folder's name, as in my.maps, is not taken for the start
    // of an extension.
    const struct
    {
        const char* area;
        const char* definition;
    } cases[] = {{"Maps/area1-app.mpb", "Maps/area1-app.txt"},
                 {"Maps\\area2-dsw.MPB", "Maps\\area2-dsw.txt"},
                 {"../my.maps/custom", "../my.maps/custom.txt"},
                 {"area", "area.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(AreaDefinitionPath(c.area), c.definition) << c.area;
}

TEST(AreaDefinitionTest, WeatherLinesSetTheSeasonOfTheirWord)
{
    // Words match without regard to case. Winter is no season of its own and fills season 0, just
    // as Scouting does. NoWeather and an unknown kind such as Hail give {0, 0, 0}, dropping the
    // numbers on the line, while absent numbers after a known kind read as 0.
    const struct
    {
        Words words;
        int season;
        ClimateSetting expected;
    } cases[] = {
        {{"Weather", "Scouting", "Rain", "20", "40"}, 0, {1, 20, 40}},
        {{"Weather", "Early", "Snow", "0", "80"}, 1, {2, 0, 80}},
        {{"WEATHER", "Late", "NoWeather", "50", "50"}, 2, {0, 0, 0}},
        {{"Weather", "Winter", "Rain", "5", "7"}, 0, {1, 5, 7}},
        {{"Weather", "Early", "Hail", "5", "7"}, 1, {0, 0, 0}},
        {{"Weather", "Late", "Rain"}, 2, {1, 0, 0}},
        {{"Weather"}, 0, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        // The nines stand for "not written": the loop then shows that a line changes the season it
        // names and leaves the other two as they were.
        ClimateSetting climate[kClimateSeasons] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        ASSERT_TRUE(ReadWeatherLine(c.words, climate));
        for (int season = 0; season < kClimateSeasons; ++season)
        {
            const ClimateSetting expected = season == c.season ? c.expected : ClimateSetting{9, 9, 9};
            EXPECT_EQ(climate[season].kind, expected.kind) << c.words[0] << " " << season;
            EXPECT_EQ(climate[season].chanceBase, expected.chanceBase) << season;
            EXPECT_EQ(climate[season].maxStrength, expected.maxStrength) << season;
        }
    }
    ClimateSetting climate[kClimateSeasons];
    EXPECT_FALSE(ReadWeatherLine({"tag", "1"}, climate));
}

TEST(AreaDefinitionTest, TagLinesOfferTagsAtTheirPricesAndBadOnesChangeNothing)
{
    RecordingDevice log;
    auto career = std::make_unique<CareerRecord>();
    // The line offers 2 for season 1, so ending at 2 rather than -1 shows that the count is set
    // and not added to.
    career->tagsOffered[1][125] = -3;
    ASSERT_TRUE(ReadTagLine({"tag", "125", "1", "10", "2", "20", "3", "30"}, *career, &log));
    for (int season = 0; season < 3; ++season)
    {
        EXPECT_EQ(career->tagsOffered[season][125], season + 1);
        EXPECT_EQ(career->tagPrices[season][125], 10 * (season + 1));
    }
    // Index 125 was accepted above, so 126 is the first one past the end. The last line has seven
    // words where eight are needed, its final price being absent.
    const Words rejected[] = {{"tag", "126", "1", "1", "1", "1", "1", "1"},
                              {"tag", "-1", "1", "1", "1", "1", "1", "1"},
                              {"Tag", "5", "1", "1", "1", "1", "1"}};
    const auto before = std::make_unique<CareerRecord>(*career);
    // A refused line still answers true: it was a tag line and is used up, which differs from the
    // false that the bugs line gets below.
    for (const Words& words : rejected)
        EXPECT_TRUE(ReadTagLine(words, *career, &log)) << words[1];
    // Comparing the whole record also catches a price or count stored for one season before the
    // line was refused.
    EXPECT_EQ(std::memcmp(before.get(), career.get(), sizeof(CareerRecord)), 0);
    EXPECT_EQ(log.debugLines,
              (std::vector<std::string>{"Warning: Bad tag line for species 126", "Warning: Bad tag line for species -1",
                                        "Warning: Bad tag line for species 5"}));
    EXPECT_FALSE(ReadTagLine({"bugs", "Y"}, *career, &log));
}

TEST(AreaDefinitionTest, AmbientLinesAllowWithYAndForbidWithLowerN)
{
    RecordingDevice log;
    // The starting flags are chosen to show a change: indices 3 and 4 go from 0 to 1 and index 5
    // from 1 to 0, matching the three log lines. The capital N, the hare, raccoon and squirrel
    // lines and the bare "bugs" log nothing.
    uint8_t allowed[kAmbientKinds] = {1, 1, 1, 0, 0, 1, 1};
    const Words lines[] = {{"bugs", "Y"}, {"BFlies", "yes"}, {"birds", "n"},    {"dfly", "N"},
                           {"hare", "Y"}, {"raccoon", "y"},  {"squirrel", "Y"}, {"bugs"}};
    for (const Words& words : lines)
        ReadAmbientLine(words, allowed, &log);
    const uint8_t expected[kAmbientKinds] = {1, 1, 1, 1, 1, 0, 1};
    for (int kind = 0; kind < kAmbientKinds; ++kind)
        EXPECT_EQ(allowed[kind], expected[kind]) << kind;
    EXPECT_EQ(log.debugLines, (std::vector<std::string>{"Ambient animal: bugs OK", "Ambient animal: BFlies OK",
                                                        "Ambient animal: birds NOT OK"}));
}
} // namespace
