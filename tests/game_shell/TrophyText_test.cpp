// The statistics' texts: the hit percentage and a trophy's breakdown.
#include "game/hunt/CareerRecord.h"
#include "game/shell/TrophyText.h"

#include <gtest/gtest.h>

// Checks the two text builders against exact strings. Percentages round to the nearest whole, so 3
// of 8 (37.5) gives 38% and 1 of 3 gives 33%, and no shots gives 0% instead of a division by zero.
TEST(TrophyText, HitPercentageIsAWholePercentAndZeroWithoutShots)
{
    struct Case
    {
        int32_t shots, hits;
        const char* text;
    } cases[] = {{0, 0, "0%"}, {8, 3, "38%"}, {3, 1, "33%"}, {4, 4, "100%"}, {7, 0, "0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(HitPercentageText(c.shots, c.hits), c.text) << c.hits << "/" << c.shots;
}

TEST(TrophyText, PointsShowAfterTheWeightOnlyForSpeciesThatHaveThem)
{
    TrophyRecord trophy{3, 900, 212, 8, 100, 151, 40, 10, 50, 443};
    EXPECT_EQ(TrophyText(trophy, "Whitetail Deer"),
              "Whitetail Deer\n212 lbs (8 point)\nDistance: 50 yards\n100 Clean kill bonus\n40 Weather bonus\n"
              "50 Difficulty Penalty\n10 Overpower penalty\n443 Total Score");
    // Zero points still print as "(0 point)"; the 21 characters compared end just after that
    // bracket.
    trophy.points = 0;
    EXPECT_EQ(TrophyText(trophy, "Doe").substr(0, 21), "Doe\n212 lbs (0 point)");
    // -1 marks a species without points and drops the bracket.
    trophy.points = -1;
    EXPECT_EQ(TrophyText(trophy, "Black Bear"),
              "Black Bear\n212 lbs\nDistance: 50 yards\n100 Clean kill bonus\n40 Weather bonus\n"
              "50 Difficulty Penalty\n10 Overpower penalty\n443 Total Score");
}
