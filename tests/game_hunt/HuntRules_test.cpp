// The warden's rules on the recording device: fines, points and hints per offence, the
// shooting hours, the end of a hunt by the rules, kills, claims and tags.
#include "../game_shell/ShellFixture.h"
#include "core/Random.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"

#include <cstring>
#include <memory>

namespace
{
//! The session with the hints it asks for and its pointer-mode switches recorded.
class RulesHunt : public HuntSession
{
public:
    std::vector<int32_t> hints;
    int32_t pointerModes = 0;
    using HuntSession::BuyTags;
    using HuntSession::CheckHuntStop;
    using HuntSession::ClaimTrophy;
    using HuntSession::PenalizeUnclaimed;

protected:
    // Neither override passes the call on to HuntSession. A fine leaves a number in hints and a
    // count in pointerModes without opening a hint box or changing the mouse mode.
    void ShowWardenHint(int32_t hint) override { hints.push_back(hint); }
    void EnterPointerMode() override { ++pointerModes; }
};

// Works on one loaded session in season 1, area 0, with cash far above the largest single fine in
// these tests, 10000. The species has index 7 and id 40, two different numbers, so a test can tell
// which of them a rule uses as its column.
class HuntRulesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        hunt = std::make_unique<RulesHunt>();
        hunt->Load();
        hunt->career.cash = 100000;
        hunt->career.loadedSeason = 1;
        hunt->career.area = 0;
        kind.index = 7;
        kind.id = 40;
        kind.value = 400;
    }
    void TearDown() override
    {
        hunt.reset();
        ShellTest::TearDown();
    }
    //! A dead creature of the species in the hunt's list.
    Creature* Carcass(SpeciesInfo* species, int32_t deathHour, int32_t weight = 200)
    {
        auto* creature = new Creature;
        creature->species = species;
        creature->state = Creature::kDead;
        creature->deathHour = deathHour;
        creature->weight = weight;
        creature->position = Vector3{10, 20, 30};
        hunt->creatures.AddHead(creature);
        return creature;
    }

    SpeciesInfo kind;
    std::unique_ptr<RulesHunt> hunt;
};

struct Money
{
    int32_t cash, points, hint;
};

// Each row is one kill judged by CheckKillRules on a fresh session. The return value tells whether
// a rule was broken and is separate from the fine: a charging protected animal still returns true
// but costs nothing. Tags are compared with kills, so 2 owned and 2 killed is an offence, while 2
// owned and 1 killed is legal.
TEST_F(HuntRulesTest, EachRuleFinesByItsCounterAndProtectedKillsStopTheHunt)
{
    const struct
    {
        const char* name;
        // Status 1 is protected and 2 a varmint. For status 0 and 2 a negative value means closed
        // season: with value -1, even 5 owned tags don't avoid the $75. Season 0 is scouting,
        // where 5 tags don't help either.
        int32_t status, value, season, owned, killed;
        bool charging, penalize;
        bool broken;
        Money fine; // hint -1: none
        int32_t counter, counterValue;
        bool stop;
    } cases[] = {
        {"protected", 1, 100, 1, 0, 0, false, true, true, {10000, 10, 5}, 1, 1, true},
        {"protected unpenalized", 1, 100, 1, 0, 0, false, false, true, {0, 0, -1}, 1, 0, false},
        {"protected charging", 1, 100, 1, 0, 0, true, true, true, {0, 0, -1}, 1, 0, false},
        {"closed season", 0, -1, 1, 5, 0, false, true, true, {75, 2, 3}, 1, 1, false},
        {"varmint closed season", 2, -1, 1, 0, 0, false, true, true, {75, 2, 3}, 1, 1, false},
        {"scouting", 0, 100, 0, 5, 0, false, true, true, {100, 5, 20}, 2, 1, false},
        {"no tag", 0, 100, 1, 0, 0, false, true, true, {50, 1, 0}, 0, 1, false},
        {"tag used up", 0, 100, 1, 2, 2, false, true, true, {50, 1, 0}, 0, 1, false},
        {"last tag", 0, 100, 1, 2, 1, false, true, false, {0, 0, -1}, 0, 0, false},
        {"charging without tag", 0, 100, 1, 0, 0, true, true, true, {0, 0, -1}, 0, 0, false},
        {"varmint", 2, 10, 1, 0, 0, false, true, false, {0, 0, -1}, 0, 0, false},
        {"other status", 3, 10, 0, 0, 0, false, true, false, {0, 0, -1}, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Counters, kills and cash start anew for each row, or a second offence would land on a
        // later step of its scale. kind belongs to the fixture and lives on, so its status and
        // value are set again below.
        hunt = std::make_unique<RulesHunt>();
        hunt->career.cash = 100000;
        hunt->career.loadedSeason = c.season;
        kind.status = c.status;
        kind.value = c.value;
        hunt->career.tagsOwned[c.season][kind.index] = c.owned;
        hunt->career.kills[c.season][kind.index] = c.killed;
        hunt->hudMessageTime = 500;
        Creature creature;
        creature.species = &kind;
        creature.SetCharging(c.charging);
        EXPECT_EQ(hunt->CheckKillRules(&creature, c.penalize), c.broken);
        EXPECT_EQ(hunt->career.cash, 100000 - c.fine.cash);
        EXPECT_EQ(hunt->career.penaltyPoints, c.fine.points);
        EXPECT_EQ(hunt->hints, c.fine.hint < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.fine.hint});
        EXPECT_EQ(hunt->career.huntPenaltyCounts[c.counter], c.counterValue);
        EXPECT_EQ(hunt->stopRequested != 0, c.stop);
        EXPECT_EQ(hunt->pointerModes, c.fine.hint < 0 ? 0 : 1);
        EXPECT_EQ(hunt->hudMessageTime, c.fine.hint < 0 ? 500 : 0);
    }
}

TEST_F(HuntRulesTest, TheWardenSwitchedOffFinesAProtectedKillWithoutStopping)
{
    kind.status = 1;
    hunt->wardenOff = 1;
    Creature creature;
    creature.species = &kind;
    EXPECT_TRUE(hunt->CheckKillRules(&creature, true));
    EXPECT_EQ(hunt->career.cash, 90000);
    EXPECT_EQ(hunt->stopRequested, 0);
}

TEST_F(HuntRulesTest, RepeatedOffencesClimbTheirScales)
{
    Creature creature;
    creature.species = &kind;
    // A protected shot, then closed-season shots: the counter is shared.
    SpeciesInfo person, closed;
    person.status = 1;
    closed.value = -5;
    hunt->wardenOff = 1;
    creature.species = &person;
    hunt->CheckKillRules(&creature, true);
    creature.species = &closed;
    hunt->CheckKillRules(&creature, true);
    hunt->CheckKillRules(&creature, true);
    // The protected shot has already brought slot 1 to 1, so the first closed-season shot starts
    // on the second step: hint 4 and $200 instead of hint 3 and $75. The next one stays on that
    // step.
    EXPECT_EQ(hunt->hints, (std::vector<int32_t>{5, 4, 4}));
    EXPECT_EQ(hunt->career.cash, 100000 - 10000 - 200 - 200);
    EXPECT_EQ(hunt->career.penaltyPoints, 30);
    EXPECT_EQ(hunt->career.huntPenaltyCounts[1], 3);

    // Kills without tags: $50/1, $100/3, then $200/10 for every later one.
    hunt = std::make_unique<RulesHunt>();
    // A new session has no cash, so the fines show directly as a debt. No tags are owned in season
    // 2, which makes each kill an offence: 50, 150, 350, then 550 owed.
    hunt->career.loadedSeason = 2;
    creature.species = &kind;
    for (int i = 0; i < 4; ++i)
        hunt->CheckKillRules(&creature, true);
    EXPECT_EQ(hunt->hints, (std::vector<int32_t>{0, 1, 2, 2}));
    EXPECT_EQ(hunt->career.cash, -(50 + 100 + 200 + 200));
    EXPECT_EQ(hunt->career.penaltyPoints, 1 + 3 + 10 + 10);
}

// Follows one tag along its path. OnCreatureKilled judges the kill and makes it claimable,
// ClaimTrophy writes it to the record, and the next check then finds 1 kill against 1 tag.
TEST_F(HuntRulesTest, OneTagMakesTheFirstKillLegalAndTheSecondAnOffence)
{
    hunt->career.tagsOwned[1][kind.index] = 1;
    Creature* first = Carcass(&kind, 9);
    hunt->OnCreatureKilled(first);
    EXPECT_EQ(hunt->claimableCount, 1);
    hunt->ClaimTrophy(first);
    EXPECT_EQ(hunt->career.kills[1][kind.index], 1);
    Creature second;
    second.species = &kind;
    EXPECT_TRUE(hunt->CheckKillRules(&second, true));
    EXPECT_EQ(hunt->hints, (std::vector<int32_t>{0}));
}

// Both ends of the day are legal, so 6 and 16 pass while 5 and 17 are fined. The hour runs on over
// several days and is judged as an hour of the day: 24 + 6 passes, 24 + 17 does not.
TEST_F(HuntRulesTest, ShotsOutsideSixToSixteenAreFinedOnTheirScale)
{
    const struct
    {
        int32_t hour;
        bool fined;
    } hours[] = {{5, true}, {6, false}, {16, false}, {17, true}, {23, true}, {24 + 6, false}, {24 + 17, true}};
    for (const auto& h : hours)
    {
        SCOPED_TRACE(h.hour);
        hunt->hints.clear();
        hunt->career.huntPenaltyCounts[3] = 0;
        hunt->hour = h.hour;
        hunt->CheckShootingHours();
        EXPECT_EQ(hunt->hints.size(), h.fined ? 1u : 0u);
    }
    hunt = std::make_unique<RulesHunt>();
    hunt->hour = 20;
    const Money scale[] = {{10, 1, 9}, {25, 2, 10}, {50, 2, 11}, {200, 10, 12}, {200, 10, 12}};
    int32_t cash = 0, points = 0;
    for (const Money& step : scale)
    {
        hunt->CheckShootingHours();
        cash -= step.cash;
        points += step.points;
        EXPECT_EQ(hunt->hints.back(), step.hint);
        EXPECT_EQ(hunt->career.cash, cash);
        EXPECT_EQ(hunt->career.penaltyPoints, points);
    }
    // The ranges have no shooting hours; the area before them does.
    for (int32_t area : {-2, -3})
    {
        hunt->career.area = area;
        hunt->CheckShootingHours();
    }
    EXPECT_EQ(hunt->hints.size(), 5u);
    hunt->career.area = -1;
    hunt->CheckShootingHours();
    EXPECT_EQ(hunt->hints.size(), 6u);
}

// Ten points are enough to stop, but cash must be below 0, so exactly 0 goes on. The points win
// over the debt: 10 points with -1 cash asks for hint 21, not 22. With the warden off neither
// limit counts, as 12 points and -5 cash show.
TEST_F(HuntRulesTest, TheHuntStopsAtTenPointsOrInDebtUnlessTheWardenIsOff)
{
    const struct
    {
        int32_t points, cash;
        uint8_t wardenOff;
        int32_t hint; // -1: no stop
    } cases[] = {{9, 0, 0, -1}, {10, 0, 0, 21}, {10, -1, 0, 21}, {0, -1, 0, 22}, {12, -5, 1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hint);
        hunt = std::make_unique<RulesHunt>();
        hunt->career.penaltyPoints = c.points;
        hunt->career.cash = c.cash;
        hunt->wardenOff = c.wardenOff;
        hunt->CheckHuntStop();
        EXPECT_EQ(hunt->stopRequested, c.hint < 0 ? 0 : 1);
        EXPECT_EQ(hunt->hints, c.hint < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.hint});
    }
}

// A varmint skips the claim path. The kill goes straight into the column of its id, 90, and not of
// its index, 3. Nothing becomes claimable, the fall sound isn't armed and the hour of death stays.
TEST_F(HuntRulesTest, AVarmintIsCountedUnderItsIdWithAMessage)
{
    SpeciesInfo* varmint = new SpeciesInfo;
    varmint->status = 2;
    varmint->id = 90;
    varmint->index = 3;
    hunt->species.AddHead(varmint);
    hunt->career.kills[1][90] = 4;
    Creature* creature = Carcass(varmint, 9);
    hunt->OnCreatureKilled(creature);
    EXPECT_EQ(hunt->career.kills[1][90], 5);
    EXPECT_EQ(hunt->career.kills[1][3], 0);
    EXPECT_STREQ(hunt->hudMessage, "You shot a varmint! (Total: 5)");
    EXPECT_EQ(hunt->hudMessageTime, 3000);
    EXPECT_EQ(hunt->claimableCount, 0);
    EXPECT_EQ(hunt->fallSoundTimer, -1);
    EXPECT_EQ(creature->deathHour, 9);

    // An id outside the record's columns is not counted anywhere.
    varmint->id = 126;
    // Taken after the first kill, so column 90 already holds 5. Comparing the whole table also
    // catches a count written into some other row or column.
    const CareerRecord before = hunt->career;
    hunt->OnCreatureKilled(creature);
    EXPECT_EQ(std::memcmp(before.kills, hunt->career.kills, sizeof before.kills), 0);
    EXPECT_STREQ(hunt->hudMessage, "You shot a varmint! (Total: 0)");
}

// A legal kill keeps its hour of the day, so 24 + 9 becomes 9. One out of hours or without a tag
// gets hour 22 instead, which lies outside 6 to 16 like any illegal hour. The fall sound is armed
// in both cases.
TEST_F(HuntRulesTest, AKillIsClaimableOnlyInShootingHoursAndWhenLegal)
{
    hunt->career.tagsOwned[1][kind.index] = 5;
    const struct
    {
        int32_t deathHour;
        bool tagged;
        int32_t claimable, hourAfter;
    } cases[] = {{5, true, 0, 22},      {6, true, 1, 6},       {16, true, 1, 16},
                 {17, true, 0, 22},     {9, false, 0, 22},     {24 + 9, true, 1, 9},
                 {48 + 17, true, 0, 22}, {24 + 5, true, 0, 22}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.deathHour);
        hunt->claimableCount = 0;
        hunt->fallSoundTimer = -1;
        hunt->career.tagsOwned[1][kind.index] = c.tagged ? 5 : 0;
        Creature* creature = Carcass(&kind, c.deathHour);
        hunt->OnCreatureKilled(creature);
        EXPECT_EQ(hunt->claimableCount, c.claimable);
        EXPECT_EQ(creature->deathHour, c.hourAfter);
        EXPECT_EQ(hunt->fallSoundTimer, 12000);
        // Judging a kill never fines it.
        EXPECT_TRUE(hunt->hints.empty());
    }
}

// The total is the weight, the clean bonus and the distance, less the difficulty penalty: 200 +
// 100 + 150 - 100 = 350. The award of 100 is paid as cash and, like the points, doesn't enter the
// total. As 350 beats the best score of 300, it replaces it.
TEST_F(HuntRulesTest, AClaimScoresTheTrophyPaysAndTakesTheCarcass)
{
    // A clean, windless 150-foot shot at a 200-pound animal on easy.
    kind.pointsDivisor = 20;
    hunt->career.mode = 1;
    hunt->career.difficulty = 0;
    hunt->career.bestScores[kind.index] = 300;
    hunt->claimableCount = 1;
    hunt->tagsLeft = 2;
    hunt->lastShot = ShotRecord{0, 150, 0, 0};
    hunt->hudMessageTime = 900;
    Creature* creature = Carcass(&kind, 8, 200);
    // The claim takes its points from the next draw of the shared generator, and same repeats that
    // draw from the same seed. Nothing may draw between the seeding and ClaimTrophy. 200 / 20 is
    // 10 and the draw adds -2 to 2, which gives 8 to 12.
    SeedRand(11);
    Random same(11);
    const int32_t points = std::min(200 / 20 + same.Next() % 5 - 2, 12);
    hunt->ClaimTrophy(creature);

    ASSERT_EQ(hunt->career.trophyCount, 1);
    const TrophyRecord& t = hunt->career.trophies[0];
    EXPECT_EQ(t.species, kind.index);
    EXPECT_EQ(t.weight, 200);
    EXPECT_EQ(t.points, points);
    EXPECT_EQ(t.award, 100);
    EXPECT_EQ(t.cleanBonus, 100);
    EXPECT_EQ(t.distance, 150);
    EXPECT_EQ(t.difficultyPenalty, 100);
    EXPECT_EQ(t.total, 350);
    EXPECT_EQ(hunt->career.bestScores[kind.index], 350);
    EXPECT_EQ(hunt->career.cash, 100100);
    EXPECT_EQ(hunt->career.trophyValueTotal, 400);
    EXPECT_EQ(hunt->career.kills[1][kind.index], 1);
    EXPECT_EQ(hunt->claimableCount, 0);
    EXPECT_EQ(hunt->tagsLeft, 1);
    EXPECT_EQ(hunt->lastTrophyIndex, 0);
    EXPECT_EQ(hunt->hudMessageTime, 0);
    EXPECT_EQ(hunt->creatures.count, 0);
}

// Row two adds distance 60, 20 for the shot's third field and weight 100, then takes 50 for normal
// difficulty and 20 for a last field of 2, which leaves 110 without a clean bonus. Row three would
// come to 5 + 10 - 100 - 30 = -115 and is raised to 10. A divisor of 0 records -1 point.
TEST_F(HuntRulesTest, ScoringTermsFollowTheShotAndTheDifficulty)
{
    const struct
    {
        const char* name;
        int32_t difficulty, weight, divisor;
        ShotRecord shot;
        int32_t mode, total, difficultyPenalty, best;
    } cases[] = {
        {"hard has no penalty", 2, 200, 0, {0, 150, 0, 0}, 1, 450, 0, 450},
        {"normal, not clean, overpowered", 1, 100, 0, {1, 60, 20, 2}, 1, 60 + 20 + 100 - 50 - 20, 50, 300},
        {"at least 10", 0, 5, 0, {1, 10, 0, 3}, 1, 10, 100, 300},
        {"no best score outside a campaign", 2, 200, 0, {0, 150, 0, 0}, 0, 450, 0, 300},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        hunt = std::make_unique<RulesHunt>();
        hunt->career.difficulty = c.difficulty;
        hunt->career.mode = c.mode;
        hunt->career.loadedSeason = 1;
        hunt->career.bestScores[kind.index] = 300;
        hunt->lastShot = c.shot;
        kind.pointsDivisor = c.divisor;
        hunt->ClaimTrophy(Carcass(&kind, 8, c.weight));
        const TrophyRecord& t = hunt->career.trophies[0];
        EXPECT_EQ(t.total, c.total);
        EXPECT_EQ(t.difficultyPenalty, c.difficultyPenalty);
        EXPECT_EQ(t.points, -1);
        EXPECT_EQ(hunt->career.bestScores[kind.index], c.best);
        // Cleared by the claim, or one bad shot would also cost the next trophy its clean bonus.
        EXPECT_EQ(hunt->lastShot.notClean, 0);
    }
}

// The division is in whole numbers: 50 / 100 gives 0, so the points are the draw alone, -2 to 2.
// 2000 / 100 gives 20, and even the lowest draw leaves 18, above the cap of 12.
TEST_F(HuntRulesTest, LightAnimalsCanScoreBelowZeroPointsAndHeavyOnesStopAtTwelve)
{
    kind.pointsDivisor = 100;
    for (uint32_t seed = 1; seed < 40; ++seed)
        for (int32_t weight : {50, 2000})
        {
            // Keeps each claim in record 0. The loops make 39 * 2 = 78 claims, more than the 29
            // records there are.
            hunt->career.trophyCount = 0;
            Creature* creature = Carcass(&kind, 8, weight);
            SeedRand(seed);
            Random same(seed);
            const int32_t draw = same.Next() % 5 - 2;
            hunt->ClaimTrophy(creature);
            EXPECT_EQ(hunt->career.trophies[0].points, weight == 50 ? draw : 12);
        }
}

// With the list full, the kill, the cash and the best score are still booked. What is lost is the
// entry, so lastTrophyIndex is -1. The clock and the last record's total hold marker values that
// must survive.
TEST_F(HuntRulesTest, AClaimPastTheTwentyNinthCountsTheKillButWritesNoRecord)
{
    hunt->career.mode = 1;
    hunt->career.trophyCount = CareerRecord::kTrophies;
    hunt->career.clock = 1234567;
    hunt->career.trophies[28].total = 77;
    hunt->ClaimTrophy(Carcass(&kind, 8, 200));
    EXPECT_EQ(hunt->career.trophyCount, CareerRecord::kTrophies);
    EXPECT_EQ(hunt->career.clock, 1234567);
    EXPECT_EQ(hunt->career.trophies[28].total, 77);
    EXPECT_EQ(hunt->career.kills[1][kind.index], 1);
    EXPECT_EQ(hunt->career.cash, 100100);
    EXPECT_EQ(hunt->career.bestScores[kind.index], 200);
    EXPECT_EQ(hunt->lastTrophyIndex, -1);
}

// The fine is $50 and 1 point for each carcass, but one hint for the lot: 3 carcasses cost $150.
// The lifetime count takes over the hunt's count of 1 and adds the 3, giving 4, and the hunt's
// count returns to 0. The next call still moves on to hint 16.
TEST_F(HuntRulesTest, UnclaimedKillsAfterARespawnAreFinedPerCarcass)
{
    hunt->claimableCount = 3;
    hunt->career.huntPenaltyCounts[4] = 1;
    hunt->PenalizeUnclaimed();
    EXPECT_EQ(hunt->hints, (std::vector<int32_t>{15}));
    EXPECT_EQ(hunt->career.cash, 100000 - 150);
    EXPECT_EQ(hunt->career.penaltyPoints, 3);
    EXPECT_EQ(hunt->career.lifetimePenaltyCounts[4], 4);
    EXPECT_EQ(hunt->career.huntPenaltyCounts[4], 0);
    EXPECT_EQ(hunt->claimableCount, 0);
    hunt->claimableCount = 1;
    hunt->PenalizeUnclaimed();
    EXPECT_EQ(hunt->hints, (std::vector<int32_t>{15, 16}));
    EXPECT_EQ(hunt->career.cash, 100000 - 200);
    EXPECT_EQ(hunt->career.lifetimePenaltyCounts[4], 5);
}

// The price buys the whole offer, not one tag: 3 tags for 100 turn 1 owned into 4. From 300 cash
// that leaves 200; the offer at 500 is passed over and stays open, and the last one takes exactly
// 200. The season is the argument, 2, not the loaded season 1.
TEST_F(HuntRulesTest, TagsAreBoughtPerWholeOfferWhenAffordable)
{
    hunt->career.cash = 300;
    const struct
    {
        int32_t index, offered, price, ownedBefore, ownedAfter, offeredAfter;
    } offers[] = {{0, 3, 100, 1, 4, 0}, {1, 0, 10, 0, 0, 0}, {2, 2, 500, 0, 0, 2}, {3, 1, 200, 0, 1, 0}};
    for (const auto& o : offers)
    {
        hunt->career.tagsOffered[2][o.index] = o.offered;
        hunt->career.tagPrices[2][o.index] = o.price;
        hunt->career.tagsOwned[2][o.index] = o.ownedBefore;
    }
    hunt->BuyTags(2);
    for (const auto& o : offers)
    {
        SCOPED_TRACE(o.index);
        EXPECT_EQ(hunt->career.tagsOwned[2][o.index], o.ownedAfter);
        EXPECT_EQ(hunt->career.tagsOffered[2][o.index], o.offeredAfter);
    }
    EXPECT_EQ(hunt->career.cash, 0);
}

// Offered tags count as well as owned ones, so species 9 needs a kill too. One kill is enough for
// species 4 despite its 3 tags, and a tagsLeft of 4 doesn't prevent the answer. With both cheats
// on, the missing kill no longer matters.
TEST_F(HuntRulesTest, AllTagsFilledNeedsOneKillPerTaggedSpeciesWhileTagsMayRemain)
{
    hunt->career.tagsOwned[1][4] = 3;
    hunt->career.tagsOffered[1][9] = 1;
    hunt->tagsLeft = 4;
    EXPECT_FALSE(hunt->AllTagsFilled());
    hunt->career.kills[1][4] = 1;
    EXPECT_FALSE(hunt->AllTagsFilled());
    hunt->career.kills[1][9] = 1;
    EXPECT_TRUE(hunt->AllTagsFilled());
    EXPECT_EQ(hunt->tagsLeft, 4);
    hunt->career.kills[1][9] = 0;
    hunt->cheatMode = hunt->cheatUnseen = 1;
    EXPECT_TRUE(hunt->AllTagsFilled());
}

// Area and outfit count together: outfit 6 lowers the cap to 90 in area 0 but not in area 4.
TEST_F(HuntRulesTest, TheLifeCapFollowsTheAreaAndTheOutfit)
{
    const struct
    {
        int32_t area, outfit, cap;
    } cases[] = {{-1, 6, 100}, {-2, 7, 100}, {0, 6, 90}, {3, 7, 100}, {2, 8, 100}, {1, 9, 90}, {4, 6, 100},
                 {5, 7, 90},   {6, 8, 90},   {7, 9, 100}, {0, 0, 100}};
    for (const auto& c : cases)
    {
        hunt->career.area = c.area;
        hunt->career.outfit = c.outfit;
        EXPECT_EQ(hunt->GetMaxLife(), c.cap) << c.area << " " << c.outfit;
    }
}
} // namespace
