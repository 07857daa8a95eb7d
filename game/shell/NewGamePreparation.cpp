/*
 * Resets a CareerRecord for the start of a quick hunt or of a campaign area. Some fields are reset
 * on each call, while cash, equipment and sighting are reset only when nothing is carried over
 * from an earlier area. The record's difficulty must be set before the call, because the starting
 * cash is looked up from it.
 */
#include "game/shell/NewGamePreparation.h"

#include "core/Random.h"
#include "game/hunt/CareerRecord.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{
constexpr int32_t kStartCash[] = {1500, 750, 0};
//! The clothing a new hunter wears.
constexpr int32_t kStartOutfit = 6;
constexpr int32_t kEarlySeason = 1;
constexpr int32_t kNoItem = -1;
//! Hidden sight errors lie within +-kSightError.
constexpr int kSightError = 10;

template <class T, size_t N> void Fill(T (&values)[N], T value)
{
    std::fill(std::begin(values), std::end(values), value);
}

void SightGuns(CareerRecord& record, bool autoSightGuns)
{
    Fill(record.windage, 0);
    Fill(record.elevation, 0);
    Fill(record.scopes, 0);
    for (int gun = 0; gun < CareerRecord::kGuns; ++gun)
    {
        if (autoSightGuns)
        {
            record.hiddenYawError[gun] = 0;
            record.hiddenPitchError[gun] = 0;
            record.sighted[gun] = 1;
            continue;
        }
        // For a Rand result of 25, 25 % 21 is 4 and the error is 4 - 10 = -6. Two numbers are
        // drawn for each gun, so changing the order changes the errors a given seed leads to.
        record.hiddenYawError[gun] = Rand() % (2 * kSightError + 1) - kSightError;
        record.hiddenPitchError[gun] = Rand() % (2 * kSightError + 1) - kSightError;
        record.sighted[gun] = 0;
    }
}
} // namespace

int32_t StartCash(int32_t difficulty)
{
    if (difficulty < 0 || difficulty >= static_cast<int32_t>(std::size(kStartCash)))
        return 0;
    return kStartCash[difficulty];
}

void PrepareNewGame(CareerRecord& record, bool campaign, bool freshCampaign, const std::string& hunterName,
                    bool autoSightGuns)
{
    // A name longer than the field is cut, with room kept for the terminator.
    std::snprintf(record.hunterName, sizeof record.hunterName, "%s", hunterName.c_str());
    record.rivalLevel = 0;
    record.trophyValueTotal = 0;
    record.challengeCareer = 0;
    record.missionVarmints = 0;
    Fill(record.reserved1, 0);
    record.autoEquip = 0;
    // A campaign going on to its next area keeps what the hunter has earned so far.
    if (!campaign || freshCampaign)
    {
        record.firstHunt = 1;
        Fill(record.missionGame, 0);
        record.penaltyPoints = 0;
        Fill(record.huntPenaltyCounts, 0);
        record.cash = StartCash(record.difficulty);
        Fill(record.packItems, kNoItem);
        record.outfit = kStartOutfit;
        Fill(record.ammoItems, kNoItem);
        SightGuns(record, autoSightGuns);
    }
    // A quick hunt resets the cash and equipment above but leaves the campaign's best scores
    // alone.
    if (campaign && freshCampaign)
        Fill(record.bestScores, 0);
    record.season = kEarlySeason;
    // NewGameScreen::Enter goes straight on with the campaign while this flag is set, so it must
    // be cleared here.
    if (campaign)
        record.areaCompleted = 0;
}
