#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

//! One claimed trophy: ten little-endian int32 in the stored record.
struct TrophyRecord
{
    int32_t species = 0;
    int32_t award = 0;
    int32_t weight = 0;
    //! -1 for species without antler points.
    int32_t points = 0;
    int32_t cleanBonus = 0;
    //! Feet; shown divided by 3 as yards.
    int32_t distance = 0;
    int32_t weatherBonus = 0;
    int32_t overpowerPenalty = 0;
    int32_t difficultyPenalty = 0;
    int32_t total = 0;
};

//! Everything kept about one hunter between hunts and between runs. Profiles and saved
//! games hold it as a block of exactly kSize bytes; Read and Write convert field by field,
//! so the layout in memory never leaks into files.
struct CareerRecord
{
    static constexpr size_t kSize = 29760;
    static constexpr int kTextWidth = 256;
    static constexpr int kSpecies = 126;
    static constexpr int kSeasons = 3;
    static constexpr int kTrophies = 29;
    static constexpr int kGuns = 17;
    static constexpr int kAtvs = 20;
    static constexpr int kMapMarks = 32;
    static constexpr int kMapMarkSize = 520;
    static constexpr int kPenaltyKinds = 6;
    static constexpr int kMissions = 26;
    static constexpr int kPackSlots = 12;

    char mapPath[kTextWidth];
    char areaName[kTextWidth];
    uint8_t reserved0[768];
    char hunterName[kTextWidth];
    int32_t difficulty;
    int32_t rivalLevel;
    int32_t trophyValueTotal;
    int32_t cash;
    int32_t packItems[kPackSlots];
    int32_t area;
    int32_t challengeCareer;
    int32_t outfit;
    int32_t ammoItems[2];
    TrophyRecord trophies[kTrophies];
    int32_t trophyCount;
    int32_t clock;
    //! Flag records of the area map; each begins with an int32, -1 when unused.
    uint8_t areaMapMarks[kMapMarks][kMapMarkSize];
    int32_t penaltyPoints;
    int32_t huntPenaltyCounts[kPenaltyKinds];
    TrophyRecord bestTrophies[kTrophies];
    int32_t bestTrophyCount;
    int32_t windage[kGuns];
    int32_t elevation[kGuns];
    int32_t hiddenYawError[kGuns];
    int32_t hiddenPitchError[kGuns];
    int32_t sighted[kGuns];
    int32_t scopes[kGuns];
    uint8_t autoEquip;
    uint8_t padding0[3];
    int32_t hubCounters[2];
    int32_t missionGame[kSpecies];
    int32_t missionVarmints;
    int32_t reserved1[2];
    uint8_t weatherStart;
    uint8_t padding1[3];
    int32_t missionIndex;
    //! -1 no mission, 0 not achieved yet, 1 achieved.
    int32_t missionResult;
    int32_t missionBest[kMissions];
    int32_t missionsCompleted;
    int32_t rivalKills[kSpecies];
    int32_t shotsFired;
    int32_t shotsHit;
    int32_t cleanKills;
    uint8_t allMissionsShown;
    uint8_t padding2[3];
    int32_t lifetimePenaltyCounts[kPenaltyKinds];
    int32_t hunterKind;
    int32_t loadedSeason;
    int32_t season;
    //! 0 quick hunt, 1 campaign, 2 mission.
    int32_t mode;
    int32_t tagsOwned[kSeasons][kSpecies];
    int32_t kills[kSeasons][kSpecies];
    int32_t tagsOffered[kSeasons][kSpecies];
    int32_t tagPrices[kSeasons][kSpecies];
    int32_t hubStarted;
    int32_t atvCount;
    float atvOrientations[kAtvs][9];
    float atvPositions[kAtvs][3];
    int32_t bestScores[kSpecies];
    uint8_t firstHunt;
    uint8_t areaCompleted;
    uint8_t padding3[2];

    //! All zeros but the vehicles' orientations, which are identities: a new record never
    //! carries stale memory into a file.
    CareerRecord();

    //! Takes exactly kSize bytes; anything else is refused and leaves the record as it was.
    //! Counts and seasons that index the record's own arrays are brought into range and
    //! texts are cut at their width, so a record the game wrote reads back unchanged.
    bool Read(const uint8_t* data, size_t size);
    //! The kSize bytes of the record.
    std::vector<uint8_t> Write() const;

    //! Appends a trophy of the current hunt; false, changing nothing, when all kTrophies
    //! entries are used.
    bool AppendTrophy(const TrophyRecord& trophy);
};

static_assert(sizeof(TrophyRecord) == 40);
static_assert(sizeof(CareerRecord) == CareerRecord::kSize);
