/*
 * Settles the results of a finished hunt in the career record and the score table. The functions
 * keep no state of their own and meet only in the record passed to them. ChargeUnclaimedKills has
 * to come before MoveOffencesToCareer, because it adds to the hunt's counters and reads the career
 * totals as they stood before this hunt. It also has to precede JudgeCampaignEnd, which decides by
 * the cash and penalty points it changes.
 */
#include "game/shell/HuntBooks.h"

#include "game/hunt/CareerRecord.h"
#include "game/shell/ScoreLists.h"
#include "game/shell/ScoreTable.h"

#include <algorithm>

int32_t ChargeUnclaimedKills(CareerRecord& career, int32_t kills)
{
    if (kills <= 0)
        return 0;
    // Three kills add 3 to the counter, take $150 and cost 3 penalty points. Cash may go below
    // zero here.
    career.huntPenaltyCounts[kUnclaimedOffence] += kills;
    career.cash -= kUnclaimedFine * kills;
    career.penaltyPoints += kills;
    return career.lifetimePenaltyCounts[kUnclaimedOffence] > 0 ? 14 : 13;
}

void MoveOffencesToCareer(CareerRecord& career)
{
    for (int kind = 0; kind < CareerRecord::kPenaltyKinds; ++kind)
    {
        career.lifetimePenaltyCounts[kind] += career.huntPenaltyCounts[kind];
        career.huntPenaltyCounts[kind] = 0;
    }
}

namespace
{
//! The record of the species among the first count best trophies, or null.
TrophyRecord* BestOf(CareerRecord& career, int32_t count, int32_t species)
{
    for (int32_t i = 0; i < count; ++i)
        if (career.bestTrophies[i].species == species)
            return &career.bestTrophies[i];
    return nullptr;
}
} // namespace

int32_t KeepBestTrophies(CareerRecord& career)
{
    // The record keeps its counts inside its arrays when read; hold them there anyway.
    const int32_t hunted = std::clamp(career.trophyCount, 0, CareerRecord::kTrophies);
    int32_t& kept = career.bestTrophyCount;
    kept = std::clamp(kept, 0, CareerRecord::kTrophies);
    // Records below this index existed before the hunt and are only replaced; those from it onward
    // are added during this call.
    const int32_t before = kept;
    for (int32_t b = 0; b < before; ++b)
        for (int32_t t = 0; t < hunted; ++t)
            if (career.trophies[t].species == career.bestTrophies[b].species &&
                career.trophies[t].total > career.bestTrophies[b].total)
            {
                career.bestTrophies[b] = career.trophies[t];
                break;
            }
    int32_t withoutRoom = 0;
    for (int32_t t = 0; t < hunted; ++t)
    {
        const TrophyRecord& trophy = career.trophies[t];
        // Species that had a record before this hunt were settled by the loop above.
        if (BestOf(career, before, trophy.species) != nullptr)
            continue;
        // A second trophy of a species new in this hunt competes with the first.
        if (TrophyRecord* added = BestOf(career, kept, trophy.species))
        {
            if (trophy.total > added->total)
                *added = trophy;
        }
        else if (kept < CareerRecord::kTrophies)
            career.bestTrophies[kept++] = trophy;
        else
            ++withoutRoom;
    }
    return withoutRoom;
}

void EnterTrophyScores(const CareerRecord& career, ScoreTable& table, int32_t now, std::span<int32_t> places)
{
    for (int32_t& place : places)
        place = kNoPlace;
    // Also limited by the room in places, so t is a valid index into both.
    const int32_t hunted =
        std::min<int32_t>(std::clamp(career.trophyCount, 0, CareerRecord::kTrophies), int32_t(places.size()));
    for (int32_t t = 0; t < hunted; ++t)
    {
        const TrophyRecord& trophy = career.trophies[t];
        if (!SpeciesHasScoreList(trophy.species))
            continue;
        // EnterScore gets just the places before t, which are already filled; the entry for t
        // comes from its result.
        places[t] = EnterScore(table, trophy.species, career.hunterName, trophy.weight, trophy.total, now,
                               places.first(size_t(t)));
    }
}

void RecordMissionSuccess(CareerRecord& career)
{
    const int32_t mission = career.missionIndex;
    // The best is stored one higher than the difficulty, so that 0 can mean not completed. A
    // success at difficulty 0 stores 1, and a later one at a lower difficulty changes nothing.
    if (mission >= 0 && mission < CareerRecord::kMissions && career.difficulty + 1 > career.missionBest[mission])
        career.missionBest[mission] = career.difficulty + 1;
    int32_t completed = 0;
    for (int32_t best : career.missionBest)
        if (best > 0)
            ++completed;
    // Counted afresh instead of incremented, so repeating a mission does not count it twice.
    career.missionsCompleted = completed;
}

bool JudgeCampaignEnd(CareerRecord& career, bool allTagsFilled)
{
    // Exactly 10 points stop the campaign, while exactly $0 does not.
    const bool stopped = career.penaltyPoints >= kCampaignPenaltyLimit || career.cash < 0;
    if (stopped)
        career.areaCompleted = 0;
    return !stopped && career.area == kLastCampaignArea && allTagsFilled;
}
