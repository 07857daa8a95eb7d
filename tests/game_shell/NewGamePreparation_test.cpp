// The hunter's record as a new quick hunt or campaign starts.
#include "core/Random.h"
#include "game/hunt/CareerRecord.h"
#include "game/shell/NewGamePreparation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
//! A record left by an earlier game: every field the preparation may touch holds 5.
CareerRecord Played(int32_t difficulty)
{
    CareerRecord r;
    std::strcpy(r.hunterName, "Old Name");
    // The difficulty is the caller's choice, as the start cash depends on it.
    r.difficulty = difficulty;
    r.rivalLevel = r.trophyValueTotal = r.cash = r.challengeCareer = r.outfit = 5;
    r.missionVarmints = r.penaltyPoints = r.season = 5;
    r.reserved1[0] = r.reserved1[1] = 5;
    r.autoEquip = r.firstHunt = r.areaCompleted = 5;
    std::fill(std::begin(r.packItems), std::end(r.packItems), 5);
    std::fill(std::begin(r.ammoItems), std::end(r.ammoItems), 5);
    std::fill(std::begin(r.missionGame), std::end(r.missionGame), 5);
    std::fill(std::begin(r.bestScores), std::end(r.bestScores), 5);
    std::fill(std::begin(r.huntPenaltyCounts), std::end(r.huntPenaltyCounts), 5);
    // These arrays all have one entry per gun, so one loop fills them.
    for (int32_t* guns : {r.windage, r.elevation, r.hiddenYawError, r.hiddenPitchError, r.sighted, r.scopes})
        std::fill(guns, guns + CareerRecord::kGuns, 5);
    // The control field: preparing a game must leave it at 5.
    r.shotsFired = 5;
    return r;
}

// An empty range counts as true.
bool All(const int32_t* values, int count, int32_t value)
{
    return std::all_of(values, values + count, [&](int32_t v) { return v == value; });
}

// One table covers the three kinds of start. Fields are checked in groups: those set for every
// game, those reset unless a campaign is continued, those that belong to campaigns, and those left
// alone.
TEST(NewGamePreparation, QuickFreshAndContinuedCampaignSetTheirFields)
{
    struct Case
    {
        const char* game;
        bool campaign, fresh;
        int32_t difficulty;
        // Expected: -1 for "left at 5".
        int32_t firstHunt, cash, bestScores, areaCompleted;
        // False only for the continued campaign, which keeps its equipment, penalties and gun
        // settings.
        bool reset;
    } cases[] = {
        {"quick", false, false, 2, 1, 0, 5, 5, true},
        {"quick on easy", false, true, 0, 1, 1500, 5, 5, true},
        {"fresh campaign", true, true, 1, 1, 750, 0, 0, true},
        {"continued campaign", true, false, 1, 5, 5, 5, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.game);
        CareerRecord r = Played(c.difficulty);
        // The last argument switches auto sight on, so a reset gives every gun zero errors and
        // marks it sighted.
        PrepareNewGame(r, c.campaign, c.fresh, "Bob", true);
        // Every game.
        EXPECT_STREQ(r.hunterName, "Bob");
        EXPECT_EQ(r.rivalLevel, 0);
        EXPECT_EQ(r.trophyValueTotal, 0);
        EXPECT_EQ(r.challengeCareer, 0);
        EXPECT_EQ(r.missionVarmints, 0);
        EXPECT_EQ(r.reserved1[0], 0);
        EXPECT_EQ(r.reserved1[1], 0);
        EXPECT_EQ(r.autoEquip, 0);
        EXPECT_EQ(r.season, 1);
        // Quick hunts and fresh campaigns.
        EXPECT_EQ(r.firstHunt, c.firstHunt);
        // 1500 on difficulty 0, 750 on 1 and 0 on 2 where the game is reset; a continued campaign
        // keeps its 5.
        EXPECT_EQ(r.cash, c.cash);
        const int32_t cleared = c.reset ? 0 : 5;
        EXPECT_TRUE(All(r.missionGame, CareerRecord::kSpecies, cleared));
        EXPECT_EQ(r.penaltyPoints, cleared);
        EXPECT_TRUE(All(r.huntPenaltyCounts, CareerRecord::kPenaltyKinds, cleared));
        // Empty slots are marked -1, because 0 is the id of an item.
        EXPECT_TRUE(All(r.packItems, CareerRecord::kPackSlots, c.reset ? -1 : 5));
        EXPECT_EQ(r.outfit, c.reset ? 6 : 5);
        EXPECT_TRUE(All(r.ammoItems, 2, c.reset ? -1 : 5));
        for (const int32_t* guns : {r.windage, r.elevation, r.scopes, r.hiddenYawError, r.hiddenPitchError})
            EXPECT_TRUE(All(guns, CareerRecord::kGuns, cleared));
        EXPECT_TRUE(All(r.sighted, CareerRecord::kGuns, c.reset ? 1 : 5));
        // Campaigns.
        EXPECT_TRUE(All(r.bestScores, CareerRecord::kSpecies, c.bestScores));
        // Both kinds of campaign clear this, also the continued one.
        EXPECT_EQ(r.areaCompleted, c.areaCompleted);
        // Nothing else.
        EXPECT_EQ(r.shotsFired, 5);
        EXPECT_EQ(r.difficulty, c.difficulty);
    }
}

// Difficulties 0 and 1 bring money; every other value tried, including the out-of-range -1, gives
// 0.
TEST(NewGamePreparation, StartCashByDifficulty)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 1500}, {1, 750}, {2, 0}, {3, 0}, {-1, 0}};
    for (const auto& [difficulty, cash] : cases)
        EXPECT_EQ(StartCash(difficulty), cash) << difficulty;
}

// A second generator with the same seed replays the draws, so the test pins their order as well as
// their range: yaw then pitch, gun by gun, with no other draw before them.
TEST(NewGamePreparation, WithoutAutoSightEachGunDrawsItsErrorsHorizontalFirstWithinTen)
{
    SeedRand(1234);
    Random same(1234);
    CareerRecord r = Played(1);
    PrepareNewGame(r, false, false, "Bob", false);
    bool wide = false;
    for (int gun = 0; gun < CareerRecord::kGuns; ++gun)
    {
        // The remainder is 0 to 20, so the error is -10 to 10; a draw of 47 leaves 5 and gives -5.
        EXPECT_EQ(r.hiddenYawError[gun], same.Next() % 21 - 10) << gun;
        EXPECT_EQ(r.hiddenPitchError[gun], same.Next() % 21 - 10) << gun;
        EXPECT_GE(r.hiddenYawError[gun], -10);
        EXPECT_LE(r.hiddenYawError[gun], 10);
        EXPECT_GE(r.hiddenPitchError[gun], -10);
        EXPECT_LE(r.hiddenPitchError[gun], 10);
        EXPECT_EQ(r.sighted[gun], 0);
        // One yaw error other than 0 is enough to show that the errors were really drawn.
        wide = wide || r.hiddenYawError[gun] != 0;
    }
    EXPECT_TRUE(wide) << "errors are drawn, not left at 0";
}
} // namespace
