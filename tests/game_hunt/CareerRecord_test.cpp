// The career record's stored layout: each field at its offset, the round trip, and what a
// damaged or crafted record is brought back to.
#include "game/hunt/CareerRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Copies the four bytes out instead of casting the pointer, so neither alignment nor aliasing
// matters. There is no bounds check: offset + 4 must not exceed bytes.size().
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Takes the stored bits as a float; nothing is converted from an integer.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

//! A record where every field holds a value of its own, counts and seasons in range.
CareerRecord Patterned()
{
    CareerRecord r;
    // The object is filled through its raw bytes, which works only while its memory layout is the
    // stored layout.
    auto* bytes = reinterpret_cast<uint8_t*>(&r);
    int32_t next = 1;
    // Every int32 slot gets its own value; texts, bytes and padding are set apart below.
    for (size_t at = 0; at + 4 <= CareerRecord::kSize; at += 4)
    {
        // Slot 0 gets 1 and the last slot, at 29756, gets 7440, so two swapped or shifted fields
        // cannot compare equal.
        const int32_t value = next++;
        std::memcpy(bytes + at, &value, 4);
    }
    std::memset(r.reserved0, 0, sizeof r.reserved0);
    std::strcpy(r.mapPath, "Maps/Area3/area3.mpb");
    // The path has 20 characters and its terminator is byte 20, so clearing starts at 21.
    // Otherwise the pattern would stay behind the text, where the round trip's memcmp also looks.
    std::memset(r.mapPath + 21, 0, sizeof r.mapPath - 21);
    std::memset(r.areaName, 0, sizeof r.areaName);
    std::strcpy(r.areaName, "Sagebrush Flats");
    std::memset(r.hunterName, 0, sizeof r.hunterName);
    std::strcpy(r.hunterName, "Jed");
    // Each of these flags is one byte inside a slot the pattern filled with four, so the padding
    // beside it has to be cleared separately.
    r.autoEquip = 1;
    r.weatherStart = 2;
    r.allMissionsShown = 3;
    r.firstHunt = 4;
    r.areaCompleted = 5;
    for (uint8_t* pad : {r.padding0, r.padding1, r.padding2})
        std::memset(pad, 0, 3);
    std::memset(r.padding3, 0, 2);
    // The pattern left 696 here (2780 / 4 + 1), which Read would bring down to 29, and the round
    // trip would then differ. The same holds for the other counts and the seasons. 29, 20 and 2
    // are the highest values Read keeps.
    r.trophyCount = 7;
    r.bestTrophyCount = 29;
    r.atvCount = 20;
    r.season = 2;
    r.loadedSeason = 1;
    // Small integers seen as floats are only tiny denormals, so two slots get ordinary values. The
    // second is the last position float, directly before bestScores.
    r.atvOrientations[3][4] = 0.5f;
    r.atvPositions[19][2] = -12.25f;
    return r;
}
} // namespace

// Sets fields by name, then looks for them in the written bytes by number. Renaming a field is
// harmless here, but moving or resizing one breaks the stored format and fails this test.
TEST(CareerRecordTest, EveryFieldIsWrittenAtItsOffset)
{
    struct Field
    {
        const char* name;
        size_t offset;
        std::function<void(CareerRecord&, int32_t)> set;
    };
    // First and last elements are listed to fix array lengths as well as starts. tagsOwned[0][0]
    // and tagsOwned[1][0], for example, are 504 bytes apart, a row of 126 ints.
    const Field fields[] = {
        {"difficulty", 1536, [](CareerRecord& r, int32_t v) { r.difficulty = v; }},
        {"rivalLevel", 1540, [](CareerRecord& r, int32_t v) { r.rivalLevel = v; }},
        {"trophyValueTotal", 1544, [](CareerRecord& r, int32_t v) { r.trophyValueTotal = v; }},
        {"cash", 1548, [](CareerRecord& r, int32_t v) { r.cash = v; }},
        {"packItems[11]", 1596, [](CareerRecord& r, int32_t v) { r.packItems[11] = v; }},
        {"area", 1600, [](CareerRecord& r, int32_t v) { r.area = v; }},
        {"challengeCareer", 1604, [](CareerRecord& r, int32_t v) { r.challengeCareer = v; }},
        {"outfit", 1608, [](CareerRecord& r, int32_t v) { r.outfit = v; }},
        {"ammoItems[1]", 1616, [](CareerRecord& r, int32_t v) { r.ammoItems[1] = v; }},
        {"trophies[0].species", 1620, [](CareerRecord& r, int32_t v) { r.trophies[0].species = v; }},
        {"trophies[28].total", 2776, [](CareerRecord& r, int32_t v) { r.trophies[28].total = v; }},
        {"trophyCount", 2780, [](CareerRecord& r, int32_t v) { r.trophyCount = v; }},
        {"clock", 2784, [](CareerRecord& r, int32_t v) { r.clock = v; }},
        {"penaltyPoints", 19428, [](CareerRecord& r, int32_t v) { r.penaltyPoints = v; }},
        {"huntPenaltyCounts[5]", 19452, [](CareerRecord& r, int32_t v) { r.huntPenaltyCounts[5] = v; }},
        {"bestTrophies[0].award", 19460, [](CareerRecord& r, int32_t v) { r.bestTrophies[0].award = v; }},
        {"bestTrophyCount", 20616, [](CareerRecord& r, int32_t v) { r.bestTrophyCount = v; }},
        {"windage[0]", 20620, [](CareerRecord& r, int32_t v) { r.windage[0] = v; }},
        {"elevation[16]", 20752, [](CareerRecord& r, int32_t v) { r.elevation[16] = v; }},
        {"hiddenYawError[0]", 20756, [](CareerRecord& r, int32_t v) { r.hiddenYawError[0] = v; }},
        {"hiddenPitchError[0]", 20824, [](CareerRecord& r, int32_t v) { r.hiddenPitchError[0] = v; }},
        {"sighted[0]", 20892, [](CareerRecord& r, int32_t v) { r.sighted[0] = v; }},
        {"scopes[16]", 21024, [](CareerRecord& r, int32_t v) { r.scopes[16] = v; }},
        {"hubCounters[1]", 21036, [](CareerRecord& r, int32_t v) { r.hubCounters[1] = v; }},
        {"missionGame[0]", 21040, [](CareerRecord& r, int32_t v) { r.missionGame[0] = v; }},
        {"missionVarmints", 21544, [](CareerRecord& r, int32_t v) { r.missionVarmints = v; }},
        {"reserved1[1]", 21552, [](CareerRecord& r, int32_t v) { r.reserved1[1] = v; }},
        {"missionIndex", 21560, [](CareerRecord& r, int32_t v) { r.missionIndex = v; }},
        {"missionResult", 21564, [](CareerRecord& r, int32_t v) { r.missionResult = v; }},
        {"missionBest[25]", 21668, [](CareerRecord& r, int32_t v) { r.missionBest[25] = v; }},
        {"missionsCompleted", 21672, [](CareerRecord& r, int32_t v) { r.missionsCompleted = v; }},
        {"rivalKills[0]", 21676, [](CareerRecord& r, int32_t v) { r.rivalKills[0] = v; }},
        {"shotsFired", 22180, [](CareerRecord& r, int32_t v) { r.shotsFired = v; }},
        {"shotsHit", 22184, [](CareerRecord& r, int32_t v) { r.shotsHit = v; }},
        {"cleanKills", 22188, [](CareerRecord& r, int32_t v) { r.cleanKills = v; }},
        {"lifetimePenaltyCounts[0]", 22196, [](CareerRecord& r, int32_t v) { r.lifetimePenaltyCounts[0] = v; }},
        {"hunterKind", 22220, [](CareerRecord& r, int32_t v) { r.hunterKind = v; }},
        {"loadedSeason", 22224, [](CareerRecord& r, int32_t v) { r.loadedSeason = v; }},
        {"season", 22228, [](CareerRecord& r, int32_t v) { r.season = v; }},
        {"mode", 22232, [](CareerRecord& r, int32_t v) { r.mode = v; }},
        {"tagsOwned[0][0]", 22236, [](CareerRecord& r, int32_t v) { r.tagsOwned[0][0] = v; }},
        {"tagsOwned[1][0]", 22740, [](CareerRecord& r, int32_t v) { r.tagsOwned[1][0] = v; }},
        {"kills[2][125]", 25256, [](CareerRecord& r, int32_t v) { r.kills[2][125] = v; }},
        {"tagsOffered[0][0]", 25260, [](CareerRecord& r, int32_t v) { r.tagsOffered[0][0] = v; }},
        {"tagPrices[0][0]", 26772, [](CareerRecord& r, int32_t v) { r.tagPrices[0][0] = v; }},
        {"hubStarted", 28284, [](CareerRecord& r, int32_t v) { r.hubStarted = v; }},
        {"atvCount", 28288, [](CareerRecord& r, int32_t v) { r.atvCount = v; }},
        {"bestScores[0]", 29252, [](CareerRecord& r, int32_t v) { r.bestScores[0] = v; }},
        {"bestScores[125]", 29752, [](CareerRecord& r, int32_t v) { r.bestScores[125] = v; }},
    };
    CareerRecord record;
    // Incremented before each use, so difficulty gets 0x01020301. The four bytes of a value all
    // differ, which exposes a wrong byte order or a field off by a byte.
    int32_t value = 0x01020300;
    for (const Field& field : fields)
        field.set(record, ++value);
    std::strcpy(record.mapPath, "map");
    std::strcpy(record.areaName, "area");
    std::strcpy(record.hunterName, "hunter");
    record.areaMapMarks[0][0] = 0xA1;
    record.autoEquip = 0xB1;
    record.weatherStart = 0xB2;
    record.allMissionsShown = 0xB3;
    record.firstHunt = 0xB4;
    record.areaCompleted = 0xB5;
    record.atvOrientations[0][1] = 2.5f;
    record.atvPositions[0][0] = -3.5f;

    // Write has to store values as they are: trophyCount is 0x0102030C here, far above 29, and is
    // expected back unchanged. Only Read limits it.
    const std::vector<uint8_t> bytes = record.Write();
    ASSERT_EQ(bytes.size(), 29760u);
    // The count restarts so that the second walk, in the same table order, arrives at the same
    // value for each field.
    value = 0x01020300;
    for (const Field& field : fields)
        EXPECT_EQ(IntAt(bytes, field.offset), ++value) << field.name;
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[0]), "map");
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[256]), "area");
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[1280]), "hunter");
    EXPECT_EQ(bytes[2788], 0xA1);
    EXPECT_EQ(bytes[21028], 0xB1);
    EXPECT_EQ(bytes[21556], 0xB2);
    EXPECT_EQ(bytes[22192], 0xB3);
    EXPECT_EQ(bytes[29756], 0xB4);
    EXPECT_EQ(bytes[29757], 0xB5);
    // Element [0][0] was never set, so this 1.0 comes from the constructor's identity matrix.
    EXPECT_FLOAT_EQ(FloatAt(bytes, 28292), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 28296), 2.5f);
    EXPECT_FLOAT_EQ(FloatAt(bytes, 29012), -3.5f);
}

TEST(CareerRecordTest, ANewRecordIsZeroButTheVehicleIdentities)
{
    const std::vector<uint8_t> bytes = CareerRecord().Write();
    for (size_t at = 0; at < bytes.size(); at += 4)
    {
        // Each vehicle has nine floats, and the diagonal is at 0, 4 and 8, the indices divisible
        // by 4. Offset 28308 gives 16 / 4 = 4, a diagonal; 28304 gives 3, which is not. The range
        // test comes first because the unsigned subtraction would wrap below 28292.
        const bool diagonal = at >= 28292 && at < 29012 && ((at - 28292) / 4) % 9 % 4 == 0;
        if (diagonal)
            EXPECT_FLOAT_EQ(FloatAt(bytes, at), 1.0f) << at;
        else
            EXPECT_EQ(IntAt(bytes, at), 0) << at;
    }
}

TEST(CareerRecordTest, ARecordReadsBackByteForByte)
{
    const CareerRecord original = Patterned();
    const std::vector<uint8_t> bytes = original.Write();
    CareerRecord again;
    ASSERT_TRUE(again.Read(bytes.data(), bytes.size()));
    // Compares the whole object, padding and text tails included, which is why Patterned leaves no
    // byte unset.
    EXPECT_EQ(std::memcmp(&again, &original, sizeof original), 0);
    EXPECT_EQ(again.Write(), bytes);
}

TEST(CareerRecordTest, OnlyAWholeRecordIsTaken)
{
    const std::vector<uint8_t> bytes = Patterned().Write();
    // Empty, one byte short and one byte long. The size must be checked before any byte is read,
    // as an empty vector's data() may be null.
    for (size_t size : {size_t{0}, size_t{29759}, size_t{29761}})
    {
        std::vector<uint8_t> data(bytes);
        data.resize(size);
        CareerRecord record;
        record.cash = 321;
        EXPECT_FALSE(record.Read(data.data(), data.size())) << size;
        EXPECT_EQ(record.cash, 321) << size;
        // Comparing with a new record that has only cash set shows that a refused Read changed no
        // other field either.
        EXPECT_EQ(record.Write(),
                  []
                  {
                      CareerRecord r;
                      r.cash = 321;
                      return r.Write();
                  }())
            << size;
    }
}

TEST(CareerRecordTest, AHostileRecordIsBroughtIntoRange)
{
    struct Case
    {
        size_t offset;
        int32_t stored, read;
    };
    // In order: trophyCount, bestTrophyCount, atvCount, season, loadedSeason. Values outside the
    // range go to the nearest end and those on a limit stay; Read still succeeds.
    const Case cases[] = {
        {2780, 1000, 29}, {2780, -5, 0},  {2780, 29, 29},  {20616, 30, 29}, {20616, INT32_MIN, 0},
        {28288, 21, 20},  {28288, -1, 0}, {28288, 20, 20}, {22228, 3, 2},   {22228, -1, 0},
        {22224, -7, 0},   {22224, 99, 2}, {22224, 1, 1},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = CareerRecord().Write();
        std::memcpy(bytes.data() + c.offset, &c.stored, 4);
        CareerRecord record;
        ASSERT_TRUE(record.Read(bytes.data(), bytes.size()));
        // Write does not limit values, so a corrected number here can only come from Read.
        EXPECT_EQ(IntAt(record.Write(), c.offset), c.read) << c.offset << " " << c.stored;
    }
    // Texts without a terminator are cut at their width.
    std::vector<uint8_t> bytes = CareerRecord().Write();
    // Fills the whole width of mapPath, leaving no terminator; Read gives up the last character
    // for one, hence 255.
    std::memset(bytes.data(), 'x', 256);
    std::memset(bytes.data() + 1280, 'y', 256);
    CareerRecord record;
    ASSERT_TRUE(record.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(std::strlen(record.mapPath), 255u);
    EXPECT_EQ(std::strlen(record.hunterName), 255u);
    // areaName starts at byte 256, right behind mapPath, and must not receive any overrun.
    EXPECT_EQ(record.areaName[0], '\0');
}

TEST(CareerRecordTest, TheThirtiethTrophyIsRefused)
{
    CareerRecord record;
    record.clock = 25260000;
    for (int i = 0; i < 29; ++i)
    {
        TrophyRecord trophy;
        trophy.species = i;
        trophy.total = 100 + i;
        ASSERT_TRUE(record.AppendTrophy(trophy)) << i;
    }
    TrophyRecord extra;
    // A thirtieth entry would start at 2780, on top of trophyCount, and its award, four bytes in,
    // would land on clock. That is why the clock is checked below.
    extra.award = 777;
    EXPECT_FALSE(record.AppendTrophy(extra));
    EXPECT_EQ(record.trophyCount, 29);
    EXPECT_EQ(record.clock, 25260000);
    // The last accepted trophy, 100 + 28, is still in place: a full list refuses the new one and
    // does not replace an old one.
    EXPECT_EQ(record.trophies[28].total, 128);
    EXPECT_EQ(record.areaMapMarks[0][0], 0);
}
