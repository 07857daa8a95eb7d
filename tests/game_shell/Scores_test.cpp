// The high-score file and its lists, the encoded score and its cipher, the closing of a
// hunt's books in the hunter's record, and the small files beside the scores.
#include "game/hunt/CareerRecord.h"
#include "game/shell/Blowfish.h"
#include "game/shell/EncodedScore.h"
#include "game/shell/HuntBooks.h"
#include "game/shell/ScoreLists.h"
#include "game/shell/ScoreSettings.h"
#include "game/shell/ScoreTable.h"
#include "game/shell/UserData.h"

#include <gtest/gtest.h>
#include <nettle/blowfish.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
// Keys a fresh cipher for each call, so no key schedule carries over from one check to the next.
// The key length comes from the string's size, not from a terminator, so keys may contain NUL
// bytes. EncryptBlock overwrites both halves in place. They are by-value parameters here, so the
// caller's numbers stay as they were.
std::pair<uint32_t, uint32_t> Encrypt(const std::string& key, uint32_t left, uint32_t right)
{
    Blowfish cipher;
    cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), int32_t(key.size()));
    cipher.EncryptBlock(&left, &right);
    return {left, right};
}

TEST(Blowfish, PublishedVectors)
{
    EXPECT_EQ(Encrypt(std::string(8, '\0'), 0, 0), std::make_pair(0x4ef99745u, 0x6198dd78u));
    EXPECT_EQ(Encrypt("abcdefghijklmnopqrstuvwxyz", 0x424c4f57, 0x46495348), std::make_pair(0x324ed0feu, 0xf413a203u));
}

TEST(Blowfish, AgreesWithAnotherImplementationOnItsBigEndianBlocks)
{
    // The fixed seed gives the same 40 keys and blocks on every run, so the round number printed
    // by a failure is enough to find its case again. Changing the order of the draws below changes
    // all the cases after it.
    std::mt19937 random(54);
    for (int round = 0; round < 40; ++round)
    {
        // random() % 53 is 0 to 52, so keys have 4 to 56 bytes, which is Blowfish's full range of
        // 32 to 448 bits.
        std::string key(4 + random() % 53, '\0');
        for (char& c : key)
            c = char(random());
        const uint32_t left = random(), right = random();
        blowfish_ctx context;
        // Nettle returns 0 here for a weak key. The assertion ends the test in that case instead
        // of comparing results made with such a key.
        ASSERT_TRUE(blowfish_set_key(&context, key.size(), reinterpret_cast<const uint8_t*>(key.data())));
        uint8_t block[8], coded[8];
        for (int i = 0; i < 4; ++i)
        {
            // Nettle works on bytes while EncryptBlock works on two words, so each word is laid
            // out with its highest byte first: i = 0 shifts by 24, i = 3 by 0, and 0x424c4f57
            // becomes 42 4c 4f 57.
            block[i] = uint8_t(left >> (24 - 8 * i));
            block[4 + i] = uint8_t(right >> (24 - 8 * i));
        }
        blowfish_encrypt(&context, 8, coded, block);
        const auto [l, r] = Encrypt(key, left, right);
        // Only the top byte needs the cast. A uint8_t is promoted to int, and a value of 0x80 or
        // more shifted by 24 would reach the sign bit, while shifts of 16 and less always fit.
        EXPECT_EQ(l, uint32_t(coded[0]) << 24 | coded[1] << 16 | coded[2] << 8 | coded[3]) << round;
        EXPECT_EQ(r, uint32_t(coded[4]) << 24 | coded[5] << 16 | coded[6] << 8 | coded[7]) << round;
    }
}

TEST(Blowfish, EncodeTakesLittleEndianHalvesAndPadsTheLastBlock)
{
    Blowfish cipher;
    const std::string key = "abcdefghijklmnopqrstuvwxyz";
    cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), int32_t(key.size()));
    // The halves (0x424c4f57, 0x46495348) stored little-endian, then 3 bytes padded to a block.
    const uint8_t input[11] = {0x57, 0x4f, 0x4c, 0x42, 0x48, 0x53, 0x49, 0x46, 1, 2, 3};
    uint8_t output[16] = {};
    // The result is the number of bytes written, not read: 11 bytes round up to two blocks of 8.
    // The output buffer must therefore have room for the rounded length.
    EXPECT_EQ(cipher.Encode(input, output, 11), 16);
    // The words 0x324ed0fe and 0xf413a203 from the vector test above, each stored with its low
    // byte first.
    const uint8_t first[8] = {0xfe, 0xd0, 0x4e, 0x32, 0x03, 0xa2, 0x13, 0xf4};
    EXPECT_EQ(std::memcmp(output, first, 8), 0);
    // The leftover bytes 1, 2, 3 read as a little-endian word give 0x00030201, and the other five
    // bytes of the block are zero. Encrypting this pair directly must give the second block, which
    // also shows that the first block's result is not mixed into it.
    uint32_t left = 0x030201, right = 0;
    cipher.EncryptBlock(&left, &right);
    uint8_t second[8];
    for (int i = 0; i < 4; ++i)
    {
        second[i] = uint8_t(left >> (8 * i));
        second[4 + i] = uint8_t(right >> (8 * i));
    }
    EXPECT_EQ(std::memcmp(output + 8, second, 8), 0);
    // Input that already fills its blocks gets no extra padding block, and empty input writes
    // nothing. The output alone therefore does not tell how long the input was.
    EXPECT_EQ(cipher.Encode(input, output, 8), 8);
    EXPECT_EQ(cipher.Encode(input, output, 0), 0);
}

TEST(EncodedScore, KnownEntries)
{
    // The first two cases differ only in the score, by one point, and the first and third only in
    // the key, so each input is shown to change the digits. The time is 0 throughout and its
    // effect is not covered here.
    struct Case
    {
        const char* key;
        int32_t score, time;
        const char* digits;
    };
    for (const Case& c :
         {Case{"ScoreKey01", 5000, 0, "82caa64501454f7c"}, Case{"ScoreKey01", 5001, 0, "aeec08e4f3e6ce49"},
          Case{"ScoreKey02", 5000, 0, "eaf9f8a57802e7de"}})
        EXPECT_EQ(EncodeScore(c.key, c.score, c.time), c.digits) << c.key << " " << c.score;
}

//! A table whose list holds the scores from place 0 on, named "p<place>".
void Fill(ScoreTable& table, int32_t list, std::initializer_list<int32_t> scores)
{
    int32_t place = 0;
    for (int32_t score : scores)
    {
        // The entry is a reference into the table, so the assignments below change the table
        // itself. Places beyond the given scores are left alone and keep a score of 0 in a new
        // table.
        ScoreEntry& entry = table.At(list, place);
        std::snprintf(entry.name, sizeof entry.name, "p%d", place);
        entry.score = score;
        // Weight and time are derived from the place, so place 0 has 100 and 1000. The file test
        // below looks for exactly these values in the saved bytes.
        entry.weight = 100 + place;
        entry.time = 1000 + place;
        ++place;
    }
}

// Reads all the places of the list, so a list with fewer entries shows trailing zeros and the
// expected vectors need ten numbers.
std::vector<int32_t> Scores(const ScoreTable& table, int32_t list)
{
    std::vector<int32_t> scores;
    for (int32_t place = 0; place < ScoreTable::kPlaces; ++place)
        scores.push_back(table.At(list, place).score);
    return scores;
}

TEST(ScoreLists, AScoreEqualToTheTenthGetsNoPlaceOneMoreTakesPlaceNineAndDropsTheTenth)
{
    ScoreTable table;
    Fill(table, 5, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    // The tenth place holds 10. An equal score does not displace it, and the list must stay
    // untouched when no place is given.
    EXPECT_EQ(EnterScore(table, 5, "Ann", 222, 10, 77), kNoPlace);
    EXPECT_EQ(Scores(table, 5), (std::vector<int32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    // The result combines list and place as list * 10 + place: list 5, place 9 gives 59. Code that
    // keeps such numbers can get both parts back by dividing by 10.
    EXPECT_EQ(EnterScore(table, 5, "Ann", 222, 11, 77), 59);
    EXPECT_EQ(Scores(table, 5), (std::vector<int32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 11}));
    const ScoreEntry& entry = table.At(5, 9);
    EXPECT_STREQ(entry.name, "Ann");
    EXPECT_EQ(entry.weight, 222);
    EXPECT_EQ(entry.time, 77);
    // An empty list takes any positive score at place 0, never a score of 0.
    EXPECT_EQ(EnterScore(table, 6, "Ann", 1, 0, 77), kNoPlace);
    // List 6, place 0 gives 60.
    EXPECT_EQ(EnterScore(table, 6, "Ann", 1, 1, 77), 60);
    // Lists run from 0 to 125. Numbers on either side are refused with kNoPlace, so a caller may
    // pass a species without checking its range first.
    EXPECT_EQ(EnterScore(table, 126, "Ann", 1, 1, 77), kNoPlace);
    EXPECT_EQ(EnterScore(table, -1, "Ann", 1, 1, 77), kNoPlace);
}

TEST(ScoreLists, TheSameNameAndScoreOnlyRenewsTheTime)
{
    ScoreTable table;
    Fill(table, 0, {500, 400, 300});
    // 350 fits between 400 and 300, so it takes place 2 and moves 300 to place 3. In list 0 the
    // result equals the place.
    EXPECT_EQ(EnterScore(table, 0, "Bo", 0, 350, 10), 2);
    // The repeated entry returns the place it already has and pushes nothing down. This keeps a
    // score that is entered twice from filling the list with copies.
    EXPECT_EQ(EnterScore(table, 0, "Bo", 0, 350, 20), 2);
    EXPECT_EQ(Scores(table, 0), (std::vector<int32_t>{500, 400, 350, 300, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(table.At(0, 2).time, 20);
    // Another name with the same score goes below it.
    EXPECT_EQ(EnterScore(table, 0, "Cy", 0, 350, 30), 3);
    EXPECT_EQ(Scores(table, 0), (std::vector<int32_t>{500, 400, 350, 350, 300, 0, 0, 0, 0, 0}));
}

TEST(ScoreLists, GivenPlacesMoveDownWithTheirEntriesAndPastTheLastBecomeNone)
{
    ScoreTable table;
    Fill(table, 3, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    // Places of earlier trophies: list 3 places 2, 5 and 9, list 4 place 5, and none.
    int32_t given[] = {32, 35, 39, 45, kNoPlace};
    // 85 goes below 90 into place 2, giving 32. Every entry from there on moves down one,
    // including the one that was at 32, so 32 becomes 33 and 35 becomes 36. The entry at 39 drops
    // off the list and its number becomes kNoPlace. 45 belongs to list 4 and stays.
    EXPECT_EQ(EnterScore(table, 3, "Di", 0, 85, 1, given), 32);
    EXPECT_EQ(given[0], 33);
    EXPECT_EQ(given[1], 36);
    EXPECT_EQ(given[2], kNoPlace);
    EXPECT_EQ(given[3], 45);
    EXPECT_EQ(given[4], kNoPlace);
    EXPECT_STREQ(table.At(3, 3).name, "p2");
}

TEST(ScoreLists, CampaignTotalAndMedals)
{
    CareerRecord career;
    career.bestScores[0] = 50;
    career.bestScores[7] = -20;
    career.bestScores[125] = 25;
    // Negative bests count towards the total: 50 - 20 + 25 = 75.
    EXPECT_EQ(CampaignTotal(career), 75);
    // Only bests above zero count as scored, so species 7 with -20 is left out although it lowers
    // the total.
    EXPECT_EQ(ScoredSpeciesCount(career), 2);
    // With every best at the maximum the true sum is far beyond 32 bits. The total must stop at
    // INT32_MAX instead of wrapping round.
    for (int32_t& best : career.bestScores)
        best = INT32_MAX;
    EXPECT_EQ(CampaignTotal(career), INT32_MAX);

    // The pairs sit on both sides of each step: Copper starts at 7 species, Bronze at 12, Silver
    // at 20, Gold at 27 and Diamond at 32.
    const std::pair<int32_t, const char*> medals[] = {
        {0, "None"},    {6, "None"},    {7, "Copper"}, {11, "Copper"}, {12, "Bronze"},  {19, "Bronze"},
        {20, "Silver"}, {26, "Silver"}, {27, "Gold"},  {31, "Gold"},   {32, "Diamond"}, {126, "Diamond"}};
    for (const auto& [species, medal] : medals)
        EXPECT_STREQ(MedalName(species), medal) << species;
}

// Sets only the fields that the tests look at and leaves the rest at the record's defaults. The
// default weight of 150 is what the list test expects for its last trophy.
TrophyRecord Trophy(int32_t species, int32_t total, int32_t weight = 150)
{
    TrophyRecord trophy;
    trophy.species = species;
    trophy.total = total;
    trophy.weight = weight;
    return trophy;
}

TEST(HuntBooks, UnclaimedKillsCostFiftyDollarsAndAPointEach)
{
    CareerRecord career;
    career.cash = 1000;
    career.penaltyPoints = 3;
    EXPECT_EQ(ChargeUnclaimedKills(career, 0), 0);
    // Two kills cost 2 * 50, taking the cash from 1000 to 900, and add two points to the 3 already
    // there. The result is 0 for no kills and differs between two kills (13) and one (14).
    EXPECT_EQ(ChargeUnclaimedKills(career, 2), 13);
    EXPECT_EQ(career.cash, 900);
    EXPECT_EQ(career.penaltyPoints, 5);
    EXPECT_EQ(career.huntPenaltyCounts[kUnclaimedOffence], 2);
    // Moving empties the hunt's count, so the next charge starts again from 0 and the same
    // offences cannot reach the career totals twice.
    MoveOffencesToCareer(career);
    EXPECT_EQ(career.lifetimePenaltyCounts[kUnclaimedOffence], 2);
    EXPECT_EQ(career.huntPenaltyCounts[kUnclaimedOffence], 0);
    EXPECT_EQ(ChargeUnclaimedKills(career, 1), 14);
    EXPECT_EQ(career.cash, 850);
}

TEST(HuntBooks, OffencesMoveIntoTheCareerTotals)
{
    CareerRecord career;
    for (int kind = 0; kind < CareerRecord::kPenaltyKinds; ++kind)
    {
        // kind + 1 is never 0, so a kind that was not cleared would show up. Each kind also has
        // its own sum: kind 3 gives 30 + 4 = 34, which is 11 * 3 + 1, so mixed-up kinds are
        // noticed.
        career.huntPenaltyCounts[kind] = kind + 1;
        career.lifetimePenaltyCounts[kind] = 10 * kind;
    }
    MoveOffencesToCareer(career);
    for (int kind = 0; kind < CareerRecord::kPenaltyKinds; ++kind)
    {
        EXPECT_EQ(career.lifetimePenaltyCounts[kind], 11 * kind + 1) << kind;
        EXPECT_EQ(career.huntPenaltyCounts[kind], 0) << kind;
    }
}

TEST(HuntBooks, BestTrophiesKeepTheHighestOfEachSpecies)
{
    CareerRecord career;
    career.bestTrophies[0] = Trophy(4, 300);
    career.bestTrophies[1] = Trophy(9, 500);
    career.bestTrophyCount = 2;
    // Species 4 beaten by the first higher trophy in hunt order; 9 not beaten; 11 new twice,
    // the higher one kept; 0 new.
    const TrophyRecord hunted[] = {Trophy(4, 250), Trophy(4, 320), Trophy(11, 40), Trophy(4, 400),
                                   Trophy(9, 500), Trophy(11, 60), Trophy(0, 70)};
    for (const TrophyRecord& trophy : hunted)
        ASSERT_TRUE(career.AppendTrophy(trophy));
    // The result counts the trophies that found no room, here none. New species are appended in
    // hunt order, 11 before 0, and species 0 is kept like any other.
    EXPECT_EQ(KeepBestTrophies(career), 0);
    ASSERT_EQ(career.bestTrophyCount, 4);
    const std::pair<int32_t, int32_t> expected[] = {{4, 320}, {9, 500}, {11, 60}, {0, 70}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(career.bestTrophies[i].species, expected[i].first) << i;
        EXPECT_EQ(career.bestTrophies[i].total, expected[i].second) << i;
    }
}

TEST(HuntBooks, AThirtiethSpeciesFindsNoRoomAndChangesNothing)
{
    CareerRecord career;
    for (int i = 0; i < CareerRecord::kTrophies; ++i)
        career.bestTrophies[i] = Trophy(i + 1, 10);
    career.bestTrophyCount = CareerRecord::kTrophies;
    ASSERT_TRUE(career.AppendTrophy(Trophy(100, 999)));
    ASSERT_TRUE(career.AppendTrophy(Trophy(3, 20)));
    // Species 100 is new and the table is full, so it is counted as having no room. Species 3
    // comes after it and must still raise its existing entry from 10 to 20, so a full table does
    // not end the pass.
    EXPECT_EQ(KeepBestTrophies(career), 1);
    EXPECT_EQ(career.bestTrophyCount, CareerRecord::kTrophies);
    EXPECT_EQ(career.bestTrophies[2].total, 20);
    EXPECT_EQ(career.bestTrophies[28].species, 29);
}

TEST(HuntBooks, TrophiesEnterTheirSpeciesListsButSpeciesZeroTakesNoPlace)
{
    CareerRecord career;
    std::strcpy(career.hunterName, "Eve");
    ScoreTable table;
    Fill(table, 7, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    Fill(table, 0, {5000});
    for (const TrophyRecord& trophy :
         {Trophy(7, 15, 180), Trophy(0, 9000), Trophy(7, 95), Trophy(126, 50), Trophy(-1, 50), Trophy(12, 5)})
        ASSERT_TRUE(career.AppendTrophy(trophy));
    // Left uninitialised on purpose of size only: the call gets the first six slots, one for each
    // trophy, and no others are read afterwards.
    int32_t places[CareerRecord::kTrophies];
    EnterTrophyScores(career, table, 4242, std::span(places).first(6));
    // The first trophy took place 9 of list 7 and lost it when the third pushed the list down.
    EXPECT_EQ(std::vector<int32_t>(places, places + 6),
              (std::vector<int32_t>{kNoPlace, kNoPlace, 71, kNoPlace, kNoPlace, 120}));
    // 15 first replaces the 10 at place 9, then 95 enters at place 1 and pushes 15 out. Place 1 of
    // list 7 is the 71 above.
    EXPECT_EQ(Scores(table, 7), (std::vector<int32_t>{100, 95, 90, 80, 70, 60, 50, 40, 30, 20}));
    // 9000 would beat the stored 5000, so this shows that species 0 is skipped rather than
    // outscored. List 0 holds campaign totals, not single trophies.
    EXPECT_EQ(Scores(table, 0), (std::vector<int32_t>{5000, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_STREQ(table.At(12, 0).name, "Eve");
    EXPECT_EQ(table.At(12, 0).weight, 150);
    EXPECT_EQ(table.At(12, 0).time, 4242);
}

TEST(HuntBooks, MissionSuccessIsRecordedOnlyForMissionsTheRecordHolds)
{
    struct Case
    {
        // bestAfter is the larger of bestBefore and difficulty + 1: difficulty 1 raises 0 to 2 but
        // leaves 3 alone. completed is the number of missions with a best above 0, counting
        // mission 10, which is set for every case.
        int32_t mission, difficulty, bestBefore, bestAfter, completed;
    };
    for (const Case& c :
         {Case{3, 1, 0, 2, 2}, Case{3, 1, 3, 3, 2}, Case{25, 2, 0, 3, 2}, Case{26, 2, 0, 0, 1}, Case{-1, 2, 0, 0, 1}})
    {
        CareerRecord career;
        career.missionBest[10] = 1;
        // 26 and -1 lie outside the table, so the test must skip its own write for them as well.
        if (c.mission >= 0 && c.mission < CareerRecord::kMissions)
            career.missionBest[c.mission] = c.bestBefore;
        career.missionIndex = c.mission;
        career.difficulty = c.difficulty;
        // The snapshot is taken after the setup and before the call, so it differs from the later
        // record only by what RecordMissionSuccess changed.
        const std::vector<uint8_t> before = career.Write();
        RecordMissionSuccess(career);
        if (c.mission >= 0 && c.mission < CareerRecord::kMissions)
        {
            EXPECT_EQ(career.missionBest[c.mission], c.bestAfter) << c.mission;
        }
        EXPECT_EQ(career.missionsCompleted, c.completed) << c.mission;
        // Nothing else of the record changes: mission 26 writes past no table.
        CareerRecord expected;
        ASSERT_TRUE(expected.Read(before.data(), before.size()));
        // The fields that may change are copied over the snapshot, and the two records are then
        // compared as written bytes. A change to any other field that Write puts out fails the
        // comparison.
        std::memcpy(expected.missionBest, career.missionBest, sizeof expected.missionBest);
        expected.missionsCompleted = career.missionsCompleted;
        EXPECT_EQ(career.Write(), expected.Write()) << c.mission;
    }
}

TEST(HuntBooks, CampaignEnd)
{
    struct Case
    {
        int32_t area, points, cash;
        bool tagsFilled;
        uint8_t continueAfter;
        bool enterTotal;
    };
    // The cases sit on the limits: 9 points and a cash of 0 still pass, while 10 points or a cash
    // of -1 end the campaign. The total is entered only when the hunter passes in area 7 with the
    // tags filled. Missing either of these, as in the fourth and fifth cases, leaves the campaign
    // going without an entry.
    for (const Case& c :
         {Case{7, 9, 0, true, 1, true}, Case{7, 10, 500, true, 0, false}, Case{7, 0, -1, true, 0, false},
          Case{7, 0, 100, false, 1, false}, Case{3, 0, 100, true, 1, false}, Case{3, 12, 100, true, 0, false}})
    {
        CareerRecord career;
        career.area = c.area;
        career.penaltyPoints = c.points;
        career.cash = c.cash;
        // Starts at 1, so a 0 afterwards can only come from the call.
        career.areaCompleted = 1;
        EXPECT_EQ(JudgeCampaignEnd(career, c.tagsFilled), c.enterTotal) << c.area << " " << c.points << " " << c.cash;
        EXPECT_EQ(career.areaCompleted, c.continueAfter) << c.area << " " << c.points << " " << c.cash;
    }
}

// Gives each test a new folder of its own under /tmp and removes it with its contents afterwards,
// so files such as "scores.cfg" from one test are not there for the next.
class ScoreFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be a writable array, because mkdtemp replaces the X characters in place with the
        // name it has chosen.
        char pattern[] = "/tmp/scores-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const char* name) const { return folder + "/" + name; }
    std::string ReadText(const std::string& path) const
    {
        // Binary mode and stream iterators keep NUL bytes, line ends and blanks as they are, which
        // the byte comparisons below rely on.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteText(const std::string& path, const std::string& text) const
    {
        // The temporary stream is closed at the end of the statement, so the text is on file
        // before the next read. Earlier contents of the file are replaced.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string folder;
};

TEST_F(ScoreFiles, ScoresRoundTripFieldByFieldAtTheirOffsets)
{
    ScoreTable table;
    Fill(table, 0, {9000, 8000});
    ScoreEntry& last = table.At(125, 9);
    // Fills 255 of the 256 bytes and leaves the last one as the terminator.
    std::memset(last.name, 'x', ScoreEntry::kNameSize - 1);
    last.weight = -2;
    last.score = 0x01020304;
    last.time = int32_t(0xF0E0D0C0);
    const std::string path = Path("scores.bin");
    ASSERT_TRUE(table.Save(path.c_str()));
    const std::string bytes = ReadText(path);
    // 126 lists * 10 places * 268 bytes, where an entry is a name of 256 bytes and three 32-bit
    // numbers.
    ASSERT_EQ(bytes.size(), 337680u);
    // The explicit length is needed because a plain literal would end at its first NUL. The same
    // holds for the two comparisons below.
    EXPECT_EQ(bytes.substr(0, 3), std::string("p0\0", 3));
    // Weight, score and time follow the name, low byte first: 100 is 64, 9000 is 0x2328 and so 28
    // 23, 1000 is 0x3e8 and so e8 03.
    EXPECT_EQ(bytes.substr(256, 12), std::string("\x64\0\0\0\x28\x23\0\0\xe8\x03\0\0", 12));
    // The last x of the name, its terminator, then -2 and the two patterned numbers in reversed
    // byte order. This pins the final entry to the very end of the file.
    EXPECT_EQ(bytes.substr(337680 - 14), std::string("x\0\xfe\xff\xff\xff\x04\x03\x02\x01\xc0\xd0\xe0\xf0", 14));
    ScoreTable again;
    ASSERT_TRUE(again.Load(path.c_str()));
    EXPECT_EQ(again.Write(), table.Write());
    EXPECT_EQ(std::string(again.At(125, 9).name).size(), 255u);
}

TEST_F(ScoreFiles, AShortFileFillsTheEntriesItHoldsWholeAndAMissingOneChangesNothing)
{
    ScoreTable table;
    Fill(table, 0, {300, 200, 100});
    ScoreTable stored;
    Fill(stored, 0, {900});
    std::memset(stored.At(0, 0).name, 'n', 256); // no NUL: cut at 255 when read
    std::vector<uint8_t> bytes = stored.Write();
    // Byte 255 is the last of the first name. It is set here too, so the file holds no terminator
    // whatever Write put there.
    bytes[255] = 'n';
    bytes.resize(ScoreEntry::kSize + 100); // the first entry whole, half of the second
    WriteText(Path("short.bin"), std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(table.Load(Path("short.bin").c_str()));
    EXPECT_EQ(std::string(table.At(0, 0).name), std::string(255, 'n'));
    // Only the first entry was replaced. The second has 100 of its 268 bytes in the file, so the
    // table keeps its old 200 instead of a half-read entry.
    EXPECT_EQ(Scores(table, 0), (std::vector<int32_t>{900, 200, 100, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(table.Load(Path("missing.bin").c_str()));
    EXPECT_EQ(Scores(table, 0), (std::vector<int32_t>{900, 200, 100, 0, 0, 0, 0, 0, 0, 0}));
    std::string error;
    // Saving does not create folders, so the missing one makes it fail, and the reason must reach
    // the caller through the string.
    EXPECT_FALSE(table.Save(Path("no/such/folder/scores.bin").c_str(), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ScoreFiles, UserDataRoundTripsAndCutsOverlongLinesWithoutSpilling)
{
    UserData data;
    data.name = "Hunter";
    data.fullName = "Ann Example";
    data.state = "Ohio";
    data.email = "ann@example.org";
    data.userId = "123456";
    const std::string path = Path("user.dat");
    std::string error;
    ASSERT_TRUE(WriteUserData(path.c_str(), data, error)) << error;
    EXPECT_EQ(ReadText(path), "Hunter\nAnn Example\nOhio\nann@example.org\n123456\n-1\n");
    UserData back;
    // The file has a user id of its own, so the 7 passed in is not used.
    ASSERT_TRUE(ReadUserData(path.c_str(), back, 7));
    EXPECT_EQ(FormatUserData(back), FormatUserData(data));

    // Every field one character too long, CR LF line ends, the birth year not read back.
    WriteText(path, std::string(256, 'a') + "\r\n" + std::string(64, 'b') + "\r\n" + std::string(16, 'c') + "\r\n" +
                        std::string(64, 'd') + "\r\n" + std::string(32, '9') + "\r\n1980\r\n");
    // Each field keeps one character less than its line has: 255, 63, 15, 63 and 31. The rest of a
    // long line is dropped, so the next field still starts on its own line.
    ASSERT_TRUE(ReadUserData(path.c_str(), back, 7));
    EXPECT_EQ(back.name, std::string(255, 'a'));
    EXPECT_EQ(back.fullName, std::string(63, 'b'));
    EXPECT_EQ(back.state, std::string(15, 'c'));
    EXPECT_EQ(back.email, std::string(63, 'd'));
    EXPECT_EQ(back.userId, std::string(31, '9'));
    // The file says 1980, yet the field is -1 after reading.
    EXPECT_EQ(back.birthYear, -1);

    WriteText(path, "Only\n\n");
    ASSERT_TRUE(ReadUserData(path.c_str(), back, 7));
    // Fields whose lines are missing come back empty, and none of the long values from the
    // previous read survive in the reused struct. The id is empty too: a file that exists without
    // an id does not get the 7.
    EXPECT_EQ(FormatUserData(back), "Only\n\n\n\n\n-1\n");
    // Without a file the result is false, but the struct is still filled: empty fields and the
    // given number as the id. The value lies above INT32_MAX and so shows that it is printed as
    // unsigned.
    EXPECT_FALSE(ReadUserData(Path("none.dat").c_str(), back, 4000000000u));
    EXPECT_EQ(FormatUserData(back), "\n\n\n\n4000000000\n-1\n");
}

TEST_F(ScoreFiles, ScoreSettingsOverrideTheDefaults)
{
    std::vector<std::string> warnings;
    // No file has been written yet. That is a normal state, so the built-in values are used
    // without a warning.
    ScoreSettings settings = ReadScoreSettings(Path("scores.cfg").c_str(), warnings);
    EXPECT_EQ(settings.key, "ScoreKey01");
    EXPECT_EQ(settings.siteAddress, "www.huntplay-scores.example");
    EXPECT_TRUE(warnings.empty());

    // CR LF line ends must not stay in the values: a trailing CR would make the key 11 characters
    // long and spoil the address.
    WriteText(Path("scores.cfg"), "ScoreKey02\r\nscores.example.net\r\n");
    settings = ReadScoreSettings(Path("scores.cfg").c_str(), warnings);
    EXPECT_EQ(settings.key, "ScoreKey02");
    EXPECT_EQ(settings.siteAddress, "scores.example.net");
    EXPECT_TRUE(warnings.empty());

    // A key of 5 characters and an empty address are each replaced on their own and reported
    // separately, key first, so the settings stay usable after bad input.
    settings = ParseScoreSettings("short\n\n", warnings);
    EXPECT_EQ(settings.key, "ScoreKey01");
    EXPECT_EQ(settings.siteAddress, "www.huntplay-scores.example");
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"scores.cfg: the score key must have 10 characters; the built-in key is used",
                                        "scores.cfg: no site address; the built-in address is used"}));
}
} // namespace
