// The start straight into an area that the environment gives.
#include "game/shell/TestStart.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using Environment = std::map<std::string, std::string>;

// Gives ReadTestStart a map of names and values in place of the process's environment and checks
// the three outcomes: a filled start, no start, or a refusal with its reason in why. Both tests go
// through this helper, whose lookup answers null for a name the map lacks, so unset and empty stay
// different inputs. The first test covers accepted values and defaults, the second a missing map
// and one bad value at a time.
std::optional<TestStart> Read(const Environment& environment, std::string& why)
{
    return ReadTestStart(
        [&](const char* name) -> const char*
        {
            // The pointer handed back points into the map's own string, so it holds for the whole
            // call.
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        },
        why);
}

TEST(TestStartTest, TheEnvironmentNamesTheMapAndTheCareersStart)
{
    std::string why;
    const auto start = Read({{"HUNTPLAY_START_MAP", "Maps/area3-gt.mpb"},
                             {"HUNTPLAY_START_AREA", "2"},
                             {"HUNTPLAY_START_DIFFICULTY", "1"},
                             {"HUNTPLAY_START_RIVAL", "7"},
                             {"HUNTPLAY_START_SEED", "4294967295"},
                             {"HUNTPLAY_START_PACK", "27, 14,-1 46"},
                             {"HUNTPLAY_START_AMMO", "4"},
                             {"HUNTPLAY_START_SCOPES", "0,2"},
                             {"HUNTPLAY_START_OUTFITTER", "1"},
                             {"HUNTPLAY_START_CASH", "5000"},
                             {"HUNTPLAY_START_TALK", "ExpertHunter"}},
                            why);
    ASSERT_TRUE(start.has_value()) << why;
    EXPECT_EQ(start->map, "Maps/area3-gt.mpb");
    EXPECT_EQ(start->area, 2);
    EXPECT_EQ(start->difficulty, 1);
    EXPECT_EQ(start->rivalLevel, 7);
    ASSERT_TRUE(start->seed.has_value());
    // The largest 32-bit unsigned value; one more, 4294967296, is refused in the test below.
    EXPECT_EQ(*start->seed, 4294967295u);
    EXPECT_EQ(start->packIds, "27, 14,-1 46");
    EXPECT_EQ(start->ammoIds, "4");
    EXPECT_EQ(start->scopes, "0,2");
    EXPECT_EQ(start->openOutfitter, 1);
    EXPECT_EQ(start->cash, 5000);
    EXPECT_EQ(start->talk, "ExpertHunter");

    // With the rest unset, seed and cash stay empty rather than 0, so an unset value can be told
    // from a given 0.
    const auto plain = Read({{"HUNTPLAY_START_MAP", "EdData/area.mpb"}, {"HUNTPLAY_START_AREA", "-4"}}, why);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->area, -4);
    EXPECT_EQ(plain->difficulty, 0);
    EXPECT_EQ(plain->rivalLevel, 0);
    EXPECT_FALSE(plain->seed.has_value());
    EXPECT_EQ(plain->packIds, "");
    EXPECT_EQ(plain->ammoIds, "");
    EXPECT_EQ(plain->scopes, "");
    EXPECT_EQ(plain->openOutfitter, 0);
    EXPECT_FALSE(plain->cash.has_value());
    EXPECT_EQ(plain->talk, "");
}

TEST(TestStartTest, NoMapIsNoStartAndAValueOutsideItsRangeIsRefused)
{
    std::string why;
    EXPECT_FALSE(Read({{"HUNTPLAY_START_AREA", "2"}}, why).has_value());
    EXPECT_FALSE(Read({{"HUNTPLAY_START_MAP", ""}}, why).has_value());
    // Without a map, or with an empty one, there is no start but also no complaint.
    EXPECT_EQ(why, "");
    // Values sit just past a limit (8 and -5 for -4 to 7) or are malformed. An empty rival level
    // is an error although an empty map is not, and talk is matched with its capitals.
    const struct
    {
        const char* name;
        const char* value;
        const char* why;
    } refused[] = {
        {"HUNTPLAY_START_AREA", "8", "HUNTPLAY_START_AREA is not a number from -4 to 7"},
        {"HUNTPLAY_START_AREA", "-5", "HUNTPLAY_START_AREA is not a number from -4 to 7"},
        {"HUNTPLAY_START_AREA", "2x", "HUNTPLAY_START_AREA is not a number from -4 to 7"},
        {"HUNTPLAY_START_DIFFICULTY", "3", "HUNTPLAY_START_DIFFICULTY is not a number from 0 to 2"},
        {"HUNTPLAY_START_RIVAL", "", "HUNTPLAY_START_RIVAL is not a number from 0 to 7"},
        {"HUNTPLAY_START_SEED", "4294967296", "HUNTPLAY_START_SEED is not a number from 0 to 4294967295"},
        {"HUNTPLAY_START_SEED", "-1", "HUNTPLAY_START_SEED is not a number from 0 to 4294967295"},
        {"HUNTPLAY_START_OUTFITTER", "2", "HUNTPLAY_START_OUTFITTER is not a number from 0 to 1"},
        {"HUNTPLAY_START_CASH", "-5", "HUNTPLAY_START_CASH is not a number from 0 to 10000000"},
        {"HUNTPLAY_START_PACK", "1,2,3,4,5,6,7,8,9,10,11,12,13",
         "Bad test start pack item ids \"1,2,3,4,5,6,7,8,9,10,11,12,13\""},
        {"HUNTPLAY_START_AMMO", "1,2,3", "Bad test start ammunition ids \"1,2,3\""},
        {"HUNTPLAY_START_SCOPES", "3", "Bad test start scope entries \"3\""},
        {"HUNTPLAY_START_TALK", "warden", "HUNTPLAY_START_TALK is not Warden or ExpertHunter"},
    };
    for (const auto& c : refused)
    {
        // Neighbouring rows can expect the same text, as areas 8 and -5 do, so a message left from
        // the row before could hide a refusal that gave none.
        why.clear();
        EXPECT_FALSE(Read({{"HUNTPLAY_START_MAP", "Maps/area1-app.mpb"}, {c.name, c.value}}, why).has_value())
            << c.value;
        EXPECT_EQ(why, c.why);
    }
}
} // namespace
