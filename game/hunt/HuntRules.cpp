// The warden's rules: fines and penalty points for shots and kills, the end of a hunt by the
// rules, what a death means, trophy claims and the tags bought for a season.
#include "core/Random.h"
#include "game/equipment/Tool.h"
#include "game/hunt/Creature.h"
#include "game/hunt/HuntSession.h"
#include "game/hunt/SpeciesInfo.h"
#include "game/shell/GameApp.h"
#include "game/shell/TrophyDisplay.h"
#include "sound/Sound.h"
#include "sound/Sound3D.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int32_t kPenaltyLimit = 10;
constexpr int32_t kCampaignMode = 1;
//! The hour no claim accepts.
constexpr int32_t kUnclaimableHour = 22;
constexpr int32_t kFallSoundDelay = 12000;
constexpr int32_t kVarmintMessageTime = 3000;
constexpr int32_t kMaxTrophyPoints = 12;

//! Counters of huntPenaltyCounts.
enum PenaltyCounter
{
    kNoTagCounter = 0,
    kClosedCounter = 1,
    kScoutingCounter = 2,
    kHoursCounter = 3,
    kUnclaimedCounter = 4,
};

struct Fine
{
    int32_t cash;
    int32_t points;
    int32_t hint;
};

//! By the offence's count in this hunt, the last entry for every later one.
constexpr Fine kClosedSeasonFines[] = {{75, 2, 3}, {200, 10, 4}};
constexpr Fine kNoTagFines[] = {{50, 1, 0}, {100, 3, 1}, {200, 10, 2}};
constexpr Fine kHoursFines[] = {{10, 1, 9}, {25, 2, 10}, {50, 2, 11}, {200, 10, 12}};
constexpr Fine kProtectedFine = {10000, 10, 5};
constexpr Fine kScoutingFine = {100, 5, 20};

template <size_t N> const Fine& Graded(const Fine (&fines)[N], int32_t count)
{
    const size_t at = count < 1 ? 0 : std::min<size_t>(static_cast<size_t>(count) - 1, N - 1);
    return fines[at];
}

bool InSpeciesRange(int32_t index)
{
    return index >= 0 && index < CareerRecord::kSpecies;
}

bool InSeasonRange(int32_t season)
{
    return season >= 0 && season < CareerRecord::kSeasons;
}
} // namespace

void HuntSession::ShowWardenHint(int32_t hint)
{
    gGameApp->ShowHint(hint);
}

void HuntSession::HaltForWarden()
{
    hudMessageTime = 0;
    SetActiveTool(nullptr);
    EnterPointerMode();
    gGameApp->SetCursorImage(gGameApp->cursorImages[GameApp::kArrowCursor]);
}

void HuntSession::ChargeFine(int32_t amount, int32_t points, int32_t hint)
{
    HaltForWarden();
    career.cash -= amount;
    career.penaltyPoints += points;
    ShowWardenHint(hint);
}

bool HuntSession::CheckKillRules(Creature* creature, bool penalize)
{
    const SpeciesInfo* kind = creature ? creature->species : nullptr;
    if (!kind)
        return false;
    const int32_t s = career.loadedSeason;
    const int32_t i = kind->index;
    // A charging animal may be shot in defence.
    const bool fine = penalize && !creature->IsCharging();
    if (kind->status == kSpeciesProtected)
    {
        if (fine)
        {
            career.huntPenaltyCounts[kClosedCounter] += 1;
            ChargeFine(kProtectedFine.cash, kProtectedFine.points, kProtectedFine.hint);
            if (!wardenOff)
                stopRequested = 1;
        }
        return true;
    }
    if (kind->value < 0)
    {
        if (fine)
        {
            // Protected and closed-season shots share one counter.
            const Fine& f = Graded(kClosedSeasonFines, ++career.huntPenaltyCounts[kClosedCounter]);
            ChargeFine(f.cash, f.points, f.hint);
        }
        return true;
    }
    if (kind->status != kSpeciesGame)
        return false;
    if (s == 0)
    {
        if (fine)
        {
            career.huntPenaltyCounts[kScoutingCounter] += 1;
            ChargeFine(kScoutingFine.cash, kScoutingFine.points, kScoutingFine.hint);
        }
        return true;
    }
    if (InSeasonRange(s) && InSpeciesRange(i) && career.tagsOwned[s][i] != 0 &&
        career.kills[s][i] + 1 <= career.tagsOwned[s][i])
        return false;
    if (fine)
    {
        const Fine& f = Graded(kNoTagFines, ++career.huntPenaltyCounts[kNoTagCounter]);
        ChargeFine(f.cash, f.points, f.hint);
    }
    return true;
}

void HuntSession::CheckShootingHours()
{
    if (career.area < -1)
        return;
    const int32_t ofDay = ((hour % 24) + 24) % 24;
    if (ofDay >= 6 && ofDay <= 16)
        return;
    const Fine& f = Graded(kHoursFines, ++career.huntPenaltyCounts[kHoursCounter]);
    ChargeFine(f.cash, f.points, f.hint);
}

void HuntSession::OnCreatureKilled(Creature* creature)
{
    const SpeciesInfo* kind = creature ? creature->species : nullptr;
    const int32_t s = career.loadedSeason;
    if (kind && kind->status == kSpeciesVarmint)
    {
        // Varmints are counted under their id, where the varmint count reads them.
        if (InSeasonRange(s) && InSpeciesRange(kind->id))
            career.kills[s][kind->id] += 1;
        int32_t total = 0, other = 0;
        CountVarmints(s, &total, &other);
        std::snprintf(hudMessage, sizeof hudMessage, "You shot a varmint! (Total: %d)", total);
        hudMessageTime = kVarmintMessageTime;
        return;
    }
    if (!creature)
        return;
    // The death hour is judged as the hour of day, also when a caller stored the hunt's hour
    // count: from the second day on that count would never fall in the window. +1 makes 6:00
    // to 16:59 the window 7..17.
    creature->deathHour = ((creature->deathHour % 24) + 24) % 24;
    const int32_t window = creature->deathHour + 1;
    if (window >= 7 && window <= 17 && !CheckKillRules(creature, false))
        claimableCount += 1;
    else
        creature->deathHour = kUnclaimableHour;
    fallSoundTimer = kFallSoundDelay;
    for (Sound3D* sound : fallSounds)
        if (sound)
            sound->SetPosition(creature->position.x, creature->position.y, creature->position.z, kStoredValueOnly);
}

void HuntSession::ClaimTrophy(Creature* creature)
{
    SpeciesInfo* kind = creature ? creature->species : nullptr;
    if (!kind)
        return;
    const int32_t s = career.loadedSeason;
    const int32_t i = kind->index;
    if (InSeasonRange(s) && InSpeciesRange(i))
        career.kills[s][i] += 1;
    claimableCount -= 1;
    tagsLeft -= 1;
    if (career.challengeCareer)
        kind->takenInChallenge = 1;

    TrophyRecord trophy;
    trophy.species = i;
    trophy.weight = creature->weight;
    trophy.points = kind->pointsDivisor != 0 ? creature->weight / kind->pointsDivisor : -1;
    if (trophy.points >= 0)
        trophy.points = std::min(trophy.points + Rand() % 5 - 2, kMaxTrophyPoints);
    career.trophyValueTotal += kind->value;
    trophy.award = kind->value / 4;
    trophy.cleanBonus = lastShot.notClean ? 0 : 100;
    trophy.distance = lastShot.distance;
    trophy.weatherBonus = lastShot.weatherBonus;
    trophy.overpowerPenalty = lastShot.overpower * 10;
    trophy.difficultyPenalty = 100 - 50 * career.difficulty;
    trophy.total = std::max(trophy.cleanBonus + trophy.weatherBonus + trophy.distance + trophy.weight -
                                trophy.difficultyPenalty - trophy.overpowerPenalty,
                            10);
    career.cash += trophy.award;
    if (career.mode == kCampaignMode && InSpeciesRange(i))
        career.bestScores[i] = std::max(career.bestScores[i], trophy.total);

    // The hunt's trophy list is full: the kill still counts, but no record is written over
    // the count and the clock that follow the list.
    const int32_t index = career.trophyCount;
    lastTrophyIndex = career.AppendTrophy(trophy) ? index : -1;
    lastShot.notClean = 0;
    hudMessageTime = 0;
    // Without a record there is no card to show; the claim still closes any open panel.
    SetActiveTool(TrophyCardFor(lastTrophyIndex));
    RemoveCreature(creature);
}

void HuntSession::PenalizeUnclaimed()
{
    const int32_t n = claimableCount;
    HaltForWarden();
    career.huntPenaltyCounts[kUnclaimedCounter] += n;
    career.cash -= 50 * n;
    ShowWardenHint(career.lifetimePenaltyCounts[kUnclaimedCounter] != 0 ? 16 : 15);
    career.penaltyPoints += n;
    career.lifetimePenaltyCounts[kUnclaimedCounter] += career.huntPenaltyCounts[kUnclaimedCounter];
    career.huntPenaltyCounts[kUnclaimedCounter] = 0;
    claimableCount = 0;
}

void HuntSession::CheckHuntStop()
{
    if (wardenOff)
        return;
    int32_t hint = -1;
    if (career.penaltyPoints >= kPenaltyLimit)
        hint = 21;
    else if (career.cash < 0)
        hint = 22;
    if (hint < 0)
        return;
    HaltForWarden();
    ShowWardenHint(hint);
    stopRequested = 1;
}

void HuntSession::BuyTags(int32_t season)
{
    if (!InSeasonRange(season))
        return;
    for (int i = 0; i < CareerRecord::kSpecies; ++i)
    {
        int32_t& offered = career.tagsOffered[season][i];
        // The price is for the whole offer.
        if (offered <= 0 || career.cash < career.tagPrices[season][i])
            continue;
        career.cash -= career.tagPrices[season][i];
        career.tagsOwned[season][i] += offered;
        offered = 0;
    }
}
