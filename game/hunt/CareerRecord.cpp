/*
 * Converts the career record to and from its fixed-size stored form. One template, Fields, lists
 * the members in stored order, and the reader or writer passed to it decides the direction, so
 * loading and saving cannot drift apart. Read accepts only the exact size and then limits the
 * values used as counts and indexes. Write stores the members as they stand, with reserved and
 * padding bytes as zeros.
 */
#include "game/hunt/CareerRecord.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"

#include <algorithm>
#include <cstring>

// The stored layout is also the layout in memory, which keeps the plain copies of the
// profile and save screens cheap; every offset is pinned here.
#define CAREER_AT(field, offset) static_assert(offsetof(CareerRecord, field) == (offset), #field)
// A member added, resized or moved stops the build here instead of silently shifting what follows.
// A deliberate change needs these offsets, Fields and kSize to agree.
CAREER_AT(mapPath, 0);
CAREER_AT(areaName, 256);
CAREER_AT(reserved0, 512);
CAREER_AT(hunterName, 1280);
CAREER_AT(difficulty, 1536);
CAREER_AT(rivalLevel, 1540);
CAREER_AT(trophyValueTotal, 1544);
CAREER_AT(cash, 1548);
CAREER_AT(packItems, 1552);
CAREER_AT(area, 1600);
CAREER_AT(challengeCareer, 1604);
CAREER_AT(outfit, 1608);
CAREER_AT(ammoItems, 1612);
// Each entry is ten 4-byte integers, 40 bytes, so the 1160 bytes up to trophyCount hold 29
// trophies; bestTrophies has the same size.
CAREER_AT(trophies, 1620);
CAREER_AT(trophyCount, 2780);
CAREER_AT(clock, 2784);
CAREER_AT(areaMapMarks, 2788);
CAREER_AT(penaltyPoints, 19428);
CAREER_AT(huntPenaltyCounts, 19432);
CAREER_AT(bestTrophies, 19456);
CAREER_AT(bestTrophyCount, 20616);
CAREER_AT(windage, 20620);
CAREER_AT(elevation, 20688);
CAREER_AT(hiddenYawError, 20756);
CAREER_AT(hiddenPitchError, 20824);
CAREER_AT(sighted, 20892);
CAREER_AT(scopes, 20960);
// One byte, followed by three of padding, since the next integers start at 21032.
CAREER_AT(autoEquip, 21028);
CAREER_AT(hubCounters, 21032);
CAREER_AT(missionGame, 21040);
CAREER_AT(missionVarmints, 21544);
CAREER_AT(reserved1, 21548);
CAREER_AT(weatherStart, 21556);
CAREER_AT(missionIndex, 21560);
CAREER_AT(missionResult, 21564);
CAREER_AT(missionBest, 21568);
CAREER_AT(missionsCompleted, 21672);
CAREER_AT(rivalKills, 21676);
CAREER_AT(shotsFired, 22180);
CAREER_AT(shotsHit, 22184);
CAREER_AT(cleanKills, 22188);
CAREER_AT(allMissionsShown, 22192);
CAREER_AT(lifetimePenaltyCounts, 22196);
CAREER_AT(hunterKind, 22220);
CAREER_AT(loadedSeason, 22224);
CAREER_AT(season, 22228);
CAREER_AT(mode, 22232);
// This and the next three tables take 1512 bytes each: 3 seasons of 126 species at 4 bytes.
CAREER_AT(tagsOwned, 22236);
CAREER_AT(kills, 23748);
CAREER_AT(tagsOffered, 25260);
CAREER_AT(tagPrices, 26772);
CAREER_AT(hubStarted, 28284);
CAREER_AT(atvCount, 28288);
CAREER_AT(atvOrientations, 28292);
CAREER_AT(atvPositions, 29012);
CAREER_AT(bestScores, 29252);
CAREER_AT(firstHunt, 29756);
CAREER_AT(areaCompleted, 29757);
#undef CAREER_AT

namespace
{
//! Reads each field in turn from the stored bytes.
struct FieldReader
{
    // A reference, so successive calls advance one shared read position. The method names must
    // match FieldWriter's, because Fields is compiled against both.
    BinaryReader& in;
    void Int(int32_t& value) { value = in.I32("the career record"); }
    void Float(float& value) { value = in.F32("the career record"); }
    void Byte(uint8_t& value) { value = in.U8("the career record"); }
    void Text(char* text, size_t width) { in.Text(text, width, "the career record"); }
    void Raw(uint8_t* bytes, size_t count) { in.Bytes(bytes, count, "the career record"); }
    //! Padding and reserved bytes are not kept.
    void Zeros(uint8_t* bytes, size_t count)
    {
        // The bytes must still be stepped over, or each later field would be read from the wrong
        // place.
        in.Skip(count, "the career record");
        std::memset(bytes, 0, count);
    }
};

//! Writes each field in turn; texts end in zeros, padding is zero.
struct FieldWriter
{
    BinaryWriter& out;
    // Const parameters let the same Fields calls accept the const record that Write passes.
    void Int(const int32_t& value) { out.I32(value); }
    void Float(const float& value) { out.F32(value); }
    void Byte(const uint8_t& value) { out.U8(value); }
    void Text(const char* text, size_t width) { out.Text(text, width); }
    void Raw(const uint8_t* bytes, size_t count) { out.Bytes(bytes, count); }
    void Zeros(const uint8_t*, size_t count) { out.Zeros(count); }
};

template <class Io, class Value, size_t N> void Ints(Io& io, Value (&values)[N])
{
    for (auto& value : values)
        io.Int(value);
}

// Handles a table row by row through the overload above, which is the order the rows have in
// memory.
template <class Io, class Value, size_t N, size_t M> void Ints(Io& io, Value (&values)[N][M])
{
    for (auto& row : values)
        Ints(io, row);
}

// The whole array is stored, unused entries included, so the record's size does not depend on
// trophyCount.
template <class Io, class Trophy, size_t N> void Trophies(Io& io, Trophy (&trophies)[N])
{
    for (auto& t : trophies)
    {
        io.Int(t.species);
        io.Int(t.award);
        io.Int(t.weight);
        io.Int(t.points);
        io.Int(t.cleanBonus);
        io.Int(t.distance);
        io.Int(t.weatherBonus);
        io.Int(t.overpowerPenalty);
        io.Int(t.difficultyPenalty);
        io.Int(t.total);
    }
}

//! Every field in stored order; Record is CareerRecord for reading, const for writing.
template <class Io, class Record> void Fields(Io& io, Record& r)
{
    // The order of these calls is the file format. Swapping two would still read back what it
    // wrote itself, but would misread records saved earlier.
    io.Text(r.mapPath, sizeof r.mapPath);
    io.Text(r.areaName, sizeof r.areaName);
    io.Zeros(r.reserved0, sizeof r.reserved0);
    io.Text(r.hunterName, sizeof r.hunterName);
    io.Int(r.difficulty);
    io.Int(r.rivalLevel);
    io.Int(r.trophyValueTotal);
    io.Int(r.cash);
    Ints(io, r.packItems);
    io.Int(r.area);
    io.Int(r.challengeCareer);
    io.Int(r.outfit);
    Ints(io, r.ammoItems);
    Trophies(io, r.trophies);
    io.Int(r.trophyCount);
    io.Int(r.clock);
    // Single bytes have no byte order, so the two-dimensional table goes through as one block from
    // its first element.
    io.Raw(&r.areaMapMarks[0][0], sizeof r.areaMapMarks);
    io.Int(r.penaltyPoints);
    Ints(io, r.huntPenaltyCounts);
    Trophies(io, r.bestTrophies);
    io.Int(r.bestTrophyCount);
    Ints(io, r.windage);
    Ints(io, r.elevation);
    Ints(io, r.hiddenYawError);
    Ints(io, r.hiddenPitchError);
    Ints(io, r.sighted);
    Ints(io, r.scopes);
    io.Byte(r.autoEquip);
    io.Zeros(r.padding0, sizeof r.padding0);
    Ints(io, r.hubCounters);
    Ints(io, r.missionGame);
    io.Int(r.missionVarmints);
    Ints(io, r.reserved1);
    io.Byte(r.weatherStart);
    io.Zeros(r.padding1, sizeof r.padding1);
    io.Int(r.missionIndex);
    io.Int(r.missionResult);
    Ints(io, r.missionBest);
    io.Int(r.missionsCompleted);
    Ints(io, r.rivalKills);
    io.Int(r.shotsFired);
    io.Int(r.shotsHit);
    io.Int(r.cleanKills);
    io.Byte(r.allMissionsShown);
    io.Zeros(r.padding2, sizeof r.padding2);
    Ints(io, r.lifetimePenaltyCounts);
    io.Int(r.hunterKind);
    io.Int(r.loadedSeason);
    io.Int(r.season);
    io.Int(r.mode);
    Ints(io, r.tagsOwned);
    Ints(io, r.kills);
    Ints(io, r.tagsOffered);
    Ints(io, r.tagPrices);
    io.Int(r.hubStarted);
    io.Int(r.atvCount);
    // Vehicle matrices and positions are the record's only floats and go value by value.
    for (auto& matrix : r.atvOrientations)
        for (auto& value : matrix)
            io.Float(value);
    for (auto& position : r.atvPositions)
        for (auto& value : position)
            io.Float(value);
    Ints(io, r.bestScores);
    io.Byte(r.firstHunt);
    io.Byte(r.areaCompleted);
    io.Zeros(r.padding3, sizeof r.padding3);
}
} // namespace

CareerRecord::CareerRecord()
{
    // Clears the padding between members too; it has to come before the matrices are set.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    // Elements 0, 4 and 8 are the diagonal of a 3x3 matrix, so each vehicle starts with the
    // identity instead of a zero matrix that would flatten it.
    for (auto& matrix : atvOrientations)
        matrix[0] = matrix[4] = matrix[8] = 1.0f;
}

bool CareerRecord::Read(const uint8_t* data, size_t size)
{
    // Tested before anything is stored, so a refused buffer leaves the record as it was.
    if (size != kSize || data == nullptr)
        return false;
    BinaryReader in(data, size, "the career record");
    FieldReader io{in};
    Fields(io, *this);
    // These index the record's own arrays (the next claim, the vehicles to place, the
    // season's tag columns): a damaged or crafted file must not reach past them.
    trophyCount = std::clamp(trophyCount, 0, kTrophies);
    // A stored -5 becomes 0 and a stored 1000 becomes kTrophies.
    bestTrophyCount = std::clamp(bestTrophyCount, 0, kTrophies);
    atvCount = std::clamp(atvCount, 0, kAtvs);
    // Seasons are indexes, not counts, so their upper limit is one less than the array size.
    season = std::clamp(season, 0, kSeasons - 1);
    loadedSeason = std::clamp(loadedSeason, 0, kSeasons - 1);
    return true;
}

std::vector<uint8_t> CareerRecord::Write() const
{
    BinaryWriter out;
    // The final size is known, so the buffer need not grow while the fields are written.
    out.Reserve(kSize);
    FieldWriter io{out};
    Fields(io, *this);
    return out.Data();
}

bool CareerRecord::AppendTrophy(const TrophyRecord& trophy)
{
    // Refuses a full table without dropping an older trophy. The test for a negative count covers
    // a value set after loading.
    if (trophyCount < 0 || trophyCount >= kTrophies)
        return false;
    // The old count is the free slot: with 3 trophies the new one goes to index 3 and the count
    // becomes 4.
    trophies[trophyCount++] = trophy;
    return true;
}
