/*
 * Ranks scores in a ScoreTable and sums up a career for the campaign. EnterScore depends on each
 * list being sorted from highest to lowest and keeps it so. A place it returned goes stale when a
 * later score enters above it, unless it is passed back in givenPlaces. ScoredSpeciesCount yields
 * the number that MedalName grades.
 */
#include "game/shell/ScoreLists.h"

#include "game/hunt/CareerRecord.h"
#include "game/shell/ScoreTable.h"

#include <climits>
#include <cstring>

bool SpeciesHasScoreList(int32_t speciesId)
{
    return speciesId > ScoreTable::kCampaignList && speciesId < ScoreTable::kLists;
}

int32_t EnterScore(ScoreTable& table, int32_t list, const char* name, int32_t weight, int32_t score, int32_t now,
                   std::span<int32_t> givenPlaces)
{
    constexpr int32_t kPlaces = ScoreTable::kPlaces;
    if (list < 0 || list >= ScoreTable::kLists || name == nullptr)
        return kNoPlace;
    // The name may lie in an entry that moves below.
    char held[ScoreEntry::kNameSize] = {};
    // One byte less than the zeroed buffer is copied, so a long name is cut at 255 characters and
    // still ends in NUL.
    std::strncpy(held, name, ScoreEntry::kNameSize - 1);
    int32_t place = 0;
    // An equal score is passed over, so the earlier entry stays ahead: 70 entered into 90, 70, 50
    // takes place 2.
    while (place < kPlaces && table.At(list, place).score >= score)
        ++place;
    if (place == kPlaces)
        return kNoPlace;
    // Only the entry just above can hold the same score: the list is sorted.
    for (int32_t above = kPlaces - 1; above >= place - 1 && above >= 0; --above)
    {
        ScoreEntry& entry = table.At(list, above);
        if (entry.score == score && std::strcmp(entry.name, held) == 0)
        {
            entry.time = now;
            return list * kPlaces + above;
        }
    }
    // Runs from the bottom up, so each entry is copied before it is overwritten.
    for (int32_t moved = kPlaces - 1; moved > place; --moved)
        table.At(list, moved) = table.At(list, moved - 1);
    // With a score entering list 3 at place 2, a given 31 stays, 34 becomes 35 and 39 becomes -1.
    for (int32_t& given : givenPlaces)
        if (given >= 0 && given / kPlaces == list && given % kPlaces >= place)
            given = given % kPlaces + 1 < kPlaces ? given + 1 : kNoPlace;
    ScoreEntry& entry = table.At(list, place);
    entry = ScoreEntry{};
    std::memcpy(entry.name, held, sizeof held);
    entry.weight = weight;
    entry.score = score;
    entry.time = now;
    return list * kPlaces + place;
}

int32_t CampaignTotal(const CareerRecord& career)
{
    // Summed in 64 bits, so the total can pass the int32 range before it is capped.
    int64_t total = 0;
    for (int32_t best : career.bestScores)
        if (best > 0)
            total += best;
    return total > INT32_MAX ? INT32_MAX : int32_t(total);
}

int32_t ScoredSpeciesCount(const CareerRecord& career)
{
    int32_t count = 0;
    for (int32_t best : career.bestScores)
        if (best > 0)
            ++count;
    return count;
}

const char* MedalName(int32_t scoredSpecies)
{
    // Each bound is the first count of the next medal: 6 gives "None", 7 "Copper", 32 "Diamond".
    if (scoredSpecies < 7)
        return "None";
    if (scoredSpecies < 12)
        return "Copper";
    if (scoredSpecies < 20)
        return "Bronze";
    if (scoredSpecies < 27)
        return "Silver";
    if (scoredSpecies < 32)
        return "Gold";
    return "Diamond";
}
